// The ambient loops around the view centre: the loop of a cell, the
// update over the rings, and the samples kept loaded.
#include "game/adventure/ambient_sounds.h"
#include "game/resources/sample.h"
#include "game/resources/sound_manager.h"
#include "game/state/game.h"
#include "tests/adventure/encounter_fixture.h"

#include <algorithm>

namespace adventure_testing {
namespace {

// Runs the manager's ambient sound code on a small map with audible output switched off. Tests
// place objects around cell 20, 20, call the update, and compare which loops occupy the manager's
// four channel entries and at what distance. The channel entries say what plays, while a separate
// array holds the samples that are loaded, and the budget test fills both by hand without any
// update. The sound manager is a member of the fixture reached through a global pointer, so that
// pointer has to be cleared before the fixture goes.
class Ambient : public EncounterWorld {
 public:
  void SetUp() override {
    EncounterWorld::SetUp();
    ASSERT_TRUE(OpenSoundArchives());
    noSound_ = gNoSound;
    gNoSound = true;
    memory_ = gMemoryEstimate;
    gSoundManager = &sound;
    sound.effectsAllowed = true;
    // A volume above 0 is needed, because at 0 an update starts nothing.
    gPreferences.effectsVolume = 5;
  }
  void TearDown() override {
    // The loaded samples are given back and their slots cleared before the base class takes the
    // world down.
    for (sample*& loaded : manager->ambientSamples) {
      ResourceManager::Release(loaded);
      loaded = nullptr;
    }
    gSoundManager = nullptr;
    gMemoryEstimate = memory_;
    gNoSound = noSound_;
    // The budget test widens the map, so the usual size is restored here.
    gMapWidth = gMapHeight = 40;
    EncounterWorld::TearDown();
  }

  // The loops of the four entries with their distances, loop order.
  std::vector<std::pair<int, int>> entries() const {
    std::vector<std::pair<int, int>> result;
    for (const ambientChannel& entry : manager->ambientChannels) {
      // A negative loop index marks a free entry.
      if (entry.loopIndex >= 0) result.emplace_back(entry.loopIndex, entry.distance);
    }
    // Sorted, so that the tests do not depend on which entry a loop landed in.
    std::sort(result.begin(), result.end());
    return result;
  }
  int loadedCount() const {
    return static_cast<int>(std::count_if(std::begin(manager->ambientSamples), std::end(manager->ambientSamples),
                                          [](const sample* s) { return s != nullptr; }));
  }
  // The view centre is fixed at 20, 20, and an object's ring is the larger of its column and row
  // offsets: 22, 20 is in ring 2 and 21, 19 in ring 1.
  void update(bool restart = false) { manager->UpdateAmbientSounds(mapPoint::Pack(20, 20, 0), restart); }

  soundManager sound;

 private:
  bool noSound_ = false;
  int memory_ = 0;
};

TEST_F(Ambient, EachCellPlaysTheLoopOfWhatItShows) {
  place(4, 0, 0, 2, 2);
  place(16, 0, 3, 3, 2);
  place(16, 0, 9, 4, 2);
  place(17, 0, 0, 5, 2);
  place(17, 0, 80, 6, 2);
  // The second argument of the mine objects below picks one of these two mines. Mine 0 sounds by
  // its resource, mine 1 by being abandoned, and index 9 lies past the end and gives no loop.
  g().mines.resize(2);
  g().mines[0].resource = 5;
  g().mines[1].abandoned = 1;
  place(53, 0, 0, 7, 2);
  place(53, 1, 0, 8, 2);
  place(53, 9, 0, 9, 2);
  place(33, 0, 1, 10, 2);
  place(157, 0, 0, 11, 2);
  g().map.CellAt(12, 2, 0)->terrain = kTerrainWater;
  // Water sounds by its picture: 20 has a loop and 21, on the next cell, has none.
  g().map.CellAt(12, 2, 0)->terrainPicture = 20;
  g().map.CellAt(13, 2, 0)->terrain = kTerrainWater;
  g().map.CellAt(13, 2, 0)->terrainPicture = 21;
  // The loop depends on which creature the dwelling table names. If it is not creature 0, the
  // value -2 makes the check skip this cell.
  const int dwellingLoop = DwellingCreature(17, 0, 0) == 0 ? 36 : -2;
  const std::pair<int, int> cases[] = {{2, 2},  {3, 14}, {4, -1}, {5, dwellingLoop}, {6, -1}, {7, 17}, {8, 7},
                                       {9, -1}, {10, 25}, {11, -1}, {12, 69}, {13, -1}, {14, -1}};
  for (const auto& [x, loop] : cases) {
    if (loop == -2) continue;
    EXPECT_EQ(manager->AmbientLoopOfCell(x, 2, 0), loop) << x;
  }
  // A cell off the map is asked for too, and is silent.
  EXPECT_EQ(manager->AmbientLoopOfCell(-1, 2, 0), -1);
}

TEST_F(Ambient, ALoopSeenNearerIsMarkedNearerAndLouder) {
  place(4, 0, 0, 22, 20);  // ring 2
  update(true);
  EXPECT_EQ(entries(), (std::vector<std::pair<int, int>>{{2, 2}}));
  ASSERT_NE(manager->ambientSamples[2], nullptr);
  EXPECT_EQ(manager->ambientSamples[2]->volume, AmbientVolumeForRing(2));
  EXPECT_EQ(manager->ambientSamples[2]->group, 2);
  EXPECT_EQ(manager->ambientSamples[2]->playCount, 0);
  // The farther object stays on the map. One loop takes one entry, and the nearest object sets its
  // distance.
  place(4, 0, 0, 21, 19);  // ring 1
  update();
  EXPECT_EQ(entries(), (std::vector<std::pair<int, int>>{{2, 1}}));
  EXPECT_TRUE(manager->ambientRefreshed.test(2));
  EXPECT_EQ(AmbientVolumeForRing(1), 28);
}

TEST_F(Ambient, AFifthLoopReplacesTheFarthestOnlyWhenNearer) {
  // Four different loops in ring 3 take all four entries, so a fifth has to push one out.
  place(4, 0, 0, 23, 20);   // 2, ring 3
  place(11, 0, 0, 17, 20);  // 5
  place(12, 0, 0, 20, 23);  // 6
  place(25, 0, 0, 20, 17);  // 11
  update(true);
  EXPECT_EQ(entries(), (std::vector<std::pair<int, int>>{{2, 3}, {5, 3}, {6, 3}, {11, 3}}));
  place(28, 0, 0, 23, 23);  // 53, ring 3 as well: no entry is farther
  update();
  EXPECT_EQ(entries(), (std::vector<std::pair<int, int>>{{2, 3}, {5, 3}, {6, 3}, {11, 3}}));
  place(31, 0, 0, 21, 21);  // 13, ring 1: the first of the farthest (11, found first) goes
  update();
  EXPECT_EQ(entries(), (std::vector<std::pair<int, int>>{{2, 3}, {5, 3}, {6, 3}, {13, 1}}));
}

TEST_F(Ambient, FarLoopsStopAndAVolumeOfNothingOnlyResets) {
  place(4, 0, 0, 21, 20);
  update(true);
  EXPECT_EQ(entries(), (std::vector<std::pair<int, int>>{{2, 1}}));
  // Without volume the entry is not freed; its distance goes to 127, farther than a ring the
  // search covers.
  gPreferences.effectsVolume = 0;
  update();
  EXPECT_EQ(entries(), (std::vector<std::pair<int, int>>{{2, 127}}));
  // The volume must be back before the centre moves, or the next call would again reset distances
  // and free nothing.
  gPreferences.effectsVolume = 5;
  // From 30, 30 the object at 21, 20 is ten rings away, out of hearing, so its entry is freed.
  manager->UpdateAmbientSounds(mapPoint::Pack(30, 30, 0), false);
  EXPECT_TRUE(entries().empty());
  // Nothing at all while the turn's theme plays.
  update();
  sound.effectsAllowed = false;
  update(true);
  EXPECT_EQ(entries(), (std::vector<std::pair<int, int>>{{2, 1}}));
}

TEST_F(Ambient, TheBudgetKeepsPlayingLoopsFirst) {
  gMemoryEstimate = 0;
  for (int loop = 0; loop < 8; ++loop) manager->LoadAmbientSample(loop);
  // Nothing plays yet, so the samples go from the high end: a budget of 4 leaves loops 0 to 4 on
  // the usual map.
  manager->ReleaseUnusedAmbientSamples(4);
  EXPECT_EQ(loadedCount(), 5);
  for (int loop = 0; loop < 5; ++loop) EXPECT_NE(manager->ambientSamples[loop], nullptr) << loop;

  // On this wider map the same budget leaves four samples instead of five, and the playing loop 20
  // is one of them although its index is the highest.
  gMapWidth = 144;
  manager->LoadAmbientSample(20);
  manager->ambientChannels[0] = {20, 1};
  manager->ReleaseUnusedAmbientSamples(4);
  EXPECT_EQ(loadedCount(), 4);
  EXPECT_NE(manager->ambientSamples[20], nullptr);

  // More loops play than the budget allows: they all stay.
  for (int i = 0; i < 4; ++i) {
    manager->LoadAmbientSample(30 + i);
    // Overwriting entry 0 means that loop 20 no longer plays, so it may be released with the
    // others.
    manager->ambientChannels[i] = {30 + i, 1};
  }
  manager->ReleaseUnusedAmbientSamples(0);
  EXPECT_EQ(loadedCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_NE(manager->ambientSamples[30 + i], nullptr);

  // A large memory estimate keeps everything.
  gMemoryEstimate = 8000;
  // Ten more join the four that play, and none is released: 4 + 10 = 14.
  for (int loop = 40; loop < 50; ++loop) manager->LoadAmbientSample(loop);
  manager->ReleaseUnusedAmbientSamples(4);
  EXPECT_EQ(loadedCount(), 14);
  // Indices outside the range of loops, on both sides, load nothing.
  manager->LoadAmbientSample(70);
  manager->LoadAmbientSample(-1);
  EXPECT_EQ(loadedCount(), 14);
}

}  // namespace
}  // namespace adventure_testing

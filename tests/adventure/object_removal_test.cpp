// Taking a visited object off the map: the cells its footprint covers
// inside the map, its value word, the guarded marks, the message to the
// other players, and the fade with its sound, which is left out while the
// map is not shown; the map's colour cycling and animation hold come back
// as they were.
#include "game/adventure/visit_operations.h"
#include "game/shell/idle_pump.h"
#include "game/ui/window_manager.h"
#include "tests/adventure/visit_fixture.h"
#include "tests/net/hosted_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace adventure_testing;

namespace {

// Erases objects through two routes, EraseMapObject directly and RemoveVisitedObject, which adds
// the fade, then compares the cells, the messages sent and the samples heard. Where messages are
// checked, a first Take empties the network, so the next Take holds what the removal sent. The
// fixture saves the two animation globals once the base world is set up and puts them back before
// that world is torn down, because tests here overwrite them. The last test turns to the flags a
// team shares for visited kinds of object.
class ObjectRemoval : public VisitWorld {
 public:
  void SetUp() override {
    VisitWorld::SetUp();
    cycling_ = gColourCycling;
    animation_ = gMapAnimationOn;
  }
  void TearDown() override {
    gColourCycling = cycling_;
    gMapAnimationOn = animation_;
    VisitWorld::TearDown();
  }

 private:
  bool cycling_ = false;
  int animation_ = 0;
};

TEST_F(ObjectRemoval, ATemplateOverTheTopLeftEdgeIsErasedInsideTheMapAndTheOtherPlayersAreTold) {
  net_testing::HostedGame network;
  ASSERT_TRUE(network.ready());
  // Three columns by two rows anchored at (1, 0): two of its six cells lie
  // inside the map.
  const uint16_t shape = state_testing::addTemplate(g().map, state_testing::shapeTemplate({"XXX", "XXV"}, 79, 6));
  // The footprint runs left and up from the anchor, over x -1 to 1 and y -1 to 0, so (0, 0) and
  // (1, 0) are its cells on the map.
  const int index = state_testing::addObject(g().map, shape, 1, 0, 0, 7);
  ASSERT_TRUE(g().map.PlaceObject(index, true));
  mapCell* entrance = g().map.CellAt(1, 0, 0);
  ASSERT_EQ(entrance->kind, 79);
  ASSERT_EQ(g().map.CellAt(0, 0, 0)->objectRefs.size(), 1u);
  network.Take();

  EraseMapObject(*manager, entrance, mapPoint::Pack(1, 0, 0), true);
  for (int x : {0, 1}) {
    EXPECT_TRUE(g().map.CellAt(x, 0, 0)->objectRefs.empty()) << x;
    EXPECT_EQ(g().map.CellAt(x, 0, 0)->kind, kObjectNone) << x;
  }
  EXPECT_EQ(entrance->value, 0xFFFFFFFFu);
  const std::vector<netMessage> sent = network.Take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, 1058);
  EXPECT_EQ(sent[0].TotalLength(), 24u);
  // The packed point makes up the whole payload: x is 1, y and level are 0, so just the first byte
  // is set. These 4 bytes follow a 20-byte header, giving the total of 24.
  EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{1, 0, 0, 0}));
}

TEST_F(ObjectRemoval, ACellListingTheObjectTwiceLosesOneEntryAndABadIndexDoesNothing) {
  mapCell* cell = place(79, 5, 0);
  const cellObjectRef again = cell->objectRefs.front();
  cell->objectRefs.push_back(again);
  EraseMapObject(*manager, cell, at(), false);
  EXPECT_EQ(cell->objectRefs.size(), 1u);

  mapCell* other = place(79, 5, 0, 14, 10);
  // One past the last valid index: the erasure must stop before it touches the cell, so both the
  // entry and the value 5 stay.
  other->objectIndex = static_cast<int16_t>(g().map.objects.size());
  EraseMapObject(*manager, other, at(14, 10), false);
  EXPECT_EQ(other->objectRefs.size(), 1u);
  EXPECT_EQ(other->value, 5u);
}

TEST_F(ObjectRemoval, TheGuardedMarksFollowAMonstersErasure) {
  mapCell* monster = place(54, 10, 3, 20, 20);
  g().MarkMonsterGuardedCells();
  // Bit 0x100 is the guarded mark, here on the monster's diagonal neighbour. It must be set first,
  // or the check after the erasure would prove nothing.
  ASSERT_NE(GetShroudBits(21, 21, 0) & 0x100, 0);
  EraseMapObject(*manager, monster, mapPoint::Pack(20, 20, 0), false);
  EXPECT_EQ(GetShroudBits(21, 21, 0) & 0x100, 0);
}

struct Seen {
  bool cycling;
  uint8_t paused;
};
// The sample hook below captures nothing, so it hands over what it saw through this global.
std::vector<Seen> gSeenWhileFading;

TEST_F(ObjectRemoval, CyclingAndTheAnimationHoldComeBackAsTheyWere) {
  // With the map not shown the fade is skipped, and the hook would never run.
  gMapAnimationOn = 1;
  for (bool cycling : {false, true}) {
    for (uint8_t paused : {uint8_t{0}, uint8_t{1}}) {
      gColourCycling = cycling;
      manager->animationPaused = paused;
      gSeenWhileFading.clear();
      gPlayVisitSample = [](const char*, int, int) {
        gSeenWhileFading.push_back({gColourCycling, gAdvManager->animationPaused});
      };
      RemoveVisitedObject(*manager, place(79, 5, 0), at(), 1);
      ASSERT_EQ(gSeenWhileFading.size(), 1u);
      EXPECT_FALSE(gSeenWhileFading[0].cycling);
      EXPECT_EQ(gSeenWhileFading[0].paused, 1);
      // Running all four combinations tells a true restore from a fixed reset: a hold of 1 must
      // still be 1 afterwards.
      EXPECT_EQ(gColourCycling, cycling);
      EXPECT_EQ(manager->animationPaused, paused);
    }
  }
}

TEST_F(ObjectRemoval, TheFadeSoundsByKindAndNotAtAllWhileTheMapIsNotShown) {
  gMapAnimationOn = 1;
  // The last argument picks the sound: 0 the kill fade, 1 a pickup sample, -1 silence, hence two
  // samples from three removals.
  RemoveVisitedObject(*manager, place(79, 5, 0), at(), 0);
  RemoveVisitedObject(*manager, place(79, 5, 0), at(), 1);
  RemoveVisitedObject(*manager, place(79, 5, 0), at(), -1);
  ASSERT_EQ(gHeardSamples.size(), 2u);
  EXPECT_EQ(gHeardSamples[0], "killfade.82M/2");
  EXPECT_EQ(gHeardSamples[1].substr(0, 6), "pickup");
  // The two characters after "pickup" are the sample's number; any from 1 to 7 is accepted.
  const int number = std::stoi(gHeardSamples[1].substr(6, 2));
  EXPECT_TRUE(number >= 1 && number <= 7) << gHeardSamples[1];

  net_testing::HostedGame network;
  ASSERT_TRUE(network.ready());
  gMapAnimationOn = 0;
  gHeardSamples.clear();
  mapCell* cell = place(79, 5, 0);
  network.Take();
  RemoveVisitedObject(*manager, cell, at(), 1);
  EXPECT_EQ(cell->kind, kObjectNone);
  EXPECT_EQ(network.Take().size(), 1u) << "still sent to the other players";
  EXPECT_TRUE(gHeardSamples.empty());
}

TEST_F(ObjectRemoval, TheTeamVisitedFlagsTakeTheCurrentPlayersTeam) {
  g().header.teams[0] = 9;
  g().header.teams[3] = 9;
  g().header.teams[5] = 9;
  FlagKindVisitedByTeam(VisitedKindIndex(35));
  EXPECT_EQ(VisitedKindIndex(35), 14);
  // Players 0, 3 and 5 share team 9, so a visit by player 0 sets 1 + 8 + 32 = 41.
  EXPECT_EQ(g().objectKindFlags[14], (1 << 0) | (1 << 3) | (1 << 5));
  EXPECT_EQ(VisitedKindIndex(2), 28);
  EXPECT_EQ(VisitedKindIndex(11), 0);
  EXPECT_EQ(VisitedKindIndex(79), -1);
  gTurn.currentPlayerIndex = -1;
  FlagKindVisitedByTeam(0);
  EXPECT_EQ(g().objectKindFlags[0], 0) << "no current player";
  gTurn.currentPlayerIndex = 0;
}

}  // namespace

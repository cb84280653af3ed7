// Visits on the kit's two-banner map as its player makes them, walking the
// first hero there with the mouse: its gold pile taken (the resource bar
// shows the gold, the map view no longer the pile), and a chest's choice
// answered by a click on the gold.
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/map_view.h"
#include "game/heroes/creature_bank_table.h"
#include "game/heroes/hero_specialties.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/movement_tables.h"
#include "game/heroes/spell_table.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sample.h"
#include "game/resources/sound_manager.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/state/tavern_rumours.h"
#include "game/town/building_costs.h"
#include "game/ui/resource_display.h"
#include "tests/adventure/kit_game_fixture.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

using namespace adventure_testing;

namespace {

class KitVisit : public KitGame {
 public:
  KitVisit() : KitGame("duel.qzm") {}

  // The nearest entrance to the first hero of the kind (and, unless -1,
  // the subtype); a resource pile only without an object definition.
  mapPoint nearest(int kind, int subtype = -1) {
    mapPoint best = mapPoint::None();
    int bestDistance = INT_MAX;
    const int size = g().map.size;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const mapCell& cell = *g().map.CellAt(x, y, 0);
        if (cell.kind != kind || !cell.HasFlag(kCellEntrance)) continue;
        if (kind == 79 && (cell.value & 0x80000000u)) continue;
        if (subtype >= 0 && cell.subtype != subtype) continue;
        const int dx = x - visitor->placement.x;
        const int dy = y - visitor->placement.y;
        if (dx * dx + dy * dy < bestDistance) {
          bestDistance = dx * dx + dy * dy;
          best = mapPoint::Pack(x, y, 0);
        }
      }
    }
    return best;
  }
  // A free land cell next to the position; none when there is none.
  mapPoint freeNeighbour(mapPoint where) {
    static constexpr int kOffsets[8][2] = {{0, 1}, {-1, 1}, {1, 1}, {-1, 0}, {1, 0}, {0, -1}, {-1, -1}, {1, -1}};
    for (const auto& offset : kOffsets) {
      const mapCell* cell = g().map.CellAt(where.x() + offset[0], where.y() + offset[1], 0);
      if (cell && cell->IsFreeLand() && cell->objectRefs.empty()) {
        return mapPoint::Pack(where.x() + offset[0], where.y() + offset[1], 0);
      }
    }
    return mapPoint::None();
  }
};

TEST_F(KitVisit, TheFirstHeroTakesTheGoldPileNearIt) {
  const mapPoint pile = nearest(79, 6);
  ASSERT_FALSE(pile.IsNone());
  mapCell* cell = g().map.CellAt(pile.x(), pile.y(), 0);
  const int amount = static_cast<int>(BitsOf(cell->value, 0, 19)) * 100;
  ASSERT_GT(amount, 0);
  const int before = gold();
  walkTo(pile);
  EXPECT_LE(std::abs(visitor->placement.x - pile.x()) + std::abs(visitor->placement.y - pile.y()), 2)
      << "the pile is taken from the cell beside it";
  EXPECT_EQ(gold(), before + amount);
  EXPECT_NE(cell->GetVisitingObjectType(), 79);
  manager->RedrawMapView(true);
  EXPECT_EQ(screen.CompareWithGolden("kit_gold_pile_taken.png", kMapViewLeft, kMapViewTop, kMapViewWidth,
                                     kMapViewHeight),
            "");
  EXPECT_EQ(screen.CompareWithGolden("kit_gold_resource_bar.png", 0, kResourceBarY, 800, kResourceBarHeight), "");
  EXPECT_EQ(screen.Pending(), 0u);
}

TEST_F(KitVisit, TheChestsChoiceIsAnsweredByAClickOnTheGold) {
  const mapPoint chest = nearest(101);
  ASSERT_FALSE(chest.IsNone());
  mapCell* cell = g().map.CellAt(chest.x(), chest.y(), 0);
  cell->value = 3u << 9;  // 1500 gold
  const int before = gold();
  // First to a free cell beside it, so that the last walk is one step and
  // no event is taken between steps.
  const mapPoint beside = freeNeighbour(chest);
  ASSERT_FALSE(beside.IsNone());
  walkTo(beside);
  ASSERT_EQ(visitor->placement.x, beside.x());
  ASSERT_EQ(visitor->placement.y, beside.y());
  screen.Then([this] {
    heroWindow* window = GetRequesterWindow();
    widget* goldPicture = window ? window->FindWidget(kRequesterAnswerFirstPicture) : nullptr;
    ASSERT_NE(goldPicture, nullptr);
    screen.Click(goldPicture->ScreenX() + goldPicture->width / 2, goldPicture->ScreenY() + goldPicture->height / 2);
    screen.Key(kKeyReturn);
    screen.KeyUp(kKeyReturn);
  });
  walkTo(chest);
  EXPECT_EQ(gold(), before + 1500);
  EXPECT_NE(cell->GetVisitingObjectType(), 101) << "the chest is gone";
  EXPECT_EQ(screen.Pending(), 0u);
}

// A hero one point short of level 2 takes the chest's experience: it is
// level 2, one primary skill a point higher, and the new level's sound
// played (on SDL's dummy audio driver, it stays cached).
TEST_F(KitVisit, AChestsExperienceRaisesAHeroJustBelowLevelTwo) {
  ASSERT_TRUE(OpenSoundArchives());
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  const bool noSound = gNoSound;
  gNoSound = false;
  const int effectsVolume = gPreferences.effectsVolume;
  gPreferences.effectsVolume = 5;
  auto sounds = std::make_unique<soundManager>();
  sounds->Open(-1);
  gSoundManager = sounds.get();
  struct quiet {
    soundManager* manager;
    int volume;
    bool noSound;
    ~quiet() {
      manager->Close();
      gSoundManager = nullptr;
      gPreferences.effectsVolume = volume;
      gNoSound = noSound;
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  } restore{sounds.get(), effectsVolume, noSound};

  const mapPoint chest = nearest(101);
  ASSERT_FALSE(chest.IsNone());
  mapCell* cell = g().map.CellAt(chest.x(), chest.y(), 0);
  cell->value = 3u << 9;  // 1500 gold or 1000 experience
  visitor->experience = 999;
  visitor->level = 1;
  const int8_t before[4] = {visitor->primarySkills[0], visitor->primarySkills[1], visitor->primarySkills[2],
                            visitor->primarySkills[3]};
  const int gold0 = gold();
  const mapPoint beside = freeNeighbour(chest);
  ASSERT_FALSE(beside.IsNone());
  walkTo(beside);
  ASSERT_EQ(visitor->placement.x, beside.x());
  ASSERT_EQ(visitor->placement.y, beside.y());
  screen.Then([this] {
    heroWindow* window = GetRequesterWindow();
    widget* experience = window ? window->FindWidget(kRequesterAnswerSecondPicture) : nullptr;
    ASSERT_NE(experience, nullptr);
    screen.Click(experience->ScreenX() + experience->width / 2, experience->ScreenY() + experience->height / 2);
    screen.Key(kKeyReturn);
    screen.KeyUp(kKeyReturn);
  });
  walkTo(chest);
  EXPECT_EQ(gold(), gold0) << "the experience was taken";
  EXPECT_GE(visitor->experience, 999 + 1000);
  EXPECT_EQ(visitor->level, 2);
  int raised = 0;
  for (int i = 0; i < 4; ++i) {
    EXPECT_GE(visitor->primarySkills[i], before[i]);
    raised += visitor->primarySkills[i] - before[i];
  }
  EXPECT_EQ(raised, 1);
  auto* played = ResourceManager::Find("nwherolv.82m");
  EXPECT_NE(played, nullptr) << "the new level's sound was played";
  if (played) ResourceManager::Release(played);
  EXPECT_EQ(screen.Pending(), 0u);
}

}  // namespace


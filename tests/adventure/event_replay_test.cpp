// The replay of a recorded turn from the options window: the map is
// rewound to the list's start and every record made again, so the map ends
// as the turn left it, with no record added; a key skips the animation.
#include "game/adventure/adv_manager.h"
#include "game/adventure/event_replay.h"
#include "game/state/owned_objects.h"
#include "tests/adventure/hero_walk_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace adventure_testing;

namespace {

constexpr int kEast = 2;
constexpr int kSouth = 4;

class EventReplay : public HeroWalkWorld {
 protected:
  // The hero places, the mine owners and the shroud of the map.
  std::vector<int> stateOfMap() {
    std::vector<int> state;
    for (const hero& each : g().heroes) {
      state.insert(state.end(), {each.placement.x, each.placement.y, each.placement.isPlaced, each.owner});
    }
    for (const mine& each : g().mines) state.push_back(each.owner);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) state.push_back(GetShroudBits(x, y, 0) | cell(x, y).kind << 16);
    }
    return state;
  }

  // A turn of three steps, a turn south and a mine claimed.
  void walkATurn() {
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) *GetShroudCell(x, y, 0) = 0;
    }
    g().ClearEventRecords();
    step(kEast);
    step(kEast);
    step(kSouth);
    g().mines.push_back({});
    g().mines.back().x = 20;
    g().mines.back().y = 20;
    g().SetMineOwner(0, 0, 1);
    manager->PutCurrentHeroOnMap(false, false);
  }
};

TEST_F(EventReplay, AReplayEndsWithTheMapAsTheTurnLeftItAndRecordsNothing) {
  walkATurn();
  ASSERT_EQ(at(*walker), std::make_pair(12, 11));
  const size_t records = g().eventRecords.size();
  ASSERT_GE(records, 5u) << "three steps, the claim and the reveals";
  const std::vector<int> after = stateOfMap();

  ReplayEventRecords(*manager, g());
  EXPECT_EQ(g().eventRecords.size(), records);
  manager->PutCurrentHeroOnMap(false, false);
  EXPECT_EQ(stateOfMap(), after);
  EXPECT_EQ(gReplayingEvents, 0);
  EXPECT_EQ(gTurn.currentPlayerIndex, 0);
}

TEST_F(EventReplay, ATownTakenInTheTurnStaysListedOnceWithItsOwner) {
  town& taken = addTown(0, 2, 30, 30);
  walkATurn();
  g().SetTownOwner(taken.id, 0, false, false);
  const player& owner = g().players[0];
  const int held = owner.townCount;
  ASSERT_EQ(owner.towns[held - 1], taken.id);
  ReplayEventRecords(*manager, g());
  EXPECT_EQ(taken.owner, 0);
  EXPECT_EQ(g().players[2].townCount, 0);
  ASSERT_EQ(owner.townCount, held) << "listed once, not again by the replay";
  EXPECT_EQ(std::count(owner.towns, owner.towns + held, taken.id), 1);
}

TEST_F(EventReplay, AKeySkipsTheAnimationOfAnotherPlayersTurn) {
  walkATurn();
  for (auto& record : g().eventRecords) record->owner = 1;
  const std::vector<int> after = stateOfMap();
  screen.Key(' ', ' ');
  ReplayEventRecords(*manager, g());
  manager->PutCurrentHeroOnMap(false, false);
  EXPECT_EQ(stateOfMap(), after);
  EXPECT_EQ(gTurn.currentPlayerIndex, 0) << "the viewer is current again";
}

}  // namespace

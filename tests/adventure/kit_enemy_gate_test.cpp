// On the kit's two-colour map "test.qzm" the first player's hero goes for
// the second player's hero, which stands in the gate of its own town: the
// meeting is the town's visit, so the battle is fought for the town with
// the hero in the gate defending it.
#include "game/adventure/map_battle.h"
#include "game/state/map_cell.h"
#include "tests/adventure/kit_game_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace adventure_testing;

namespace {

class KitEnemyGate : public KitGame {
 public:
  KitEnemyGate() : KitGame("test.qzm") {}

  struct countingCombat : TestMapScreens {
    int fought = 0;
    mapBattleSetup last;
    bool RunBattle(const mapBattleSetup& setup, mapBattleResult& result) override {
      ++fought;
      last = setup;
      result.outcome = 1;
      return true;
    }
  };
};

TEST_F(KitEnemyGate, AnEnemyInItsTownsGateIsMetThroughTheTownsVisit) {
  countingCombat combat;
  SetMapScreens(&combat);
  // The second colour's town, whose gate a hero of that colour holds.
  ASSERT_GE(g().towns.size(), 2u);
  const town& theirs = g().towns[1];
  ASSERT_EQ(theirs.owner, 1);
  ASSERT_TRUE(IsValidHeroId(theirs.visitingHero));
  const hero& guard = g().heroes[theirs.visitingHero];
  const mapPoint gate = mapPoint::Pack(theirs.x, theirs.y, 0);
  ASSERT_EQ(g().map.CellAt(theirs.x, theirs.y, 0)->kind, kObjectHero);

  // The first player's hero, seeing the whole map, stands two rows below
  // the gate, left of it.
  for (int y = 0; y < g().map.size; ++y) {
    for (int x = 0; x < g().map.size; ++x) *GetShroudCell(x, y, 0) |= 1;
  }
  manager->PutCurrentHeroOnMap(false, false);
  visitor->placement.RemoveFromMap();
  visitor->placement.x = static_cast<int16_t>(theirs.x - 1);
  visitor->placement.y = static_cast<int16_t>(theirs.y + 2);
  visitor->placement.PlaceOnMap(kObjectHero, heroId);
  visitor->movementLeft = visitor->maxMovement = 2000;
  manager->SetCurrentHero(heroId, false, false, true);

  // First beside the gate, so that the last walk is one step and no event
  // is taken between steps; the route there ends at the same cell.
  const mapPoint beside = mapPoint::Pack(theirs.x - 1, theirs.y + 1, 0);
  walkTo(beside);
  ASSERT_EQ(visitor->placement.x, beside.x());
  ASSERT_EQ(visitor->placement.y, beside.y());
  walkTo(gate);
  EXPECT_EQ(combat.fought, 1);
  EXPECT_EQ(combat.last.defendingTown, &theirs);
  EXPECT_EQ(combat.last.defender, &guard);
  EXPECT_EQ(guard.owner, 1);
  EXPECT_EQ(g().map.CellAt(theirs.x, theirs.y, 0)->kind, kObjectHero) << "the guard keeps the gate";
}

}  // namespace

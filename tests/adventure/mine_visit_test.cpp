// Mines and flagged objects: an enemy's changes hands at once, an ally's
// stays, and values outside their tables do nothing.
#include "game/adventure/objects/mines.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/map_battle.h"
#include "game/net/net_globals.h"
#include "tests/adventure/visit_fixture.h"

#include <vector>

namespace adventure_testing {
namespace {

class MineVisit : public VisitWorld {
 public:
  static constexpr int kGuard = 10;
  // A mine record of the owner and resource, its cell at (30, 30).
  mapCell* mineAt(int owner, int resource, int kind = 53) {
    mine& record = g().mines.emplace_back();
    record.owner = static_cast<int8_t>(owner);
    record.resource = static_cast<uint8_t>(resource);
    record.x = 30;
    record.y = 30;
    return place(kind, static_cast<uint32_t>(g().mines.size() - 1), 0, 30, 30);
  }
};

TEST_F(MineVisit, AnEnemysMineOrFlaggedObjectChangesHandsAtOnce) {
  for (int kind : {53, 42}) {
    SCOPED_TRACE(kind);
    g().mines.clear();
    mapCell* cell = mineAt(1, 2, kind);
    answer();
    if (kind == 53) {
      VisitMine(*manager, *visitor, cell, at(30, 30), true);
    } else {
      VisitFlaggedObject(*manager, *visitor, cell, at(30, 30), true);
    }
    EXPECT_EQ(g().mines[0].owner, 0);
  }
  EXPECT_EQ(gMineDailyProduction[6], 1000);
}

// Taking the last mine an enemy held meets at once the victory of a game
// won by flagging every mine (what the game's end then shows is the end of
// game's own matter).
TEST_F(MineVisit, TakingAnEnemysMineTestsForVictoryAtOnce) {
  victoryCondition& victory = g().header.victory;
  victory.kind = 9;
  victory.achieved = 0;
  victory.winner = 255;
  // No end-of-game checks here: no other machine is told of anything.
  const int broadcast = gMoveBroadcast;
  gMoveBroadcast = 0;
  mapCell* cell = mineAt(1, 2);
  answer();
  VisitMine(*manager, *visitor, cell, at(30, 30), true);
  gMoveBroadcast = broadcast;
  EXPECT_EQ(g().mines[0].owner, 0);
  EXPECT_EQ(victory.achieved, 1);
  EXPECT_EQ(victory.winner, 0);
}

TEST_F(MineVisit, AnAlliesMineStays) {
  g().header.teams[0] = 2;
  g().header.teams[1] = 2;
  mapCell* cell = mineAt(1, 2);
  VisitMine(*manager, *visitor, cell, at(30, 30), true);
  EXPECT_EQ(g().mines[0].owner, 1);
  EXPECT_TRUE(shown.empty());
}

TEST_F(MineVisit, ValuesOutsideTheirTablesDoNothing) {
  struct Case {
    const char* name;
    int resource;
    int guard;
    uint32_t index;
  };
  const Case cases[] = {{"resource", 7, -1, 0}, {"guard", 2, 500, 0}, {"index", 2, -1, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g().mines.clear();
    mapCell* cell = mineAt(1, c.resource);
    g().mines[0].guard = c.guard;
    g().mines[0].guardCount = 5;
    cell->value = c.index;
    VisitMine(*manager, *visitor, cell, at(30, 30), true);
    EXPECT_EQ(g().mines[0].owner, 1);
    EXPECT_TRUE(shown.empty());
  }
}

// Guards that survive a lost battle stay as the mine's guards and are
// fought again at the next visit; once beaten they are gone and the mine
// is flagged.
TEST_F(MineVisit, SurvivingGuardsStayAndAreFoughtAgain) {
  struct guardBattles : TestMapScreens {
    std::vector<int> guardsMet;  // how many guards each battle met
    int outcome = 1;
    int survivors = 0;
    bool RunBattle(const mapBattleSetup& setup, mapBattleResult& result) override {
      // The guards may stand in several stacks, one of them upgraded.
      armyGroup& guards = *setup.defendingArmy;
      int met = 0;
      for (int slot = 0; slot < armyGroup::kSlots; ++slot) met += guards.type[slot] >= 0 ? guards.count[slot] : 0;
      guardsMet.push_back(met);
      guards.Clear();
      if (survivors > 0) guards.Add(kGuard, survivors, -1);
      result.outcome = outcome;
      return true;
    }
  };
  static guardBattles battles;
  battles.guardsMet.clear();
  SetMapScreens(&battles);
  // Players 0 and 1 alone, each with a town: a lost battle ends nobody.
  onlyPlayers({0, 1});
  visitor->army.Add(1, 40, 0);
  // A second hero, who visits next: the player keeps a hero when the first
  // is beaten.
  hero& next = addHero(5, 0, 29, 30);
  next.army.Add(1, 40, 0);
  mapCell* cell = mineAt(-1, 2);
  g().mines[0].guard = kGuard;
  g().mines[0].guardCount = 30;

  battles.outcome = 1;
  battles.survivors = 12;
  answer();  // the guards: fight
  VisitMine(*manager, *visitor, cell, at(30, 30), true);
  EXPECT_EQ(g().mines[0].guard, kGuard);
  EXPECT_EQ(g().mines[0].guardCount, 12);
  EXPECT_EQ(g().mines[0].owner, -1);

  battles.outcome = 0;
  battles.survivors = 0;
  answer();  // the guards again
  answer();  // beaten
  answer();  // the mine's line
  VisitMine(*manager, next, cell, at(30, 30), true);
  EXPECT_EQ(battles.guardsMet, (std::vector<int>{30, 12}));
  EXPECT_EQ(g().mines[0].guard, -1);
  EXPECT_EQ(g().mines[0].guardCount, 0);
  EXPECT_EQ(g().mines[0].owner, 0);
  EXPECT_EQ(shown.size(), 4u);
  EXPECT_EQ(screen.Pending(), 0u);
}

}  // namespace
}  // namespace adventure_testing

// Battles started on the map with a recording combat: a battle without a
// human side is estimated and never fought on screen; one with a human is
// handed to combat with the seed; the losers leave play when asked; the
// creatures gained are told.
#include "game/adventure/map_battle.h"
#include "game/heroes/creature_table.h"
#include "game/shell/input_manager.h"
#include "game/state/army_group.h"
#include "tests/adventure/visit_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace adventure_testing;

namespace {

struct CombatLog {
  std::vector<mapBattleSetup> fought;
  mapBattleResult answer;
};
CombatLog gCombat;

class MapBattle : public VisitWorld {
 protected:
  void SetUp() override {
    VisitWorld::SetUp();
    gCombat = CombatLog{};
    gMapBattleHooks.runBattle = [](const mapBattleSetup& setup, mapBattleResult& result) {
      gCombat.fought.push_back(setup);
      result = gCombat.answer;
    };
    // Nobody is out of the game because of these battles.
    for (int i = 0; i < kPlayerCount; ++i) g().players[i].townCount = 1;
    visitor->army.Clear();
    visitor->army.Add(5, 10, 0);
    enemy = &addHero(9, 1, 12, 10);
    enemy->army.Clear();
    enemy->army.Add(5, 20, 0);
  }
  void TearDown() override {
    gMapBattleHooks = MapBattleHooks{};
    VisitWorld::TearDown();
  }
  int fight(hero* attacker, hero* defender, bool removeLoser, town* place = nullptr) {
    return StartAdventureBattle(*manager, at(), attacker, &attacker->army, defender ? defender->owner : -1, place,
                                defender, defender ? &defender->army : &neutrals, 77, removeLoser, false);
  }

  hero* enemy = nullptr;
  armyGroup neutrals;
};

TEST_F(MapBattle, TwoComputerSidesAreEstimatedAndNobodyIsRemoved) {
  g().players[0].human = 0;
  g().players[1].human = 0;
  EXPECT_EQ(fight(visitor, enemy, true), 1) << "the stronger defender";
  EXPECT_TRUE(gCombat.fought.empty()) << "no battle screen";
  EXPECT_EQ(visitor->owner, 0);
  EXPECT_EQ(enemy->owner, 1);
  EXPECT_EQ(gAdventureBattleRunning, 0);
}

TEST_F(MapBattle, NeutralsAgainstAHumanAreFoughtWithTheSeed) {
  neutrals.Add(5, 100, 0);
  gCombat.answer.outcome = 0;
  EXPECT_EQ(fight(visitor, nullptr, true), 0);
  ASSERT_EQ(gCombat.fought.size(), 1u);
  EXPECT_EQ(gCombat.fought[0].seed, 77);
  EXPECT_EQ(gCombat.fought[0].defendingPlayer, -1);
  EXPECT_EQ(gCombat.fought[0].x, 12);
  EXPECT_EQ(gCombat.fought[0].attackingArmy, &visitor->army);
  EXPECT_EQ(gAdventureBattleRunning, 0);
  EXPECT_EQ(visitor->owner, 0);
}

TEST_F(MapBattle, TheLosersLeavePlayOnlyWhenAsked) {
  struct Case {
    int outcome;
    bool removeLoser;
    int attackerOwner, defenderOwner;
  };
  const Case cases[] = {
      {0, true, 0, -1}, {1, true, -1, 1}, {-1, true, -1, -1}, {0, false, 0, 1}, {-1, false, 0, 1},
  };
  for (const Case& each : cases) {
    if (visitor->owner != 0) visitor->JoinPlayer(0, at(10, 10), false);
    if (enemy->owner != 1) enemy->JoinPlayer(1, at(12, 10), false);
    gCombat.answer.outcome = each.outcome;
    EXPECT_EQ(fight(visitor, enemy, each.removeLoser), each.outcome);
    EXPECT_EQ(visitor->owner, each.attackerOwner) << each.outcome << " " << each.removeLoser;
    EXPECT_EQ(enemy->owner, each.defenderOwner) << each.outcome << " " << each.removeLoser;
  }
}

TEST_F(MapBattle, AGarrisonHeroBeatenInItsTownLeavesPlay) {
  g().towns.resize(1);
  town& keep = g().towns[0];
  keep.owner = 1;
  keep.garrisonHero = static_cast<int8_t>(enemy->id);
  gCombat.answer.outcome = 0;
  EXPECT_EQ(fight(visitor, enemy, true, &keep), 0);
  EXPECT_EQ(enemy->owner, -1);
  ASSERT_EQ(gCombat.fought.size(), 1u);
  EXPECT_EQ(gCombat.fought[0].defendingTown, &keep);
}

TEST_F(MapBattle, CreaturesGainedAreToldByTheirNumber) {
  struct Case {
    int count, type;
    std::string text;
  };
  const Case cases[] = {
      {1, 5, std::string("A ") + CreatureName(5, false) + " joins your army."},
      {3, 5, std::string("3 ") + CreatureName(5, true) + " join your army."},
      {3, 122, "3  join your army."},
  };
  for (const Case& each : cases) {
    shown.clear();
    gCombat.answer = mapBattleResult{0, each.count, each.type, false, false};
    answer();
    fight(visitor, nullptr, false);
    EXPECT_EQ(texts(), std::vector<std::string>{each.text});
  }
  // A defender's win tells nothing.
  shown.clear();
  gCombat.answer = mapBattleResult{1, 3, 5, false, false};
  fight(visitor, nullptr, false);
  EXPECT_TRUE(shown.empty());
}

}  // namespace

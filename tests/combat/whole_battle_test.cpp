// Whole hidden battles of the kit's creatures between two computer sides:
// one fought to its end writes the armies back, its recorded actions with
// their seeds replayed on a fresh manager give the same battle, and one
// that still runs after its 30th round is settled.
#include "game/combat/combat_manager.h"
#include "game/heroes/creature_table.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/text_tables.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "tests/combat/whole_battle.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using testing_support::battleRun;

class WholeBattleTest : public ::testing::Test {
 protected:
  // The kit's archives, whose text tables hold the creature table.
  testing_support::ScreenHarness screen;

  WholeBattleTest() {
    savedPreferences_ = gPreferences;
    savedCreatures_ = gCreatureTraits;
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    LoadCreatureTraits();
    gPathFinder = &finder;
  }
  ~WholeBattleTest() override {
    gCombatManager = nullptr;
    gPathFinder = nullptr;
    gPreferences = savedPreferences_;
    gCreatureTraits = savedCreatures_;
  }

  // What a battle left on its stacks.
  using StackState = std::tuple<int, int, int, int, uint32_t>;
  static std::vector<StackState> stacksOf(const combatManager& battle) {
    std::vector<StackState> states;
    for (int side = 0; side < 2; ++side) {
      for (int i = 0; i < battle.stackCount[side]; ++i) {
        const combatStack& s = battle.stacks[side][i];
        states.emplace_back(s.creatureType, s.count, s.hex, s.damageOnTop, s.creature.flags & kStackDead);
      }
    }
    return states;
  }

  pathFinder finder;

 private:
  preferences savedPreferences_;
  decltype(gCreatureTraits) savedCreatures_;
};

TEST_F(WholeBattleTest, FoughtToItsEndAndReplayed) {
  armyGroup armies[2];
  testing_support::sevenAgainstSeven(armies);
  combatManager first;
  gCombatManager = &first;
  testing_support::openBattle(first, armies);
  const battleRun fought = testing_support::fightBattle(first, armies, nullptr);
  ASSERT_TRUE(first.battleOver) << "after " << fought.mainCalls << " calls";
  ASSERT_TRUE(fought.outcome == 0 || fought.outcome == 1);
  EXPECT_GT(fought.actions.size(), 14u);
  EXPECT_LT(fought.rounds, 31) << "fought out, not settled";
  EXPECT_GT(GetCreatureTraits(2)->hitPoints, 0) << "the kit's creature table";
  // The armies are written back: the loser's is empty, the winner's holds
  // what is left of its stacks.
  const int winner = fought.outcome;
  EXPECT_EQ(armies[1 - winner].CountStacks(), 0);
  int survivors = 0;
  for (int i = 0; i < first.stackCount[winner]; ++i) {
    const combatStack& stack = first.stacks[winner][i];
    if (stack.IsGone()) continue;
    ++survivors;
    EXPECT_EQ(armies[winner].type[stack.armySlot], stack.creatureType);
    EXPECT_EQ(armies[winner].count[stack.armySlot], stack.count);
  }
  EXPECT_GT(survivors, 0);
  EXPECT_EQ(armies[winner].CountStacks(), survivors);
  const std::vector<StackState> ended = stacksOf(first);
  const int nextDraw = RandomInRange(0, 1 << 30);

  armyGroup again[2];
  testing_support::sevenAgainstSeven(again);
  combatManager second;
  gCombatManager = &second;
  testing_support::openBattle(second, again);
  const battleRun replayed = testing_support::fightBattle(second, again, &fought.actions);
  EXPECT_TRUE(second.battleOver);
  EXPECT_EQ(replayed.outcome, fought.outcome);
  EXPECT_EQ(replayed.rounds, fought.rounds);
  EXPECT_EQ(stacksOf(second), ended);
  for (int side = 0; side < 2; ++side) {
    for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
      EXPECT_EQ(again[side].type[slot], armies[side].type[slot]);
      EXPECT_EQ(again[side].count[slot], armies[side].count[slot]);
    }
  }
  EXPECT_EQ(RandomInRange(0, 1 << 30), nextDraw) << "the generator ends where it ended";
  first.Close();
  second.Close();
}

TEST_F(WholeBattleTest, StillRunningAfterRoundThirtyIsSettled) {
  // Nobody can fall in thirty rounds.
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    gCreatureTraits[2 * slot].hitPoints = 1000000;
    gCreatureTraits[56 + 2 * slot].hitPoints = 1000000;
  }
  armyGroup armies[2];
  testing_support::sevenAgainstSeven(armies);
  const armyGroup started = armies[0];
  combatManager battle;
  gCombatManager = &battle;
  testing_support::openBattle(battle, armies);
  const battleRun run = testing_support::fightBattle(battle, armies, nullptr);
  ASSERT_TRUE(battle.battleOver);
  EXPECT_EQ(run.rounds, 31);
  // Side 0 started with 63 creatures against 56 of the same strength.
  EXPECT_EQ(run.outcome, 0);
  EXPECT_EQ(armies[1].CountStacks(), 0);
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) EXPECT_EQ(armies[0].count[slot], started.count[slot]);
  battle.Close();
}

// Creatures 72 and 73 fly back to where they stood after striking, unless
// the strike back killed them.
TEST_F(WholeBattleTest, StrikeAndReturn) {
  for (const bool dies : {false, true}) {
    SCOPED_TRACE(dies ? "killed by the strike back" : "alive");
    combatManager battle;
    gCombatManager = &battle;
    gPreferences.quickCombat = 1;
    battle.SetupHexGeometry();
    combatStack& harpies = battle.stacks[0][0];
    harpies.SetupOnField(72, dies ? 1 : 10, nullptr, 0, 0, 70, 0);
    combatStack& enemy = battle.stacks[1][0];
    enemy.SetupOnField(6, dies ? 100 : 1, nullptr, 1, 0, 74, 0);
    battle.stackCount[0] = battle.stackCount[1] = 1;
    battle.activeSide = battle.controllingSide = 0;
    battle.activeStackIndex = 0;
    battle.thisMachineActs = 1;
    const int enemyBefore = enemy.GetTotalHitPoints(false);
    battle.action.Set(kActionMoveAndMelee, 73, 74);
    uiEvent event{};
    battle.ExecuteAction(&event);
    EXPECT_LT(enemy.GetTotalHitPoints(false), enemyBefore);
    if (dies) {
      EXPECT_TRUE(harpies.IsGone());
      EXPECT_EQ(harpies.hex, 73);
    } else {
      EXPECT_EQ(harpies.hex, 70);
      EXPECT_EQ(battle.hexes[70].GetStack(), &harpies);
    }
    gCombatManager = nullptr;
  }
}

}  // namespace

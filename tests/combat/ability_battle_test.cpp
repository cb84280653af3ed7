// A whole battle of the kit's creatures with abilities between two
// computer sides with the least choices: fought hidden with its actions
// recorded with their seeds, replayed from that record on a fresh manager,
// and fought shown on the dummy driver; all three end with the same
// stacks, outcome and generator state.
#include "game/combat/combat_manager.h"
#include "game/heroes/creature_table.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/text_tables.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "tests/combat/whole_battle.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

namespace {

using testing_support::battleRun;
using testing_support::ScreenHarness;

// The blows that cast, drain, strike lightning and stare against the
// blows that bind, blind, curse, poison and dispel, and the hated devils.
void abilityArmies(armyGroup armies[2]) {
  const int own[7][2] = {{13, 3}, {22, 8}, {63, 9}, {93, 5}, {103, 6}, {66, 6}, {109, 4}};
  const int other[7][2] = {{55, 3}, {24, 8}, {59, 12}, {69, 8}, {76, 6}, {81, 7}, {104, 9}};
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    armies[0].Add(own[slot][0], own[slot][1], slot);
    armies[1].Add(other[slot][0], other[slot][1], slot);
  }
}

using StackState = std::tuple<int, int, int, int, uint32_t>;
std::vector<StackState> stacksOf(const combatManager& battle) {
  std::vector<StackState> states;
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < battle.stackCount[side]; ++i) {
      const combatStack& s = battle.stacks[side][i];
      states.emplace_back(s.creatureType, s.count, s.hex, s.damageOnTop, s.creature.flags & kStackDead);
    }
  }
  return states;
}

struct ended {
  battleRun run;
  std::vector<StackState> stacks;
  int nextRoll = 0;
};

class AbilityBattleTest : public ::testing::Test {
 protected:
  AbilityBattleTest() {
    savedPreferences_ = gPreferences;
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    LoadCreatureTraits();
    LoadCreatureAnimations();
    gPathFinder = &finder;
  }
  ~AbilityBattleTest() override {
    gCombatManager = nullptr;
    gPathFinder = nullptr;
    gPreferences = savedPreferences_;
  }

  // Hidden: fought with its actions recorded, replayed from them, or
  // fought plainly as a battle on one machine (plain).
  ended hidden(const std::vector<testing_support::recordedAction>* replay, bool plain = false) {
    armyGroup armies[2];
    abilityArmies(armies);
    combatManager battle;
    gCombatManager = &battle;
    testing_support::openBattle(battle, armies);
    ended e;
    if (plain) {
      for (; e.run.mainCalls < 20000; ++e.run.mainCalls) {
        uiEvent event{};
        if (battle.Main(&event) == kEventAct) break;
      }
      e.run.outcome = battle.outcome;
      e.run.rounds = battle.roundCounter;
    } else {
      e.run = testing_support::fightBattle(battle, armies, replay);
    }
    e.stacks = stacksOf(battle);
    e.nextRoll = RandomInRange(0, 1 << 30);
    battle.Close();
    gCombatManager = nullptr;
    return e;
  }

  // Shown on the dummy driver, every stack chosen for by the computer.
  ended shown() {
    armyGroup armies[2];
    abilityArmies(armies);
    combatManager battle;
    gCombatManager = &battle;
    gPreferences.quickCombat = 0;
    gPreferences.combatSpeed = 2;
    battle.SetupBattle(mapPoint::Pack(7, 9, 0), nullptr, &armies[0], -1, nullptr, nullptr, &armies[1], 7, 9, false);
    // The results of a shown battle wait for a key.
    std::function<void()> answer = [&] {
      if (battle.battleOver) {
        screen.Key(kKeyReturn);
        screen.KeyUp(kKeyReturn);
      } else {
        screen.MoveTo(400, 580);
      }
      screen.Then(answer);
    };
    screen.Then(answer);
    battle.Open(-1);
    ended e;
    for (; e.run.mainCalls < 20000; ++e.run.mainCalls) {
      uiEvent event{};
      if (battle.Main(&event) == kEventAct) break;
    }
    e.run.outcome = battle.outcome;
    e.run.rounds = battle.roundCounter;
    e.stacks = stacksOf(battle);
    e.nextRoll = RandomInRange(0, 1 << 30);
    battle.Close();
    screen.ClearScript();
    gCombatManager = nullptr;
    return e;
  }

  ScreenHarness screen;
  pathFinder finder;

 private:
  preferences savedPreferences_;
};

TEST_F(AbilityBattleTest, HiddenReplayedAndShownEndAlike) {
  const ended fought = hidden(nullptr);
  ASSERT_TRUE(fought.run.outcome == 0 || fought.run.outcome == 1) << "after " << fought.run.mainCalls << " calls";
  EXPECT_GT(fought.run.actions.size(), 14u);
  EXPECT_LT(fought.run.rounds, 31) << "fought out, not settled";
  const ended replayed = hidden(&fought.run.actions);
  EXPECT_EQ(replayed.run.outcome, fought.run.outcome);
  EXPECT_EQ(replayed.run.rounds, fought.run.rounds);
  EXPECT_EQ(replayed.stacks, fought.stacks);
  EXPECT_EQ(replayed.nextRoll, fought.nextRoll) << "the generator ends where it ended";
  // The same battle on one machine, shown and hidden.
  const ended plain = hidden(nullptr, true);
  ASSERT_TRUE(plain.run.outcome == 0 || plain.run.outcome == 1);
  const ended seen = shown();
  EXPECT_EQ(seen.run.outcome, plain.run.outcome);
  EXPECT_EQ(seen.run.rounds, plain.run.rounds);
  EXPECT_EQ(seen.stacks, plain.stacks);
  EXPECT_EQ(seen.nextRoll, plain.nextRoll);
}

}  // namespace

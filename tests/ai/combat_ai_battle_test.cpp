// Whole hidden battles of the kit's creatures fought by the combat AI: two
// computer sides fight to a winner, the same seed gives the same actions
// and draws, a human side on automatic wins a lopsided battle, and a
// battle still going after round 30 is settled by the computer's estimate.
#include "game/ai/computer_services.h"
#include "game/ai/battle_valuation.h"
#include "game/ai/combat/stack_actions.h"
#include "game/combat/combat_manager.h"
#include "game/heroes/creature_table.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/text_tables.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "tests/combat/whole_battle.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_support.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {


class CombatAIBattle : public ::testing::Test {
 protected:
  testing_support::ScreenHarness screen;

  CombatAIBattle() {
    savedPreferences_ = gPreferences;
    savedCreatures_ = gCreatureTraits;
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    LoadCreatureTraits();
    world_ = std::make_unique<game>();
    gGame = world_.get();
    gGame->setup.difficulty = 2;
    gPathFinder = &finder;
    ConnectComputerPlayer();
  }
  ~CombatAIBattle() override {
    DisconnectComputerPlayer();
    gCombatManager = nullptr;
    gPathFinder = nullptr;
    gGame = nullptr;
    gPreferences = savedPreferences_;
    gCreatureTraits = savedCreatures_;
  }

  // What a battle fought out by the AI gave: every decision's action and
  // the draws it made, the outcome (-1 when it did not end) and rounds.
  struct aiRun {
    std::vector<combatAction> actions;
    std::vector<uint64_t> draws;
    int outcome = -1;
    int rounds = 0;
    int calls = 0;
  };

  // Fights the armies out on a fresh manager, hidden, on this machine
  // alone.
  aiRun fight(armyGroup armies[2], bool humanAttacker = false) {
    aiRun run;
    combatManager battle;
    gCombatManager = &battle;
    testing_support::openBattle(battle, armies);
    if (humanAttacker) {
      battle.isHuman[0] = 1;
      battle.autoCombat = 1;
    }
    gRun = &run;
    // The computer player's stack actions, each noted with its draws.
    struct recordingComputer : aiComputerPlayer {
      bool ChooseStackAction(combatManager& b, int side) override {
        const uint64_t before = RandomDrawCount();
        AIStackAction(b, side);
        gRun->actions.push_back(b.action);
        gRun->draws.push_back(RandomDrawCount() - before);
        return true;
      }
    };
    recordingComputer recorder;
    computerPlayer& installed = ComputerPlayer();
    SetComputerPlayer(&recorder);
    for (; run.calls < kMaxCalls; ++run.calls) {
      uiEvent event{};
      if (battle.Main(&event) == kEventAct) break;
    }
    run.outcome = battle.battleOver ? battle.outcome : -1;
    run.rounds = battle.roundCounter;
    keepRun(run);
    SetComputerPlayer(&installed);
    gCombatManager = nullptr;
    gRun = nullptr;
    return run;
  }

  // The run's decisions, draws and end, for comparing two builds.
  static void keepRun(const aiRun& run) {
    ByteWriter out;
    for (size_t i = 0; i < run.actions.size(); ++i) {
      out.i32(run.actions[i].kind);
      out.i32(run.actions[i].a);
      out.i32(run.actions[i].b);
      out.u64(run.draws[i]);
    }
    out.i32(run.outcome);
    out.i32(run.rounds);
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    static std::string lastName;
    static int kept = 0;
    if (name != lastName) lastName = name, kept = 0;
    testing_support::keepForComparison(name + "." + std::to_string(kept++) + ".battle", out.take());
  }

  static constexpr int kMaxCalls = 20000;
  pathFinder finder;
  static inline aiRun* gRun = nullptr;

 private:
  preferences savedPreferences_;
  decltype(gCreatureTraits) savedCreatures_;
  std::unique_ptr<game> world_;
};

// Seven stacks a side from two towns' line-ups (every second creature
// from the first), counts falling by slot.
void lineUps(armyGroup armies[2], int firstA, int firstB) {
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    armies[0].Add(firstA + 2 * slot, 12 - slot, slot);
    armies[1].Add(firstB + 2 * slot, 11 - slot, slot);
  }
}

TEST_F(CombatAIBattle, TwoComputerSidesFightToAWinnerTheSameWayTwice) {
  // Archers, griffins, cavaliers and the liches' area shots against the
  // undead; then breath, the three-headed sweep, fire shields and area
  // shots of the upgraded line-ups.
  const struct {
    int firstA, firstB;
  } battles[] = {{0, 56}, {15, 43}};
  for (const auto& b : battles) {
    std::vector<aiRun> runs;
    for (int i = 0; i < 2; ++i) {
      armyGroup armies[2];
      lineUps(armies, b.firstA, b.firstB);
      runs.push_back(fight(armies));
    }
    const aiRun& first = runs[0];
    ASSERT_TRUE(first.outcome == 0 || first.outcome == 1) << b.firstA << ": after " << first.calls << " calls";
    EXPECT_LT(first.rounds, 31) << "fought out, not settled";
    EXPECT_GT(first.actions.size(), 14u);
    ASSERT_EQ(first.actions.size(), runs[1].actions.size()) << b.firstA;
    for (size_t i = 0; i < first.actions.size(); ++i) {
      const combatAction& x = first.actions[i];
      const combatAction& y = runs[1].actions[i];
      EXPECT_TRUE(x.kind == y.kind && x.a == y.a && x.b == y.b) << b.firstA << " decision " << i;
    }
    EXPECT_EQ(first.draws, runs[1].draws) << b.firstA;
    EXPECT_EQ(first.outcome, runs[1].outcome) << b.firstA;
    // The AI fought: stacks struck and shot, and the walkers drew their
    // shares.
    int strikes = 0;
    int shots = 0;
    uint64_t draws = 0;
    for (const combatAction& a : first.actions) {
      strikes += a.kind == kActionMoveAndMelee ? 1 : 0;
      shots += a.kind == kActionShoot ? 1 : 0;
    }
    for (const uint64_t d : first.draws) draws += d;
    EXPECT_GT(strikes, 0) << b.firstA;
    EXPECT_GT(shots, 0) << b.firstA;
    EXPECT_GT(draws, 0u) << b.firstA;
  }
}

TEST_F(CombatAIBattle, AHumanSideOnAutomaticWinsALopsidedBattle) {
  armyGroup armies[2];
  lineUps(armies, 0, 56);
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    if (armies[0].count[slot] > 0) armies[0].count[slot] *= 6;
    if (slot > 1) armies[1].ClearSlot(slot);
  }
  const aiRun run = fight(armies, true);
  EXPECT_EQ(run.outcome, 0) << "after " << run.calls << " calls and " << run.rounds << " rounds";
}

TEST_F(CombatAIBattle, AHiddenBattlePastRoundThirtySettlesByTheEstimate) {
  armyGroup armies[2];
  lineUps(armies, 0, 56);
  // What the estimate leaves of the two armies from the same seed.
  armyGroup expected[2] = {armies[0], armies[1]};
  SeedRandom(31);
  AIEstimateBattleArmies(nullptr, nullptr, expected[0], expected[1], nullptr, nullptr);
  ASSERT_NE(expected[0].GetTotalCount() + expected[1].GetTotalCount(),
            armies[0].GetTotalCount() + armies[1].GetTotalCount());

  combatManager battle;
  gCombatManager = &battle;
  testing_support::openBattle(battle, armies);
  ASSERT_TRUE(battle.IsBattleHidden());
  battle.roundCounter = 31;
  SeedRandom(31);
  uiEvent event{};
  battle.CheckBattleEnd(&event);
  int compared = 0;
  for (int side = 0; side < 2; ++side) {
    for (const combatStack& stack : battle.stacks[side]) {
      if (stack.creatureType < 0 || stack.armySlot < 0 || stack.armySlot >= armyGroup::kSlots) continue;
      ++compared;
      EXPECT_EQ(stack.count, std::max(0, expected[side].count[stack.armySlot])) << side << " " << stack.armySlot;
    }
  }
  EXPECT_EQ(compared, 14);
  gCombatManager = nullptr;
}

}  // namespace

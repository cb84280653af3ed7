// The combat AI on a full field, 21 stacks a side (walkers, flyers and
// shooters of made-up creatures): one stack action of a walker, measured
// against 42 battle-hex reach searches (one per stack) in the same run,
// with the goal of at most 5 ms and at most three times the searches; and
// one simulated round of both sides, reported without a goal; and one
// decision whether to give up, with heroes whose owner can pay its way
// out, reported without a goal.
#include "game/ai/combat/ai_retreat.h"
#include "game/ai/combat/combat_ai_context.h"
#include "game/ai/combat/stack_actions.h"
#include "game/combat/combat_manager.h"
#include "game/pathfind/path_finder.h"
#include "game/state/game.h"
#include "game/state/owned_objects.h"
#include "tests/combat/bare_battle.h"
#include "zanthe/zanthe.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

const char zanthe_versionbanner[] = "combat AI benchmark\n";

namespace {

struct fullField {
  testing_support::bareBattle field;
  pathFinder finder;

  fullField() {
    gPathFinder = &finder;
    combatManager& battle = field.manager();
    for (int side = 0; side < kCombatSides; ++side) {
      for (int i = 0; i < kStacksPerSide; ++i) {
        // Three columns a side, eleven rows: the first 21 cells.
        const int column = side == 0 ? 1 + i / kBattleRows : 15 - i / kBattleRows;
        const int row = i % kBattleRows;
        const uint32_t flags = i % 5 == 2 ? kStackShoots : (i % 5 == 4 ? kStackFlies : 0);
        combatStack& stack = field.place(side, i, HexFromColumnRow(column, row), 4 + i % 4, flags, side == 0);
        stack.count = 5 + i;
        stack.creature.hitPoints = 10 + 3 * (i % 6);
        stack.creature.attack = 4 + i % 7;
        stack.creature.defence = 3 + i % 5;
        stack.creature.minDamage = 1 + i % 3;
        stack.creature.maxDamage = 3 + i % 5;
        stack.creature.shots = flags & kStackShoots ? 12 : 0;
        stack.creature.fightValue = static_cast<int16_t>(80 + 15 * (i % 9));
        stack.retaliationsLeft = 1;
      }
    }
    battle.activeSide = 0;
    battle.activeStackIndex = 0;
    battle.controllingSide = 0;
  }
  ~fullField() { gPathFinder = nullptr; }
};

fullField& field() {
  static fullField instance;
  return instance;
}

// Milliseconds of one reach search for every stack of the field.
double referenceMilliseconds() {
  combatManager& battle = field().field.manager();
  constexpr int kRounds = 200;
  const auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < kRounds; ++r) {
    for (auto& side : battle.stacks) {
      for (combatStack& stack : side) {
        gPathFinder->MarkCombatReachable(stack, stack.side, stack.GetSpeed(), false, -1);
      }
    }
  }
  const auto end = std::chrono::steady_clock::now();
  benchmark::ClobberMemory();
  return std::chrono::duration<double, std::milli>(end - start).count() / kRounds;
}

void BM_WalkerStackAction(benchmark::State& state) {
  combatManager& battle = field().field.manager();
  const double reference = referenceMilliseconds();
  for (auto _ : state) {
    AIStackAction(battle, 0);
    benchmark::DoNotOptimize(battle.action);
  }
  state.counters["reference_ms"] = reference;
  state.counters["action_kind"] = battle.action.kind;
  // The goal: at most 5 ms, and at most 3 x the reference.
  state.counters["goal_ms"] = std::min(5.0, 3 * reference);
}
BENCHMARK(BM_WalkerStackAction)->Unit(benchmark::kMillisecond);

void BM_SimulateRoundBothSides(benchmark::State& state) {
  combatManager& battle = field().field.manager();
  for (auto _ : state) {
    AISimulateRound(battle, 0, true);
    benchmark::DoNotOptimize(battle.stacks[1][0].pendingDamage);
  }
}
BENCHMARK(BM_SimulateRoundBothSides)->Unit(benchmark::kMillisecond);

// Both heroes seasoned and rich enough to surrender: the decision runs its
// whole way, the round's simulation included.
void BM_ConsiderRetreat(benchmark::State& state) {
  combatManager& battle = field().field.manager();
  auto world = std::make_unique<game>();
  gGame = world.get();
  gGame->setup.difficulty = 2;
  for (int side = 0; side < kCombatSides; ++side) {
    hero& h = gGame->heroes[side];
    h.id = side;
    h.owner = static_cast<int8_t>(side);
    h.experience = 50000;
    gGame->players[side].townCount = 2;
    gGame->players[side].resources[kResourceGold] = 1000000;
    battle.heroes[side] = &h;
  }
  bool answer = false;
  for (auto _ : state) {
    answer = AIConsiderRetreat(battle, 0);
    benchmark::DoNotOptimize(answer);
  }
  state.counters["gives_up"] = answer ? 1 : 0;
  for (hero*& h : battle.heroes) h = nullptr;
  gGame = nullptr;
}
BENCHMARK(BM_ConsiderRetreat)->Unit(benchmark::kMillisecond);

}  // namespace

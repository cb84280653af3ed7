// The combat AI on a full field, 21 stacks a side (walkers, flyers and
// shooters of made-up creatures): one stack action of a walker, measured
// against 42 battle-hex reach searches (one per stack) in the same run,
// with the goal of at most 5 ms and at most three times the searches; one
// simulated round of both sides, reported without a goal; in a siege, one
// casting step of a hero who knows every battle spell, measured against
// one simulated round of both sides of the same field, with the goal of at
// most 20 ms and at most a hundred times the round; and one decision
// whether to give up, with heroes whose owner can pay its way out,
// reported without a goal.
#include "bench/bench_goals.h"
#include "game/ai/combat/ai_retreat.h"
#include "game/ai/combat/ai_spellcaster.h"
#include "game/ai/combat/combat_ai_context.h"
#include "game/ai/combat/stack_actions.h"
#include "game/combat/combat_manager.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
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

// The same sides in a siege with standing walls, the attacker's hero
// knowing every battle spell (made-up numbers: level by id, cost 5,
// 10 a point of power and 10-40 by school level) with spell points for
// all of them, the defender's hero with a book and area spells.
struct siegeField : fullField {
  hero caster;
  hero defender;

  siegeField() {
    combatManager& battle = field.manager();
    battle.fortLevel = 3;
    for (int32_t& points : battle.wallHitPoints) points = 2;
    for (int spell = 10; spell < kSpellTraitCount; ++spell) {
      spellTraits& traits = gSpellTraits[static_cast<size_t>(spell)];
      traits.level = 1 + spell % 5;
      traits.schools = kSchoolBit1 << (spell % 4);
      traits.power = 10;
      for (int level = 0; level < kSpellSchoolLevels; ++level) {
        traits.cost[level] = 5;
        traits.effect[level] = 10 * (level + 1);
      }
    }
    for (hero* h : {&caster, &defender}) {
      h->doll[hero::kSpellBookSlot].id = 0;
      h->spellPoints = 1000;
    }
    caster.id = 1;
    defender.id = 2;
    for (int spell = 10; spell < 70; ++spell) caster.castable[spell] = 1;
    for (int spell = 20; spell < 24; ++spell) defender.castable[spell] = 1;
    battle.heroes[0] = &caster;
    battle.heroes[1] = &defender;
    battle.spellPower[0] = battle.spellPower[1] = 3;
    // A few stacks worn down, for the raising spells.
    for (int i = 0; i < kStacksPerSide; i += 4) battle.stacks[0][i].initialCount = battle.stacks[0][i].count + 3;
  }
  ~siegeField() {
    combatManager& battle = field.manager();
    battle.heroes[0] = battle.heroes[1] = nullptr;
  }
};

void BM_CastSpellInSiege(benchmark::State& state) {
  static siegeField siege;
  combatManager& battle = siege.field.manager();
  combatManager* const previous = gCombatManager;
  gCombatManager = &battle;
  gPathFinder = &siege.finder;
  // One simulated round of both sides of the same field.
  constexpr int kRounds = 20;
  const auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < kRounds; ++r) AISimulateRound(battle, 0, true);
  const double reference =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kRounds;
  bool cast = false;
  for (auto _ : state) {
    cast = AICastSpell(battle);
    benchmark::DoNotOptimize(battle.action);
  }
  state.counters["reference_ms"] = reference;
  state.counters["spell"] = cast ? battle.action.a : -1;
  // The goal: at most 20 ms, and at most 100 x the reference.
  state.counters["goal_ms"] = std::min(20.0, 100 * reference);
  gCombatManager = previous;
  gPathFinder = &field().finder;
}
BENCHMARK(BM_CastSpellInSiege)->Unit(benchmark::kMillisecond);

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

int main(int argc, char** argv) {
  return RunBenchmarksWithGoals(
      argc, argv,
      {TimeWithinCounterGoal("A walker's stack action (at most 5 ms and 3 x the searches)", "BM_WalkerStackAction",
                             "goal_ms", "ms"),
       TimeWithinCounterGoal("A casting step in a siege (at most 20 ms and 100 x the round)", "BM_CastSpellInSiege",
                             "goal_ms", "ms")});
}

// A whole hidden battle of the kit's creatures, seven stacks against
// seven, replayed from its recorded actions and seeds without drawing
// (each round from a battle set up afresh, outside the timing), measured
// per action against one plain breadth-first search over the battlefield's
// neighbour table in the same run: the goal is at most 30 searches an
// action. The battle's choices are reported beside it. The creature table
// comes from the data kit beside the build (or VALDREMOOR_DATA).
#include "bench/kit_installation.h"
#include "game/adventure/path_finder.h"
#include "game/combat/combat_manager.h"
#include "game/heroes/creature_table.h"
#include "game/resources/text_tables.h"
#include "tests/combat/whole_battle.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

const char zanthe_versionbanner[] = "combat benchmark\n";

namespace {

pathFinder gFinder;

// The battle, fought once with the least choices and recorded.
const testing_support::battleRun* recordedBattle() {
  static const std::unique_ptr<testing_support::battleRun> run = []() -> std::unique_ptr<testing_support::battleRun> {
    if (!UseKitInstallation("combat_bench", true)) return nullptr;
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    if (!LoadCreatureTraits()) return nullptr;
    gPathFinder = &gFinder;
    auto battle = std::make_unique<combatManager>();
    gCombatManager = battle.get();
    armyGroup armies[2];
    testing_support::sevenAgainstSeven(armies);
    testing_support::openBattle(*battle, armies);
    auto fought = std::make_unique<testing_support::battleRun>(testing_support::fightBattle(*battle, armies, nullptr));
    battle->Close();
    gCombatManager = nullptr;
    return fought;
  }();
  return run.get();
}

// Every hex the search reaches from the start, in steps over the table.
int breadthFirstSearch(const combatManager& battle, int start) {
  std::array<int8_t, kBattleHexes> seen{};
  std::array<int16_t, kBattleHexes> queue{};
  int head = 0;
  int tail = 0;
  queue[tail++] = static_cast<int16_t>(start);
  seen[start] = 1;
  while (head < tail) {
    const int hex = queue[head++];
    for (const int16_t next : battle.neighbours[hex]) {
      if (next < 0 || seen[next]) continue;
      seen[next] = 1;
      queue[tail++] = next;
    }
  }
  return tail;
}

double nanosecondsPerSearch(const combatManager& battle) {
  constexpr int kSearches = 20000;
  int reached = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kSearches; ++i) reached += breadthFirstSearch(battle, i % kBattleHexes);
  const auto end = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(reached);
  return std::chrono::duration<double, std::nano>(end - start).count() / kSearches;
}

std::string describe(const testing_support::battleRun& run) {
  int kinds[kLastActionKind + 1] = {};
  for (const auto& recorded : run.actions) {
    if (recorded.action.kind >= 0 && recorded.action.kind <= kLastActionKind) ++kinds[recorded.action.kind];
  }
  char text[160];
  std::snprintf(text, sizeof text, "side %d won in %d rounds: %d moves, %d strikes, %d shots, %d defends, %d waits",
                run.outcome, run.rounds, kinds[kActionMove], kinds[kActionMoveAndMelee], kinds[kActionShoot],
                kinds[kActionDefend], kinds[kActionWait]);
  return text;
}

void BM_ReplayBattle(benchmark::State& state) {
  const testing_support::battleRun* fought = recordedBattle();
  if (!fought || fought->actions.empty()) {
    state.SkipWithError("the data kit's creature table is missing");
    return;
  }
  double perSearch = 0;
  double replayNs = 0;
  const int actions = static_cast<int>(fought->actions.size());
  for (auto _ : state) {
    state.PauseTiming();
    auto battle = std::make_unique<combatManager>();
    gCombatManager = battle.get();
    armyGroup armies[2];
    testing_support::sevenAgainstSeven(armies);
    testing_support::openBattle(*battle, armies);
    if (perSearch == 0) perSearch = nanosecondsPerSearch(*battle);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const testing_support::battleRun replayed = testing_support::fightBattle(*battle, armies, &fought->actions);
    replayNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    if (replayed.outcome != fought->outcome) state.SkipWithError("the replay ended otherwise");
    battle->Close();
    gCombatManager = nullptr;
    state.ResumeTiming();
  }
  const double perAction = replayNs / static_cast<double>(state.iterations()) / actions;
  state.counters["actions"] = actions;
  state.counters["rounds"] = fought->rounds;
  state.counters["action_ns"] = perAction;
  state.counters["search_ns"] = perSearch;
  // The goal: at most 30.
  state.counters["searches_per_action"] = perAction / perSearch;
  state.SetLabel(describe(*fought));
}
BENCHMARK(BM_ReplayBattle)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_BreadthFirstSearch(benchmark::State& state) {
  combatManager battle;
  int hex = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(breadthFirstSearch(battle, hex));
    hex = (hex + 1) % kBattleHexes;
  }
}
BENCHMARK(BM_BreadthFirstSearch)->Unit(benchmark::kNanosecond);

}  // namespace

// A whole hidden siege of a castle of the town type with two moat lines,
// seven stacks against seven with the attacker's catapult and the three
// towers shooting, replayed from its recorded actions and seeds without
// drawing (each round from a siege set up afresh, outside the timing),
// measured per action against one plain breadth-first search over the
// battlefield's neighbour table in the same run: the goal is at most 30
// searches an action. And the line of fire past the castle's walls over
// every pair of hexes against the hex distance over the same pairs: the
// goal is at most 20 times the distance. The tables come from the data
// kit beside the build (or VALDREMOOR_DATA).
#include "bench/bench_goals.h"
#include "bench/kit_installation.h"
#include "game/combat/combat_manager.h"
#include "game/combat/siege_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/movement_tables.h"
#include "game/heroes/spell_table.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/text_tables.h"
#include "game/shell/preferences.h"
#include "game/town/town_record.h"
#include "tests/combat/whole_battle.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>

const char zanthe_versionbanner[] = "siege benchmark\n";

namespace {

pathFinder gFinder;

struct siegeSides {
  town besieged;
  hero attacker;
  armyGroup armies[2];
};

// Sets the siege up and opens it hidden.
void openSiege(combatManager& battle, siegeSides& sides) {
  sides = siegeSides{};
  sides.besieged.type = 7;
  sides.besieged.standingBuildings = BuildingBit(kBuildingBasicHall) | BuildingBit(kBuildingCastle);
  sides.attacker.id = 0;
  testing_support::sevenAgainstSeven(sides.armies, 2);
  gPreferences.quickCombat = 1;
  battle.SetupBattle(mapPoint::Pack(6, 8, 0), &sides.attacker, &sides.armies[0], -1, &sides.besieged, nullptr,
                     &sides.armies[1], 6, 8, false);
  battle.Open(-1);
}

bool loadTables() {
  static const bool loaded = [] {
    if (!UseKitInstallation("siege_bench", true)) return false;
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    return LoadCreatureTraits() && LoadSpellTraits() && LoadBallistics() && LoadWallsTable();
  }();
  gPathFinder = &gFinder;
  return loaded;
}

// The siege, fought once with the least choices and recorded.
const testing_support::battleRun* recordedSiege() {
  static const std::unique_ptr<testing_support::battleRun> run = []() -> std::unique_ptr<testing_support::battleRun> {
    if (!loadTables()) return nullptr;
    auto battle = std::make_unique<combatManager>();
    gCombatManager = battle.get();
    siegeSides sides;
    openSiege(*battle, sides);
    auto fought =
        std::make_unique<testing_support::battleRun>(testing_support::fightBattle(*battle, sides.armies, nullptr));
    battle->Close();
    gCombatManager = nullptr;
    return fought;
  }();
  return run.get();
}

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

void BM_ReplaySiege(benchmark::State& state) {
  const testing_support::battleRun* fought = recordedSiege();
  if (!fought || fought->actions.empty()) {
    state.SkipWithError("the data kit's tables are missing");
    return;
  }
  double perSearch = 0;
  double replayNs = 0;
  const int actions = static_cast<int>(fought->actions.size());
  for (auto _ : state) {
    state.PauseTiming();
    auto battle = std::make_unique<combatManager>();
    gCombatManager = battle.get();
    siegeSides sides;
    openSiege(*battle, sides);
    if (perSearch == 0) perSearch = nanosecondsPerSearch(*battle);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const testing_support::battleRun replayed = testing_support::fightBattle(*battle, sides.armies, &fought->actions);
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
}
BENCHMARK(BM_ReplaySiege)->Unit(benchmark::kMillisecond)->Iterations(20);

// The castle's walls standing on the grid.
combatManager& castleField() {
  static const std::unique_ptr<combatManager> battle = [] {
    auto made = std::make_unique<combatManager>();
    made->SetupHexGeometry();
    made->fortLevel = 3;
    made->gateState = kGateRaised;
    for (const int hex : gWallHexByRow) made->hexes[hex].features |= kHexBlocked;
    return made;
  }();
  return *battle;
}

double nanosecondsPerPair(const std::function<int(int, int)>& measure) {
  constexpr int kRounds = 20;
  int sum = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < kRounds; ++round) {
    for (int from = 0; from < kBattleHexes; ++from) {
      for (int to = 0; to < kBattleHexes; ++to) sum += measure(from, to);
    }
  }
  const auto end = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(sum);
  return std::chrono::duration<double, std::nano>(end - start).count() / (kRounds * kBattleHexes * kBattleHexes);
}

void BM_LineOfFireOverAllPairs(benchmark::State& state) {
  const combatManager& battle = castleField();
  double lineNs = 0;
  double distanceNs = 0;
  for (auto _ : state) {
    lineNs += nanosecondsPerPair([&battle](int a, int b) { return battle.IsLineOfFireClear(a, b) ? 1 : 0; });
    distanceNs += nanosecondsPerPair([](int a, int b) { return GetHexDistance(a, b); });
  }
  state.counters["line_ns"] = lineNs / static_cast<double>(state.iterations());
  state.counters["distance_ns"] = distanceNs / static_cast<double>(state.iterations());
  // The goal: at most 20.
  state.counters["distances_per_line"] = lineNs / distanceNs;
}
BENCHMARK(BM_LineOfFireOverAllPairs)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithGoals(
      argc, argv,
      {CounterGoal("A hidden siege's action", "BM_ReplaySiege", "searches_per_action", "breadth-first searches", 30),
       CounterGoal("The line of fire past the walls", "BM_LineOfFireOverAllPairs", "distances_per_line",
                   "hex distances", 20)});
}

// Whether a side's hero has anything to aim each combat spell at: the
// question a spell book and the computer put for every spell 10-69, asked
// on a battlefield of fourteen stacks of the kit's creatures, measured
// against reading the stack of each of the 60 x 187 hexes in the same run;
// the goal is at most 30 such readings. The creature and spell tables come
// from the data kit beside the build (or VALDREMOOR_DATA).
#include "bench/bench_goals.h"
#include "bench/kit_installation.h"
#include "game/combat/combat_manager.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/spell_table.h"
#include "game/pathfind/path_finder.h"
#include "game/shell/preferences.h"
#include "tests/combat/whole_battle.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

const char zanthe_versionbanner[] = "spell target benchmark\n";

namespace {

constexpr int kFirstSpell = 10;
constexpr int kLastSpell = 69;
constexpr int kSpells = kLastSpell - kFirstSpell + 1;

pathFinder gFinder;

// Seven stacks against seven, set up hidden once for the run.
combatManager* openBattle() {
  static const std::unique_ptr<combatManager> made = []() -> std::unique_ptr<combatManager> {
    if (!UseKitInstallation("spell_target_bench", true)) return nullptr;
    if (!LoadCreatureTraits() || !LoadSpellTraits()) return nullptr;
    gPathFinder = &gFinder;
    auto battle = std::make_unique<combatManager>();
    gCombatManager = battle.get();
    static armyGroup armies[2];
    testing_support::sevenAgainstSeven(armies);
    testing_support::openBattle(*battle, armies);
    return battle;
  }();
  return made.get();
}

// The stack of every hex, once per spell.
int readEveryHex(const combatManager& battle) {
  int found = 0;
  for (int spell = 0; spell < kSpells; ++spell) {
    for (int hex = 0; hex < kBattleHexes; ++hex) found += battle.hexes[hex].GetStack() != nullptr ? 1 : 0;
  }
  return found;
}

double nanosecondsPerReading(const combatManager& battle) {
  constexpr int kRounds = 2000;
  int found = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    found += readEveryHex(battle);
    benchmark::ClobberMemory();
  }
  const auto end = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(found);
  return std::chrono::duration<double, std::nano>(end - start).count() / kRounds;
}

void BM_HasValidSpellTarget(benchmark::State& state) {
  combatManager* battle = openBattle();
  if (!battle) {
    state.SkipWithError("the data kit's creature or spell table is missing");
    return;
  }
  const double reading = nanosecondsPerReading(*battle);
  int valid = 0;
  double askedNs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    valid = 0;
    for (int spell = kFirstSpell; spell <= kLastSpell; ++spell) {
      const int level = battle->CasterSpellLevel(spell, 0);
      valid += battle->HasValidSpellTarget(spell, level, 0, true, false) ? 1 : 0;
    }
    askedNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(valid);
  }
  const double perRun = askedNs / static_cast<double>(state.iterations());
  state.counters["spells_with_a_target"] = valid;
  state.counters["ask_ns"] = perRun;
  state.counters["reading_ns"] = reading;
  // The goal: at most 30.
  state.counters["readings_per_ask"] = perRun / reading;
}
BENCHMARK(BM_HasValidSpellTarget)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithGoals(argc, argv,
                                {CounterGoal("Whether a spell has a target", "BM_HasValidSpellTarget",
                                             "readings_per_ask", "readings of a hex's stack", 30)});
}

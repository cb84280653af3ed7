// A whole hidden battle of the kit's creatures, seven stacks against
// seven, replayed from its recorded actions and seeds without drawing
// (each round from a battle set up afresh, outside the timing), measured
// per action against one plain breadth-first search over the battlefield's
// neighbour table in the same run: the goal is at most 30 searches an
// action. The battle's choices are reported beside it. The creature table
// comes from the data kit beside the build (or VALDREMOOR_DATA).
//
// The same battle shown on the screen harness (SDL's dummy driver): the
// pointer over an enemy in reach (the hover action with its reach marking
// and the twelve approach sectors) against the breadth-first search, goal
// at most 30 searches; a full repaint of the battlefield with its fourteen
// stacks against copying the 800 x 556 battlefield, goal at most 10
// copies; and the partial frame of one stack, goal at most a quarter of
// the full repaint. Each reference is measured in the same run.
#include "bench/bench_goals.h"
#include "bench/kit_installation.h"
#include "game/combat/combat_manager.h"
#include "game/heroes/creature_table.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/text_tables.h"
#include "game/resources/bitmap16.h"
#include "game/shell/preferences.h"
#include "game/ui/window_manager.h"
#include "tests/combat/whole_battle.h"
#include "tests/support/screen_harness.h"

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

// The seven-against-seven battle shown on the harness's screen, opened
// once for the run, with the first stack of side 0 next to an enemy.
struct shownBattle {
  std::unique_ptr<testing_support::ScreenHarness> screen;
  std::unique_ptr<combatManager> battle;
  armyGroup armies[2];
  int target = -1;
};

shownBattle* openShownBattle() {
  static const std::unique_ptr<shownBattle> made = []() -> std::unique_ptr<shownBattle> {
    auto shown = std::make_unique<shownBattle>();
    // The harness opens the kit beside the build, with its text tables.
    shown->screen = std::make_unique<testing_support::ScreenHarness>();
    if (!LoadCreatureTraits() || !LoadCreatureAnimations()) return nullptr;
    gPathFinder = &gFinder;
    gPreferences.quickCombat = 0;
    gPreferences.showHexGrid = 1;
    shown->battle = std::make_unique<combatManager>();
    combatManager& battle = *shown->battle;
    gCombatManager = &battle;
    testing_support::sevenAgainstSeven(shown->armies);
    battle.SetupBattle(mapPoint::Pack(7, 9, 0), nullptr, &shown->armies[0], -1, nullptr, nullptr, &shown->armies[1],
                       7, 9, false);
    if (battle.Open(-1) != 0 || !battle.windowReady) return nullptr;
    battle.busy = 1;
    // An enemy moved two hexes in front of the active stack.
    combatStack* active = battle.GetActiveStack();
    combatStack& enemy = battle.stacks[1 - battle.activeSide][0];
    if (!active) return nullptr;
    const int direction = active->FacesRight() ? 1 : 4;
    const int target = active->GetAdjacentHex(active->GetAdjacentHex(active->hex, direction), direction);
    if (!IsValidHex(target) || battle.hexes[target].GetStack()) return nullptr;
    battle.RemoveStackFromHexes(enemy);
    enemy.hex = target;
    battle.PlaceStackOnHexes(enemy, target);
    shown->target = target;
    return shown;
  }();
  return made.get();
}

shownBattle* shownOrSkip(benchmark::State& state) {
  shownBattle* shown = openShownBattle();
  if (!shown) state.SkipWithError("the battle could not be shown on the data kit");
  return shown;
}

void BM_MeleeHover(benchmark::State& state) {
  shownBattle* shown = shownOrSkip(state);
  if (!shown) return;
  combatManager& battle = *shown->battle;
  const double perSearch = nanosecondsPerSearch(battle);
  int action = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    action = battle.GetHexAction(shown->target);
    battle.ComputeAttackApproaches(shown->target);
    benchmark::DoNotOptimize(battle.approachHexes);
  }
  const double hoverNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                         static_cast<double>(state.iterations());
  if (action != 7) state.SkipWithError("the enemy is not in reach of a strike");
  state.counters["search_ns"] = perSearch;
  // The goal: at most 30.
  state.counters["searches_per_hover"] = hoverNs / perSearch;
}
BENCHMARK(BM_MeleeHover)->Unit(benchmark::kMicrosecond);

// The copy of the whole battlefield that a repaint is measured against.
double nanosecondsPerFieldCopy(combatManager& battle) {
  constexpr int kCopies = 200;
  Bitmap16Bit* screen = gWindowManager->GetBackBuffer();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kCopies; ++i) {
    battle.Drawn().background->DrawToBitmap(0, 0, 800, 556, *screen, 0, 0, false);
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kCopies;
}

double nanosecondsPerRepaint(combatManager& battle, int iterations) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < iterations; ++i) {
    battle.DrawBattlefield(false, false, false, 0, true, false);
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / iterations;
}

void BM_FullRepaint(benchmark::State& state) {
  shownBattle* shown = shownOrSkip(state);
  if (!shown) return;
  combatManager& battle = *shown->battle;
  const double perCopy = nanosecondsPerFieldCopy(battle);
  for (auto _ : state) {
    battle.DrawBattlefield(false, false, false, 0, true, false);
    benchmark::ClobberMemory();
  }
  const double perRepaint = nanosecondsPerRepaint(battle, 50);
  state.counters["copy_ns"] = perCopy;
  // The goal: at most 10.
  state.counters["copies_per_repaint"] = perRepaint / perCopy;
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_PartialFrame(benchmark::State& state) {
  shownBattle* shown = shownOrSkip(state);
  if (!shown) return;
  combatManager& battle = *shown->battle;
  const double perRepaint = nanosecondsPerRepaint(battle, 50);
  combatStack& stack = battle.stacks[0][0];
  stackFigure& figure = battle.Drawn().figures[0][0];
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    battle.ClearRedrawMarks();
    battle.MarkStack(stack.side, stack.index);
    figure.animFrame = (figure.animFrame + 1) % 4;
    battle.DrawBattlefield(false, true, false, 0, true, false);
    benchmark::ClobberMemory();
  }
  const double perFrame = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                          static_cast<double>(state.iterations());
  figure.animFrame = 0;
  state.counters["repaint_ns"] = perRepaint;
  // The goal: at most 0.25.
  state.counters["share_of_repaint"] = perFrame / perRepaint;
}
BENCHMARK(BM_PartialFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithGoals(
      argc, argv,
      {CounterGoal("A hidden battle's action", "BM_ReplayBattle", "searches_per_action", "breadth-first searches", 30),
       CounterGoal("The pointer over an enemy in reach", "BM_MeleeHover", "searches_per_hover",
                   "breadth-first searches", 30),
       CounterGoal("A full repaint of the battlefield", "BM_FullRepaint", "copies_per_repaint",
                   "copies of the battlefield", 10),
       CounterGoal("The partial frame of one stack", "BM_PartialFrame", "share_of_repaint", "of a full repaint",
                   0.25)});
}

// One computer player's whole adventure turn on the kit's eight riders,
// "ai144.qzm" (144 x 144 on two levels; the first colour leads eight heroes
// out of its town, its moves hidden), with every rule of the computer
// player connected, each round on a game set up afresh outside the timing,
// against one destination search of the computer's largest budget (32,000)
// from one of its heroes in the same run. Goals: a turn within 300 ms and
// within 1,500 searches, and the window never left unanswered for more
// than 200 ms (the longest gap between two turns of the idle pump, the
// turn's start and end counting as such turns).
#include "bench/dummy_display_main.h"
#include "bench/kit_game.h"
#include "bench/kit_turn_world.h"
#include "game/adventure/adv_manager.h"
#include "game/ai/ai_player.h"
#include "game/ai/hero_planning.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/bitmap16.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/shell/shell_hooks.h"
#include "game/state/player.h"
#include "game/state/game_events.h"
#include "tests/adventure/step_costs.h"
#include "game/state/turn_state.h"
#include "game/ui/window_manager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

const char zanthe_versionbanner[] = "computer turn benchmark\n";

namespace {

constexpr const char* kMapName = "ai144.qzm";
constexpr int kPlayer = 0;
constexpr double kTurnGoalMs = 300;
constexpr double kSearchGoal = 1500;
constexpr double kGapGoalMs = 200;

// The idle pump's turns during a computer turn, seen through the pointer's
// idle update that every pump makes: the gaps in real time, and in the
// thread's processor time, which a busy shared machine does not stretch.
using pumpClock = std::chrono::steady_clock;
pumpClock::time_point gLastPump;
double gLastPumpCpuMs = 0;
double gLongestGapMs = 0;
double gLongestCpuGapMs = 0;

double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

void startPumpWatch() {
  gLastPump = pumpClock::now();
  gLastPumpCpuMs = threadCpuMs();
}

void notePump() {
  const pumpClock::time_point now = pumpClock::now();
  const double cpu = threadCpuMs();
  gLongestGapMs = std::max(gLongestGapMs, std::chrono::duration<double, std::milli>(now - gLastPump).count());
  gLongestCpuGapMs = std::max(gLongestCpuGapMs, cpu - gLastPumpCpuMs);
  gLastPump = now;
  gLastPumpCpuMs = cpu;
}

std::unique_ptr<game> freshGame() { return NewComputerKitGame(kMapName, kPlayer); }

kitTurnWorld& setUp() {
  static kitTurnWorld w;
  static const bool once = PrepareKitTurnWorld(w, "ai_turn_bench", freshGame, 1 << 7, true);
  (void)once;
  return w;
}

template <typename Operation>
void onFreshGames(benchmark::State& state, Operation operation) {
  RunOnFreshKitGames(state, setUp(), freshGame, operation);
}

void BM_ComputerTurn(benchmark::State& state) {
  int heroes = 0, moved = 0;
  onFreshGames(state, [&](game& world) {
    const player& p = world.players[kPlayer];
    heroes = p.heroCount;
    int startX[kMaxPlayerHeroes], startY[kMaxPlayerHeroes];
    for (int i = 0; i < heroes; ++i) {
      startX[i] = world.heroes[p.heroes[i]].placement.x;
      startY[i] = world.heroes[p.heroes[i]].placement.y;
    }
    const MouseHooks savedMouse = gMouseHooks;
    gMouseHooks.update = notePump;
    startPumpWatch();
    gAIPlayer->RunTurn(kPlayer);
    notePump();
    gMouseHooks = savedMouse;
    moved = 0;
    for (int i = 0; i < heroes; ++i) {
      const hero& h = world.heroes[p.heroes[i]];
      moved += h.placement.x != startX[i] || h.placement.y != startY[i] ? 1 : 0;
    }
  });
  state.counters["heroes"] = heroes;
  state.counters["moved"] = moved;
  state.counters["longest_gap_ms"] = gLongestGapMs;
  state.counters["longest_gap_cpu_ms"] = gLongestCpuGapMs;
}
BENCHMARK(BM_ComputerTurn)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LargestDestinationSearch(benchmark::State& state) {
  onFreshGames(state, [](game& world) {
    const player& p = world.players[kPlayer];
    if (p.heroCount == 0) return;
    hero& h = world.heroes[p.heroes[0]];
    bool unexplored = false;
    benchmark::DoNotOptimize(AIFindHeroDestination(h, kAIMaxSearchCost, true, unexplored).found());
  });
}
BENCHMARK(BM_LargestDestinationSearch)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  return RunOnDummyDisplay(
      argc, argv, "ai_turn_bench",
      {MillisecondsGoal("One computer turn", "BM_ComputerTurn", kTurnGoalMs),
       TimeRatioGoal("One computer turn", "BM_ComputerTurn", "BM_LargestDestinationSearch", "one 32,000 search",
                     kSearchGoal),
       CounterGoal("Longest gap between two time slices", "BM_ComputerTurn", "longest_gap_ms", "ms", kGapGoalMs)},
      [](const benchResults& results) {
        const double cpu = results.Counter("BM_ComputerTurn", "longest_gap_cpu_ms");
        if (!std::isnan(cpu)) std::printf("\nLongest gap between two time slices: %.1f ms of processor time\n", cpu);
      });
}

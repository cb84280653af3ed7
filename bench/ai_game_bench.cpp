// Whole games of the computer player on the kit's largest maps, late turns
// included: eight computer colours on "dense.qzm" and on "huge.qzm" from a
// fixed seed for 112 days (--days=N for a shorter trial), every turn
// timed, against one destination search of the computer's largest budget
// (32,000) in the same run. Goals: no computer turn over a second, and
// the window never left unanswered for more than 200 ms (the longest gap
// between two turns of the idle pump, a turn's start and end counting as
// such turns). Reported beside them: the median and 90th percentile turn,
// the same figures in the thread's processor time (which a busy shared
// machine does not stretch), and the day on which the first colour, alone
// in play, beats colours that never move on each map (not a goal).
//
// Each game runs in a process of its own (this program again, with
// --game=MAP), so that nothing one game leaves in the program's globals
// reaches the next; --save=FILE there writes the game's saved stream at
// the end, to compare two builds' games move for move. The end-of-game
// checks do not run (nobody watches the map): a colour is beaten when it
// holds no town and no hero.
#include "bench/dummy_display_main.h"
#include "bench/kit_game.h"
#include "bench/kit_turn_world.h"
#include "game/ai/ai_player.h"
#include "game/ai/artifact_values.h"
#include "game/ai/hero_planning.h"
#include "game/shell/shell_hooks.h"
#include "game/state/game_end_state.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "zanthe/byte_io.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

const char zanthe_versionbanner[] = "computer game benchmark\n";

namespace {

constexpr int kDefaultDays = 112;
constexpr int kPassiveDayLimit = 224;
constexpr double kTurnGoalMs = 1000;
constexpr double kGapGoalMs = 200;
constexpr const char* kLargestMaps[] = {"dense.qzm", "huge.qzm"};
constexpr const char* kPassiveMaps[] = {"ai144.qzm", "dense.qzm", "huge.qzm"};

int gDays = kDefaultDays;

// --- One game, in this process ---

using pumpClock = std::chrono::steady_clock;

double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The idle pump's turns, seen through the pointer's idle update that
// every pump makes.
struct pumpWatch {
  pumpClock::time_point last;
  double lastCpu = 0;
  double longest = 0, longestCpu = 0;
  void start() {
    last = pumpClock::now();
    lastCpu = threadCpuMs();
  }
  void note() {
    const pumpClock::time_point now = pumpClock::now();
    const double cpu = threadCpuMs();
    longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
    longestCpu = std::max(longestCpu, cpu - lastCpu);
    last = now;
    lastCpu = cpu;
  }
};
pumpWatch gWatch;

void giveTurnTo(game& world, int colour) {
  world.SetCurrentPlayer(colour);
  player& p = world.players[colour];
  for (int i = 0; i < p.heroCount; ++i) {
    hero& h = world.heroes[p.heroes[i]];
    h.maxMovement = h.movementLeft = h.GetMaxMovementNow();
  }
}

bool beaten(const game& world, int colour) {
  return world.players[colour].townCount == 0 && world.players[colour].heroCount == 0;
}

double percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())));
  return values[at];
}

std::unique_ptr<game> newGame(const char* map) {
  std::unique_ptr<game> made = NewComputerKitGame(map, 0);
  if (made && gAdvManager) gAdvManager->mapData = &made->map;
  return made;
}

// Plays the map: every colour in the game a computer, or (passive) the
// first one alone while the others never move, until the day limit or,
// passive, until the others are beaten. Prints one line of figures.
int playGame(const char* map, int days, bool passive, const char* saveTo) {
  static kitTurnWorld w;
  const auto fresh = [map] { return NewComputerKitGame(map, 0); };
  if (!PrepareKitTurnWorld(w, "ai_game_bench", fresh, 0, true)) {
    std::fprintf(stderr, "the data kit's %s could not be set up\n", map);
    return 1;
  }
  // The computer player's tables, as the program's start builds them.
  InitAIPlayerTables();
  // No person watches: a colour's fall is noted by nobody.
  gTurn.soloPlay = 1;
  gTurn.soloPlayPlayer = -1;
  std::unique_ptr<game> world = newGame(map);
  if (!world) return 1;
  std::vector<int> colours;
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    if (!beaten(*world, colour)) colours.push_back(colour);
  }
  const MouseHooks savedMouse = gMouseHooks;
  gMouseHooks.update = [] { gWatch.note(); };
  std::vector<double> turns, turnsCpu;
  double longestGap = 0, longestGapCpu = 0;
  int beatenOn = 0;
  while (world->DaysPlayed() <= days && !gGameEnd.over) {
    for (int colour : colours) {
      if (passive && colour != colours.front()) continue;
      if (beaten(*world, colour)) continue;
      giveTurnTo(*world, colour);
      world->StartPlayerTurn();
      const pumpClock::time_point began = pumpClock::now();
      const double cpu = threadCpuMs();
      gWatch = {};
      gWatch.start();
      gAIPlayer->RunTurn(colour);
      gWatch.note();
      turns.push_back(std::chrono::duration<double, std::milli>(pumpClock::now() - began).count());
      turnsCpu.push_back(threadCpuMs() - cpu);
      longestGap = std::max(longestGap, gWatch.longest);
      longestGapCpu = std::max(longestGapCpu, gWatch.longestCpu);
      if (gGameEnd.over) break;
    }
    if (passive && !beatenOn &&
        std::all_of(colours.begin() + 1, colours.end(), [&](int colour) { return beaten(*world, colour); })) {
      beatenOn = world->DaysPlayed();
      break;
    }
    world->NewDay();
  }
  gMouseHooks = savedMouse;
  if (saveTo) {
    ByteWriter writer;
    if (world->WriteSavedGame(writer) != 0) return 1;
    const std::vector<uint8_t> bytes = writer.take();
    std::ofstream out(saveTo, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::printf("figures %zu %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f %d %d\n", turns.size(), percentile(turns, 0.5),
              percentile(turns, 0.9), percentile(turns, 1.0), percentile(turnsCpu, 0.5), percentile(turnsCpu, 0.9),
              percentile(turnsCpu, 1.0), longestGap, longestGapCpu, world->DaysPlayed(), beatenOn);
  return 0;
}

// --- The runs, each game in a child process ---

struct gameFigures {
  bool ok = false;
  double turns = 0, median = 0, p90 = 0, worst = 0, medianCpu = 0, p90Cpu = 0, worstCpu = 0, gap = 0, gapCpu = 0;
  int days = 0, beatenOn = 0;
};

gameFigures playInChild(const char* map, bool passive) {
  gameFigures f;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command = "'" + self + "' --game=" + map + " --days=" +
                              std::to_string(passive ? kPassiveDayLimit : gDays) + (passive ? " --passive" : "");
  FILE* child = popen(command.c_str(), "r");
  if (!child) return f;
  char line[512];
  while (std::fgets(line, sizeof line, child)) {
    if (std::sscanf(line, "figures %lf %lf %lf %lf %lf %lf %lf %lf %lf %d %d", &f.turns, &f.median, &f.p90,
                    &f.worst, &f.medianCpu, &f.p90Cpu, &f.worstCpu, &f.gap, &f.gapCpu, &f.days,
                    &f.beatenOn) == 11) {
      f.ok = true;
    }
  }
  f.ok = pclose(child) == 0 && f.ok;
  return f;
}

void BM_WholeGame(benchmark::State& state) {
  const char* map = kLargestMaps[state.range(0)];
  gameFigures f;
  for (auto _ : state) f = playInChild(map, false);
  if (!f.ok) {
    state.SkipWithError("the game could not be played");
    return;
  }
  state.SetLabel(map);
  state.counters["turns"] = f.turns;
  state.counters["days"] = f.days;
  state.counters["median_ms"] = f.median;
  state.counters["p90_ms"] = f.p90;
  state.counters["worst_ms"] = f.worst;
  state.counters["worst_cpu_ms"] = f.worstCpu;
  state.counters["longest_gap_ms"] = f.gap;
  state.counters["longest_gap_cpu_ms"] = f.gapCpu;
}
BENCHMARK(BM_WholeGame)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

void BM_BeatingPassiveColours(benchmark::State& state) {
  const char* map = kPassiveMaps[state.range(0)];
  gameFigures f;
  for (auto _ : state) f = playInChild(map, true);
  if (!f.ok) {
    state.SkipWithError("the game could not be played");
    return;
  }
  state.SetLabel(map);
  state.counters["beaten_on_day"] = f.beatenOn;
  state.counters["worst_ms"] = f.worst;
  state.counters["longest_gap_ms"] = f.gap;
}
BENCHMARK(BM_BeatingPassiveColours)->DenseRange(0, 2)->Unit(benchmark::kSecond)->Iterations(1);

// One search of the largest budget from the first hero of a fresh game of
// the map, in this process.
void BM_LargestDestinationSearch(benchmark::State& state) {
  static kitTurnWorld w;
  const auto fresh = [] { return NewComputerKitGame("dense.qzm", 1); };
  static const bool once = PrepareKitTurnWorld(w, "ai_game_bench", fresh, 0, true);
  (void)once;
  RunOnFreshKitGames(state, w, fresh, [](game& world) {
    const player& p = world.players[1];
    if (p.heroCount == 0) return;
    hero& h = world.heroes[p.heroes[0]];
    benchmark::DoNotOptimize(AIFindHeroDestination(h, kAIMaxSearchCost, true, false).found());
  });
}
BENCHMARK(BM_LargestDestinationSearch)->Unit(benchmark::kMillisecond)->Iterations(10);

const char* optionValue(const char* arg, const char* name) {
  const size_t length = std::strlen(name);
  return std::strncmp(arg, name, length) == 0 ? arg + length : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const char* map = nullptr;
  const char* saveTo = nullptr;
  bool passive = false;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (const char* value = optionValue(argv[i], "--game=")) {
      map = value;
    } else if (const char* days = optionValue(argv[i], "--days=")) {
      gDays = std::clamp(std::atoi(days), 1, 10000);
    } else if (const char* file = optionValue(argv[i], "--save=")) {
      saveTo = file;
    } else if (std::strcmp(argv[i], "--passive") == 0) {
      passive = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (map) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    ScreenLayerHooks hooks;
    hooks.pixelFormat = ResourceManager::SetPixelFormat;
    SetScreenLayerHooks(hooks);
    OpenDisplayOnce();
    const int status = playGame(map, gDays, passive, saveTo);
    CloseDisplayOnce();
    SDL_Quit();
    return status;
  }
  int count = static_cast<int>(rest.size());
  return RunOnDummyDisplay(
      count, rest.data(), "ai_game_bench",
      {CounterGoal("Worst computer turn, dense.qzm", "BM_WholeGame/0", "worst_ms", "ms", kTurnGoalMs),
       CounterGoal("Worst computer turn, huge.qzm", "BM_WholeGame/1", "worst_ms", "ms", kTurnGoalMs),
       CounterGoal("Longest gap between time slices, dense.qzm", "BM_WholeGame/0", "longest_gap_ms", "ms",
                   kGapGoalMs),
       CounterGoal("Longest gap between time slices, huge.qzm", "BM_WholeGame/1", "longest_gap_ms", "ms",
                   kGapGoalMs)},
      [](const benchResults& results) {
        const double search = results.Milliseconds("BM_LargestDestinationSearch");
        for (int i = 0; i < 2; ++i) {
          const std::string run = "BM_WholeGame/" + std::to_string(i);
          const double worst = results.Counter(run, "worst_ms");
          if (std::isnan(worst)) continue;
          std::printf("\n%s, %g days: median turn %.1f ms, 90th percentile %.1f ms, worst %.1f ms (%.1f x one "
                      "32,000 search of %.1f ms); processor time: worst turn %.1f ms, longest gap %.1f ms\n",
                      kLargestMaps[i], results.Counter(run, "days"), results.Counter(run, "median_ms"),
                      results.Counter(run, "p90_ms"), worst, worst / search, search,
                      results.Counter(run, "worst_cpu_ms"), results.Counter(run, "longest_gap_cpu_ms"));
        }
        for (int i = 0; i < 3; ++i) {
          const double day = results.Counter("BM_BeatingPassiveColours/" + std::to_string(i), "beaten_on_day");
          if (std::isnan(day)) continue;
          if (day > 0) {
            std::printf("%s: the first colour beats the passive colours on day %.0f\n", kPassiveMaps[i], day);
          } else {
            std::printf("%s: the passive colours still stand after %d days\n", kPassiveMaps[i], kPassiveDayLimit);
          }
        }
      });
}

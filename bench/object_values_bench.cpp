// A computer hero's value of a wandering monster's cell against the fight
// value of the same army in the same run, on the kit's "dense.qzm" set up
// with every colour a computer; the goal is at most 1.2 times the fight.
// Then the values of every visit cell of the map for the first colour's
// first hero, reported without a goal.
#include "bench/dummy_display_main.h"
#include "bench/kit_game.h"
#include "bench/kit_turn_world.h"
#include "game/ai/ai_game_state.h"
#include "game/ai/ai_player.h"
#include "game/ai/battle_valuation.h"
#include "game/ai/object_values.h"
#include "game/state/map_cell.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

// Both benchmarks work on one held game, made on first use and kept for the run, and take their
// hero from it through gGame. The monster benchmark times the fight with its own clock before the
// benchmark loop starts, then publishes the allowed time as a counter. main compares the
// benchmark's measured time with that counter, so both have to stay in microseconds. The map-wide
// benchmark only reports counts beside its time.
const char zanthe_versionbanner[] = "object values benchmark\n";

namespace {

constexpr const char* kMapName = "dense.qzm";
constexpr int kPlayer = 0;
constexpr double kGoalRatio = 1.2;

// Returned by reference so that setUp() can fill it; it stays empty when the game could not be
// made, which the benchmarks test before they touch gGame.
std::unique_ptr<game>& heldGame() {
  static std::unique_ptr<game> held;
  return held;
}

kitTurnWorld& setUp() {
  static kitTurnWorld w;
  // The static runs the preparation once however many benchmarks call setUp(), and keeps its
  // result for later calls.
  static const bool once = PrepareKitTurnWorld(
      w, "object_values_bench", [] { return NewComputerKitGame(kMapName, kPlayer); }, 1 << 7, true);
  if (once && !heldGame()) {
    heldGame() = NewComputerKitGame(kMapName, kPlayer);
    // The manager keeps a plain pointer into the held game's map, so that game has to outlive the
    // manager's use of it.
    if (heldGame()) w.manager->mapData = &heldGame()->map;
  }
  return w;
}

// Null when the player has no hero. It reads gGame, so callers check heldGame() first.
hero* firstHero() {
  const player& p = gGame->players[kPlayer];
  return p.heroCount > 0 ? AIHeroById(p.heroes[0]) : nullptr;
}

// The first monster's visit cell; none when the map holds no monster.
mapPoint firstMonster() {
  const mapData& map = gGame->map;
  const int levels = gGame->header.twoLevels ? 2 : 1;
  for (int level = 0; level < levels; ++level) {
    for (int y = 0; y < map.size; ++y) {
      for (int x = 0; x < map.size; ++x) {
        const mapCell* cell = map.CellAt(x, y, level);
        if (cell && cell->HasFlag(kCellEntrance) && cell->kind == 54) return mapPoint::Pack(x, y, level);
      }
    }
  }
  return mapPoint::None();
}

void BM_MonsterCellAgainstItsFight(benchmark::State& state) {
  kitTurnWorld& w = setUp();
  hero* h = heldGame() ? firstHero() : nullptr;
  const mapPoint at = h ? firstMonster() : mapPoint::None();
  if (!w.ready || !h || at.IsNone()) {
    state.SkipWithError("the kit's map has no hero or no monster");
    return;
  }
  mapCell* cell = gGame->map.CellAt(at.x(), at.y(), at.level());
  armyGroup army;
  army.Clear();
  army.Fill(cell->subtype, static_cast<int>(BitsOf(cell->value, 0, 12)));
  constexpr int kRounds = 2000;
  int sum = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < kRounds; ++r) {
    // The fight gets a non-const pointer, so each round starts from a fresh copy; otherwise losses
    // written to it could carry over into the next round.
    armyGroup copy = army;
    sum += AIEvaluateFight(*h, nullptr, &copy, nullptr, cell);
  }
  // Mean time of one fight: 5,000 us for the 2,000 rounds would give 2.5 us, and so a goal of 3
  // us.
  const double fightUs =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kRounds;
  benchmark::DoNotOptimize(sum);
  int32_t value = 0;
  for (auto _ : state) {
    // Set anew for each call, so that every iteration values the cell at the same route cost.
    int32_t routeCost = 300;
    value = AIValueObjectAt(*h, at, routeCost);
    benchmark::DoNotOptimize(value);
  }
  state.counters["fight_us"] = fightUs;
  state.counters["goal_us"] = kGoalRatio * fightUs;
  state.counters["value"] = value;
}
BENCHMARK(BM_MonsterCellAgainstItsFight)->Unit(benchmark::kMicrosecond);

void BM_EveryVisitCellOfTheMap(benchmark::State& state) {
  kitTurnWorld& w = setUp();
  hero* h = heldGame() ? firstHero() : nullptr;
  if (!w.ready || !h) {
    state.SkipWithError("the kit's map has no hero");
    return;
  }
  const mapData& map = gGame->map;
  const int levels = gGame->header.twoLevels ? 2 : 1;
  int cells = 0, positive = 0, forbidden = 0;
  for (auto _ : state) {
    // Cleared on each pass, so the counters describe one pass over the map and not the sum of all
    // three.
    cells = positive = forbidden = 0;
    for (int level = 0; level < levels; ++level) {
      for (int y = 0; y < map.size; ++y) {
        for (int x = 0; x < map.size; ++x) {
          const mapCell* cell = map.CellAt(x, y, level);
          if (!cell || !cell->HasFlag(kCellEntrance)) continue;
          const int32_t value = AIEvaluateObjectAt(*h, mapPoint::Pack(x, y, level));
          ++cells;
          positive += value > 0 ? 1 : 0;
          forbidden += value < kAINeverTaken ? 1 : 0;
        }
      }
    }
  }
  state.counters["cells"] = cells;
  state.counters["positive"] = positive;
  state.counters["never_taken"] = forbidden;
}
BENCHMARK(BM_EveryVisitCellOfTheMap)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithGoals(argc, argv,
                                {TimeWithinCounterGoal("A monster cell's value (at most 1.2 x its fight)",
                                                       "BM_MonsterCellAgainstItsFight", "goal_us", "us")});
}

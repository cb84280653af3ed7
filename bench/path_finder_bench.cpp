// The path finder on a generated 144 x 144 map on two levels with roads,
// water, rock, blocked cells and object entrances, fully explored: a
// whole person's search (no destination) beside a textbook Dijkstra over
// the same grid in the same run, and a computer search with travel options
// over fake valuations of objects and boats.
#include "bench/bench_goals.h"
#include "game/pathfind/path_finder.h"
#include "tests/pathfind/route_maps.h"
#include "zanthe/zanthe.h"

#include <benchmark/benchmark.h>

#include <memory>

// The three benchmarks share one world: a generated map, a path finder, a hero and its start cell,
// built on first use. Each search benchmark first sets the current player's human flag to suit its
// kind of search, then runs the same finder from the same cell. The textbook search starts there
// too, so its time is a fair base for the human search's goal. The computer search has no goal and
// only reports its time and cell count.
const char zanthe_versionbanner[] = "path finder benchmark\n";

namespace {

constexpr int kSize = 144;

struct benchWorld {
  std::unique_ptr<game> owned = std::make_unique<game>();
  pathFinder finder;
  hero* searcher = nullptr;
  int startX = 0;
  int startY = 0;

  benchWorld() {
    // Set before the map is generated and the hero placed, so that code reading the global game
    // finds this one.
    gGame = owned.get();
    route_maps::mapMix mix;
    mix.entrancePercent = 2;
    route_maps::generateMap(*owned, kSize, true, 2024, mix);
    // Walks east along the middle row of the surface from (72, 72) to the first passable cell that
    // is no entrance: if that one is rock and (73, 72) is open, the start is (73, 72).
    for (startX = kSize / 2; startX < kSize; ++startX) {
      const mapCell& cell = *owned->map.CellAt(startX, kSize / 2, 0);
      if (route_maps::textbookPassable(cell) && !cell.HasFlag(kCellEntrance)) break;
    }
    startY = kSize / 2;
    searcher = &route_maps::placeSearchHero(*owned, startX, startY, 0);
  }
  mapPoint start() const { return mapPoint::Pack(startX, startY, 0); }
};

benchWorld& world() {
  static benchWorld made;
  return made;
}

void BM_FullHumanSearch(benchmark::State& state) {
  benchWorld& w = world();
  gTurn.currentPlayer->human = 1;
  for (auto _ : state) {
    w.finder.SearchFromHero(*w.searcher, w.start(), mapPoint::None(0), kUnlimitedMapCost, false, kPersonRoute,
                            w.searcher->movementLeft, false);
    benchmark::DoNotOptimize(w.finder.ReachedCells().size());
  }
  // Counts the cells of the last search; every iteration repeats the same one.
  state.counters["cells"] = static_cast<double>(w.finder.ReachedCells().size());
}
BENCHMARK(BM_FullHumanSearch)->Unit(benchmark::kMillisecond);

void BM_TextbookDijkstra(benchmark::State& state) {
  benchWorld& w = world();
  for (auto _ : state) {
    std::vector<int64_t> distances = route_maps::textbookDijkstra(w.owned->map, w.startX, w.startY, 0, 0);
    benchmark::DoNotOptimize(distances.data());
  }
}
BENCHMARK(BM_TextbookDijkstra)->Unit(benchmark::kMillisecond);

void BM_ComputerTravelSearch(benchmark::State& state) {
  benchWorld& w = world();
  gTurn.currentPlayer->human = 0;
  // Cheap fixed formulas stand in for the real valuations, so the time measured is mostly the
  // search's own.
  struct travelValuer final : routeStepRules {
    travelValuer() : routeStepRules(routeKind::travel) {}
    int32_t ObjectValue(const hero&, mapPoint position) const override {
      // Ranges from 0 to -600 by column: x = 74 leaves 4 and gives -400.
      return static_cast<int32_t>(-(position.x() % 7) * 100);
    }
    int32_t BoatPurchaseValue(const hero&, mapPoint) const override { return -1500; }
  };
  const travelValuer rules;
  for (auto _ : state) {
    w.finder.SearchFromHero(*w.searcher, w.start(), mapPoint::None(0), kComputerRouteLimit, false, rules,
                            w.searcher->movementLeft, false);
    benchmark::DoNotOptimize(w.finder.ReachedCells().size());
  }
  state.counters["cells"] = static_cast<double>(w.finder.ReachedCells().size());
  // Puts back the flag that the world's other users expect.
  gTurn.currentPlayer->human = 1;
}
BENCHMARK(BM_ComputerTravelSearch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithGoals(argc, argv,
                                {TimeRatioGoal("A full human route search", "BM_FullHumanSearch",
                                               "BM_TextbookDijkstra", "the textbook Dijkstra", 1.5)});
}

// Building a large map's cells from its objects and recomputing every cell,
// as a scenario load and a full refresh do.
#include "game/state/game.h"
#include "zanthe/zanthe.h"

#include <benchmark/benchmark.h>

#include <memory>

const char zanthe_versionbanner[] = "map data benchmark\n";

namespace {

constexpr int kSize = 144;

// A 144 x 144 two-level map strewn with objects of a few typical shapes:
// 3 x 2 mines visited from the front, 2 x 2 blocking decorations and 1 x 1
// pickups, about one object for every four cells.
std::unique_ptr<game> makeGame() {
  auto built = std::make_unique<game>();
  gGame = built.get();
  mapData& map = built->map;
  map.Allocate(kSize, true);
  gMapWidth = kSize;
  gMapHeight = kSize;

  objectTemplate mine;
  mine.width = 3;
  mine.height = 2;
  mine.kind = 53;
  mine.passMask = ~uint64_t{0} & ~((uint64_t{0x7} << 45) | (uint64_t{0x7} << 37));
  mine.visitMask = uint64_t{1} << 46;
  objectTemplate rocks = mine;
  rocks.width = 2;
  rocks.height = 2;
  rocks.kind = 120;
  rocks.visitMask = 0;
  objectTemplate pickup = mine;
  pickup.width = 1;
  pickup.height = 1;
  pickup.kind = 79;
  pickup.passMask = ~uint64_t{0};
  pickup.visitMask = uint64_t{1} << 47;
  map.templates = {mine, rocks, pickup};
  map.templateSprites.resize(3);

  for (int level = 0; level < 2; ++level) {
    for (int y = 1; y < kSize; y += 2) {
      for (int x = 2; x < kSize; x += 2) {
        mapObject object;
        object.x = static_cast<uint8_t>(x);
        object.y = static_cast<uint8_t>(y);
        object.level = static_cast<uint8_t>(level);
        object.templateIndex = static_cast<uint16_t>((x * 7 + y * 3 + level) % 3);
        object.value = static_cast<uint32_t>(x + y);
        map.objects.push_back(object);
      }
    }
  }
  return built;
}

void BM_PlaceAllObjects(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<game> built = makeGame();
    state.ResumeTiming();
    built->map.PlaceAllObjects();
    benchmark::DoNotOptimize(built->map.cells.data());
    state.PauseTiming();
    gGame = nullptr;
    built.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSize * kSize * 2);
}
BENCHMARK(BM_PlaceAllObjects)->Unit(benchmark::kMillisecond);

void BM_RecomputeEveryCell(benchmark::State& state) {
  std::unique_ptr<game> built = makeGame();
  mapData& map = built->map;
  map.PlaceAllObjects();
  for (auto _ : state) {
    for (mapCell& cell : map.cells) map.RecomputeCell(cell, true);
    benchmark::DoNotOptimize(map.cells.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSize * kSize * 2);
  gGame = nullptr;
}
BENCHMARK(BM_RecomputeEveryCell)->Unit(benchmark::kMillisecond);

}  // namespace

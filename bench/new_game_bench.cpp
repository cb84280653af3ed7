// A new game set up from the kit's largest scenario (144 x 144 on two
// levels, eight players) against loading the same scenario alone: the
// set-up loads it and then resolves, starts and places everything on it.
// Each round starts from a new game object with its heroes set up, made
// outside the timing; the template sprites stay cached, as they are for a
// game whose map was just shown in the scenario list. The map comes from
// the data kit beside the build (or VALDREMOOR_DATA).
#include "bench/kit_game.h"
#include "game/shell/random.h"

#include <benchmark/benchmark.h>

#include <memory>

const char zanthe_versionbanner[] = "new game benchmark\n";

namespace {

constexpr const char* kMapName = "huge.qzm";

std::unique_ptr<game> freshGame() { return NewKitGameObject(2); }

bool kitReady() {
  static HeldSprites held;
  static const bool ready = PrepareKitRun("new_game_bench", held, []() -> std::unique_ptr<game> {
    std::unique_ptr<game> first = freshGame();
    if (!first->SetupNewGame(kMapName, nullptr)) return nullptr;
    return first;
  });
  return ready;
}

template <typename Operation>
void eachOnAFreshGame(benchmark::State& state, Operation operation) {
  RunOnFreshGames(
      state, kitReady(),
      [] {
        std::unique_ptr<game> made = freshGame();
        SeedRandom(1);
        return made;
      },
      [&operation](game& world) { benchmark::DoNotOptimize(operation(world)); });
}

void BM_SetupNewGame(benchmark::State& state) {
  eachOnAFreshGame(state, [](game& world) { return world.SetupNewGame(kMapName, nullptr); });
}
BENCHMARK(BM_SetupNewGame)->Unit(benchmark::kMillisecond);

void BM_LoadScenarioMap(benchmark::State& state) {
  eachOnAFreshGame(state, [](game& world) { return world.LoadScenarioMap(kMapName); });
}
BENCHMARK(BM_LoadScenarioMap)->Unit(benchmark::kMillisecond);

}  // namespace

// Saving and loading the kit's largest scenario (144 x 144 on two levels,
// eight players), each against zlib alone on the same uncompressed stream
// in the same run: gzip at level 6 into a file for the save, gunzip of
// that file for the load. The goal is at most 1.2 times zlib's time each.
// The map comes from the data kit beside the build (or VALDREMOOR_DATA).
#include "bench/bench_goals.h"
#include "bench/kit_game.h"
#include "game/shell/random.h"
#include "game/state/saved_game.h"
#include "zanthe/byte_io.h"
#include "zanthe/compression.h"
#include "zanthe/zanthe.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

const char zanthe_versionbanner[] = "saved game benchmark\n";

namespace {

constexpr const char* kMapName = "huge.qzm";
constexpr const char* kSaveName = "bench.gm1";

std::unique_ptr<game> freshGame() {
  std::unique_ptr<game> made = NewKitGameObject(2);
  SeedRandom(1);
  if (!made->SetupNewGame(kMapName, nullptr)) return nullptr;
  made->SelectFirstHumanPlayer();
  return made;
}

// The set-up game of the run, with its stream and a saved file of it.
struct Prepared {
  std::unique_ptr<game> world;
  std::vector<uint8_t> stream;
  std::string savePath;
  std::string zlibPath;
};

Prepared* prepared() {
  static HeldSprites held;
  static Prepared* ready = [] () -> Prepared* {
    if (!PrepareKitRun("saved_game_bench", held, freshGame)) return nullptr;
    auto* made = new Prepared;
    made->world = freshGame();
    if (!made->world) return nullptr;
    std::filesystem::create_directories(zanthe_getpreffile("games"));
    ByteWriter writer;
    if (made->world->WriteSavedGame(writer) != 0) return nullptr;
    made->stream = writer.take();
    made->savePath = zanthe_getpreffile(std::string("games/") + kSaveName);
    made->zlibPath = zanthe_getpreffile("games/zlib-only.gz");
    if (!made->world->SaveGame(kSaveName, {.heroPlaced = true, .compress = true})) return nullptr;
    return made;
  }();
  return ready;
}

bool skipWithoutKit(benchmark::State& state) {
  if (prepared()) return false;
  state.SkipWithError("the data kit's huge.qzm could not be set up");
  return true;
}

void BM_SaveGame(benchmark::State& state) {
  if (skipWithoutKit(state)) return;
  for (auto _ : state)
    benchmark::DoNotOptimize(prepared()->world->SaveGame(kSaveName, {.heroPlaced = true, .compress = true}));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * prepared()->stream.size()));
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GzipOfTheSameStream(benchmark::State& state) {
  if (skipWithoutKit(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(gzipWriteFile(prepared()->zlibPath, prepared()->stream, 6));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * prepared()->stream.size()));
}
BENCHMARK(BM_GzipOfTheSameStream)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LoadGame(benchmark::State& state) {
  if (skipWithoutKit(state)) return;
  for (auto _ : state) {
    const bool loaded = prepared()->world->LoadGame(kSaveName, false);
    if (!loaded) state.SkipWithError("the save did not load");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * prepared()->stream.size()));
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GunzipOfTheSameFile(benchmark::State& state) {
  if (skipWithoutKit(state)) return;
  std::vector<uint8_t> out;
  for (auto _ : state) benchmark::DoNotOptimize(gzipReadFile(prepared()->savePath, out, kMaxSavedGameBytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * prepared()->stream.size()));
}
BENCHMARK(BM_GunzipOfTheSameFile)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithGoals(
      argc, argv,
      {TimeRatioGoal("Saving a game", "BM_SaveGame", "BM_GzipOfTheSameStream", "gzip of the same stream", 1.2),
       TimeRatioGoal("Loading a saved game", "BM_LoadGame", "BM_GunzipOfTheSameFile", "gunzip of the same file",
                     1.2)});
}

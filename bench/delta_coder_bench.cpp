// The turn hand-over's delta: the kit's largest scenario saved, a day
// played on, saved again; the second stream coded against the first and
// the delta gzipped at level 6 into a file, against gzip of the whole
// second stream into a file, in the same run. The goal is at most 1.5
// times the whole file's time. The map comes from the data kit beside the
// build (or VALDREMOOR_DATA).
#include "bench/bench_goals.h"
#include "bench/kit_game.h"
#include "game/shell/random.h"
#include "game/state/delta_coder.h"
#include "game/state/saved_game.h"
#include "zanthe/byte_io.h"
#include "zanthe/compression.h"
#include "zanthe/zanthe.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

const char zanthe_versionbanner[] = "delta coder benchmark\n";

namespace {

constexpr const char* kMapName = "huge.qzm";

std::unique_ptr<game> freshGame() {
  std::unique_ptr<game> made = NewKitGameObject(2);
  SeedRandom(1);
  if (!made->SetupNewGame(kMapName, nullptr)) return nullptr;
  made->SelectFirstHumanPlayer();
  return made;
}

std::vector<uint8_t> streamOf(game& world) {
  ByteWriter writer;
  if (world.WriteSavedGame(writer) != 0) return {};
  return writer.take();
}

// The saved game before and after a day, and where the gzip files go.
struct Prepared {
  std::vector<uint8_t> before;
  std::vector<uint8_t> after;
  std::string deltaPath;
  std::string wholePath;
};

Prepared* prepared() {
  static HeldSprites held;
  static Prepared* ready = []() -> Prepared* {
    if (!PrepareKitRun("delta_coder_bench", held, freshGame)) return nullptr;
    std::unique_ptr<game> world = freshGame();
    if (!world) return nullptr;
    auto* made = new Prepared;
    made->before = streamOf(*world);
    world->NewDay();
    made->after = streamOf(*world);
    if (made->before.empty() || made->after.empty()) return nullptr;
    std::filesystem::create_directories(zanthe_getpreffile("data"));
    made->deltaPath = zanthe_getpreffile("data/diff.dat");
    made->wholePath = zanthe_getpreffile("data/whole.dat");
    return made;
  }();
  return ready;
}

bool skipWithoutKit(benchmark::State& state) {
  if (prepared()) return false;
  state.SkipWithError("the data kit's huge.qzm could not be set up");
  return true;
}

void BM_DeltaEncodeAndGzip(benchmark::State& state) {
  if (skipWithoutKit(state)) return;
  size_t deltaSize = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> delta = DeltaEncode(prepared()->before, prepared()->after);
    deltaSize = delta.size();
    benchmark::DoNotOptimize(gzipWriteFile(prepared()->deltaPath, delta, 6));
  }
  state.counters["delta_bytes"] = static_cast<double>(deltaSize);
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(prepared()->deltaPath));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * prepared()->after.size()));
}
BENCHMARK(BM_DeltaEncodeAndGzip)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GzipOfTheWholeFile(benchmark::State& state) {
  if (skipWithoutKit(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(gzipWriteFile(prepared()->wholePath, prepared()->after, 6));
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(prepared()->wholePath));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * prepared()->after.size()));
}
BENCHMARK(BM_GzipOfTheWholeFile)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DeltaDecode(benchmark::State& state) {
  if (skipWithoutKit(state)) return;
  const std::vector<uint8_t> delta = DeltaEncode(prepared()->before, prepared()->after);
  for (auto _ : state) benchmark::DoNotOptimize(DeltaDecode(delta, prepared()->before, kMaxSavedGameBytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * prepared()->after.size()));
}
BENCHMARK(BM_DeltaDecode)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithGoals(argc, argv,
                                {TimeRatioGoal("The delta coded and gzipped", "BM_DeltaEncodeAndGzip",
                                               "BM_GzipOfTheWholeFile", "gzip of the whole file", 1.5)});
}

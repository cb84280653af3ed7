// Reading the revealed puzzle target on the kit's largest scenario (144 x
// 144 on two levels) with 47 of the 48 pieces uncovered and the whole map
// explored, against one pass of the cell signature over every cell of both
// levels in the same run. The goal is at most 100 times that pass.
// The map comes from the data kit beside the build (or VALDREMOOR_DATA).
#include "bench/bench_goals.h"
#include "bench/kit_game.h"
#include "game/shell/random.h"
#include "game/state/puzzle_target.h"

#include <benchmark/benchmark.h>

#include <memory>

const char zanthe_versionbanner[] = "puzzle target benchmark\n";

namespace {

constexpr const char* kMapName = "huge.qzm";

std::unique_ptr<game> freshGame() {
  std::unique_ptr<game> made = NewKitGameObject(2);
  SeedRandom(1);
  if (!made->SetupNewGame(kMapName, nullptr)) return nullptr;
  return made;
}

game* prepared() {
  static HeldSprites held;
  static game* ready = []() -> game* {
    if (!PrepareKitRun("puzzle_target_bench", held, freshGame)) return nullptr;
    game* made = freshGame().release();
    if (!made) return nullptr;
    gGame = made;
    made->grailX = 70;
    made->grailY = 66;
    made->grailLevel = 0;
    made->grailBuried = 1;
    made->obeliskCount = 0;
    made->players[0].extraPuzzlePieces = 47;
    for (int level = 0; level < made->map.LevelCount(); ++level) {
      for (int y = 0; y < gMapHeight; ++y) {
        for (uint16_t& word : ShroudRow(y, level)) word |= 1;
      }
    }
    return made;
  }();
  return ready;
}

void BM_GetRevealedPuzzleTarget(benchmark::State& state) {
  if (!prepared()) {
    state.SkipWithError("the data kit's huge.qzm could not be set up");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(GetRevealedPuzzleTarget(0));
}
BENCHMARK(BM_GetRevealedPuzzleTarget)->Unit(benchmark::kMillisecond);

void BM_SignatureOfEveryCell(benchmark::State& state) {
  game* world = prepared();
  if (!world) {
    state.SkipWithError("the data kit's huge.qzm could not be set up");
    return;
  }
  for (auto _ : state) {
    uint32_t sum = 0;
    for (int level = 0; level < world->map.LevelCount(); ++level) {
      for (int y = 0; y < gMapHeight; ++y) {
        for (int x = 0; x < gMapWidth; ++x) {
          puzzleCellSignature signature;
          signature.FromCell(*world->map.CellAt(x, y, level), mapPoint::Pack(x, y, level));
          sum += signature.word + signature.extra;
        }
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_SignatureOfEveryCell)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithGoals(argc, argv,
                                {TimeRatioGoal("The revealed puzzle target", "BM_GetRevealedPuzzleTarget",
                                               "BM_SignatureOfEveryCell", "one pass over every cell", 100)});
}

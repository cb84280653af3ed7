// The end of a round on the kit's largest scenario (144 x 144 on two
// levels, eight players): the new day, the new week and the new month,
// each against one pass that marks the cells next to the map's monsters,
// a walk over every cell the other routines are measured by. The month is
// a month of a creature (it follows a grail week), which scatters new
// monsters over the map: the dearest month there is. Each round starts
// from a game set up afresh, outside the timing. The map comes from the
// data kit beside the build (or VALDREMOOR_DATA).
#include "bench/kit_game.h"
#include "game/shell/random.h"
#include "game/state/calendar.h"
#include "game/state/object_pictures.h"

#include <benchmark/benchmark.h>

#include <memory>

const char zanthe_versionbanner[] = "turns benchmark\n";

namespace {

constexpr const char* kMapName = "huge.qzm";

// A new game of the scenario, every player but the first a computer, on
// day 2 of its first week.
std::unique_ptr<game> freshGame() {
  std::unique_ptr<game> made = NewKitGameObject(4);
  SeedRandom(1);
  if (!made->SetupNewGame(kMapName, nullptr)) return nullptr;
  made->day = 2;
  return made;
}

bool kitReady() {
  static HeldSprites held;
  static const bool ready = [] {
    if (!PrepareKitRun("turns_bench", held, freshGame)) return false;
    // The monsters a month of creature 42 brings.
    held.sprites.push_back(defTemplateSprite::Load(CreatureMapSpriteName(42)));
    return true;
  }();
  return ready;
}

template <typename Operation>
void eachOnAFreshGame(benchmark::State& state, Operation operation) {
  RunOnFreshGames(
      state, kitReady(),
      [] {
        std::unique_ptr<game> made = freshGame();
        gWeekKind = kGrailWeek;  // the next month is a month of a creature
        return made;
      },
      operation);
}

void BM_MarkMonsterGuardedCells(benchmark::State& state) {
  eachOnAFreshGame(state, [](game& world) { world.MarkMonsterGuardedCells(); });
}
BENCHMARK(BM_MarkMonsterGuardedCells)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_NewDay(benchmark::State& state) {
  eachOnAFreshGame(state, [](game& world) { world.NewDay(); });
}
BENCHMARK(BM_NewDay)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_NewWeek(benchmark::State& state) {
  eachOnAFreshGame(state, [](game& world) { world.NewWeek(); });
}
BENCHMARK(BM_NewWeek)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_NewMonth(benchmark::State& state) {
  eachOnAFreshGame(state, [](game& world) { world.NewMonth(); });
}
BENCHMARK(BM_NewMonth)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

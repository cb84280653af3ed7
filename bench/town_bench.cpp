// A new week's recruits and a day's gold for 255 towns, against writing the
// same towns' saved forms: the goal is that the week and the day together
// cost at most twenty times the writing.
#include "bench/bench_goals.h"
#include "game/heroes/creature_table.h"
#include "game/state/game.h"
#include "game/town/town_record.h"
#include "zanthe/byte_io.h"
#include "zanthe/zanthe.h"

#include <benchmark/benchmark.h>

#include <memory>

const char zanthe_versionbanner[] = "town benchmark\n";

namespace {

constexpr int kTowns = 255;

// 255 towns of every type on a 144 x 144 map, most of them owned, built up
// to a castle, a city hall, every dwelling and some upgrades and hordes;
// every fourth has a garrison hero carrying growth artifacts and every
// third a hero in its gate.
std::unique_ptr<game> makeGame() {
  auto built = std::make_unique<game>();
  gGame = built.get();
  built->map.Allocate(144, false);
  for (int c = 0; c < kCreatureCount; ++c) gCreatureTraits[c].growth = 1 + gCreatureTraits[c].level;
  built->towns.resize(kTowns);
  for (int i = 0; i < kTowns; ++i) {
    town& t = built->towns[static_cast<size_t>(i)];
    t.id = static_cast<uint8_t>(i);
    t.type = static_cast<uint8_t>(i % kTownTypes);
    t.x = static_cast<uint8_t>(2 + (i % 16) * 9);
    t.y = static_cast<uint8_t>(2 + (i / 16) * 9);
    t.boatX = 255;
    t.SetAllowedBuildings(0);
    built->SetTownOwner(i, i % 9 == 8 ? -1 : i % 8, true, false);
    for (int b : {7, 8, 9, 5, 11, 12, 14, 15, 16, 0, 1, 30, 31, 32, 33, 34, 35, 36, 18, 24}) {
      if (t.IsBuildingAllowed(b)) t.BuildBuilding(b, false, false);
    }
    for (int b = 37; b < 37 + i % 8; ++b) t.BuildBuilding(b, false, false);
    if (i % 5 == 0) t.BuildBuilding(26, false, false);
    t.outsideDwellings[i % 14] = i % 3;
    if (i % 4 == 0 && t.owner >= 0) {
      hero& guard = built->heroes[i / 4 % hero::kIds];
      guard.id = i / 4 % hero::kIds;
      guard.doll[0].id = 118 + i % 5;
      guard.backpack[3].id = 120;
      t.garrisonHero = static_cast<int8_t>(guard.id);
    }
    if (i % 3 == 0) t.visitingHero = static_cast<int8_t>((i / 3 + 64) % hero::kIds);
  }
  return built;
}

game& theGame() {
  static const std::unique_ptr<game> owner = makeGame();
  gGame = owner.get();
  return *owner;
}

void BM_NewWeekAndDailyGold(benchmark::State& state) {
  game& g = theGame();
  for (auto _ : state) {
    int gold = 0;
    for (town& t : g.towns) {
      t.AddWeeklyRecruits(-1, 255, 0);
      if (t.owner >= 0) gold += t.GetGoldIncome(true);
    }
    benchmark::DoNotOptimize(gold);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTowns);
}
BENCHMARK(BM_NewWeekAndDailyGold)->Unit(benchmark::kMicrosecond);

void BM_WriteSavedTowns(benchmark::State& state) {
  game& g = theGame();
  for (auto _ : state) {
    ByteWriter writer;
    g.WriteTowns(writer);
    benchmark::DoNotOptimize(writer.data().data());
  }
  state.SetItemsProcessed(state.iterations() * kTowns);
}
BENCHMARK(BM_WriteSavedTowns)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithGoals(argc, argv,
                                {TimeRatioGoal("A new week and a day's gold for 255 towns", "BM_NewWeekAndDailyGold",
                                               "BM_WriteSavedTowns", "writing their saved forms", 20)});
}

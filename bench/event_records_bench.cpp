// The recorded events of an eight-player round (each player's hero walks
// 40 steps across a 144 x 144 map, the shroud lifting around it), written
// as a list and read back through a gzip file, against one gzip write and
// read of a buffer of the same size in the same run. The goal is at most
// twice the gzip alone.
#include "bench/bench_goals.h"
#include "game/state/event_record.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "zanthe/byte_io.h"
#include "zanthe/compression.h"
#include "zanthe/zanthe.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

const char zanthe_versionbanner[] = "event records benchmark\n";

namespace {

constexpr int kMapSize = 144;
constexpr int kPlayers = 8;
constexpr int kSteps = 40;
constexpr int kRevealRadius = 2;
constexpr size_t kMostBytes = size_t{64} << 20;

// The round, its list's bytes, and the files the runs write.
struct Round {
  std::unique_ptr<game> world;
  std::vector<uint8_t> list;
  std::string listPath;
  std::string bufferPath;
};

Round& round() {
  static Round* made = [] {
    auto* r = new Round;
    r->world = std::make_unique<game>();
    game& g = *r->world;
    gGame = &g;
    g.map.Allocate(kMapSize, false);
    gMapWidth = gMapHeight = kMapSize;
    for (int player = 0; player < kPlayers; ++player) {
      hero& walker = g.heroes[player];
      walker.id = player;
      walker.owner = static_cast<int8_t>(player);
      walker.placement.x = static_cast<int16_t>(4 + player * 16);
      walker.placement.y = 4;
      walker.placement.level = 0;
      for (int step = 0; step < kSteps; ++step) {
        const int direction = step % 2 == 0 ? 4 : 3;  // south, then south-east
        const int x = walker.placement.x + (direction == 3 ? 1 : 0);
        const int y = walker.placement.y + 1;
        RecordMoveHero(g, walker, direction, mapPoint::Pack(x, y, 0));
        walker.placement.x = static_cast<int16_t>(x);
        walker.placement.y = static_cast<int16_t>(y);
        g.RevealArea(x, y, 0, player, kRevealRadius, false);
      }
    }
    ByteWriter writer;
    g.WriteEventRecords(writer);
    r->list = writer.take();
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    r->listPath = (folder / "event_records_bench_list.gz").string();
    r->bufferPath = (folder / "event_records_bench_buffer.gz").string();
    return r;
  }();
  return *made;
}

void BM_EventListThroughGzip(benchmark::State& state) {
  Round& r = round();
  std::vector<uint8_t> back;
  for (auto _ : state) {
    ByteWriter writer;
    r.world->WriteEventRecords(writer);
    gzipWriteFile(r.listPath, writer.data(), 6);
    gzipReadFile(r.listPath, back, kMostBytes);
    ByteReader reader(back);
    if (!r.world->ReadEventRecords(reader)) state.SkipWithError("the list did not read back");
  }
  state.counters["records"] = static_cast<double>(r.world->eventRecords.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * r.list.size()));
}
BENCHMARK(BM_EventListThroughGzip)->Unit(benchmark::kMillisecond);

void BM_SameSizedBufferThroughGzip(benchmark::State& state) {
  Round& r = round();
  std::vector<uint8_t> back;
  for (auto _ : state) {
    gzipWriteFile(r.bufferPath, r.list, 6);
    gzipReadFile(r.bufferPath, back, kMostBytes);
    benchmark::DoNotOptimize(back.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * r.list.size()));
}
BENCHMARK(BM_SameSizedBufferThroughGzip)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithGoals(argc, argv,
                                {TimeRatioGoal("A round's events through gzip", "BM_EventListThroughGzip",
                                               "BM_SameSizedBufferThroughGzip", "gzip alone", 2)});
}

// Feeds arbitrary bytes to the saved form of the recorded events, read
// against the fuzz targets' small game (small_fuzz_world.h). A list read whole must name only what the game holds,
// write again to what reads the same, and rewind without harm.
#include "game/state/event_record.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "tests/state/small_fuzz_world.h"
#include "zanthe/byte_io.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  game& g = state_testing::SmallFuzzWorld();
  ByteReader reader(data, size);
  if (!g.ReadEventRecords(reader)) {
    check(g.eventRecords.empty());
    return 0;
  }
  ByteWriter writer;
  g.WriteEventRecords(writer);
  check(writer.ok());
  ByteReader again(writer.data());
  check(g.ReadEventRecords(again) && again.atEnd());
  for (auto record = g.eventRecords.rbegin(); record != g.eventRecords.rend(); ++record) (*record)->Rewind(g);
  g.ClearEventRecords();
  return 0;
}

// Feeds arbitrary bytes to the saved form of the recorded events, read
// against a small game (a two-level 16 x 16 map, 3 mines, 2 towns, 4 boats,
// 6 map objects). A list read whole must name only what the game holds,
// write again to what reads the same, and rewind without harm.
#include "game/state/event_record.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "zanthe/byte_io.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

game& world() {
  static game* made = [] {
    auto* g = new game();
    gGame = g;
    g->map.Allocate(16, true);
    gMapWidth = gMapHeight = 16;
    g->mines.resize(3);
    g->towns.resize(2);
    g->boats.resize(4);
    g->map.objects.resize(6);
    return g;
  }();
  return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  game& g = world();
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

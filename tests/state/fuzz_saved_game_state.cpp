// Fuzz target: arbitrary bytes as a whole decompressed saved game, loaded
// over a running game. A refused stream leaves the running game where it
// was; a stream that loads is written again, and that stream loads and
// writes to the same bytes. The kit's sprite archive (VM_DATAKIT) supplies
// the template sprites when it is there.
#include "game/resources/resource_manager.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/saved_game.h"
#include "game/state/turn_globals.h"
#include "tests/state/fuzz_home.h"
#include "zanthe/byte_io.h"
#include "zanthe/zanthe.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

void openKitArchive() {
  static bool done = false;
  if (done) return;
  done = true;
  fuzz_support::UseTemporaryHome("fuzz_saved_game");
  const char* kit = std::getenv("VM_DATAKIT");
  if (kit) setenv("VALDREMOOR_DATA", (std::string(kit) + "/valdremoor").c_str(), 1);
  zanthe_setgamename("valdremoor");
  zanthe_initpaths("fuzz_saved_game_state");
  ResourceManager::SetResourcePath("data/");
  if (kit) ResourceManager::OpenArchives(true, false);
}

std::vector<uint8_t> streamOf(game& world) {
  ByteWriter writer;
  if (world.WriteSavedGame(writer) != 0) std::abort();
  return writer.take();
}

// Loads with the heroes' own random values drawn alike every time, into
// one scratch game made afresh for each load.
bool load(game& world, std::span<const uint8_t> bytes) {
  static game* const scratch = new game;
  SeedRandom(1);
  return world.LoadGameFromBytes(bytes, nullptr, scratch);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  openKitArchive();
  static game* running = [] {
    auto* made = new game;
    return made;
  }();
  gGame = running;
  const size_t shroud = ShroudTableSize();
  const int current = gCurrentPlayerIndex;
  if (!load(*running, std::span<const uint8_t>(data, size))) {
    if (gGame != running || ShroudTableSize() != shroud || gCurrentPlayerIndex != current) std::abort();
    return 0;
  }
  const std::vector<uint8_t> first = streamOf(*running);
  if (!load(*running, first)) std::abort();
  if (streamOf(*running) != first) std::abort();
  return 0;
}

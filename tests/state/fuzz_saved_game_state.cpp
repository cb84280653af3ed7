// Fuzz target: arbitrary bytes as one part of a decompressed saved game
// (tests/state/saved_game_parts.h): the first byte chooses the part, the
// rest is read by that part's reader into one game kept from input to
// input (a head into a new one). A part that is read is written again,
// and those bytes read back and write to the same bytes. The whole save is
// read by the same readers one after the other, which the state tests
// check on the kit's saves. The kit's sprite archive (VM_DATAKIT) supplies
// the template sprites when it is there.
#include "game/resources/resource_manager.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "tests/state/fuzz_home.h"
#include "tests/state/saved_game_parts.h"
#include "zanthe/byte_io.h"
#include "zanthe/zanthe.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  openKitArchive();
  static game* const world = new game;
  // The map that keeps the sprites of the templates read so far, which a
  // map read shares instead of loading them again.
  static mapData* const shown = new mapData;
  // The head's writer reads the players and, in a campaign, the heroes the
  // campaign carries over: a head is read into a new game, so that what is
  // written of it depends on the input alone.
  static game* const headWorld = new game;
  if (size == 0) return 0;
  const uint8_t selector = data[0];
  int heroId = -1;
  const saved_game_parts::part* which = saved_game_parts::partOf(selector, heroId);
  game* target = world;
  if (which == &saved_game_parts::kParts[saved_game_parts::kHeadPart]) {
    std::destroy_at(headWorld);
    std::construct_at(headWorld);
    target = headWorld;
  }
  gGame = target;
  SeedRandom(1);
  ByteReader reader(data + 1, size - 1);
  if (!saved_game_parts::readPart(*target, selector, reader, shown)) return 0;
  const std::vector<uint8_t> first = saved_game_parts::writtenPart(*target, selector);
  if (first.empty()) std::abort();
  ByteReader again(first);
  if (!saved_game_parts::readPart(*target, selector, again, shown) || again.remaining() != 0) std::abort();
  if (saved_game_parts::writtenPart(*target, selector) != first) std::abort();
  // The map read keeps its sprites for the next map.
  if (which == &saved_game_parts::kParts[saved_game_parts::kMapPart]) std::swap(world->map, *shown);
  return 0;
}

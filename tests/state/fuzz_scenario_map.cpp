// Fuzz target: arbitrary bytes as a whole decompressed scenario. A
// scenario the reader takes must leave a map whose saved block reads back
// and writes again to the same bytes. The kit's sprite archive (VM_DATAKIT)
// supplies the mask entries and sprites when it is there.
#include "game/resources/resource_manager.h"
#include "game/state/game.h"
#include "game/state/scenario_map.h"
#include "zanthe/byte_io.h"
#include "tests/state/fuzz_home.h"
#include "zanthe/zanthe.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

namespace {

void openKitArchive() {
  static bool done = false;
  if (done) return;
  done = true;
  fuzz_support::UseTemporaryHome("fuzz_scenario");
  const char* kit = std::getenv("VM_DATAKIT");
  if (kit) setenv("VALDREMOOR_DATA", (std::string(kit) + "/valdremoor").c_str(), 1);
  zanthe_setgamename("valdremoor");
  zanthe_initpaths("fuzz_scenario_map");
  ResourceManager::SetResourcePath("data/");
  if (kit) ResourceManager::OpenArchives(true, false);
}

// A game made new for each input in storage kept for the whole run: a
// game is large, and fresh pages for it on every input cost more than
// reading the scenario.
class FreshGame {
 public:
  explicit FreshGame(unsigned char* storage) : game_(new (storage) game) {}
  ~FreshGame() { game_->~game(); }
  FreshGame(const FreshGame&) = delete;
  FreshGame& operator=(const FreshGame&) = delete;
  game* get() const { return game_; }
  game* operator->() const { return game_; }

 private:
  game* game_;
};

alignas(game) unsigned char gFirstStorage[sizeof(game)];
alignas(game) unsigned char gSecondStorage[sizeof(game)];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  openKitArchive();
  FreshGame first(gFirstStorage);
  gGame = first.get();
  gMapDimensionsSet = false;
  scenarioReadContext context;
  const std::span<const uint8_t> bytes(data, size);
  if (first->ReadScenarioMap(bytes, context) != 0) {
    if (context.problem.empty()) std::abort();  // every refusal says why
    gGame = nullptr;
    return 0;
  }
  const int mapSize = first->header.mapSize;
  const bool twoLevels = first->header.twoLevels != 0;
  ByteWriter block;
  first->map.Write(block, mapSize, twoLevels);
  if (!block.ok()) std::abort();  // a game started from a scenario can be saved

  FreshGame second(gSecondStorage);
  gGame = second.get();
  ByteReader reader(block.data());
  if (!second->map.Read(reader, mapSize, twoLevels) || !reader.atEnd()) std::abort();
  ByteWriter again;
  second->map.Write(again, mapSize, twoLevels);
  if (again.data() != block.data()) std::abort();
  gGame = nullptr;
  return 0;
}

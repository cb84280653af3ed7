// Fuzz target: arbitrary bytes as a whole decompressed scenario; on a map
// the reader takes, a fixed computer hero of the first colour values every
// visit cell. Whatever ids and record indices the cells hold, no valuation
// reads outside its tables.
#include "game/ai/object_values.h"
#include "game/heroes/hero_record.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/scenario_map.h"
#include "game/state/turn_state.h"
#include "tests/state/fuzz_home.h"
#include "zanthe/zanthe.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <span>

namespace {

void setUp() {
  static bool done = false;
  if (done) return;
  done = true;
  fuzz_support::UseTemporaryHome("fuzz_object_values");
  zanthe_setgamename("valdremoor");
  zanthe_initpaths("fuzz_object_values");
}

alignas(game) unsigned char gStorage[sizeof(game)];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setUp();
  game* world = new (gStorage) game;
  gGame = world;
  gMapDimensionsSet = false;
  scenarioReadContext context;
  if (world->ReadScenarioMap(std::span<const uint8_t>(data, size), context) == 0) {
    world->InitMapObjects();
    gTurn.currentPlayerIndex = 0;
    gTurn.currentPlayer = &world->players[0];
    hero& h = world->heroes[0];
    h.id = 0;
    h.owner = 0;
    h.level = 3;
    h.factor = 1.0f;
    h.aiWeight = 0.5f;
    h.movementLeft = 1500;
    h.army.Clear();
    h.army.Add(0, 20, 0);
    h.army.Add(5, 4, 1);
    world->players[0].resources[6] = 5000;
    const int size32 = world->map.size;
    const int levels = world->header.twoLevels ? 2 : 1;
    for (int level = 0; level < levels; ++level) {
      for (int y = 0; y < size32; ++y) {
        for (int x = 0; x < size32; ++x) {
          const mapCell* cell = world->map.CellAt(x, y, level);
          if (!cell || !cell->HasFlag(kCellEntrance)) continue;
          int32_t routeCost = 600;
          AIValueObjectAt(h, mapPoint::Pack(x, y, level), routeCost);
          AIEvaluateObjectAt(h, mapPoint::Pack(x, y, level));
        }
      }
    }
  }
  gGame = nullptr;
  gTurn.currentPlayer = nullptr;
  world->~game();
  return 0;
}

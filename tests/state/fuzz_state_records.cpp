// Feeds arbitrary bytes to the game state's readers: the player's saved
// form, the army's saved form and ".msk" mask entries. The first byte picks
// the reader; the rest is its input.
#include "game/state/army_group.h"
#include "game/state/map_objects.h"
#include "game/state/player.h"
#include "zanthe/byte_io.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span<const uint8_t> input(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0: {
      player record;
      ByteReader reader(input);
      if (record.read(reader) && (record.heroCount > 8 || record.townCount > 72)) std::abort();
      break;
    }
    case 1: {
      armyGroup army;
      ByteReader reader(input);
      army.read(reader);
      break;
    }
    default: {
      const std::optional<maskEntry> entry = ParseMaskEntry(input);
      if (entry && (entry->width < 1 || entry->width > 8 || entry->height < 1 || entry->height > 6)) {
        std::abort();
      }
      break;
    }
  }
  return 0;
}

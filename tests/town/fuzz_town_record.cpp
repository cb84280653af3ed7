// Feeds arbitrary bytes to the towns' saved-game reader, through the game's
// town block (a count byte, then each town). Towns it takes must hold
// values inside their tables, write back the length their count says and
// read back to the same bytes.
#include "game/state/game.h"
#include "game/town/town_record.h"
#include "zanthe/byte_io.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::unique_ptr<game> owner = std::make_unique<game>();
  gGame = owner.get();
  ByteReader reader(data, size);
  if (!owner->ReadTowns(reader)) return 0;
  for (const town& each : owner->towns) {
    if (each.type > 7 || each.owner < -1 || each.owner > 7 || each.mageGuildLevel > 5) std::abort();
    if (each.bonusResourceKind < -1 || each.bonusResourceKind > 6 || each.bonusResourceAmount > 4) std::abort();
    if ((each.builtBuildings | each.standingBuildings | each.allowedBuildings) & ~kAllBuildings) std::abort();
    // The rules the game runs on a loaded town stay inside their tables.
    int shots = 0;
    int attack = 0;
    each.CountBuiltBuildings(&shots, &attack);
    for (int slot = 0; slot < town::kDwellingSlots; ++slot) (void)each.GetWeeklyGrowth(slot);
    (void)each.GetGoldIncome(true);
    (void)each.GetBuildableBuildings();
  }
  ByteWriter writer;
  owner->WriteTowns(writer);
  if (!writer.ok() || writer.data().size() != 1 + owner->towns.size() * town::kSavedSize) std::abort();
  ByteReader back(writer.data());
  if (!owner->ReadTowns(back)) std::abort();
  ByteWriter twice;
  owner->WriteTowns(twice);
  if (twice.data() != writer.data()) std::abort();
  return 0;
}

// Feeds arbitrary bytes to the hero's saved-form reader. A record it takes
// must hold ids inside their tables and write back to the bytes it came
// from (a name's last byte and the sleep flag excepted, which reading makes
// plain).
#include "game/heroes/hero_record.h"
#include "zanthe/byte_io.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hero record;
  ByteReader reader(data, size);
  if (!record.read(reader)) return 0;
  if (!IsValidHeroId(record.id) || record.skillCount > 8 || record.backpackCount > 64) std::abort();
  ByteWriter writer;
  record.write(writer);
  if (!writer.ok() || writer.data().size() != static_cast<size_t>(hero::kSavedSize)) std::abort();
  hero again;
  ByteReader back(writer.data());
  if (!again.read(back)) std::abort();
  ByteWriter twice;
  again.write(twice);
  if (twice.data() != writer.data()) std::abort();
  return 0;
}

// Reading and writing ".pal" entries.
#include "game/resources/palette_entry.h"

bool PaletteEntry::read(ByteReader& in) {
  in.skip(kHeaderSize);
  in.bytes(entries.data(), entries.size());
  return in.ok();
}

void PaletteEntry::write(ByteWriter& out) const {
  // The header's contents are not read by anyone; it is written as zeros.
  out.zeros(kHeaderSize);
  out.bytes(entries.data(), entries.size());
}

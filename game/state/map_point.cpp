// The packed position's three-byte form.
#include "game/state/map_point.h"

#include "zanthe/byte_io.h"

// Carries the low 24 bits of a position as three bytes, so a point read back has a zero top byte,
// as Pack makes it.
bool mapPoint::read(ByteReader& reader) {
  const uint32_t low = reader.u8();
  const uint32_t middle = reader.u8();
  const uint32_t high = reader.u8();
  bits = low | (middle << 8) | (high << 16);
  return reader.ok();
}

void mapPoint::write(ByteWriter& writer) const {
  writer.u8(static_cast<uint8_t>(bits));
  writer.u8(static_cast<uint8_t>(bits >> 8));
  writer.u8(static_cast<uint8_t>(bits >> 16));
}

// ".pal" entries of the bitmap archive: a 24-byte header nobody reads,
// then 256 entries of red, green, blue and an ignored byte.
#pragma once

#include "zanthe/byte_io.h"

#include <array>
#include <cstdint>

struct PaletteEntry {
  static constexpr size_t kHeaderSize = 24;
  static constexpr size_t kSize = kHeaderSize + 256 * 4;
  std::array<uint8_t, 256 * 4> entries{};

  bool read(ByteReader& in);
  void write(ByteWriter& out) const;
};

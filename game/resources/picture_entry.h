// Picture entries of the bitmap archive (named ".pcx" but not PCX): the
// pixel byte count, width and height, the pixels top row first and, for
// 8-bit entries, a 768-byte palette. Nothing in an entry says whether it is
// 8- or 24-bit: the reader is told.
#pragma once

#include "zanthe/byte_io.h"

#include <array>
#include <cstdint>
#include <vector>

struct PictureEntry {
  static constexpr size_t kHeaderSize = 12;
  static constexpr size_t kPaletteSize = 768;
  // Sizes beyond any screen the game draws; they keep every size in range.
  static constexpr int32_t kMaxSide = 8192;
  static constexpr int64_t kMaxPixels = 16 * 1024 * 1024;

  uint32_t dataSize = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;              // dataSize bytes
  std::array<uint8_t, kPaletteSize> palette{};  // 8-bit entries only

  // bytesPerPixel is 1 (palette follows) or 3 (blue, green, red). Fails on
  // sizes out of range or data shorter than width x height pixels.
  bool read(ByteReader& in, int bytesPerPixel);
  void write(ByteWriter& out, int bytesPerPixel) const;
};

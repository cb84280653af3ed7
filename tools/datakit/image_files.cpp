// PCX and BMP encoding, field by field.
#include "tools/datakit/image_files.h"

#include "zanthe/byte_io.h"

namespace datakit {

// Stores each row as run-length pairs, padded to an even length: a width of 5 gives bytesPerLine
// 6, and the sixth byte is coded as index 0.
std::vector<uint8_t> encodePcx8(int width, int height, const std::vector<uint8_t>& indices,
                                const std::array<uint8_t, 768>& palette) {
  // Scan lines are stored with an even byte count.
  int bytesPerLine = width + (width & 1);
  ByteWriter out;
  out.u8(10);  // manufacturer
  out.u8(5);   // version
  out.u8(1);   // run-length coding
  out.u8(8);   // bits per pixel
  out.u16(0);
  out.u16(0);
  // The header holds the last column and row, not the size, so 640 is written as 639.
  out.u16(static_cast<uint16_t>(width - 1));
  out.u16(static_cast<uint16_t>(height - 1));
  out.u16(72);
  out.u16(72);
  out.zeros(48);  // 16-colour palette, unused
  out.u8(0);
  out.u8(1);  // planes
  out.u16(static_cast<uint16_t>(bytesPerLine));
  out.u16(1);  // colour palette
  out.zeros(58);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = indices.data() + static_cast<size_t>(y) * width;
    int x = 0;
    while (x < bytesPerLine) {
      uint8_t value = x < width ? row[x] : 0;
      // A run stops at 63, the most its six count bits can hold, and at the row's end, padding
      // included.
      int run = 1;
      while (x + run < bytesPerLine && run < 63 && (x + run < width ? row[x + run] : 0) == value) ++run;
      // A byte of 0xC0 or more would read as a count, so even a single one gets a prefix: 0xC5
      // becomes 0xC1 0xC5.
      if (run > 1 || value >= 0xC0) out.u8(static_cast<uint8_t>(0xC0 | run));
      out.u8(value);
      x += run;
    }
  }
  out.u8(12);
  out.bytes(palette.data(), palette.size());
  return out.take();
}

std::vector<uint8_t> encodeBmp24(int width, int height, const std::vector<uint8_t>& bgr) {
  // BMP rows fill whole groups of four bytes: a width of 5 needs 15 and takes 16.
  int rowBytes = (width * 3 + 3) & ~3;
  uint32_t imageBytes = static_cast<uint32_t>(rowBytes * height);
  ByteWriter out;
  out.u8('B');
  out.u8('M');
  out.u32(54 + imageBytes);
  out.u32(0);
  out.u32(54);
  out.u32(40);
  out.i32(width);
  out.i32(height);  // positive: rows bottom-up
  out.u16(1);
  out.u16(24);
  out.u32(0);
  out.u32(imageBytes);
  out.i32(2835);
  out.i32(2835);
  out.u32(0);
  out.u32(0);
  for (int y = height - 1; y >= 0; --y) {
    out.bytes(bgr.data() + static_cast<size_t>(y) * width * 3, static_cast<size_t>(width) * 3);
    out.zeros(static_cast<size_t>(rowBytes - width * 3));
  }
  return out.take();
}

}  // namespace datakit

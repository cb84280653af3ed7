// Reading and writing picture entries.
#include "game/resources/picture_entry.h"

// Converts picture entries between archive bytes and fields, checking the sizes before any pixel
// is copied.
bool PictureEntry::read(ByteReader& in, int bytesPerPixel) {
  dataSize = in.u32();
  width = in.i32();
  height = in.i32();
  // The products are taken in 64 bits, and dataSize may exceed the pixels' need but not the bytes
  // left.
  if (!in.ok() || width < 0 || height < 0 || width > kMaxSide || height > kMaxSide ||
      int64_t{width} * height > kMaxPixels || uint64_t{dataSize} < uint64_t(int64_t{width} * height * bytesPerPixel) ||
      dataSize > in.remaining()) {
    in.fail();
    return false;
  }
  auto bytes = in.take(dataSize);
  pixels.assign(bytes.begin(), bytes.end());
  if (bytesPerPixel == 1) in.bytes(palette.data(), palette.size());
  return in.ok();
}

void PictureEntry::write(ByteWriter& out, int bytesPerPixel) const {
  // The count comes from pixels, not dataSize.
  out.u32(static_cast<uint32_t>(pixels.size()));
  out.i32(width);
  out.i32(height);
  out.bytes(pixels);
  if (bytesPerPixel == 1) out.bytes(palette.data(), palette.size());
}

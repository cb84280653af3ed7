// 24-bit pictures and their conversion into the screen format.
#include "game/resources/bitmap24.h"

#include "game/resources/bitmap16.h"
#include "game/resources/blit_clip.h"
#include "game/resources/palette.h"
#include "game/resources/pixel_format.h"

#include <cstdio>
#include <string>

// Keeps pictures of three bytes a pixel and turns them into screen colours only while drawing.
// Drawing to a Bitmap16Bit passes that picture's buffer, size and pitch to the raw-buffer version,
// which clips first and then converts row by row. AdjustHsv instead rewrites the stored bytes, so
// later draws show the change.
Bitmap24Bit::Bitmap24Bit() : BytePicture(nullptr, 0, 3) {}

Bitmap24Bit::Bitmap24Bit(const char* name, int width, int height, const uint8_t* pixels, int size)
    : BytePicture(name, kResourceBitmap24, 3) {
  SetPixels(width, height, pixels, size);
}

Bitmap24Bit::Bitmap24Bit(const char* name, const char* folder) : BytePicture(name, kResourceBitmap24, 3) {
  std::fprintf(stderr, "STUB: Loading PCX file (24bit): %s\n", (std::string(folder ? folder : "") + name).c_str());
}

void Bitmap24Bit::DrawToBuffer16(int sx, int sy, int width, int height, uint16_t* destination, int dx, int dy, int dw,
                                 int dh, int destinationPitch) const {
  BlitRect r{sx, sy, width, height, dx, dy};
  // Clipping comes first because the loops below index both buffers without further checks.
  if (!destination || !ClipBlit(r, dw, dh, GetWidth(), GetHeight())) return;
  for (int row = 0; row < r.height; ++row) {
    // Three bytes a pixel: in a picture 10 wide, pixel (2, 1) starts at byte (1 x 10 + 2) x 3 =
    // 36.
    const uint8_t* from = GetPixels() + (size_t(r.sy + row) * GetWidth() + r.sx) * 3;
    // The pitch counts bytes, so rows are stepped on a byte pointer and r.dx is added only after
    // the cast back to 16-bit pixels.
    uint16_t* to = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(destination) +
                                               ptrdiff_t(r.dy + row) * destinationPitch) + r.dx;
    for (int i = 0; i < r.width; ++i, from += 3) to[i] = PixelFromRgb(from[2], from[1], from[0]);
  }
}

void Bitmap24Bit::DrawToBitmap16(int sx, int sy, int width, int height, Bitmap16Bit& destination, int dx,
                                 int dy) const {
  DrawToBuffer16(sx, sy, width, height, destination.GetPixels(), dx, dy, destination.GetWidth(),
                 destination.GetHeight(), destination.GetPitch());
}

void Bitmap24Bit::AdjustHsv(int x, int y, int width, int height, float targetHue, float hueAmount,
                            float saturationFactor, float valueFactor) {
  if (!ClipToPicture(x, y, width, height, GetWidth(), GetHeight())) return;
  for (int row = 0; row < height; ++row) {
    uint8_t* p = GetPixelAddress(x, y + row);
    for (int i = 0; i < width; ++i, p += 3) {
      AdjustHsvBytes(p[2], p[1], p[0], targetHue, hueAmount, saturationFactor, valueFactor);
    }
  }
}

// 8-bit pictures drawn through their palettes.
#include "game/resources/bitmap8.h"

#include "game/resources/bitmap16.h"
#include "game/resources/blit_clip.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// Draws pictures of one byte a pixel into 16-bit buffers by looking each index up in a palette.
// Plain drawing, transparent drawing and mask filling share one clipped loop, ForEachSourcePixel,
// and differ only in the small function they hand it. Bitmap816 draws from palette16_ alone;
// palette24_ takes effect once RebuildPalette16 or RefreshColors has converted it. Bitmap8Bit
// stores its pixels and 24-bit palette and has no drawing here.
Bitmap816::Bitmap816(int width, int height) : BytePicture(nullptr, 0, 1) { CopyPixelsIn(width, height, nullptr, 0); }

Bitmap816::Bitmap816(const char* name, int width, int height, const uint8_t* pixels, const TPalette16& palette,
                     int size)
    : BytePicture(name, kResourceBitmap8, 1) {
  SetPixels(width, height, pixels, palette, size);
}

Bitmap816::Bitmap816(const char* folder, const char* name) : BytePicture(name, kResourceBitmap8, 1) {
  std::fprintf(stderr, "Loading PCX file (8/16bit): %s\n", (std::string(folder ? folder : "") + name).c_str());
}

Bitmap816::~Bitmap816() = default;

// Sets the 16-bit colours only. palette24_ keeps what it held, and a later RebuildPalette16 or
// RefreshColors replaces the colours given here with ones made from it.
void Bitmap816::SetPixels(int width, int height, const uint8_t* pixels, const TPalette16& palette, int size) {
  CopyPixelsIn(width, height, pixels, size);
  palette16_ = palette;
}

// Calls plot with a reference to the destination pixel and the source index for each pixel left
// after clipping. With a null destination or an empty rectangle plot is not called.
template <typename Plot>
void Bitmap816::ForEachSourcePixel(int sx, int sy, int width, int height, uint16_t* destination, int dx, int dy,
                                   int dw, int dh, int destinationPitch, Plot plot) const {
  BlitRect r{sx, sy, width, height, dx, dy};
  if (!destination || !ClipBlit(r, dw, dh, GetWidth(), GetHeight())) return;
  for (int row = 0; row < r.height; ++row) {
    const uint8_t* from = GetPixels() + size_t(r.sy + row) * GetWidth() + r.sx;
    // destinationPitch is in bytes, so the row offset is applied before the pointer becomes one to
    // 16-bit pixels.
    uint16_t* to = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(destination) +
                                               ptrdiff_t(r.dy + row) * destinationPitch) + r.dx;
    for (int i = 0; i < r.width; ++i) plot(to[i], from[i]);
  }
}

void Bitmap816::DrawToBuffer(int sx, int sy, int width, int height, uint16_t* destination, int dx, int dy, int dw,
                             int dh, int destinationPitch, bool transparent) const {
  const uint16_t* colors = palette16_.GetColors();
  if (transparent) {
    // Index 0 writes the pixel's own value back, so the destination is read as well as written.
    ForEachSourcePixel(sx, sy, width, height, destination, dx, dy, dw, dh, destinationPitch,
                       [colors](uint16_t& to, uint8_t index) { to = index != 0 ? colors[index] : to; });
  } else {
    ForEachSourcePixel(sx, sy, width, height, destination, dx, dy, dw, dh, destinationPitch,
                       [colors](uint16_t& to, uint8_t index) { to = colors[index]; });
  }
}

void Bitmap816::DrawToBitmap16(int sx, int sy, int width, int height, Bitmap16Bit& destination, int dx, int dy,
                               bool transparent) const {
  DrawToBuffer(sx, sy, width, height, destination.GetPixels(), dx, dy, destination.GetWidth(),
               destination.GetHeight(), destination.GetPitch(), transparent);
}

void Bitmap816::FillMask(int sx, int sy, int width, int height, uint16_t* destination, int dx, int dy, int dw, int dh,
                         int destinationPitch, uint16_t colour) const {
  ForEachSourcePixel(sx, sy, width, height, destination, dx, dy, dw, dh, destinationPitch,
                     // A store on every pixel, so the loop runs on whole vectors.
                     [colour](uint16_t& to, uint8_t index) { to = index != 0 ? colour : to; });
}

void Bitmap816::FillMaskToScreen(int sx, int sy, int width, int height, uint16_t* destination, int dx, int dy,
                                 uint16_t colour) const {
  // The pitch is 800 pixels of two bytes; the destination must have room for 600 such rows, as
  // clipping trusts these sizes.
  FillMask(sx, sy, width, height, destination, dx, dy, 800, 600, 1600, colour);
}

// The temporary palette lives until the end of the statement, long enough for FromColors to read
// its colours.
void Bitmap816::RebuildPalette16() { palette16_.FromColors(TPalette16(palette24_).GetColors()); }

void Bitmap816::RefreshColors(bool boosted) {
  // The boost changes palette24_ itself, so it outlasts this call, and a further boosted refresh
  // starts from the already boosted colours.
  if (boosted) palette24_.AdjustHsv(-1.0f, -1.0f, 1.5f, 1.2f);
  RebuildPalette16();
}

Bitmap8Bit::Bitmap8Bit() : BytePicture(nullptr, 0, 1) {}

Bitmap8Bit::Bitmap8Bit(const char* name, int width, int height, const uint8_t* pixels, const TPalette24& palette,
                       int size)
    : BytePicture(name, kResourceBitmap8, 1) {
  SetPixels(width, height, pixels, palette, size);
}

Bitmap8Bit::Bitmap8Bit(const char* name, const char* folder) : BytePicture(name, kResourceBitmap8, 1) {
  std::fprintf(stderr, "Loading PCX file (8bit): %s\n", (std::string(folder ? folder : "") + name).c_str());
}

void Bitmap8Bit::SetPixels(int width, int height, const uint8_t* pixels, const TPalette24& palette, int size) {
  CopyPixelsIn(width, height, pixels, size);
  palette_ = palette;
}


// 8-bit pictures drawn through their palettes.
#include "game/resources/bitmap8.h"

#include "game/resources/bitmap16.h"
#include "game/resources/blit_clip.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Keeps at least width x height bytes whatever size was given, so drawing
// never reads past the pixels.
void copyPixels(std::vector<uint8_t>& to, int width, int height, const uint8_t* pixels, int size, int& dataSize,
                int& imageSize) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  imageSize = width * height;
  dataSize = size > 0 ? size : imageSize;
  to.assign(size_t(std::max(dataSize, imageSize)), 0);
  if (pixels) std::memcpy(to.data(), pixels, size_t(dataSize));
}
}  // namespace

Bitmap816::Bitmap816(int width, int height) : resource(nullptr, 0) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  imageSize_ = dataSize_ = width_ * height_;
  pixels_.assign(size_t(imageSize_), 0);
}

Bitmap816::Bitmap816(const char* name, int width, int height, const uint8_t* pixels, const TPalette16& palette,
                     int size)
    : resource(name, kResourceBitmap8) {
  SetPixels(width, height, pixels, palette, size);
}

Bitmap816::Bitmap816(const char* folder, const char* name) : resource(name, kResourceBitmap8) {
  std::fprintf(stderr, "Loading PCX file (8/16bit): %s\n", (std::string(folder ? folder : "") + name).c_str());
}

Bitmap816::~Bitmap816() = default;

void Bitmap816::SetPixels(int width, int height, const uint8_t* pixels, const TPalette16& palette, int size) {
  Free();
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  copyPixels(pixels_, width_, height_, pixels, size, dataSize_, imageSize_);
  palette16_ = palette;
}

void Bitmap816::Free() {
  pixels_.clear();
  pixels_.shrink_to_fit();
  dataSize_ = imageSize_ = width_ = height_ = 0;
}

template <typename Plot>
void Bitmap816::ForEachSourcePixel(int sx, int sy, int width, int height, uint16_t* destination, int dx, int dy,
                                   int dw, int dh, int destinationPitch, Plot plot) const {
  BlitRect r{sx, sy, width, height, dx, dy};
  if (!destination || !ClipBlit(r, dw, dh, width_, height_)) return;
  for (int row = 0; row < r.height; ++row) {
    const uint8_t* from = pixels_.data() + size_t(r.sy + row) * width_ + r.sx;
    uint16_t* to = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(destination) +
                                               ptrdiff_t(r.dy + row) * destinationPitch) + r.dx;
    for (int i = 0; i < r.width; ++i) plot(to[i], from[i]);
  }
}

void Bitmap816::DrawToBuffer(int sx, int sy, int width, int height, uint16_t* destination, int dx, int dy, int dw,
                             int dh, int destinationPitch, bool transparent) const {
  const uint16_t* colors = palette16_.GetColors();
  if (transparent) {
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
                     [colour](uint16_t& to, uint8_t index) {
                       if (index != 0) to = colour;
                     });
}

void Bitmap816::FillMaskToScreen(int sx, int sy, int width, int height, uint16_t* destination, int dx, int dy,
                                 uint16_t colour) const {
  FillMask(sx, sy, width, height, destination, dx, dy, 800, 600, 1600, colour);
}

void Bitmap816::RebuildPalette16() { palette16_.FromColors(TPalette16(palette24_).GetColors()); }

void Bitmap816::RefreshColors(bool boosted) {
  if (boosted) palette24_.AdjustHsv(-1.0f, -1.0f, 1.5f, 1.2f);
  RebuildPalette16();
}

Bitmap8Bit::Bitmap8Bit() : resource(nullptr, 0) {}

Bitmap8Bit::Bitmap8Bit(const char* name, int width, int height, const uint8_t* pixels, const TPalette24& palette,
                       int size)
    : resource(name, kResourceBitmap8) {
  SetPixels(width, height, pixels, palette, size);
}

Bitmap8Bit::Bitmap8Bit(const char* name, const char* folder) : resource(name, kResourceBitmap8) {
  std::fprintf(stderr, "Loading PCX file (8bit): %s\n", (std::string(folder ? folder : "") + name).c_str());
}

void Bitmap8Bit::SetPixels(int width, int height, const uint8_t* pixels, const TPalette24& palette, int size) {
  Free();
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  copyPixels(pixels_, width_, height_, pixels, size, dataSize_, imageSize_);
  palette_ = palette;
}

void Bitmap8Bit::Free() {
  pixels_.clear();
  dataSize_ = imageSize_ = width_ = height_ = 0;
}

int Bitmap8Bit::SavePcx(const char* name) const {
  std::fprintf(stderr, "STUB: Saving PCX file (8bit): %s\n", name ? name : "");
  return 0;
}

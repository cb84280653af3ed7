// The pixel storage shared by the pictures kept as bytes: 8-bit pictures
// (one palette index a pixel) and 24-bit pictures (blue, green, red), rows
// without padding.
#pragma once

#include "game/resources/resource.h"

#include <cstdint>
#include <vector>

class BytePicture : public resource {
 public:
  int GetDataSize() const { return dataSize_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  const uint8_t* GetPixels() const { return pixels_.data(); }
  uint8_t* GetPixels() { return pixels_.data(); }
  uint8_t* GetPixelAddress(int x, int y) { return pixels_.data() + (size_t(y) * width_ + x) * bytesPerPixel_; }
  // Sizes 0, pixels freed.
  void Free();

 protected:
  BytePicture(const char* name, int type, int bytesPerPixel) : resource(name, type), bytesPerPixel_(bytesPerPixel) {}
  // Frees the old pixels and copies size bytes in (the whole image when
  // size is 0; zeros when pixels is null). At least the whole image is
  // kept whatever size was given, so drawing never reads past the pixels.
  void CopyPixelsIn(int width, int height, const uint8_t* pixels, int size);

 private:
  int bytesPerPixel_;
  int dataSize_ = 0;
  int imageSize_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

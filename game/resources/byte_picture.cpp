// Pixel storage of the 8- and 24-bit pictures.
#include "game/resources/byte_picture.h"

#include <algorithm>
#include <cstring>

// Owns the pixel bytes: Free drops them and zeroes the sizes, and CopyPixelsIn calls it before
// sizing, zero-filling and copying.
void BytePicture::Free() {
  pixels_.clear();
  pixels_.shrink_to_fit();
  dataSize_ = imageSize_ = width_ = height_ = 0;
}

void BytePicture::CopyPixelsIn(int width, int height, const uint8_t* pixels, int size) {
  Free();
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  imageSize_ = width_ * height_ * bytesPerPixel_;
  dataSize_ = size > 0 ? size : imageSize_;
  // Given 10 bytes for a 4 x 4 one-byte image, 16 are kept and the last 6 stay zero.
  pixels_.assign(size_t(std::max(dataSize_, imageSize_)), 0);
  if (pixels) std::memcpy(pixels_.data(), pixels, size_t(dataSize_));
}

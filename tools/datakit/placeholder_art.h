// Placeholder pictures that show their own name: a gradient in a chosen
// hue, a light frame and the name in the middle, as an indexed picture
// with its palette or as 24-bit colours.
#pragma once

#include "tools/datakit/datakit.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace datakit {

struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;         // one palette index a pixel; 0 is never used
  std::array<uint8_t, 768> palette{};  // red, green, blue
};

// Red, green and blue bytes of a hue, saturation and value in [0, 1].
std::array<uint8_t, 3> colourOfHsv(float hue, float saturation, float value);

// The name in the largest size that fits, centred, as grey coverage.
GreyImage nameCoverage(const std::string& name, int width, int height);

IndexedPicture placeholder8(const std::string& name, int width, int height, float hue);
// Adds placeholder8's picture to the bitmap archive as an 8-bit picture
// entry under its name.
void addPicture8(const std::string& name, int width, int height, float hue);
// The same picture with the pixels outside the shape left transparent
// (index 0).
void addShapedPicture8(const std::string& name, int width, int height, float hue,
                       const std::function<bool(int x, int y)>& inside);
// Blue, green, red bytes, top row first.
std::vector<uint8_t> placeholder24(const std::string& name, int width, int height, float hue);

}  // namespace datakit

// Drawing the placeholder pictures.
#include "tools/datakit/placeholder_art.h"

#include "game/resources/hsv.h"
#include "tools/datakit/datakit.h"

#include <algorithm>
#include <cmath>

namespace datakit {
namespace {
// Palette layout of an indexed placeholder: 1-127 the background ramp,
// 128-254 the ink blended over the ramp's middle, 255 the frame.
constexpr int kRampFirst = 1;
constexpr int kRampCount = 127;
constexpr int kInkFirst = 128;
constexpr int kInkCount = 127;
constexpr int kFrame = 255;

std::array<uint8_t, 3> blend(const std::array<uint8_t, 3>& a, const std::array<uint8_t, 3>& b, float t) {
  std::array<uint8_t, 3> c{};
  for (int i = 0; i < 3; ++i) c[i] = static_cast<uint8_t>(std::lround(a[i] + (b[i] - a[i]) * t));
  return c;
}

bool onFrame(int x, int y, int width, int height) { return x < 2 || y < 2 || x >= width - 2 || y >= height - 2; }

float rampAt(int x, int y, int width, int height) {
  return static_cast<float>(x + y) / static_cast<float>(std::max(1, width + height - 2));
}
}  // namespace

GreyImage nameCoverage(const std::string& name, int width, int height) {
  GreyImage coverage(width, height);
  int size = std::max(8, std::min(height / 3, 48));
  while (size > 8) {
    TextRasteriser probe(size);
    if (probe.measure(name) <= width - 8 && probe.lineHeight() <= height - 4) break;
    --size;
  }
  TextRasteriser text(size);
  text.draw(coverage, (width - text.measure(name)) / 2, (height - text.lineHeight()) / 2, name);
  return coverage;
}

std::array<uint8_t, 3> colourOfHsv(float hue, float saturation, float value) {
  std::array<uint8_t, 3> c{};
  HsvToBytes(hue, saturation, value, c[0], c[1], c[2]);
  return c;
}

IndexedPicture placeholder8(const std::string& name, int width, int height, float hue) {
  IndexedPicture picture;
  picture.width = width;
  picture.height = height;
  const std::array<uint8_t, 3> white{255, 255, 255};
  for (int i = 0; i < kRampCount; ++i) {
    auto c = colourOfHsv(hue, 0.7f, 0.25f + 0.5f * static_cast<float>(i) / (kRampCount - 1));
    std::copy(c.begin(), c.end(), picture.palette.begin() + (kRampFirst + i) * 3);
  }
  auto middle = colourOfHsv(hue, 0.7f, 0.5f);
  for (int i = 0; i < kInkCount; ++i) {
    auto c = blend(middle, white, static_cast<float>(i + 1) / kInkCount);
    std::copy(c.begin(), c.end(), picture.palette.begin() + (kInkFirst + i) * 3);
  }
  std::copy(white.begin(), white.end(), picture.palette.begin() + kFrame * 3);

  GreyImage coverage = nameCoverage(name, width, height);
  picture.pixels.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t ink = coverage.at(x, y);
      int index;
      if (onFrame(x, y, width, height)) {
        index = kFrame;
      } else if (ink > 0) {
        index = kInkFirst + ink * (kInkCount - 1) / 255;
      } else {
        index = kRampFirst + static_cast<int>(rampAt(x, y, width, height) * (kRampCount - 1));
      }
      picture.pixels[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(index);
    }
  }
  return picture;
}

std::vector<uint8_t> placeholder24(const std::string& name, int width, int height, float hue) {
  GreyImage coverage = nameCoverage(name, width, height);
  const std::array<uint8_t, 3> white{255, 255, 255};
  std::vector<uint8_t> bgr(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::array<uint8_t, 3> c;
      if (onFrame(x, y, width, height)) {
        c = white;
      } else {
        c = colourOfHsv(hue, 0.7f, 0.25f + 0.5f * rampAt(x, y, width, height));
        c = blend(c, white, coverage.at(x, y) / 255.0f);
      }
      uint8_t* p = &bgr[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = c[2], p[1] = c[1], p[2] = c[0];
    }
  }
  return bgr;
}

}  // namespace datakit

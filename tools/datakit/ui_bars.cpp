// The slider tracks and the resource bars of the adventure and kingdom
// screens. A bar's background is drawn in the player-colour entries
// (224-255) so that it takes the shown player's colour; each resource has a
// small box of its own colour where the bar's clickable picture lies.
#include "game/resources/palette.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/placeholder_art.h"

#include <string>

namespace datakit {
namespace {

struct BarShape {
  const char* name;
  int width;
  int firstAmountX;
  int amountStep;
  int pictureWidth;
};

constexpr int kBarHeight = 22;
constexpr int kBoxFirst = 1;  // palette entries of the seven resource boxes
constexpr int kOutline = 16;

IndexedPicture resourceBar(const BarShape& shape) {
  IndexedPicture art;
  art.width = shape.width;
  art.height = kBarHeight;
  art.pixels.assign(static_cast<size_t>(shape.width) * kBarHeight, 0);
  for (int i = 0; i < kPlayerColorCount; ++i) {
    const auto grey = static_cast<uint8_t>(60 + i * 5);
    for (int c = 0; c < 3; ++c) art.palette[(kFirstPlayerColorEntry + i) * 3 + c] = grey;
  }
  for (int i = 0; i < 7; ++i) {
    auto colour = colourOfHsv(static_cast<float>(i) / 7.0f, 0.8f, 0.9f);
    for (int c = 0; c < 3; ++c) art.palette[(kBoxFirst + i) * 3 + c] = colour[c];
  }
  for (int y = 0; y < kBarHeight; ++y) {
    for (int x = 0; x < shape.width; ++x) {
      // A vertical ramp through the player's colours.
      art.pixels[static_cast<size_t>(y) * shape.width + x] =
          static_cast<uint8_t>(kFirstPlayerColorEntry + 8 + y * 16 / kBarHeight);
    }
  }
  for (int i = 0; i < 7; ++i) {
    const int right = shape.firstAmountX + i * shape.amountStep - 3;
    const int left = right - shape.pictureWidth + 5;
    for (int y = 4; y < kBarHeight - 4; ++y) {
      for (int x = left; x < right; ++x) {
        const bool edge = y == 4 || y == kBarHeight - 5 || x == left || x == right - 1;
        art.pixels[static_cast<size_t>(y) * shape.width + x] = static_cast<uint8_t>(edge ? kOutline : kBoxFirst + i);
      }
    }
  }
  return art;
}

void addBarPictures(Kit&) {
  // Tracks longer than any slider: drawing cuts them to the slider.
  addIndexedPicture8("slider.pcx", placeholder8("slider", 800, 16, 0.55f));
  addIndexedPicture8("sliderV.pcx", placeholder8("V", 16, 600, 0.55f));
  addIndexedPicture8("aresbar.pcx", resourceBar({"aresbar.pcx", 794, 37, 84, 30}));
  addIndexedPicture8("kresbar.pcx", resourceBar({"kresbar.pcx", 738, 29, 76, 26}));
}
DATAKIT_STEP(115, addBarPictures);

}  // namespace
}  // namespace datakit

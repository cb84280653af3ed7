// Pictures for the border widgets: "plcolbar.pcx", a bar drawn in the
// player-colour entries 224-255 (a grey ramp until a player's colours are
// copied in) over a light rim, with transparent rounded corners (index 0),
// so a bitmap border shows both its transparency and a player's colours;
// and "AdvOpts.pcx" and "SysOpBck.pcx", the adventure and system options'
// backgrounds, in those entries.
#include "game/resources/palette.h"
#include "game/resources/picture_entry.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/lod_archives.h"
#include "tools/datakit/placeholder_art.h"

#include <algorithm>

namespace datakit {
namespace {

constexpr int kBarWidth = 128;
constexpr int kBarHeight = 32;
constexpr int kCorner = 6;
constexpr int kRim = 3;

bool outsideCorner(int x, int y) {
  const int cx = x < kCorner ? kCorner : x >= kBarWidth - kCorner ? kBarWidth - kCorner - 1 : x;
  const int cy = y < kCorner ? kCorner : y >= kBarHeight - kCorner ? kBarHeight - kCorner - 1 : y;
  const int dx = x - cx, dy = y - cy;
  return dx * dx + dy * dy > kCorner * kCorner;
}

void addPlayerColourBar() {
  IndexedPicture art = placeholder8("plcolbar.pcx", kBarWidth, kBarHeight, 0.12f);
  PictureEntry entry;
  entry.width = kBarWidth;
  entry.height = kBarHeight;
  entry.pixels.resize(size_t(kBarWidth) * kBarHeight);
  entry.palette = art.palette;
  for (int i = 0; i < kPlayerColorCount; ++i) {
    const uint8_t grey = static_cast<uint8_t>(40 + i * 6);
    std::fill_n(entry.palette.begin() + (kFirstPlayerColorEntry + i) * 3, 3, grey);
  }
  for (int y = 0; y < kBarHeight; ++y) {
    for (int x = 0; x < kBarWidth; ++x) {
      uint8_t& p = entry.pixels[size_t(y) * kBarWidth + x];
      if (outsideCorner(x, y)) {
        p = 0;
      } else if (x < kRim || y < kRim || x >= kBarWidth - kRim || y >= kBarHeight - kRim) {
        p = art.pixels[size_t(y) * kBarWidth + x];
      } else {
        p = static_cast<uint8_t>(kFirstPlayerColorEntry + (x - kRim) * kPlayerColorCount / (kBarWidth - 2 * kRim));
      }
    }
  }
  ByteWriter out;
  entry.write(out, 1);
  addEntry(bitmapArchive(), "plcolbar.pcx", out.data());
}

// A background shown in the player's colours (the adventure options', the
// system options'): the placeholder's name and frame over a field of the
// player-colour entries, so that the window's tint shows. Its ink is
// squeezed below the player entries.
void addPlayerColourPicture(const char* name, int width, int height, float hue) {
  constexpr int kInkFirst = 128, kInkLast = kFirstPlayerColorEntry - 1;
  IndexedPicture art = placeholder8(name, width, height, hue);
  PictureEntry entry;
  entry.width = width;
  entry.height = height;
  entry.pixels.resize(size_t(width) * height);
  entry.palette = art.palette;
  for (int i = kInkFirst; i <= kInkLast; ++i) {
    const int from = kInkFirst + (i - kInkFirst) * (255 - kInkFirst) / (kInkLast - kInkFirst);
    std::copy_n(art.palette.begin() + from * 3, 3, entry.palette.begin() + i * 3);
  }
  for (int i = 0; i < kPlayerColorCount; ++i) {
    const uint8_t grey = static_cast<uint8_t>(40 + i * 6);
    std::fill_n(entry.palette.begin() + (kFirstPlayerColorEntry + i) * 3, 3, grey);
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t from = art.pixels[size_t(y) * width + x];
      uint8_t& p = entry.pixels[size_t(y) * width + x];
      if (from < kInkFirst) {
        p = static_cast<uint8_t>(kFirstPlayerColorEntry + y * kPlayerColorCount / height);
      } else {
        p = static_cast<uint8_t>(kInkFirst + (from - kInkFirst) * (kInkLast - kInkFirst) / (255 - kInkFirst));
      }
    }
  }
  ByteWriter out;
  entry.write(out, 1);
  addEntry(bitmapArchive(), name, out.data());
}

void writeWidgetPictures(Kit&) {
  addPlayerColourBar();
  addPlayerColourPicture("AdvOpts.pcx", 289, 387, 0.55f);
  addPlayerColourPicture("SysOpBck.pcx", 481, 487, 0.30f);
}
DATAKIT_STEP(111, writeWidgetPictures);

}  // namespace
}  // namespace datakit

// Turning drawn canvases into the palette pictures the formats hold: the
// colours of all frames of one picture share one palette, chosen by median
// cut into the entries the layout leaves free, while entries with a meaning
// of their own (special codes, radar colours, player colours, cycled
// colours) keep it.
#pragma once

#include "tools/datakit/canvas.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace datakit {

struct PaletteLayout {
  // The entries the pictures' own colours may take.
  int first = 10;
  int last = 255;
  // Entries inside [first, last] the colours leave alone (cycled ranges,
  // player colours), inclusive.
  std::vector<std::pair<int, int>> reserved = {};
  // Entries given a colour of their own (0xRRGGBB).
  std::vector<std::pair<int, uint32_t>> fixed = {};
  // Where nothing is drawn: index 0 (transparent) unless the shadow or
  // owner plane covers it.
  bool transparent = true;
  // What the owner plane makes of a pixel: the sprite outline code, or a
  // player-colour entry 224-255 by the plane's coverage (a picture shown in
  // a player's colours).
  bool ownerAsPlayerColours = false;
};

struct IndexedArt {
  std::array<uint8_t, 768> palette{};
  std::vector<std::vector<uint8_t>> frames;  // one index a pixel, top row first
};

// Every canvas as indices of one palette.
IndexedArt toIndexed(const std::vector<const Canvas*>& frames, const PaletteLayout& layout);
IndexedArt toIndexed(const Canvas& frame, const PaletteLayout& layout);

// Red, green, blue bytes of each pixel (no alpha: a missing alpha is black).
std::vector<uint8_t> toRgb(const Canvas& canvas);

}  // namespace datakit

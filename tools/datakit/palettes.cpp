// The palettes of the bitmap archive: the game palette (text colours and a
// colour cube), the player colours (32 shades for each of the eight
// players, in colour order) and the default palette (a grey ramp).
#include "game/resources/palette.h"
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/lod_archives.h"
#include "tools/datakit/placeholder_art.h"

namespace datakit {
namespace {

void setEntry(PaletteEntry& palette, int index, const std::array<uint8_t, 3>& rgb) {
  palette.entries[index * 4] = rgb[0];
  palette.entries[index * 4 + 1] = rgb[1];
  palette.entries[index * 4 + 2] = rgb[2];
}

void addPalette(const char* name, const PaletteEntry& palette) {
  ByteWriter out;
  palette.write(out);
  addEntry(bitmapArchive(), name, out.data());
}

PaletteEntry gamePalette() {
  PaletteEntry palette;
  // Entries 10-39: the text colours (colour c is entry c + 9), light to dark.
  const std::array<uint8_t, 3> text[] = {{255, 255, 255}, {255, 231, 148}, {181, 181, 181}, {255, 214, 0},
                                         {255, 255, 255}, {0, 0, 0},       {214, 165, 82},  {255, 132, 0}};
  for (int i = 0; i < 30; ++i) setEntry(palette, 10 + i, text[i % 8]);
  // Entries 40-255: a 6 x 6 x 6 colour cube.
  int index = 40;
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) {
        setEntry(palette, index++, {uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51)});
      }
    }
  }
  // The map draws an object's owner in entry 64 + player, a neutral one in 63.
  setEntry(palette, 63, {200, 200, 192});
  for (int player = 0; player < kPlayerCount; ++player) {
    const uint32_t hex = PlayerColourHex(player);
    setEntry(palette, 64 + player, {uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex)});
  }
  return palette;
}

PaletteEntry playerPalette() {
  // Red, blue, tan, green, orange, purple, teal, pink.
  const float hues[kPlayerCount] = {0.0f, 0.62f, 0.09f, 0.33f, 0.07f, 0.78f, 0.5f, 0.92f};
  const float saturations[kPlayerCount] = {0.9f, 0.9f, 0.45f, 0.9f, 0.95f, 0.8f, 0.9f, 0.6f};
  PaletteEntry palette;
  for (int player = 0; player < kPlayerCount; ++player) {
    for (int shade = 0; shade < kPlayerColorCount; ++shade) {
      float value = 0.2f + 0.8f * static_cast<float>(shade) / (kPlayerColorCount - 1);
      setEntry(palette, player * kPlayerColorCount + shade, colourOfHsv(hues[player], saturations[player], value));
    }
  }
  return palette;
}

PaletteEntry defaultPalette() {
  PaletteEntry palette;
  for (int i = 0; i < 256; ++i) setEntry(palette, i, {uint8_t(i), uint8_t(i), uint8_t(i)});
  return palette;
}

void writePalettes(Kit&) {
  addPalette("game.pal", gamePalette());
  addPalette("Players.pal", playerPalette());
  addPalette("default.pal", defaultPalette());
}
DATAKIT_STEP(100, writePalettes);

}  // namespace
}  // namespace datakit

// The puzzle map's 384 piece pictures "puz<set><pp>.pcx": each set's
// 592 x 544 area cut by the game's own piece table (every pixel goes to the
// nearest piece at or above and left of it), each piece a tinted tile with
// a dark rim where it meets its neighbours, transparent (index 0) outside
// its own pixels, its picture starting at the piece's position.
#include "game/resources/picture_entry.h"
#include "game/state/puzzle_pieces.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/lod_archives.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace datakit {
namespace {

constexpr int kRimIndex = 1;
constexpr int kFirstShade = 2;
constexpr int kShades = 8;

// Each set in a hue of its own: dark rim, then a light-to-dark ramp.
std::array<uint8_t, PictureEntry::kPaletteSize> piecePalette(int kind) {
  std::array<uint8_t, PictureEntry::kPaletteSize> palette{};
  const double hue = kind / 8.0 * 6.28318;
  const double tint[3] = {0.5 + 0.5 * std::cos(hue), 0.5 + 0.5 * std::cos(hue - 2.094), 0.5 + 0.5 * std::cos(hue + 2.094)};
  for (int channel = 0; channel < 3; ++channel) {
    palette[kRimIndex * 3 + channel] = static_cast<uint8_t>(30 + 30 * tint[channel]);
    for (int shade = 0; shade < kShades; ++shade) {
      const double light = 0.95 - 0.05 * shade;
      const double value = 255 * light * (0.72 + 0.28 * tint[channel]);
      palette[(kFirstShade + shade) * 3 + channel] = static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
    }
  }
  return palette;
}

void writePuzzlePieces(Kit&) {
  for (int kind = 0; kind < kPuzzleKinds; ++kind) {
    // The owner of every pixel of the area, from the area's top-left.
    std::vector<uint8_t> owner(static_cast<size_t>(kPuzzleAreaWidth) * kPuzzleAreaHeight);
    for (int y = 0; y < kPuzzleAreaHeight; ++y) {
      for (int x = 0; x < kPuzzleAreaWidth; ++x) {
        owner[static_cast<size_t>(y) * kPuzzleAreaWidth + x] =
            static_cast<uint8_t>(PuzzlePieceAt(kind, x + kPuzzleAreaLeft, y + kPuzzleAreaTop));
      }
    }
    auto ownerAt = [&owner](int x, int y) {
      if (x < 0 || y < 0 || x >= kPuzzleAreaWidth || y >= kPuzzleAreaHeight) return -1;
      return static_cast<int>(owner[static_cast<size_t>(y) * kPuzzleAreaWidth + x]);
    };
    const auto palette = piecePalette(kind);
    for (int piece = 0; piece < kPuzzlePieceTotal; ++piece) {
      const int left = PuzzlePieceX(kind, piece) - kPuzzleAreaLeft;
      const int top = PuzzlePieceY(kind, piece) - kPuzzleAreaTop;
      int right = left, bottom = top;
      for (int y = top; y < kPuzzleAreaHeight; ++y) {
        for (int x = left; x < kPuzzleAreaWidth; ++x) {
          if (ownerAt(x, y) != piece) continue;
          right = std::max(right, x);
          bottom = std::max(bottom, y);
        }
      }
      PictureEntry entry;
      entry.width = right - left + 1;
      entry.height = bottom - top + 1;
      entry.palette = palette;
      entry.pixels.assign(static_cast<size_t>(entry.width) * static_cast<size_t>(entry.height), 0);
      for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
          if (ownerAt(x, y) != piece) continue;
          const bool rim = ownerAt(x - 1, y) != piece || ownerAt(x + 1, y) != piece || ownerAt(x, y - 1) != piece ||
                           ownerAt(x, y + 1) != piece;
          // A soft diagonal grain, lighter towards the piece's corner.
          const int shade = ((x - left) + (y - top)) / 24 % kShades;
          entry.pixels[static_cast<size_t>(y - top) * static_cast<size_t>(entry.width) + (x - left)] =
              static_cast<uint8_t>(rim ? kRimIndex : kFirstShade + shade);
        }
      }
      entry.dataSize = static_cast<uint32_t>(entry.pixels.size());
      ByteWriter out;
      entry.write(out, 1);
      char name[32];
      std::snprintf(name, sizeof name, "puz%s%02d.pcx", gPuzzleKindNames[kind], piece);
      addEntry(bitmapArchive(), name, out.data());
    }
  }
}
DATAKIT_STEP(112, writePuzzlePieces);

}  // namespace
}  // namespace datakit

// Writing the kit's DEF sprites from drawn frames: one palette for the
// whole sprite, frame names unique across the archive, each frame coded in
// the sprite's kind.
#pragma once

#include "tools/datakit/indexed_art.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

struct DrawnSprite {
  std::string name;
  int type = 0;
  int width = 0;
  int height = 0;
  int kind = 1;  // the frames' coding, 0-3
  // Frames per group index; an empty group is left out. Each frame is
  // width x height canvases of the same size.
  std::vector<std::vector<Canvas>> groups;
};

// The DEF's bytes, its colours chosen by the layout.
std::vector<uint8_t> EncodeDrawnSprite(const DrawnSprite& sprite, const PaletteLayout& layout);
// The same from frames already turned into indices (width x height each).
std::vector<uint8_t> EncodeIndexedSprite(const std::string& name, int type, int width, int height, int kind,
                                         const std::array<uint8_t, 768>& palette,
                                         const std::vector<std::vector<std::vector<uint8_t>>>& groups);
// Adds the sprite to the sprite archive.
void AddDrawnSprite(const DrawnSprite& sprite, const PaletteLayout& layout);

// A frame name unique across the archive: the sprite's stem, the group and
// the frame; a repeat stops the generator.
std::string UniqueFrameName(const std::string& defName, int group, int frame);

}  // namespace datakit

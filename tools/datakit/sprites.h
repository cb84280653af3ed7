// Sprites other generator steps add to the sprite archive, and the way
// every painted sprite is made: a painter draws each frame of each group.
#pragma once

#include "tools/datakit/indexed_art.h"

#include <functional>
#include <string>
#include <vector>

namespace datakit {

// Draws frame f of group g into the canvas (the sprite's size).
using FramePainter = std::function<void(Canvas& canvas, int group, int frame)>;

// A sprite of the type, size and frame coding with that many frames per
// group index (0 leaves the group out), each drawn by the painter; the
// captions and icons drawn are logged for the sprite.
void addPaintedSprite(const std::string& name, int type, int width, int height, int kind,
                      const std::vector<int>& framesPerGroup, const FramePainter& paint,
                      const PaletteLayout& layout = {});

// Where a map object's picture stands in its footprint (rows from top to
// bottom as a template draws them, 'V' and 'W' its entrance cells): on
// the foot of the lowest row with an entrance, centred over that row's
// entrance cells, as wide as the footprint allows around them and at
// least two cells (what falls beyond the footprint is cut). A hero clicks
// the picture where the object is visited.
struct standingBox {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};
standingBox StandingBox(const std::vector<std::string>& footprint);

// A map object's DEF sprite of the footprint, 32 pixels a cell, with that
// many frames in its first group (more than one animates it), showing the
// object of the kind and subtype standing on its entrance.
void addMapObjectSprite(const std::string& name, int kind, int subtype, const std::vector<std::string>& footprint,
                        int frames);

// A button of the kit's button table.
void addButtonSprite(const std::string& name);

}  // namespace datakit

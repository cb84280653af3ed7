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

// A map object's DEF sprite of the given footprint, 32 pixels a cell, with
// that many frames in its first group (more than one animates it), showing
// the object of the kind and subtype.
void addMapObjectSprite(const std::string& name, int kind, int subtype, int widthCells, int heightCells,
                        int frames);

// A button of the kit's button table.
void addButtonSprite(const std::string& name);

}  // namespace datakit

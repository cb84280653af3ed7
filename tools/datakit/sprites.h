// Sprites other generator steps add to the sprite archive.
#pragma once

#include <string>

namespace datakit {

// A map object's DEF sprite of the given footprint, 32 pixels a cell, with
// that many frames in its first group (more than one animates it).
void addMapObjectSprite(const std::string& name, int widthCells, int heightCells, int frames);

}  // namespace datakit

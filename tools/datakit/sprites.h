// Sprites other generator steps add to the sprite archive.
#pragma once

#include <string>

namespace datakit {

// A map object's DEF sprite of the given footprint, 32 pixels a cell, with
// that many frames in its first group (more than one animates it).
void addMapObjectSprite(const std::string& name, int widthCells, int heightCells, int frames);

// An interface sprite of one group with that many frames, each showing its
// number.
void addInterfaceSprite(const std::string& name, int width, int height, int frames);
// A sprite of one group whose frames are cut to an ellipse (a town
// building), each showing its number.
void addRoundSprite(const std::string& name, int width, int height, int frames);

}  // namespace datakit

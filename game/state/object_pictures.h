// The sprites of map objects whose picture the game chooses itself: an
// artifact's, a monster's by its creature, a resource's, a dug hole's by
// the ground and a town's by its type and fortification. The data kit
// draws a sprite for each of these names.
#pragma once

#include <string>

inline constexpr int kCreaturesWithMapSprites = 118;
inline constexpr int kResourcePictures = 7;
inline constexpr int kHoleTerrains = 10;
inline constexpr int kTownPictureTypes = 8;

// "ava%04d.def" for artifacts 0-126; empty for any other id.
std::string ArtifactMapSpriteName(int artifact);
// The monster sprite of creatures 0-117; empty for any other.
const char* CreatureMapSpriteName(int creature);
// Resources 0-6; empty for any other.
const char* ResourceMapSpriteName(int resource);
// Terrains 0-7; empty for water, rock (where nothing is dug) and any other.
const char* HoleSpriteName(int terrain);

// A town without a fort, with a fort, citadel or castle, or with a capitol.
enum class townPicture { Plain = 0, Fortified = 1, Capitol = 2 };
// Types 0-7; empty for any other.
const char* TownPictureName(int townType, townPicture state);

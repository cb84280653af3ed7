// What the town screen draws for each town type: the buildings' sprite,
// outline and zone names, their drawing order, the type's background and
// music, and the geometry of every building (animation kind and place),
// which comes from "townview.txt".
#pragma once

#include "game/town/town_record.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

// The building area above the town screen's panel.
inline constexpr int kTownViewWidth = 800;
inline constexpr int kTownViewHeight = 374;
// "townview.txt": one row of (kind, x, y) per type and building, types in
// order, buildings 0-43 within a type.
inline constexpr int kTownViewRows = kTownTypes * kBuildingCount;

// Where a building is drawn and how it animates: kind 0 one frame, 1 or 2
// a frame the screen chooses, 3 or more that many frames looping.
struct townViewPlace {
  uint8_t kind = 0;
  int16_t x = 0;
  int16_t y = 0;
};

// The first town type's geometry for pictures drawn to fit it, until the
// data file is read (the kit's file places its own pictures apart from one
// another and takes the animation kinds from here).
extern const std::array<townViewPlace, kBuildingCount> kFirstTypeViewGeometry;
// The geometry of every type as loaded.
extern std::array<std::array<townViewPlace, kBuildingCount>, kTownTypes> gTownViewGeometry;

// Reads "townview.txt"; false (after a report) for a short table, a kind
// outside 0-255 or a place outside the building area.
bool LoadTownViewTable();
// The place of a row of the table, or false when the values are out of range.
bool ParseTownViewPlace(int64_t kind, int64_t x, int64_t y, townViewPlace* place);

// The four-letter prefix of the type's building sprites ("TBCs" ...).
const char* TownViewPrefix(int townType);
// The building's picture code ("mage" ... "up_6").
const char* TownBuildingCode(int building);
// The building's sprite name without extension: prefix and code.
std::string TownBuildingSpriteName(int townType, int building);
// The outline picture's name without extension; null when it has none.
const char* TownOutlineName(int townType, int building);
// The zone picture's name: the outline's with its second letter 'Z'; empty
// when the building has no outline.
std::string TownZoneName(int townType, int building);
// The buildings the type draws, back to front.
std::span<const int8_t> TownDrawOrder(int townType);
// The type's background picture ("%sBack.pcx" of the prefix) and music.
std::string TownBackgroundName(int townType);
const char* TownMusicTrack(int townType);

// The kit's scenario maps, built in memory: the templates of every map
// object kind the maps use (each with its own sprite and mask entry), and
// the maps themselves, made the same way on every run. The data kit writes
// them; tests build them again to compare a loaded map with what it was
// made from.
#pragma once

#include "game/state/scenario_map.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// A map object template of the kit. Its footprint is drawn as rows from
// top to bottom, columns from left to right, the anchor bottom right:
// '.' passable, 'X' blocks, 'V' a passable entrance, 'W' a blocking one.
struct KitTemplate {
  std::string sprite;  // "k<kind>s<subtype>.def"
  int kind = 0;
  int subtype = 0;
  std::vector<std::string> shape;
  bool flat = false;
  int frames = 1;  // more than one animates the cells it covers
  // How many a map of every kind scatters at random: none of those placed
  // apart (towns, heroes, boats, ...) or only where a map lays them out.
  int scattered = 1;

  int width() const { return static_cast<int>(shape.front().size()); }
  int height() const { return static_cast<int>(shape.size()); }
  uint64_t passMask() const;
  uint64_t visitMask() const;
  // The masks kept beside the size in the ".msk" entry: the cells that
  // show a piece of the picture and those that cast a piece of its shadow
  // (the kit's pictures cover their whole footprint).
  uint64_t maskA() const { return footprintMask(); }
  uint64_t maskB() const { return footprintMask(); }
  uint64_t footprintMask() const;
  // The template as a scenario file holds it, with the size and masks of
  // its mask entry filled in too.
  objectTemplate toTemplate() const;
};

// Every template the kit's maps use.
const std::vector<KitTemplate>& KitTemplates();

// The file names of the kit's maps, in "maps/".
std::vector<std::string> KitMapNames();
// Beside the playable maps: one of the older format 13 (a copy of
// "test.qzm" under another name).
inline constexpr const char* kOlderFormatMapName = "older.qzm";
inline constexpr int32_t kOlderFormatId = 13;
// The map of that name; an unknown name gives an empty map.
scenarioMap BuildKitMap(const std::string& fileName);

}  // namespace datakit

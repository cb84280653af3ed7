// The leading part of the hero and boat records: where the occupant stands
// and, while it is stamped on its cell, what the cell held before it came,
// so that the object underneath (a town, a mine, a resource) comes back
// when it leaves.
#pragma once

#include "game/state/map_point.h"

#include <cstdint>

class ByteReader;
class ByteWriter;
struct mine;
struct town;

// The sprite group of a hero's or boat's facing 0-7: mirrored directions
// share a group (1 and 7, 3 and 5; 2, 6 and any other value give 2).
int FacingSpriteGroup(int facing);

struct mapOccupant {
  static constexpr int kSavedSize = 19;

  int16_t x = -1;
  int16_t y = -1;
  int16_t level = -1;
  uint8_t isPlaced = 0;
  // The cell it was stamped on; leaving uses this copy, not x, y, level.
  mapPoint placedAt;
  int32_t savedObjectKind = 0;
  uint8_t savedObjectFlag = 0;   // the cell's entrance flag, 0 or 1
  int32_t savedObjectIndex = 0;  // the cell's value word

  void Clear() { *this = mapOccupant(); }

  // Stamps the occupant on the cell at (x, y, level) of gGame's map as
  // object kind 34 (hero) or 8 (boat) with the given index, keeping what
  // the cell held; a town underneath gets the index as its visiting hero.
  // Nothing when already placed, or when the position lies outside the map.
  void PlaceOnMap(int kind, int index);
  // Puts back what the cell held; a town underneath loses its visiting
  // hero. Nothing when not placed.
  void RemoveFromMap();

  // The town or mine the occupant covers on its cell; null when it covers
  // none, or when the saved index names no record.
  town* GetTownUnder() const;
  mine* GetMineUnder() const;

  // The 19-byte saved form that heroes and boats begin with: x, y, level,
  // the placed flag, the packed cell and what the cell held; read is false
  // on a short read.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// Stamping heroes and boats on their cells and lifting them off again.
#include "game/state/map_occupant.h"

#include "game/state/game.h"

namespace {

town* townAt(int index) {
  if (index < 0 || static_cast<size_t>(index) >= gGame->towns.size()) return nullptr;
  return &gGame->towns[static_cast<size_t>(index)];
}

}  // namespace

void mapOccupant::PlaceOnMap(int kind, int index) {
  if (isPlaced) return;
  mapCell* cell = gGame->map.CellAt(x, y, level);
  if (!cell) return;
  placedAt = mapPoint::Pack(x, y, level);
  isPlaced = 1;
  savedObjectKind = cell->kind;
  savedObjectFlag = cell->HasFlag(kCellEntrance) ? 1 : 0;
  savedObjectIndex = static_cast<int32_t>(cell->value);
  cell->kind = kind;
  cell->SetFlag(kCellEntrance, true);
  cell->value = static_cast<uint32_t>(index);
  if (savedObjectKind == kObjectTown && savedObjectFlag) {
    if (town* under = townAt(savedObjectIndex)) under->visitingHero = static_cast<int8_t>(index);
  }
}

void mapOccupant::RemoveFromMap() {
  if (!isPlaced) return;
  isPlaced = 0;
  mapCell* cell = gGame->map.CellAt(placedAt.x(), placedAt.y(), placedAt.level());
  if (!cell) return;
  cell->kind = savedObjectKind;
  cell->SetFlag(kCellEntrance, savedObjectFlag != 0);
  cell->value = static_cast<uint32_t>(savedObjectIndex);
  if (savedObjectKind == kObjectTown && savedObjectFlag) {
    if (town* under = townAt(savedObjectIndex)) under->visitingHero = -1;
  }
}

// Stamping heroes and boats on their cells and lifting them off again.
#include "game/state/map_occupant.h"

#include "game/state/game.h"
#include "zanthe/byte_io.h"

namespace {

// Stamps a hero or boat over a cell's summary and puts the covered summary back when it leaves.
// PlaceOnMap saves the cell's kind, entrance flag and value before writing its own, and
// RemoveFromMap returns them; isPlaced makes a repeat of either call do nothing. The saved fields
// also tell GetTownUnder and GetMineUnder what lies beneath, through lookups that give null for an
// index out of range.
town* townAt(int index) {
  if (index < 0 || static_cast<size_t>(index) >= gGame->towns.size()) return nullptr;
  return &gGame->towns[static_cast<size_t>(index)];
}

mine* mineAt(int index) {
  if (index < 0 || static_cast<size_t>(index) >= gGame->mines.size()) return nullptr;
  return &gGame->mines[static_cast<size_t>(index)];
}

}  // namespace

int FacingSpriteGroup(int facing) {
  // Facings f and 8 - f share a group, as 3 and 5 do; 2, 6 and any value outside 0 to 7 fall to
  // group 2.
  switch (facing) {
    case 0: return 0;
    case 1:
    case 7: return 1;
    case 3:
    case 5: return 3;
    case 4: return 4;
    default: return 2;
  }
}

void mapOccupant::PlaceOnMap(int kind, int index) {
  if (isPlaced) return;
  mapCell* cell = gGame->map.CellAt(x, y, level);
  if (!cell) return;
  // Removal goes by this stored position, so it finds the stamped cell even if x and y have
  // changed since.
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

town* mapOccupant::GetTownUnder() const {
  if (savedObjectKind != kObjectTown || !savedObjectFlag) return nullptr;
  return townAt(savedObjectIndex);
}

mine* mapOccupant::GetMineUnder() const {
  if (savedObjectKind != kObjectMine || !savedObjectFlag) return nullptr;
  return mineAt(savedObjectIndex);
}

bool mapOccupant::read(ByteReader& reader) {
  x = reader.i16();
  y = reader.i16();
  level = reader.i16();
  isPlaced = reader.u8();
  placedAt.read(reader);
  savedObjectKind = reader.i32();
  savedObjectFlag = reader.u8();
  savedObjectIndex = reader.i32();
  // The fields follow the order write uses. A short read is reported only here, after the members
  // have been assigned.
  return reader.ok();
}

void mapOccupant::write(ByteWriter& writer) const {
  writer.i16(x);
  writer.i16(y);
  writer.i16(level);
  writer.u8(isPlaced);
  placedAt.write(writer);
  writer.i32(savedObjectKind);
  writer.u8(savedObjectFlag);
  writer.i32(savedObjectIndex);
}

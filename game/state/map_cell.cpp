// Cell queries that look through a standing hero or boat to the object
// underneath.
#include "game/state/map_cell.h"

#include "game/state/game.h"
#include "game/state/turn_state.h"

bool IsOwnableObjectType(int kind) {
  switch (kind) {
    case 17: case 20: case 33: case 42: case 53: case 77: case 87: case 98:
      return true;
    default:
      return false;
  }
}

namespace {

// The occupant standing on a hero or boat cell; null on other cells, when
// the cell's value names no record and without a game to hold one.
const mapOccupant* occupantOf(const mapCell& cell) {
  if (!gGame) return nullptr;
  // Read as signed, so that a value with the top bit set becomes a negative index and fails the
  // boat range test instead of passing as a huge one.
  const int32_t index = static_cast<int32_t>(cell.value);
  if (cell.kind == kObjectHero) {
    return IsValidHeroId(index) ? &gGame->heroes[index].placement : nullptr;
  }
  if (cell.kind == kObjectBoat) {
    if (index < 0 || static_cast<size_t>(index) >= gGame->boats.size()) return nullptr;
    return &gGame->boats[static_cast<size_t>(index)].placement;
  }
  return nullptr;
}

bool isOccupantCell(const mapCell& cell) {
  return cell.kind == kObjectHero || cell.kind == kObjectBoat;
}

}  // namespace

// Tells what a visitor would meet here: the cell's own kind, or under a hero or boat the kind its
// record saved. An occupant without a record counts as covering nothing.
int mapCell::GetVisitingObjectType() const {
  if (!isOccupantCell(*this)) return kind;
  const mapOccupant* occupant = occupantOf(*this);
  if (!occupant) return kObjectNone;
  // A hero that is not stamped on the map covers nothing; a boat's record
  // is read as it stands.
  if (kind == kObjectHero && !occupant->isPlaced) return kObjectNone;
  return occupant->savedObjectKind;
}

// Placement is not looked at here, so for an unplaced hero this still returns the saved value
// while GetVisitingObjectType says none. Read the type first.
uint32_t mapCell::GetVisitingObjectValue() const {
  if (!isOccupantCell(*this)) return value;
  const mapOccupant* occupant = occupantOf(*this);
  return occupant ? static_cast<uint32_t>(occupant->savedObjectIndex) : 0;
}

bool mapCell::IsEntranceUnderHero() const {
  if (!isOccupantCell(*this)) return HasFlag(kCellEntrance);
  const mapOccupant* occupant = occupantOf(*this);
  // A boat has to be placed as well here, unlike in GetVisitingObjectType.
  return occupant && occupant->isPlaced && occupant->savedObjectFlag;
}

mapCell* mapCell::GetObjectEntranceCell() {
  // Tested before the game and the kind, so an entrance cell answers with itself even when its
  // kind is one refused below.
  if (HasFlag(kCellEntrance)) return this;
  if (!gGame || kind == kObjectNone || kind == kObjectCoast || kind == kObjectEvent || kind == kObjectGrail) {
    return nullptr;
  }
  mapData& map = gGame->map;
  // A negative index must be caught before the cast, which would make it a huge one.
  if (objectIndex < 0 || static_cast<size_t>(objectIndex) >= map.objects.size()) return nullptr;
  const mapPoint entrance = map.objects[static_cast<size_t>(objectIndex)].GetEntrancePoint();
  if (entrance.IsNone()) return nullptr;
  return map.CellAt(entrance.x(), entrance.y(), entrance.level());
}

bool mapCell::IsFreeLand() const {
  if (terrain == kTerrainWater || terrain == kTerrainRock || !HasFlag(kCellStandable)) return false;
  // Looks through the occupant, so a cell where a hero stands on empty ground still counts as
  // free. A caller that needs it unoccupied must test that itself.
  const int visiting = GetVisitingObjectType();
  if (visiting == kObjectNone || visiting == kObjectGrail) return true;
  if (visiting != kObjectCoast) return false;
  // Without a game there is no object to make a hole of it.
  if (!gGame) return true;
  const mapData& map = gGame->map;
  // The cell's kind says only coast; a hole lying there shows up just in the list of objects.
  for (const cellObjectRef& reference : objectRefs) {
    if (reference.objectIndex >= map.objects.size()) continue;
    const objectTemplate* shape = map.objects[reference.objectIndex].GetTemplate();
    if (shape && shape->kind == kObjectHole) return false;
  }
  return true;
}

bool mapCell::IsEventVisibleToCurrentPlayer() const {
  if (kind != kObjectEvent) return false;
  // Bits 10-17 list the players and bit 18 admits computer players. A value of 0x40C00 gives the
  // mask 3, the two lowest player bits, with computers admitted.
  const uint32_t players = (value >> 10) & 0xFF;
  const bool forComputers = (value >> 18) & 1;
  const bool playerListed = (players & static_cast<uint32_t>(gTurn.currentPlayerBit)) != 0;
  if (gTurn.IsLocalHumanTurn()) return playerListed;
  // Reached on every turn that is not a local human's, where being listed is not enough without
  // bit 18.
  return forComputers && playerListed;
}

int mapCell::GetSpecialGroundKind() const {
  constexpr int kSpecialGarrisonSubtype = 1;
  // The objects and occupants it looks through belong to a game.
  if (!gGame) return 0;
  if (kind == kObjectGarrison && HasFlag(kCellEntrance) && subtype == kSpecialGarrisonSubtype) {
    return kObjectGarrison;
  }
  // The hero has replaced the garrison as the cell's kind, so kind and entrance come from the
  // record. The subtype is still taken from the cell and has to be the garrison's.
  if (kind == kObjectHero && subtype == kSpecialGarrisonSubtype) {
    const mapOccupant* occupant = occupantOf(*this);
    if (occupant && occupant->isPlaced && occupant->savedObjectFlag &&
        occupant->savedObjectKind == kObjectGarrison) {
      return kObjectGarrison;
    }
  }
  const mapData& map = gGame->map;
  // Searched from the back, so the last matching object wins: kind 46 followed by kind 21 gives
  // 21.
  for (auto it = objectRefs.rbegin(); it != objectRefs.rend(); ++it) {
    if (it->objectIndex >= map.objects.size()) continue;
    const objectTemplate* shape = map.objects[it->objectIndex].GetTemplate();
    if (shape && (shape->kind == 21 || shape->kind == 46)) return shape->kind;
  }
  return 0;
}

std::string CellGroundProblem(int terrain, int river, int road, int x, int y, int level) {
  const struct {
    const char* field;
    int value;
    int kinds;
  } grounds[] = {{"terrain", terrain, kCellTerrainKinds}, {"river", river, kCellRiverKinds}, {"road", road, kCellRoadKinds}};
  // Only the first bad field is reported, terrain before river before road. The text gives the
  // highest allowed value, so 5 kinds would read "outside 0-4"; an empty string means all three
  // fit.
  for (const auto& ground : grounds) {
    if (ground.value >= 0 && ground.value < ground.kinds) continue;
    return "cell " + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(level) + ": " + ground.field +
           " " + std::to_string(ground.value) + " outside 0-" + std::to_string(ground.kinds - 1);
  }
  return {};
}

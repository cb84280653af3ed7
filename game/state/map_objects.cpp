// Templates, masks and the cell bookkeeping that turns the objects covering
// a cell into the cell's summary.
#include "game/state/map_objects.h"

#include "game/resources/resource_manager.h"
#include "game/resources/text_tables.h"
#include "game/state/game.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <iterator>

namespace {

// Turns object templates into footprints on map cells and reduces the objects covering a cell to
// one summary of kind, value and flags. Mask entries give a template its size. PlaceObject walks
// that footprint left and up from the anchor, inserts a reference with its order key into the
// covered cells and refreshes each one, while events are written into the cell directly. Reference
// lists run from back to front, and RecomputeCell reads them from the end to pick the deciding
// object.
constexpr int kKeyRows = kMaxFootprintHeight;  // keys are stored at [c * 6 + r]

// Clamping keeps column loops inside the 48 keys, and a template with an unset size of 0 covers no
// cells at all.
int footprintWidth(const objectTemplate& shape) {
  return std::clamp<int>(shape.width, 0, kMaxFootprintWidth);
}

int footprintHeight(const objectTemplate& shape) {
  return std::clamp<int>(shape.height, 0, kMaxFootprintHeight);
}

}  // namespace

bool objectTemplate::IsPassable(int column, int row) const {
  return MaskHas(passMask, column, row);
}

bool objectTemplate::IsVisitedFrom(int column, int row) const {
  return MaskHas(visitMask, column, row);
}

const objectTemplate* mapObject::GetTemplate() const {
  const std::vector<objectTemplate>& templates = gGame->map.templates;
  return templateIndex < templates.size() ? &templates[templateIndex] : nullptr;
}

void mapObject::GetEntrancePosition(int* outX, int* outY) const {
  *outX = -1;
  *outY = -1;
  const objectTemplate* shape = GetTemplate();
  if (!shape) return;
  const mapData& map = gGame->map;
  for (int r = 0; r < footprintHeight(*shape); ++r) {
    for (int c = 0; c < footprintWidth(*shape); ++c) {
      // Offsets count left and up from the anchor: an object at (10, 5) whose only visit bit is
      // column 1, row 0 yields (9, 5). Visitable cells off the map are skipped.
      if (map.IsInside(x - c, y - r, level) && shape->IsVisitedFrom(c, r)) {
        *outX = x - c;
        *outY = y - r;
        return;
      }
    }
  }
}

mapPoint mapObject::GetEntrancePoint() const {
  int entranceX = 0;
  int entranceY = 0;
  GetEntrancePosition(&entranceX, &entranceY);
  return mapPoint::Pack(entranceX, entranceY, level);
}

const char* ObjectKindName(int kind) {
  constexpr int kNamedKinds = static_cast<int>(std::size(gObjectNames));
  if (kind < 0 || kind >= kNamedKinds || !gObjectNames[kind]) return "";
  return gObjectNames[kind];
}

uint64_t MaskFromBytes(std::span<const uint8_t, 6> bytes) {
  uint64_t mask = 0;
  // The widening to 64 bits comes before the shift, since shifts of 32 and 40 would not fit an
  // int. A 1 in bytes[1] becomes bit 8.
  for (int i = 0; i < 6; ++i) mask |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  return mask;
}

uint64_t ReadMask48(ByteReader& reader) {
  const std::span<const uint8_t> bytes = reader.take(6);
  // first<6>() needs a full six bytes, so ok() is tested before it. A short read gives 0, which
  // only reader.ok() tells apart from an empty mask.
  return reader.ok() ? MaskFromBytes(bytes.first<6>()) : 0;
}

void WriteMask48(ByteWriter& writer, uint64_t mask) {
  for (int i = 0; i < 6; ++i) writer.u8(static_cast<uint8_t>(mask >> (8 * i)));
}

std::optional<maskEntry> ParseMaskEntry(std::span<const uint8_t> bytes) {
  ByteReader reader(bytes);
  maskEntry entry;
  entry.width = reader.i8();
  entry.height = reader.i8();
  const std::span<const uint8_t> maskA = reader.take(6);
  const std::span<const uint8_t> maskB = reader.take(6);
  if (!reader.ok()) return std::nullopt;
  if (entry.width < 1 || entry.width > kMaxFootprintWidth || entry.height < 1 ||
      entry.height > kMaxFootprintHeight) {
    return std::nullopt;
  }
  entry.maskA = MaskFromBytes(maskA.first<6>());
  entry.maskB = MaskFromBytes(maskB.first<6>());
  return entry;
}

std::string MaskEntryName(const std::string& spriteName) {
  const size_t keep = spriteName.size() >= 3 ? spriteName.size() - 3 : 0;
  return spriteName.substr(0, keep) + "msk";
}

namespace {

std::optional<maskEntry> loadMaskEntry(const std::string& name) {
  std::vector<uint8_t> bytes;
  if (!ResourceManager::ReadSpriteArchiveEntry(name.c_str(), bytes)) return std::nullopt;
  return ParseMaskEntry(bytes);
}

}  // namespace

MaskLoad LoadTemplateMask(objectTemplate& target) {
  MaskLoad result = MaskLoad::Loaded;
  std::optional<maskEntry> entry = loadMaskEntry(MaskEntryName(target.spriteName));
  if (!entry) {
    result = MaskLoad::UsedDefault;
    entry = loadMaskEntry("default.msk");
  }
  if (!entry) {
    entry = maskEntry{};
    result = MaskLoad::Failed;
  }
  target.width = entry->width;
  target.height = entry->height;
  target.maskA = entry->maskA;
  target.maskB = entry->maskB;
  return result;
}

// Keys rise by one per row going up a column, and a larger key lies nearer the front. Take column
// 0 with three blocking cells: 1, 2, 3. If column 1 is passable, blocking, blocking, its first
// cell borrows 1 from column 0, the second restarts at 1 and the third gets 2. Columns must run in
// ascending order, because the borrowing reads the one before.
void mapData::ComputeOrderKeys(const mapObject& object, uint8_t keys[kFootprintCells]) const {
  std::fill(keys, keys + kFootprintCells, 0);
  if (object.templateIndex >= templates.size()) return;
  const objectTemplate& shape = templates[object.templateIndex];
  // Flat objects keep the zeros from the fill, below 1, the smallest key handed out further down.
  if (shape.flat) return;
  for (int c = 0; c < footprintWidth(shape); ++c) {
    int key = 1;
    for (int r = 0; r < footprintHeight(shape); ++r) {
      const bool passable = shape.IsPassable(c, r);
      // A blocking cell above a passable one starts a new run of keys, and
      // a passable cell beside a blocking one shares its neighbour's key,
      // so that an object's front is drawn over whatever stands behind it.
      if (r > 0 && !passable && shape.IsPassable(c, r - 1)) key = 1;
      if (c > 0 && passable && !shape.IsPassable(c - 1, r)) key = keys[(c - 1) * kKeyRows + r];
      keys[c * kKeyRows + r] = static_cast<uint8_t>(key);
      ++key;
    }
  }
}

// Callers index objects with the reference only after this returns non-null, which covers the
// object index, the template index and the footprint offsets together.
const objectTemplate* mapData::templateOfRef(const cellObjectRef& reference) const {
  if (!reference.InFootprint() || reference.objectIndex >= objects.size()) return nullptr;
  const uint16_t index = objects[reference.objectIndex].templateIndex;
  return index < templates.size() ? &templates[index] : nullptr;
}

int mapData::keyInCell(int objectIndex, int x, int y, int level) const {
  const mapCell* cell = CellAt(x, y, level);
  if (!cell) return -1;
  for (const cellObjectRef& reference : cell->objectRefs) {
    if (reference.objectIndex == objectIndex) return reference.orderKey;
  }
  // -1 is below every computed key, so an object absent from a cell never wins the comparison in
  // insertObjectRef.
  return -1;
}

void mapData::InsertObjectRef(mapCell& cell, const cellObjectRef& reference) {
  if (!templateOfRef(reference)) return;
  uint8_t keys[kFootprintCells];
  ComputeOrderKeys(objects[reference.objectIndex], keys);
  insertObjectRef(cell, reference, keys);
}

void mapData::insertObjectRef(mapCell& cell, const cellObjectRef& reference,
                              const uint8_t keys[kFootprintCells]) {
  const objectTemplate* shape = templateOfRef(reference);
  int cellX = 0;
  int cellY = 0;
  int cellLevel = 0;
  if (!shape || !positionOf(cell, &cellX, &cellY, &cellLevel)) return;
  const mapObject& object = objects[reference.objectIndex];

  // Whether an object already in the list with the same key must stay in
  // front: it does when, anywhere the two footprints overlap, its key is
  // the greater one.
  auto staysInFront = [&](const cellObjectRef& existing) {
    const objectTemplate* otherShape = templateOfRef(existing);
    if (!otherShape) return false;
    const mapObject& other = objects[existing.objectIndex];
    // Footprints extend left and up, so width 3 at x = 10 covers 8 to 10 and width 2 at x = 11
    // covers 10 to 11; they overlap in column 10 alone. The 0 and size - 1 limits keep the scan on
    // the map.
    const int left = std::max({object.x - footprintWidth(*shape) + 1, other.x - footprintWidth(*otherShape) + 1, 0});
    const int right = std::min({static_cast<int>(object.x), static_cast<int>(other.x), size - 1});
    const int top = std::max({object.y - footprintHeight(*shape) + 1, other.y - footprintHeight(*otherShape) + 1, 0});
    const int bottom = std::min({static_cast<int>(object.y), static_cast<int>(other.y), size - 1});
    for (int x = left; x <= right; ++x) {
      for (int y = top; y <= bottom; ++y) {
        // The new object's keys come from the array, because its references may not yet be in the
        // neighbouring cells.
        const int ownKey = keys[(object.x - x) * kKeyRows + (object.y - y)];
        if (keyInCell(existing.objectIndex, x, y, cellLevel) > ownKey) return true;
      }
    }
    return false;
  };

  cellObjectList& list = cell.objectRefs;
  size_t position = list.size();
  // The list ascends by order key, and the walk from the back keeps it so. Inserting key 1 into 0,
  // 1, 2 passes the 2 and stops after the existing 1, giving 0, 1, 1, 2, unless that older object
  // has to stay in front.
  while (position > 0) {
    const cellObjectRef& existing = list[position - 1];
    if (reference.orderKey > existing.orderKey) break;
    if (reference.orderKey == existing.orderKey && !staysInFront(existing)) break;
    --position;
  }
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), reference);
}

void mapData::RecomputeCell(mapCell& cell, bool update) {
  // The value goes back to the object that has held the cell until now, before objectIndex is
  // reset; otherwise a change made to cell.value would be lost when the deciding object's value is
  // loaded below.
  if (update && cell.objectIndex >= 0 && static_cast<size_t>(cell.objectIndex) < objects.size()) {
    objects[static_cast<size_t>(cell.objectIndex)].value = cell.value;
  }
  // These are the settings of a cell that no object decides; value and subtype are left as they
  // were.
  cell.objectIndex = -1;
  cell.kind = kObjectNone;
  cell.SetFlag(kCellStandable, true);
  cell.SetFlag(kCellBlocked, false);
  cell.SetFlag(kCellEntrance, false);
  if (cell.HasFlag(kCellCoast) && cell.terrain != kTerrainWater) cell.kind = kObjectCoast;

  // Animation is only ever switched on here.
  for (auto it = cell.objectRefs.rbegin(); it != cell.objectRefs.rend(); ++it) {
    if (!templateOfRef(*it)) continue;
    const uint16_t index = objects[it->objectIndex].templateIndex;
    if (index < templateSprites.size() && templateSprites[index] &&
        templateSprites[index]->FirstGroupFrameCount() > 1) {
      cell.SetFlag(kCellAnimated, true);
    }
  }

  // Entrances decide first, then ownable objects that block the cell, then
  // any object that blocks it, then holes; among equals the last in the
  // list wins.
  enum class Rule { Entrance, OwnableBlocker, Blocker, Hole };
  auto decides = [](Rule rule, const objectTemplate& shape, const cellObjectRef& reference) {
    const int c = reference.Column();
    const int r = reference.Row();
    switch (rule) {
      case Rule::Entrance: return shape.IsVisitedFrom(c, r);
      case Rule::OwnableBlocker: return IsOwnableObjectType(shape.kind) && !shape.IsPassable(c, r);
      case Rule::Blocker: return !shape.IsPassable(c, r);
      case Rule::Hole: return shape.kind == kObjectHole;
    }
    return false;
  };
  // Rules form the outer loop, so rank beats list order: an entrance at the back of the list wins
  // over a blocker in front of it.
  for (Rule rule : {Rule::Entrance, Rule::OwnableBlocker, Rule::Blocker, Rule::Hole}) {
    for (auto it = cell.objectRefs.rbegin(); it != cell.objectRefs.rend(); ++it) {
      const objectTemplate* shape = templateOfRef(*it);
      if (!shape || !decides(rule, *shape, *it)) continue;
      cell.objectIndex = static_cast<int16_t>(it->objectIndex);
      cell.kind = shape->kind;
      cell.subtype = static_cast<int16_t>(shape->subtype);
      if (rule == Rule::Entrance) {
        cell.SetFlag(kCellEntrance, true);
      } else if (rule != Rule::Hole) {
        cell.SetFlag(kCellBlocked, true);
        cell.SetFlag(kCellStandable, false);
      }
      if (update) cell.value = objects[it->objectIndex].value;
      return;
    }
  }
}

void mapData::RefreshCell(mapCell& cell, bool update) {
  // PlaceObject writes events into the cell without a reference, so a recomputation could not find
  // them again and would erase them.
  if (cell.GetVisitingObjectType() == kObjectEvent) return;
  int x = 0;
  int y = 0;
  int level = 0;
  const bool located = positionOf(cell, &x, &y, &level);
  const mapPoint here = mapPoint::Pack(x, y, level);
  const int32_t index = static_cast<int32_t>(cell.value);
  mapOccupant* occupant = nullptr;
  if (cell.kind == kObjectHero && IsValidHeroId(index)) {
    occupant = &gGame->heroes[index].placement;
  } else if (cell.kind == kObjectBoat && index >= 0 && static_cast<size_t>(index) < gGame->boats.size()) {
    occupant = &gGame->boats[static_cast<size_t>(index)].placement;
  }
  // Only an occupant stamped on this very cell is lifted and put back.
  if (!occupant || !located || !occupant->isPlaced || !(occupant->placedAt == here)) {
    RecomputeCell(cell, update);
    return;
  }
  const int kind = cell.kind;
  // Lifting first gives the cell back the covered object's value; otherwise RecomputeCell with
  // update could store the occupant's index in that object. Kind and index are copied beforehand,
  // since the lift overwrites both in the cell.
  occupant->RemoveFromMap();
  RecomputeCell(cell, update);
  occupant->PlaceOnMap(kind, index);
}

// False means a bad object or template index. The result is true even if no cell was touched, as
// for a grail or a footprint wholly off the map.
bool mapData::PlaceObject(int index, bool update) {
  // Cell references hold 16-bit object indices.
  if (index < 0 || static_cast<size_t>(index) >= objects.size() || index > 0xFFFF) return false;
  const mapObject& object = objects[static_cast<size_t>(index)];
  if (object.templateIndex >= templates.size()) return false;
  const objectTemplate& shape = templates[object.templateIndex];
  uint8_t keys[kFootprintCells];
  ComputeOrderKeys(object, keys);
  for (int c = 0; c < footprintWidth(shape); ++c) {
    for (int r = 0; r < footprintHeight(shape); ++r) {
      mapCell* cell = CellAt(object.x - c, object.y - r, object.level);
      if (!cell) continue;
      switch (shape.kind) {
        case kObjectGrail:  // the grail has no cells
        case kObjectHero:   // heroes and boats stand on cells as occupants
        case kObjectHeroPlaceholder:
        case kObjectBoat:
          continue;
        case kObjectEvent:
          if (shape.IsVisitedFrom(c, r)) {
            cell->kind = kObjectEvent;
            cell->SetFlag(kCellBlocked, false);
            cell->SetFlag(kCellEntrance, false);
            cell->value = object.value;
          }
          continue;
        default:
          break;
      }
      cellObjectRef reference;
      reference.objectIndex = static_cast<uint16_t>(index);
      // Column in the low four bits, row in the high four: c = 2, r = 1 gives 0x12.
      reference.offsets = static_cast<uint8_t>(c | (r << 4));
      reference.orderKey = keys[c * kKeyRows + r];
      insertObjectRef(*cell, reference, keys);
      RefreshCell(*cell, update);
    }
  }
  return true;
}

void mapData::PlaceAllObjects() {
  // Index order matters: among equal keys the later object goes in front unless staysInFront holds
  // it back.
  for (size_t i = 0; i < objects.size(); ++i) PlaceObject(static_cast<int>(i), true);
}

// The path finder's object, its record arrays, the movement-cost rules and
// the two inner steps of a map search: relaxing one neighbour and
// expanding one cell to its eight neighbours.
#include "game/pathfind/path_finder.h"

#include "game/heroes/hero_record.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/object_kinds.h"
#include "game/state/turn_state.h"

#include <algorithm>
#include <cstdlib>

pathFinder* gPathFinder = nullptr;

// The columns are the pathfinding level, 0 to 3. Rows 0 to 9 are indexed by terrain number and
// rows 10 to 12 by 9 plus the road number, so the order of the rows must not change.
const int16_t gTerrainMoveCost[kMoveCostRows][4] = {
    {100, 100, 100, 100},  // dirt
    {150, 125, 100, 100},  // sand
    {100, 100, 100, 100},  // grass
    {150, 125, 100, 100},  // snow
    {175, 150, 125, 100},  // swamp
    {125, 100, 100, 100},  // rough
    {100, 100, 100, 100},  // subterranean
    {100, 100, 100, 100},  // lava
    {100, 100, 100, 100},  // water
    {0, 0, 0, 0},          // rock
    {75, 75, 75, 75},      // dirt road
    {65, 65, 65, 65},      // gravel road
    {50, 50, 50, 50},      // cobblestone road
};
// Indexed by the level of the flying or water-walking effect; a worn artifact counts as level 3.
const int16_t gTravelEffectCost[4] = {140, 140, 120, 100};

namespace {

constexpr int kWater = kTerrainWater;
constexpr int kRock = kTerrainRock;
constexpr int kObjectTeleportBlocker = 80;
constexpr int kObjectRiverCrossing = 85;

struct kindTable {
  bool blocking[192] = {};
  bool anySide[192] = {};
};

// Evaluated at compile time, so a kind of 192 or more added to the lists fails to compile instead
// of writing past the tables.
constexpr kindTable makeKindTable() {
  kindTable table;
  for (int kind : {3, 5, 6, 8, 9, 11, 12, 22, 26, 29, 34, 36, 52, 54, 59, 62, 79, 81, 82, 85, 86, 92, 93, 95, 101, 162,
                   163, 164}) {
    table.blocking[kind] = true;
  }
  // The two lists differ in a few kinds: 52, 62, 92 and 95 are only blocking, 33 and 111 only
  // enterable from any side.
  for (int kind : {3, 5, 6, 8, 9, 11, 12, 22, 26, 29, 33, 34, 36, 54, 59, 79, 81, 82, 85, 86, 93, 101, 111, 162, 163,
                   164}) {
    table.anySide[kind] = true;
  }
  for (int kind = 65; kind <= 77; ++kind) table.blocking[kind] = table.anySide[kind] = true;
  return table;
}
constexpr kindTable kKinds = makeKindTable();

int clampLevel(int level) { return std::clamp(level, 0, 3); }

// The diagonal factor worked out once for every cost a step can have: the
// cost times the factor truncated, and the least whole number of points
// not below the straight cost times the factor.
constexpr int kDiagonalTableSize = 1024;
struct diagonalTable {
  int32_t cost[kDiagonalTableSize] = {};
  int32_t covered[kDiagonalTableSize] = {};
};
constexpr diagonalTable makeDiagonalTable() {
  diagonalTable table;
  const long double factor = kDiagonalFactor;
  for (int c = 0; c < kDiagonalTableSize; ++c) {
    const long double scaled = c * factor;
    table.cost[c] = static_cast<int32_t>(scaled);
    table.covered[c] = scaled == table.cost[c] ? table.cost[c] : table.cost[c] + 1;
  }
  return table;
}
constexpr diagonalTable kDiagonal = makeDiagonalTable();

int diagonalCost(int cost) {
  if (cost >= 0 && cost < kDiagonalTableSize) return kDiagonal.cost[cost];
  // The same long double arithmetic as the table's, so costs on both sides of the table's end are
  // truncated alike.
  return static_cast<int>(cost * static_cast<long double>(kDiagonalFactor));
}
// An unknown terrain number is priced as row 0, which keeps the table index in range.
int terrainRow(int terrain) { return terrain >= 0 && terrain <= kRock ? terrain : 0; }

// Direction 0 is north and 4 south; the odd directions are the diagonals.
bool isDiagonal(int direction) { return (direction & 1) != 0; }
bool leavesNorthward(int direction) { return direction == 7 || direction == 0 || direction == 1; }
bool entersSouthward(int direction) { return direction >= 3 && direction <= 5; }

// An entrance that only a step from below may enter (and only a step down
// or sideways may leave), looking through a hero or boat on it.
inline bool isOneSidedEntrance(const mapCell& cell) {
  // A hero or boat on the cell replaces the kind of the object below it, so for these two the
  // object underneath is looked at even when the cell has no entrance flag.
  const bool mayBeEntrance = cell.HasFlag(kCellEntrance) || cell.kind == kObjectHero || cell.kind == kObjectBoat;
  return mayBeEntrance && cell.IsEntranceUnderHero() && !IsEnterableFromAnySide(cell.GetVisitingObjectType());
}

// A cell off the map counts as not being water.
bool isWaterAt(const mapData& map, int x, int y, int level) {
  const mapCell* cell = map.CellAt(x, y, level);
  return cell && cell->terrain == kWater;
}

}  // namespace

bool IsBlockingObjectKind(int kind) { return kind >= 0 && kind < 192 && kKinds.blocking[kind]; }
bool IsEnterableFromAnySide(int kind) { return kind >= 0 && kind < 192 && kKinds.anySide[kind]; }
bool IsOneSidedEntrance(const mapCell& cell) { return isOneSidedEntrance(cell); }

namespace {

// GetTerrainMoveCost, here where the search can have it inline.
inline int terrainMoveCost(const mapCell& cell, int direction, int movementLeft, int pathfindingLevel, int nextRoad,
                           int flyLevel, int waterWalkLevel, int nativeTerrain) {
  const int level = clampLevel(pathfindingLevel);
  const int terrain = terrainRow(cell.terrain);
  int cost;
  // The price is that of the cell being left. A road helps only if the next cell has one too, and
  // it takes precedence over native terrain, which in turn takes precedence over the terrain row.
  if (cell.road >= 1 && cell.road <= 3 && nextRoad != 0) {
    cost = gTerrainMoveCost[9 + cell.road][level];
  } else if (terrain == nativeTerrain && cell.GetSpecialGroundKind() != kObjectCursedGround) {
    cost = 100;
  } else {
    cost = gTerrainMoveCost[terrain][level];
  }
  // Water walking replaces the price on water alone; on land the hero pays as usual.
  if (waterWalkLevel >= 0 && terrain == kWater) cost = gTravelEffectCost[clampLevel(waterWalkLevel)];
  if (flyLevel >= 0) {
    const int flying = gTravelEffectCost[clampLevel(flyLevel)];
    const bool standableLand = terrain != kWater && cell.HasFlag(kCellStandable);
    // Over land where the hero could stand, flying is used only if it is cheaper: a dirt road at
    // 75 stays 75 against a flight at 120. Over water and other ground the flying price holds even
    // where it is higher.
    cost = standableLand ? std::min(cost, flying) : flying;
  }
  if (isDiagonal(direction)) {
    // A diagonal step the points left cover straight but not diagonally
    // keeps the straight cost, so the last points of a day are not lost.
    const int base = gTerrainMoveCost[terrain][level];
    const bool coveredStraightOnly = base <= movementLeft && movementLeft < kDiagonal.covered[base];
    if (!coveredStraightOnly) cost = diagonalCost(cost);
  }
  return cost;
}

}  // namespace

int GetTerrainMoveCost(const mapCell& cell, int direction, int movementLeft, int pathfindingLevel, int nextRoad,
                       int flyLevel, int waterWalkLevel, int nativeTerrain) {
  return terrainMoveCost(cell, direction, movementLeft, pathfindingLevel, nextRoad, flyLevel, waterWalkLevel,
                         nativeTerrain);
}

// Prices a straight step without knowing where it leads. The cell's own road stands in for the
// next one, so a road cell gets its road price. Its own terrain is passed as native, so terrain
// penalties do not count except on cursed ground.
int GetCellMoveCost(const mapCell& cell, int movementLeft, int pathfindingLevel, int flyLevel, int waterWalkLevel) {
  return GetTerrainMoveCost(cell, 0, movementLeft, pathfindingLevel, cell.road, flyLevel, waterWalkLevel,
                            cell.terrain);
}

// A result of -1 means no flight, which is how the cost functions read it.
int HeroFlyLevel(const hero& h) {
  if (h.flags & kHeroInBoat) return -1;
  return h.IsWearingArtifact(kArtifactFlying) ? 3 : h.flyLevel;
}

int HeroWaterWalkLevel(const hero& h) {
  if (h.flags & kHeroInBoat) return -1;
  return h.IsWearingArtifact(kArtifactWaterWalking) ? 3 : h.waterWalkLevel;
}

// Returns 0 for a position off the map or a direction outside 0 to 7. A neighbour off the map is
// no error: it just counts as having no road.
int GetHeroStepCost(const hero& h, mapPoint position, int direction, int movementLeft) {
  const mapData& map = gGame->map;
  const mapCell* cell = map.CellAt(position.x(), position.y(), position.level());
  if (!cell || direction < 0 || direction > 7) return 0;
  const directionOffset step = gDirectionOffsets[direction];
  const mapCell* next = map.CellAt(position.x() + step.dx, position.y() + step.dy, position.level());
  return GetTerrainMoveCost(*cell, direction, movementLeft, h.skillLevel[0], next ? next->road : 0, HeroFlyLevel(h),
                            HeroWaterWalkLevel(h), h.army.GetCommonNativeTerrain());
}

pathFinder::pathFinder() = default;

pathFinder::~pathFinder() { FreeMapArrays(); }

// Also resets the search window to the whole map. The records are replaced, so pointers to earlier
// ones must not be used afterwards.
void pathFinder::AllocateMapArrays() {
  FreeMapArrays();
  minX = minY = 0;
  maxX = gMapWidth;
  maxY = gMapHeight;
  const size_t levels = gGame && gGame->map.twoLevels ? 2 : 1;
  // Two layers for each level: a 36 by 36 map without a second level has 2592 records. With no map
  // loaded the count is 0, although the hex records below still exist; RecordAt and offer check
  // against this count and so do not take hex records for map cells.
  recordCount = static_cast<size_t>(std::max(gMapWidth, 0)) * static_cast<size_t>(std::max(gMapHeight, 0)) * 2 * levels;
  // The battle search uses the first 187 records as hex records, whatever
  // the map's size.
  records.assign(std::max<size_t>(recordCount, kHexCount), searchRecord{});
  combatReach.assign(kHexCount, 0);
}

void pathFinder::FreeMapArrays() {
  records = {};
  recordCount = 0;
  combatReach = {};
}

// Order of storage: x, y, layer, level. On a 36 by 36 map, cell (5, 2) of level 1 in layer 0 is
// record 5 + 36 * (2 + 36 * 2) = 2669. Nothing is checked here, so callers must check the
// coordinates.
inline size_t pathFinder::recordIndex(int x, int y, int level, int layer) const {
  const size_t width = static_cast<size_t>(gMapWidth);
  const size_t height = static_cast<size_t>(gMapHeight);
  return static_cast<size_t>(x) + width * (static_cast<size_t>(y) + height * (layer + 2 * static_cast<size_t>(level)));
}

// Null for anything outside the map. A level the map does not have is caught by the index check,
// since the levels are stored last.
searchRecord* pathFinder::RecordAt(int x, int y, int level, int layer) {
  if (x < 0 || y < 0 || level < 0 || x >= gMapWidth || y >= gMapHeight || layer < 0 || layer > 1) return nullptr;
  const size_t index = recordIndex(x, y, level, layer);
  return index < recordCount ? &records[index] : nullptr;
}

// Clears the records inside the window for levels fromLevel up to but not including toLevel. Cells
// outside the window keep old contents, which offer does not read because it refuses those cells.
void pathFinder::ResetSearch(int maxLayer, int fromLevel, int toLevel) {
  openList.clear();
  route.clear();
  reachedCells.clear();
  if (records.empty()) return;
  const int x0 = std::max(minX, 0);
  const int x1 = std::min(maxX, gMapWidth);
  if (x1 <= x0) return;
  for (int level = fromLevel; level < toLevel; ++level) {
    for (int layer = 0; layer <= maxLayer; ++layer) {
      for (int y = std::max(minY, 0); y < std::min(maxY, gMapHeight); ++y) {
        searchRecord* row = RecordAt(x0, y, level, layer);
        if (!row) continue;
        // Records of neighbouring x lie side by side, so a row is cleared in one run from its
        // first record.
        std::fill(row, row + (x1 - x0), searchRecord{});
      }
    }
  }
}

// Tries a candidate as the new best way to its cell and, if it wins, queues it and overwrites the
// cell's record. The higher comparison value wins; at equal value the lower routeCost does.
// movementUsed counts points really spent, while routeCost also carries the penalties that make a
// way less attractive.
void pathFinder::offer(const searchRecord& from, const searchRecord& candidate, int direction, int stepCost,
                       int maxCost, int32_t value, mapPoint guardPosition, bool entranceFlag) {
  const int32_t used = from.movementUsed + stepCost;
  // As long as the candidate still has the movementUsed it copied from from, this adds stepCost to
  // its routeCost: 550 and a step of 100 give 650, whatever movement was used before.
  const int32_t cost2 = candidate.routeCost + used - candidate.movementUsed;
  const int x = candidate.position.x();
  const int y = candidate.position.y();
  const int level = candidate.position.level();
  // The unsigned comparison also rejects negative coordinates.
  if (static_cast<unsigned>(x) >= static_cast<unsigned>(gMapWidth) ||
      static_cast<unsigned>(y) >= static_cast<unsigned>(gMapHeight) || level < 0) {
    return;
  }
  if (x < minX || x >= maxX || y < minY || y >= maxY) return;

  int32_t cellValue = 0;
  if (cellValues) {
    cellValue = cellValues[static_cast<size_t>(x) + static_cast<size_t>(gMapWidth) *
                                                        (static_cast<size_t>(y) + static_cast<size_t>(gMapHeight) * level)];
    if (used > todayMovement) {
      // Beyond today's movement a route is worth no more than the worst cell on it: after a cell
      // of value 20, one of 50 still counts as 20. A refused value cuts the route off.
      cellValue = std::min(from.cellValue, cellValue);
      if (cellValue <= kRefusedValue) return;
    }
  }

  const bool standable = candidate.IsStandable();
  // Layer 0 holds the ways that can stop on the cell, layer 1 those that merely pass over it. A
  // cell can have both at once, and neither displaces the other.
  const size_t index = recordIndex(x, y, level, standable ? 0 : 1);
  if (index >= recordCount) return;
  searchRecord& target = records[index];
  // Added in 64 bits, so that the sum of the two values cannot overflow.
  const int64_t cmp = int64_t{value} + (used > todayMovement ? cellValue : 0);
  const bool known = target.Has(searchRecord::kReached);
  bool strictlyBetter = false;
  if (known) {
    const int64_t existing = comparisonValue(target);
    if (existing > cmp) return;
    if (existing < cmp) {
      strictlyBetter = true;
    } else if (cost2 >= target.routeCost) {
      return;
    }
  }

  // A jump is recorded from its anchor, the standable cell it began at.
  mapPoint predecessor = from.position;
  bool predecessorStandable = from.IsStandable();
  int dx = 0;
  int dy = 0;
  if (candidate.Has(searchRecord::kInJump)) {
    // A jump cannot end on an entrance; offerStep offers passing over it separately, with the flag
    // off.
    if (standable && entranceFlag) return;
    // A record that cannot be stopped on lies in the middle of the jump, and its predecessor is
    // already the anchor.
    if (!predecessorStandable) {
      predecessor = from.predecessor;
      predecessorStandable = true;
    }
    dx = x - predecessor.x();
    dy = y - predecessor.y();
    // The reach is measured from the anchor, not from the last cell: a jump from (20, 20) may
    // reach (29, 28) but not (30, 20).
    if (std::abs(dx) > 9 || std::abs(dy) > 8) return;
  }
  // A maxCost of 0 or less means no limit. Replacing a known way by one of higher value is allowed
  // beyond the limit too; other refusals are noted in limitReached.
  if (used > maxCost && maxCost > 0 && !strictlyBetter) {
    limitReached = true;
    return;
  }

  bool special = false;
  if (known) {
    // The ground does not change during a search, so a known cell keeps its flag. For a new cell
    // it is looked up only when a boat spell, jump, flight or water walking is available, since
    // those are what the flag restricts.
    special = target.Has(searchRecord::kSpecialGround);
  } else if (canSummonBoat || canDimensionDoor || canFly || canWaterWalk) {
    const mapCell* cell = gGame->map.CellAt(x, y, level);
    const int ground = cell ? cell->GetSpecialGroundKind() : 0;
    special = ground == kObjectCursedGround || ground == kObjectGarrison;
  }

  // The record is queued by index, so a copy queued earlier for the same cell stays in the open
  // list and then refers to the improved record.
  openList.push(cmp, cost2, static_cast<uint32_t>(index));
  // Added on first arrival only, so a cell is listed once however often its way improves.
  if (!known && standable) reachedCells.push_back(&target);
  // Written field by field: from may be the target itself (the start).
  const uint8_t stateFlags = static_cast<uint8_t>(
      (candidate.stateFlags & ~(searchRecord::kSpecialGround | searchRecord::kEntrance)) | searchRecord::kReached |
      (special ? searchRecord::kSpecialGround : 0) | (entranceFlag ? searchRecord::kEntrance : 0));
  // The predecessor is stored as a position, which does not say in which layer its record lies;
  // this flag does.
  const uint8_t stepFlags = static_cast<uint8_t>((candidate.stepFlags & ~searchRecord::kPredecessorStandable) |
                                                 (predecessorStandable ? searchRecord::kPredecessorStandable : 0));
  const int32_t movementLeft = candidate.movementLeft;
  const uint8_t passOver = candidate.passOver;
  target.position = candidate.position;
  target.predecessor = predecessor;
  target.guardPosition = guardPosition;
  target.value = value;
  target.cellValue = cellValue;
  target.movementUsed = used;
  target.routeCost = cost2;
  target.movementLeft = movementLeft;
  target.stateFlags = stateFlags;
  target.stepFlags = stepFlags;
  target.direction = static_cast<uint8_t>(direction);
  target.offsetX = static_cast<int16_t>(dx);
  target.offsetY = static_cast<int16_t>(dy);
  target.passOver = passOver;
}

void pathFinder::RelaxNeighbour(const searchRecord& from, const searchRecord& candidate, int direction, int stepCost,
                                int maxCost, int32_t value, mapPoint guardPosition, bool entranceFlag) {
  offer(from, candidate, direction, stepCost, maxCost, value, guardPosition, entranceFlag);
}

// The cost of an action that uses up the day. With 400 points left, a cost of 100 becomes 400.
// With 50 left it must wait for the next day and takes 50 plus a full day's seaMovement.
int pathFinder::restOfDay(const searchRecord& current, int cost) const {
  return cost <= current.movementLeft ? current.movementLeft : current.movementLeft + seaMovement;
}

// Replaces the step's price by a flat one for the whole jump, 200 at spell level 3 and 300 below
// it; beginStep charges no movement for its further cells. The penalty goes into routeCost alone,
// so it makes the route less attractive without using up points.
void pathFinder::startJump(const hero& h, searchRecord& candidate, int& cost) const {
  candidate.Set(searchRecord::kInJump, true);
  candidate.routeCost += kTravelPenalty;
  const bool expert = h.GetSpecialGroundKind() == kObjectExpertGround;
  cost = h.GetSpellLevel(kSpellDimensionDoor, expert) == 3 ? 200 : 300;
}

// One record's expansion: what holds for every step out of it.
// The expansion's own copy of what it works with, so that the offers'
// writes to the records are not thought to change it.
struct pathFinder::expansionCell {
  expansionCell(const mapExpansion& e, const mapData& searched)
      : h(e.h),
        rules(e.rules),
        current(e.current),
        map(searched),
        maxCost(e.maxCost),
        pathfindingLevel(e.pathfindingLevel),
        nativeTerrain(e.nativeTerrain),
        movementLeftToday(e.movementLeftToday),
        guarded(e.guarded),
        guardMonsterPosition(e.guardMonsterPosition),
        seesWholeMap(e.rules.seesWholeMap),
        weighsSteps(e.rules.weighsSteps) {}

  const hero& h;
  const routeStepRules& rules;
  const searchRecord& current;
  const mapData& map;
  const int maxCost;
  const int pathfindingLevel;
  const int nativeTerrain;
  const int movementLeftToday;
  // While set, the sole step allowed is the one to guardMonsterPosition.
  const bool guarded;
  const mapPoint guardMonsterPosition;
  const bool seesWholeMap;
  const bool weighsSteps;
  const mapCell* cell = nullptr;
  // The first cell of the record's level, and the level's shroud words
  // where they are laid out as the cells are.
  const mapCell* levelCells = nullptr;
  const uint16_t* shroudLevel = nullptr;
  const player* viewer = nullptr;
  int x = 0;
  int y = 0;
  int level = 0;
  int size = 0;
  bool standable = false;
  bool inJump = false;
  bool inBoat = false;
  // On such ground no jump, flight, water walking or boat summoning can be started.
  bool special = false;
  bool flying = false;
  bool waterWalking = false;
  bool humanViewer = false;
  bool explored = false;
  bool oneSided = false;
  // Leaving the cell costs the same in every straight and every diagonal
  // direction, with or without a road ahead: each cost is worked out once
  // (-1: not yet).
  int ownCost[2][2] = {{-1, -1}, {-1, -1}};

  // Without a shroud array laid out like the cells, each word is fetched by its own call.
  uint16_t shroudAt(int atX, int atY) const {
    return shroudLevel ? shroudLevel[atX + static_cast<ptrdiff_t>(size) * atY] : GetShroudBits(atX, atY, level);
  }
};

// One step out of the record while it is worked out: the candidate record
// of the neighbour, the step's cost, and what stands in its way (hard:
// only a jump passes; soft: a flight or a jump; wet: a boat, a flight,
// water walking or a jump).
struct pathFinder::expansionStep {
  explicit expansionStep(searchRecord& record) : candidate(record) {}

  int direction = 0;
  int x = 0;
  int y = 0;
  const mapCell* next = nullptr;
  mapPoint position;
  // A copy of the record being expanded, made into the neighbour's.
  searchRecord& candidate;
  int cost = 0;
  bool hard = false;
  bool soft = false;
  bool wet = false;

  void notStandable() { candidate.SetStep(searchRecord::kStandable, false); }
};

// Fills in what the steps out of this record share and must run before beginStep, which relies on
// levelCells and size. False if the record's position is not on the map.
[[gnu::always_inline]] inline bool pathFinder::prepareExpansion(expansionCell& c) {
  const searchRecord& current = c.current;
  c.x = current.position.x();
  c.y = current.position.y();
  c.level = current.position.level();
  c.cell = c.map.CellAt(c.x, c.y, c.level);
  if (!c.cell) return false;
  c.standable = current.IsStandable();
  c.inJump = current.Has(searchRecord::kInJump);
  c.inBoat = current.Has(searchRecord::kInBoat);
  c.special = current.Has(searchRecord::kSpecialGround);
  c.viewer = gTurn.currentPlayer;
  // Without a current player the shroud is treated as for a human. It also means that viewer is
  // not null wherever humanViewer is false.
  c.humanViewer = !c.viewer || c.viewer->IsHuman();
  c.size = c.map.size;
  const int size = c.size;
  // Steps back from the cell to the first of its level, so that beginStep finds neighbours by
  // plain offsets.
  c.levelCells = c.cell - (c.x + static_cast<ptrdiff_t>(size) * c.y);
  // Records and shroud words are laid out by gMapWidth and gMapHeight, cells by the map's size;
  // shared offsets work only when these agree.
  const bool laidOutAsCells = gMapWidth == size && gMapHeight == size;
  c.shroudLevel = laidOutAsCells ? GetShroudLevel(c.level) : nullptr;
  // The neighbours' records are mostly out of the cache by now: they are
  // fetched while this cell's costs are worked out.
  if (laidOutAsCells) {
    const int x0 = std::max(c.x - 1, 0), x1 = std::min(c.x + 1, size - 1);
    for (int ny = std::max(c.y - 1, 0); ny <= std::min(c.y + 1, size - 1); ++ny) {
      const size_t first = recordIndex(x0, ny, c.level, 0);
      if (first + static_cast<size_t>(x1 - x0) >= records.size()) break;
      for (int nx = x0; nx <= x1; ++nx) __builtin_prefetch(&records[first + static_cast<size_t>(nx - x0)]);
    }
  }
  c.explored = (c.shroudAt(c.x, c.y) & gTurn.currentPlayerBit) != 0;
  c.oneSided = isOneSidedEntrance(*c.cell);
  c.flying = current.Has(searchRecord::kFlying);
  c.waterWalking = current.Has(searchRecord::kWaterWalking);
  return true;
}

// Works because the price uses movementLeftToday, which is the same for the whole expansion, and
// because the next road matters only as present or not. It holds for the effects the record
// already has; a step that starts or loses one needs effectCost.
[[gnu::always_inline]] inline int pathFinder::leavingCost(expansionCell& c, int direction, bool roadAhead) const {
  int& cost = c.ownCost[direction & 1][roadAhead ? 1 : 0];
  if (cost < 0) {
    cost = terrainMoveCost(*c.cell, direction, c.movementLeftToday, c.pathfindingLevel, roadAhead ? 1 : 0,
                           c.flying ? flyLevel : -1, c.waterWalking ? waterWalkLevel : -1, c.nativeTerrain);
  }
  return cost;
}

// Prices the step for the effects given, not for those of the record being left.
[[gnu::always_inline]] inline int pathFinder::effectCost(const expansionCell& c, const expansionStep& s, bool flying,
                                                         bool waterWalking) const {
  return terrainMoveCost(*c.cell, s.direction, c.movementLeftToday, c.pathfindingLevel, s.next->road,
                         flying ? flyLevel : -1, waterWalking ? waterWalkLevel : -1, c.nativeTerrain);
}

// At sea, roads, native terrain and travel effects do not count: -1 switches off both effects and
// matches no terrain. The diagonal rule still applies.
[[gnu::always_inline]] inline int pathFinder::boatStepCost(const expansionCell& c, int direction) const {
  return terrainMoveCost(*c.cell, direction, c.movementLeftToday, c.pathfindingLevel, 0, -1, -1, -1);
}

// Turns the copy of the current record into the neighbour's: position, price and movement left,
// going over to the next day where needed. False drops the direction.
[[gnu::always_inline]] inline bool pathFinder::beginStep(expansionCell& c, int direction, expansionStep& s) {
  const searchRecord& current = c.current;
  s.direction = direction;
  s.x = c.x + gDirectionOffsets[direction].dx;
  s.y = c.y + gDirectionOffsets[direction].dy;
  // Checked against the level's bounds before a pointer to the neighbour is formed.
  if (s.x < 0 || s.y < 0 || s.x >= c.size || s.y >= c.size) return false;
  s.next = c.levelCells + s.x + static_cast<ptrdiff_t>(c.size) * s.y;
  s.position = mapPoint::Pack(s.x, s.y, c.level);
  if (c.guarded && !(s.position == c.guardMonsterPosition)) return false;
  const mapCell& next = *s.next;
  const int terrain = next.terrain;

  searchRecord& candidate = s.candidate;
  candidate.position = s.position;
  candidate.SetStep(searchRecord::kStandable, true);
  // If the hero can stop on the current cell, the jump has ended there. The next step is an
  // ordinary one unless overcomeBarrier or crossWater starts a new jump.
  if (c.inJump && c.standable) candidate.Set(searchRecord::kInJump, false);

  if (terrain == kRock) {
    s.hard = true;
    s.notStandable();
    // Rock can be passed by a jump alone, whose price startJump sets; a jump already under way
    // passes it without further movement.
    s.cost = 0;
    candidate.routeCost += kRockPenalty;
  } else if (candidate.Has(searchRecord::kInJump)) {
    s.cost = 0;
    candidate.routeCost += kRockPenalty;
  } else if (candidate.Has(searchRecord::kInBoat)) {
    s.cost = boatStepCost(c, direction);
  } else {
    s.cost = leavingCost(c, direction, next.road != 0);
  }

  // A step the day's points do not cover waits for the next day, which a
  // record the hero cannot stop on cannot do; travel effects last a day.
  if (s.cost <= current.movementLeft) {
    candidate.movementLeft -= s.cost;
  } else {
    if (!c.standable) return false;
    candidate.movementLeft = candidate.Has(searchRecord::kInBoat) ? seaMovement : landMovement;
    if (candidate.Has(searchRecord::kFlying) || candidate.Has(searchRecord::kWaterWalking)) {
      candidate.Set(searchRecord::kFlying, false);
      candidate.Set(searchRecord::kWaterWalking, false);
      // The price from leavingCost still included the effect that has just run out, so the step is
      // priced again without it. Steps over rock or within a jump keep their cost of 0.
      if (!candidate.Has(searchRecord::kInJump) && terrain != kRock) s.cost = effectCost(c, s, false, false);
    }
  }
  return true;
}

// Gathers what stands in the way as hard, soft and wet, and takes away standable where the hero
// could not stop. Most obstacles are left for overcomeBarrier and crossWater to resolve; false
// means that no means of travel helps.
[[gnu::always_inline]] inline bool pathFinder::classifyStep(const expansionCell& c, expansionStep& s) {
  const mapCell& next = *s.next;
  searchRecord& candidate = s.candidate;
  if (next.HasFlag(kCellBlocked)) {
    s.soft = true;
    s.notStandable();
  }
  if (!c.seesWholeMap && !(c.shroudAt(s.x, s.y) & gTurn.currentPlayerBit)) {
    // A human's route treats an unexplored cell as an obstacle. A computer player may step from
    // explored ground into the unknown; it is held back only when the current cell is unexplored
    // too and it has a town.
    if (c.humanViewer || (!c.explored && c.viewer->townCount > 0)) {
      s.soft = true;
      s.notStandable();
    }
  }
  if (c.seesWholeMap && next.HasFlag(kCellEntrance) && next.kind == kObjectTeleportBlocker) {
    s.soft = true;
    s.notStandable();
  }
  // Leaving such an entrance northward can be done by flight or jump, whereas entering one
  // southward, on the next line, is refused outright.
  if (leavesNorthward(s.direction) && c.oneSided) s.soft = true;
  if (entersSouthward(s.direction) && isOneSidedEntrance(next)) return false;

  if (next.terrain == kWater) {
    if (candidate.Has(searchRecord::kInBoat)) {
      if (next.kind == kObjectBoat && next.HasFlag(kCellEntrance)) {
        s.hard = true;
        s.notStandable();
      }
      // A boat may not cut a corner of land: sailing from (10, 10) to (11, 11) needs water at both
      // (11, 10) and (10, 11).
      if (c.cell->terrain == kWater && isDiagonal(s.direction) &&
          (!isWaterAt(c.map, s.x, c.y, c.level) || !isWaterAt(c.map, c.x, s.y, c.level))) {
        s.hard = true;
      }
    } else {
      // A hero, boat or river crossing on the water can be entered directly from land, so the step
      // needs no means of crossing.
      const bool landingPlace = next.HasFlag(kCellEntrance) && (next.kind == kObjectHero || next.kind == kObjectBoat ||
                                                               next.kind == kObjectRiverCrossing);
      if (!landingPlace) {
        s.wet = true;
        s.notStandable();
      }
      // A jump may pass over water but cannot come down on it.
      if (c.inJump) {
        s.hard = true;
        s.notStandable();
      }
    }
  } else if (candidate.Has(searchRecord::kInBoat)) {
    // A boat can be left only on a coast cell, and not during a jump; other land needs a new jump.
    if (c.inJump || next.kind != kObjectCoast) {
      s.hard = true;
      s.notStandable();
    } else if (c.weighsSteps && candidate.IsStandable()) {
      // Going ashore takes the rest of the day, and the hero starts from the coast with a full
      // day's land movement and no travel effects.
      s.cost = restOfDay(c.current, s.cost);
      candidate.movementLeft = landMovement;
      candidate.Set(searchRecord::kInBoat, false);
      candidate.Set(searchRecord::kFlying, false);
      candidate.Set(searchRecord::kWaterWalking, false);
    }
  }

  // The object under a hero of another owner still counts. The id is checked first because it
  // indexes the heroes.
  if (next.kind == kObjectHero && next.GetVisitingObjectType() == kObjectTeleportBlocker &&
      IsValidHeroId(static_cast<int>(next.value)) && gGame->heroes[next.value].owner != c.h.owner) {
    s.soft = true;
    s.notStandable();
  }

  if (c.weighsSteps) {
    const bool valuedEntrance = next.HasFlag(kCellEntrance) &&
                                (next.kind == kObjectGarrison || next.kind == kObjectHero || next.kind == 54);
    // A refusal by the rules is a soft obstacle: the hero may not stop there, but a flight or jump
    // can still pass over.
    if (valuedEntrance && !c.rules.AcceptStep(c.h, candidate)) {
      s.soft = true;
      s.notStandable();
    }
    if (!s.soft && !s.hard && c.rules.IsStepGuarded(c.h, candidate)) {
      s.soft = true;
      s.notStandable();
    }
  }
  return true;
}

// Lets the step through if a jump or flight gets past its obstacles, starting one if need be. Hard
// ones come first: a jump begun for them also settles the soft ones. Either can be started only
// from a cell the hero can stop on, and not on special ground.
[[gnu::always_inline]] inline bool pathFinder::overcomeBarrier(const expansionCell& c, expansionStep& s) {
  searchRecord& candidate = s.candidate;
  if (s.hard && !candidate.Has(searchRecord::kInJump)) {
    if (!canDimensionDoor || !c.standable || c.special) return false;
    startJump(c.h, candidate, s.cost);
  }
  if (s.soft && !candidate.Has(searchRecord::kFlying) && !candidate.Has(searchRecord::kInJump)) {
    if (!c.standable || c.special || !(canFly || canDimensionDoor)) return false;
    candidate.routeCost += kTravelPenalty;
    // The jump is preferred when both are available; a flight cannot start from a boat.
    if (canDimensionDoor) {
      startJump(c.h, candidate, s.cost);
    } else {
      if (c.inBoat) return false;
      candidate.Set(searchRecord::kFlying, true);
      s.cost = effectCost(c, s, true, candidate.Has(searchRecord::kWaterWalking));
      candidate.movementLeft = landMovement - s.cost;
    }
  }
  return true;
}

// Offers the boat as a way of its own, on a separate copy, so the caller's candidate can still
// cross by other means. A boat that is not summoned adds the rules' purchase value to the route's
// value.
[[gnu::always_inline]] inline void pathFinder::offerBoarding(const expansionCell& c, const expansionStep& s, bool summonHere) {
  searchRecord boarding = s.candidate;
  boarding.SetStep(searchRecord::kStandable, true);
  boarding.Set(searchRecord::kInBoat, true);
  int boardingCost = boatStepCost(c, s.direction);
  boarding.routeCost += kTravelPenalty;
  if (!summonHere) boarding.value += c.rules.BoatPurchaseValue(c.h, s.position);
  if (aiMode) {
    // In this mode boarding uses up the day, as going ashore does, and the voyage starts with a
    // full day's sea movement.
    boardingCost = restOfDay(c.current, boardingCost);
    boarding.movementLeft = seaMovement;
    boarding.Set(searchRecord::kFlying, false);
    boarding.Set(searchRecord::kWaterWalking, false);
  }
  offer(c.current, boarding, s.direction, boardingCost, c.maxCost, boarding.value, boarding.guardPosition, false);
}

// Brings a step across water. A boat is offered directly from here; after that the candidate
// itself goes on only if a jump, flight or water walking carries it. False therefore does not mean
// that nothing was offered.
[[gnu::always_inline]] inline bool pathFinder::crossWater(const expansionCell& c, expansionStep& s) {
  searchRecord& candidate = s.candidate;
  if (!s.wet || candidate.Has(searchRecord::kFlying) || candidate.Has(searchRecord::kWaterWalking) ||
      candidate.Has(searchRecord::kInJump)) {
    return true;
  }
  if (!c.standable) return false;
  const mapCell& next = *s.next;
  const bool summonHere = canSummonBoat && !c.special;
  if (!next.HasFlag(kCellEntrance) && (summonHere || next.HasFlag(kCellBoatSpot))) offerBoarding(c, s, summonHere);
  if (c.special) return false;
  if (canDimensionDoor) {
    startJump(c.h, candidate, s.cost);
  } else if (!c.inBoat && (canFly || canWaterWalk)) {
    // The effect with the higher level is used, and water walking at equal levels.
    const bool useWaterWalking = waterWalkLevel >= flyLevel;
    const int artifact = useWaterWalking ? kArtifactWaterWalking : kArtifactFlying;
    // A worn artifact works without a spell, so it is spared the penalty.
    if (!c.h.IsWearingArtifact(artifact)) candidate.routeCost += kTravelPenalty;
    candidate.Set(useWaterWalking ? searchRecord::kWaterWalking : searchRecord::kFlying, true);
    s.cost = effectCost(c, s, candidate.Has(searchRecord::kFlying), candidate.Has(searchRecord::kWaterWalking));
    candidate.movementLeft = landMovement - s.cost;
  } else {
    return false;
  }
  return true;
}

[[gnu::always_inline]] inline void pathFinder::offerStep(const expansionCell& c, const expansionStep& s) {
  const mapCell& next = *s.next;
  const searchRecord& candidate = s.candidate;
  const bool nextEntrance = next.HasFlag(kCellEntrance);
  // Such objects can be entered but not walked through, so they are not offered from a record the
  // hero cannot stop on.
  const bool visitOnly = nextEntrance && (IsBlockingObjectKind(next.kind) || next.kind == kObjectTown);
  if (c.standable || !visitOnly) {
    offer(c.current, candidate, s.direction, s.cost, c.maxCost, candidate.value, candidate.guardPosition,
          nextEntrance);
  }
  // Flying or jumping, the route may also pass over the object without
  // visiting it.
  if ((candidate.Has(searchRecord::kFlying) || candidate.Has(searchRecord::kInJump)) && nextEntrance &&
      candidate.IsStandable()) {
    // Goes into layer 1 as a record not to stop on. The entrance flag is off, because offer
    // refuses a jump that ends on an entrance.
    searchRecord transit = candidate;
    transit.SetStep(searchRecord::kStandable, false);
    offer(c.current, transit, s.direction, s.cost, c.maxCost, transit.value, transit.guardPosition, false);
  }
}

void pathFinder::ExpandMapSearch(const mapExpansion& expansion) {
  // Every offer goes to a neighbouring cell, so the current record itself
  // is never rewritten while it is expanded.
  expansionCell c(expansion, gGame->map);
  if (!prepareExpansion(c)) return;
  for (int direction = 0; direction < 8; ++direction) {
    // A fresh copy for each direction, since the stages below change it.
    searchRecord candidate = c.current;
    expansionStep s(candidate);
    // The order of the stages matters: beginStep sets the position and price the others use,
    // classifyStep names the obstacles, and overcomeBarrier comes before crossWater because a jump
    // or flight begun there also crosses the water.
    if (!beginStep(c, direction, s) || !classifyStep(c, s) || !overcomeBarrier(c, s) || !crossWater(c, s)) continue;
    offerStep(c, s);
  }
}

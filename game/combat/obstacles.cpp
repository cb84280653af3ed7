// The obstacles of the battlefield as the spells and the rules of shooting
// and teleporting meet them: the cells an obstacle covers, their marking
// and removal, the row lines of the walls and the moat, and the line of
// fire past the walls.
#include "game/combat/combat_manager.h"
#include "game/combat/siege_tables.h"
#include "game/resources/sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t kFeatureBits = kHexAnyFeature;

// The one-cell and wall records of the spells' features.
constexpr obstacleKind kQuicksandKind{0, 1, 1, 1, 1, {0}, "C17SPE1.DEF"};
constexpr obstacleKind kLandMineKind{0, 1, 1, 1, 1, {0}, "C09spF1.def"};
constexpr obstacleKind kForceFieldKind{0, 3, 1, 2, 0, {0, -16}, "C15spE1.def"};
constexpr obstacleKind kWideForceFieldKind{0, 4, 1, 3, 0, {0, -16, -34}, "C15spE10.def"};
constexpr obstacleKind kFireWallKind{0, 3, 1, 1, 0, {0}, "C07spF61.def"};

}  // namespace

const obstacleKind* SpellObstacleKind(int spell, int level) {
  switch (spell) {
    case 10: return &kQuicksandKind;
    case 11: return &kLandMineKind;
    case 12: return level < 2 ? &kForceFieldKind : &kWideForceFieldKind;
    case 13: return &kFireWallKind;
    default: return nullptr;
  }
}

int ObstacleCellHex(int anchor, int offset) {
  const int cell = anchor + offset;
  // The offsets are written for an anchor on an even row; an odd row is
  // shifted half a hex, so its cells on even rows lie one further left.
  if (cell >= 0 && RowOfHex(anchor) % 2 == 1 && RowOfHex(cell) % 2 == 0) return cell - 1;
  return cell;
}

bool IsHexInsideWalls(int hex) { return IsValidHex(hex) && hex >= gWallHexByRow[RowOfHex(hex)]; }

bool IsHexOutsideMoat(int hex) { return IsValidHex(hex) && hex < gMoatHexByRow[RowOfHex(hex)]; }

void combatManager::FlagObstacleHexes(const obstacleEntry& entry, int index, int anchor, int32_t features) {
  if (!IsValidHex(anchor)) return;
  if (entry.kind) {
    for (int k = 0; k < std::min<int>(entry.kind->cellCount, obstacleKind::kMaxCells); ++k) {
      const int cell = ObstacleCellHex(anchor, entry.kind->offsets[k]);
      if (!IsValidHex(cell)) continue;
      hexes[cell].features |= features;
      hexes[cell].obstacleIndex = index;
    }
  }
  hexes[anchor].features |= kHexObstacleAnchor;
  hexes[anchor].obstacleIndex = index;
}

int combatManager::AddObstacle(const obstacleEntry& entry, int32_t features) {
  obstacles.push_back(entry);
  const int index = static_cast<int>(obstacles.size()) - 1;
  FlagObstacleHexes(obstacles.back(), index, entry.hex, features);
  return index;
}

void combatManager::RemoveObstacle(int entry) {
  if (entry < 0 || static_cast<size_t>(entry) >= obstacles.size()) return;
  obstacleEntry& obstacle = obstacles[static_cast<size_t>(entry)];
  if (obstacle.kind) {
    for (int k = 0; k < std::min<int>(obstacle.kind->cellCount, obstacleKind::kMaxCells); ++k) {
      const int cell = ObstacleCellHex(obstacle.hex, obstacle.kind->offsets[k]);
      if (!IsValidHex(cell)) continue;
      hexes[cell].features &= ~kFeatureBits;
      hexes[cell].obstacleIndex = -1;
    }
  }
  if (IsValidHex(obstacle.hex)) {
    hexes[obstacle.hex].features &= ~kHexObstacleAnchor;
    hexes[obstacle.hex].obstacleIndex = -1;
  }
  ResourceManager::ReleaseSprite(obstacle.sprite);
  obstacle.sprite = nullptr;
  obstacle.inPlace = 0;
}

namespace {

// The wall hexes (bit r: the wall hex of row r, the gate's in row 5) that
// the line from one hex to another passes: walked in n x 17 sub-steps of
// 1/17 of the longer step, truncating both coordinates after each.
uint16_t walkWallCrossings(int from, int to) {
  const int dc = ColumnOfHex(to) - ColumnOfHex(from);
  const int dr = RowOfHex(to) - RowOfHex(from);
  double stepColumn = 0, stepRow = 0;
  int steps = 0;
  if (std::abs(dc) > std::abs(dr)) {
    stepColumn = dc > 0 ? 1 : -1;
    stepRow = static_cast<double>(dr) / std::abs(dc);
    steps = std::abs(dc);
  } else {
    stepRow = dr > 0 ? 1 : -1;
    stepColumn = static_cast<double>(dc) / std::abs(dr);
    steps = std::abs(dr);
  }
  stepColumn /= kBattleColumns;
  stepRow /= kBattleColumns;
  double column = ColumnOfHex(from);
  double row = RowOfHex(from);
  uint16_t crossed = 0;
  for (int k = 0; k < steps * kBattleColumns; ++k) {
    column += stepColumn;
    row += stepRow;
    const int hex = static_cast<int>(row) * kBattleColumns + static_cast<int>(column);
    if (!IsValidHex(hex)) continue;
    if (gWallHexByRow[RowOfHex(hex)] == hex) crossed |= static_cast<uint16_t>(1u << RowOfHex(hex));
  }
  return crossed;
}

// Every pair's crossings, walked once for the run: the query that every
// shot and every trial of the computer asks is then a look-up.
struct wallCrossings {
  uint16_t of[kBattleHexes][kBattleHexes];
  wallCrossings() {
    for (int from = 0; from < kBattleHexes; ++from) {
      for (int to = 0; to < kBattleHexes; ++to) of[from][to] = from == to ? 0 : walkWallCrossings(from, to);
    }
  }
};

}  // namespace

bool combatManager::IsLineOfFireClear(int from, int to) const {
  if (fortLevel <= 0 || from == to || !IsValidHex(from) || !IsValidHex(to)) return true;
  static const wallCrossings table;
  const uint16_t crossed = table.of[from][to];
  for (int row = 0; row < kBattleRows; ++row) {
    if (!(crossed & (1u << row))) continue;
    const int hex = gWallHexByRow[row];
    // The gate blocks while its bridge is raised; the other wall hexes
    // while their section stands.
    if (hex == kGateHex ? gateState == kGateRaised : (hexes[hex].features & kHexBlocked) != 0) return false;
  }
  return true;
}

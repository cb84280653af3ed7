// The battlefield grid: 187 hexes in 11 rows of 17, hex = row x 17 +
// column, odd rows shifted half a hex to the left. The hex record the
// combat manager keeps per cell, the numbering helpers, the neighbour rule
// and the hex distance.
#pragma once

#include <cstdint>

class combatStack;

inline constexpr int kBattleHexes = 187;
inline constexpr int kBattleColumns = 17;
inline constexpr int kBattleRows = 11;
// Screen areas HexFromScreenPoint answers beside the hexes: the two heroes,
// the keep and the upper tower.
inline constexpr int kHexSideZeroHero = 252;
inline constexpr int kHexSideOneHero = 253;
inline constexpr int kHexKeepArea = 254;
inline constexpr int kHexUpperTowerArea = 255;

// Directions: 0 up-right, 1 right, 2 down-right, 3 down-left, 4 left,
// 5 up-left; around a two-hex stack also 6 (above both cells) and 7
// (below both cells).
inline constexpr int kDirectionRight = 1;
inline constexpr int kDirectionLeft = 4;
inline constexpr int kDirectionAbove = 6;
inline constexpr int kDirectionBelow = 7;

// Hex feature bits (the obstacle and spell features are laid by the siege
// and spell rules).
inline constexpr int32_t kHexObstacleAnchor = 1;
inline constexpr int32_t kHexBlocked = 2;
inline constexpr int32_t kHexQuicksand = 4;
inline constexpr int32_t kHexLandMine = 8;
inline constexpr int32_t kHexFireWall = 16;
inline constexpr int32_t kHexForceField = 32;
inline constexpr int32_t kHexAnyFeature = 63;

inline bool IsValidHex(int hex) { return hex >= 0 && hex < kBattleHexes; }
inline int HexFromColumnRow(int column, int row) { return column + row * kBattleColumns; }
inline int RowOfHex(int hex) { return hex / kBattleColumns; }
inline int ColumnOfHex(int hex) { return hex % kBattleColumns; }
inline int IsOddRow(int row) { return row & 1; }
// Columns 0 and 16, where no stack may move or be placed.
inline bool IsEdgeColumnHex(int hex) {
  return IsValidHex(hex) && (ColumnOfHex(hex) == 0 || ColumnOfHex(hex) == kBattleColumns - 1);
}

// The neighbour rule the manager's table is built from: -1 outside the
// field, in an edge column, or for the left side of column 0 and the right
// side of column 16. Directions 0-5 only; any other gives -1.
int ComputeNeighbourHex(int hex, int direction);
// The manager's neighbour table; directions 6 and 7 are read as 5 and 3;
// -1 for a hex outside 0-186 or a direction outside 0-7.
int GetNeighbourHex(int hex, int direction);
// 0-5 give (d + 3) mod 6; 6 gives 7; any other value 6.
int GetOppositeDirection(int direction);
// Steps between two hexes over the grid, edge columns counted as ordinary
// cells; plain arithmetic on the numbers, so any value is safe.
int GetHexDistance(int a, int b);

struct combatHex {
  static constexpr int kMaxCorpses = 14;
  static constexpr uint8_t kNone = 255;

  int16_t x = 0;  // screen centre
  int16_t y = 0;
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t middle = 0;  // the centre's y again
  int16_t bottom = 0;
  int32_t features = 0;
  int32_t obstacleIndex = -1;
  int8_t occupantSide = -1;  // negative: no living stack
  uint8_t occupantIndex = kNone;
  // 255 for a one-hex stack; for a two-hex stack 0 on its left cell and 1
  // on its right cell.
  uint8_t occupantCell = kNone;
  int32_t corpseCount = 0;
  int8_t corpseSide[kMaxCorpses] = {};
  uint8_t corpseIndex[kMaxCorpses] = {};
  uint8_t corpseCell[kMaxCorpses] = {};
  // Path-finder marks: the hex can be reached (or attacked) this turn, and
  // a two-hex stack can stand with its front cell here.
  uint8_t reachable = 0;
  uint8_t reachableFront = 0;

  // The living stack on the hex (of gCombatManager), or null.
  combatStack* GetStack() const;
  // The dead stack of corpse entry k, or null when k is outside the list or
  // its side byte is negative.
  combatStack* GetCorpseStack(int k) const;
  // Appends a dead stack; a full list keeps its first 14.
  void AddCorpse(int side, int index, int cell);
  // Takes every entry of the stack out, keeping the order of the others.
  void RemoveCorpse(int side, int index);
  // No occupant, no corpse.
  bool IsEmpty() const { return occupantSide < 0 && corpseCount == 0; }
  void ClearOccupant() { occupantSide = -1, occupantIndex = kNone, occupantCell = kNone; }
};

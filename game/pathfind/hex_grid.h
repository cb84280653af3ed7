// The battlefield grid: 187 hexes in 11 rows of 17, hex = row x 17 +
// column, odd rows shifted half a hex to the left; the numbering helpers,
// the neighbour rule, the hex distance and the rows a siege's wall and moats
// run along. Battle reach searches it; the combat manager keeps its hex
// records on it (game/combat/combat_hex.h).
#pragma once

inline constexpr int kBattleHexes = 187;
inline constexpr int kBattleColumns = 17;
inline constexpr int kBattleRows = 11;

// Directions: 0 up-right, 1 right, 2 down-right, 3 down-left, 4 left,
// 5 up-left; around a two-hex stack also 6 (above both cells) and 7
// (below both cells).
inline constexpr int kDirectionRight = 1;
inline constexpr int kDirectionLeft = 4;
inline constexpr int kDirectionAbove = 6;
inline constexpr int kDirectionBelow = 7;

inline bool IsValidHex(int hex) { return hex >= 0 && hex < kBattleHexes; }
inline int HexFromColumnRow(int column, int row) { return column + row * kBattleColumns; }
inline int RowOfHex(int hex) { return hex / kBattleColumns; }
inline int ColumnOfHex(int hex) { return hex % kBattleColumns; }
inline int IsOddRow(int row) { return row & 1; }
// Columns 0 and 16, where no stack may move or be placed.
inline bool IsEdgeColumnHex(int hex) {
  return IsValidHex(hex) && (ColumnOfHex(hex) == 0 || ColumnOfHex(hex) == kBattleColumns - 1);
}

// The neighbour rule the combat manager's table is built from: -1 outside
// the field, in an edge column, or for the left side of column 0 and the
// right side of column 16. Directions 0-5 only; any other gives -1.
int ComputeNeighbourHex(int hex, int direction);
// 0-5 give (d + 3) mod 6; 6 gives 7; any other value 6.
int GetOppositeDirection(int direction);
// Steps between two hexes over the grid, edge columns counted as ordinary
// cells; plain arithmetic on the numbers, so any value is safe.
int GetHexDistance(int a, int b);

// The hexes of a siege's wall, moat and second moat line, per row.
extern const int gWallHexByRow[kBattleRows];
extern const int gMoatHexByRow[kBattleRows];
extern const int gOuterMoatHexByRow[kBattleRows];
// The drawbridge's hex in front of the gate, and the hex beyond it over
// the second moat line.
inline constexpr int kDrawbridgeHex = 95;
inline constexpr int kOuterDrawbridgeHex = 94;

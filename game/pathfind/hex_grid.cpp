// The grid's neighbour rule and distance, and the siege's rows.
#include "game/pathfind/hex_grid.h"

#include <algorithm>
#include <cstdlib>

// In each row the moat lies one hex left of the wall and the second line two: 12, 11, 10 in the
// top row.
const int gWallHexByRow[kBattleRows] = {12, 29, 45, 62, 78, 96, 112, 130, 147, 165, 182};
const int gMoatHexByRow[kBattleRows] = {11, 28, 44, 61, 77, 95, 111, 129, 146, 164, 181};
const int gOuterMoatHexByRow[kBattleRows] = {10, 27, 43, 60, 76, 94, 110, 128, 145, 163, 180};

int ComputeNeighbourHex(int hex, int direction) {
  if (!IsValidHex(hex) || direction < 0 || direction > 5) return -1;
  const int column = ColumnOfHex(hex);
  // Column 0 has only its right side, column 16 only its left.
  if (column == 0 && direction > 2) return -1;
  if (column == kBattleColumns - 1 && direction < 3) return -1;
  // Odd rows are shifted left, so their diagonal neighbours have numbers one lower: up-right of 40
  // (row 2) is 24, but of 23 (row 1) it is 6.
  const int base = hex - IsOddRow(RowOfHex(hex));
  int next = -1;
  switch (direction) {
    case 0: next = base - 16; break;
    case 1: next = hex + 1; break;
    case 2: next = base + 18; break;
    case 3: next = base + 17; break;
    case 4: next = hex - 1; break;
    default: next = base - 17; break;
  }
  if (!IsValidHex(next) || IsEdgeColumnHex(next)) return -1;
  return next;
}

int GetOppositeDirection(int direction) {
  if (direction >= 0 && direction <= 5) return (direction + 3) % 6;
  return direction == kDirectionAbove ? kDirectionBelow : kDirectionAbove;
}

int GetHexDistance(int a, int b) {
  const int ra = a / kBattleColumns, ca = a % kBattleColumns;
  const int rb = b / kBattleColumns, cb = b % kBattleColumns;
  // Differences along two slanted axes. A sideways step changes both alike, so equal signs share
  // steps and the larger counts; opposite signs add up. From 40 to 23, u is 0 and v is -1: one
  // step.
  const int u = (cb + (ra + 1) / 2) - ((rb + 1) / 2 + ca);
  const int v = (cb + rb / 2) - (ca + ra / 2);
  if ((u < 0) != (v < 0)) return std::abs(u) + std::abs(v);
  return std::max(std::abs(u), std::abs(v));
}

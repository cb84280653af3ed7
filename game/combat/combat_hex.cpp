// The grid's neighbour rule and distance, and the hex record's stack and
// corpse look-ups.
#include "game/combat/combat_hex.h"

#include "game/combat/combat_manager.h"

#include <algorithm>
#include <cstdlib>

int ComputeNeighbourHex(int hex, int direction) {
  if (!IsValidHex(hex) || direction < 0 || direction > 5) return -1;
  const int column = ColumnOfHex(hex);
  // Column 0 has only its right side, column 16 only its left.
  if (column == 0 && direction > 2) return -1;
  if (column == kBattleColumns - 1 && direction < 3) return -1;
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

int GetNeighbourHex(int hex, int direction) {
  if (!IsValidHex(hex) || direction < 0 || direction > 7) return -1;
  if (direction == kDirectionAbove) direction = 5;
  if (direction == kDirectionBelow) direction = 3;
  if (!gCombatManager) return ComputeNeighbourHex(hex, direction);
  return gCombatManager->neighbours[hex][direction];
}

int GetOppositeDirection(int direction) {
  if (direction >= 0 && direction <= 5) return (direction + 3) % 6;
  return direction == kDirectionAbove ? kDirectionBelow : kDirectionAbove;
}

int GetHexDistance(int a, int b) {
  const int ra = a / kBattleColumns, ca = a % kBattleColumns;
  const int rb = b / kBattleColumns, cb = b % kBattleColumns;
  const int u = (cb + (ra + 1) / 2) - ((rb + 1) / 2 + ca);
  const int v = (cb + rb / 2) - (ca + ra / 2);
  if ((u < 0) != (v < 0)) return std::abs(u) + std::abs(v);
  return std::max(std::abs(u), std::abs(v));
}

combatStack* combatHex::GetStack() const {
  if (occupantSide < 0 || !gCombatManager) return nullptr;
  return gCombatManager->GetStack(occupantSide, occupantIndex);
}

combatStack* combatHex::GetCorpseStack(int k) const {
  if (k < 0 || k >= std::min(corpseCount, kMaxCorpses) || corpseSide[k] < 0 || !gCombatManager) return nullptr;
  return gCombatManager->GetStack(corpseSide[k], corpseIndex[k]);
}

void combatHex::AddCorpse(int side, int index, int cell) {
  if (corpseCount < 0) corpseCount = 0;
  if (corpseCount >= kMaxCorpses) return;
  corpseSide[corpseCount] = static_cast<int8_t>(side);
  corpseIndex[corpseCount] = static_cast<uint8_t>(index);
  corpseCell[corpseCount] = static_cast<uint8_t>(cell);
  ++corpseCount;
}

void combatHex::RemoveCorpse(int side, int index) {
  int kept = 0;
  const int count = std::clamp(corpseCount, 0, kMaxCorpses);
  for (int k = 0; k < count; ++k) {
    if (corpseSide[k] == side && corpseIndex[k] == index) continue;
    corpseSide[kept] = corpseSide[k];
    corpseIndex[kept] = corpseIndex[k];
    corpseCell[kept] = corpseCell[k];
    ++kept;
  }
  corpseCount = kept;
}

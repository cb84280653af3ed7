// The manager's neighbour table, and the hex record's stack and corpse
// look-ups.
#include "game/combat/combat_hex.h"

#include "game/combat/combat_manager.h"

#include <algorithm>

int GetNeighbourHex(int hex, int direction) {
  if (!IsValidHex(hex) || direction < 0 || direction > 7) return -1;
  if (direction == kDirectionAbove) direction = 5;
  if (direction == kDirectionBelow) direction = 3;
  if (!gCombatManager) return ComputeNeighbourHex(hex, direction);
  return gCombatManager->neighbours[hex][direction];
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

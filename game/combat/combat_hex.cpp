// The neighbour table, and the hex record's stack and corpse look-ups in
// its battle.
#include "game/combat/combat_hex.h"

#include "game/combat/combat_manager.h"

#include <algorithm>

namespace {

// The table every manager builds (BuildNeighbourTable), built once here.
struct neighbourTable {
  // One row per hex, one column for each of the six real directions; the two extra directions are
  // folded in by GetNeighbourHex.
  int16_t next[kBattleHexes][6] = {};
  neighbourTable() {
    for (int hex = 0; hex < kBattleHexes; ++hex) {
      for (int direction = 0; direction < 6; ++direction) {
        next[hex][direction] = static_cast<int16_t>(ComputeNeighbourHex(hex, direction));
      }
    }
  }
};

const neighbourTable kNeighbours;

}  // namespace

int GetNeighbourHex(int hex, int direction) {
  if (!IsValidHex(hex) || direction < 0 || direction > 7) return -1;
  // The folding must follow the range check, which lets 6 and 7 through, and precede the look-up,
  // since a row has only six columns.
  if (direction == kDirectionAbove) direction = 5;
  if (direction == kDirectionBelow) direction = 3;
  return kNeighbours.next[hex][direction];
}

combatStack* combatHex::GetStack() const {
  if (occupantSide < 0 || !battle) return nullptr;
  return battle->GetStack(occupantSide, occupantIndex);
}

combatStack* combatHex::GetCorpseStack(int k) const {
  // The count is a plain public field, so it is capped at 14 before k is compared with it; k then
  // stays inside the arrays.
  if (k < 0 || k >= std::min(corpseCount, kMaxCorpses) || corpseSide[k] < 0 || !battle) return nullptr;
  return battle->GetStack(corpseSide[k], corpseIndex[k]);
}

void combatHex::AddCorpse(int side, int index, int cell) {
  if (corpseCount < 0) corpseCount = 0;
  // The new entry is dropped without a word to the caller.
  if (corpseCount >= kMaxCorpses) return;
  corpseSide[corpseCount] = static_cast<int8_t>(side);
  corpseIndex[corpseCount] = static_cast<uint8_t>(index);
  corpseCell[corpseCount] = static_cast<uint8_t>(cell);
  ++corpseCount;
}

void combatHex::RemoveCorpse(int side, int index) {
  // Packs the list in place. kept never passes k, so no entry is overwritten before it is read:
  // taking A out of A, B, A, C moves B to 0 and C to 1 and leaves a count of 2.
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

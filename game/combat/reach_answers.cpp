// What battle reach asks of the battle (game/pathfind/battle_field.h),
// answered by the combat manager and its stacks.
#include "game/combat/combat_manager.h"

#include <algorithm>

// Connects the path search to the battle: a stack leads it to the combat manager, which answers
// for hexes and stacks and wipes the marks of an earlier search.
reachField* combatStack::Field() const { return battle_; }

bool combatStack::CanTeleportTo(int hex) const {
  return battle_ && battle_->CanTeleportStackTo(*this, hex);
}

// A flagged hex without an obstacle record counts as unseen; once revealed, quicksand is seen by
// both sides.
bool combatManager::QuicksandSeenBy(int hex, int side) {
  if (!(hexes[hex].features & kHexQuicksand)) return false;
  const obstacleEntry* obstacle = GetHexObstacle(hex);
  return obstacle && (obstacle->ownerSide == side || obstacle->revealed);
}

reachStack* combatManager::StackAt(int hex) const { return hexes[hex].GetStack(); }

int combatManager::StackCount(int side) const { return std::min(stackCount[side], kStacksPerSide); }

void combatManager::ClearReachMarks() {
  for (combatHex& cell : hexes) {
    cell.reachable = 0;
    cell.reachableFront = 0;
  }
}

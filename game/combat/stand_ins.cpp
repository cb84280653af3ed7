// What the battle does of the rules not built yet: each does the least
// said beside it.
#include "game/combat/combat_manager.h"
#include "game/heroes/hero_record.h"
#include "game/shell/random.h"

#include <algorithm>
#include <climits>
#include <cstdint>

// There is no drawbridge to raise or lower yet.
void combatManager::RaiseDrawbridgeIfClear() {}
void combatManager::LowerDrawbridge() {}

// No fire walls or land mines are laid yet.
bool combatManager::TriggerFireWall(combatStack&, int, bool) { return false; }
bool combatManager::TriggerLandMine(combatStack&, int, bool) { return false; }

// The entry is emptied; its hex loses the obstacle.
void combatManager::RemoveObstacle(int entry) {
  if (entry < 0 || static_cast<size_t>(entry) >= obstacles.size()) return;
  const int hex = obstacles[static_cast<size_t>(entry)].hex;
  if (IsValidHex(hex) && hexes[hex].obstacleIndex == entry) hexes[hex].obstacleIndex = -1;
  obstacles[static_cast<size_t>(entry)] = obstacleEntry{};
}

// Wall attacks have no effect yet.
void combatStack::AttackWalls(int) {}

// Nothing is shown of a poisoning or an added stack.
void combatManager::ShowPoisoning(combatStack&) {}
void combatManager::RevealAddedStack(combatStack&) {}

// No stack may be teleported.
bool combatManager::CanTeleportStackTo(const combatStack&, int) const { return false; }

// Every spell's resistance roll draws its number and succeeds, and every
// spell can reach a stack in battle, until resistance is built.
bool combatManager::RollSpellEffect(int, int, combatStack&, bool, bool) {
  RandomBetween(1, 100);
  return true;
}
bool combatManager::CanSpellAffectStack(int, int, const combatStack& stack, bool, bool) const {
  return stack.IsInBattle();
}

// A spell cast by a creature's ability does nothing until casting is built.
void combatManager::CastSpell(int, int, bool, int, int, int) {}

// Nothing can be raised until raising is built.
combatStack* combatManager::FindRaisableStack(int, int, bool) { return nullptr; }
combatStack* combatManager::FindDeadStackOnHex(int, int) { return nullptr; }
void combatManager::RaiseStack(combatStack&, int, bool) {}
void combatManager::ReplaceCorpseWithStack(combatStack&, combatStack&) {}

// The targeting queries' scans of a side, as they will be: a stack that can
// act and cannot or can shoot (the last first), a stack of a slayer's kind.
namespace {
bool sideHasActiveStack(int side, bool shooter) {
  if (!gCombatManager || side < 0 || side >= kCombatSides) return false;
  for (int i = kStacksPerSide - 1; i >= 0; --i) {
    const combatStack& stack = gCombatManager->stacks[side][i];
    if (stack.creatureType < 0 || stack.IsGone() || stack.IsDisabled()) continue;
    if (stack.creatureType == kCreatureFirstAidTent || stack.creatureType == kCreatureAmmoCart) continue;
    if (stack.CanShoot(nullptr) == shooter) return true;
  }
  return false;
}
}  // namespace
bool SideHasActiveMeleeStack(int side) { return sideHasActiveStack(side, false); }
bool SideHasActiveShooter(int side) { return sideHasActiveStack(side, true); }
bool SideHasSlayerTarget(int side) {
  if (!gCombatManager || side < 0 || side >= kCombatSides) return false;
  for (const combatStack& stack : gCombatManager->stacks[side]) {
    if (stack.creatureType >= 0 && stack.TestFlags(kStackSlayerClass1)) return true;
  }
  return false;
}

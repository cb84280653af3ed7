// What the battle does of the rules not built yet, a strike's abilities
// among them: each does the least said beside it.
#include "game/combat/combat_manager.h"
#include "game/heroes/hero_record.h"
#include "game/state/computer_player.h"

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

// Special abilities have no effect yet.
void combatStack::UseSpecialAbility(int) {}

// No stack raises the dead or uses an ability on a hex or a friend yet.
bool combatStack::CanRaiseOnHex(int) const { return false; }
bool combatStack::CanUseSpecialAbility(const combatStack&) const { return false; }

// Nothing is shown of a poisoning or an added stack.
void combatManager::ShowPoisoning(combatStack&) {}
void combatManager::RevealAddedStack(combatStack&) {}

// No stack may be teleported.
bool combatManager::CanTeleportStackTo(const combatStack&, int) const { return false; }

// Auras protect nothing and roots hold nothing.
void combatStack::AttachAuras() {}
void combatStack::DetachAuras() {}
void combatStack::ReleaseBindings() {}

// No creature's blow casts anything yet, so none keeps its target from
// retaliating.
bool combatStack::ApplyHitAbility(combatStack&, combatStack&) { return false; }

// Nothing happens after a hit yet.
void combatStack::ApplyAfterHitAbility(combatStack&, combatStack&, int, int, int) {}

// No creature hates another yet.
bool CreatureHates(int, int) { return false; }

// The computer player's estimate; no fire shield answers until it has one.
int combatManager::EstimateFireShieldDamage(int damage, const combatStack& attacker, const combatStack& target,
                                            int targetHitPoints) {
  return ComputerPlayer().EstimateFireShieldDamage(damage, attacker, target, targetHitPoints);
}

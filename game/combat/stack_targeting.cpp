// Targeting queries of a stack: whether it can shoot, and whether an
// enemy beside it keeps it from shooting.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"

bool combatStack::CanShoot(const combatStack* target) const {
  if (creatureType == kCreatureBallista) return true;
  if (!TestFlags(kStackShoots) || creature.shots <= 0) return false;
  if (IsShootingBlocked(target)) return false;
  return !(HasSpell(kSpellForgetfulness) && forgetLevel > 1);
}

bool combatStack::IsShootingBlocked(const combatStack* target) const {
  if (!battle_) return false;
  if (battle_->HasAdjacentEnemy(*this, hex, target)) return true;
  return TestFlags(kStackTwoHex) && battle_->HasAdjacentEnemy(*this, GetSecondHex(), target);
}

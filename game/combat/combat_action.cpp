// The test every combat action passes before it is carried out.
#include "game/combat/combat_action.h"

#include "game/combat/combat_hex.h"

namespace {

// The screen areas of the keep and the upper tower, which a wall attack
// may aim at although they lie off the grid.
constexpr int kKeepTargetHex = 254;
constexpr int kUpperTowerTargetHex = 255;

bool isHexOrNone(int hex) { return hex == -1 || IsValidHex(hex); }

}  // namespace

bool IsActionAcceptable(const combatAction& action) {
  switch (action.kind) {
    case kActionHeroSpell:
      return isHexOrNone(action.b) && isHexOrNone(action.c);
    case kActionMove:
    case kActionShoot:
    case kActionSpecialAbility:
    case kActionFirstAid:
      return IsValidHex(action.b);
    case kActionMoveAndMelee:
      return isHexOrNone(action.a) && IsValidHex(action.b);
    case kActionWallAttack:
      return IsValidHex(action.b) || action.b == kKeepTargetHex || action.b == kUpperTowerTargetHex;
    case kActionSurrender:
      return action.a >= 0;
    case kActionDefend:
    case kActionRetreat:
    case kActionWait:
    case kActionSkip:
      return true;
    default:
      return false;
  }
}

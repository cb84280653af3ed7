// Which stacks a stack that heeds no side goes for (the nearest of both
// sides), and what a side still has: a stack that fights in melee, one
// that shoots, one a slayer spell would strike harder.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/pathfind/path_finder.h"

#include <algorithm>

namespace {

// The range a berserk stack's reach is searched over.
constexpr int kBerserkReachRange = 127;

// A stack of the side that may still act: not disabled, not dead, not the
// first-aid tent or the ammunition cart.
bool isActiveFighter(const combatStack& stack) {
  return stack.IsInBattle() && !stack.IsDisabled() && stack.creatureType != kCreatureFirstAidTent &&
         stack.creatureType != kCreatureAmmoCart;
}

// Some stack of the side, looked at from the last to the first, passes.
template <typename Test>
bool anyStackOfSide(const combatManager& battle, int side, Test test) {
  if (side < 0 || side >= kCombatSides) return false;
  for (int i = std::clamp(battle.stackCount[side], 0, kStacksPerSide) - 1; i >= 0; --i) {
    if (test(battle.stacks[side][i])) return true;
  }
  return false;
}

}  // namespace

void combatStack::ListTargets(std::vector<combatStack*>& targets) {
  targets.clear();
  combatManager* battle = battle_;
  if (!battle) return;
  const bool shoots = CanShoot(nullptr);
  if (!shoots && gPathFinder) gPathFinder->MarkCombatReachable(*this, kNoSide, kBerserkReachRange, false, GetSpeed());
  int least = 0;
  for (int side = 0; side < kCombatSides; ++side) {
    for (int i = 0; i < std::clamp(battle->stackCount[side], 0, kStacksPerSide); ++i) {
      combatStack& other = battle->stacks[side][i];
      if (&other == this || !other.IsInBattle() || !IsValidHex(other.hex)) continue;
      int distance = 0;
      if (shoots) {
        distance = GetHexDistance(hex, other.hex);
      } else {
        if (!gPathFinder || !battle->hexes[other.hex].reachable) continue;
        distance = gPathFinder->HexRecord(other.hex).movementUsed;
      }
      if (!targets.empty() && distance > least) continue;
      if (targets.empty() || distance < least) targets.clear();
      least = distance;
      targets.push_back(&other);
    }
  }
}

bool SideHasActiveMeleeStack(const combatManager& battle, int side) {
  return anyStackOfSide(battle, side, [](const combatStack& s) { return isActiveFighter(s) && !s.CanShoot(nullptr); });
}

bool SideHasActiveShooter(const combatManager& battle, int side) {
  return anyStackOfSide(battle, side, [](const combatStack& s) { return isActiveFighter(s) && s.CanShoot(nullptr); });
}

bool SideHasSlayerTarget(const combatManager& battle, int side) {
  return anyStackOfSide(battle, side, [](const combatStack& s) { return s.TestFlags(kStackSlayerClass1); });
}

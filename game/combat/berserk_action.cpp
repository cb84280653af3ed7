// A berserk stack's turn: it goes for one of the stacks nearest to it,
// friend or foe, shooting when it can, else walking up to strike; and the
// approach the battle makes for it when no computer player does.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/pathfind/path_finder.h"
#include "game/shell/random.h"
#include "game/state/computer_player.h"

#include <vector>

void combatStack::ChooseBerserkAction() {
  combatManager* battle = battle_;
  if (!battle) return;
  std::vector<combatStack*> targets;
  ListTargets(targets);
  if (targets.empty()) {
    battle->action.Set(kActionSkip, -1, -1);
    return;
  }
  combatStack& target = *targets[static_cast<size_t>(RandomInRange(0, static_cast<int>(targets.size()) - 1))];
  if (!CanShoot(nullptr)) {
    if (!ComputerPlayer().ApproachAndAttack(*battle, *this, target)) battle->AIComputeReach(*this, target);
    return;
  }
  battle->action.Set(kActionShoot, -1, target.hex);
  // The hero looks on as its own stack is shot at.
  if (target.side == side) battle->roundFlags[0][side] = 1;
}

void combatManager::AIComputeReach(combatStack& stack, combatStack& target) {
  stack.targetSide = target.side;
  stack.targetIndex = target.index;
  if (target.side == stack.side && stack.side >= 0 && stack.side < kCombatSides) roundFlags[0][stack.side] = 1;
  // A two-hex stack at the field's edge is reached through its other cell.
  int aim = target.hex;
  if (target.TestFlags(kStackTwoHex) && IsEdgeColumnHex(target.hex)) aim = target.GetSecondHex();
  if (!gPathFinder || !IsValidHex(aim) ||
      !gPathFinder->SearchCombatHexes(stack, kNoSide, aim, false, kApproachRange, -1)) {
    action.Set(kActionSkip, -1, -1);
    return;
  }
  // The route runs from the target back to the stack: its second entry is
  // the hex the blow is struck from.
  std::vector<int> route;
  for (const searchRecord* step : gPathFinder->Route()) route.push_back(step->position.x());
  if (route.size() == 1) {
    action.Set(kActionMoveAndMelee, stack.hex, target.hex);
    return;
  }
  const int strikeHex = route[1];
  if (!IsValidHex(strikeHex)) {
    action.Set(kActionSkip, -1, -1);
    return;
  }
  const int speed = stack.GetSpeed();
  // The blow's distance: the strike hex's, and a whole turn more when the
  // stack must stop there.
  const bool stops = gPathFinder->CombatReach()[strikeHex] == 1;
  const int distance = gPathFinder->HexRecord(strikeHex).movementUsed + (stops ? speed : 0);
  if (speed >= distance) {
    action.Set(kActionMoveAndMelee, strikeHex, target.hex);
    return;
  }
  // Out of reach this turn: as far along the route as the speed goes.
  int walkTo = -1;
  for (size_t i = route.size(); i-- > 1;) {
    const int hex = route[i];
    if (!IsValidHex(hex)) break;
    const searchRecord& record = gPathFinder->HexRecord(hex);
    if (record.movementUsed > speed) break;
    if (record.passOver == 0) walkTo = hex;
  }
  if (walkTo >= 0) {
    action.Set(kActionMove, -1, walkTo);
  } else {
    action.Set(kActionSkip, -1, -1);
  }
}

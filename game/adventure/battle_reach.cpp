// Battle-hex reach: which hexes a creature stack can reach this turn, which
// enemies it can attack, how many turns a hex takes, and the hexes of its
// way to a target. The path finder's first 187 records serve as hex
// records and its open list orders the hexes by distance.
#include "game/adventure/battle_field.h"
#include "game/adventure/path_finder.h"

#include <algorithm>

namespace {

// The placement phase: a stack may go anywhere.
constexpr int kUnlimitedBattleDistance = 1000;
// Larger than any hex distance.
constexpr int kNoBestDistance = 800;
// Creatures that pass over occupied hexes like flyers.
constexpr int kPassingCreatureA = 54;
constexpr int kPassingCreatureB = 55;
// A creature that never marks targets to shoot.
constexpr int kNonShootingMachine = 118;
// One hex for each row from 0 to 10: hex 95 is 5 x 17 + 10, row 5 and column 10. The second column
// lists the hex just before each of these, and the gate hexes are the row 5 entries of both.
constexpr int kMoatHexes[] = {11, 28, 44, 61, 77, 95, 111, 129, 146, 164, 181};
constexpr int kMoatSecondColumn[] = {10, 27, 43, 60, 76, 94, 110, 128, 145, 163, 180};
constexpr int kGateHex = 95;
constexpr int kGateSecondHex = 94;

bool passesOver(const battleStack& stack) {
  return stack.TestFlags(battleStack::kFlyer) || stack.CreatureType() == kPassingCreatureA ||
         stack.CreatureType() == kPassingCreatureB;
}

bool isTwoHex(const battleStack& stack) { return stack.TestFlags(battleStack::kTwoHex); }

// The hex beside the given one in the stack's facing direction.
int besideInFacing(const battleStack& stack, int hex) {
  // Directions 1 and 4 are opposites along the row, so this gives the hex ahead for either facing.
  return stack.GetAdjacentHex(hex, stack.FacesRight() ? 1 : 4);
}

}  // namespace

// The size test lets this be asked before the arrays are allocated; the answer is then false.
bool pathFinder::isStopHex(int hex) const {
  return IsBattleHex(hex) && combatReach.size() == kHexCount && combatReach[hex] == 1;
}

// The order matters: the moat is marked first, the open gate is cleared, obstacles are added, and
// the stack's own hexes are cleared last. Flyers and the two passing creatures leave with no marks
// at all.
void pathFinder::FindCombatStopHexes(battleField& field, battleStack& stack) {
  std::fill(combatReach.begin(), combatReach.end(), 0);
  if (passesOver(stack)) return;
  if (field.HasMoat()) {
    for (const int hex : kMoatHexes) combatReach[hex] = 1;
    const bool second = field.HasMoatSecondColumn();
    if (second) {
      for (const int hex : kMoatSecondColumn) combatReach[hex] = 1;
    }
    if (field.GateState() == battleField::kGateOpenForDefenders && field.ControllingSide(stack) == 1) {
      combatReach[kGateHex] = 0;
      if (second) combatReach[kGateSecondHex] = 0;
    }
  }
  // Obstacles come after the gate, so one lying on a gate hex still stops the stack. One that
  // belongs to the other side alone is left out, and the search treats its hex as ordinary ground.
  for (int hex = 0; hex < kHexCount; ++hex) {
    if (!(field.ObstacleFeatures(hex) & battleField::kStoppingObstacle)) continue;
    const int owner = field.ObstacleSide(hex);
    if (owner == stack.Side() || owner == -1) combatReach[hex] = 1;
  }
  // The stack already stands here, so its start must not count as entering a stop hex. A stack
  // that begins its turn in the moat can therefore still attack from there.
  if (IsBattleHex(stack.Hex())) combatReach[stack.Hex()] = 0;
  if (isTwoHex(stack) && IsBattleHex(stack.GetSecondHex())) combatReach[stack.GetSecondHex()] = 0;
}

// Records a way to the hex only if it is strictly shorter than the known one; on a tie the first
// stays. The direction is the step that led in, which BuildCombatPath later walks backwards.
void pathFinder::RelaxCombatHex(int hex, int direction, int distance, int passOver, int maxDistance) {
  if (!IsBattleHex(hex) || distance > maxDistance) return;
  searchRecord& record = records[hex];
  if (record.Has(searchRecord::kReached) && record.movementUsed <= distance) return;
  record = searchRecord{};
  record.position = mapPoint::Pack(hex, 0, 0);
  record.direction = static_cast<uint8_t>(direction);
  record.movementUsed = distance;
  record.passOver = static_cast<uint8_t>(std::min(passOver, 255));
  record.Set(searchRecord::kReached, true);
  openList.push(0, distance, static_cast<uint32_t>(hex), record.passOver);
}

void pathFinder::FlagTargetHex(battleField& field, int hex, int distance) {
  if (!IsBattleHex(hex)) return;
  if (field.IsReachable(hex) && records[hex].movementUsed <= distance) return;
  field.SetReachable(hex, true);
  // The distance is stored without setting kReached. TurnsToReachHex can then read it, while the
  // hex of an enemy does not pass for one where the stack can stand.
  records[hex].movementUsed = distance;
}

// Both hexes of a two-hex enemy are flagged, but the result is true only when the tested hex is
// itself the target. A target of -1 never matches, so a search without one keeps going.
bool pathFinder::FlagEnemyAtHex(battleField& field, int hex, int distance, int ownSide, int target) {
  if (!IsBattleHex(hex)) return false;
  battleStack* enemy = field.StackAt(hex);
  if (!enemy || enemy->Side() == ownSide) return false;
  FlagTargetHex(field, enemy->Hex(), distance);
  if (isTwoHex(*enemy)) FlagTargetHex(field, enemy->GetSecondHex(), distance);
  return hex == target;
}

bool pathFinder::BuildCombatPath(battleStack& stack, int startHex, int bestHex, int target) {
  if (!IsBattleHex(target)) return false;
  // With a target stack, the search must already have put the attack step into the route. Without
  // one, it must have reached the target hex itself.
  if (stack.HasTargetStack() ? route.empty() : bestHex != target) return false;
  // Each step goes back towards the start; a hex chain longer than the
  // field cannot come from one search.
  int hex = bestHex;
  for (int steps = 0; hex != startHex && IsBattleHex(hex) && steps < kHexCount; ++steps) {
    searchRecord& record = records[hex];
    // The route runs from the goal back to the start, and the start hex is not in it. It holds
    // pointers into records, so the next search overwrites what they show.
    route.push_back(&record);
    hex = stack.GetAdjacentHex(hex, GetOppositeDirection(record.direction));
  }
  return !route.empty();
}

bool pathFinder::SearchCombatHexes(battleField& field, battleStack& stack, int ownSide, int targetHex, bool unlimited,
                                   int maxDistance, int speed) {
  if (unlimited) {
    maxDistance = speed = kUnlimitedBattleDistance;
  } else {
    // A negative speed asks for the stack's own. A stack that cannot move gets a range of 0, so
    // only its own hex is expanded.
    if (speed < 0) speed = stack.GetSpeed();
    if (speed == 0 || stack.CannotMove()) maxDistance = 0;
  }
  if (records.size() < kHexCount || combatReach.size() != kHexCount) AllocateMapArrays();
  FindCombatStopHexes(field, stack);
  int bestDistance = kNoBestDistance;
  int bestHex = -1;
  route.clear();
  openList.clear();
  // Just the first 187 records are reset, as the battle search uses no others.
  std::fill(records.begin(), records.begin() + kHexCount, searchRecord{});

  const bool twoHex = isTwoHex(stack);
  const bool hasTarget = IsBattleHex(targetHex);
  // A stop hex takes the rest of the turn to enter.
  auto stepCost = [&](int distance, int hex) {
    const bool stop = isStopHex(hex) || (twoHex && isStopHex(besideInFacing(stack, hex)));
    // With speed 5 and 7 steps used, a stop hex costs 5 - 7 % 5 = 3, which ends the second turn at
    // 10. The test for speed above 0 also keeps the remainder from dividing by zero.
    return stop && speed > 0 ? speed - distance % speed : 1;
  };

  RelaxCombatHex(stack.Hex(), stack.FacesRight() ? 1 : 4, 0, 0, maxDistance);
  bool attackFound = false;
  while (!openList.empty() && !attackFound) {
    const openEntry entry = openList.pop();
    const int hex = static_cast<int>(entry.record);
    const int distance = entry.cost();
    if (distance > maxDistance) continue;
    // A hex that is merely passed over is no place to stop, so it cannot become the best hex.
    if (hasTarget && entry.passOver == 0) {
      const int d = field.GetHexDistance(hex, targetHex);
      if (d < bestDistance) {
        bestHex = hex;
        bestDistance = d;
      }
      if (d == 0) break;
    }
    const bool fromStop = isStopHex(hex) || (twoHex && isStopHex(besideInFacing(stack, hex)));
    for (int direction = 0; direction < 6 && !attackFound; ++direction) {
      const int next = stack.GetAdjacentHex(hex, direction);
      if (!IsBattleHex(next)) continue;
      if (stack.CanOccupyHex(next, false, nullptr)) {
        RelaxCombatHex(next, direction, distance + stepCost(distance, next), 0, maxDistance);
        continue;
      }
      // Entering a stop hex ended the turn, so an attack from it waits for the next one: at speed
      // 5, a stop hex entered at 5 attacks at 10.
      const int attackDistance = distance + (isStopHex(hex) ? speed : 0);
      // When the range is a single turn, no attack is made from a stop hex, since that would need
      // a second one.
      if (!(maxDistance <= speed && fromStop) && attackDistance <= maxDistance) {
        bool hit = FlagEnemyAtHex(field, next, attackDistance, ownSide, targetHex);
        // A two-hex stack placed on this hex would also cover the one ahead of it, so an enemy
        // there counts as met too.
        if (twoHex && FlagEnemyAtHex(field, besideInFacing(stack, next), attackDistance, ownSide, targetHex)) {
          hit = true;
        }
        if (hit) {
          // The attacked hex becomes the first entry of the route. BuildCombatPath then adds the
          // way back from the hex the attack is made from.
          searchRecord& record = records[next];
          record.position = mapPoint::Pack(next, 0, 0);
          record.direction = static_cast<uint8_t>(direction);
          record.predecessor = mapPoint::Pack(hex, 0, 0);
          route.push_back(&record);
          bestHex = hex;
          attackFound = true;
          break;
        }
      }
      if (passesOver(stack)) {
        // Counts occupied hexes crossed in a row; a free hex starts again at 0. A creature of
        // speed 5 can cross at most 4 before it needs a free one.
        const int passOver = entry.passOver + 1;
        if (passOver < stack.GetSpeed()) {
          RelaxCombatHex(next, direction, distance + stepCost(distance, next), passOver, maxDistance);
        }
      }
    }
  }
  return BuildCombatPath(stack, stack.Hex(), bestHex, targetHex);
}

void pathFinder::MarkCombatReachable(battleField& field, battleStack& stack, int ownSide, int maxDistance,
                                     bool unlimited, int speed) {
  if (records.size() < kHexCount || combatReach.size() != kHexCount) AllocateMapArrays();
  // The marks are cleared before the search, because the search itself marks the enemies it can
  // attack and those marks must last.
  for (int hex = 0; hex < kHexCount; ++hex) {
    field.SetReachable(hex, false);
    field.SetReachableFront(hex, false);
  }
  if (unlimited) {
    maxDistance = speed = kUnlimitedBattleDistance;
  } else {
    if (speed < 0) speed = stack.GetSpeed();
    if (stack.CannotMove()) maxDistance = 0;
  }
  SearchCombatHexes(field, stack, ownSide, -1, unlimited, maxDistance, speed);
  const bool twoHexBody = isTwoHex(stack) && !stack.TestFlags(battleStack::kImmobile);
  for (int hex = 0; hex < kHexCount; ++hex) {
    const searchRecord& record = records[hex];
    // The search may run over several turns, but only hexes within one turn's speed are marked,
    // and none that is merely passed over.
    if (!record.Has(searchRecord::kReached) || record.movementUsed > speed || record.passOver != 0) continue;
    if (unlimited && field.IsBeyondPlacementZone(ownSide, hex)) continue;
    field.SetReachable(hex, true);
    if (!twoHexBody) continue;
    const int body = hex + (stack.FacesRight() ? 1 : -1);
    // The edge test also catches a step into another row: hex 33 + 1 is 34, column 0 of the row
    // below.
    if (!IsBattleHex(body) || IsEdgeColumn(body)) continue;
    // In the placement phase both halves of the stack must lie in the zone, so a body outside it
    // takes back the mark on the head.
    if (unlimited && field.IsBeyondPlacementZone(ownSide, body)) {
      field.SetReachable(hex, false);
    } else {
      field.SetReachableFront(body, true);
    }
  }
  if (unlimited) {
    // Placing stacks is no attack: an enemy the search found next to the
    // zone is no target.
    for (int hex = 0; hex < kHexCount; ++hex) {
      if (field.IsBeyondPlacementZone(ownSide, hex)) field.SetReachable(hex, false);
    }
    return;
  }
  // Targets for shooting are marked whatever their distance, and their records keep what the
  // search left there.
  if (stack.CreatureType() == kNonShootingMachine || !stack.CanShoot(nullptr)) return;
  // A berserk stack (no side of its own) may shoot at any stack.
  for (int side = 0; side < 2; ++side) {
    if (side == ownSide) continue;
    for (int i = 0; i < field.StackCount(side); ++i) {
      battleStack* other = field.Stack(side, i);
      if (!other || other == &stack || other->IsGone()) continue;
      if (IsBattleHex(other->Hex())) field.SetReachable(other->Hex(), true);
      if (isTwoHex(*other) && IsBattleHex(other->GetSecondHex())) field.SetReachable(other->GetSecondHex(), true);
    }
  }
}

// Every hex the stack can be teleported to counts as one step away. All of them must be recorded
// before the enemies are looked at, because an enemy is a target only if it has such a hex beside
// it.
void pathFinder::MarkCombatTargets(battleField& field, battleStack& stack, int side) {
  if (records.size() < kHexCount || combatReach.size() != kHexCount) AllocateMapArrays();
  for (int hex = 0; hex < kHexCount; ++hex) {
    searchRecord& record = records[hex];
    record = searchRecord{};
    const bool target = !IsEdgeColumn(hex) && stack.CanOccupyHex(hex, false, nullptr) &&
                        field.CanTeleportStackTo(stack, hex);
    field.SetReachable(hex, target);
    if (!target) continue;
    record.position = mapPoint::Pack(hex, 0, 0);
    record.movementUsed = 1;
    record.Set(searchRecord::kReached, true);
  }
  for (int otherSide = 0; otherSide < 2; ++otherSide) {
    if (otherSide == side) continue;
    for (int i = 0; i < field.StackCount(otherSide); ++i) {
      battleStack* other = field.Stack(otherSide, i);
      if (!other || other == &stack || other->IsGone()) continue;
      // The body of a two-hex stack has neighbours in directions 6 and 7 as well.
      const int directions = isTwoHex(*other) ? 8 : 6;
      for (int direction = 0; direction < directions; ++direction) {
        const int next = other->GetAdjacentHexOfBody(other->Hex(), direction);
        if (!IsBattleHex(next) || !records[next].Has(searchRecord::kReached)) continue;
        FlagTargetHex(field, other->Hex(), 1);
        if (isTwoHex(*other)) FlagTargetHex(field, other->GetSecondHex(), 1);
        break;
      }
    }
  }
}

// Reads the distance left by the last search, so that search must have been for this stack. The
// division rounds up: speed 5 and distance 11 give 15 / 5 = 3 turns, and distance 0 still gives 1.
int pathFinder::TurnsToReachHex(battleStack& stack, int hex) const {
  const int speed = stack.GetSpeed();
  if (speed <= 0 || !IsBattleHex(hex) || records.size() < kHexCount) return kNeverReached;
  const int distance = records[hex].movementUsed;
  return std::max(1, (speed + distance - 1) / speed);
}

// Clears the two gate hexes alone; other marks stay until FindCombatStopHexes next fills the array
// with zeros.
void pathFinder::ResetCombatMarks() {
  if (combatReach.size() != kHexCount) return;
  combatReach[kGateSecondHex] = 0;
  combatReach[kGateHex] = 0;
}

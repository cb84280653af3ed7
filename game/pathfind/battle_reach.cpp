// Battle-hex reach: which hexes a creature stack can reach this turn, which
// enemies it can attack, how many turns a hex takes, and the hexes of its
// way to a target. The path finder's first 187 records serve as hex
// records and its open list orders the hexes by distance. It reads the
// field of the stack's battle (game/pathfind/battle_field.h) and writes the
// reach marks into its hexes.
#include "game/pathfind/battle_field.h"
#include "game/pathfind/hex_grid.h"
#include "game/pathfind/path_finder.h"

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
// The siege gate state in which the defenders may pass it.
constexpr int kGateOpenForDefenders = 3;

// Such a stack has no stop hexes at all, and its search may cross occupied hexes, which are then
// recorded with a nonzero passOver so that they do not count as hexes to stand on.
bool passesOver(const reachStack& stack) {
  return stack.Flies() || stack.CreatureType() == kPassingCreatureA || stack.CreatureType() == kPassingCreatureB;
}

bool isTwoHex(const reachStack& stack) { return stack.IsTwoHex(); }

// The hex beside the given one in the stack's facing direction.
int besideInFacing(const reachStack& stack, int hex) {
  // For a two-hex stack standing on hex this is its front cell. A result of -1 needs no check by
  // the callers: isStopHex and FlagEnemyAtHex both answer false for it.
  return stack.GetAdjacentHex(hex, stack.FacesRight() ? kDirectionRight : kDirectionLeft);
}

void setReachable(reachField& battle, int hex, bool on) { battle.SetReachable(hex, on); }

}  // namespace

// Accepts any number, -1 included, and also answers false while combatReach is not allocated.
bool pathFinder::isStopHex(int hex) const {
  return IsValidHex(hex) && combatReach.size() == kHexCount && combatReach[hex] == 1;
}

// Rebuilds combatReach for this one stack, 1 marking a hex that ends the turn's movement. The
// order matters, since later steps overwrite earlier ones: moat rows, then the open drawbridge,
// then seen quicksand, then the stack's own cells. The array must already hold kHexCount entries.
void pathFinder::FindCombatStopHexes(reachField& battle, const reachStack& stack) {
  std::fill(combatReach.begin(), combatReach.end(), 0);
  if (passesOver(stack)) return;
  if (battle.HasMoat()) {
    for (const int hex : gMoatHexByRow) combatReach[hex] = 1;
    const bool second = battle.HasOuterMoat();
    if (second) {
      for (const int hex : gOuterMoatHexByRow) combatReach[hex] = 1;
    }
    // The moat loops have just marked hexes 95 and 94 along with the rest of row 5, so the open
    // bridge has to be cleared after them. Side 1 is the defender, and the controlling side counts
    // here, not the stack's own.
    if (battle.GateState() == kGateOpenForDefenders && stack.GetControllingSide() == 1) {
      combatReach[kDrawbridgeHex] = 0;
      if (second) combatReach[kOuterDrawbridgeHex] = 0;
    }
  }
  for (int hex = 0; hex < kHexCount; ++hex) {
    // Only what the stack's side has seen stops it.
    if (battle.QuicksandSeenBy(hex, stack.Side())) combatReach[hex] = 1;
  }
  // A stack that begins its turn in a moat or on quicksand is not stopped by it again, so its own
  // cells are cleared last.
  if (IsValidHex(stack.Hex())) combatReach[stack.Hex()] = 0;
  if (isTwoHex(stack) && IsValidHex(stack.GetSecondHex())) combatReach[stack.GetSecondHex()] = 0;
}

// Offers one hex to the search and takes it only if it is new or strictly nearer, so of two
// equally long ways the first found stays. A copy queued earlier is not removed from the open list
// and is still expanded when it comes up.
void pathFinder::RelaxCombatHex(int hex, int direction, int distance, int passOver, int maxDistance) {
  if (!IsValidHex(hex) || distance > maxDistance) return;
  searchRecord& record = records[hex];
  if (record.Has(searchRecord::kReached) && record.movementUsed <= distance) return;
  record = searchRecord{};
  record.position = mapPoint::Pack(hex, 0, 0);
  record.direction = static_cast<uint8_t>(direction);
  record.movementUsed = distance;
  // Capped because the record keeps it in a byte: 256 would wrap to 0 and make an occupied hex
  // look like one to stand on.
  record.passOver = static_cast<uint8_t>(std::min(passOver, 255));
  record.Set(searchRecord::kReached, true);
  // The rank is 0 for every battle hex, which leaves the distance, and then the queueing order, to
  // decide what is popped next.
  openList.push(0, distance, static_cast<uint32_t>(hex), record.passOver);
}

// Marks a hex as attackable and stores the distance of the attack in its record, where
// TurnsToReachHex finds it. A hex already marked keeps a smaller or equal distance. kReached is
// not set here, so an attackable hex is not taken for one to stand on.
void pathFinder::FlagTargetHex(reachField& battle, int hex, int distance) {
  if (!IsValidHex(hex)) return;
  if (battle.IsReachable(hex) && records[hex].movementUsed <= distance) return;
  setReachable(battle, hex, true);
  records[hex].movementUsed = distance;
}

// Both cells of the enemy are marked whichever one was touched, but the result is true only if the
// touched hex itself is the target. An ownSide that is neither 0 nor 1 makes stacks of both sides
// enemies.
bool pathFinder::FlagEnemyAtHex(reachField& battle, int hex, int distance, int ownSide, int target) {
  if (!IsValidHex(hex)) return false;
  const reachStack* enemy = battle.StackAt(hex);
  if (!enemy || enemy->Side() == ownSide) return false;
  FlagTargetHex(battle, enemy->Hex(), distance);
  if (isTwoHex(*enemy)) FlagTargetHex(battle, enemy->GetSecondHex(), distance);
  return hex == target;
}

// Fills route backwards, from the far end to the first step, leaving out the start hex. For an
// attack, the search has already put the attacked hex in front: starting at 58 and striking 61
// from 60 gives 61, 60, 59.
bool pathFinder::BuildCombatPath(const reachStack& stack, int startHex, int bestHex, int target) {
  if (!IsValidHex(target)) return false;
  // With a target stack, the attacked hex must already be in the route; without one, the search
  // must have stood on the target hex itself, as merely coming close is not enough.
  if (stack.HasTargetStack() ? route.empty() : bestHex != target) return false;
  // Each step goes back towards the start; a hex chain longer than the
  // field cannot come from one search.
  int hex = bestHex;
  for (int steps = 0; hex != startHex && IsValidHex(hex) && steps < kHexCount; ++steps) {
    searchRecord& record = records[hex];
    route.push_back(&record);
    // The record holds the direction by which the hex was entered, so its opposite leads back: a
    // hex entered by 2 is left by 5.
    hex = stack.GetAdjacentHex(hex, GetOppositeDirection(record.direction));
  }
  return !route.empty();
}

// Searches outwards in order of distance, recording the hexes within maxDistance and marking the
// enemies it touches. Given a valid targetHex, it stops once that is reached or attacked and
// builds the route. With -1 it explores the whole range, which is how MarkCombatReachable uses it,
// and returns false.
bool pathFinder::SearchCombatHexes(reachStack& stack, int ownSide, int targetHex, bool unlimited, int maxDistance,
                                   int speed) {
  reachField* field = stack.Field();
  if (!field) return false;
  reachField& battle = *field;
  if (unlimited) {
    maxDistance = speed = kUnlimitedBattleDistance;
  } else {
    // A negative speed asks for the stack's own. A stack that cannot move still searches with
    // distance 0, so enemies beside its start hex can be found.
    if (speed < 0) speed = stack.GetSpeed();
    if (speed == 0 || stack.CannotMove()) maxDistance = 0;
  }
  if (records.size() < kHexCount || combatReach.size() != kHexCount) AllocateMapArrays();
  FindCombatStopHexes(battle, stack);
  int bestDistance = kNoBestDistance;
  int bestHex = -1;
  route.clear();
  openList.clear();
  // The map search uses the same records, so whatever it left in the first 187 is lost here.
  std::fill(records.begin(), records.begin() + kHexCount, searchRecord{});

  const bool twoHex = isTwoHex(stack);
  const bool hasTarget = IsValidHex(targetHex);
  // A stop hex takes the rest of the turn to enter.
  auto stepCost = [&](int distance, int hex) {
    // Entering a stop hex rounds the distance up to the end of a turn: at speed 5 and distance 3
    // it costs 2 and arrives at 5, and from distance 5 it costs 5 and arrives at 10. Either cell
    // of a two-hex stack can be the one that stops it. The speed test also avoids a division by
    // zero.
    const bool stop = isStopHex(hex) || (twoHex && isStopHex(besideInFacing(stack, hex)));
    return stop && speed > 0 ? speed - distance % speed : 1;
  };

  RelaxCombatHex(stack.Hex(), stack.FacesRight() ? 1 : 4, 0, 0, maxDistance);
  bool attackFound = false;
  while (!openList.empty() && !attackFound) {
    const openEntry entry = openList.pop();
    const int hex = static_cast<int>(entry.record);
    const int distance = entry.cost();
    if (distance > maxDistance) continue;
    // Hexes merely flown over cannot be the best hex. As they are popped by distance and only a
    // strictly smaller d wins, the hex with the shortest way is kept among those equally near the
    // target.
    if (hasTarget && entry.passOver == 0) {
      const int d = GetHexDistance(hex, targetHex);
      if (d < bestDistance) {
        bestHex = hex;
        bestDistance = d;
      }
      if (d == 0) break;
    }
    const bool fromStop = isStopHex(hex) || (twoHex && isStopHex(besideInFacing(stack, hex)));
    for (int direction = 0; direction < 6 && !attackFound; ++direction) {
      const int next = stack.GetAdjacentHex(hex, direction);
      if (!IsValidHex(next)) continue;
      if (stack.CanOccupyHex(next, false, nullptr)) {
        RelaxCombatHex(next, direction, distance + stepCost(distance, next), 0, maxDistance);
        continue;
      }
      // An attack out of a stop hex waits for the next turn, so it counts a whole turn more. At
      // speed 5, a stop hex entered at 5 attacks at 10. A search limited to a single turn refuses
      // such attacks altogether.
      const int attackDistance = distance + (isStopHex(hex) ? speed : 0);
      if (!(maxDistance <= speed && fromStop) && attackDistance <= maxDistance) {
        bool hit = FlagEnemyAtHex(battle, next, attackDistance, ownSide, targetHex);
        // The front cell of a two-hex stack reaches one hex further, so it may touch an enemy that
        // next does not.
        if (twoHex && FlagEnemyAtHex(battle, besideInFacing(stack, next), attackDistance, ownSide, targetHex)) {
          hit = true;
        }
        if (hit) {
          // Written field by field, so that an attack distance FlagTargetHex stored in this record
          // is kept.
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
        const int passOver = entry.passOver + 1;
        // Counts occupied hexes crossed in a row; a free hex starts again at 0. At speed 5 at most
        // 4 can be crossed one after another.
        if (passOver < stack.GetSpeed()) {
          RelaxCombatHex(next, direction, distance + stepCost(distance, next), passOver, maxDistance);
        }
      }
    }
  }
  return BuildCombatPath(stack, stack.Hex(), bestHex, targetHex);
}

void pathFinder::MarkCombatReachable(reachStack& stack, int ownSide, int maxDistance, bool unlimited, int speed) {
  reachField* field = stack.Field();
  if (!field) return;
  reachField& battle = *field;
  if (records.size() < kHexCount || combatReach.size() != kHexCount) AllocateMapArrays();
  // Has to come before the search, which already sets marks on the enemies it finds.
  battle.ClearReachMarks();
  if (unlimited) {
    maxDistance = speed = kUnlimitedBattleDistance;
  } else {
    if (speed < 0) speed = stack.GetSpeed();
    if (stack.CannotMove()) maxDistance = 0;
  }
  SearchCombatHexes(stack, ownSide, -1, unlimited, maxDistance, speed);
  const bool twoHexBody = isTwoHex(stack) && !stack.IsWarMachine();
  for (int hex = 0; hex < kHexCount; ++hex) {
    const searchRecord& record = records[hex];
    // The search may have run over several turns, but the marks show this turn only.
    if (!record.Has(searchRecord::kReached) || record.movementUsed > speed || record.passOver != 0) continue;
    if (unlimited && battle.IsBeyondPlacementZone(ownSide, hex)) continue;
    setReachable(battle, hex, true);
    if (!twoHexBody) continue;
    const int body = hex + (stack.FacesRight() ? 1 : -1);
    if (!IsValidHex(body) || IsEdgeColumnHex(body)) continue;
    // Both cells must lie in the placement zone, so the mark just set on hex is taken back when
    // the front cell does not.
    if (unlimited && battle.IsBeyondPlacementZone(ownSide, body)) {
      setReachable(battle, hex, false);
    } else {
      battle.SetReachableFront(body);
    }
  }
  if (unlimited) {
    // Placing stacks is no attack: an enemy the search found next to the
    // zone is no target.
    for (int hex = 0; hex < kHexCount; ++hex) {
      if (battle.IsBeyondPlacementZone(ownSide, hex)) setReachable(battle, hex, false);
    }
    return;
  }
  if (stack.CreatureType() == kNonShootingMachine || !stack.CanShoot()) return;
  // A berserk stack (no side of its own) may shoot at any stack.
  for (int side = 0; side < 2; ++side) {
    if (side == ownSide) continue;
    for (int i = 0; i < battle.StackCount(side); ++i) {
      const reachStack* other = &battle.StackOf(side, i);
      // When ownSide matches neither side, both lists are visited and the stack meets itself.
      if (other == &stack || other->IsGone()) continue;
      if (IsValidHex(other->Hex())) setReachable(battle, other->Hex(), true);
      if (isTwoHex(*other) && IsValidHex(other->GetSecondHex())) setReachable(battle, other->GetSecondHex(), true);
    }
  }
}

// Marks the hexes a teleport may put the stack on, and the enemies next to them. No search is run:
// each such hex is recorded at distance 1. As the first loop sets or clears the mark of every hex,
// ClearReachMarks is not needed.
void pathFinder::MarkCombatTargets(reachStack& stack, int side) {
  reachField* field = stack.Field();
  if (!field) return;
  reachField& battle = *field;
  if (records.size() < kHexCount || combatReach.size() != kHexCount) AllocateMapArrays();
  for (int hex = 0; hex < kHexCount; ++hex) {
    searchRecord& record = records[hex];
    record = searchRecord{};
    const bool target = !IsEdgeColumnHex(hex) && stack.CanOccupyHex(hex, false, nullptr) && stack.CanTeleportTo(hex);
    setReachable(battle, hex, target);
    if (!target) continue;
    record.position = mapPoint::Pack(hex, 0, 0);
    record.movementUsed = 1;
    record.Set(searchRecord::kReached, true);
  }
  for (int otherSide = 0; otherSide < 2; ++otherSide) {
    if (otherSide == side) continue;
    for (int i = 0; i < battle.StackCount(otherSide); ++i) {
      const reachStack* other = &battle.StackOf(otherSide, i);
      if (other == &stack || other->IsGone()) continue;
      // A two-hex stack also has neighbours above and below its whole body, directions 6 and 7.
      const int directions = isTwoHex(*other) ? 8 : 6;
      for (int direction = 0; direction < directions; ++direction) {
        const int next = other->GetAdjacentHexOfBody(other->Hex(), direction);
        if (!IsValidHex(next) || !records[next].Has(searchRecord::kReached)) continue;
        FlagTargetHex(battle, other->Hex(), 1);
        if (isTwoHex(*other)) FlagTargetHex(battle, other->GetSecondHex(), 1);
        break;
      }
    }
  }
}

// Divides the distance by the speed, rounding up, with 1 as the least: at speed 5, distance 11
// takes 3 turns and distance 0 takes 1. The answer rests on the records of the latest battle
// search.
int pathFinder::TurnsToReachHex(const reachStack& stack, int hex) const {
  const int speed = stack.GetSpeed();
  if (speed <= 0 || !IsValidHex(hex) || records.size() < kHexCount) return kNeverReached;
  const int distance = records[hex].movementUsed;
  return std::max(1, (speed + distance - 1) / speed);
}

// Clears just the two bridge hexes; FindCombatStopHexes refills the whole array at the next
// search.
void pathFinder::ResetCombatMarks() {
  if (combatReach.size() != kHexCount) return;
  combatReach[kOuterDrawbridgeHex] = 0;
  combatReach[kDrawbridgeHex] = 0;
}

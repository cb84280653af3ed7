// A besieged side holding its walls, guarding an own shooter, stepping
// back to safety and a berserk stack's approach on its target.
#include "game/ai/combat/ai_moves.h"

#include "game/ai/ai_combat.h"
#include "game/ai/ai_shell.h"
#include "game/ai/combat/combat_ai_context.h"
#include "game/ai/combat/stack_actions.h"
#include "game/combat/combat_manager.h"
#include "game/combat/siege_targets.h"
#include "game/pathfind/hex_grid.h"
#include "game/pathfind/path_finder.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

// Picks positions and moves for a stack on the battlefield. Guarding and stepping back first mark
// the stack's reach, then read reached hexes and distances from that marking to compare cells, so
// the marking has to come first and belong to the same stack. The approach on a target instead
// reads the route and movement left by one search of the shared path finder. The chosen cell goes
// to AIMoveTowards, with a defend or skip action as a fallback where the caller needs one. The
// wall check only answers a question and sets no action.
constexpr int kNeverTurns = 100;
// The breaches that let attackers in: the four wall segments and the gate
// (siege targets 1-5).
constexpr int kFirstBreachTarget = 1;
constexpr int kLastBreachTarget = 5;

// The value of the stack standing on the hex: the smaller of its cells'.
int32_t valueOfStand(const combatStack& stack, const int32_t* hexValues, int hex) {
  int32_t value = hexValues[hex];
  if (stack.TestFlags(kStackTwoHex)) {
    const int second = hex + (stack.FacesRight() ? 1 : -1);
    // A second cell off the field is ignored, and the first cell's value stands alone.
    if (IsValidHex(second)) value = std::min(value, hexValues[second]);
  }
  return value;
}

int turnsAt(const combatManager& battle, const combatStack& stack, int distance) {
  if (battle.placementPhase) return 1;
  const int speed = stack.GetSpeed();
  if (speed <= 0) return distance == 0 ? 1 : kNeverTurns;
  // Rounds up and counts at least one turn: at speed 5 a distance of 11 takes 3 turns, and 0 still
  // takes 1. During placement every cell counts as one turn, so the later tie rules decide.
  return std::max(1, (distance + speed - 1) / speed);
}

// The own stack stands on the hex, or a cell of the two-hex stack placed
// there would touch the shooter.
bool bothCellsTouch(const combatManager& battle, const combatStack& stack, int hex, const combatStack& shooter) {
  // Only the second cell is tested, because the caller passes a hex that already borders the
  // shooter. A one-hex stack therefore never qualifies.
  if (!stack.TestFlags(kStackTwoHex)) return false;
  const int second = hex + (stack.FacesRight() ? 1 : -1);
  if (!IsValidHex(second)) return false;
  for (const int cell : {shooter.hex, shooter.GetSecondHex()}) {
    if (IsValidHex(cell) && battle.AreHexesAdjacent(second, cell)) return true;
  }
  return false;
}

// A hex of -1 means no cell has been found yet; x serves only to tell the shooter's front from its
// back.
struct guardCell {
  int hex = -1;
  int turns = 0;
  bool touchesTwice = false;
  int x = 0;
};

}  // namespace

bool AIHoldInsideWalls(combatManager& battle, const combatAIContext& context) {
  if (battle.fortLevel <= 0 || context.side != 1) return false;
  for (int target = kFirstBreachTarget; target <= kLastBreachTarget; ++target) {
    const siegeTarget& piece = gSiegeTargets[target];
    // A piece with hit points left is passed over, so only fallen ones have their row's wall hex
    // looked at; one blocked hex there is enough to give up holding.
    if (piece.piece < 0 || piece.piece >= kSiegePieces || battle.wallHitPoints[piece.piece] > 0) continue;
    if (piece.wallRow < 0 || piece.wallRow >= kBattleRows) continue;
    if (battle.IsHexBlocked(gWallHexByRow[piece.wallRow])) return false;
  }
  for (const combatStack& own : battle.stacks[context.side]) {
    // One own stack outside the walls is enough to refuse, whatever the balance at range.
    if (own.IsInBattle() && !IsHexInsideWalls(own.hex)) return false;
  }
  return AIIsStrongerAtRange(battle, context);
}

bool AIGuardShooter(combatManager& battle, combatStack& stack, const combatAIContext& context) {
  // A disabled stack gets a reach of 0, yet it can still guard from where it stands, since its own
  // hex is accepted below without the reach test.
  AIMarkReach(stack, AIIsDisabled(stack) ? 0 : kUnlimitedRange);
  const combatStack* bestShooter = nullptr;
  guardCell bestCell;
  int64_t bestWorth = 0;
  for (const combatStack& shooter : battle.stacks[context.side]) {
    if (&shooter == &stack || !shooter.IsInBattle() || !shooter.CanShoot(nullptr)) continue;
    if (shooter.TestFlags(kStackFullMelee)) continue;
    // A two-hex body has eight neighbouring cells, a one-hex body six.
    const int directions = shooter.TestFlags(kStackTwoHex) ? 8 : 6;
    int freeCells = 0;
    guardCell best;
    for (int d = 0; d < directions; ++d) {
      const int cell = shooter.GetAdjacentHexOfBody(shooter.hex, d);
      if (!IsValidHex(cell) || battle.IsHexBlocked(cell)) continue;
      const combatStack* there = battle.hexes[cell].GetStack();
      if (there && there != &stack) continue;
      // Counted before the reach test, so it measures how open the shooter is, not how many cells
      // this stack could take.
      ++freeCells;
      const bool own = cell == stack.hex;
      if (!own && !(AIIsHexReached(battle, cell) && AIIsHexFreeFor(battle, cell, stack))) continue;
      guardCell candidate{cell, turnsAt(battle, stack, own ? 0 : AIPathDistance(cell)),
                          bothCellsTouch(battle, stack, cell, shooter), battle.hexes[cell].x};
      // Cells are ranked by fewer turns, then by touching with both cells, then by lying further
      // to the shooter's front; on a full tie the later direction wins.
      bool replace = best.hex < 0;
      if (!replace) {
        if (candidate.turns != best.turns) {
          replace = candidate.turns < best.turns;
        } else if (candidate.touchesTwice != best.touchesTwice) {
          replace = candidate.touchesTwice;
        } else if (candidate.x != best.x) {
          replace = shooter.FacesRight() ? candidate.x > best.x : candidate.x < best.x;
        } else {
          replace = true;
        }
      }
      if (replace) best = candidate;
    }
    if (best.hex < 0) continue;
    int64_t worth = shooter.GetArmyValue(context.attackBaseline, context.defenceBaseline);
    // One guard closes only one of the open cells, so the worth is shared among them: a shooter
    // worth 6000 with three open cells counts as 2000.
    if (freeCells > 1) worth /= freeCells;
    // Nearness comes before worth: a shooter guarded in one turn beats a dearer one that takes
    // two. At equal turns and worth the later stack wins.
    if (!bestShooter || best.turns < bestCell.turns || (best.turns == bestCell.turns && worth >= bestWorth)) {
      bestShooter = &shooter;
      bestCell = best;
      bestWorth = worth;
    }
  }
  if (!bestShooter) return false;
  // Once a shooter is chosen the stack always has an action: it defends when it is already in
  // place or the move fails, which is why true follows either way.
  if (bestCell.hex == stack.hex || !AIMoveTowards(battle, stack, bestCell.hex, nullptr, false)) {
    battle.action.Set(kActionDefend, -1, -1);
  }
  return true;
}

bool AIMoveToSafety(combatManager& battle, combatStack& stack, const int32_t* hexValues) {
  const int side = stack.GetControllingSide();
  if (!hexValues || !IsValidHex(stack.hex) || !AISidePlaysAbove(battle, side, 1)) return false;
  if (AIIsDisabled(stack) || stack.CannotMove()) return false;
  int32_t bestValue = valueOfStand(stack, hexValues, stack.hex);
  // A stand that is not negative is good enough, so the stack leaves only a hex valued below 0.
  if (bestValue >= 0) return false;
  AIMarkReach(stack, kUnlimitedRange);
  const int speed = stack.GetSpeed();
  int bestHex = -1;
  int bestDistance = 0;
  for (int hex = 0; hex < kBattleHexes; ++hex) {
    if (!AIIsHexReached(battle, hex) || !AIIsHexFreeFor(battle, hex, stack)) continue;
    const int distance = hex == stack.hex ? 0 : AIPathDistance(hex);
    // The reach was marked without a limit, so cells beyond this turn's movement are dropped here.
    if (distance > speed) continue;
    const int32_t value = valueOfStand(stack, hexValues, hex);
    // The best distance starts at 0, so a hex merely as good as the present one cannot draw the
    // stack away: from -50, another -50 three steps off is ignored, while -20 is taken. Among
    // equal better hexes the nearer wins.
    if (value > bestValue || (value == bestValue && distance <= bestDistance)) {
      bestValue = value;
      bestHex = hex;
      bestDistance = distance;
    }
  }
  // Returns false without setting an action, so the caller must then choose something else.
  if (bestHex < 0 || bestHex == stack.hex) return false;
  return AIMoveTowards(battle, stack, bestHex, hexValues, false);
}

int AIApproachAndAttack(combatManager& battle, combatStack& stack, combatStack& target) {
  stack.targetSide = target.side;
  stack.targetIndex = target.index;
  if (target.side == stack.side && stack.side >= 0 && stack.side < kCombatSides) {
    battle.roundFlags[0][stack.side] = 1;
  }
  // A two-hex stack in an edge column is reached through its other cell.
  int aim = target.hex;
  if (target.TestFlags(kStackTwoHex) && IsEdgeColumnHex(target.hex)) aim = target.GetSecondHex();
  // The path finder must be tested first, as the search is called through it. Without a route the
  // stack skips its turn.
  if (!gPathFinder || !IsValidHex(aim) ||
      !gPathFinder->SearchCombatHexes(stack, kNoSide, aim, false, kApproachRange, -1)) {
    battle.action.Set(kActionSkip, -1, -1);
    return kActionSkip;
  }
  // The route runs from the target back to the stack: its second entry is
  // the hex the blow is struck from.
  std::vector<int> route;
  for (const searchRecord* step : gPathFinder->Route()) route.push_back(step->position.x());
  // With no hex between them the stack strikes from where it stands.
  if (route.size() <= 1) {
    battle.action.Set(kActionMoveAndMelee, stack.hex, target.hex);
    return kActionMoveAndMelee;
  }
  const int strikeHex = route[1];
  if (!IsValidHex(strikeHex)) {
    battle.action.Set(kActionSkip, -1, -1);
    return kActionSkip;
  }
  const int speed = stack.GetSpeed();
  const bool stops = gPathFinder->CombatReach()[strikeHex] == 1;
  // A strike hex with a reach mark of 1 costs a whole extra turn of movement. At speed 7 with 4
  // used the blow falls this turn, but with the mark the distance is 11 and the stack only moves
  // closer.
  const int distance = gPathFinder->HexRecord(strikeHex).movementUsed + (stops ? speed : 0);
  if (speed >= distance) {
    battle.action.Set(kActionMoveAndMelee, strikeHex, target.hex);
    return kActionMoveAndMelee;
  }
  if (!AIMoveTowards(battle, stack, strikeHex, nullptr, false)) {
    battle.action.Set(kActionSkip, -1, -1);
    return kActionSkip;
  }
  // The kind is read back from the battle because AIMoveTowards has set the action itself.
  return battle.action.kind;
}

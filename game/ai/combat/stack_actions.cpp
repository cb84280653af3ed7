// A computer-controlled stack's action: the shooter's shot or wall shot,
// the walker's and flyer's choice of enemy and strike hex, the siege
// attacker's walk to the wall, the moves towards a hex, and where shooters
// stand during placement.
#include "game/ai/combat/stack_actions.h"

#include "game/ai/ai_adventure.h"
#include "game/ai/ai_combat.h"
#include "game/ai/ai_shell.h"
#include "game/ai/combat/combat_ai_context.h"
#include "game/ai/combat/ai_abilities.h"
#include "game/ai/combat/ai_moves.h"
#include "game/ai/combat/hex_values.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// The wall segments (siege pieces) in the order a tie is broken, and the
// hexes a shot at each aims at.
constexpr int kWallPieces[4] = {6, 8, 10, 12};
// Entry i belongs to entry i of kWallPieces; the two tables must be changed together.
constexpr int kWallPieceHexes[4] = {29, 62, 130, 182};
// Segments sturdier than this are not worth a shooter's arrows.
constexpr int kWallPointCap = 100;
// Above the highest possible count of open neighbours (8), so the first permitted hex that is not
// beside a shooter beats it.
constexpr int kNeighbourCountStart = 100;
// Larger than the starting count, so a hex beside another shooter cannot be chosen.
constexpr int kNextToShooterCount = 1000;

bool isAreaShooter(const combatStack& stack) {
  return stack.creatureType == kCreatureAreaShooterA || stack.creatureType == kCreatureAreaShooterB ||
         stack.creatureType == kCreatureAreaShooterC;
}

// --- Shots ---

struct shotChoice {
  bool found = false;
  int hex = -1;
  int64_t value = 0;
  bool disabled = false;
};

// An area shot at the hex: the enemies hit are worth their shots, the own
// stacks hit cost what shooting them would.
int64_t areaValue(combatManager& battle, const combatStack& shooter, int hex, const combatAIContext& context) {
  int64_t value = 0;
  // An undead shooter's cloud spares other undead stacks, except the one standing on the hex aimed
  // at.
  const combatStack* centre = battle.hexes[hex].GetStack();
  for (combatStack* other : battle.CollectStacksInArea(hex, 1, true)) {
    if (other == &shooter) continue;
    if (shooter.TestFlags(kStackUndead) && other->TestFlags(kStackUndead) && other != centre) continue;
    // The controlling side decides, so a hypnotized stack counts for whoever commands it now.
    // Enemies worth 400 and 150 with an own stack costing 300 give 250; the sum can be negative.
    if (other->GetControllingSide() == context.side) {
      value -= AIExchangeValue(context, shooter, *other, true, 0);
    } else {
      value += AIShotValue(context, shooter, *other);
    }
  }
  return value;
}

// An enemy that can act beats a disabled one whatever the values: an active one worth 200 replaces
// a blinded one worth 900. Within the same group the higher value wins, and a tie goes to the
// later stack.
shotChoice chooseShot(combatManager& battle, const combatStack& shooter, const combatAIContext& context) {
  shotChoice best;
  for (const combatStack& enemy : battle.stacks[context.enemySide]) {
    // A hypnotized shooter stands among the stacks of the other side.
    if (&enemy == &shooter || !enemy.IsInBattle()) continue;
    if (context.livingOnly && AIHitPoints(enemy, true) <= 0) continue;
    int hex = enemy.hex;
    int64_t value = 0;
    if (isAreaShooter(shooter)) {
      value = areaValue(battle, shooter, enemy.hex, context);
      if (enemy.TestFlags(kStackTwoHex)) {
        // A two-hex enemy can be aimed at by either half, and the area around each half may hold
        // different stacks. The second half must be strictly better to be taken.
        const int64_t second = areaValue(battle, shooter, enemy.GetSecondHex(), context);
        if (second > value) {
          value = second;
          hex = enemy.GetSecondHex();
        }
      }
      // An area shot that costs the own side more than it gains is dropped; if that holds for
      // every enemy, no shot is found.
      if (value < 0) continue;
    } else {
      value = AIShotValue(context, shooter, enemy);
    }
    const bool disabled = AIIsDisabled(enemy);
    bool replace = !best.found;
    if (!replace) {
      if (disabled != best.disabled) {
        replace = !disabled;
      } else {
        replace = value >= best.value;
      }
    }
    if (!replace) continue;
    best = shotChoice{true, hex, value, disabled};
  }
  return best;
}

// The siege attacker's shooter aims at the weakest wall segment while the
// walls keep more of its side from fighting than its shots would take.
bool tryWallShot(combatManager& battle, const combatAIContext& context, int64_t bestValue) {
  if (context.side != 0 || battle.fortLevel <= 0) return false;
  bool standing = false;
  for (const int piece : kWallPieces) standing = standing || battle.wallHitPoints[piece] > 0;
  if (!standing) return false;
  // Asked without the limit of this turn, so an own stack left without a target has nothing it can
  // get at. The values of such stacks make up the idle sum.
  AIComputeTargets(battle, context.side, nullptr, false, context);
  int64_t idle = 0;
  for (const combatStack& own : battle.stacks[context.side]) {
    if (own.IsInBattle() && !own.aiTarget) idle += own.GetArmyValue(context.attackBaseline, context.defenceBaseline);
  }
  if (context.enemyValue <= 0 || context.ownValue <= 0) return false;
  // The shot's share of the enemy's value counts threefold. With a shot of 200 against 2000 this
  // gives 0.3; idle stacks worth 1600 of 5000 give 0.32, so the wall is shot at, while 1500 give
  // 0.3 and it is not.
  const double shot = 3.0 * static_cast<double>(bestValue) / context.enemyValue;
  const double waiting = static_cast<double>(idle) / context.ownValue;
  if (!(shot < waiting)) return false;
  int lowest = INT_MAX;
  for (const int piece : kWallPieces) {
    // Fallen segments and those above the cap are passed over; if none remains, the shooter keeps
    // its ordinary shot.
    const int points = battle.wallHitPoints[piece];
    if (points > 0 && points <= kWallPointCap) lowest = std::min(lowest, points);
  }
  if (lowest == INT_MAX) return false;
  int tied[4];
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    if (battle.wallHitPoints[kWallPieces[i]] == lowest) tied[count++] = kWallPieceHexes[i];
  }
  const int pick = count > 1 ? RandomBetween(1, count) - 1 : 0;
  battle.action.Set(kActionWallAttack, -1, tied[std::clamp(pick, 0, count - 1)]);
  return true;
}

// --- The melee choice ---

struct meleeBest {
  combatStack* enemy = nullptr;
  int turns = 0;
  bool positionOnly = false;
  int hex = -1;
  int distance = 0;
  bool disabled = false;
  int64_t perTurn = 0;
  int64_t perTurnPosition = 0;
};

// The stack stands inside the town's walls (beyond the wall line of its
// row).
bool standsInsideWalls(const combatStack& stack) {
  // Either half beyond the wall hex of its row is enough.
  for (const int hex : {stack.hex, stack.GetSecondHex()}) {
    if (IsValidHex(hex) && hex > gWallHexByRow[RowOfHex(hex)]) return true;
  }
  return false;
}

// The siege attacker with nothing in reach walks to the wall line of its
// row: the first reachable hex from the wall towards the stack.
void walkToWall(combatManager& battle, combatStack& stack, const int32_t* hexValues) {
  // Needs the reach marks already made for this stack. The walk starts at the wall and steps to
  // ever nearer neighbours of the stack, so it ends at the stack or at the first hex the stack can
  // reach and stand on.
  int hex = IsValidHex(stack.hex) ? gWallHexByRow[RowOfHex(stack.hex)] : -1;
  for (int steps = 0; IsValidHex(hex) && hex != stack.hex && steps < kBattleHexes; ++steps) {
    if (AIIsHexReached(battle, hex) && AIIsHexFreeFor(battle, hex, stack)) {
      if (AIMoveTowards(battle, stack, hex, hexValues, false)) return;
      break;
    }
    int next = -1;
    int nearest = GetHexDistance(hex, stack.hex);
    for (int d = 0; d < 6; ++d) {
      const int n = GetNeighbourHex(hex, d);
      if (n >= 0 && GetHexDistance(n, stack.hex) < nearest) {
        next = n;
        nearest = GetHexDistance(n, stack.hex);
      }
    }
    hex = next;
  }
  battle.action.Set(kActionDefend, -1, -1);
}

// Moves towards the hex, or defends when the stack cannot go at all.
void moveOrDefend(combatManager& battle, combatStack& stack, int hex, const int32_t* hexValues, bool tactical) {
  // AIMoveTowards leaves the action untouched when it returns false, so one has to be set here.
  if (!AIMoveTowards(battle, stack, hex, hexValues, tactical)) battle.action.Set(kActionDefend, -1, -1);
}

// Algorithm of the walker and flyer: nullopt when undecided.
std::optional<int> meleeChoice(combatManager& battle, combatStack& stack, bool teleportTest, bool simulate, int side,
                               const combatAIContext& context, int* strikeDistance) {
  hexValueMap map;
  uint32_t threatMask = 0;
  const bool playsWell = AISidePlaysAbove(battle, side, 0);
  AIBuildHexValueMap(battle, stack, map, &threatMask, context,
                     hexValueParts{playsWell, AISidePlaysAbove(battle, side, 1)});
  if (teleportTest) {
    if (gPathFinder) gPathFinder->MarkCombatTargets(stack, side);
  } else {
    // These marks answer the AIIsHexReached and AIPathDistance calls below and guide the strike
    // hex search, so they must be made before the loop. A disabled stack gets range 0.
    AIMarkReach(stack, AIIsDisabled(stack) ? 0 : kUnlimitedRange);
  }
  const bool holdInside = AIHoldInsideWalls(battle, context);
  const int speed = stack.GetSpeed();
  const bool cannotMove = speed == 0 || stack.CannotMove();
  const bool outOfAction = AIIsOutOfAction(stack);
  std::optional<bool> strongerAtRange;
  // Worked out at most once, and only if a choice depends on it.
  auto isStrongerAtRange = [&] {
    if (!strongerAtRange) strongerAtRange = AIIsStrongerAtRange(battle, context);
    return *strongerAtRange;
  };
  meleeBest best;
  for (combatStack& enemy : battle.stacks[context.enemySide]) {
    if (&enemy == &stack || !enemy.IsInBattle()) continue;
    if (context.livingOnly && AIHitPoints(enemy, true) <= 0) continue;
    const bool strikableNow = AIIsHexReached(battle, enemy.hex);
    // A stack that cannot move considers just the enemies it can strike from where it stands.
    if (cannotMove && !(strikableNow && AIPathDistance(enemy.hex) == 0)) continue;
    if (holdInside && !standsInsideWalls(enemy)) continue;
    int64_t threat = 0;
    if (strikableNow && AISidePlaysAbove(battle, side, 1) && !outOfAction && !enemy.TestFlags(kStackMultiHead) &&
        AIPathDistance(enemy.hex) <= speed) {
      threat = AIRetaliationUseValue(context, stack, enemy);
    }
    strikeHexSearch search(stack, enemy, map, context);
    if (!search.Search()) continue;
    int64_t value = threat;
    if (!outOfAction) {
      // The walked distance counts only for a strike that happens this turn.
      value += AIExchangeValue(context, stack, enemy, false, search.bestTurns == 1 ? search.bestDistance : 0);
    }
    const int64_t position = search.bestValue;
    bool positionOnly = false;
    // A position value of zero or less is simply added. A positive one can replace the attack as
    // the goal: with an exchange of -200 and a position of 50, a side stronger at range takes the
    // position alone (50), otherwise the sum of -150 stands.
    if (position < 1 || stack.TestFlags(kStackSummoned) || !playsWell) {
      value += position;
    } else if (stack.creatureType == kCreatureSafeStrikerA || stack.creatureType == kCreatureSafeStrikerB) {
      if (value < position) {
        positionOnly = true;
        value = position;
      }
    } else if (value >= 0) {
      value += position;
    } else if (isStrongerAtRange()) {
      positionOnly = true;
      value = position;
    } else {
      value += position;
    }
    if (value < 0 && playsWell && position < map[search.bestHex]) continue;
    // Each enemy's value is scaled by a random 75 to 100 percent, so equal situations do not
    // always give the same choice. The same roll is used for the position value below, which keeps
    // the two comparable.
    const int r = RandomInRange(75, 100);
    const int64_t scaled = value * r / 100;
    const int turns = std::max(1, search.bestTurns);
    const bool disabled = AIIsDisabled(enemy);
    bool replace = false;
    // An enemy that can act comes before a disabled one, and only then do fewer turns count: an
    // active enemy three turns away beats a blinded one next to the stack.
    if (!best.enemy) {
      replace = true;
    } else if (disabled != best.disabled) {
      replace = !disabled;
    } else if (turns != best.turns) {
      replace = turns < best.turns;
    } else if (scaled != best.perTurn) {
      replace = scaled > best.perTurn;
    } else if (enemy.damageOnTop != best.enemy->damageOnTop) {
      replace = enemy.damageOnTop > best.enemy->damageOnTop;
    } else {
      replace = !(best.distance < search.bestDistance);
    }
    if (!replace) continue;
    best.enemy = &enemy;
    best.turns = turns;
    best.positionOnly = positionOnly;
    best.hex = search.bestHex;
    best.distance = search.bestDistance;
    best.disabled = disabled;
    // The value is spread over the turns needed: 800 at a roll of 90 gives 720, and over three
    // turns 240. A position worth 300 gives 90 in the same case.
    best.perTurn = scaled / turns;
    best.perTurnPosition = int64_t{r} * position / (100 * int64_t{turns});
  }
  int64_t result = best.enemy ? std::max(best.perTurn, best.perTurnPosition) : 0;
  // A teleport test ends here: it reports the value and the strike, without trying abilities or
  // planning a walk.
  if (teleportTest) {
    if (best.enemy && result >= 0) {
      battle.action.Set(kActionMoveAndMelee, best.hex, best.enemy->hex);
    } else {
      battle.action.Set(kActionDefend, -1, -1);
    }
    return ClampToInt(result);
  }
  if (!simulate && !battle.placementPhase) {
    // The ability gets the melee result as its starting value and, if it takes the turn, returns
    // its own through the same variable.
    int abilityValue = ClampToInt(result);
    if (AIUseAbility(battle, stack, &abilityValue, context)) return abilityValue;
  }
  const bool tactical = !simulate && best.turns >= 2;
  if (best.enemy && best.positionOnly) {
    // The stack already stands on the wanted hex, so the caller chooses between an ability,
    // waiting and defending.
    if (best.hex == stack.hex) return std::nullopt;
    moveOrDefend(battle, stack, best.hex, map, tactical);
    return ClampToInt(best.perTurnPosition);
  }
  if (!best.enemy && battle.fortLevel > 0 && side == 0) {
    walkToWall(battle, stack, map);
    return 0;
  }
  // Example: an exchange of -100 and a position of -20 give -120 together, worse than the position
  // alone, so a side that is stronger at range holds back. If there is an enemy but no shooter to
  // guard, the code below still carries out the attack or the approach.
  const bool holdBack = !best.enemy || (best.perTurn < 0 && best.perTurn < best.perTurnPosition &&
                                        !stack.TestFlags(kStackSummoned) && playsWell && isStrongerAtRange());
  if (holdBack) {
    if (!simulate && AISplashThreat(context, stack, threatMask) == 0 && AIGuardShooter(battle, stack, context)) {
      return 0;
    }
    if (!best.enemy) {
      if (simulate || !AIMoveToSafety(battle, stack, map)) return std::nullopt;
      return 0;
    }
  }
  result = best.perTurn;
  // No strike is possible this turn, or none is allowed during placement, so the stack only walks
  // towards its strike hex.
  if (best.turns > 1 || battle.placementPhase) {
    if (best.hex == stack.hex) return std::nullopt;
    moveOrDefend(battle, stack, best.hex, map, tactical);
    return ClampToInt(result);
  }
  battle.action.Set(kActionMoveAndMelee, best.hex, best.enemy->hex);
  // Written only when a strike is chosen, so the caller must set its variable beforehand.
  if (strikeDistance) *strikeDistance = best.distance;
  return ClampToInt(result);
}

}  // namespace

void AIStackAction(combatManager& battle, int side) {
  battle.ClearActiveHighlight(false);
  // Set first, so the early return below still leaves an action behind.
  battle.action.Set(kActionDefend, -1, -1);
  combatStack* stack = battle.GetActiveStack();
  if (!stack || side < 0 || side >= kCombatSides) return;
  stack->targetSide = -1;
  stack->targetIndex = -1;
  const bool shooter = stack->CanShoot(nullptr) || stack->creatureType == kCreatureBallista;
  if (shooter) {
    if (battle.placementPhase) {
      AIPlaceShooter(battle, *stack);
    } else {
      AIShooterAction(battle, *stack, false, side);
    }
    return;
  }
  AIMeleeTurn(battle, *stack, false, false, side);
}

void AIShooterAction(combatManager& battle, combatStack& stack, bool simulate, int side) {
  combatAIContext context(battle, side, simulate);
  // Fills the targets of the enemy stacks, judged from their own side's context, before the shots
  // are valued. tryWallShot later fills those of the shooter's side, which leaves these alone.
  AIComputeTargets(battle, context.enemySide, nullptr, false, combatAIContext(battle, context.enemySide, simulate));
  shotChoice shot = chooseShot(battle, stack, context);
  // A simulated shooter does not consider the wall. With no shot found the value passed is 0, so
  // any idle value above zero is enough to prefer the wall.
  if (!simulate && stack.TestFlags(kStackAttacksWalls) && tryWallShot(battle, context, shot.found ? shot.value : 0)) {
    return;
  }
  if (!shot.found) {
    battle.action.Set(kActionDefend, -1, -1);
    return;
  }
  // If counting kills leaves the best shot worth nothing, the choice is made again without it, so
  // that shots can still be told apart.
  if (context.killCount && shot.value == 0) {
    context.killCount = false;
    shot = chooseShot(battle, stack, context);
  }
  battle.action.Set(kActionShoot, -1, shot.hex);
}

int AIMeleeTurn(combatManager& battle, combatStack& stack, bool teleportTest, bool simulate, int side,
                int* strikeDistance) {
  const combatAIContext context(battle, side, simulate);
  // The ranks must be fresh before AIComputeTargets, which compares them when asked about this
  // turn. The stack itself is excluded there, since its own action is what is being decided.
  AISortStacksByOrder(battle, nullptr);
  AIComputeTargets(battle, side, &stack, true, context);
  if (const std::optional<int> value = meleeChoice(battle, stack, teleportTest, simulate, side, context,
                                                   strikeDistance)) {
    return *value;
  }
  if (!simulate) {
    int value = 0;
    // Reached when the melee choice is undecided; the ability now starts from a value of 0.
    if (AIUseAbility(battle, stack, &value, context)) return value;
  }
  // A stack already in the waiting pass defends instead of waiting again.
  if (battle.IsWaitingPass()) {
    battle.action.Set(kActionDefend, -1, -1);
  } else if (AISidePlaysAbove(battle, side, 1)) {
    battle.action.Set(kActionWait, -1, -1);
  } else {
    battle.action.Set(kActionDefend, -1, -1);
  }
  return 0;
}

void AIPlaceShooter(combatManager& battle, combatStack& stack) {
  const int side = stack.GetControllingSide();
  if (stack.GetSpeed() == 0 || !AISidePlaysAbove(battle, side, 0) || !gPathFinder) {
    battle.action.Set(kActionWait, -1, -1);
    return;
  }
  gPathFinder->MarkCombatReachable(stack, side, kUnlimitedRange, true, -1);
  // A two-hex body has eight neighbouring hexes, a single one six.
  const int directions = stack.TestFlags(kStackTwoHex) ? 8 : 6;
  int bestHex = stack.hex;
  int bestCount = kNeighbourCountStart;
  for (int hex = 0; hex < kBattleHexes; ++hex) {
    if (battle.IsBeyondPlacementZone(side, hex) || !battle.hexes[hex].reachable) continue;
    int count = 0;
    for (int d = 0; d < directions; ++d) {
      const int cell = stack.GetAdjacentHexOfBody(hex, d);
      if (!IsValidHex(cell)) continue;
      const combatStack* other = battle.hexes[cell].GetStack();
      // Empty neighbours are counted as open sides, including hexes the stack itself fills now;
      // the board's edge and other stacks close a side. The hex with the fewest open sides wins.
      if (!other || other == &stack) {
        ++count;
      } else if (other->TestFlags(kStackShoots)) {
        count = kNextToShooterCount;
      }
    }
    // On a tie the present hex is preferred, which spares a needless move; among other hexes the
    // lowest number stays.
    if (count < bestCount || (count == bestCount && hex == stack.hex)) {
      bestHex = hex;
      bestCount = count;
    }
  }
  if (bestHex == stack.hex) {
    battle.action.Set(kActionWait, -1, -1);
  } else {
    battle.action.Set(kActionMove, -1, bestHex);
  }
}

// True means that an action was set, which may be a wait or a defence rather than a move. False
// leaves battle.action as it was.
bool AIMoveTowards(combatManager& battle, combatStack& stack, int hex, const int32_t* hexValues, bool tactical) {
  if (stack.CannotMove() || stack.GetSpeed() <= 0 || !gPathFinder || !IsValidHex(hex)) return false;
  const int side = stack.GetControllingSide();
  const bool placement = battle.placementPhase != 0;
  // A route (not an attack) is asked for: the stack's target is set aside
  // for the search.
  const int savedSide = stack.targetSide;
  const int savedIndex = stack.targetIndex;
  stack.targetSide = stack.targetIndex = -1;
  const bool found = gPathFinder->SearchCombatHexes(stack, side, hex, placement, kUnlimitedRange, -1);
  // Put back before the result is tested, so a failed search restores the target as well.
  stack.targetSide = savedSide;
  stack.targetIndex = savedIndex;
  if (!found) return false;
  std::vector<int> route;
  const auto& records = gPathFinder->Route();
  // The records run from the goal back to the stack, so they are read in reverse.
  for (auto it = records.rbegin(); it != records.rend(); ++it) route.push_back((*it)->position.x());
  battle.action.Set(kActionMove, -1, stack.hex);
  const int n = static_cast<int>(route.size());
  const int steps = std::max(1, placement ? n : stack.GetSpeed());
  if (placement || battle.IsWaitingPass() || !AISidePlaysAbove(battle, side, 1) || !hexValues) tactical = false;
  // The steps that whole turns use up before the last one. With 4 hexes to go and speed 5 it is 0,
  // so the route ends this turn and its hexes need not be as good as the last; with 12 hexes it is
  // 10, beyond this turn's 5 steps, so hex values decide.
  const int cutoff = ((n - 1) / steps) * steps;
  auto valueAt = [&](int h) {
    int32_t value = hexValues ? hexValues[h] : 0;
    if (hexValues && stack.TestFlags(kStackTwoHex)) {
      // A two-hex stack is judged by the worse of its two halves.
      const int second = h + (stack.FacesRight() ? 1 : -1);
      if (IsValidHex(second)) value = std::min(value, hexValues[second]);
    }
    return value;
  };
  const int32_t start = valueAt(stack.hex);
  int32_t current = start;
  int destination = stack.hex;
  int lastExamined = stack.hex;
  const bool flies = stack.TestFlags(kStackFlies);
  for (int k = 0; k < n && k < steps; ++k) {
    const int h = route[static_cast<size_t>(k)];
    if (!IsValidHex(h)) break;
    lastExamined = h;
    const bool allowed = AIIsHexFreeFor(battle, h, stack) && !(placement && battle.IsBeyondPlacementZone(side, h));
    // A worse hex is passed through rather than ending the walk. From a value of -50, a route of
    // -80, -50, -40 skips the first and settles on the third.
    if (allowed && ((k + 1 > cutoff && !tactical) || !hexValues || valueAt(h) >= current)) {
      destination = h;
      current = valueAt(h);
    }
    // Tested after the hex was considered, so a walker can still end on the stop hex itself;
    // flyers pass over it.
    if (!flies && AIIsStopHex(h)) break;
  }
  battle.action.b = destination;
  // In tactical mode the stack waits if the furthest hex it looked at was not acceptable, rather
  // than going part of the way.
  if (tactical && destination != lastExamined && current >= start) battle.action.Set(kActionWait, -1, -1);
  if (destination == stack.hex) battle.action.Set(tactical ? kActionWait : kActionDefend, -1, -1);
  return true;
}

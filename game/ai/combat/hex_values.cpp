// The hex value map of one decision (fire walls, melee danger, sweep
// danger, splash danger, all held above the floor) and the strike-hex
// search over the cells around a target.
#include "game/ai/combat/hex_values.h"

#include "game/ai/combat/combat_ai_context.h"
#include "game/ai/ai_combat.h"
#include "game/heroes/spell_ids.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// Turns of a strike hex a stack without speed cannot get to.
constexpr int kNeverReachedTurns = 100;

// Lowers (or raises) an entry; a lowering stops at the floor, and an entry
// already below it (a fire wall) stays where it is.
void addAboveFloor(hexValueMap& map, int hex, int64_t delta, int32_t floor) {
  if (!IsValidHex(hex)) return;
  // With a floor of -500, an entry of -450 lowered by 100 stops at -500, while a fire wall entry
  // of -700 lowered by 100 stays at -700. Taking the smaller of entry and floor keeps such an
  // entry from being lifted up to the floor.
  const int64_t lowest = std::min<int64_t>(map[hex], floor);
  map[hex] = ClampToInt(std::max<int64_t>(int64_t{map[hex]} + delta, lowest));
}

// The enemy can strike the stack this turn: one of its hexes is marked
// within the enemy's speed.
bool canStrikeThisTurn(const combatManager& battle, const combatStack& stack, int speed) {
  // Reads the marks of the latest AIMarkReach, so that call must have been made for the enemy in
  // question. An invalid second hex is rejected by AIIsHexReached.
  for (const int hex : {stack.hex, stack.GetSecondHex()}) {
    if (AIIsHexReached(battle, hex) && AIPathDistance(hex) <= speed) return true;
  }
  return false;
}

// Finds the cells where the deciding stack would be caught when a many-headed enemy attacks one of
// its neighbours. For each other own stack in reach it tries the hexes the enemy could strike
// from, then charges the cells its heads would cover. It relies on the enemy's reach marks left by
// addMeleeDanger.
void addSweepDanger(combatManager& battle, const combatStack& stack, const combatStack& enemy, hexValueMap& map,
                    int32_t floor, const combatAIContext& context) {
  const int64_t value = AIExchangeValue(context, enemy, stack, false, 0);
  if (value <= 0) return;
  const int speed = enemy.GetSpeed();
  bool hit[kBattleHexes] = {};
  for (const combatStack& own : battle.stacks[context.side]) {
    if (&own == &stack || !own.IsInBattle() || !canStrikeThisTurn(battle, own, speed)) continue;
    // A two-hex body has eight cells around it, a single hex six.
    const int directions = own.TestFlags(kStackTwoHex) ? 8 : 6;
    for (int d = 0; d < directions; ++d) {
      const int from = own.GetAdjacentHexOfBody(own.hex, d);
      // The marks run one point past the enemy's speed, so the distance is checked again to keep
      // to hexes it can get to this turn.
      if (!AIIsHexReached(battle, from) || AIPathDistance(from) > speed || !AIIsHexFreeFor(battle, from, enemy)) continue;
      const uint8_t strikes = enemy.GetAttackableDirections(from, &own, own.hex);
      for (int s = 0; s < 8; ++s) {
        if (!(strikes & (1u << s))) continue;
        const int cell = enemy.GetAdjacentHexOfBody(from, s);
        if (!IsValidHex(cell)) continue;
        // A cell is charged in full once per enemy, and each further way to hit it costs just 1
        // more. With a value of 300 and three ways the cell ends at -302, so more exposed cells
        // rank slightly worse without the danger being multiplied.
        addAboveFloor(map, cell, hit[cell] ? -1 : -value, floor);
        hit[cell] = true;
      }
    }
  }
}

// Sorts the enemies into two groups. Shooters and those that can strike an own stack this turn go
// into the mask for the splash step. For the rest, the hexes they reach are charged, since
// stepping there would give them something to strike.
void addMeleeDanger(combatManager& battle, combatStack& stack, hexValueMap& map, uint32_t& mask, int32_t floor,
                    const combatAIContext& context) {
  auto& enemies = battle.stacks[context.enemySide];
  for (int i = 0; i < kStacksPerSide; ++i) {
    combatStack& enemy = enemies[i];
    if (!enemy.IsInBattle() || AIIsOutOfAction(enemy)) continue;
    const uint32_t bit = 1u << i;
    // A shooter needs no path search: it goes straight into the mask and adds no melee danger.
    if (enemy.CanShoot(nullptr)) {
      mask |= bit;
      continue;
    }
    const int speed = enemy.GetSpeed();
    // One point beyond the speed. The strike checks filter back to the speed itself, while the
    // danger loop below uses the whole marked range. This also overwrites the reach marks of any
    // stack marked before.
    AIMarkReach(enemy, speed + 1);
    bool reachesOwn = false;
    for (const combatStack& own : battle.stacks[context.side]) {
      // The deciding stack is included here, so an enemy that can already strike it where it
      // stands also counts as reaching.
      if (own.IsInBattle() && canStrikeThisTurn(battle, own, speed)) reachesOwn = true;
    }
    if (reachesOwn) {
      mask |= bit;
      // Sweep danger is worked out only for a computer side on difficulty 2 or higher.
      if (enemy.TestFlags(kStackMultiHead) && AICombatDifficulty() > 1 && !battle.isHuman[context.side]) {
        addSweepDanger(battle, stack, enemy, map, floor, context);
      }
      continue;
    }
    // An exchange worth 300 to the enemy becomes -300 on each hex it reaches. If the enemy gains
    // nothing by attacking the stack, it is no reason to keep away.
    const int64_t danger = -int64_t{AIExchangeValue(context, enemy, stack, false, 0)};
    if (danger >= 0) continue;
    bool reached[kBattleHexes] = {};
    for (int hex = 0; hex < kBattleHexes; ++hex) reached[hex] = battle.hexes[hex].reachable != 0;
    const bool twoHex = enemy.TestFlags(kStackTwoHex);
    const int bodyDirection = enemy.FacesRight() ? kDirectionRight : kDirectionLeft;
    for (int hex = 0; hex < kBattleHexes; ++hex) {
      if (!reached[hex]) continue;
      addAboveFloor(map, hex, danger, floor);
      if (!twoHex || AIIsStopHex(hex)) continue;
      const int body = battle.neighbours[hex][bodyDirection];
      // A two-hex enemy also covers the cell its body would take. That cell is charged only if it
      // is not reached itself, so one enemy never charges the same cell twice.
      if (IsValidHex(body) && !reached[body]) addAboveFloor(map, body, danger, floor);
    }
  }
}

// Charges the cells next to other own stacks, where one area attack could hit both. The mask must
// already be complete, because the threat is computed once from it and used for all cells.
void addSplashDanger(combatManager& battle, const combatStack& stack, hexValueMap& map, uint32_t mask,
                     int32_t floor, const combatAIContext& context) {
  const int64_t threat = AISplashThreat(context, stack, mask);
  bool hit[kBattleHexes] = {};
  for (const combatStack& own : battle.stacks[context.side]) {
    if (&own == &stack || !own.IsInBattle()) continue;
    int64_t breath = 0;
    if (own.TestFlags(kStackBreath)) {
      const int damage = EstimateDamageOfHitPoints(own, AIHitPoints(own, context.livingOnly), stack, false, 0);
      // The price of being caught by the breath of an own stack, so the danger here comes from the
      // stack's own side.
      breath = stack.GetValueOfDamage(context.attackBaseline, context.defenceBaseline, false, damage, false);
    }
    const int directions = own.TestFlags(kStackTwoHex) ? 8 : 6;
    for (int d = 0; d < directions; ++d) {
      const int cell = own.GetAdjacentHexOfBody(own.hex, d);
      if (!IsValidHex(cell)) continue;
      if (threat > 0) {
        // A cell beside several own stacks pays the threat once and 1 more for each further
        // contact: 200 with two contacts gives -201.
        addAboveFloor(map, cell, hit[cell] ? -1 : -threat, floor);
        hit[cell] = true;
      }
      // The breath charge falls one cell further out in the same direction, behind an enemy that
      // would stand on the neighbouring cell. It adds up over directions and stacks, and
      // addAboveFloor ignores cells off the field.
      if (breath > 0) addAboveFloor(map, own.GetAdjacentHex(cell, d), -breath, floor);
    }
  }
}

}  // namespace

// The floor is the negated value of all the hit points the stack has, so piled-up dangers never
// cost more than losing the whole stack.
int32_t AIHexValueFloor(const combatStack& stack, const combatAIContext& context) {
  const int hitPoints = AIHitPoints(stack, context.livingOnly);
  return -stack.GetValueOfDamage(context.attackBaseline, context.defenceBaseline, stack.CanShoot(nullptr), hitPoints,
                                 false);
}

// The order of the steps matters. Fire walls are written first, straight into the map and without
// the floor. Melee danger then fills the mask that the splash step needs. With melee danger
// switched off the mask stays 0, and the enemies' part of the splash threat is reduced to their
// hero's spells.
void AIBuildHexValueMap(combatManager& battle, combatStack& stack, hexValueMap& map, uint32_t* threatMask,
                        const combatAIContext& context, hexValueParts parts) {
  std::fill(std::begin(map), std::end(map), 0);
  uint32_t mask = 0;
  const int32_t floor = AIHexValueFloor(stack, context);
  for (int hex = 0; hex < kBattleHexes; ++hex) {
    if (!(battle.hexes[hex].features & kHexFireWall)) continue;
    const obstacleEntry* wall = battle.GetHexObstacle(hex);
    // Without an obstacle entry the wall counts as 0 damage, and an owner outside the two sides
    // means no caster.
    const hero* caster = wall && wall->ownerSide < kCombatSides ? battle.heroes[wall->ownerSide] : nullptr;
    const int damage = battle.AdjustSpellDamage(wall ? wall->damage : 0, kSpellFireWall, caster,
                                                stack.GetControllingHero(), &stack, false);
    map[hex] = ClampToInt(int64_t{map[hex]} - stack.GetValueOfDamage(context.attackBaseline, context.defenceBaseline,
                                                                     false, std::max(damage, 0), false));
  }
  // Leaves the reach marks of the last enemy searched behind, so a caller must mark the deciding
  // stack again before it runs a strike-hex search.
  if (parts.meleeDanger) addMeleeDanger(battle, stack, map, mask, floor, context);
  if (parts.splashDanger) addSplashDanger(battle, stack, map, mask, floor, context);
  if (threatMask) *threatMask = mask;
}

// --- The strike-hex search ---

strikeHexSearch::strikeHexSearch(combatStack& attacker, combatStack& target, const int32_t* hexValues,
                                 const combatAIContext& context)
    : attacker_(attacker), target_(target), hexValues_(hexValues), context_(context), battle_(*context.battle) {
  // Stacks, context and hex values are held by reference or pointer and must outlive the search.
  // The hex values may be null, which counts as a flat map.
  speed_ = attacker.GetSpeed();
  const int attackerHitPoints = AIHitPoints(attacker, context.livingOnly);
  const int targetHitPoints = AIHitPoints(target, context.livingOnly);
  const int strike = EstimateDamageOfHitPoints(attacker, attackerHitPoints, target, false, 0);
  // The target answers after the first strike, so its extra victims are priced with the creatures
  // that survive it. The attacker strikes first and keeps its full count.
  targetCreaturesLeft_ = target.CreaturesOfHitPoints(std::max(0, targetHitPoints - strike));
  attackerCreatures_ = attacker.CreaturesOfHitPoints(attackerHitPoints);
}

int strikeHexSearch::turnsTo(int hex) const {
  const int distance = AIPathDistance(hex);
  // A stack without speed strikes only from where it stands.
  if (speed_ <= 0) return distance == 0 ? 1 : kNeverReachedTurns;
  // Rounds up: with speed 5, a distance of 11 gives (11 + 4) / 5 = 3 turns. A stop hex costs one
  // more, and a distance of 0 is raised to 1 below.
  int turns = (distance + speed_ - 1) / speed_;
  if (AIIsStopHex(hex)) ++turns;
  return std::max(turns, 1);
}

// Values the enemy shooters that would have the attacker next to them. The counted mask is shared
// between the calls for the attacker's two hexes, so a shooter touching both is credited once.
int64_t strikeHexSearch::blockedShooterValue(int hex, uint32_t* counted) const {
  int64_t value = 0;
  const int a = context_.attackBaseline;
  const int d = context_.defenceBaseline;
  for (int direction = 0; direction < 6; ++direction) {
    const int next = GetNeighbourHex(hex, direction);
    const combatStack* shooter = IsValidHex(next) ? battle_.hexes[next].GetStack() : nullptr;
    if (!shooter || !attacker_.IsEnemyOf(shooter) || shooter->index < 0 || shooter->index >= 32) continue;
    const uint32_t bit = 1u << shooter->index;
    if ((*counted & bit) || !shooter->TestFlags(kStackShoots) || !shooter->CanShoot(&attacker_)) continue;
    *counted |= bit;
    // The difference between its ranged and melee fight value, times the creatures its hit points
    // make. With 30 against 18, 100 hit points and 10 per creature this is 12 * 100 / 10 = 120.
    // The next line grants at least 1, so blocking a shooter always counts for something.
    const double gain = (shooter->GetFightValue(a, d, true, nullptr) - shooter->GetFightValue(a, d, false, nullptr)) *
                        AIHitPoints(*shooter, context_.livingOnly) / shooter->HitPointsPerCreature();
    value += std::max<int64_t>(1, static_cast<int64_t>(gain));
  }
  return value;
}

// Prices what a blow does to stacks other than the main victim. It serves both directions: the
// attacker's strike on the target and the target's answer, told apart by the striker's identity.
int64_t strikeHexSearch::extraVictimsValue(const combatStack& striker, int fromHex, const combatStack& victim) const {
  const int victimHex = victim.hex;
  const int creatures = &striker == &attacker_ ? attackerCreatures_ : targetCreaturesLeft_;
  const int a = context_.attackBaseline;
  const int d = context_.defenceBaseline;
  auto worth = [&](const combatStack& other) {
    int damage = striker.GetDamageAgainst(other, false, creatures, true, 0);
    // While simulating, the damage is held to the hit points not yet promised to earlier strikes.
    if (context_.livingOnly) damage = std::min(damage, AIHitPoints(other, true));
    return int64_t{other.GetValueOfDamage(a, d, false, damage, context_.killCount)};
  };
  int64_t value = 0;
  if (striker.TestFlags(kStackMultiHead)) {
    const uint8_t directions = striker.GetAttackableDirections(fromHex, &victim, victimHex);
    uint64_t seen = 0;
    for (int s = 0; s < 8; ++s) {
      if (!(directions & (1u << s))) continue;
      const int next = striker.GetAdjacentHexOfBody(fromHex, s);
      const combatStack* other = IsValidHex(next) ? battle_.hexes[next].GetStack() : nullptr;
      if (!other || other == &victim || other == &striker || !striker.IsEnemyOf(other)) continue;
      // One bit for each stack of both sides, so a two-hex stack lying under two heads is counted
      // once.
      const uint64_t bit = 1ull << (other->side * kStacksPerSide + other->index);
      if (seen & bit) continue;
      seen |= bit;
      value += worth(*other);
    }
  }
  if (striker.TestFlags(kStackBreath)) {
    const int direction = striker.GetAttackDirection(fromHex, &victim, victimHex);
    const int struck = direction >= 0 ? striker.GetAdjacentHexOfBody(fromHex, direction) : -1;
    int beyond = striker.GetAdjacentHex(struck, direction);
    // If the cell behind the struck one still belongs to the victim, the breath passes through a
    // two-hex body, and the stack behind it is one cell further.
    if (IsValidHex(beyond) && battle_.hexes[beyond].GetStack() == &victim) {
      beyond = striker.GetAdjacentHex(beyond, direction);
    }
    const combatStack* behind = IsValidHex(beyond) ? battle_.hexes[beyond].GetStack() : nullptr;
    if (behind && behind != &striker && behind != &victim) {
      // Breath also hits friends of the striker: a stack behind worth 150 adds 150 as an enemy and
      // costs 150 as a friend. The many-headed attack above counts enemies only.
      value += striker.IsEnemyOf(behind) ? worth(*behind) : -worth(*behind);
    }
  }
  return value;
}

int64_t strikeHexSearch::valueOf(int hex) const {
  int64_t value = 0;
  uint32_t counted = 0;
  // Blocking, extra victims and the answer are weighed only by a side that plays above level 0.
  // The map value applies to every side.
  const bool playsWell = AISidePlaysAbove(battle_, context_.side, 0);
  if (playsWell) {
    value += blockedShooterValue(hex, &counted);
    value += extraVictimsValue(attacker_, hex, target_);
    if (AIWillRetaliate(context_, attacker_, target_)) {
      // The target answers towards the attacker standing on the hex.
      const int saved = attacker_.hex;
      // extraVictimsValue takes the victim's place from its hex field, so the attacker is moved
      // there for this one call. It must be put back before anything else reads the stack, so no
      // return may come between.
      attacker_.hex = hex;
      value -= extraVictimsValue(target_, target_.hex, attacker_);
      attacker_.hex = saved;
    }
  }
  int64_t mapValue = hexValues_ ? hexValues_[hex] : 0;
  if (attacker_.TestFlags(kStackTwoHex)) {
    const int second = hex + (attacker_.FacesRight() ? 1 : -1);
    if (IsValidHex(second)) {
      // Both cells of a wide attacker are exposed, and the worse one counts rather than their sum:
      // -100 and -300 give -300.
      if (hexValues_) mapValue = std::min<int64_t>(mapValue, hexValues_[second]);
      if (playsWell) value += blockedShooterValue(second, &counted);
    }
  }
  return value + mapValue;
}

// Collects the cells around the target, then keeps the best one by turns, value and distance in
// that order. It reads the reach marks and path distances, so AIMarkReach must have run for the
// attacker last.
bool strikeHexSearch::Search() {
  int cells[20];
  int count = 0;
  auto add = [&](int hex) {
    if (!IsValidHex(hex) || count >= 20) return;
    // Neighbours of the target's two hexes overlap, so repeated cells are dropped. At most 6 + 6 +
    // 3 = 15 cells are offered, which stays under the limit of 20.
    for (int i = 0; i < count; ++i) {
      if (cells[i] == hex) return;
    }
    cells[count++] = hex;
  };
  for (int d = 0; d < 6; ++d) add(GetNeighbourHex(target_.hex, d));
  const bool targetTwoHex = target_.TestFlags(kStackTwoHex);
  if (targetTwoHex) {
    for (int d = 0; d < 6; ++d) add(GetNeighbourHex(target_.GetSecondHex(), d));
  }
  if (attacker_.TestFlags(kStackTwoHex)) {
    // A two-hex attacker stands one cell further out on the side it faces
    // away from, so that its front cell touches the target.
    const int base = targetTwoHex && target_.facing != attacker_.facing ? target_.GetSecondHex() : target_.hex;
    if (!attacker_.FacesRight()) {
      const int beside = GetNeighbourHex(base, kDirectionRight);
      for (int d = 0; d <= 2; ++d) add(GetNeighbourHex(beside, d));
    } else {
      const int beside = GetNeighbourHex(base, kDirectionLeft);
      for (int d = 3; d <= 5; ++d) add(GetNeighbourHex(beside, d));
    }
  }
  const bool farther = (attacker_.creatureType == kCreatureChargerA || attacker_.creatureType == kCreatureChargerB) &&
                       AISidePlaysAbove(battle_, context_.side, 0);
  for (int i = 0; i < count; ++i) {
    const int hex = cells[i];
    // The attacker's present hex passes this test too if it is marked, since its distance of 0
    // counts as one turn.
    if (!AIIsHexReached(battle_, hex) || !AIIsHexFreeFor(battle_, hex, attacker_)) continue;
    const int turns = turnsTo(hex);
    // Fewer turns come before any value: a hex worth -50 this turn beats one worth 400 next turn.
    // Slower hexes are dropped before the costly valuation.
    if (bestHex >= 0 && turns > bestTurns) continue;
    const int32_t value = ClampToInt(valueOf(hex));
    const int distance = AIPathDistance(hex);
    bool replace = bestHex < 0 || turns < bestTurns || value > bestValue;
    // On equal turns and value, the two charger creatures take the longer way and all others the
    // shorter. With equal distance too, the first cell found stays.
    if (!replace && value == bestValue) replace = farther ? distance > bestDistance : distance < bestDistance;
    if (!replace) continue;
    bestHex = hex;
    bestValue = value;
    bestTurns = turns;
    bestDistance = distance;
  }
  // False means that no cell around the target was both reached and free, and the best fields then
  // hold no usable hex.
  return bestHex >= 0;
}

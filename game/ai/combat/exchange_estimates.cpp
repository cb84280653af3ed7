// The battle context, one attack with its answer on hit-point counters,
// the exchange and shot values, the retaliation-use value and splash
// threat, the fire-shield estimate, the towers' target and the ranged
// strength of the sides.
#include "game/ai/combat/combat_ai_context.h"

#include "game/ai/ai_adventure.h"
#include "game/ai/ai_combat.h"
#include "game/ai/ai_game_state.h"
#include "game/ai/ai_towns.h"
#include "game/ai/hero_values.h"
#include "game/combat/siege_tables.h"
#include "game/heroes/creature_ids.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_ids.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// The creature whose AI value stands for a tower's shots.
constexpr int kTowerArcherCreature = 2;
// Pieces A and B are indices into wallHitPoints. AIIsStrongerAtRange counts their shots only from
// fortLevel 3 up and only while the piece still has hit points.
constexpr int kTowerPieceA = 13;
constexpr int kTowerPieceB = 5;
// Stands in for the difficulty when gGame is null. At 2 it passes the level 0 and level 1 checks,
// so a battle without a game gets the fuller computer play.
constexpr int kNoDifficultyGame = 2;

// A shot or an exchange divided by the turns the target needs to reach its
// own target (1-5), or by 5 when it has none or needs longer.
int weighByThreat(int value, const combatStack& target) {
  // A null aiTarget takes the weakest weight, so the target memory of the target's side must be
  // filled before any value is weighed here.
  if (AIIsOutOfAction(target) || !target.aiTarget) return value / 5;
  const int turns = target.GetTurnsToReach(target.GetSpeed());
  if (turns > 5) return value / 5;
  // The floor of 1 guards the division when the turn count comes back as 0. A value of 900 stays
  // 900 for a target one turn away, becomes 300 at three turns and 180 at six, through the test
  // above.
  return value / std::max(1, turns);
}

// The largest damage, times its chance to take hold, of the area spells
// the enemy hero knows and can pay for, while that side may cast.
int enemySpellSplashDamage(combatManager& battle, int enemySide, const combatStack& stack) {
  // The side indexes the hero, spell power and army arrays below, so anything but 0 or 1 leaves
  // here with no damage.
  if (enemySide != 0 && enemySide != 1) return 0;
  const hero* caster = battle.heroes[enemySide];
  if (!caster || !battle.CanCastSpells(enemySide, true)) return 0;
  const bool expert = battle.magicGround != 0;
  int largest = 0;
  for (int spell = kFirstAreaSpell; spell <= kLastAreaSpell; ++spell) {
    if (!caster->castable[spell]) continue;
    // The cost is looked up against the other side's army, and a spell the hero cannot pay for is
    // skipped before its damage is worked out.
    if (caster->spellPoints < caster->GetSpellCost(spell, battle.armies[1 - enemySide], expert)) continue;
    const int damage = battle.GetSpellDamage(spell, battle.spellPower[enemySide], caster->GetSpellLevel(spell, expert),
                                             caster, battle.heroes[1 - enemySide], &stack, false);
    const double chance = battle.GetSpellEffectChance(spell, enemySide, stack, false, true, false);
    // The result is the best single spell, not a sum. A spell of 100 damage with a 0.5 chance
    // counts 50 and loses to a certain one of 60.
    largest = std::max(largest, TruncToInt(damage * chance));
  }
  return largest;
}

}  // namespace

// The clamp keeps the level comparisons of the callers within 0-4 whatever the setup holds.
int AICombatDifficulty() { return gGame ? std::clamp<int>(gGame->setup.difficulty, 0, 4) : kNoDifficultyGame; }

// A side index out of range skips the isHuman lookup and is judged by difficulty alone. Most
// callers pass level 0, which a computer side fails only on difficulty 0.
bool AISidePlaysAbove(const combatManager& battle, int side, int level) {
  if (side >= 0 && side < kCombatSides && battle.isHuman[side]) return true;
  return AICombatDifficulty() > level;
}

bool AIIsDisabled(const combatStack& stack) {
  return stack.HasSpell(kSpellBlindness) || stack.HasSpell(kSpellStoneGaze) || stack.HasSpell(kSpellParalysis);
}

bool AIIsOutOfAction(const combatStack& stack) {
  return AIIsDisabled(stack) || !stack.IsInBattle() || stack.creatureType == kCreatureFirstAidTent ||
         stack.creatureType == kCreatureAmmoCart;
}

int AIHitPoints(const combatStack& stack, bool livingOnly) { return stack.GetTotalHitPoints(livingOnly); }

// Writes two shared results: the reachable marks in battle.hexes and the path finder's records.
// AIIsHexReached, AIPathDistance and AIIsStopHex read them, so they speak for the stack marked
// last, and another call for a different stack makes earlier answers stale.
void AIMarkReach(combatStack& stack, int range) {
  if (!gPathFinder || !stack.Battle()) return;
  combatManager& battle = *stack.Battle();
  gPathFinder->MarkCombatReachable(stack, stack.GetControllingSide(), range, false, -1);
  const int speed = stack.GetSpeed();
  // Up to the stack's own speed the path finder's marks are enough. A stack that cannot move gets
  // no added hexes either, however large the range.
  if (range <= speed || speed <= 0 || stack.CannotMove()) return;
  // The path finder marks one turn's hexes; the AI looks further, with the
  // stops its own speed makes.
  for (int hex = 0; hex < kBattleHexes; ++hex) {
    const searchRecord& record = gPathFinder->HexRecord(hex);
    // This pass only adds marks and clears none. With speed 5 and range 12, a reached hex at
    // distance 9 is marked here unless its passOver is set, while one at 13 is left as it was.
    if (record.Has(searchRecord::kReached) && record.passOver == 0 && record.movementUsed <= range) {
      battle.hexes[hex].reachable = 1;
    }
  }
}

bool AIIsHexReached(const combatManager& battle, int hex) { return IsValidHex(hex) && battle.hexes[hex].reachable; }

// Returns 0 for an invalid hex or without a path finder, the same number as a distance of nothing.
// Check AIIsHexReached first, since 0 alone does not prove that the hex can be reached.
int AIPathDistance(int hex) {
  if (!gPathFinder || !IsValidHex(hex)) return 0;
  return gPathFinder->HexRecord(hex).movementUsed;
}

bool AIIsHexFreeFor(const combatManager&, int hex, const combatStack& stack) {
  return stack.CanOccupyHex(hex, false, nullptr);
}

// Like the path distance, this reads the path finder's latest search, so it needs AIMarkReach for
// the same stack beforehand.
bool AIIsStopHex(int hex) {
  if (!gPathFinder || !IsValidHex(hex)) return false;
  const uint8_t* stops = gPathFinder->CombatReach();
  return stops && stops[hex] == 1;
}

// --- The context ---

int AIEstimateRounds(int32_t a, int32_t b) {
  // The 64-bit copies keep 5 * low below from overflowing for large armies.
  const int64_t high = std::max(a, b);
  const int64_t low = std::min(a, b);
  // H >= 5L also covers L = 0, so the ratio is only taken with L > 0.
  if (high == 0 || high >= 5 * low) return 1;
  // The closer the two values, the longer the fight is expected to last, and the order of the
  // arguments does not matter. Values of 3000 and 2000 give 1.5 and so 3 rounds, 2200 and 2000
  // give 1.1 and so 7. Two zero values have already returned 1.
  const double ratio = static_cast<double>(high) / static_cast<double>(low);
  if (ratio >= 2.6) return 1;
  if (ratio >= 1.9) return 2;
  if (ratio >= 1.5) return 3;
  if (ratio >= 1.31) return 4;
  if (ratio >= 1.2) return 5;
  if (ratio >= 1.13) return 6;
  return 7;
}

// Works in two passes: first the lowest attack and defence bonus among the stacks present on both
// sides, then the army values measured against them. The baselines must be complete before the
// first GetArmyValue call, or stacks would be priced on different scales. The context is a
// snapshot, so it has to be built again once the stacks change.
combatAIContext::combatAIContext(combatManager& b, int ownSide, bool living)
    : battle(&b), side(std::clamp(ownSide, 0, 1)), enemySide(1 - std::clamp(ownSide, 0, 1)), livingOnly(living) {
  bool any = false;
  for (const auto& sideStacks : b.stacks) {
    for (const combatStack& stack : sideStacks) {
      if (stack.creatureType < 0 || stack.count < 1 || stack.IsGone()) continue;
      const int attack = stack.GetAttackBonus(nullptr, stack.CanShoot(nullptr));
      const int defence = stack.GetDefenseBonus();
      // The first stack sets the baseline outright. Starting the minimum from the field's 0 would
      // hide that all bonuses lie above zero. With no stack at all both baselines stay 0.
      attackBaseline = any ? std::min(attackBaseline, attack) : attack;
      defenceBaseline = any ? std::min(defenceBaseline, defence) : defence;
      any = true;
    }
  }
  int64_t values[2] = {};
  int64_t fighting[2] = {};
  for (int s = 0; s < kCombatSides; ++s) {
    for (const combatStack& stack : b.stacks[s]) {
      if (!stack.IsInBattle()) continue;
      const int value = stack.GetArmyValue(attackBaseline, defenceBaseline);
      values[s] += value;
      // Disabled stacks, tents and carts still count in the total value but not in the fighting
      // value. The totals decide killCount, the fighting values the rounds estimate.
      if (!AIIsDisabled(stack) && stack.creatureType != kCreatureFirstAidTent &&
          stack.creatureType != kCreatureAmmoCart) {
        fighting[s] += value;
      }
    }
  }
  ownValue = ClampToInt(values[side]);
  enemyValue = ClampToInt(values[enemySide]);
  ownFighting = ClampToInt(fighting[side]);
  enemyFighting = ClampToInt(fighting[enemySide]);
  // True when the enemy is worth more than twice the own side: 400 against 1000 gives 800 < 1000.
  // The widening to 64 bits keeps the doubling from overflowing.
  killCount = int64_t{ownValue} * 2 < enemyValue && AISidePlaysAbove(b, side, 0);
  rounds = AIEstimateRounds(ownFighting, enemyFighting);
}

// --- One attack and its answer ---

int EstimateDamageOfHitPoints(const combatStack& stack, int hitPoints, const combatStack& target, bool ranged,
                              int distance) {
  // Hit points are turned into creatures first, so a stack whose counter has dropped during a
  // simulation strikes with fewer creatures.
  return stack.GetDamageAgainst(target, ranged, stack.CreaturesOfHitPoints(hitPoints), true, distance);
}

void AIApplyStrike(const combatAIContext& context, const combatStack& attacker, int& attackerHitPoints,
                   const combatStack& target, int& targetHitPoints, bool ranged, int distance) {
  const int damage = EstimateDamageOfHitPoints(attacker, attackerHitPoints, target, ranged, distance);
  if (!ranged) {
    // The shield must be estimated before the target's counter is lowered, because its answer
    // depends on the hit points the target still had when struck. The damage is fixed by then, so
    // the shield's answer does not weaken the strike that caused it.
    const int shield = EstimateFireShieldDamage(*context.battle, damage, attacker, target, targetHitPoints);
    attackerHitPoints = std::max(0, attackerHitPoints - shield);
  }
  targetHitPoints = std::max(0, targetHitPoints - damage);
}

bool AIWillRetaliate(const combatAIContext& context, const combatStack& attacker, const combatStack& target) {
  // The level is that of context.side, whichever stack attacks. A computer side on difficulty 0
  // therefore reckons with no answers at all. The retaliation counter is only read, so simulating
  // never uses one up.
  return !attacker.TestFlags(kStackNoRetaliation) && !target.HasSpell(kSpellStoneGaze) &&
         target.retaliationsLeft > 0 && AISidePlaysAbove(*context.battle, context.side, 0);
}

void AISimulateAttack(const combatAIContext& context, const combatStack& attacker, int& attackerHitPoints,
                      const combatStack& target, int& targetHitPoints, bool ranged, int distance) {
  // A requested shot turns into a melee strike when the attacker cannot shoot this target, and
  // then it draws fire shield and answer like any other blow.
  ranged = ranged && attacker.CanShoot(&target);
  AIApplyStrike(context, attacker, attackerHitPoints, target, targetHitPoints, ranged, distance);
  // A shot ends here after one strike: it gets no answer, and the double strike below applies to
  // melee only.
  if (attackerHitPoints <= 0 || targetHitPoints <= 0 || ranged) return;
  if (AIWillRetaliate(context, attacker, target)) {
    // The roles are swapped, so the target answers with the hit points left to it after the first
    // strike. The attacker's fire shield can in turn hurt the target.
    AIApplyStrike(context, target, targetHitPoints, attacker, attackerHitPoints, false, 0);
    if (attackerHitPoints <= 0 || targetHitPoints <= 0) return;
  }
  if (attacker.TestFlags(kStackDoubleStrike)) {
    AIApplyStrike(context, attacker, attackerHitPoints, target, targetHitPoints, false, distance);
  }
}

namespace {

// The exchange on copies of the counters; the two losses.
struct exchangeLosses {
  bool valid = false;
  bool ranged = false;
  int attackerLost = 0;
  int targetLost = 0;
  int targetLeft = 0;
};

// Leaves the stacks untouched and works on local counters. The losses cannot exceed the starting
// hit points because AIApplyStrike stops both counters at 0.
exchangeLosses runExchange(const combatAIContext& context, const combatStack& attacker, const combatStack& target,
                           bool ranged, int distance) {
  exchangeLosses losses;
  int attackerHitPoints = AIHitPoints(attacker, context.livingOnly);
  int targetHitPoints = AIHitPoints(target, context.livingOnly);
  // With pending damage counted, a stack may already be promised dead. The result then stays
  // invalid and AIExchangeValue makes it 0, so nobody plans an attack by or on it.
  if (context.livingOnly && (attackerHitPoints <= 0 || targetHitPoints <= 0)) return losses;
  const int attackerBefore = attackerHitPoints;
  const int targetBefore = targetHitPoints;
  // Settled the same way as inside AISimulateAttack, so the losses are priced as ranged only if
  // the attack really was a shot.
  losses.ranged = ranged && attacker.CanShoot(&target);
  AISimulateAttack(context, attacker, attackerHitPoints, target, targetHitPoints, ranged, distance);
  losses.valid = true;
  losses.attackerLost = attackerBefore - attackerHitPoints;
  losses.targetLost = targetBefore - targetHitPoints;
  losses.targetLeft = targetHitPoints;
  return losses;
}

}  // namespace

int AIExchangeValue(const combatAIContext& context, const combatStack& attacker, const combatStack& target,
                    bool ranged, int distance) {
  const exchangeLosses losses = runExchange(context, attacker, target, ranged, distance);
  if (!losses.valid) return 0;
  const int a = context.attackBaseline;
  const int d = context.defenceBaseline;
  // Kill counting applies to the target's loss alone, and the attacker's own loss keeps its
  // ordinary price. Taking 500 for a loss of 200 gives 300, and the result is negative when the
  // attacker loses more than it takes.
  int64_t value = target.GetValueOfDamage(a, d, losses.ranged, losses.targetLost, context.killCount);
  if (losses.attackerLost > 0) value -= attacker.GetValueOfDamage(a, d, losses.ranged, losses.attackerLost, false);
  return ClampToInt(value);
}

int AITwoWayExchangeValue(const combatAIContext& context, const combatStack& attacker, const combatStack& target,
                          bool ranged, int distance) {
  int attackerHitPoints = AIHitPoints(attacker, context.livingOnly);
  int targetHitPoints = AIHitPoints(target, context.livingOnly);
  if (context.livingOnly && (attackerHitPoints <= 0 || targetHitPoints <= 0)) return 0;
  const int attackerBefore = attackerHitPoints;
  const int targetBefore = targetHitPoints;
  const bool shot = ranged && attacker.CanShoot(&target);
  AISimulateAttack(context, attacker, attackerHitPoints, target, targetHitPoints, ranged, distance);
  // The target takes its own turn only if both survived the first attack. It is offered a shot and
  // falls back to melee when it cannot shoot, and it fights with the hit points the first exchange
  // left it.
  if (targetHitPoints > 0 && attackerHitPoints > 0) {
    AISimulateAttack(context, target, targetHitPoints, attacker, attackerHitPoints, true, 0);
  }
  // Unlike AIExchangeValue, this flag prices the losses of both stacks, and it is off while
  // pending damage is being simulated.
  const bool kills = context.killCount && !context.livingOnly;
  const int a = context.attackBaseline;
  const int d = context.defenceBaseline;
  int64_t value = target.GetValueOfDamage(a, d, shot, targetBefore - targetHitPoints, kills);
  const int lost = attackerBefore - attackerHitPoints;
  if (lost > 0) value -= attacker.GetValueOfDamage(a, d, shot, lost, kills);
  return ClampToInt(value);
}

int AIShotValue(const combatAIContext& context, const combatStack& shooter, const combatStack& target) {
  const int value = AIExchangeValue(context, shooter, target, true, 0);
  if (!AISidePlaysAbove(*context.battle, context.side, 0)) return value;
  // Must come before the threat weighting, which would give a disabled target a fifth of the value
  // instead of a tenth: 900 becomes 90 here.
  if (AIIsDisabled(target)) return value / 10;
  return weighByThreat(value, target);
}

// --- Retaliation use and splash threat ---

int AIRetaliationUseValue(const combatAIContext& context, const combatStack& stack, const combatStack& enemy) {
  // Exactly one retaliation matters: with none there is nothing to draw, and with more the enemy
  // could still answer the next stack.
  if (enemy.HasSpell(kSpellStoneGaze) || enemy.retaliationsLeft != 1) return 0;
  const int enemyHitPoints = AIHitPoints(enemy, context.livingOnly);
  const int strike = EstimateDamageOfHitPoints(stack, AIHitPoints(stack, context.livingOnly), enemy, false, 0);
  const int left = enemyHitPoints - strike;
  if (left <= 0) return 0;
  const int a = context.attackBaseline;
  const int d = context.defenceBaseline;
  const int h = enemy.HitPointsPerCreature();
  // An index outside the mask gives a bit of 0, which makes the loop below skip every stack and
  // the result 0.
  const uint32_t bit = enemy.index >= 0 && enemy.index < 32 ? 1u << enemy.index : 0;
  int64_t sum = 0;
  int64_t largest = 0;
  for (const combatStack& own : context.battle->stacks[context.side]) {
    if (&own == &stack || !own.IsInBattle() || !(own.aiReachableMask & bit)) continue;
    // Capped at what the deciding stack's strike leaves, so a follower is not credited with hit
    // points already taken.
    const int damage =
        std::min(EstimateDamageOfHitPoints(own, AIHitPoints(own, context.livingOnly), enemy, false, 0), left);
    int64_t worth = 0;
    if (context.killCount) {
      const int64_t kills = (int64_t{damage} + left % h) / h;
      worth = static_cast<int64_t>(static_cast<double>(kills) * enemy.GetFightValue(a, d, false, nullptr));
    } else {
      worth = enemy.GetValueOfDamage(a, d, false, damage, false);
    }
    // Only the improvement over the follower's remembered target value counts, so aiTarget,
    // aiTargetValue and aiReachableMask must be up to date before the call.
    const int64_t gain = worth - own.aiTargetValue;
    // Stacks already aiming at this enemy all add their gain, while of the others just the best
    // one counts. Gains of 100 and 50 from the first kind and 80 and 60 from the second give 150 +
    // 80 = 230. Negative gains are dropped.
    if (own.aiTarget == &enemy) {
      if (gain > 0) sum += gain;
    } else {
      largest = std::max(largest, gain);
    }
  }
  return ClampToInt(largest + sum);
}

// Adds up the damage as if all masked enemies and the hero's best area spell struck at once, then
// prices the total once. An empty mask still leaves the spell part.
int AISplashThreat(const combatAIContext& context, const combatStack& stack, uint32_t enemyMask) {
  int64_t damage = 0;
  const auto& enemies = context.battle->stacks[context.enemySide];
  for (int i = 0; i < kStacksPerSide && i < 32; ++i) {
    const combatStack& enemy = enemies[i];
    if (!(enemyMask & (1u << i)) || !enemy.IsInBattle()) continue;
    const int hitPoints = AIHitPoints(enemy, context.livingOnly);
    // Area shot and breath are tested separately, so an enemy with both flags adds both damages.
    if (enemy.TestFlags(kStackAreaShot) && enemy.CanShoot(nullptr)) {
      damage += EstimateDamageOfHitPoints(enemy, hitPoints, stack, true, 0);
    }
    if (enemy.TestFlags(kStackBreath)) damage += EstimateDamageOfHitPoints(enemy, hitPoints, stack, false, 0);
  }
  damage += enemySpellSplashDamage(*context.battle, context.enemySide, stack);
  if (damage <= 0) return 0;
  return stack.GetValueOfDamage(context.attackBaseline, context.defenceBaseline, false, ClampToInt(damage), false);
}

// --- Fire shields, towers and ranged strength ---

int EstimateFireShieldDamage(combatManager& battle, int damage, const combatStack& attacker,
                             const combatStack& target, int targetHitPoints) {
  if (!target.HasSpell(kSpellFireShield) && target.creatureType != kCreatureFireShielded) return 0;
  if (attacker.TestFlags(kStackIgnoresFireShield)) return 0;
  // A blow cannot feed the shield more than the target has left. With 120 damage on 80 hit points
  // and a fraction of 0.25, the shield starts from 20, not 30, before the spell adjustment.
  const int taken = std::max(0, std::min(damage, targetHitPoints));
  const int shield = static_cast<int>(static_cast<double>(target.GetFireShieldFraction()) * taken);
  return battle.AdjustSpellDamage(shield, kSpellFireShield, target.GetControllingHero(), nullptr, &attacker, false);
}

int AIChooseTarget(combatManager& battle, int side, int, int damage) {
  if (side < 0 || side >= kCombatSides) return -1;
  // Two views are needed: this context belongs to the shooting side and prices the damage, while
  // the next line builds one for the side shot at, to fill the aiTarget of its stacks.
  // weighByThreat depends on that memory, so the order must stay.
  combatAIContext context(battle, 1 - side);
  AIComputeTargets(battle, side, nullptr, false, combatAIContext(battle, side));
  int best = -1;
  int bestValue = 0;
  auto choose = [&](bool kills) {
    for (int i = 0; i < kStacksPerSide; ++i) {
      const combatStack& stack = battle.stacks[side][i];
      if (!stack.IsInBattle()) continue;
      int value =
          stack.GetValueOfDamage(context.attackBaseline, context.defenceBaseline, true, std::max(damage, 0), kills);
      if (AISidePlaysAbove(battle, context.side, 0)) value = weighByThreat(value, stack);
      // On a tie the later stack wins. Starting from 0, a stack with a negative value is never
      // chosen, but one worth exactly 0 can be.
      if (value >= bestValue) {
        best = i;
        bestValue = value;
      }
    }
  };
  choose(context.killCount);
  // Counting kills can leave every stack at 0. The second pass then prices plain damage, and since
  // bestValue is still 0 it may replace the first pick.
  if (context.killCount && bestValue <= 0) choose(false);
  return best;
}

// The side indexes the hero array unchecked, so it must be 0 or 1. The army value goes into the
// spell model and has to be summed up before the call.
int AIHeroRangedSpellValue(const combatManager& battle, int side, int armyValue) {
  const hero* h = battle.heroes[side];
  if (!h || !battle.CanCastSpells(side, true)) return 0;
  AIHeroSpellModel model(*h);
  model.armyValue = armyValue;
  return AIBestSpellValue(model, 0x4000);
}

bool AIIsStrongerAtRange(combatManager& battle, const combatAIContext& context) {
  int64_t ranged[2] = {};
  for (int s = 0; s < kCombatSides; ++s) {
    int64_t fighting = 0;
    for (const combatStack& stack : battle.stacks[s]) {
      if (!stack.IsInBattle() || AIIsDisabled(stack)) continue;
      const int value = stack.GetArmyValue(context.attackBaseline, context.defenceBaseline);
      // Melee stacks add to the fighting value only. That sum feeds the hero's spell value below,
      // which is why the hero is added after the stack loop.
      fighting += value;
      if (stack.CanShoot(nullptr)) ranged[s] += value;
    }
    ranged[s] += AIHeroRangedSpellValue(battle, s, ClampToInt(fighting));
  }
  if (battle.fortLevel > 1 && battle.town) {
    int towers = 0;
    int attack = 0;
    battle.town->CountBuiltBuildings(&towers, &attack);
    const creatureTraits* archer = GetCreatureTraits(kTowerArcherCreature);
    const int64_t value = archer ? archer->aiValue : 0;
    // Tower shots are credited to side 1, and a piece without hit points adds nothing.
    if (battle.wallHitPoints[kPieceKeep] > 0) ranged[1] += value * towers;
    if (battle.fortLevel >= 3) {
      for (const int piece : {kTowerPieceA, kTowerPieceB}) {
        // The other two pieces count half the towers, rounded up. With 5 towers and all three
        // pieces standing, side 1 gains 5 + 3 + 3 = 11 times the archer's value.
        if (battle.wallHitPoints[piece] > 0) ranged[1] += value * ((towers + 1) / 2);
      }
    }
  }
  // A tie does not count as stronger.
  return ranged[context.side] > ranged[context.enemySide];
}

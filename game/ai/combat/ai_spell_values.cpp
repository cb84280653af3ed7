// What a spell on one stack is worth to the evaluator's side over the rest
// of the battle: the rule of each spell, built from a few shared
// measures (the share of the battle an effect covers, a stronger attack,
// a weaker blow taken, the steps of morale and luck, protection from the
// enemy hero's damage spells, a change of speed, two stacks fighting each
// other) and the rules of luck, slowness, a second strike, more answers
// and control of an enemy stack.
#include "game/ai/combat/ai_spellcaster.h"

#include "game/ai/ai_combat.h"
#include "game/ai/hero_values.h"
#include "game/heroes/creature_ids.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/pathfind/path_finder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kFireShieldedAllowance = 20;
constexpr int kCreatureDoubleAnswer = 4;
constexpr int kCreatureEndlessAnswers = 5;
constexpr uint32_t kStackSummonedOrClone = 1u << 23;
constexpr uint32_t kAllSchools = kSchoolBit1 | kSchoolBit2 | kSchoolBit4 | kSchoolBit8;
constexpr int kTopSpellLevel = 5;
constexpr int kKilledCreatureLuckSteps = 24;
// The rounds a hypnotized stack stays under control by school level.
constexpr int kControlRounds[kSpellSchoolLevels] = {1, 1, 2, 3};

const spellTraits& traitsOf(int spell) { return gSpellTraits[static_cast<size_t>(std::clamp(spell, 0, 79))]; }

int effectAt(int spell, int level) { return traitsOf(spell).effect[std::clamp(level, 0, kSpellSchoolLevels - 1)]; }

uint32_t bitOf(int index) { return index >= 0 && index < 32 ? 1u << index : 0u; }

int hitPoints(const combatStack& stack) { return stack.GetTotalHitPoints(false); }

// One rule's view: the evaluator, the stack and the spell's numbers.
struct ruleScope {
  type_AI_spellcaster& caster;
  const combatStack& stack;
  int spell;
  int level;
  int power;
  int duration;
  bool weigh;

  combatManager& battle() const { return caster.battle; }
  const combatAIContext& context() const { return caster.context; }
  int rounds() const { return std::max(1, caster.context.rounds); }
  bool acted() const { return stack.TestFlags(kStackHadTurn); }
  int v() const { return effectAt(spell, level); }
  int army() const { return stack.GetArmyValue(context().attackBaseline, context().defenceBaseline); }
  const combatStack* target() const { return stack.aiTarget; }
  int turns() const { return stack.GetTurnsToReach(stack.GetSpeed()); }
  bool threatens() const { return (caster.threatMask & bitOf(stack.index)) != 0; }
  double chance(int of) const { return weigh ? caster.Chance(of, stack) : 1.0; }

  // The share of the battle the effect lasts, less the round the stack
  // has already spent.
  double Coverage(int d) const {
    const double r = rounds();
    double share = d < rounds() ? d / r : 1.0;
    if (acted()) share -= 1.0 / r;
    return std::max(0.0, share);
  }

  const aiThreatRecord* Threats(const aiThreatRecord (&records)[kStacksPerSide]) const {
    static const aiThreatRecord kNone;
    if (stack.side != caster.side || stack.index < 0 || stack.index >= kStacksPerSide) return &kNone;
    return &records[stack.index];
  }
  const aiThreatRecord& Melee() const { return *Threats(caster.meleeThreats); }
  const aiThreatRecord& Shooters() const { return *Threats(caster.shooterThreats); }
  const aiThreatRecord& Stronger() const { return *Threats(caster.strongerThreats); }

  int DamageOn(const combatStack& on) const {
    return stack.GetDamageAgainst(on, stack.CanShoot(nullptr), stack.count, false, 0);
  }

  // The stack's blow of a hit points made x times as strong.
  int Boost(const combatStack& on, int a, int d, double x) const {
    if (a <= 0 || !(x > 0)) return 0;
    const int64_t boosted = TruncToInt(a * x);
    const int64_t onHitPoints = hitPoints(on);
    if (a >= std::min(boosted, onHitPoints)) return 0;
    const double ratio = boosted <= onHitPoints ? x : static_cast<double>(onHitPoints) / a;
    return TruncToInt(army() * Coverage(d) * (std::sqrt(ratio) - 1));
  }
  int Boost(const combatStack& on, int d, double x) const { return Boost(on, DamageOn(on), d, x); }

  // The attacker's blows on the stack divided by x.
  int Protect(const combatStack* attacker, int d, double x) const {
    if (!attacker || !(x > 0)) return 0;
    const int c = attacker->GetDamageAgainst(stack, attacker->CanShoot(nullptr), attacker->count, false, 0);
    const int h = hitPoints(stack);
    const int e = TruncToInt(c / x);
    if (e >= std::min(h, c)) return 0;
    if (h < c) {
      // A blow divided down to nothing protects nothing more.
      if (e <= 0) return 0;
      x = static_cast<double>(h) / e;
    }
    const int64_t each = stack.HitPointsPerCreature();
    const int64_t lost = int64_t{stack.damageOnTop};
    if (caster.enemyBeaten && lost + stack.pendingDamage < each) return 0;
    const int64_t threatened = int64_t{Melee().totalDamage} + Shooters().totalDamage;
    if (lost + threatened * rounds() < each) return 0;
    const double share = std::min(static_cast<double>(d) / rounds(), 1.0);
    return TruncToInt(army() * share * (std::sqrt(x) - 1));
  }

  // A bonus to attack against the stack's target, and to defence against
  // its strongest attacker; their factor does not change the fight.
  int AttackFactor(int bonus) const {
    const combatStack* on = target();
    if (!on) return 0;
    const int attack = stack.GetAttack(on, stack.CanShoot(nullptr));
    const int defence = on->GetDefense(&stack, false);
    const double x = GetAttackDefenseFactor(attack + bonus, defence) / GetAttackDefenseFactor(attack, defence);
    return Boost(*on, duration, x);
  }
  int DefenceFactor(int bonus) const {
    const combatStack* attacker = Stronger().strongest;
    if (!attacker) return 0;
    const int attack = attacker->GetAttack(&stack, attacker->CanShoot(nullptr));
    const int defence = stack.GetDefense(attacker, false);
    const double x = GetAttackDefenseFactor(attack, defence) / GetAttackDefenseFactor(attack, defence + bonus);
    return Protect(attacker, duration, x);
  }

  // Protection from the enemy hero's damage spells of the schools up to
  // the level, keeping kept percent of their damage.
  int SpellProtection(uint32_t schools, int maxLevel, int kept) const {
    combatManager& b = battle();
    const int enemySide = caster.enemySide;
    const hero* enemy = caster.enemyHero;
    if (!enemy || !b.CanCastSpells(enemySide, true) || caster.enemyBeaten) return 0;
    if (stack.TestFlags(kStackSummonedOrClone)) return 0;
    const bool expert = b.magicGround != 0;
    const int h = hitPoints(stack);
    int best = 0;
    for (int s = 0; s <= 69; ++s) {
      const spellTraits& traits = traitsOf(s);
      if (!enemy->castable[s] || !(traits.schools & schools)) continue;
      if ((traits.flags & (kSpellBattle | kSpellDamage)) != (kSpellBattle | kSpellDamage)) continue;
      if (traits.level > maxLevel) continue;
      if (!b.CanSpellAffectStack(s, enemySide, stack, true, false)) continue;
      if (enemy->spellPoints < enemy->GetSpellCost(s, b.armies[caster.side], expert)) continue;
      const int64_t base = int64_t{b.spellPower[enemySide]} * traits.power + effectAt(s, enemy->GetSpellLevel(s, expert));
      const int m = b.AdjustSpellDamage(ClampToInt(base), s, enemy, caster.ownHero, &stack, false);
      if (m == 0) continue;
      const int64_t taken = std::min(h, m);
      const int64_t keptDamage = int64_t{kept} * m / 100;
      if (keptDamage >= taken) continue;
      const double spared = b.GetSpellEffectChance(s, enemySide, stack, false, true, false) *
                            static_cast<double>(taken - keptDamage);
      const int value = stack.GetValueOfDamage(context().attackBaseline, context().defenceBaseline,
                                               stack.CanShoot(nullptr), TruncToInt(spared), false);
      best = std::max(best, value);
    }
    return TruncToInt(Coverage(duration) * best);
  }

  // The stack at v + its starting speed.
  int Speed(int change) const {
    const combatStack* on = target();
    if (!on || caster.enemyBeaten) return 0;
    if (duration - (acted() ? 1 : 0) <= 0) return 0;
    const int r = rounds();
    const int speed = stack.GetSpeed();
    const int faster = change + stack.initialSpeed;
    const int now = stack.GetTurnsToReach(speed);
    const int then = stack.GetTurnsToReach(faster);
    if (then > r) return 0;
    int64_t gain = 0;
    const int theirs = on->GetSpeed();
    if (then == 1 && theirs >= speed && theirs < faster) {
      gain = std::max(0, AITwoWayExchangeValue(context(), stack, *on, stack.CanShoot(nullptr), 0));
    }
    if (then >= now) return ClampToInt(gain);
    const int64_t a = army();
    return ClampToInt((r - then + 1) * a / r + gain - (r - std::min(r + 1, now) + 1) * a / r);
  }

  // Both stacks of the enemy fighting each other: what each loses.
  int DoubleLoss(const combatStack& other) const {
    if (other.side == caster.side) return 0;
    int attackerHitPoints = hitPoints(stack);
    int otherHitPoints = hitPoints(other);
    const int attackerBefore = attackerHitPoints;
    const int otherBefore = otherHitPoints;
    const bool ranged = stack.CanShoot(nullptr);
    AISimulateAttack(context(), stack, attackerHitPoints, other, otherHitPoints, ranged, 0);
    const int a = context().attackBaseline;
    const int d = context().defenceBaseline;
    const int64_t value =
        int64_t{stack.GetValueOfDamage(a, d, ranged, attackerBefore - attackerHitPoints, context().killCount)} +
        other.GetValueOfDamage(a, d, ranged, otherBefore - otherHitPoints, context().killCount);
    return ClampToInt(value);
  }

  int Luck() const {
    const combatStack* on = target();
    if (!on || turns() > 1) return 0;
    int b = v();
    const int c = stack.luck;
    if (c > 2 || b + c < -2) return 0;
    if (b + c > 3) b = 3 - c;
    const int e = DamageOn(*on);
    int64_t r = 0;
    if (c < 0) r = int64_t{b + c <= 0 ? b : -c} * Boost(*on, e / 2, duration, 2.0) / kKilledCreatureLuckSteps;
    if (b + c <= 0) return ClampToInt(r);
    return ClampToInt(r + int64_t{c < 0 ? b + c : b} * Boost(*on, e, duration, 2.0) / kKilledCreatureLuckSteps);
  }

  int Slow() const {
    const combatStack* on = target();
    if (!on || caster.enemyBeaten) return 0;
    const int r = rounds();
    const int c = turns();
    if (c > r) return 0;
    const int lasting = duration - (acted() ? 1 : 0);
    if (lasting <= 0) return 0;
    const int speed = stack.GetSpeed();
    const int slowed = std::max(1, speed * v() / 100);
    int64_t gain = 0;
    if (c == 1) {
      for (const combatStack& own : battle().stacks[caster.side]) {
        if (own.aiTarget != &stack || AIIsOutOfAction(own)) continue;
        const int ownSpeed = own.GetSpeed();
        if (ownSpeed > speed || ownSpeed <= slowed) continue;
        gain = std::max<int64_t>(gain, AITwoWayExchangeValue(context(), own, stack, own.CanShoot(nullptr), 0));
      }
    }
    if (!stack.CanShoot(nullptr)) {
      const int n = std::min(stack.GetTurnsToReach(slowed) - c, lasting);
      if (n > 0) {
        const int64_t a = army();
        gain += (r - c + 1) * a / r - a * (r - std::min(r + 1, c + n) + 1) / r;
      }
    }
    return TruncToInt(static_cast<double>(gain) * chance(kSpellSlow));
  }

  int ExtraStrike() const {
    const combatStack* on = target();
    if (!on || turns() > 1) return 0;
    const bool ranged = stack.CanShoot(nullptr);
    int ownHitPoints = hitPoints(stack);
    int onHitPoints = hitPoints(*on);
    const int first = EstimateDamageOfHitPoints(stack, ownHitPoints, *on, ranged, 0);
    AISimulateAttack(context(), stack, ownHitPoints, *on, onHitPoints, ranged, 0);
    if (ownHitPoints <= 0 || first <= 0) return 0;
    int second = EstimateDamageOfHitPoints(stack, ownHitPoints, *on, ranged, 0);
    if (ranged && stack.TestFlags(kStackDoubleStrike)) second /= 2;
    return Boost(*on, duration, static_cast<double>(second + first) / first);
  }

  int MoreAnswers() const {
    if (stack.creatureType == kCreatureEndlessAnswers || caster.enemyBeaten) return 0;
    const int answers = stack.creatureType == kCreatureDoubleAnswer ? 2 : 1;
    const aiThreatRecord& melee = Melee();
    const combatStack* attacker = melee.strongest;
    const int n = std::min(v(), melee.attackers - answers);
    if (n <= 0 || !attacker) return 0;
    const int d = hitPoints(stack);
    const int hit = attacker->GetDamageAgainst(stack, false, attacker->count, false, 0);
    if (d - hit <= 0) return 0;
    const int r = stack.GetDamageAgainst(*attacker, false, stack.count, false, 0);
    const int64_t h = std::min(EstimateDamageOfHitPoints(stack, d - hit, *attacker, false, 0), hitPoints(*attacker));
    int64_t base = r + h * answers;
    if (stack.TestFlags(kStackDoubleStrike) && !stack.TestFlags(kStackShoots)) base += h;
    if (base <= 0) return 0;
    return Boost(*attacker, duration, static_cast<double>(base + h * n) / static_cast<double>(base));
  }

  int Control() const {
    if (caster.enemyBeaten || AIIsOutOfAction(stack) || !gPathFinder) return 0;
    const int r = std::min(rounds(), kControlRounds[std::clamp(level, 0, kSpellSchoolLevels - 1)]) - (acted() ? 1 : 0);
    if (r <= 0) return 0;
    combatManager& b = battle();
    combatStack& moved = const_cast<combatStack&>(stack);
    gPathFinder->MarkCombatReachable(moved, caster.side, r * stack.creature.speed, false, -1);
    int best = 0;
    bool any = false;
    for (const auto& sideStacks : b.stacks) {
      for (const combatStack& other : sideStacks) {
        if (&other == &stack || (other.side == stack.side && other.index == stack.index)) continue;
        if (!other.IsInBattle() || other.side == caster.side || !AIIsHexReached(b, other.hex)) continue;
        const int loss = DoubleLoss(other);
        if (!any || loss > best) best = loss;
        any = true;
      }
    }
    return any ? best : 0;
  }

  // The rules of single spells, by the spell they weigh.

  // Shield (27) against melee blows, air shield (28) against shots: the
  // blows of the other kind count at the spell's percentage.
  int Shield() const {
    const int64_t melee = Melee().totalDamage;
    const int64_t shots = Shooters().totalDamage;
    // Without blows of either kind there is nothing to protect from.
    const double divisor = spell == kSpellShield ? shots + melee * v() / 100.0 : melee + shots * v() / 100.0;
    if (!(divisor > 0)) return 0;
    const combatStack* attacker = spell == kSpellShield ? Melee().strongest : Shooters().strongest;
    return Protect(attacker, duration, static_cast<double>(shots + melee) / divisor);
  }

  // What the strongest melee attacker takes back of its blows.
  int FireShield() const {
    if (caster.enemyBeaten) return 0;
    const int share = v() - (stack.creatureType == kCreatureFireShielded ? kFireShieldedAllowance : 0);
    const combatStack* attacker = Melee().strongest;
    if (share <= 0 || !attacker || attacker->TestFlags(kStackIgnoresFireShield)) return 0;
    const int64_t hit = attacker->GetDamageAgainst(stack, false, attacker->count, false, 0);
    const int64_t back = std::min<int64_t>(share * hit / 100, hitPoints(stack));
    const int c = stack.GetDamageAgainst(*attacker, false, stack.count, false, 0);
    if (c <= 0) return 0;
    return Boost(*attacker, duration, static_cast<double>(c + Melee().attackers * back) / c);
  }

  // The spells removed and the hit points healed, worth the fight value of
  // the creatures they make.
  int Cure() const {
    const int64_t each = stack.HitPointsPerCreature();
    int64_t healed = std::min<int64_t>(stack.damageOnTop, v() + int64_t{traitsOf(spell).power} * power);
    if (caster.enemyBeaten && stack.damageOnTop + int64_t{stack.pendingDamage} < each) healed = 0;
    const double fight =
        stack.GetFightValue(context().attackBaseline, context().defenceBaseline, stack.CanShoot(nullptr), nullptr);
    return ClampToInt(int64_t{caster.RemovalValue(stack, true)} +
                      TruncToInt(fight * static_cast<double>(healed) / static_cast<double>(each)));
  }

  // The stack's blow on its target raised to the spell's damage.
  int Bless() const {
    const combatStack* on = target();
    if (!on || turns() > 1) return 0;
    const double average = stack.GetAverageDamage();
    if (!(average > 0)) return 0;
    return Boost(*on, duration, (v() + stack.creature.maxDamage) / average);
  }

  // A threatening enemy's blow lowered to the spell's damage.
  int Curse() const {
    if (!threatens() || context().killCount || caster.enemyBeaten) return 0;
    const double average = stack.GetAverageDamage();
    if (!(average > 0)) return 0;
    const int a = army();
    const int q = std::max(1, stack.creature.minDamage - v());
    const int weakened = TruncToInt(a - std::sqrt(q / average) * a);
    return TruncToInt(TruncToInt(Coverage(duration) * weakened) * chance(kSpellCurse));
  }

  // A threatening enemy's army weakened: by the spell's steps (45), or by
  // a tenth (73).
  int Weakening() const {
    if (!threatens() || context().killCount) return 0;
    const int a = army();
    const double kept = spell == 45 ? std::sqrt(std::max(0.0, 1 - 0.05 * v())) * a : 0.9 * a;
    return TruncToInt(TruncToInt((a - kept) * duration) * chance(45));
  }

  // An enemy that one of the side's stacks aims at, its defence lowered.
  int DisruptingRay() const {
    if (context().killCount) return 0;
    bool aimedAt = false;
    for (const combatStack& own : battle().stacks[caster.side]) aimedAt = aimedAt || own.aiTarget == &stack;
    if (!aimedAt) return 0;
    const int a = army();
    return TruncToInt(TruncToInt(a - std::sqrt(std::max(0.0, 1 - 0.05 * v())) * a) * chance(kSpellDisruptingRay));
  }

  // Defence, speed, and attack when the target is reached this turn.
  int Prayer() const {
    int64_t value = int64_t{DefenceFactor(v())} + Speed(v());
    if (target() && turns() == 1) value += AttackFactor(v());
    return ClampToInt(value);
  }

  // Morale raised on the stack, or lowered on a threatening enemy.
  int Mirth() const {
    if (stack.TestFlags(kStackNoMorale)) return 0;
    const double x = AIMoraleStepValue(stack.morale, v());
    if (x == 0) return 0;
    return TruncToInt(army() * Coverage(duration) * x);
  }
  int Sorrow() const {
    if (stack.TestFlags(kStackNoMorale) || !threatens() || context().killCount || caster.enemyBeaten) return 0;
    const double x = -AIMoraleStepValue(stack.morale, -v()) * chance(kSpellSorrow);
    return TruncToInt(army() * Coverage(duration) * x);
  }

  // Luck lowered on a threatening enemy.
  int Misfortune() const {
    if (!threatens() || context().killCount) return 0;
    double x = -AILuckStepValue(stack.luck, -v());
    if (x == 0) return 0;
    x *= chance(kSpellMisfortune);
    return TruncToInt(army() * Coverage(duration) * x);
  }

  // The attack bonus against a target of the classes the level slays.
  int Slayer() const {
    const combatStack* on = target();
    if (!on || turns() > 1) return 0;
    const bool slain = on->TestFlags(kStackSlayerClass1) || (level >= 2 && on->TestFlags(kStackSlayerClass2)) ||
                       (level >= 3 && on->TestFlags(kStackSlayerClass3));
    return slain ? AttackFactor(v()) : 0;
  }

  // The enemy stack attacking its nearest neighbours: the mean loss.
  int Berserk() const {
    if (caster.enemyBeaten) return 0;
    std::vector<combatStack*> targets;
    const_cast<combatStack&>(stack).ListTargets(targets);
    int64_t sum = 0;
    int64_t n = 0;
    for (const combatStack* other : targets) {
      if (other == &stack || (other->side == stack.side && other->index == stack.index)) continue;
      sum += DoubleLoss(*other);
      ++n;
    }
    return n > 0 ? ClampToInt(sum / n) : 0;
  }

  // An enemy shooter made to fight hand to hand: what its shots are worth
  // more than its blows.
  int Forgetfulness() const {
    if (!stack.CanShoot(nullptr) || stack.TestFlags(kStackSummonedOrClone) || context().killCount ||
        caster.enemyBeaten) {
      return 0;
    }
    const int aBase = context().attackBaseline;
    const int dBase = context().defenceBaseline;
    const double spared =
        stack.GetFightValue(aBase, dBase, true, nullptr) - stack.GetFightValue(aBase, dBase, false, nullptr);
    const int lost = TruncToInt(hitPoints(stack) * spared / stack.HitPointsPerCreature());
    return TruncToInt(TruncToInt(Coverage(duration) * lost) * chance(kSpellForgetfulness));
  }

  // A threatening enemy put out of action (62, and paralysis, 74).
  int Blindness() const {
    // The blinding of a creature's ability counts as the hero's spell.
    if (!threatens() || caster.enemyBeaten) return 0;
    const int a = army();
    const double x = a < context().enemyFighting ? a * Coverage(duration)
                                                 : a * (0.5 - std::sqrt(effectAt(kSpellBlindness, level) / 400.0));
    return TruncToInt(TruncToInt(x) * chance(kSpellBlindness));
  }

  // A copy of the stack's blow on its target.
  int Clone() const {
    const combatStack* on = target();
    if (caster.enemyBeaten || acted() || !on || turns() >= 2) return 0;
    return on->GetValueOfDamage(context().attackBaseline, context().defenceBaseline, on->CanShoot(nullptr),
                                DamageOn(*on), context().killCount);
  }

  // Half the hit points of the stack's top creature.
  int Poison() const {
    if (caster.enemyBeaten) return 0;
    const int half = (stack.HitPointsPerCreature() - stack.damageOnTop) / 2;
    return stack.GetValueOfDamage(context().attackBaseline, context().defenceBaseline, false, std::max(0, half),
                                  context().killCount);
  }

  int Value() const;
};

int ruleScope::Value() const {
  switch (spell) {
    case kSpellMagicBolt:
    case kSpellIceRay:
    case kSpellLightningBolt:
    case 18:
      return AISpellDamageValue(caster, stack, spell,
                                ClampToInt(int64_t{power} * traitsOf(spell).power + v()));
    case kSpellShield:
    case kSpellAirShield: return Shield();
    case kSpellFireShield: return FireShield();
    case 30: return SpellProtection(kSchoolBit1, kTopSpellLevel, v());
    case 31: return SpellProtection(kSchoolBit2, kTopSpellLevel, v());
    case 32: return SpellProtection(kSchoolBit4, kTopSpellLevel, v());
    case 33: return SpellProtection(kSchoolBit8, kTopSpellLevel, v());
    case kSpellAntiMagic:
      return ClampToInt(int64_t{caster.RemovalValue(stack, false)} + SpellProtection(kAllSchools, v(), 0));
    case kSpellDispel: return caster.RemovalValue(stack, false);
    case kSpellBacklash: return SpellProtection(kAllSchools, kTopSpellLevel, 100 - 2 * v());
    case kSpellCure: return Cure();
    case kSpellBless: return Bless();
    case kSpellCurse: return Curse();
    case kSpellBloodlust:
      if (stack.CanShoot(nullptr) || !target() || turns() >= 2) return 0;
      return AttackFactor(v());
    case kSpellPrecision:
      if (!stack.CanShoot(nullptr) || !target() || turns() >= 2) return 0;
      return AttackFactor(v());
    case 45:
    case kSpellDisease: return Weakening();
    case 46: return DefenceFactor(v());
    case kSpellDisruptingRay: return DisruptingRay();
    case kSpellPrayer: return Prayer();
    case kSpellMirth: return Mirth();
    case kSpellSorrow: return Sorrow();
    case kSpellFortune: return Luck();
    case kSpellMisfortune: return Misfortune();
    case kSpellTailwind: return Speed(v());
    case kSpellSlow: return Slow();
    case kSpellSlayer: return Slayer();
    case kSpellFrenzy: return ExtraStrike();
    case kSpellCounterstrike: return MoreAnswers();
    case kSpellBerserk: return Berserk();
    case kSpellHypnotize: return Control();
    case kSpellForgetfulness: return Forgetfulness();
    case kSpellBlindness:
    case kSpellParalysis: return Blindness();
    case kSpellClone: return Clone();
    case kSpellPoison: return Poison();
    case kSpellAging: return caster.enemyBeaten ? 0 : army() / 3;
    default: return 0;
  }
}

}  // namespace

int AISpellRuleValue(type_AI_spellcaster& caster, const combatStack& stack, int spell, int level, int power,
                     int duration, bool weigh) {
  const ruleScope scope{caster, stack, spell, level, power, duration, weigh};
  return scope.Value();
}

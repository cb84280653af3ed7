// The side-effect-free estimates the computer player puts to a stack: its
// expected damage, its fight and army values, the value of damage done to
// it, its fire shield, its remembered target and the directions it strikes
// in. Nothing here rolls, shows or changes the battle, except the target
// memory of ConsiderTarget.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/heroes/creature_ids.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/skill_ids.h"
#include "game/state/computer_player.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kCreatureNarrowStrike = 47;
// The ballista's strength by its hero's level of artillery.
constexpr double kArtilleryFactor[4] = {1.0, 1.5, 1.5, 2.0};
constexpr float kNativeFireShieldFraction = 0.2f;
constexpr int kFixedValuePerCreature = 1000;

}  // namespace

float combatStack::GetAverageDamage() const {
  if (HasSpell(kSpellBless)) return static_cast<float>(blessBonus + creature.maxDamage);
  if (HasSpell(kSpellCurse)) return static_cast<float>(std::max(creature.minDamage - curseMalus, 1));
  return static_cast<float>((creature.minDamage + creature.maxDamage) * 0.5);
}

int combatStack::GetDamageAgainst(const combatStack& target, bool ranged, int multiplier, bool cap, int walked) const {
  const int base = TruncToInt(static_cast<double>(GetAverageDamage()) * multiplier);
  // ComputeDamage without side effects reads the stack and changes
  // nothing of it.
  int e = const_cast<combatStack*>(this)->ComputeDamage(&target, base, ranged, true, walked, nullptr);
  e = std::max(e, 1);
  if (ranged && TestFlags(kStackDoubleStrike)) e = e > INT_MAX / 2 ? INT_MAX : e * 2;
  if (cap) e = std::min(e, target.GetTotalHitPoints(false));
  return e;
}

double combatStack::GetFightValue(int attackBaseline, int defenceBaseline, bool shooting, const combatStack*) const {
  if (shooting && !CanShoot(nullptr)) shooting = false;
  const int a = GetAttackBonus(nullptr, shooting) - attackBaseline;
  const int d = GetDefenseBonus() - defenceBaseline;
  double f = 1 + a * 0.05;
  if (!shooting && TestFlags(kStackShoots)) f *= 0.5;
  if (creatureType == kCreatureBallista) {
    if (const hero* h = GetControllingHero()) {
      const int level = std::clamp<int>(h->skillLevel[kSecondarySkillArtillery], 0, 3);
      if (level >= 2) f *= 2;
      f *= kArtilleryFactor[level];
    }
  }
  if (HasSpell(kSpellBless) || HasSpell(kSpellCurse)) {
    const double middle = (creature.minDamage + creature.maxDamage) * 0.5;
    if (middle > 0) f *= GetAverageDamage() / middle;
  }
  if (shooting && TestFlags(kStackDoubleStrike)) f *= 2;
  // Weak enough bonuses make the product negative: such a stack is worth
  // nothing rather than an undefined root.
  const double product = f * (1 + d * 0.05) / GetUnitFactor();
  const double v = product > 0 ? std::sqrt(product) * creature.fightValue : 0.0;
  if (!TestFlags(kStackSummoned | kStackWarMachine) || !battle_) return v;
  // A war machine or a summoned stack counts by the share of its side's
  // ordinary hit points it would have to replace.
  const double g = GetTotalHitPoints(false);
  if (g <= 0) return 0.1;
  double l = 0;
  const int ownSide = std::clamp(side, 0, kCombatSides - 1);
  for (const combatStack& other : battle_->stacks[ownSide]) {
    if (&other == this || other.TestFlags(kStackWarMachine | kStackDead | kStackSummoned)) continue;
    if (other.creatureType < 0 || other.count <= 0) continue;
    l += other.GetTotalHitPoints(false);
  }
  return v * l / (g + l);
}

int combatStack::GetArmyValue(int attackBaseline, int defenceBaseline) const {
  if (count <= 0) return 0;
  const double x = GetFightValue(attackBaseline, defenceBaseline, CanShoot(nullptr), nullptr);
  if (TestFlags(kStackClone)) return TruncToInt(x * count / 5);
  return TruncToInt(x * GetTotalHitPoints(false) / HitPointsPerCreature());
}

int combatStack::GetValueOfDamage(int attackBaseline, int defenceBaseline, bool shooting, int damage,
                                  bool fixedValue) const {
  const double x = GetFightValue(attackBaseline, defenceBaseline, shooting, nullptr);
  if (TestFlags(kStackClone)) return TruncToInt(x * count / 5);
  const int h = HitPointsPerCreature();
  const int64_t credited = (damage % h) + damageOnTop < h ? int64_t{damage} : int64_t{damage} + damageOnTop;
  const double worth = fixedValue ? kFixedValuePerCreature : x;
  return TruncToInt(worth * static_cast<double>(credited) / h);
}

float combatStack::GetFireShieldFraction() const {
  if (HasSpell(kSpellFireShield)) return fireShieldFraction;
  if (creatureType == kCreatureFireShielded) return kNativeFireShieldFraction;
  return 0;
}

// What the attacker would take back from the target's fire shield: the
// computer player's estimate.
int combatManager::EstimateFireShieldDamage(int damage, const combatStack& attacker, const combatStack& target,
                                            int targetHitPoints) {
  return ComputerPlayer().EstimateFireShieldDamage(*this, damage, attacker, target, targetHitPoints);
}

void combatStack::ConsiderTarget(combatStack* target, int value, int distance) {
  if (!target) return;
  const int speed = GetSpeed();
  int turns = speed == 0 ? 1 : (distance + speed - 1) / speed;
  if (turns <= 0) turns = 1;
  if (turns == 1 && target->index >= 0 && target->index < 32) aiReachableMask |= 1u << target->index;
  if (aiTarget) {
    const int stored = GetTurnsToReach(speed);
    if (stored < turns || (stored == turns && aiTargetValue >= value)) return;
  }
  aiTarget = target;
  aiTargetValue = value;
  aiTargetDistance = distance;
}

int combatStack::GetTurnsToReach(int speed) const {
  if (speed <= 0 || CanShoot(nullptr)) return 1;
  return std::max(1, (aiTargetDistance + speed - 1) / speed);
}

uint8_t combatStack::GetAttackableDirections(int h, const combatStack* target, int t) const {
  if (creatureType == kCreatureNarrowStrike) {
    const int c = GetAttackDirection(h, target, t);
    // Only an adjacent target has a direction; elsewhere the stack
    // strikes as any other.
    if (c >= 0) {
      return static_cast<uint8_t>((1u << c) | (1u << PreviousDirection(c)) | (1u << NextDirection(c)));
    }
  }
  return TestFlags(kStackTwoHex) ? 255 : 63;
}

// Whether a spell takes hold on a stack: the battle-wide artifact ban, the
// dispel rules, anti-magic, the friend-or-foe rule, the conditions of
// single spells, the creature and hero immunities and the protecting aura;
// and the roll of a chance between 0 and 1.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/combat/spells/spell_effects.h"
#include "game/heroes/creature_spell_rules.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/resources/artifact_ids.h"
#include "game/shell/random.h"

#include <cstddef>

namespace {

// Dispelling looks only at spells from this number up.
constexpr int kFirstStackSpell = 10;
constexpr int kStrongRaiser = 13;  // raises 100 hit points a creature, others 50
constexpr float kAuraShare = 0.8f;

bool wears(const hero* h, int artifact) { return h && h->IsWearingArtifact(artifact); }

// Both ends of the range count. The attitude is ignored when anyAttitude is set.
bool hasSpellBetween(const combatStack& stack, int first, int last, int attitude, bool anyAttitude) {
  for (int spell = first; spell <= last; ++spell) {
    if (!stack.HasSpell(spell)) continue;
    if (anyAttitude || gSpellTraits[static_cast<std::size_t>(spell)].attitude == attitude) return true;
  }
  return false;
}

}  // namespace

// Without a hero the level is 3 on magic ground and 0 elsewhere.
int combatManager::CasterSpellLevel(int spell, int side) const {
  const hero* caster = side == 0 || side == 1 ? heroes[side] : nullptr;
  if (caster) return caster->GetSpellLevel(spell, magicGround != 0);
  return magicGround ? 3 : 0;
}

// The side must be 0 or 1 and the spell a valid number, since both are used as indexes. A power of
// 5, a rate of 10 and an effect of 20 give a base of 70, and the specialty bonus is worked out
// from that base.
int combatManager::SpellAmountOn(int spell, int side, const combatStack& stack) const {
  const spellTraits& traits = gSpellTraits[static_cast<std::size_t>(spell)];
  const hero* caster = heroes[side];
  const int base = spellPower[side] * traits.power + traits.effect[CasterSpellLevel(spell, side)];
  return base + (caster ? caster->GetSpellSpecialtyBonus(spell, stack.creature.level, base) : 0);
}

float combatManager::GetSpellEffectChance(int spell, int side, const combatStack& stack, bool ignoreSide, bool raise,
                                          bool ability) const {
  // The tests below run in order and the first refusal wins. The result is 0 for no hold,
  // otherwise a factor for RollSpellEffect to roll against.
  if (spell < 0 || spell >= kSpellTraitCount || (side != 0 && side != 1)) return 0;
  const spellTraits& traits = gSpellTraits[static_cast<std::size_t>(spell)];
  const hero* caster = heroes[side];
  const hero* target = stack.GetControllingHero();

  // The artifact on either hero bans these spells for both sides.
  if (traits.level >= kHighSpellLevel &&
      (wears(heroes[0], kArtifactNoHighSpells) || wears(heroes[1], kArtifactNoHighSpells))) {
    return 0;
  }
  if (spell == kSpellDispel) {
    if (wears(target, kArtifactNoDispel)) return 0;
    const int d = CasterSpellLevel(spell, side);
    // Below level 2 dispel works only on the caster's own stacks. At level 3 it succeeds even on a
    // stack with nothing to remove. Both dispels return here, ahead of the anti-magic and immunity
    // tests.
    if (d <= 1 && stack.side != side) return 0;
    return d == 3 || hasSpellBetween(stack, kFirstStackSpell, kStackSpells - 1, 0, true) ? 1 : 0;
  }
  if (spell == kSpellCreatureDispel) {
    if (wears(target, kArtifactNoDispel)) return 0;
    return hasSpellBetween(stack, kFirstStackSpell, kStackSpells - 1, 1, false) ? 1 : 0;
  }
  if (stack.HasSpell(kSpellAntiMagic) && traits.level < stack.antiMagicLevel &&
      !(traits.flags & kSpellCreatureAbility) && !ability) {
    return 0;
  }
  const bool raising = spell == kSpellResurrect || spell == kSpellAnimateDead || spell == kSpellSacrifice;
  if (stack.TestFlags(kStackDead) && !raising) return 0;
  // A stack with diedNow set is refused even by the raising spells.
  if (stack.diedNow) return 0;
  // With raise false the stack is the one being given up, and it must be under the caster's
  // control; ignoreSide does not relax this.
  if (spell == kSpellSacrifice && !raise && stack.GetControllingSide() != side) return 0;
  if (!ignoreSide) {
    // Berserk is exempt and may be cast on the caster's own side.
    if (traits.attitude == -1 && stack.side == side && spell != kSpellBerserk) return 0;
    if (traits.attitude == 1 && stack.side != side) return 0;
  }
  switch (spell) {
    case kSpellAntiMagic:
      if (stack.TestFlags(kStackClone)) return 0;
      break;
    case kSpellResurrect:
    case kSpellAnimateDead: {
      int amount = 0;
      if (ability) {
        const combatStack* active = const_cast<combatManager*>(this)->GetActiveStack();
        // A creature's raising power grows with its stack: 7 of the strong raisers give 700 hit
        // points.
        if (active) amount = active->count * (active->creatureType == kStrongRaiser ? 100 : 50);
      } else {
        amount = SpellAmountOn(spell, side, stack);
      }
      // The amount must bring back at least one whole creature, and the stack must have losses to
      // make good.
      if (amount < stack.HitPointsPerCreature() || stack.count >= stack.initialCount) return 0;
      break;
    }
    case kSpellSacrifice:
      if (!stack.TestFlags(kStackLiving) || stack.TestFlags(kStackSummoned)) return 0;
      // The stack to be raised needs losses; the one given up must not be undead and must still
      // have creatures.
      if (raise ? stack.count >= stack.initialCount : stack.TestFlags(kStackUndead) || stack.count <= 0) return 0;
      break;
    case kSpellHypnotize:
      if (stack.HasSpell(kSpellBacklash)) return 0;
      // The amount must cover the whole stack: 10 creatures of 25 hit points need 250.
      if (SpellAmountOn(spell, side, stack) < stack.count * stack.HitPointsPerCreature()) return 0;
      break;
    case kSpellClone:
      if (stack.TestFlags(kStackClone) || stack.clone != -1) return 0;
      // An effect value of 5 admits creature levels up to 4.
      if (traits.effect[CasterSpellLevel(spell, side)] < stack.creature.level + 1) return 0;
      break;
    default:
      break;
  }
  const float factor = GetCreatureSpellFactor(spell, stack.creatureType, caster, target);
  // The aura turns a factor of 1 into 0.8 and leaves 0 at 0. Friendly spells are not weakened.
  if (traits.attitude != 1 && !stack.auraSources.empty()) return factor * kAuraShare;
  return factor;
}

// Tells whether the spell could take hold at all; nothing is rolled, so a small chance also
// counts.
bool combatManager::CanSpellAffectStack(int spell, int side, const combatStack& stack, bool raise, bool ability) const {
  return GetSpellEffectChance(spell, side, stack, false, raise, ability) > 0;
}

bool combatManager::RollSpellEffect(int spell, int side, combatStack& stack, bool ignoreSide, bool ability) {
  // Drawn before the chance is known, so each call uses up one random number even when the outcome
  // is certain.
  const int roll = RandomBetween(1, 100);
  const float chance = GetSpellEffectChance(spell, side, stack, ignoreSide, true, ability);
  return RollTakesHold(roll, chance);
}

bool RollTakesHold(int roll, float chance) { return roll <= static_cast<int>(chance * 100); }

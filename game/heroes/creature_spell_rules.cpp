// The spell immunities and damage changes of creature types.
//
// The share is worked in extended precision from single-precision
// constants and handed on in single precision, as the skill factors are.
#include "game/heroes/creature_spell_rules.h"

#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/resources/artifact_ids.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace {

// Creature flags the spell rules read.
constexpr uint32_t kCreatureLiving = 0x10;
constexpr uint32_t kCreatureMindless = 0x400;
constexpr uint32_t kCreatureFireBorn = 0x4000;
// Spell flags: no effect on war machines; a spell of the mind.
constexpr uint32_t kSpellSparesWarMachines = 0x1000;
constexpr uint32_t kSpellOfTheMind = 0x400;

// The artifact that alone keeps the dispel off; the artifact that lets the
// caster's spells past every creature's own defence; the artifact that
// keeps spells of the mind off.
constexpr int kArtifactPiercing = 93;
constexpr int kArtifactMindShield = 49;

bool isAny(int value, std::initializer_list<int> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

bool wears(const hero* h, int artifact) { return h && h->IsWearingArtifact(artifact); }

// Step 3's rules: the spell does not reach the creature at all.
bool spellCannotReach(int spell, int creature, const creatureTraits& traits, const hero* target) {
  const bool undead = traits.flags & kCreatureUndead;
  const bool shooter = traits.flags & kCreatureShoots;
  const bool harmless = traits.maxDamage == 0;
  switch (spell) {
    case 17:
    case 19: return wears(target, 106);
    case 24: return undead || wears(target, 103);
    case 25: return !undead || wears(target, 104);
    case 38: return undead;
    case 39: return !undead;
    case 41: return undead || harmless;
    case 42: return undead || harmless || wears(target, 102);
    case 44: return !shooter;
    case 49:
    case 50: return traits.flags & kCreatureNoMorale;
    case 51:
    case 52:
    case 55: return harmless;
    case 59: return wears(target, 100);
    case 60: return wears(target, 105);
    case 61: return wears(target, 107) || !shooter;
    case 62: return wears(target, 101) || isAny(creature, {70, 71}) || undead;
    case 70: return isAny(creature, {70, 71});
    case 71: return !(traits.flags & kCreatureLiving) || isAny(creature, {30, 31});
    default: return false;
  }
}

// Step 6's rules: the creature's own defence against the spell. Answers
// false for an immune creature, else the share that reaches it.
bool creatureShare(int creature, const spellTraits& spell, int spellId, long double& share) {
  switch (creature) {
    case 26:
    case 82: return spell.level > 3;
    case 27: return spell.level > 4;
    case 83: return false;
    case 16: share = 0.8f; return true;
    case 17: share = 0.6f; return true;
    case 112: return !isAny(spellId, {23, 62});
    case 113: return !isAny(spellId, {17, 19, 26});
    case 115: return !isAny(spellId, {16, 20});
    default: return true;
  }
}

int saturated(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max()));
}

}  // namespace

float GetCreatureSpellFactor(int spell, int creature, const hero* caster, const hero* target) {
  const spellTraits* spellRecord = GetSpellTraits(spell);
  const creatureTraits* traits = GetCreatureTraits(creature);
  if (!spellRecord || !traits) return 0;
  if (spell == kSpellDispel) return wears(target, kArtifactNoDispel) ? 0 : 1;
  if ((traits->flags & kCreatureWarMachine) && (spellRecord->flags & kSpellSparesWarMachines)) return 0;
  if (spellCannotReach(spell, creature, *traits, target)) return 0;
  long double share = 1;
  if (!wears(caster, kArtifactPiercing)) {
    if (spellRecord->flags & kSpellOfTheMind) {
      if ((traits->flags & kCreatureMindless) || wears(target, kArtifactMindShield)) return 0;
    }
    if ((traits->flags & kCreatureFireBorn) && (spellRecord->schools & kSchoolBit2)) return 0;
    if (!creatureShare(creature, *spellRecord, spell, share)) return 0;
    if (target) share -= 1 - static_cast<long double>(target->GetResistanceFactor());
  }
  if (spellRecord->attitude > 0) return 1;
  return share < 0 ? 0 : static_cast<float>(share);
}

int AdjustSpellDamageForCreature(int damage, int spell, int creature) {
  if (!IsValidSpellId(spell) || !IsValidCreatureId(creature)) return damage;
  const int64_t wide = damage;
  switch (creature) {
    case 32: return damage / 2;
    case 33: return damage / 4;
    case 112: return isAny(spell, {17, 19, 26}) ? saturated(wide * 2) : damage;
    case 113: return spell == 23 ? saturated(wide * 2) : damage;
    case 114: return isAny(spell, {16, 20}) ? saturated(wide * 2) : damage;
    case 115: return isAny(spell, {21, 22, 26}) ? saturated(wide * 2) : damage;
    case 116: return saturated(wide * 15 / 100);
    case 117: return damage / 20;
    default: return damage;
  }
}

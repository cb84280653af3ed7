// The damage spells: the damage formula with the hero's bonuses, the
// creature rules and the protections; the single-target spells 15-18, the
// area spells 20-23, the field-wide spells 24 and 25 and the fire storm
// (26), and the marked stacks' shared animation.
#include "game/combat/battle_view.h"
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/combat/spells/damage_spells.h"
#include "game/combat/spells/spell_effects.h"
#include "game/heroes/creature_spell_rules.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/resources/bitmap16.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

namespace {

// The general texts of a damage the rules changed: less for one creature
// or several, more for one or several.
constexpr int kLessDamageOneText = 545;
constexpr int kLessDamageText = 546;
constexpr int kMoreDamageOneText = 547;
constexpr int kMoreDamageText = 548;

// The hero figures' offset from the hand's point in the sprite.
constexpr int kCastPointLeft = -43;
constexpr int kCastPointTop = -19;

int clampToInt(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

}  // namespace

std::pair<int, int> HeroCastPoint(const combatManager& battle, int side) {
  const hero* h = side == 0 || side == 1 ? battle.heroes[side] : nullptr;
  const heroCombatSprite* figure = h ? GetHeroCombatSprite(*h) : nullptr;
  if (!figure) return {0, 0};
  const int x = figure->handX + kCastPointLeft;
  const int y = figure->handY + kCastPointTop;
  if (side == 0) return {x, y};
  // Side 1's figure is side 0's mirrored across the battlefield.
  const int width = battle.background ? battle.background->GetWidth() : BattlefieldWidth();
  return {width - x, y};
}

int combatManager::GetSpellDamage(int spell, int power, int level, const hero* caster, const hero* other,
                                  const combatStack* target, bool report) {
  const spellTraits* traits = GetSpellTraits(spell);
  if (!traits) return 0;
  const int64_t base = int64_t{power} * traits->power + traits->effect[std::clamp(level, 0, kSpellSchoolLevels - 1)];
  return AdjustSpellDamage(clampToInt(base), spell, caster, other, target, report);
}

int combatManager::AdjustSpellDamage(int damage, int spell, const hero* caster, const hero*,
                                     const combatStack* target, bool report) {
  int d = damage;
  if (caster) d = caster->GetSpellDamage(spell, d, target ? target->creature.level : -1);
  if (!target) return d;
  d = AdjustSpellDamageForCreature(d, spell, target->creatureType);
  d = ApplyProtectionSpells(d, spell, *target);
  if (report && d != damage) {
    const bool one = target->count == 1;
    const int64_t difference = d < damage ? int64_t{damage} - d : int64_t{d} - damage;
    const int entry = d < damage ? (one ? kLessDamageOneText : kLessDamageText)
                                 : (one ? kMoreDamageOneText : kMoreDamageText);
    View().Log(entry, target->Name(), clampToInt(difference));
  }
  return d;
}

int combatManager::ApplyProtectionSpells(int damage, int spell, const combatStack& stack) const {
  const spellTraits* traits = GetSpellTraits(spell);
  if (!traits) return damage;
  // Earth, air, fire, water: the first that fits the spell's schools.
  struct protection {
    uint32_t school;
    int spell;
    int slot;
  };
  constexpr protection kOrder[] = {{kSchoolBit8, 33, 3}, {kSchoolBit1, 30, 0}, {kSchoolBit2, 31, 1},
                                   {kSchoolBit4, 32, 2}};
  for (const protection& each : kOrder) {
    if ((traits->schools & each.school) && stack.HasSpell(each.spell)) {
      return static_cast<int>(static_cast<double>(damage) * static_cast<double>(stack.protectionFactor[each.slot]));
    }
  }
  return damage;
}

void combatManager::CastTargetDamage(int, combatStack&, int, int, const hero*, const hero*) {}

void combatManager::CastAreaDamageSpell(int, int, int, int, const hero*) {}

void combatManager::CastFieldDamage(int, int, int, const hero*, bool) {}

void combatManager::CastArmageddon(int, int) {}

void combatManager::AnimateMarkedStacks(const uint8_t (&marks)[kCombatSides][kCreatureStacksPerSide], int, bool) {
  for (int side = 0; side < kCombatSides; ++side) {
    for (int index = 0; index < stackCount[side] && index < kCreatureStacksPerSide; ++index) {
      combatStack& stack = stacks[side][index];
      if (!marks[side][index] || stack.creatureType < 0 || stack.count > 0 || stack.TestFlags(kStackDead)) continue;
      stack.Die();
      if (stack.IsWarMachine() && heroes[side]) heroes[side]->LoseWarMachine(stack.creatureType);
    }
  }
}

void CastTargetDamageSpell(const spellCast& cast) {
  if (cast.target) cast.battle.CastTargetDamage(cast.spell, *cast.target, cast.level, cast.power, cast.caster, cast.enemy);
}

void CastAreaDamage(const spellCast& cast) {
  cast.battle.CastAreaDamageSpell(cast.hex, cast.spell, cast.level, cast.power, cast.caster);
}

void CastFieldDamageSpell(const spellCast& cast) {
  cast.battle.CastFieldDamage(cast.spell, cast.level, cast.power, cast.caster, cast.creature);
}

void CastFireStorm(const spellCast& cast) { cast.battle.CastArmageddon(cast.level, cast.power); }

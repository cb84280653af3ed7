// Cure on a stack: the hit points restored, the harmful spells taken off
// and the top creature healed.
#include "game/combat/combat_stack.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"

#include <algorithm>
#include <cstdint>

namespace {

// The spells cure takes off.
constexpr int kCuredSpells[] = {42, 45, 50, 52, 54, 59, 60, 61, 62, 70, 71, 73, 74, 75};

}  // namespace

void combatStack::Cure(int level, int power, hero* caster) {
  hitPointFactor = 1.0f;
  RecomputeHitPoints();
  for (const int spell : kCuredSpells) RemoveSpell(spell);
  const spellTraits* cure = GetSpellTraits(kSpellCure);
  if (!cure) return;
  int heal = ClampToInt(int64_t{power} * cure->power + cure->effect[std::clamp(level, 0, kSpellSchoolLevels - 1)]);
  if (caster) heal += caster->GetSpellSpecialtyBonus(kSpellCure, creature.level, heal);
  damageOnTop = std::max(0, damageOnTop - heal);
}

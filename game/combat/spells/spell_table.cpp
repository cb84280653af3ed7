// The table of the spells' effects: one record per spell that does
// anything of its own, found by its number.
#include "game/combat/combat_stack.h"
#include "game/combat/spells/spell_effects.h"

#include <array>
#include <cstddef>

namespace {

constexpr int kSpellDisruptingRay = 47;

constexpr spellEffect kSpellEffects[] = {
    {.spell = kSpellDisruptingRay, .duration = LastsTheBattle, .permanent = true},
    {.spell = kSpellFrenzy, .duration = FrenzyDuration, .ownTurnCountdown = true},
    {.spell = kSpellBerserk, .duration = LastsTheBattle, .breaksOn = kBreaksWhenAttacking},
    {.spell = kSpellBlindness, .breaksOn = kBreaksWhenDamaged},
    {.spell = kSpellStoneGaze, .breaksOn = kBreaksWhenDamaged},
    {.spell = kSpellBindingRoots, .duration = LastsTheBattle},
    {.spell = kSpellParalysis, .breaksOn = kBreaksWhenDamaged},
};

// The records by spell number; a record outside 0-79 or a second record
// of one spell stops the build here.
constexpr std::array<spellEffect, kStackSpells> indexBySpell() {
  std::array<spellEffect, kStackSpells> bySpell{};
  for (const spellEffect& effect : kSpellEffects) {
    if (effect.spell < 0 || effect.spell >= kStackSpells) throw "a spell's record names no spell";
    if (bySpell[static_cast<std::size_t>(effect.spell)].spell != -1) throw "two records name one spell";
    bySpell[static_cast<std::size_t>(effect.spell)] = effect;
  }
  return bySpell;
}

constexpr std::array<spellEffect, kStackSpells> kBySpell = indexBySpell();
constexpr spellEffect kNoEffect{};

}  // namespace

const spellEffect& GetSpellEffect(int spell) {
  return spell >= 0 && spell < kStackSpells ? kBySpell[static_cast<std::size_t>(spell)] : kNoEffect;
}

void CarryOutSpell(const spellCast& cast) {
  if (const auto work = GetSpellEffect(cast.spell).cast) work(cast);
}

// The table of the spells' effects: one record per spell that does
// anything of its own, found by its number.
#include "game/combat/combat_stack.h"
#include "game/combat/spells/spell_effects.h"

#include <array>
#include <cstddef>

namespace {

constexpr int kSpellDisruptingRay = 47;

constexpr int kSpellTailwind = 53;
constexpr int kSpellPoison = 71;
constexpr int kSpellDisease = 73;
constexpr int kSpellAging = 75;

constexpr spellEffect kSpellEffects[] = {
    {.spell = 27, .putOn = PutShareField<27>},
    {.spell = 28, .putOn = PutShareField<28>},
    {.spell = kSpellFireShield, .putOn = PutShareField<kSpellFireShield>},
    {.spell = 30, .putOn = PutShareField<30>},
    {.spell = 31, .putOn = PutShareField<31>},
    {.spell = 32, .putOn = PutShareField<32>},
    {.spell = 33, .putOn = PutShareField<33>},
    {.spell = 34, .putOn = PutAntiMagic},
    {.spell = 36, .putOn = PutBacklash},
    {.spell = kSpellBless, .putOn = PutBless},
    {.spell = kSpellCurse, .putOn = PutCurse},
    {.spell = kSpellBloodlust, .putOn = PutBloodlust},
    {.spell = kSpellPrecision, .putOn = PutPrecision},
    {.spell = 45, .putOn = PutWeakness, .takeOff = TakeWeakness},
    {.spell = 46, .putOn = PutToughSkin, .takeOff = TakeToughSkin},
    {.spell = kSpellDisruptingRay, .duration = LastsTheBattle, .permanent = true},
    {.spell = 48, .putOn = PutPrayer, .takeOff = TakePrayer},
    {.spell = kSpellMirth, .putOn = PutMirth},
    {.spell = kSpellSorrow, .putOn = PutSorrow},
    {.spell = kSpellFortune, .putOn = PutFortune},
    {.spell = kSpellMisfortune, .putOn = PutMisfortune},
    {.spell = kSpellTailwind, .putOn = PutTailwind, .takeOff = TakeTailwind},
    {.spell = kSpellSlow, .putOn = PutMuckMire, .takeOff = TakeMuckMire},
    {.spell = kSpellSlayer, .putOn = PutSlayer},
    {.spell = kSpellFrenzy, .putOn = PutShareField<kSpellFrenzy>, .duration = FrenzyDuration, .ownTurnCountdown = true},
    {.spell = kSpellCounterstrike, .putOn = PutCounterstrike},
    {.spell = kSpellBerserk, .putOn = PutBerserk, .duration = LastsTheBattle, .breaksOn = kBreaksWhenAttacking},
    {.spell = kSpellHypnotize, .putOn = PutHypnotize, .takeOff = RelinkAuras},
    {.spell = kSpellForgetfulness, .putOn = PutForgetfulness},
    {.spell = kSpellBlindness, .putOn = PutShareField<kSpellBlindness>, .breaksOn = kBreaksWhenDamaged},
    {.spell = kSpellStoneGaze, .breaksOn = kBreaksWhenDamaged},
    {.spell = kSpellPoison, .putOn = PutPoison},
    {.spell = kSpellBindingRoots, .takeOff = TakeBinding, .duration = LastsTheBattle},
    {.spell = kSpellDisease, .putOn = PutDisease, .takeOff = TakeDisease},
    {.spell = kSpellParalysis, .breaksOn = kBreaksWhenDamaged},
    {.spell = kSpellAging, .putOn = PutAging, .takeOff = TakeAging},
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

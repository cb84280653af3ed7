// The table of the spells' effects: one record per spell that does
// anything of its own, found by its number.
#include "game/combat/combat_stack.h"
#include "game/combat/spells/damage_spells.h"
#include "game/combat/spells/spell_effects.h"
#include "game/heroes/spell_ids.h"

#include <array>
#include <cstddef>

namespace {

// Ties spell numbers to the functions and rules that carry the spells out, and looks them up at
// run time. The records are sorted into an array by number during the build, so a lookup is one
// bounds check and one index. CarryOutSpell calls a record's cast; where that cast puts a lasting
// spell on a stack, combatStack::ApplySpell reads duration and putOn from the same record, and
// RemoveSpell later reads permanent and takeOff. The order of the records does not matter, but the
// fields inside one must follow the order in which spellEffect declares them.
constexpr spellEffect kSpellEffects[] = {
    {.spell = 10, .cast = CastTrapSpell},
    {.spell = 11, .cast = CastTrapSpell},
    {.spell = 12, .cast = CastForceFieldSpell},
    {.spell = 13, .cast = CastFireWallSpell},
    {.spell = 14, .cast = CastEarthquakeSpell},
    {.spell = 15, .cast = CastTargetDamageSpell},
    {.spell = 16, .cast = CastTargetDamageSpell},
    {.spell = 17, .cast = CastTargetDamageSpell},
    {.spell = 18, .cast = CastTargetDamageSpell},
    {.spell = 19, .cast = CastChainLightningSpell},
    {.spell = 20, .cast = CastAreaDamage},
    {.spell = 21, .cast = CastAreaDamage},
    {.spell = 22, .cast = CastAreaDamage},
    {.spell = 23, .cast = CastAreaDamage},
    {.spell = 24, .cast = CastFieldDamageSpell},
    {.spell = 25, .cast = CastFieldDamageSpell},
    {.spell = 26, .cast = CastFireStorm},
    {.spell = 27, .cast = CastDurationSpell, .putOn = PutShareField<27>},
    {.spell = 28, .cast = CastDurationSpell, .putOn = PutShareField<28>},
    {.spell = kSpellFireShield, .cast = CastDurationSpell, .putOn = PutShareField<kSpellFireShield>},
    {.spell = 30, .cast = CastDurationSpell, .putOn = PutShareField<30>},
    {.spell = 31, .cast = CastDurationSpell, .putOn = PutShareField<31>},
    {.spell = 32, .cast = CastDurationSpell, .putOn = PutShareField<32>},
    {.spell = 33, .cast = CastDurationSpell, .putOn = PutShareField<33>},
    {.spell = 34, .cast = CastDurationSpell, .putOn = PutAntiMagic},
    {.spell = 35, .cast = CastDispel},
    {.spell = 36, .cast = CastDurationSpell, .putOn = PutBacklash},
    {.spell = 37, .cast = CastCure},
    {.spell = 38, .cast = CastRaiseDeadSpell},
    {.spell = 39, .cast = CastRaiseDeadSpell},
    {.spell = 40, .cast = CastSacrificeSpell},
    {.spell = kSpellBless, .cast = CastDurationSpell, .putOn = PutBless},
    {.spell = kSpellCurse, .cast = CastDurationSpell, .putOn = PutCurse},
    {.spell = kSpellBloodlust, .cast = CastDurationSpell, .putOn = PutBloodlust},
    {.spell = kSpellPrecision, .cast = CastDurationSpell, .putOn = PutPrecision},
    {.spell = 45, .cast = CastDurationSpell, .putOn = PutWeakness, .takeOff = TakeWeakness},
    {.spell = 46, .cast = CastDurationSpell, .putOn = PutToughSkin, .takeOff = TakeToughSkin},
    {.spell = kSpellDisruptingRay, .cast = CastDisruptingRay, .duration = LastsTheBattle, .permanent = true},
    {.spell = 48, .cast = CastDurationSpell, .putOn = PutPrayer, .takeOff = TakePrayer},
    {.spell = kSpellMirth, .cast = CastDurationSpell, .putOn = PutMirth},
    {.spell = kSpellSorrow, .cast = CastDurationSpell, .putOn = PutSorrow},
    {.spell = kSpellFortune, .cast = CastDurationSpell, .putOn = PutFortune},
    {.spell = kSpellMisfortune, .cast = CastDurationSpell, .putOn = PutMisfortune},
    {.spell = kSpellTailwind, .cast = CastDurationSpell, .putOn = PutTailwind, .takeOff = TakeTailwind},
    {.spell = kSpellSlow, .cast = CastDurationSpell, .putOn = PutMuckMire, .takeOff = TakeMuckMire},
    {.spell = kSpellSlayer, .cast = CastDurationSpell, .putOn = PutSlayer},
    {.spell = kSpellFrenzy, .cast = CastDurationSpell, .putOn = PutShareField<kSpellFrenzy>, .duration = FrenzyDuration, .ownTurnCountdown = true},
    {.spell = kSpellCounterstrike, .cast = CastDurationSpell, .putOn = PutCounterstrike},
    {.spell = kSpellBerserk, .cast = CastBerserk, .putOn = PutBerserk, .duration = LastsTheBattle, .breaksOn = kBreaksWhenAttacking},
    {.spell = kSpellHypnotize, .cast = CastDurationSpell, .putOn = PutHypnotize, .takeOff = RelinkAuras},
    {.spell = kSpellForgetfulness, .cast = CastDurationSpell, .putOn = PutForgetfulness},
    {.spell = kSpellBlindness, .cast = CastDurationSpell, .putOn = PutShareField<kSpellBlindness>, .breaksOn = kBreaksWhenDamaged},
    {.spell = kSpellStoneGaze, .cast = CastDurationSpell, .breaksOn = kBreaksWhenDamaged},
    {.spell = kSpellPoison, .cast = CastDurationSpell, .putOn = PutPoison},
    {.spell = kSpellBindingRoots, .cast = CastDurationSpell, .takeOff = TakeBinding, .duration = LastsTheBattle},
    {.spell = kSpellDisease, .cast = CastDurationSpell, .putOn = PutDisease, .takeOff = TakeDisease},
    {.spell = kSpellParalysis, .cast = CastDurationSpell, .breaksOn = kBreaksWhenDamaged},
    {.spell = kSpellAging, .cast = CastDurationSpell, .putOn = PutAging, .takeOff = TakeAging},
    {.spell = 78, .cast = CastCreatureDispel},
    {.spell = 63, .cast = CastTeleportSpell},
    {.spell = 64, .cast = CastRemoveObstacleSpell},
    {.spell = 65, .cast = CastCloneSpell},
    {.spell = 66, .cast = CastSummonSpell},
    {.spell = 67, .cast = CastSummonSpell},
    {.spell = 68, .cast = CastSummonSpell},
    {.spell = 69, .cast = CastSummonSpell},
};

// The records by spell number; a record outside 0-79 or a second record
// of one spell stops the build here.
constexpr std::array<spellEffect, kStackSpells> indexBySpell() {
  // An empty record has to carry -1 as its spell, because the duplicate test below takes any other
  // number to mean that the place is filled.
  std::array<spellEffect, kStackSpells> bySpell{};
  for (const spellEffect& effect : kSpellEffects) {
    // The range is tested before the number serves as an index. Reaching a throw while a constexpr
    // value is computed is a compile error, which is how a bad record ends the build.
    if (effect.spell < 0 || effect.spell >= kStackSpells) throw "a spell's record names no spell";
    if (bySpell[static_cast<std::size_t>(effect.spell)].spell != -1) throw "two records name one spell";
    // Fields that a record leaves out keep their defaults in the copy. A spell with no putOn, such
    // as kSpellStoneGaze, still takes a slot and a duration, and ApplySpell just finds nothing to
    // call.
    bySpell[static_cast<std::size_t>(effect.spell)] = effect;
  }
  return bySpell;
}

// Being constexpr, this forces indexBySpell to run during the build. Numbers that have no record
// stay as empty entries.
constexpr std::array<spellEffect, kStackSpells> kBySpell = indexBySpell();
// Gives GetSpellEffect something to refer to when the number lies outside the table.
constexpr spellEffect kNoEffect{};

}  // namespace

// The reference is to static data, so a caller may hold it, as ApplySpell does. A number with no
// record gives an empty entry instead of an error, so callers test a function for null before they
// call it.
const spellEffect& GetSpellEffect(int spell) {
  return spell >= 0 && spell < kStackSpells ? kBySpell[static_cast<std::size_t>(spell)] : kNoEffect;
}

// A spell without a cast is passed over silently. Several spells can share one function, as 15 to
// 18 do, so the whole cast is handed on and the function reads the spell number from it.
void CarryOutSpell(const spellCast& cast) {
  if (const auto work = GetSpellEffect(cast.spell).cast) work(cast);
}

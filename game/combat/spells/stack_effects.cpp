// What each duration spell changes on a stack as it is put on, and gives
// back as it is taken off: the bonus and malus fields the attack, defence,
// speed, damage, morale and luck rules read, the creature's own attack,
// defence and speed, the walking step time and the hit points.
#include "game/combat/combat_stack.h"
#include "game/combat/spells/spell_effects.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"

#include <algorithm>
#include <cstddef>

namespace {

// Turns a spell's level into changes on a stack and undoes them. ApplySpell calls a Put function
// once, when the spell was not yet active, after it has set the duration; RemoveSpell zeroes the
// duration and then calls the Take function. Effects that alter the creature's own numbers store
// the exact amount on the stack, so that the Take function can give back just that. Effects that
// only fill a field mostly have no Take function and leave the field as it is. Opposed spells
// remove each other before the new one is set.
constexpr float kPoisonStep = 0.1f;
constexpr float kPoisonFloor = 0.5f;
// These two scale the stack's base step time: a base of 100 becomes 65 under tailwind and 150
// under muck and mire.
constexpr double kTailwindStep = 0.65;
constexpr double kMuckMireStep = 1.5;
constexpr int kDiseaseMalus = 2;

// The spell's value at the school level.
int valueOf(int spell, int level) {
  // A level outside the table's range uses the nearest column instead of reading past the row.
  return gSpellTraits[static_cast<std::size_t>(spell)].effect[std::clamp(level, 0, kSpellSchoolLevels - 1)];
}
// Table values are percentages, so 75 becomes 0.75.
float shareOf(int spell, int level) { return static_cast<float>(valueOf(spell, level)) / 100.0f; }
// The value with the caster's specialty added.
int valueWithSpecialty(int spell, const combatStack& stack, int level, const hero* caster) {
  // The hero works out the bonus from the plain value and the level of the stack's creature.
  // Without a caster the plain value stands.
  const int v = valueOf(spell, level);
  return v + (caster ? caster->GetSpellSpecialtyBonus(spell, stack.creature.level, v) : 0);
}
bool isWarMachine(const combatStack& stack) { return stack.TestFlags(kStackWarMachine); }

}  // namespace

// Each instantiation keeps only the branch for its own spell, such as protectionFactor[3] for 33.
// A number that matches no branch would still compile and store nothing, so a new spell needs a
// branch here, an instantiation at the end and a record in the table.
template <int Spell>
void PutShareField(combatStack& stack, int level, hero*) {
  const float share = shareOf(Spell, level);
  if constexpr (Spell == 27) stack.shieldFactor = share;
  if constexpr (Spell == 28) stack.airShieldFactor = share;
  if constexpr (Spell == kSpellFireShield) stack.fireShieldFraction = share;
  if constexpr (Spell >= 30 && Spell <= 33) stack.protectionFactor[Spell - 30] = share;
  if constexpr (Spell == kSpellFrenzy) stack.frenzyFactor = share;
  if constexpr (Spell == kSpellBlindness) stack.blindRetaliationFactor = share;
}

void PutAntiMagic(combatStack& stack, int level, hero*) {
  // Stored first because the loop below compares against it: at 4, a harmful spell of level 3
  // comes off and one of level 4 stays. Creature abilities stay whatever their level.
  stack.antiMagicLevel = valueOf(kSpellAntiMagic, level);
  for (int spell = 0; spell < kStackSpells; ++spell) {
    const spellTraits& traits = gSpellTraits[static_cast<std::size_t>(spell)];
    if (stack.HasSpell(spell) && traits.attitude == -1 && !(traits.flags & kSpellCreatureAbility) &&
        traits.level < stack.antiMagicLevel) {
      stack.RemoveSpell(spell);
    }
  }
}

void PutBacklash(combatStack& stack, int level, hero*) { stack.backlashValue = valueOf(36, level); }
void PutBless(combatStack& stack, int level, hero*) {
  // Does nothing when no curse is active, so it needs no test; PutCurse does the same the other
  // way round.
  stack.RemoveSpell(kSpellCurse);
  stack.blessBonus = valueOf(kSpellBless, level);
}
void PutCurse(combatStack& stack, int level, hero*) {
  stack.RemoveSpell(kSpellBless);
  stack.curseMalus = valueOf(kSpellCurse, level);
}
void PutBloodlust(combatStack& stack, int level, hero* caster) {
  stack.bloodlustBonus = valueWithSpecialty(kSpellBloodlust, stack, level, caster);
}
void PutPrecision(combatStack& stack, int level, hero* caster) {
  stack.precisionBonus = valueWithSpecialty(kSpellPrecision, stack, level, caster);
}
void PutWeakness(combatStack& stack, int level, hero* caster) {
  // The malus is capped at the attack there is, so attack cannot drop below zero, and the capped
  // figure is what TakeWeakness returns. Attack 4 with a malus of 6 stores 4, falls to 0 and comes
  // back to 4.
  stack.weaknessMalus = std::min(valueWithSpecialty(45, stack, level, caster), stack.creature.attack);
  stack.creature.attack -= stack.weaknessMalus;
}
void TakeWeakness(combatStack& stack) { stack.creature.attack += stack.weaknessMalus; }
void PutToughSkin(combatStack& stack, int level, hero* caster) {
  stack.stoneskinBonus = valueWithSpecialty(46, stack, level, caster);
  stack.creature.defence += stack.stoneskinBonus;
}
void TakeToughSkin(combatStack& stack) { stack.creature.defence -= stack.stoneskinBonus; }
void PutPrayer(combatStack& stack, int level, hero* caster) {
  stack.prayerBonus = valueWithSpecialty(48, stack, level, caster);
  stack.creature.attack += stack.prayerBonus;
  stack.creature.defence += stack.prayerBonus;
  // War machines get the attack and defence but no speed. TakePrayer makes the same test, or it
  // would take away speed that was never given.
  if (!isWarMachine(stack)) stack.creature.speed += stack.prayerBonus;
}
void TakePrayer(combatStack& stack) {
  stack.creature.attack -= stack.prayerBonus;
  stack.creature.defence -= stack.prayerBonus;
  if (!isWarMachine(stack)) stack.creature.speed -= stack.prayerBonus;
}
void PutMirth(combatStack& stack, int level, hero*) { stack.mirthBonus = valueOf(kSpellMirth, level); }
void PutSorrow(combatStack& stack, int level, hero*) { stack.sorrowMalus = valueOf(kSpellSorrow, level); }
void PutFortune(combatStack& stack, int level, hero* caster) {
  stack.fortuneBonus = valueWithSpecialty(kSpellFortune, stack, level, caster);
}
void PutMisfortune(combatStack& stack, int level, hero*) { stack.misfortuneMalus = valueOf(kSpellMisfortune, level); }
void PutTailwind(combatStack& stack, int level, hero* caster) {
  // The slot is still taken for a war machine, so TakeTailwind will be called later and has to
  // skip it in the same way.
  if (isWarMachine(stack)) return;
  // Must come before the step time is set, since taking muck and mire off resets that time to the
  // base.
  stack.RemoveSpell(kSpellSlow);
  stack.hasteBonus = valueWithSpecialty(kSpellTailwind, stack, level, caster);
  stack.creature.speed += stack.hasteBonus;
  stack.animation.time1 = TruncToInt(stack.baseMoveTime * kTailwindStep);
}
void TakeTailwind(combatStack& stack) {
  if (isWarMachine(stack)) return;
  stack.creature.speed -= stack.hasteBonus;
  stack.animation.time1 = stack.baseMoveTime;
}
void PutMuckMire(combatStack& stack, int level, hero*) {
  if (isWarMachine(stack)) return;
  // Gives back the tailwind's speed and resets the step time, so it has to run before the new time
  // is written. The creature's speed is left alone here; only slowFactor is stored.
  stack.RemoveSpell(kSpellTailwind);
  stack.slowFactor = shareOf(kSpellSlow, level);
  stack.animation.time1 = TruncToInt(stack.baseMoveTime * kMuckMireStep);
}
void TakeMuckMire(combatStack& stack) {
  if (!isWarMachine(stack)) stack.animation.time1 = stack.baseMoveTime;
}
// Keeps the level itself, not a value from the table, as PutForgetfulness does.
void PutSlayer(combatStack& stack, int level, hero*) { stack.slayerLevel = level; }
void PutCounterstrike(combatStack& stack, int level, hero*) {
  stack.counterstrikeBonus = valueOf(kSpellCounterstrike, level);
  // The extra retaliations count at once, in the current round.
  stack.retaliationsLeft += stack.counterstrikeBonus;
}
void PutBerserk(combatStack& stack, int, hero*) { stack.RemoveSpell(kSpellHypnotize); }
// Works for putting hypnotize on and taking it off, because the duration has already changed when
// either hook runs and the auras are attached in the new state.
void RelinkAuras(combatStack& stack) {
  stack.DetachAuras();
  stack.AttachAuras();
}
void PutHypnotize(combatStack& stack, int, hero*) {
  stack.RemoveSpell(kSpellBerserk);
  RelinkAuras(stack);
}
void PutForgetfulness(combatStack& stack, int level, hero*) { stack.forgetLevel = level; }
void PutPoison(combatStack& stack, int, hero*) {
  // Each new poisoning takes a tenth off, down to half: 1.0 becomes 0.9, and 0.55 becomes 0.5.
  // Poison cast again while still active only lengthens it.
  stack.hitPointFactor = std::max(kPoisonFloor, stack.hitPointFactor - kPoisonStep);
  stack.RecomputeHitPoints();
}
// The link is held at both ends. This stack must leave each binder's boundStacks before its own
// list is cleared, or a binder would go on listing a stack it no longer holds.
void TakeBinding(combatStack& stack) {
  for (auto holder = stack.binders.rbegin(); holder != stack.binders.rend(); ++holder) {
    auto& bound = (*holder)->boundStacks;
    bound.erase(std::remove(bound.begin(), bound.end(), &stack), bound.end());
  }
  stack.binders.clear();
}
void PutDisease(combatStack& stack, int, hero*) {
  // Both maluses are capped and stored like weakness, so a defence of 1 loses 1 and gets 1 back.
  stack.diseaseDefenceMalus = std::min(stack.creature.defence, kDiseaseMalus);
  stack.diseaseAttackMalus = std::min(stack.creature.attack, kDiseaseMalus);
  stack.creature.defence -= stack.diseaseDefenceMalus;
  stack.creature.attack -= stack.diseaseAttackMalus;
}
void TakeDisease(combatStack& stack) {
  stack.creature.defence += stack.diseaseDefenceMalus;
  stack.creature.attack += stack.diseaseAttackMalus;
}
// The same call serves both ways, as the duration is already set or zeroed when the hit points are
// worked out anew.
void PutAging(combatStack& stack, int, hero*) { stack.RecomputeHitPoints(); }
void TakeAging(combatStack& stack) { stack.RecomputeHitPoints(); }


// The template's body is visible only here, so each version the table names must be instantiated
// or the program will not link. The literal numbers have to match the named spell constants used
// there.
template void PutShareField<27>(combatStack&, int, hero*);
template void PutShareField<28>(combatStack&, int, hero*);
template void PutShareField<29>(combatStack&, int, hero*);
template void PutShareField<30>(combatStack&, int, hero*);
template void PutShareField<31>(combatStack&, int, hero*);
template void PutShareField<32>(combatStack&, int, hero*);
template void PutShareField<33>(combatStack&, int, hero*);
template void PutShareField<56>(combatStack&, int, hero*);
template void PutShareField<62>(combatStack&, int, hero*);

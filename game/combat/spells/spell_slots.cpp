// The spell slots of a stack: putting a spell on, taking it off, the
// per-round countdown and the spells that break on an event. The slots
// keep the durations, levels and the list; what each spell changes on the
// stack and how long it lasts come from its record in the spells' table.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/combat/spells/spell_effects.h"

#include <algorithm>

namespace {

bool isSpell(int spell) { return spell >= 0 && spell < kStackSpells; }

}  // namespace

void combatStack::ApplySpell(int spell, int duration, int level, hero* caster) {
  if (!isSpell(spell)) return;
  const spellEffect& effect = GetSpellEffect(spell);
  if (effect.duration) duration = effect.duration(*this, duration);
  if (spellDuration[spell] > 0) {
    spellDuration[spell] = std::max(spellDuration[spell], duration);
    spellLevel[spell] = std::max(spellLevel[spell], level);
    return;
  }
  ++activeSpellCount;
  spellDuration[spell] = duration;
  spellLevel[spell] = level;
  if (effect.putOn) effect.putOn(*this, level, caster);
  activeSpells.push_back(spell);
}

void combatStack::RemoveSpell(int spell) {
  if (!isSpell(spell) || spellDuration[spell] <= 0) return;
  const spellEffect& effect = GetSpellEffect(spell);
  if (effect.permanent) return;
  --activeSpellCount;
  spellDuration[spell] = 0;
  if (effect.takeOff) effect.takeOff(*this);
  activeSpells.erase(std::remove(activeSpells.begin(), activeSpells.end(), spell), activeSpells.end());
}

void combatStack::CountDownSpells() {
  for (int spell = 0; spell < kStackSpells; ++spell) {
    if (GetSpellEffect(spell).ownTurnCountdown || spellDuration[spell] <= 0) continue;
    if (spellDuration[spell] == 1) {
      RemoveSpell(spell);
    } else {
      --spellDuration[spell];
    }
  }
  if (lifetime > 0) --lifetime;
}

void combatStack::CountDownOwnTurnSpells() {
  for (int spell = 0; spell < kStackSpells; ++spell) {
    if (!GetSpellEffect(spell).ownTurnCountdown || !HasSpell(spell)) continue;
    if (spellDuration[spell] <= 1) {
      RemoveSpell(spell);
    } else {
      --spellDuration[spell];
    }
  }
}

void combatStack::RemoveAllSpells() {
  for (int spell = 0; spell < kStackSpells; ++spell) {
    if (spellDuration[spell] > 0) RemoveSpell(spell);
  }
}

void combatStack::BreakSpellsOnEvent(int event) {
  if (event < 0 || event > 7) return;
  const uint8_t breaking = static_cast<uint8_t>(1 << event);
  for (int spell = 0; spell < kStackSpells; ++spell) {
    if (GetSpellEffect(spell).breaksOn & breaking) RemoveSpell(spell);
  }
}

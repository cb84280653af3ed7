// The spell slots of a stack: putting a spell on, taking it off, the
// per-round countdown and the spells that break on an event. Only the
// durations, levels and the list are kept; what each spell changes on the
// stack comes with the spell effects.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"

#include <algorithm>

namespace {

constexpr int kSpellDisruptingRay = 47;
// Spells that last the whole battle.
constexpr int kWholeBattle = 255;

bool isSpell(int spell) { return spell >= 0 && spell < kStackSpells; }

}  // namespace

void combatStack::ApplySpell(int spell, int duration, int level, hero*) {
  if (!isSpell(spell)) return;
  if (spell == kSpellDisruptingRay || spell == kSpellBerserk || spell == kSpellBindingRoots) duration = kWholeBattle;
  if (spell == kSpellFrenzy) {
    const bool active = gCombatManager && gCombatManager->GetActiveStack() == this;
    duration = active ? 1 : 2;
  }
  if (spellDuration[spell] > 0) {
    spellDuration[spell] = std::max(spellDuration[spell], duration);
    spellLevel[spell] = std::max(spellLevel[spell], level);
    return;
  }
  ++activeSpellCount;
  spellDuration[spell] = duration;
  spellLevel[spell] = level;
  activeSpells.push_back(spell);
}

void combatStack::RemoveSpell(int spell) {
  if (!isSpell(spell) || spellDuration[spell] <= 0 || spell == kSpellDisruptingRay) return;
  --activeSpellCount;
  spellDuration[spell] = 0;
  activeSpells.erase(std::remove(activeSpells.begin(), activeSpells.end(), spell), activeSpells.end());
}

void combatStack::CountDownSpells() {
  for (int spell = 0; spell < kStackSpells; ++spell) {
    // Frenzy is counted by the stack's own turn.
    if (spell == kSpellFrenzy || spellDuration[spell] <= 0) continue;
    if (spellDuration[spell] == 1) {
      RemoveSpell(spell);
    } else {
      --spellDuration[spell];
    }
  }
  if (lifetime > 0) --lifetime;
}

void combatStack::RemoveAllSpells() {
  for (int spell = 0; spell < kStackSpells; ++spell) {
    if (spellDuration[spell] > 0) RemoveSpell(spell);
  }
}

void combatStack::BreakSpellsOnEvent(int event) {
  if (event == 1) RemoveSpell(kSpellBerserk);
  if (event == 2) {
    RemoveSpell(kSpellBlindness);
    RemoveSpell(kSpellStoneGaze);
    RemoveSpell(kSpellParalysis);
  }
}

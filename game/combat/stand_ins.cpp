// What the battle does of the rules not built yet: each does the least
// said beside it.
#include "game/combat/combat_manager.h"
#include "game/combat/stand_ins.h"
#include "game/heroes/hero_record.h"

#include <algorithm>
#include <climits>
#include <cstdint>

// There is no drawbridge to raise or lower yet.
void combatManager::RaiseDrawbridgeIfClear() {}
void combatManager::LowerDrawbridge() {}

// The spell book of a battle is always closed without a choice until the
// book window is built; tests put their own chooser in its place.
namespace {
spellBookChooser gSpellBookChooser = nullptr;
}  // namespace

int RunCombatSpellBook(hero& caster, const armyGroup* enemy, bool magicGround) {
  return gSpellBookChooser ? gSpellBookChooser(caster, enemy, magicGround) : kSpellBookClosed;
}

void SetCombatSpellBookChooser(spellBookChooser chooser) { gSpellBookChooser = chooser; }

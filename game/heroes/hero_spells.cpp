// The hero's side of spells: learning them.
#include "game/heroes/hero_record.h"

void hero::LearnSpell(int spell) {
  // Spells come from maps, saved games and the network too.
  if (spell < 0 || spell >= kSpells) return;
  spellBook[spell] = 1;
  castable[spell] = 1;
}

// The combat AI's least forms, each with its answer beside it.
#include "game/ai/combat/stand_ins.h"

// The enemy side casts nothing yet.
int AIEnemySplashSpellDamage(const combatManager&, int, const combatStack&) { return 0; }

// A creature's spell is worth nothing until the spells are valued.
int64_t AIAbilitySpellValue(combatManager&, combatStack&, int, combatStack&, int, bool) { return 0; }

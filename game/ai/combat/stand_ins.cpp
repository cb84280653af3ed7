// The combat AI's least forms, each with its answer beside it.
#include "game/ai/combat/stand_ins.h"

// A creature's spell is worth nothing until the spells are valued.
int64_t AIAbilitySpellValue(combatManager&, combatStack&, int, combatStack&, int, bool) { return 0; }

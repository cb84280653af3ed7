// The combat AI's least forms, each with its answer beside it.
#include "game/ai/combat/stand_ins.h"

// Holding inside the walls is off.
bool AIHoldsInsideWalls(combatManager&, int) { return false; }

// No creature ability decides yet.
bool AITryCreatureAbility(combatManager&, combatStack&, int, int*) { return false; }

// Guarding a shooter and moving to safety do not move yet: the stack then
// defends.
bool AITryGuardShooter(combatManager&, combatStack&, int, const int32_t*) { return false; }
bool AITryMoveToSafety(combatManager&, combatStack&, int, const int32_t*) { return false; }

// The battle's seams, empty until the network exchange and the computer
// player fill them.
#include "game/combat/combat_hooks.h"

battleNetHooks gBattleNetHooks;
combatAiHooks gCombatAiHooks;

// What the battle does of the spell rules not built yet: each does the
// least said beside it.
#include "game/combat/combat_manager.h"

// No hero spell is cast yet.
void combatManager::CastSpell(int, int, int) {}

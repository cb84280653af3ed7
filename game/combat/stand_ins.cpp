// What the battle does of the rules not built yet: each does the least
// said beside it.
#include "game/combat/combat_manager.h"

// There is no drawbridge to raise or lower yet.
void combatManager::RaiseDrawbridgeIfClear() {}
void combatManager::LowerDrawbridge() {}


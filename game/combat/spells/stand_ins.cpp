// What the battle does of the spell rules not built yet: each does the
// least said beside it.
#include "game/combat/combat_manager.h"

// Every casting rule of this folder is built; rules that come later stand
// in here.

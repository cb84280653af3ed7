// What the battle does of the rules not built yet: each does the least
// said beside it.
#include "game/combat/combat_manager.h"
#include "game/combat/stand_ins.h"
#include "game/resources/text_tables.h"

// There is no drawbridge to raise or lower yet.
void combatManager::RaiseDrawbridgeIfClear() {}
void combatManager::LowerDrawbridge() {}

// Every siege piece is named as the towers are until the pieces' own names
// are read with the siege works' table.
const char* SiegePieceName(int) { return GetGeneralText(376); }

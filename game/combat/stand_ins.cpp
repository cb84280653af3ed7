// What the battle does of the rules not built yet: each does the least
// said beside it.
#include "game/combat/combat_manager.h"
#include "game/combat/stand_ins.h"
#include "game/heroes/hero_record.h"
#include "game/resources/text_tables.h"

#include <algorithm>
#include <climits>
#include <cstdint>

// There is no drawbridge to raise or lower yet.
void combatManager::RaiseDrawbridgeIfClear() {}
void combatManager::LowerDrawbridge() {}

// No fire walls or land mines are laid yet.
bool combatManager::TriggerFireWall(combatStack&, int, bool) { return false; }
bool combatManager::TriggerLandMine(combatStack&, int, bool) { return false; }

// The entry is emptied; its hex loses the obstacle.
void combatManager::RemoveObstacle(int entry) {
  if (entry < 0 || static_cast<size_t>(entry) >= obstacles.size()) return;
  const int hex = obstacles[static_cast<size_t>(entry)].hex;
  if (IsValidHex(hex) && hexes[hex].obstacleIndex == entry) hexes[hex].obstacleIndex = -1;
  obstacles[static_cast<size_t>(entry)] = obstacleEntry{};
}

// Nothing is shown of a poisoning or an added stack.
void combatManager::ShowPoisoning(combatStack&) {}
void combatManager::RevealAddedStack(combatStack&) {}

// No stack may be teleported.
bool combatManager::CanTeleportStackTo(const combatStack&, int) const { return false; }

// A spell cast by a creature's ability does nothing until casting is built.
void combatManager::CastSpell(int, int, bool, int, int, int) {}

// Nothing can be raised until raising is built.
combatStack* combatManager::FindRaisableStack(int, int, bool) { return nullptr; }
combatStack* combatManager::FindDeadStackOnHex(int, int) { return nullptr; }
void combatManager::RaiseStack(combatStack&, int, bool) {}
void combatManager::ReplaceCorpseWithStack(combatStack&, combatStack&) {}

// Nothing is written of a spell cast until casting is built.
void combatManager::AnnounceSpell(int, const combatStack*) {}

// Every siege piece is named as the towers are until the pieces' own names
// are read with the siege works' table.
const char* SiegePieceName(int) { return GetGeneralText(376); }

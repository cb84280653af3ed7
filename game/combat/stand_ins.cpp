// What the battle does of the rules not built yet: each does the least
// said beside it.
#include "game/combat/combat_manager.h"
#include "game/combat/stand_ins.h"
#include "game/heroes/hero_record.h"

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

// Nothing is shown of an added stack.
void combatManager::RevealAddedStack(combatStack&) {}

// No stack may be teleported.
bool combatManager::CanTeleportStackTo(const combatStack&, int) const { return false; }

// Nothing can be raised until raising is built.
combatStack* combatManager::FindRaisableStack(int, int, bool) { return nullptr; }
combatStack* combatManager::FindDeadStackOnHex(int, int) { return nullptr; }
void combatManager::RaiseStack(combatStack&, int, bool) {}
void combatManager::ReplaceCorpseWithStack(combatStack&, combatStack&) {}

// No elemental may be summoned and no undead animated until summoning and
// raising are built.
bool combatManager::CanCastSummon(int, int) { return false; }
combatStack* combatManager::FindRaisableUndeadStack(int, int) { return nullptr; }

// Fire walls and force fields have no shape until they are built: no hex
// takes one.
int combatManager::GetFireWallHex(int, int, int) { return -1; }
int combatManager::GetForceFieldHex(int, int, int) { return -1; }
std::vector<int> combatManager::CollectFireWallHexes(int, int) { return {}; }

// The spell book of a battle is always closed without a choice until the
// book window is built; tests put their own chooser in its place.
namespace {
spellBookChooser gSpellBookChooser = nullptr;
}  // namespace

int RunCombatSpellBook(hero& caster, const armyGroup* enemy, bool magicGround) {
  return gSpellBookChooser ? gSpellBookChooser(caster, enemy, magicGround) : kSpellBookClosed;
}

void SetCombatSpellBookChooser(spellBookChooser chooser) { gSpellBookChooser = chooser; }

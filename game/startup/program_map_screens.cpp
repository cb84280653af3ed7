// The screens the adventure map opens, as the program has them.
#include "game/startup/program_interfaces.h"

#include "game/adventure/map_battle.h"
#include "game/combat/combat_manager.h"
#include "game/menus/menu_drivers.h"
#include "game/menus/save_mode.h"
#include "game/shell/manager_list.h"
#include "game/town/screens/garrison_window.h"
#include "game/town/screens/town_manager.h"

// The leading :: picks the global function of the same name; without it the method would call
// itself without end.
void programMapScreens::OpenTownScreen(int townId) { ::OpenTownScreen(townId); }

void programMapScreens::ShowMonsterJoinWindow(hero* h, int type, int count) { ShowMonsterJoinWindowFor(h, type, count); }

// Sets the battle up, runs it to its end and copies what it left in the combat manager. False
// means no battle took place, and result is then left untouched.
bool programMapScreens::RunBattle(const mapBattleSetup& battle, mapBattleResult& result) {
  if (!gCombatManager || !gManagerList) return false;
  gCombatManager->SetupBattle(battle.position, battle.attacker, battle.attackingArmy, battle.defendingPlayer,
                              battle.defendingTown, battle.defender, battle.defendingArmy, battle.x, battle.y,
                              battle.isBankBattle);
  // Must come between the set-up and the reads below, which take the outcome of the finished
  // battle.
  gManagerList->RunInsteadOfCurrent(gCombatManager);
  result.outcome = gCombatManager->outcome;
  result.gainedCount = gCombatManager->raisedCount;
  result.gainedType = gCombatManager->raisedType;
  result.retreat = gLastBattleRetreat != 0;
  result.surrender = gLastBattleSurrender != 0;
  return true;
}

// RunBattle reads both flags but does not reset them, so they keep the last battle's values until
// this call.
void programMapScreens::ClearRetreatFlags() { gLastBattleRetreat = gLastBattleSurrender = 0; }

std::string programMapScreens::RunSaveWindow(const std::string& extension) { return RunSaveGameWindow(extension); }

bool programMapScreens::RunLoadWindow() { return RunLoadOverRunningGame(); }

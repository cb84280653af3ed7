// The program's answers to the interfaces through which the lower layers
// call up: the screens the adventure map opens (the town screen, a battle
// in place of the map, the save window) and what the game model tells the
// adventure screen. Start-up installs one of each as it creates the
// managers and puts the stand-ins back before it deletes them.
#pragma once

#include "game/adventure/map_screens.h"

// The map's screens: the town screen, the creature join window, a battle
// run by gCombatManager in place of the map, and the selection window in
// save mode.
class programMapScreens : public mapScreens {
 public:
  void OpenTownScreen(int townId) override;
  void ShowMonsterJoinWindow(hero* h, int type, int count) override;
  bool RunBattle(const mapBattleSetup& setup, mapBattleResult& result) override;
  void ClearRetreatFlags() override;
  std::string RunSaveWindow(const std::string& extension) override;
};

// Installs the program's interfaces (once the managers exist), and puts
// the stand-ins back.
void InstallProgramInterfaces();
void RemoveProgramInterfaces();

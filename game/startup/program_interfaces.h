// The program's answers to the interfaces through which the lower layers
// call up: the screens the adventure map opens (the town screen, a battle
// in place of the map, the save window) and what the game model tells the
// adventure screen. Start-up installs one of each as it creates the
// managers and puts the interfaces' own answers back before it deletes
// them.
#pragma once

#include "game/adventure/map_screens.h"
#include "game/adventure/turn_display.h"
#include "game/state/game_events.h"
#include "game/state/network_play.h"
#include "game/ui/dialog_box.h"

#include <memory>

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
  bool RunLoadWindow() override;
};

// What the game model tells the adventure map, its window and the path
// finder, and what the town screen asks of the map; each call does nothing
// while the manager it reaches is not there.
// The turn's passing shows as turnDisplayEvents shows it.
class programGameEvents : public turnDisplayEvents {
 public:
  void ReselectCurrent() override;
  void ClearRoute() override;
  void ClearLiftedHero() override;
  void ClearAdventureCurrentHero() override;
  void UpdateHeroList() override;
  void UpdateTownList() override;
  void UpdateResourceBar() override;
  void AdvanceLoadProgress() override;
  void FreePathFinderArrays() override;
  std::optional<int> CellMoveCost(const mapCell& cell, int movementLeft, int pathfindingLevel, int flyLevel,
                                  int waterWalkLevel) override;
  void PutCurrentHeroOnMap() override;
  void ClearHeroLifted() override;
  void ClearAfterLoad() override;
  void AssignPlayerSlots() override;
  void EnableControl(int itemId, bool enable) override;
  void RedrawMapView() override;
  void PresentMapView() override;
  bool MapViewArea(InclusiveRect* area) override;
  void RedrawAdventureWindow() override;
  void RedrawRadar() override;
  void UpdateQuestLogButton() override;
  void UpdateNextHeroButton() override;
  void ColourButtons(int playerIndex) override;
  void SetBottomView(int mode, int milliseconds) override;
  void UpdateBottomView() override;
  void ShowTransferText(int text) override;
  void ShowTakeOver(const std::string& text) override;
  void ResumeTurnAfterLoad() override;
  void ResetSpellbookState() override;
  void ClearResourceBar() override;
  void SetDrawingSwitch(bool on) override;
  void SelectForNewTurn() override;
  void SetCurrentHero(int heroId) override;
  void SetCurrentTown(int townId) override;
  void ClearCurrentTown() override;
  void ShowRollOverText(const char* text) override;
  void RefreshCursor() override;
  bool ShieldShown() override;
  void SetShieldShown(bool shown) override;
  void RedrawAdventureScreen() override;
  // The level-up window (game/screens/level_up_window.h).
  int RunLevelUpWindow(hero& h, int primarySkill, int pictureA, int pictureB, bool closeSoon) override;
  // The adventure map's handler, refreshing the town's resource bar on a
  // gift (CTownNetMsgHandler).
  std::unique_ptr<CNetMsgHandler> NewTownMessageHandler(TResourceDisplay* resourceBar) override;
  // The map's ambient samples, its route search and the fade of a
  // dismissed hero.
  void ReleaseUnusedAmbientSamples(int keep) override;
  void InvalidatePathSearch() override;
  void FadeDismissedHero() override;

 private:
  std::unique_ptr<CTextDialog> takeOverNotice_;
};

// The network game's parts above the model: the turn timer's warnings in
// the chat, a saved game's transfer link, and the lobby's wait for its
// host.
class programNetworkPlay : public networkPlay {
 public:
  void AddTimerWarning(const std::string& line) override;
  std::unique_ptr<transferLink> NewTransferLink(bool inGame, bool sending) override;
  netMessagePtr AwaitLobbyHost(int32_t hostNetId) override;
};

// Installs the program's interfaces (once the managers exist), and puts
// the interfaces' own answers back.
void InstallProgramInterfaces();
void RemoveProgramInterfaces();

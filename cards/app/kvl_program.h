// The program's answers to the game library's calls up (KVLApplication):
// sound effects, the window's size and on-table buttons, the menus and a
// new game, the help, the table background, the players, the preferences
// and the statistics.
#pragma once

#include "cards/game/application.h"

class KVLProgram : public KVLApplication {
 public:
  void PlaySound(int16_t id) override;
  void PlayFlyingSound(int16_t kind) override;
  void SavePrefsData() override;
  CGamePlayerFields* CurrentPlayerFields() override;
  void SaveCurrentPlayer() override;
  void FixWindowSize() override;
  void HideTableButtons() override;
  void UpdateTableButtons() override;
  bool OverTableButton(GRVPoint where) override;
  void FixGameMenu() override;
  void FixEditMenu() override;
  void NewGame(int16_t choice, int16_t question) override;
  void DisplayHelp() override;
  GRVErr CreateBackgroundOffView() override;
  void RedrawRandomBackground() override;
  void UpdateStats(bool finished) override;
  void ViewStatisticsAfterWin() override;
  void ViewStatisticsAfterGivingUp() override;
};

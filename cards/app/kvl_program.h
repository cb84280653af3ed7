// The program's answers to the game library's calls up (KVLApplication):
// the window's size and on-table buttons, the menus and a new game, the
// players, the preferences and the statistics. Sound, the help and the
// table background are not built yet; until they are, the game library's
// own answers stand for them.
#pragma once

#include "cards/game/application.h"

class KVLProgram : public KVLApplication {
 public:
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
  void UpdateStats(bool finished) override;
  void ViewStatisticsAfterWin() override;
  void ViewStatisticsAfterGivingUp() override;
};

// The results window at the end of a battle: both sides with their hero
// (or their strongest creature), who won, the outcome text with the
// experience, a result video and music, and the creatures each side lost.
#pragma once

#include "game/ui/hero_window.h"

#include <cstdint>
#include <string>

class combatManager;
struct hero;

// The tick at which the results window and the spoils requesters close by
// themselves; 0 while they wait for the player.
extern int32_t gTimedDialogDeadline;

class TCombatResultsWindow : public heroWindow {
 public:
  // The viewer side's hero is the defender's for any side but 0; winning
  // side -1 means nobody won. The casualties are read from the battle.
  TCombatResultsWindow(const combatManager& battle, hero* attacker, hero* defender, int viewerSide, int winningSide,
                       bool siege, int experience);
  ~TCombatResultsWindow() override;

  int Open(int priority, bool updateScreen) override;
  void Close(bool updateScreen) override;
  // Runs the window modally until OK, or until gTimedDialogDeadline; the
  // deadline is cleared either way.
  int Run();

  const std::string& OutcomeText() const { return outcomeText_; }
  int VideoId() const { return videoId_; }
  const char* MusicName() const { return musicName_; }
  // Creature types shown in the side's casualty row (at most seven).
  int CasualtyIcons(int side) const { return casualtyIcons_[side == 1 ? 1 : 0]; }

 private:
  void ChooseOutcome(const hero* viewer, bool viewerWon, bool siegeDefender, bool siege, int experience);
  void AddSide(int side, hero* h, int nameX, int pictureX, int alignment);
  void AddCasualties(int side, int y);

  const combatManager& battle_;
  std::string outcomeText_;
  int videoId_ = 0;
  const char* musicName_ = "";
  int casualtyIcons_[2] = {};
};

// The window being shown; null when none.
extern TCombatResultsWindow* gCombatResultsWindow;

// Shows the window for the viewer with its music looping, runs it and
// destroys it. Nothing without a window manager.
void RunCombatResults(const combatManager& battle, hero* attacker, hero* defender, int viewerSide, int winningSide,
                      bool siege, int experience);

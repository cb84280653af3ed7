// The system options window of the adventure map: the hero and scroll
// speeds, the music and effects volumes, six switches and one two-way
// choice (all kept in the preferences record, saved to "qzprefs" when the
// window closes after a change), and the buttons load, save, restart, main
// menu, quit and return, whose item id is the window's result.
#pragma once

#include "game/popups/options_window.h"

#include <cstdint>

// Item ids of the window.
enum : int {
  kSystemLoad = 102,
  kSystemQuit = 105,
  kSystemSave = 106,
  kSystemRestart = 107,
  kSystemMainMenu = 108,
  kSystemReturn = 30722,
  kSystemBackground = 200,
  kSystemMusicFirst = 201,    // ten segments
  kSystemEffectsFirst = 211,  // ten segments
  kSystemOwnSpeedFirst = 224,
  kSystemOtherSpeedFirst = 228,
  kSystemScrollSpeedFirst = 232,
  kSystemCheckFirst = 235,  // 235-238 and 241-242
  kSystemChoiceOff = 239,
  kSystemChoiceOn = 240,
};

class TSystemOptionsWindow : public TOptionsWindow {
 public:
  TSystemOptionsWindow();
  ~TSystemOptionsWindow() override;

  // Runs the window; after a change the preferences are saved and, in a
  // network game, a changed quick-combat choice is announced.
  void RunAndApply();
  // The pair of the window's help block for an item; -1 for none.
  static int GetHelpIndex(int itemId);
  // initial: locks restart and load in a network game; otherwise the whole
  // window is drawn again and shown.
  void Refresh(bool initial);

  int32_t quickCombatAtStart = 0;

 protected:
  const char* HelpText(int itemId) const override;
  bool IsCheckBox(int itemId) const override;
  // Load, save, restart, main menu, quit and return.
  bool Closes(int itemId) const override;
  // Load, main menu and quit ask first.
  bool ConfirmClose(int itemId) override;
  bool OnClick(int itemId) override;

 private:
  void ShadeChoice(int firstId, int count, int chosenId);
  // The preference a check box shows.
  static int32_t* CheckBoxField(int itemId);
};

// Builds, runs and destroys the window; its result (102 load, 105 quit, 106
// save, 107 restart, 108 main menu, 30722 return).
int RunSystemOptions();

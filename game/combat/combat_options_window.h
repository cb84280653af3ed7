// The combat options window: the music and effects volumes, the speed of
// battle animations, what automatic combat may do for the player, the
// information shown while hovering and the battlefield's overlays. Every
// change takes effect at once; the preferences are saved when the window
// closes after a change.
#pragma once

#include "game/popups/options_window.h"

class combatManager;

// Item ids of the window.
enum : int {
  kCombatOptionsBackground = 200,
  kCombatOptionsDefaults = 201,
  kCombatOptionsMusicFirst = 202,    // ten lights
  kCombatOptionsEffectsFirst = 212,  // ten lights
  kCombatOptionsAutoFirst = 225,     // creatures, spells, machines 118-120
  kCombatOptionsSpeedFirst = 230,    // speeds 0-2
  kCombatOptionsInfoOne = 233,
  kCombatOptionsInfoTwo = 234,
  kCombatOptionsHexGrid = 235,
  kCombatOptionsMoveShadow = 236,
  kCombatOptionsCursorShadow = 237,
  kCombatOptionsSpellBook = 238,
  kCombatOptionsReturn = 30722,
};

class TCombatOptionsWindow : public TOptionsWindow {
 public:
  // Builds the controls showing the current settings, in the colours of the
  // battle's side that acts (this machine's player's without a battle).
  explicit TCombatOptionsWindow(const combatManager* battle);
  ~TCombatOptionsWindow() override;

  // Runs the window modally; saves the preferences after a change.
  void Run();
  // The row of "Help.txt" whose second cell is the item's pop-up help; -1
  // for items without one.
  static int HelpRow(int itemId);

 protected:
  const char* HelpText(int itemId) const override;
  bool IsCheckBox(int itemId) const override;
  // Return alone.
  bool Closes(int itemId) const override;
  bool OnClick(int itemId) override;

 private:
  // Every control set from the preferences.
  void ShowSettings();
};

// The window while it is open; null otherwise.
extern TCombatOptionsWindow* gCombatOptionsWindow;

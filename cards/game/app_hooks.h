// Seams through which the table code reaches the application above it:
// sound effects, saving the preferences, the window's size, the menu's new
// game, the help dialog and the table background. Start-up installs them
// as those parts arrive; a null hook is skipped (the background then stays
// a plain table colour).
#pragma once

#include "cards/framework/grv_key_file.h"

#include <cstdint>

struct KVLAppHooks {
  // Plays sound effect id once (KVLPlaySound).
  void (*playSound)(int16_t id) = nullptr;
  // Writes the preferences record and the winnable-deal lists (SavePrefsData).
  void (*savePrefsData)() = nullptr;
  // Applies gWindowSize to the window (the window's FixWindowSize).
  void (*fixWindowSize)() = nullptr;
  // Gives up the game in play and deals a new one of choice, asking
  // question (a question id, 0 for none) first (DoNewGameStuff).
  void (*newGame)(int16_t choice, int16_t question) = nullptr;
  // Opens the help dialog (DisplayHelp).
  void (*displayHelp)() = nullptr;
  // Creates gBackgroundOffView, the view the table background is painted
  // into (CreateBackgroundOffView); answers an error code.
  GRVErr (*createBackgroundOffView)() = nullptr;
};
extern KVLAppHooks gAppHooks;

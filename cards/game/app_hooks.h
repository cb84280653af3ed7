// Seams through which the table code reaches the application above it:
// sound effects, saving the preferences, the window's size and its
// on-table buttons, the menus, the menu's new game, the help dialog, the
// players, the statistics and the table background. Start-up installs
// them as those parts arrive; a null hook is skipped (a question then
// takes the answer written beside it, and the background stays a plain
// table colour).
#pragma once

#include "cards/framework/grv_geometry.h"
#include "cards/framework/grv_key_file.h"
#include "cards/game/table_state.h"

#include <array>
#include <cstdint>

// What the games keep up to date in the current player's record: the
// player's part hands out the fields of its record, so that the games
// and the record never disagree.
struct CGamePlayerFields {
  int32_t undosThisGame = 0;
  int32_t elapsedTime = 0;   // seconds spent on the game before the timer's present run
  int16_t currentScore = 0;  // the score frozen at the first counted cheat
  int16_t undoID = -1;       // id of the 'undh' and 'undm' records, -1 while none
  int16_t backgroundKind = 4;
  std::array<int32_t, kNumberOfGameChoices> gamesPlayed{};
  std::array<int32_t, kNumberOfGameChoices> winnableGamesPlayed{};
};

struct KVLAppHooks {
  // Plays sound effect id once (KVLPlaySound).
  void (*playSound)(int16_t id) = nullptr;
  // The sound of a card flying to its place, by flight kind
  // (PlayAppropriateFlyingSound).
  void (*playFlyingSound)(int16_t kind) = nullptr;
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
  // Paints a new random background picture for the next game.
  void (*redrawRandomBackground)() = nullptr;

  // The window's on-table buttons: hidden all (HideButtons), and whether
  // a point lies on one that shows (null: no).
  void (*hideTableButtons)() = nullptr;
  bool (*overTableButton)(GRVPoint where) = nullptr;
  // The Game menu follows gGameChoice (FixGameMenu); the Edit menu follows
  // gCanDoUndo and gCanDoRedo (FixEditMenu).
  void (*fixGameMenu)() = nullptr;
  void (*fixEditMenu)() = nullptr;

  // The current player's fields (null: a stand-in kept by the games, for
  // a program without players).
  CGamePlayerFields* (*playerFields)() = nullptr;
  // Stores the current player, with its saved game and move history
  // (SaveToPrefs).
  void (*saveCurrentPlayer)() = nullptr;
  // Books the game in play as won or lost (UpdateStats) and shows the
  // statistics after a win or after giving up.
  void (*updateStats)(bool finished) = nullptr;
  void (*viewStatisticsAfterWin)() = nullptr;
  void (*viewStatisticsAfterGivingUp)() = nullptr;
};
extern KVLAppHooks gAppHooks;

// Plays sound effect id through the hook (nothing without one).
void PlayTableSound(int16_t id);
// The current player's fields the games keep up to date.
CGamePlayerFields& PlayerFields();

// The one way the game library calls up into the program above it: sounds,
// the preferences and the current player's record, the window's size and
// its on-table buttons, the menus, a new game, the help, the table
// background and the statistics. The program installs its own
// (SetApplication); until then, and wherever the game library runs without
// the program, the calls get this class's own answers: nothing plays or
// shows, and the table is plain.
#pragma once

#include "cards/framework/grv_geometry.h"
#include "cards/framework/grv_key_file.h"

#include <cstdint>

struct CGamePlayerFields;

class KVLApplication {
 public:
  KVLApplication() = default;
  virtual ~KVLApplication() = default;
  KVLApplication(const KVLApplication&) = delete;
  KVLApplication& operator=(const KVLApplication&) = delete;

  // Plays sound effect id once (KVLPlaySound).
  virtual void PlaySound(int16_t id) { (void)id; }
  // The sound of a card flying to its place, by flight kind
  // (PlayAppropriateFlyingSound).
  virtual void PlayFlyingSound(int16_t kind) { (void)kind; }

  // Writes the preferences record and the winnable-deal lists (SavePrefsData).
  virtual void SavePrefsData() {}
  // The current player's record, whose fields the games keep up to date
  // (null: no player; the games then keep a stand-in).
  virtual CGamePlayerFields* CurrentPlayerFields() { return nullptr; }
  // Stores the current player, with its saved game and move history
  // (SaveToPrefs).
  virtual void SaveCurrentPlayer() {}

  // Applies gTableState.windowSize to the window (its FixWindowSize); without a
  // window, to the size globals alone.
  virtual void FixWindowSize();
  // The window's on-table buttons: all hidden (HideButtons), placed clear
  // of the new game's piles and shown as it needs them (MoveButtons and
  // UpdateButtons), and whether a point lies on one that shows (no window:
  // false).
  virtual void HideTableButtons() {}
  virtual void UpdateTableButtons() {}
  virtual bool OverTableButton(GRVPoint where) {
    (void)where;
    return false;
  }
  // The Game menu follows gTableState.gameChoice (FixGameMenu); the Edit menu follows
  // gCanDoUndo and gCanDoRedo (FixEditMenu).
  virtual void FixGameMenu() {}
  virtual void FixEditMenu() {}
  // Gives up the game in play and deals a new one of choice, asking
  // question (a question id, 0 for none) first (DoNewGameStuff).
  virtual void NewGame(int16_t choice, int16_t question) {
    (void)choice;
    (void)question;
  }
  // Opens the help dialog (DisplayHelp).
  virtual void DisplayHelp() {}

  // Creates gTableBuffers.images.backgroundOffView, the view the table background is painted
  // into (CreateBackgroundOffView); answers an error code. Without the
  // background part: the plain table colour.
  virtual GRVErr CreateBackgroundOffView();
  // Paints a new random background picture for the next game.
  virtual void RedrawRandomBackground() {}

  // Books the game in play as won or lost (UpdateStats), and shows the
  // statistics after a win or after giving up.
  virtual void UpdateStats(bool finished) { (void)finished; }
  virtual void ViewStatisticsAfterWin() {}
  virtual void ViewStatisticsAfterGivingUp() {}
};

// The application the game library calls.
KVLApplication& Application();
// Makes application the one the game library calls; null puts back this
// class's own answers.
void SetApplication(KVLApplication* application);

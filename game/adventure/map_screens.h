// The one way the adventure map opens the screens it runs in its place or
// over itself, so that its tests fake them: the town screen, the battle
// fought in place of the map, the save window, the quest log, the puzzle
// and the join window.
// Start-up installs the program's
// (SetMapScreens); until then nothing opens, a battle is left to the map's
// own stand-in and no name is given to save under.
#pragma once

#include "game/ui/requester.h"

#include <cstdint>
#include <string>

struct hero;
struct mapBattleResult;
struct mapBattleSetup;

class mapScreens {
 public:
  mapScreens() = default;
  virtual ~mapScreens() = default;
  mapScreens(const mapScreens&) = delete;
  mapScreens& operator=(const mapScreens&) = delete;

  // --- Screens run in place of the map ---

  // The town screen of the town (OpenTownScreen).
  virtual void OpenTownScreen(int townId) { (void)townId; }
  // Sets up the battle and runs it in place of the map, filling in the
  // result; false when no battle screen is there: the stronger army by the
  // computer player's value then wins (the attacker only when strictly
  // stronger) and the loser's army is emptied.
  virtual bool RunBattle(const mapBattleSetup& setup, mapBattleResult& result) {
    (void)setup, (void)result;
    return false;
  }
  // Forgets that the last battle ended in a retreat or a surrender, once
  // the defeated heroes are out of play.
  virtual void ClearRetreatFlags() {}
  // The selection window in save mode for a save with the extension; the
  // name the player chose, without extension (empty: nothing to save).
  virtual std::string RunSaveWindow(const std::string& extension) {
    (void)extension;
    return {};
  }
  // The selection window in load mode over the game in play: true when a
  // saved game was read (the map then closes for it); false, with the game
  // in play as it was, when the player backed out.
  virtual bool RunLoadWindow() { return false; }

  // --- Windows over the map ---

  // The window in which creatures that do not fit the hero's army join it:
  // the player rearranges or dismisses.
  virtual void ShowMonsterJoinWindow(hero* h, int type, int count) { (void)h, (void)type, (void)count; }
};

// The screens the map opens.
mapScreens& MapScreens();
// Makes screens the ones the map opens; null puts back this class's own
// answers.
void SetMapScreens(mapScreens* screens);

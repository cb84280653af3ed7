// The adventure map's seams up to what sits above it or beside it in other
// subsystems: the computer player, which plays a turn inside one call of
// the adventure manager's Main, and the screens the map opens (the system
// options, the view of the world, the scenario information). Start-up (or a
// test) fills them; a null hook does nothing or answers what is said beside
// it, through CallHook (game/shell/seam.h).
#pragma once

struct ComputerPlayerHooks {
  // aiPlayer::RunTurn(gAIPlayer, player): the computer plays the player's
  // whole turn. Null: the turn does nothing (and then ends).
  void (*runTurn)(int playerIndex) = nullptr;
};
extern ComputerPlayerHooks gComputerPlayerHooks;

struct AdventureScreenHooks {
  // The system options window, run modally: its result (102 load, 105
  // quit, 106 save, 107 restart, 108 main menu; anything else nothing).
  // Null: 30721 (cancelled).
  int (*runSystemOptions)() = nullptr;
  // The view of the world in the mode.
  void (*viewWorld)(int mode) = nullptr;
  // The scenario information window; answers its result (111: leave the
  // scenario for the menu). Null: 30721.
  int (*scenarioInformation)() = nullptr;
};
extern AdventureScreenHooks gAdventureScreenHooks;

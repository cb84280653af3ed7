// The menu choice a running game leaves for the top-level loop: the
// adventure map's keys and buttons, the system options and the scenario
// information set it to leave the game for a menu action, and the loop
// takes it instead of showing the main menu.
#pragma once

inline constexpr int kMenuNone = -1;
inline constexpr int kMenuNewGame = 101;
inline constexpr int kMenuLoadGame = 102;
inline constexpr int kMenuHighScores = 103;
inline constexpr int kMenuCredits = 104;
inline constexpr int kMenuQuit = 105;
inline constexpr int kMenuStartGame = 106;
inline constexpr int kMenuRestart = 107;
inline constexpr int kMenuMainMenu = 108;
// The map was left for a saved game already read over it (TakeLoadedGame).
inline constexpr int kMenuStartLoadedGame = 109;

// -1: none.
extern int gPendingMenuChoice;

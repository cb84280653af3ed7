// The end of the game, as every rule of the game reads it: whether the game
// is decided, how it ended for this machine's side, and what its score
// counts besides the days and towns.
#pragma once

#include <cstdint>

// How a decided game ended for this machine's side.
inline constexpr int kGameLost = 0;
inline constexpr int kGameWon = 1;
// A campaign scenario saved as won: its game ends as soon as it begins.
inline constexpr int kGameWonBefore = 2;

struct gameEndState {
  // 1 once the game is decided: the turn code stops and the adventure map
  // ends its loop. Cleared by the new-game preparation, a load and the
  // top-level loop.
  int over = 0;
  // For this machine's side: kGameWon, kGameLost or (set by the top-level
  // loop) kGameWonBefore.
  int result = kGameLost;
  // The game was won because no enemy is left: 25 more points.
  uint8_t allEnemiesDefeated = 0;
  // The player who dug up the grail (-1 none): 25 more points to that player.
  int grailFinder = -1;
  // The game was won by an ally's victory (a network game's end); the state
  // reset clears it.
  uint8_t allyVictory = 0;

  // The game is decided, and ended as how says for this machine's side.
  void Decide(int how) {
    over = 1;
    result = how;
  }
};

// The end of the one game of the running program.
extern gameEndState gGameEnd;

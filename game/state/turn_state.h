// The turn's state, as every rule of the game reads it: whose turn it is,
// whose view this machine shows, solo play, the hot seat and the network
// game's turn hand-over; with the small rules over it.
#pragma once

#include <cstdint>

struct player;

struct turnState {
  // 0-7, the colour of the current player.
  int currentPlayerIndex = 0;
  // The current player's record in gGame; null before a game starts.
  player* currentPlayer = nullptr;
  // 1 << currentPlayerIndex.
  int currentPlayerBit = 1;
  // 0-7, the player whose view the screens show (kingdom, resources).
  int viewPlayerIndex = 0;
  // 1 << the player whose view this machine shows: the shroud bit it sees by.
  int localPlayerBit = 1;
  // While set, the computer takes the turns of the human player
  // soloPlayPlayer (solo play).
  int soloPlay = 0;
  int soloPlayPlayer = 0;
  // 1 in a hot-seat game (set when the adventure map opens for one).
  int hotSeatGame = 0;
  // Four values of the network game's turn hand-over: the state reset clears
  // them, and a game received over the network is loaded without changing
  // them.
  int32_t transferState[4] = {};

  // The turn goes to colour index (0-7), whose record is the one given: the
  // index, the record and the bit change together.
  void SetCurrentPlayer(int index, player& record) {
    currentPlayerIndex = index;
    currentPlayer = &record;
    currentPlayerBit = 1 << index;
  }
  // Whether the turn is a human's who plays at this machine.
  bool IsLocalHumanTurn() const;
  // Whether the computer plays this turn for its human (solo play).
  bool IsSoloTurn() const { return soloPlay && currentPlayerIndex == soloPlayPlayer; }
  // The screens show colour index's view and this machine sees by its shroud
  // bit; a number that is no colour sees by none.
  void ViewFrom(int index);
};

// The one turn of the running program, empty until a game starts.
extern turnState gTurn;

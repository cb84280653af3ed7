// The turn's state, empty until a game starts, and its rules that read a
// player's record.
#include "game/state/turn_state.h"

#include "game/state/player.h"

constinit turnState gTurn;

bool turnState::IsLocalHumanTurn() const { return currentPlayer && currentPlayer->IsLocalHuman(); }

void turnState::ViewFrom(int index) {
  viewPlayerIndex = index;
  localPlayerBit = IsPlayerIndex(index) ? 1 << index : 0;
}

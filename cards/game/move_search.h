// The automatic-play policies and hint rules that sit between the engine
// and the games: safe moves for red-and-black games, and hints that look
// at every face-up card of games whose runs can be dragged.
#pragma once

#include "cards/game/card_game.h"

// Safe to play up: at most two above the lowest foundation, or an ace or a two.
class CSmartAutoPlayRedBlackGame : public CGame {
 public:
  bool IsMoveSafe(int16_t pile, int16_t card) override;

 protected:
  // The lowest top-card value over the foundations (an empty one counts 0).
  int16_t LowestFoundationValue();
};

// Every face-up card of a play pile carries the run above it.
class CPileDragGame2 : public CSmartAutoPlayRedBlackGame {
 public:
  int16_t CountValidMoves() override;
  void HiliteAllMoves() override;
};

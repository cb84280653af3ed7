// Klondike: seven tableau columns, a stock turned three cards at a time
// onto a waste with unlimited redeals, and four foundations built up by
// suit from the ace.
#pragma once

#include "cards/game/move_search.h"

class CKlondike : public CPileDragGame2 {
 public:
  // Pile numbers.
  static constexpr int16_t kStock = 1;
  static constexpr int16_t kFirstColumn = 2;
  static constexpr int16_t kLastColumn = 8;
  static constexpr int16_t kWaste = 9;
  static constexpr int16_t kFirstFoundation = 10;
  static constexpr int16_t kPiles = 13;

  void ITheGame(uint8_t restoring) override;
  void Deal() override;
  void AdjustLayout(uint8_t first) override;
  bool ValidMove(int16_t from, int16_t fromCard, int16_t to, int16_t toCard) override;
  bool IsMoveSafe(int16_t pile, int16_t card) override;
  void Click(GRVPoint where) override;
  void CheatClick(GRVPoint where) override;
  void FlipDeck(uint8_t animate) override;
};

// FreeCell: all 52 cards dealt face up into eight columns, four free cells
// of one card each, and four foundations built up by suit from the ace.
// Runs move only as far as the free cells and empty columns allow.
#pragma once

#include "cards/game/move_search.h"

class CFreeCell : public CSmartAutoPlayRedBlackGame {
 public:
  // Pile numbers.
  static constexpr int16_t kStock = 1;
  static constexpr int16_t kFirstColumn = 2;
  static constexpr int16_t kLastColumn = 9;
  static constexpr int16_t kFirstCell = 10;
  static constexpr int16_t kLastCell = 13;
  static constexpr int16_t kFirstFoundation = 14;
  static constexpr int16_t kPiles = 17;

  void ITheGame(uint8_t restoring) override;
  void Deal() override;
  void AdjustLayout(uint8_t first) override;
  // A run longer than the free cells and empty columns allow is refused
  // and sets gNotEnoughEmptySpacesFlag.
  bool ValidMove(int16_t from, int16_t fromCard, int16_t to, int16_t toCard) override;
  void HiliteAllMoves() override;
  void Click(GRVPoint where) override;

  static bool IsColumn(int16_t pile) { return pile >= kFirstColumn && pile <= kLastColumn; }
  static bool IsCell(int16_t pile) { return pile >= kFirstCell && pile <= kLastCell; }
  // The longest run that may move to pile to: (empty cells + 1) x 2 to the
  // power of the empty columns, the target not counted.
  int32_t MaxRunLength(int16_t to) const;
};

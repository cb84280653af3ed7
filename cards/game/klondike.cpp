// Klondike's table, deal and rules.
#include "cards/game/application.h"
#include "cards/game/klondike.h"

#include "cards/framework/grv_services.h"
#include "cards/game/game_registry.h"
#include "cards/game/piles.h"
#include "cards/game/player_fields.h"
#include "cards/game/resource_ids.h"
#include "cards/game/stacks.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_geometry.h"
#include "cards/game/table_picture.h"
#include "cards/game/table_state.h"
#include "cards/game/undo.h"
#include "cards/game/utilities.h"

#include <memory>

namespace {

constexpr int16_t kWasteCapacity = 28;
constexpr int16_t kCardsPerFlip = 3;
constexpr int16_t kCheatDialog = 11112;

bool isSmallWindow() { return gTableState.windowSize == 1 || gTableState.windowSize == 2; }

int16_t rowsForAColumn() {
  switch (gTableState.windowSize) {
    case 1: return 13;
    case 2: return 12;
    case 3: return 11;
    case 4: return 14;
    default: return 18;
  }
}

}  // namespace

KVL_REGISTER_GAME("Klondike", CKlondike);

void CKlondike::ITheGame(uint8_t restoring) {
  SetUpTable({.numberOfPiles = kPiles,
              .wastePile = kWaste,
              .cardsPerDeckFlip = kCardsPerFlip,
              .flashEmptyDeck = 1,
              .firstFoundation = kFirstFoundation,
              .cheatDialogID = kCheatDialog});
  scoreLeft = 8;
  scoreTop = 8;
  // AdjustLayout reaches the waste through GetPile, so the piles have to be in place before the
  // layout starts.
  piles[kStock] = std::make_unique<CDeckWithRedeal>();
  piles[kWaste] = std::make_unique<CStack>();
  for (int16_t p = kFirstColumn; p <= kLastColumn; ++p) piles[static_cast<size_t>(p)] = std::make_unique<CPile>();
  LayOutAndStart(restoring);
}

void CKlondike::AdjustLayout(uint8_t first) {
  const int W = gTableState.windowWidth;
  const int H = gTableState.windowHeight;
  const int cw = gTableState.cardWidth;
  const int ch = gTableState.cardHeight;
  const int16_t s = GetColumnSpacing();
  const bool small = isSmallWindow();

  const int stockLeft = cw / 5;
  const int stockTop = H - 2 * ch;
  PlacePile(kStock, CardRectAt(stockTop, stockLeft), 0, kStockCapacity, 0, first);
  GRVRect waste = CardRectAt(stockTop, stockLeft + cw + 22);
  GetPile(kWaste)->SetPileRects(&waste, 0, 0, kWasteCapacity, first);

  int columnLeft;
  int columnTop;
  if (small) {
    const int a = cw / 5 + cw + 15;
    // Small windows stack the foundations at the right, so the columns are centred between the
    // waste and the foundations. Seven columns with six gaps of 5 take 7 * cw + 30; the eighth cw
    // in the subtraction is the waste's own width, as a + cw is roughly its right edge.
    columnLeft = a + cw + (W - 2 * cw - a - 8 * cw - 30) / 2;
    columnTop = ch / 5;
  } else {
    columnLeft = (W - 7 * cw - 30) / 2;
    // The foundations lie above the columns here. With ch = 96 they run from 24 to 120, and the
    // columns start at 120 + 24 = 144.
    columnTop = static_cast<int>(1.25 * ch + ch / 4);
  }
  const int16_t rows = rowsForAColumn();
  for (int16_t p = kFirstColumn; p <= kLastColumn; ++p) {
    PlacePile(p, CardRectAt(columnTop, columnLeft + (p - kFirstColumn) * (cw + 5)), s, kColumnCapacity, rows, first);
  }

  for (int16_t i = 0; i < 4; ++i) {
    const GRVRect place = small ? CardRectAt((H - 4 * ch) / 2 + i * (ch + 5), W - 2 * cw)
                                : CardRectAt(ch / 4, (W - 4 * cw - 15) / 2 + i * (cw + 5));
    PlacePile(static_cast<int16_t>(kFirstFoundation + i), place, 0, kFoundationCapacity, 0, first);
  }
}

void CKlondike::Deal() {
  PutShuffledDeckInStock();
  {
    CTableShowBatch dealing;
    for (int16_t row = kFirstColumn; row <= kLastColumn; ++row) {
      // The row's first column gets its last card, face up; the columns to its right get a
      // face-down one. Column 2 ends with one card and column 8 with seven, 28 in all.
      for (int16_t column = row; column <= kLastColumn; ++column) DealCardTo(column, column == row ? 1 : 0);
    }
  }
  CGame::Deal();
}

bool CKlondike::ValidMove(int16_t from, int16_t fromCard, int16_t to, int16_t toCard) {
  const CPile* source = GetPile(from);
  const CPile* target = GetPile(to);
  // The range 2 to 9 covers the columns and the waste, so no card leaves the stock or a foundation
  // by a move.
  if (!source || !target || from < kFirstColumn || from > kWaste) return false;
  if (fromCard < 1 || fromCard > source->count || !source->IsFaceUp(fromCard)) return false;
  int16_t fv = 0;
  int16_t fs = 0;
  int16_t tv = 0;
  int16_t ts = 0;
  source->GetCardInfo(fromCard, &fv, &fs);
  target->GetCardInfo(toCard, &tv, &ts);

  if (to >= kFirstColumn && to <= kLastColumn) {
    if (from == to || toCard != target->count) return false;
    // An empty column reads as value 0 and takes only a king; on a black 8 only a red 7 fits.
    const bool fits = (fv == kKing && tv == 0) || (tv != 0 && fv == tv - 1 && OppositeColors(fs, ts));
    if (!fits) return false;
    // The cards above must continue the run: alternating colours, one lower each.
    int16_t lastValue = fv;
    int16_t lastSuit = fs;
    for (int16_t c = static_cast<int16_t>(fromCard + 1); c <= source->count; ++c) {
      int16_t value = 0;
      int16_t suit = 0;
      source->GetCardInfo(c, &value, &suit);
      if (!source->IsFaceUp(c) || value != lastValue - 1 || !OppositeColors(suit, lastSuit)) return false;
      lastValue = value;
      lastSuit = suit;
    }
    return true;
  }
  if (IsFoundation(to)) {
    // Only the top card goes up, one at a time. The suit comes from the foundation's start card,
    // so it is fixed even while the foundation is empty.
    if (fromCard != source->count) return false;
    int16_t startValue = 0;
    int16_t startSuit = 0;
    static_cast<const CFoundation*>(target)->GetStartCard(&startValue, &startSuit);
    if (fs != startSuit) return false;
    return target->count == 0 ? fv == kAce : fv == tv + 1;
  }
  return false;
}

bool CKlondike::IsMoveSafe(int16_t pile, int16_t card) {
  // Each card taken off the waste shifts which cards later three-card turns uncover, so automatic
  // play leaves the waste alone until the stock is empty.
  if (pile == wastePile && CardCount(kStock) > 0) return false;
  return CSmartAutoPlayRedBlackGame::IsMoveSafe(pile, card);
}

void CKlondike::Click(GRVPoint where) {
  int16_t pile = 0;
  int16_t card = -1;
  WhereIsPoint(where, &pile, &card);
  if (pile == kStock) {
    PressCard(kStock, card);
    if (CardCount(kStock) > 0) {
      FlipDeck(0);
    } else if (CardCount(kWaste) > 0) {
      FlipPile(kWaste, kStock);
    }
  } else if (pile >= kFirstColumn && pile <= kWaste && card >= 1) {
    const CPile* clicked = GetPile(pile);
    // The top card drags alone, a face-up card below it takes the cards above along, and a
    // face-down one below the top ignores the press. An empty pile gives card 0 and a miss -1,
    // which the test above rejects.
    if (card == clicked->count) {
      TrackCardDrag(pile, card, nullptr);
    } else if (clicked->IsFaceUp(card)) {
      TrackMultiCardDrag(pile, card, nullptr);
    }
  }
}

void CKlondike::FlipDeck(uint8_t animate) {
  CPile* stock = GetPile(kStock);
  CPile* waste = GetPile(wastePile);
  if (stock->count == 0 && waste && waste->count > 0) {
    if (animate) FlashPile(kStock);
    FlipPile(wastePile, kStock);
  } else if (stock->count > 0) {
    // The turned cards play up once, after the whole turn.
    int16_t& autoPlay = PlayerFields().autoPlayUpOn;
    const int16_t option = autoPlay;
    autoPlay = 0;
    CGame::FlipDeck(animate);
    // Put back before SmartAutoPlay, which returns at once while the option is off. autoPlay is a
    // reference, so this writes the player's own setting.
    autoPlay = option;
    SmartAutoPlay();
  }
}

void CKlondike::CheatClick(GRVPoint where) {
  int16_t pile = 0;
  int16_t card = -1;
  WhereIsPoint(where, &pile, &card);
  if (pile == kStock && CardCount(kStock) > 1) {
    PressCard(kStock, card);
    cheated = 1;
    ++cheatCount;
    Application().PlaySound(kCheatSound);
    // The cheat turns a single card; the usual three must be back before the next ordinary flip.
    cardsPerDeckFlip = 1;
    FlipDeck(0);
    cardsPerDeckFlip = kCardsPerFlip;
    if (IsOn(PlayerFields().autoPlayUpOn)) SmartAutoPlay();
    gUndoManager.IUndoManager();
    gTableState.movedACard = 1;
  } else {
    CGame::CheatClick(where);
  }
  // Runs on both paths, so cheat mode lasts for one click.
  gTableState.cheatMode = 0;
}

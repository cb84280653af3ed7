// FreeCell's table, deal and rules.
#include "cards/game/free_cell.h"

#include "cards/game/cards.h"
#include "cards/game/deal.h"
#include "cards/game/game_registry.h"
#include "cards/game/piles.h"
#include "cards/game/score_display.h"
#include "cards/game/stacks.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_geometry.h"
#include "cards/game/table_picture.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Sets up, lays out and deals the FreeCell table, and decides which moves its rules allow.
// ITheGame creates the piles and then starts the layout; AdjustLayout computes every position from
// the window and card sizes in gTableState. Click turns a point into a pile and card and starts a
// drag. ValidMove judges a move by its target, using continuesRun for the order of the moved cards
// and MaxRunLength for how many may go. Pile numbers run in blocks (stock, columns, cells,
// foundations), and the loops and range tests rely on that order.
constexpr int16_t kCellCapacity = 1;
constexpr int16_t kCheatDialog = 11109;
// Pixels between the stock and the score box.
constexpr int kClearOfScore = 5;
// Suits the foundations start with, left to right.
constexpr std::array<int16_t, 4> kFoundationSuits = {1, 3, 4, 2};

// Sizes 2 and 3 keep room for the score box at both window edges.
bool isNarrowLayout() { return gTableState.windowSize == 2 || gTableState.windowSize == 3; }

int16_t rowsForAColumn() {
  switch (gTableState.windowSize) {
    case 1: return 11;
    case 2: return 11;
    case 3: return 15;
    default: return 19;
  }
}

// Each card above fromCard one lower and of the other colour than the one
// below it.
bool continuesRun(const CPile& pile, int16_t fromCard) {
  // Compares each card with the one just below it in the pile. When fromCard is the last card the
  // loop doesn't run, so a single card always counts as a run.
  int16_t lastValue = 0;
  int16_t lastSuit = 0;
  pile.GetCardInfo(fromCard, &lastValue, &lastSuit);
  for (int16_t c = static_cast<int16_t>(fromCard + 1); c <= pile.count; ++c) {
    int16_t value = 0;
    int16_t suit = 0;
    pile.GetCardInfo(c, &value, &suit);
    if (value != lastValue - 1 || !OppositeColors(suit, lastSuit)) return false;
    lastValue = value;
    lastSuit = suit;
  }
  return true;
}

}  // namespace

KVL_REGISTER_GAME("FreeCell", CFreeCell);

void CFreeCell::ITheGame(uint8_t restoring) {
  SetUpTable({.numberOfPiles = kPiles,
              .firstFoundation = kFirstFoundation,
              .foundationSuits = kFoundationSuits,
              .cheatDialogID = kCheatDialog});
  piles[kStock] = std::make_unique<CDeck>();
  // Columns and cells are plain piles with adjoining numbers, so one loop makes them all. They
  // must exist before LayOutAndStart. The foundations are only described to SetUpTable above.
  for (int16_t p = kFirstColumn; p <= kLastCell; ++p) piles[static_cast<size_t>(p)] = std::make_unique<CPile>();
  LayOutAndStart(restoring);
}

void CFreeCell::AdjustLayout(uint8_t first) {
  const int W = gTableState.windowWidth;
  const int H = gTableState.windowHeight;
  const int cw = gTableState.cardWidth;
  const int ch = gTableState.cardHeight;
  const int16_t s = GetColumnSpacing();
  const bool narrow = isNarrowLayout();
  // Left edge of the four cells, centred with three gaps of 6 (18 pixels). With W 800 and cw 71 it
  // is (800 - 284 - 18) / 2 = 249.
  const int a = (W - 4 * cw - 18) / 2;
  const int step = narrow ? cw + 3 : cw + 6;

  int leftPair;
  int rightPair;
  if (narrow) {
    const int b = a + 4 * cw + 9;
    // Keeps 98 pixels free at each window edge and centres a pair of foundations, two cards and a
    // gap of 3, in what is left beside the cells; b is the cells' right edge.
    leftPair = 98 + (a - 2 * cw - 101) / 2;
    rightPair = b + (W - b - 2 * cw - 101) / 2;
    scoreLeft = 8;
    scoreTop = 8;
  } else {
    const int b = a + 4 * cw + 18;
    // Here the pair, with a gap of 6, is centred between the window edge and the cells: for a 249
    // and cw 71, (249 - 142 - 6) / 2 = 50.
    leftPair = (a - 2 * cw - 6) / 2;
    rightPair = b + (W - b - 2 * cw - 6) / 2;
    scoreLeft = 8;
    scoreTop = static_cast<int16_t>(H - 46);
  }
  const GRVRect scoreBox = ScoreBoxAt(scoreLeft, scoreTop);

  // The stock, which shows only while the cards are dealt, keeps above a
  // score box in the bottom-left corner.
  int stockTop = static_cast<int>(H - 1.25 * ch);
  if (!narrow) stockTop = std::min(stockTop, scoreBox.top - kClearOfScore - ch);
  PlacePile(kStock, CardRectAt(stockTop, 10), 0, kStockCapacity, 0, first);

  const int columnTop = static_cast<int>(1.25 * ch + 10);
  // Eight columns with seven gaps of 6 make up the 42.
  int columnLeft = (W - 8 * cw - 42) / 2;
  for (int16_t p = kFirstColumn; p <= kLastColumn; ++p) {
    PlacePile(p, CardRectAt(columnTop, columnLeft + (p - kFirstColumn) * (cw + 6)), s, kColumnCapacity,
              rowsForAColumn(), first);
    // Where the first column's room reaches the score box in the corner
    // below it (the smallest table), the columns move right to clear it.
    const GRVRect room = PileRoom(*GetPile(p));
    if (p == kFirstColumn && Overlap(room, scoreBox)) {
      // Later columns are placed from columnLeft, so raising it at the first column shifts them
      // all. The first is placed again with first 0, having had its first placing above.
      columnLeft += scoreBox.right - room.left;
      PlacePile(p, CardRectAt(columnTop, columnLeft), s, kColumnCapacity, rowsForAColumn(), 0);
    }
  }

  for (int16_t p = kFirstCell; p <= kLastCell; ++p) {
    PlacePile(p, CardRectAt(10, a + (p - kFirstCell) * step), 0, kCellCapacity, 0, first);
  }
  for (int16_t i = 0; i < 4; ++i) {
    // Foundations 0 and 1 form the left pair, 2 and 3 the right; i % 2 picks the place within the
    // pair.
    const int left = (i < 2 ? leftPair : rightPair) + (i % 2) * step;
    PlacePile(static_cast<int16_t>(kFirstFoundation + i), CardRectAt(10, left), 0, kFoundationCapacity, 0, first);
  }
}

void CFreeCell::Deal() {
  PutShuffledDeckInStock();
  {
    // The inner block ends the batch before CGame::Deal runs.
    CTableShowBatch dealing;
    DealFreeCellColumns([this](int column) { DealCardTo(static_cast<int16_t>(kFirstColumn + column), 1); });
  }
  CGame::Deal();
}

int32_t CFreeCell::MaxRunLength(int16_t to) const {
  int16_t emptyCells = 0;
  int16_t emptyColumns = 0;
  for (int16_t p = kFirstCell; p <= kLastCell; ++p) {
    // A target that is itself empty can't also serve as a stopping place for the cards on their
    // way, so it isn't counted.
    if (p != to && CardCount(p) == 0) ++emptyCells;
  }
  for (int16_t p = kFirstColumn; p <= kLastColumn; ++p) {
    if (p != to && CardCount(p) == 0) ++emptyColumns;
  }
  // Two empty cells and one empty column give 3 x 2 = 6 cards, but only 3 x 1 = 3 when that empty
  // column is the target.
  return (emptyCells + 1) * PowersOfTwo(emptyColumns);
}

bool CFreeCell::ValidMove(int16_t from, int16_t fromCard, int16_t to, int16_t toCard) {
  const CPile* source = GetPile(from);
  const CPile* target = GetPile(to);
  // Cards leave only columns and cells, so whatever reaches a foundation stays there.
  if (!source || !target || from < kFirstColumn || from > kLastCell) return false;
  const int16_t n = source->count;
  if (fromCard < 1 || fromCard > n) return false;
  int16_t fv = 0;
  int16_t fs = 0;
  source->GetCardInfo(fromCard, &fv, &fs);

  if (IsCell(to)) return fromCard == n && target->count == 0;

  if (IsFoundation(to)) {
    if (fromCard != n) return false;
    // An empty foundation answers its own suit with no value.
    int16_t tv = 0;
    int16_t ts = 0;
    target->GetCardInfo(target->count, &tv, &ts);
    if (fs != ts) return false;
    // The first card must be an ace; after that each is one higher, so a 5 on top takes only the 6
    // of its suit.
    return target->count == 0 ? fv == kAce : fv == tv + 1;
  }

  if (IsColumn(to)) {
    // toCard must name the column's last card, which for an empty column means 0.
    if (from == to || toCard != target->count) return false;
    if (target->count > 0) {
      int16_t tv = 0;
      int16_t ts = 0;
      target->GetCardInfo(target->count, &tv, &ts);
      if (fv != tv - 1 || !OppositeColors(fs, ts)) return false;
    }
    if (fromCard < n && !continuesRun(*source, fromCard)) return false;
    // Tested last, so the flag is raised only for a move that fits in every other way and is
    // merely too long. With 7 cards and fromCard 5, three cards move.
    if (n - fromCard + 1 > MaxRunLength(to)) {
      gNotEnoughEmptySpacesFlag = 1;
      return false;
    }
    return true;
  }
  return false;
}

void CFreeCell::HiliteAllMoves() { HiliteMovesOf(ScanCards::AllFromTop); }

void CFreeCell::Click(GRVPoint where) {
  int16_t pile = 0;
  int16_t card = -1;
  WhereIsPoint(where, &pile, &card);
  // card starts at -1, so a point on no card is dropped here along with the stock and foundations.
  if (pile < kFirstColumn || pile > kLastCell || card < 1) return;
  if (card == CardCount(pile)) {
    TrackCardDrag(pile, card, nullptr);
  } else {
    TrackMultiCardDrag(pile, card, nullptr);
  }
}

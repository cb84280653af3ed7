// Move search: where a double-click sends a card, where automatic play
// sends it, hints and highlights, and a long chain of automatic play that
// one undo takes back.
#include "cards/game/cards.h"
#include "cards/game/klondike.h"
#include "cards/game/move_search.h"
#include "cards/game/piles.h"
#include "cards/game/player_fields.h"
#include "cards/game/stacks.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_state.h"
#include "cards/game/undo.h"
#include "tests/cards/game_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using game_test::card;
using game_test::Card;
using game_test::cardsOf;
using game_test::lay;

namespace {

// A small game whose two foundations both take any ace: a stock, three
// play piles and two foundations.
class TwoFoundationGame : public CSmartAutoPlayRedBlackGame {
 public:
  void ITheGame(uint8_t) override {
    numberOfPiles = 6;
    firstFoundation = 5;
    numberOfFoundations = 2;
    numberOfCards = 52;
    gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
    for (int16_t p = 1; p <= numberOfPiles; ++p) {
      std::unique_ptr<CPile> pile;
      if (p == 1) {
        pile = std::make_unique<CDeck>();
      } else if (p >= 5) {
        pile = std::make_unique<CFoundation>();
      } else {
        pile = std::make_unique<CPile>();
      }
      GRVRect r{10, static_cast<int16_t>(10 + (p - 1) * 70), static_cast<int16_t>(10 + gTableState.cardHeight),
                static_cast<int16_t>(10 + (p - 1) * 70 + gTableState.cardWidth)};
      pile->SetPileRects(&r, 0, 20, 52, 1);
      piles[static_cast<size_t>(p)] = std::move(pile);
    }
  }
  bool ValidMove(int16_t from, int16_t fromCard, int16_t to, int16_t) override {
    const CPile* source = GetPile(from);
    if (!source || from > 4 || from == to || fromCard != source->count || !source->IsFaceUp(fromCard)) return false;
    int16_t fv = 0, fs = 0, tv = 0, ts = 0;
    source->GetCardInfo(fromCard, &fv, &fs);
    GetPile(to)->GetCardInfo(CardCount(to), &tv, &ts);
    if (IsFoundation(to)) return CardCount(to) == 0 ? fv == 1 : fs == ts && fv == tv + 1;
    if (IsPlayPile(to)) return CardCount(to) == 0 || (fv == tv - 1 && OppositeColors(fs, ts));
    return false;
  }
};

class MoveSearch : public game_test::GameTable {
 protected:
  CGame& twoFoundations() {
    delete gGame;
    gGame = new TwoFoundationGame;
    gGame->ITheGame(0);
    gUndoManager.IUndoManager();
    return *gGame;
  }
};

TEST_F(MoveSearch, AnAceGoesToTheLowerFoundationOnADoubleClickAndTheHigherInAutomaticPlay) {
  CGame& game = twoFoundations();
  lay(game, 2, {card("AH")});
  EXPECT_TRUE(game.DoubleClick(2, 1));
  EXPECT_EQ(game.CardCount(5), 1);
  EXPECT_EQ(game.CardCount(6), 0);

  lay(game, 5, {});
  lay(game, 2, {card("AH")});
  PlayerFields().autoPlayUpOn = 1;
  game.SmartAutoPlay();
  EXPECT_EQ(game.CardCount(5), 0);
  EXPECT_EQ(game.CardCount(6), 1);
  EXPECT_EQ(gUndoManager.Entry(gUndoManager.count).forced, 1);
}

TEST_F(MoveSearch, APileWithCardsWinsOverAnEmptyOne) {
  CGame& game = twoFoundations();
  lay(game, 2, {card("9H")});
  lay(game, 4, {card("10S")});
  int16_t toPile = 0;
  int16_t toCard = 0;
  ASSERT_TRUE(game.FindValidMove(2, 1, &toPile, &toCard));
  EXPECT_EQ(toPile, 4);
  EXPECT_EQ(toCard, 2);
  // Only empty piles: the lowest.
  lay(game, 4, {card("9D")});
  ASSERT_TRUE(game.FindValidMove(4, 1, &toPile, &toCard));
  EXPECT_EQ(toPile, 3);
  EXPECT_EQ(toCard, 1);
}

TEST_F(MoveSearch, AStockCardHasNoDestination) {
  CGame& game = twoFoundations();
  lay(game, 1, {card("AS")});
  int16_t toPile = -7;
  int16_t toCard = -7;
  EXPECT_FALSE(game.FindValidMove(1, 1, &toPile, &toCard));
  EXPECT_EQ(toPile, -7);  // untouched without a move
  EXPECT_FALSE(game.DoubleClick(1, 1));
  EXPECT_EQ(game.CardCount(1), 1);
}

TEST_F(MoveSearch, HintsAndHighlights) {
  CGame& game = emptyKlondike();
  lay(game, 2, {card("kd"), card("AS")});
  lay(game, 3, {card("8c"), card("QH"), card("JC")});
  lay(game, 4, {card("KS")});
  lay(game, CKlondike::kFirstFoundation + 3, {card("AH")});
  EXPECT_TRUE(game.IsThereAValidMove());
  EXPECT_TRUE(game.IsThereAFoundationMove());  // the first top card with a move goes home
  // Every face-up card of a column counts: the ace, the queen with its
  // run, and the king, which may go to an empty column.
  EXPECT_EQ(game.CountValidMoves(), 3);
  game.HiliteAllMoves();
  struct Shown {
    int pile, card, kind;
    bool operator==(const Shown&) const = default;
  };
  std::vector<Shown> shown;
  for (int16_t i = 0; i < gTheCardList.entryCount; ++i) {
    const auto& entry = gTheCardList.entries[static_cast<size_t>(i)];
    shown.push_back(Shown{entry.pile, entry.card, gTheCardList.kinds[static_cast<size_t>(i)]});
  }
  // A king at the bottom of a column is shown in the other style.
  EXPECT_EQ(shown, (std::vector<Shown>{{2, 2, kHiliteToFoundation}, {3, 2, kHiliteToPile}, {4, 1, kHiliteToEmpty}}));
  gTheCardList.ClearEntries();

  // Aces by rank: on the foundations too, never face down.
  lay(game, 5, {card("as"), card("AD")});
  gTheCardList.SetHiliteNumber(1);
  std::vector<std::pair<int, int>> aces;
  for (int16_t i = 0; i < gTheCardList.entryCount; ++i) {
    aces.emplace_back(gTheCardList.entries[static_cast<size_t>(i)].pile,
                      gTheCardList.entries[static_cast<size_t>(i)].card);
  }
  EXPECT_EQ(aces, (std::vector<std::pair<int, int>>{{2, 2}, {5, 2}, {CKlondike::kFirstFoundation + 3, 1}}));
  // A rank shown stays when all moves are asked for; the same number twice does nothing.
  gTheCardList.SetHiliteNumber(kHiliteAllMoves);
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 1);
  gTheCardList.SetHiliteNumber(-4);
  EXPECT_EQ(gTheCardList.entryCount, 2);  // the queen and the ace of hearts
  gTheCardList.SetHiliteNumber(14);
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 14);
  EXPECT_EQ(gTheCardList.entryCount, 0);
  gTheCardList.SetHiliteNumber(0);
}

TEST_F(MoveSearch, OneUndoTakesBackATwentyCardChainOfAutomaticPlay) {
  CGame& game = emptyKlondike();
  std::vector<Card> column;
  for (int16_t value = 5; value >= 1; --value) {
    for (int16_t suit = 4; suit >= 1; --suit) column.push_back(game_test::up(value, suit));
  }
  column.push_back(card("KS"));
  lay(game, 2, column);
  PlayerFields().autoPlayUpOn = 1;
  GRVRect king;
  game.GetPile(2)->GetCardRect(21, &king);
  game.MoveCard(gVelocity, &king, 2, 21, 3, 0, kDoubleClickMove);
  EXPECT_EQ(game.Score(), 20);
  EXPECT_EQ(game.CardCount(2), 0);
  ASSERT_EQ(gUndoManager.count, 21);
  for (int16_t n = 2; n <= 21; ++n) EXPECT_EQ(gUndoManager.Entry(n).forced, 1) << n;

  gUndoManager.Undo();
  EXPECT_EQ(gUndoManager.position, 0);
  EXPECT_EQ(game.Score(), 0);
  column.pop_back();
  column.push_back(card("KS"));
  EXPECT_EQ(cardsOf(game, 2), column);
  EXPECT_EQ(game.CardCount(3), 0);
  EXPECT_FALSE(gCanDoUndo);
  EXPECT_TRUE(gCanDoRedo);

  gUndoManager.Redo();
  EXPECT_EQ(gUndoManager.position, 21);
  EXPECT_EQ(game.Score(), 20);
  EXPECT_EQ(cardsOf(game, 3), (std::vector<Card>{card("KS")}));
}

}  // namespace

// FreeCell's rules: the deal, the layout at every window size, moves to
// cells, foundations and columns with the run limit and its flag, safe
// automatic play, and the highlight of every card that can move.
#include "cards/framework/grv_services.h"
#include "cards/game/cards.h"
#include "cards/game/free_cell.h"
#include "cards/game/piles.h"
#include "cards/game/player_fields.h"
#include "cards/game/table_state.h"
#include "cards/game/undo.h"
#include "tests/cards/game_test_support.h"
#include "tools/datakit/kvl_freecell_solver.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using game_test::card;
using game_test::cardsOf;
using game_test::lay;
using Cards = std::vector<game_test::Card>;

namespace {

constexpr int16_t kCell1 = CFreeCell::kFirstCell;
constexpr int16_t kColumn1 = CFreeCell::kFirstColumn;
// Foundations start with spades, diamonds, hearts, clubs.
constexpr int16_t kSpadesHome = 14;
constexpr int16_t kDiamondsHome = 15;
constexpr int16_t kHeartsHome = 16;
constexpr int16_t kClubsHome = 17;

class FreeCell : public game_test::GameTable {
 protected:
  CFreeCell& deal(uint32_t seed) {
    delete gGame;
    game = new CFreeCell;
    gGame = game;
    SetRandSeed(seed);
    gUndoManager.IUndoManager();
    gDoingUndo = 1;
    game->ITheGame(0);
    game->IGame(0);
    gDoingUndo = 0;
    game->randSeed = seed;
    return *game;
  }
  // A FreeCell table with every pile empty.
  CFreeCell& empty() {
    deal(1);
    game_test::clearTable(*game);
    gUndoManager.IUndoManager();
    return *game;
  }
  // A column of n cards alternating in colour, from value high down.
  static Cards run(int16_t high, int16_t n, int16_t firstSuit = 1) {
    Cards cards;
    for (int16_t i = 0; i < n; ++i) {
      const int16_t suit = i % 2 == 0 ? firstSuit : static_cast<int16_t>(firstSuit == 1 ? 3 : 1);
      cards.push_back(game_test::up(static_cast<int16_t>(high - i), suit));
    }
    return cards;
  }
  // Fills every column and cell but those listed with a card that takes nothing.
  void fillAllBut(std::set<int16_t> keepEmpty) {
    for (int16_t p = kColumn1; p <= CFreeCell::kLastCell; ++p) {
      if (!keepEmpty.count(p) && game->CardCount(p) == 0) lay(*game, p, {card("AC")});
    }
  }
  bool valid(int16_t from, int16_t fromCard, int16_t to) {
    return game->ValidMove(from, fromCard, to, game->CardCount(to));
  }

  CFreeCell* game = nullptr;
};

TEST_F(FreeCell, TheDeal) {
  CFreeCell& g = deal(7);
  EXPECT_EQ(g.GetNumberOfPiles(), 17);
  EXPECT_EQ(g.CardCount(CFreeCell::kStock), 0);
  std::set<int> seen;
  for (int16_t p = kColumn1; p <= CFreeCell::kLastColumn; ++p) {
    const Cards cards = cardsOf(g, p);
    EXPECT_EQ(cards.size(), p - kColumn1 < 4 ? 7u : 6u) << p;
    for (const auto& c : cards) {
      EXPECT_TRUE(c.up);
      seen.insert(c.suit * 100 + c.value);
    }
  }
  EXPECT_EQ(seen.size(), 52u);
  for (int16_t p = kCell1; p <= 17; ++p) EXPECT_EQ(g.CardCount(p), 0) << p;

  // The data kit's solver deals the same cards from a seed.
  const auto dealt = datakit::freecell::dealFromSeed(7);
  for (int16_t c = 0; c < 8; ++c) {
    const Cards cards = cardsOf(g, static_cast<int16_t>(kColumn1 + c));
    ASSERT_EQ(cards.size(), dealt.columns[static_cast<size_t>(c)].size());
    for (size_t i = 0; i < cards.size(); ++i) {
      EXPECT_EQ(cards[i].value, datakit::freecell::valueOf(dealt.columns[static_cast<size_t>(c)][i]));
      EXPECT_EQ(cards[i].suit, datakit::freecell::suitOf(dealt.columns[static_cast<size_t>(c)][i]));
    }
  }
}

TEST_F(FreeCell, LayoutAtEverySize) {
  for (int16_t size = 1; size <= 7; ++size) {
    SCOPED_TRACE(size);
    useWindowSize(size);
    CFreeCell& g = deal(3);
    const int W = gTableState.windowWidth;
    const int cw = gTableState.cardWidth;
    const int a = (W - 4 * cw - 18) / 2;
    auto place = [&g](int16_t pile) {
      GRVRect r;
      g.GetPile(pile)->GetCardRect(1, &r);
      return r;
    };
    EXPECT_EQ(place(kCell1).left, a);
    EXPECT_EQ(place(kCell1).top, 10);
    // Centred; on the smallest table moved right, clear of the score box
    // in the corner below the foundations.
    EXPECT_EQ(place(kColumn1).left, size == 1 ? 97 : (W - 8 * cw - 42) / 2);
    EXPECT_EQ(place(kColumn1).top, static_cast<int>(1.25 * gTableState.cardHeight + 10));
    // Foundations left and right of the cells, inside the window, none
    // overlapping another pile of the top row.
    for (int16_t p = kCell1; p <= 17; ++p) {
      const GRVRect r = place(p);
      EXPECT_GE(r.left, 0) << p;
      EXPECT_LE(r.right, W) << p;
      for (int16_t q = static_cast<int16_t>(p + 1); q <= 17; ++q) {
        GRVRect common = place(q);
        common.Intersect(&r);
        EXPECT_TRUE(common.IsEmpty()) << p << " and " << q;
      }
    }
    EXPECT_LT(place(kClubsHome - 2).right, place(kCell1).left);
    EXPECT_GT(place(kHeartsHome).left, place(CFreeCell::kLastCell).right);
    const bool narrow = size == 2 || size == 3;
    EXPECT_EQ(g.scoreLeft, 8);
    EXPECT_EQ(g.scoreTop, narrow ? 8 : gTableState.windowHeight - 46);
    if (narrow) {
      // The score box keeps 98 pixels free at the left edge.
      EXPECT_GE(place(kSpadesHome).left, 98);
    }
  }
}

TEST_F(FreeCell, RunsMoveAsFarAsCellsAndEmptyColumnsAllow) {
  empty();
  // Two empty cells, one empty column (the last); a six-card run from 9 down.
  lay(*game, kColumn1, run(9, 6));
  lay(*game, kColumn1 + 1, {card("10D")});
  lay(*game, kCell1, {card("KC")});
  lay(*game, kCell1 + 1, {card("KS")});
  fillAllBut({kCell1 + 2, kCell1 + 3, CFreeCell::kLastColumn});
  // (2 + 1) x 2 = 6 onto a card.
  EXPECT_EQ(game->MaxRunLength(kColumn1 + 1), 6);
  gNotEnoughEmptySpacesFlag = 0;
  EXPECT_TRUE(valid(kColumn1, 1, kColumn1 + 1));
  EXPECT_EQ(gNotEnoughEmptySpacesFlag, 0);
  // Into the empty column, which does not count: 3 at most.
  EXPECT_EQ(game->MaxRunLength(CFreeCell::kLastColumn), 3);
  EXPECT_TRUE(valid(kColumn1, 4, CFreeCell::kLastColumn));
  EXPECT_EQ(gNotEnoughEmptySpacesFlag, 0);
  EXPECT_FALSE(valid(kColumn1, 3, CFreeCell::kLastColumn));
  EXPECT_EQ(gNotEnoughEmptySpacesFlag, 1);

  // Refused for colour or rank: no flag.
  struct Case {
    const char* what;
    Cards source;
    Cards target;
  };
  const Case refusals[] = {
      {"same colour", {card("9S")}, {card("10C")}},
      {"not one lower", {card("8H")}, {card("10S")}},
      {"a break in the run", {card("9H"), card("8D")}, {card("10S")}},
      {"a run out of order", {card("9H"), card("7S")}, {card("10S")}},
  };
  for (const Case& c : refusals) {
    lay(*game, kColumn1, c.source);
    lay(*game, kColumn1 + 1, c.target);
    gNotEnoughEmptySpacesFlag = 0;
    EXPECT_FALSE(valid(kColumn1, 1, kColumn1 + 1)) << c.what;
    EXPECT_EQ(gNotEnoughEmptySpacesFlag, 0) << c.what;
  }
}

TEST_F(FreeCell, CellsAndFoundations) {
  empty();
  lay(*game, kColumn1, {card("5H"), card("AS")});
  lay(*game, kCell1, {card("AD")});
  // A cell holds one card; only a top card goes there.
  EXPECT_FALSE(valid(kColumn1, 2, kCell1));
  EXPECT_TRUE(valid(kColumn1, 2, kCell1 + 1));
  EXPECT_FALSE(valid(kColumn1, 1, kCell1 + 1));
  // The foundations take aces in the order spades, diamonds, hearts, clubs.
  EXPECT_TRUE(valid(kColumn1, 2, kSpadesHome));
  EXPECT_FALSE(valid(kColumn1, 2, kDiamondsHome));
  EXPECT_TRUE(valid(kCell1, 1, kDiamondsHome));
  for (const char* ace : {"AH", "AC"}) {
    lay(*game, kColumn1 + 1, {card(ace)});
    const int16_t home = ace[1] == 'H' ? kHeartsHome : kClubsHome;
    for (int16_t f = kSpadesHome; f <= kClubsHome; ++f) EXPECT_EQ(valid(kColumn1 + 1, 1, f), f == home) << ace << f;
  }
  // Up by suit; a card on a foundation never goes back to a column or a cell.
  lay(*game, kSpadesHome, {card("AS")});
  lay(*game, kColumn1 + 2, {card("2S")});
  lay(*game, kColumn1 + 3, {card("3S")});
  EXPECT_TRUE(valid(kColumn1 + 2, 1, kSpadesHome));
  EXPECT_FALSE(valid(kColumn1 + 3, 1, kSpadesHome));
  lay(*game, kColumn1 + 4, {card("2H")});
  EXPECT_FALSE(valid(kSpadesHome, 1, kColumn1 + 4));
  EXPECT_FALSE(valid(kSpadesHome, 1, kColumn1 + 5));
  EXPECT_FALSE(valid(kSpadesHome, 1, kCell1 + 2));
  // Nothing goes to the stock.
  EXPECT_FALSE(valid(kColumn1, 2, CFreeCell::kStock));
}

TEST_F(FreeCell, AutomaticPlayMovesOnlySafeCards) {
  empty();
  // Foundations topped by 3, 5, nothing and 7: the lowest is 0, so a card
  // up to 2 is safe and a 3 is not.
  auto home = [](int16_t suit, int16_t top) {
    Cards cards;
    for (int16_t v = 1; v <= top; ++v) cards.push_back(game_test::up(v, suit));
    return cards;
  };
  lay(*game, kSpadesHome, home(1, 3));
  lay(*game, kDiamondsHome, home(3, 5));
  lay(*game, kClubsHome, home(2, 7));
  lay(*game, kColumn1, {card("2H")});
  lay(*game, kColumn1 + 1, {card("3H")});
  EXPECT_TRUE(game->IsMoveSafe(kColumn1, 1));
  EXPECT_FALSE(game->IsMoveSafe(kColumn1 + 1, 1));

  // Played, with hearts still empty: a two goes up, a three that fits stays.
  lay(*game, kDiamondsHome, home(3, 2));
  lay(*game, kClubsHome, home(2, 1));
  lay(*game, kColumn1, {card("2C")});
  lay(*game, kColumn1 + 1, {card("3D")});
  PlayerFields().autoPlayUpOn = 1;
  game->SmartAutoPlay();
  EXPECT_EQ(cardsOf(*game, kClubsHome), (Cards{card("AC"), card("2C")}));
  EXPECT_EQ(cardsOf(*game, kColumn1 + 1), (Cards{card("3D")}));
  // The three was refused as unsafe, not as invalid.
  EXPECT_TRUE(valid(kColumn1 + 1, 1, kDiamondsHome));
}

TEST_F(FreeCell, HighlightsEveryCardThatCanMove) {
  empty();
  lay(*game, kColumn1, {card("KS"), card("AD")});           // the ace goes home
  lay(*game, kColumn1 + 1, {card("9C"), card("8H")});       // the run into the empty column
  lay(*game, kColumn1 + 2, {card("9S")});                   // the eight onto the nine
  fillAllBut({kCell1, kColumn1 + 3});
  game->HiliteAllMoves();
  std::vector<std::pair<int, int>> entries;
  for (int16_t i = 0; i < gTheCardList.entryCount; ++i) {
    entries.emplace_back(gTheCardList.entries[static_cast<size_t>(i)].pile * 100 +
                             gTheCardList.entries[static_cast<size_t>(i)].card,
                         gTheCardList.kinds[static_cast<size_t>(i)]);
  }
  auto kindOf = [&entries](int pile, int cardNumber) {
    for (auto [where, kind] : entries) {
      if (where == pile * 100 + cardNumber) return kind;
    }
    return -1;
  };
  EXPECT_EQ(kindOf(kColumn1, 2), kHiliteToFoundation);
  EXPECT_EQ(kindOf(kColumn1 + 1, 2), kHiliteToPile);
  EXPECT_EQ(kindOf(kColumn1 + 1, 1), kHiliteToEmpty);
  EXPECT_EQ(kindOf(kColumn1, 1), -1);  // the king under a card that is no run
  gTheCardList.ClearEntries();
}

}  // namespace

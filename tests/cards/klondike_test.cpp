// Klondike: reproducible deals, the layout, the rules of moves and of safe
// automatic play, clicks on the stock, and the cheat.
#include "cards/framework/grv_services.h"
#include "cards/game/card_game.h"
#include "cards/game/klondike.h"
#include "cards/game/piles.h"
#include "cards/game/table_state.h"
#include "cards/game/undo.h"
#include "tests/cards/game_test_support.h"

#include <gtest/gtest.h>


using game_test::card;
using game_test::Card;
using game_test::cardsOf;
using game_test::lay;
using game_test::nameOf;

namespace {

// Checks the Klondike rules through the game engine, with no picture compared. Each test asks for
// a dealt or an empty table, lays cards where it needs them, then calls the game's own methods,
// such as ValidMove or Click. What happened is read back from the piles, gUndoManager and
// gTableState. Cards are written as rank and suit, and the case of the suit letter tells the face:
// KS lies face up, Kc face down.
class Klondike : public game_test::GameTable {};

// Writes each pile from its bottom card to its top one and closes it with a bar. An empty pile
// still writes its bar, so a card in the wrong pile changes the text as surely as one out of
// order.
std::string layoutOf(const CGame& game) {
  std::string text;
  for (int16_t p = 1; p <= game.GetNumberOfPiles(); ++p) {
    for (const Card& c : cardsOf(game, p)) text += nameOf(c) + " ";
    text += "| ";
  }
  return text;
}

TEST_F(Klondike, DealsAreReproducible) {
  struct Case {
    uint32_t seed;
    const char* layout;
  };
  // The stock comes first, then the seven columns. Of the six bars after the last card one closes
  // the seventh column, the other five are the empty waste and foundations. The third seed is
  // above 2147483647, too large for a signed 32-bit number.
  const Case cases[] = {
      {1, "10d 5d 7c 3d 6s 2s 6c 8h 9c 10s 6h Jd 2c 2d 8d Ah 7d 4d 4h 9s 9h 2h Jc 4c | KS | 10h JS | Ac Qs QC | "
          "Kc 5s Ad 8S | 8c 10c Qd Qh KH | 3s 6d 7s 7h 3c KD | 4s 3h 5h Jh As 5c 9D | | | | | | "},
      {12345, "Jc 6s Kh Jd 9c 3h 2s Kc 10h Qd 10s 8d 5s 7h 9d Jh 8h 4h As 7c Ac 3d 4c 3c | 7D | 6h 5H | 2d Ks QC | "
              "Qs 10c 6c KD | 4s Qh 9h Js 5C | 8s 2h 3s 2c Ad 8C | 5d 4d 7s 10d 9s Ah 6D | | | | | | "},
      {4000000000u, "Kc Qs As Ac 2c 6c 4c 9d 3s 7s 5s 3d 8c 3h 10d 5c 8d Ad 2s Qh 10s Ah 6h 9c | KS | 4s 7C | "
                    "Js 7d KH | 4h 9s 6s 5D | Qc 10h Qd Jc 7H | 10c Jd 8s 2d 8h KD | Jh 6d 5h 4d 3c 2h 9H | | | | | | "},
  };
  for (const Case& c : cases) {
    CGame& game = dealKlondike(c.seed);
    const std::string layout = layoutOf(game);
    EXPECT_EQ(layout, c.layout) << "seed " << c.seed;
    int faceUp = 0;
    int cards = 0;
    for (int16_t p = 1; p <= game.GetNumberOfPiles(); ++p) {
      for (const Card& each : cardsOf(game, p)) {
        faceUp += each.up;
        ++cards;
      }
    }
    EXPECT_EQ(cards, 52);
    // One card up in each of seven columns. With the check below that every column's last card is
    // up, this leaves no face-up card in the stock or deeper in a column.
    EXPECT_EQ(faceUp, 7);
    EXPECT_EQ(game.CardCount(CKlondike::kStock), 24);
    EXPECT_EQ(game.CardCount(CKlondike::kWaste), 0);
    // Column n is pile n + 1 and holds n cards: 1 + 2 + ... + 7 = 28, which with the 24 of the
    // stock makes 52.
    for (int16_t column = 1; column <= 7; ++column) {
      EXPECT_EQ(game.CardCount(static_cast<int16_t>(column + 1)), column);
      EXPECT_TRUE(cardsOf(game, static_cast<int16_t>(column + 1)).back().up);
    }
    EXPECT_EQ(game.Score(), 0);
    EXPECT_EQ(gUndoManager.count, 0);  // a deal records nothing
  }
}

std::vector<Card> cards(std::initializer_list<const char*> names) {
  std::vector<Card> list;
  for (const char* name : names) list.push_back(card(name));
  return list;
}

GRVPoint centreOf(const CGame& game, int16_t pile, int16_t cardNumber) {
  GRVRect r;
  game.GetPile(pile)->GetCardRect(cardNumber, &r);
  return GRVPoint{static_cast<int16_t>((r.top + r.bottom) / 2), static_cast<int16_t>((r.left + r.right) / 2)};
}

// A point on the visible strip of a card in a fanned column.
GRVPoint stripOf(const CGame& game, int16_t pile, int16_t cardNumber) {
  GRVPoint p = centreOf(game, pile, cardNumber);
  GRVRect r;
  game.GetPile(pile)->GetCardRect(cardNumber, &r);
  // Three below the top edge stays on the part that the next card leaves showing. The centre of a
  // buried card can lie under its neighbours, and a click there would hit one of them.
  p.v = static_cast<int16_t>(r.top + 3);
  return p;
}

constexpr int16_t kStock = CKlondike::kStock;
constexpr int16_t kWaste = CKlondike::kWaste;
// The foundations are neighbouring piles, one for each suit: suit number s has pile kSpades + s -
// 1, so the fourth suit, hearts, is three piles on.
constexpr int16_t kSpades = CKlondike::kFirstFoundation;
constexpr int16_t kHearts = CKlondike::kFirstFoundation + 3;

TEST_F(Klondike, Rules) {
  struct Layout {
    int16_t pile;
    std::vector<Card> cards;
  };
  struct Case {
    const char* what;
    std::vector<Layout> table;
    int16_t from;
    // Counted from 1 at the bottom of the pile; the cards above it belong to the move.
    int16_t fromCard;
    int16_t to;
    bool valid;
  };
  // In 'a run onto a card' the move starts at card 2 of four, so QH would take JS and 10D onto KS
  // while 4c stays behind. A run has to be face up, alternate in colour and fall by one rank at a
  // time; the three broken runs each fail just one of these.
  const Case cases[] = {
      {"a red queen on a black king", {{2, cards({"KS"})}, {3, cards({"QH"})}}, 3, 1, 2, true},
      {"a red queen on a red king", {{2, cards({"KD"})}, {3, cards({"QH"})}}, 3, 1, 2, false},
      {"a black queen on a red king from the waste", {{2, cards({"KD"})}, {kWaste, cards({"QC"})}}, kWaste, 1, 2, true},
      {"a card two lower", {{2, cards({"KS"})}, {3, cards({"JH"})}}, 3, 1, 2, false},
      {"a king fills an empty column", {{3, cards({"9d", "KH"})}}, 3, 2, 2, true},
      {"a queen does not", {{3, cards({"QH"})}}, 3, 1, 2, false},
      {"a run headed by a king moves to an empty column", {{3, cards({"KH", "QS", "JH", "10C"})}}, 3, 1, 2, true},
      {"a run onto a card", {{2, cards({"KS"})}, {3, cards({"4c", "QH", "JS", "10D"})}}, 3, 2, 2, true},
      {"a run broken in colour", {{3, cards({"KH", "QS", "JS"})}}, 3, 1, 2, false},
      {"a run broken in rank", {{3, cards({"KH", "QS", "10H"})}}, 3, 1, 2, false},
      {"a run with a face-down card", {{3, cards({"KH", "qs", "JH"})}}, 3, 1, 2, false},
      {"a face-down card", {{3, cards({"kh"})}}, 3, 1, 2, false},
      {"onto a card that is not the top", {{2, cards({"KS", "QH"})}, {3, cards({"QD"})}}, 3, 1, 2, false},
      {"to its own column", {{2, cards({"KS", "QH"})}}, 2, 2, 2, false},
      {"an ace on its empty foundation", {{3, cards({"AS"})}}, 3, 1, kSpades, true},
      {"an ace on another suit's foundation", {{3, cards({"AH"})}}, 3, 1, kSpades, false},
      {"a two on its ace", {{kSpades, cards({"AS"})}, {3, cards({"2S"})}}, 3, 1, kSpades, true},
      {"a three on an ace", {{kSpades, cards({"AS"})}, {3, cards({"3S"})}}, 3, 1, kSpades, false},
      {"a two that is not on top", {{kSpades, cards({"AS"})}, {3, cards({"2S", "5H"})}}, 3, 1, kSpades, false},
      {"a face-down ace", {{3, cards({"as"})}}, 3, 1, kSpades, false},
      {"a two of hearts from the waste", {{kHearts, cards({"AH"})}, {kWaste, cards({"2H"})}}, kWaste, 1, kHearts,
       true},
      {"a foundation's card back to a column", {{kHearts, cards({"AH", "2H"})}, {2, cards({"3S"})}}, kHearts, 2, 2,
       false},
      {"a card to the waste", {{2, cards({"5H"})}}, 2, 1, kWaste, false},
      {"a card to the stock", {{2, cards({"5H"})}}, 2, 1, kStock, false},
      {"a card from the stock", {{kStock, cards({"AS"})}}, kStock, 1, kSpades, false},
  };
  for (const Case& c : cases) {
    CGame& game = emptyKlondike();
    for (const Layout& pile : c.table) lay(game, pile.pile, pile.cards);
    // The target card is the top one of the target pile, or 0 where that pile is empty.
    EXPECT_EQ(game.ValidMove(c.from, c.fromCard, c.to, game.CardCount(c.to)), c.valid) << c.what;
  }
}

TEST_F(Klondike, SafeAutomaticPlay) {
  struct Case {
    const char* what;
    int16_t threeOnEveryFoundation;
    int16_t pile;
    const char* card;
    bool stockHasCards;
    bool safe;
  };
  // A card counts as safe up to two ranks above the lowest foundation: with threes everywhere 5
  // passes and 6 does not, with none laid 2 passes and 3 does not. The first case also shows that
  // this is judged apart from the rules of moves, as a five cannot go on a three.
  const Case cases[] = {
      {"a five two above the lowest foundation", 1, 2, "5S", true, true},
      {"a six three above it", 1, 2, "6S", true, false},
      {"an ace on an empty table", 0, 2, "AH", true, true},
      {"a two on an empty table", 0, 2, "2C", true, true},
      {"a three on an empty table", 0, 2, "3C", true, false},
      {"a waste card while the stock has cards", 0, kWaste, "AH", true, false},
      {"a waste card once the stock is empty", 0, kWaste, "AH", false, true},
  };
  for (const Case& c : cases) {
    CGame& game = emptyKlondike();
    if (c.threeOnEveryFoundation) {
      for (int16_t suit = 1; suit <= 4; ++suit) {
        lay(game, static_cast<int16_t>(kSpades + suit - 1),
            {game_test::up(1, suit), game_test::up(2, suit), game_test::up(3, suit)});
      }
    }
    lay(game, c.pile, {card(c.card)});
    if (c.stockHasCards) lay(game, kStock, cards({"ks"}));
    EXPECT_EQ(game.IsMoveSafe(c.pile, 1), c.safe) << c.what;
  }
}

TEST_F(Klondike, ClicksOnTheStockTurnThreeCardsAndRedeal) {
  CGame& game = emptyKlondike();
  lay(game, kStock, cards({"2s", "3s", "4s", "5s", "6s"}));
  game.Click(centreOf(game, kStock, 5));
  // The cards are turned over one at a time from the top of the stock, so the 6 goes first and the
  // third card, the 4, ends on top.
  EXPECT_EQ(cardsOf(game, kWaste), cards({"6S", "5S", "4S"}));
  EXPECT_EQ(cardsOf(game, kStock), cards({"2s", "3s"}));
  // Two cards left: one ordinary move and one follow-up.
  game.Click(centreOf(game, kStock, 2));
  EXPECT_EQ(cardsOf(game, kWaste), cards({"6S", "5S", "4S", "3S", "2S"}));
  // One entry for each card turned: three for the first click, two for the second. Entries count
  // from 1, so entry 4 opens the second click and entry 5 is tied to it as forced.
  ASSERT_EQ(gUndoManager.count, 5);
  EXPECT_EQ(gUndoManager.Entry(4).forced, 0);
  EXPECT_EQ(gUndoManager.Entry(5).forced, 1);
  // The empty stock takes the waste back, turned over.
  game.Click(centreOf(game, kStock, 0));
  EXPECT_EQ(cardsOf(game, kStock), cards({"2s", "3s", "4s", "5s", "6s"}));
  EXPECT_EQ(game.CardCount(kWaste), 0);
  // The whole redeal is one entry, marked by the negative number of the pile it came from.
  EXPECT_EQ(gUndoManager.Entry(6).fromPile, -kWaste);
  // With both empty nothing happens.
  lay(game, kStock, {});
  game.Click(centreOf(game, kStock, 0));
  EXPECT_EQ(gUndoManager.count, 6);
  EXPECT_EQ(game.CardCount(kWaste), 0);
}

TEST_F(Klondike, TheCheatTurnsOneCardOrBringsABuriedCardUp) {
  CGame& game = emptyKlondike();
  lay(game, kStock, cards({"2s", "3s", "4s"}));
  lay(game, 2, cards({"kh", "9c", "QS"}));
  gTableState.cheatMode = 1;
  game.CheatClick(centreOf(game, kStock, 3));
  EXPECT_EQ(cardsOf(game, kWaste), cards({"4S"}));
  EXPECT_EQ(game.cheated, 1);
  EXPECT_EQ(game.cheatCount, 1);
  EXPECT_EQ(game.cardsPerDeckFlip, 3);
  EXPECT_EQ(gUndoManager.count, 0);
  EXPECT_EQ(gTableState.movedACard, 1);
  EXPECT_EQ(gTableState.cheatMode, 0);

  // A stock of one card is the engine's cheat: it only leaves cheat mode.
  lay(game, kStock, cards({"2s"}));
  gTableState.cheatMode = 1;
  game.CheatClick(centreOf(game, kStock, 1));
  EXPECT_EQ(cardsOf(game, kStock), cards({"2s"}));
  EXPECT_EQ(game.cheatCount, 1);
  EXPECT_EQ(gTableState.cheatMode, 0);

  // The engine's cheat: a buried card comes up, face up, counted.
  gTableState.cheatMode = 1;
  gTableState.countCheat = 1;
  game.CheatClick(stripOf(game, 2, 1));
  EXPECT_EQ(cardsOf(game, 2), cards({"9c", "QS", "KH"}));
  EXPECT_EQ(game.cheatCount, 2);
  // The top card is no cheat.
  gTableState.cheatMode = 1;
  game.CheatClick(centreOf(game, 2, 3));
  EXPECT_EQ(cardsOf(game, 2), cards({"9c", "QS", "KH"}));
  EXPECT_EQ(game.cheatCount, 2);
}

TEST_F(Klondike, LayoutAtWindowSizeFour) {
  CGame& game = emptyKlondike();
  auto corner = [&](int16_t pile) {
    GRVRect r;
    game.GetPile(pile)->GetCardRect(1, &r);
    return std::pair<int, int>(r.left, r.top);
  };
  EXPECT_EQ(corner(kStock), (std::pair<int, int>(11, 340)));
  EXPECT_EQ(corner(kWaste), (std::pair<int, int>(89, 340)));
  EXPECT_EQ(corner(2), (std::pair<int, int>(189, 120)));
  EXPECT_EQ(corner(8), (std::pair<int, int>(189 + 6 * 61, 120)));
  EXPECT_EQ(corner(kSpades), (std::pair<int, int>(280, 20)));
  EXPECT_EQ(corner(kHearts), (std::pair<int, int>(280 + 3 * 61, 20)));

  // A column fans 18 apart and squeezes once it would pass 80 + 13 x 18.
  std::vector<Card> run;
  for (int16_t i = 0; i < 14; ++i) run.push_back(game_test::down(static_cast<int16_t>(i % 13 + 1), 1));
  lay(game, 2, run);
  CPile* column = game.GetPile(2);
  column->CheckForAdjustment();
  // Fourteen cards have thirteen gaps: 80 + 13 x 18 = 314, exactly the limit, so nothing is
  // squeezed yet.
  EXPECT_EQ(column->vOffset, 18);
  column->AddNewCard(5, 2, 1, 0);
  column->CheckForAdjustment();
  // At 18 apart a fifteenth card would need 80 + 14 x 18 = 332. The 234 left beside the 80, shared
  // by 14 gaps, gives 16 and a rest that is dropped.
  EXPECT_EQ(column->vOffset, 16);  // 80 + 14 x 16 = 304 fits 314
  GRVRect top;
  column->GetCardRect(column->count, &top);
  EXPECT_EQ(top.top, 120 + 14 * 16);
}

TEST_F(Klondike, SmallWindowsPutTheFoundationsInAColumn) {
  // The size has to be chosen before the table is made, which is laid out for it.
  useWindowSize(1);
  CGame& game = emptyKlondike();
  GRVRect r;
  game.GetPile(kSpades)->GetCardRect(1, &r);
  EXPECT_EQ(r.left, 508 - 2 * 38);
  // The column starts at (302 - 212) / 2 = 45 and steps by 58, so the fourth foundation lies at 45
  // + 174 = 219.
  EXPECT_EQ(r.top, (302 - 4 * 53) / 2);
  game.GetPile(kHearts)->GetCardRect(1, &r);
  EXPECT_EQ(r.top, (302 - 4 * 53) / 2 + 3 * 58);
  game.GetPile(2)->GetCardRect(1, &r);
  EXPECT_EQ(r.left, 117);
  EXPECT_EQ(r.top, 10);
}

}  // namespace

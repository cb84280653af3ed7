// Cards, the highlight list, piles and stacks: hit tests, the squeeze of a
// fanned column, card slots within capacity, the stack layout, shuffling
// and turning a card over in place.
#include "cards/framework/grv_services.h"
#include "cards/game/card_drawing.h"
#include "cards/game/cards.h"
#include "cards/game/klondike.h"
#include "cards/game/piles.h"
#include "cards/game/player_fields.h"
#include "cards/game/stacks.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_state.h"
#include "tests/cards/game_test_support.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <vector>

using cards_test::pixelAt;
using cards_test::rect;
using game_test::card;
using game_test::Card;
using game_test::cardsOf;
using game_test::lay;

namespace {

// Checks table geometry and card bookkeeping on single cards, single piles and a Klondike game.
// at() takes the horizontal position first and swaps the two, because GRVPoint holds the vertical
// one first, while rect() takes top, left, bottom, right. Most pile tests build their cards
// through fanned(), which sets up the fixture's one shared pile again on each call. Tests that
// look at the picture point request.drawView at offscreen1 before drawing, then compare pixels or
// whole-table checksums.
GRVPoint at(int h, int v) { return GRVPoint{static_cast<int16_t>(v), static_cast<int16_t>(h)}; }

TEST(Cards, HitTestsAndOverlaps) {
  CCard c;
  GRVRect place = rect(10, 20, 60, 50);  // 30 x 50
  c.SetRect(&place);
  struct PointCase {
    int h, v;
    bool inside;
  };
  // The top and left edges belong to the card, the bottom and right edges do not: it covers 20 to
  // 49 across and 10 to 59 down, so (49, 59) is in while 50 across or 60 down is out.
  const PointCase points[] = {{20, 10, true}, {49, 59, true}, {50, 30, false}, {30, 60, false}, {19, 30, false}};
  for (const PointCase& p : points) EXPECT_EQ(c.PtInMe(at(p.h, p.v)), p.inside) << p.h << "," << p.v;

  struct RectCase {
    GRVRect r;
    int16_t area;
  };
  const RectCase rects[] = {
      {rect(60, 20, 80, 50), 0},     // touches the bottom edge only
      {rect(0, 50, 100, 90), 0},     // touches the right edge only
      {rect(0, 0, 100, 100), 1500},  // covers the whole card
      {rect(50, 40, 70, 70), 100},   // a 10 x 10 corner
  };
  // RectInMe answers with the overlapping area rather than yes or no, so a shared edge gives 0 and
  // full cover gives 30 x 50 = 1500.
  for (const RectCase& r : rects) EXPECT_EQ(c.RectInMe(&r.r), r.area);
}

TEST(Cards, KeysAskForRanksAndSuits) {
  // Ranks come back as 1 to 13 and suits as -1 to -4, so the sign tells them apart; 0 means the
  // key asks for nothing. Letters work in either case, and a shifted digit counts as its digit,
  // '&' being 7.
  const std::pair<char, int16_t> cases[] = {{'0', 10}, {')', 10}, {'s', -1}, {'S', -1}, {'x', 0}, {'a', 1},
                                            {'!', 1},  {'@', 2},  {'(', 9},  {'j', 11}, {'Q', 12}, {'k', 13},
                                            {'c', -2}, {'D', -3}, {'h', -4}, {'7', 7},  {'&', 7},  {' ', 0}};
  for (const auto& [key, value] : cases) EXPECT_EQ(GetValueFromKey(key), value) << key;
}

TEST(Cards, TheListHoldsAtMost104Entries) {
  CCardList list;
  // 105 additions are one more than fits, and the last is dropped. Repeats are not merged: i = 0
  // and i = 50 add the same pile and card, and both count.
  for (int i = 0; i < 105; ++i) list.AddEntry(2, static_cast<int16_t>(i % 50), 5);
  EXPECT_EQ(list.entryCount, 104);
  EXPECT_TRUE(list.AreMovesHilited());
  list.ClearEntries();
  EXPECT_EQ(list.entryCount, 0);
  EXPECT_FALSE(list.AreMovesHilited());
}

class Piles : public game_test::GameTable {
 protected:
  // A fanned pile of n face-up cards at (100, 20), fanning dy apart.
  CPile& fanned(int16_t n, int16_t dy) {
    GRVRect first = rect(20, 100, 20 + gTableState.cardHeight, 100 + gTableState.cardWidth);
    pile.IPile(&first, 0, dy, 52);
    // Ranks run from 1 to 13 and then start again, all in suit 1, so card 14 is another ace.
    for (int16_t i = 0; i < n; ++i) pile.AddNewCard(static_cast<int16_t>(i % 13 + 1), 1, 1, 0);
    return pile;
  }
  CPile pile;
};

TEST_F(Piles, AColumnSqueezesToFitAndOpensAgainUpToItsOffset) {
  // Set before fanned(), which builds the pile's rectangle from it; a height of 100 keeps the sums
  // below exact.
  gTableState.cardHeight = 100;
  CPile& p = fanned(20, 16);
  p.vOffset = 16;
  p.maxHeight = 300;
  // The result tells whether the offset changed: 1 here, and 0 at the end of the test, when the
  // column already fits.
  EXPECT_EQ(p.CheckForAdjustment(), 1);
  EXPECT_EQ(p.vOffset, 10);  // 10 x 19 + 100 = 290 fits, 11 x 19 + 100 = 309 does not
  for (int i = 0; i < 10; ++i) {
    int16_t value = 0;
    int16_t suit = 0;
    p.RemoveTopCard(&value, &suit, 0, 0);
  }
  // Ten cards have nine gaps. (300 - 100) / 9 would allow 22, but the column opens only to its own
  // vOffset of 16.
  p.CheckForAdjustment();
  EXPECT_EQ(p.vOffset, 16);  // 10 cards: open again, never beyond 16
  GRVRect top;
  p.GetCardRect(10, &top);
  EXPECT_EQ(top.top, 20 + 9 * 16);
  EXPECT_EQ(p.CheckForAdjustment(), 0);
}

TEST_F(Piles, WithoutAMaximumHeightTheOffsetStays) {
  CPile& p = fanned(40, 16);
  // A maximum of 0 means no limit: 39 gaps of 16 take 624 pixels before the last card's own
  // height, and still nothing is squeezed.
  p.maxHeight = 0;
  p.CheckForAdjustment();
  EXPECT_EQ(p.vOffset, 16);
}

TEST_F(Piles, HitTests) {
  CPile& p = fanned(3, 20);
  // Cards overlap: the upper card answers.
  EXPECT_EQ(p.PtInPile(at(110, 45)), 2);
  // The cards start at 20, 40 and 60 down. The point at 45 lies on cards 1 and 2, this one at 25
  // on card 1 alone.
  EXPECT_EQ(p.PtInPile(at(110, 25)), 1);
  EXPECT_EQ(p.PtInPile(at(110, 20 + 40 + gTableState.cardHeight - 1)), 3);
  EXPECT_EQ(p.PtInPile(at(99, 25)), -1);
  // This starts exactly at the column's right edge, which is already outside it, so the shared
  // area is 0.
  GRVRect touching = rect(0, 100 + gTableState.cardWidth, 200, 300);
  PileHit hit = p.RectInPile(&touching);
  EXPECT_EQ(hit.card, 3);  // a pile with cards reports its top card, even without overlap
  EXPECT_EQ(hit.area, 0);

  int16_t value = 0;
  int16_t suit = 0;
  for (int i = 0; i < 3; ++i) p.RemoveTopCard(&value, &suit, 0, 0);
  // An emptied pile still answers at its own place, as card 0; -1 is kept for a miss.
  EXPECT_EQ(p.PtInPile(at(110, 25)), 0);
  EXPECT_EQ(p.PtInPile(at(110, 19)), -1);
  // The same rectangle that gave card 3 now gives -1: without cards, a pile needs a real overlap
  // to be reported.
  hit = p.RectInPile(&touching);
  EXPECT_EQ(hit.card, -1);
  GRVRect over = rect(30, 110, 40, 120);
  hit = p.RectInPile(&over);
  EXPECT_EQ(hit.card, 0);
  EXPECT_EQ(hit.area, 100);

  // Card 0 is card 1's place, even with cards on the pile.
  p.AddNewCard(1, 1, 1, 0);
  p.AddNewCard(2, 1, 1, 0);
  GRVRect zero;
  GRVRect one;
  p.GetCardRect(0, &zero);
  p.GetCardRect(1, &one);
  EXPECT_EQ(zero, one);
  GRVRect unchanged = rect(1, 2, 3, 4);
  // A negative card number leaves the caller's rectangle as it was.
  p.GetCardRect(-1, &unchanged);
  EXPECT_EQ(unchanged, rect(1, 2, 3, 4));
}

TEST_F(Piles, CountsStayWithinTheCapacity) {
  GRVRect first = rect(20, 100, 20 + gTableState.cardHeight, 100 + gTableState.cardWidth);
  // The last argument is the capacity. With room for two, the third AddNewCard is ignored.
  pile.IPile(&first, 0, 10, 2);
  pile.AddNewCard(1, 1, 1, 0);
  pile.AddNewCard(2, 1, 1, 0);
  pile.AddNewCard(3, 1, 1, 0);
  EXPECT_EQ(pile.GetNumberOfCards(), 2);
  // Starting at -1 shows that the third removal, from an empty pile, writes 0 to both instead of
  // leaving them alone.
  int16_t value = -1;
  int16_t suit = -1;
  pile.RemoveTopCard(&value, &suit, 0, 0);
  pile.RemoveTopCard(&value, &suit, 0, 0);
  pile.RemoveTopCard(&value, &suit, 0, 0);
  EXPECT_EQ(pile.GetNumberOfCards(), 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(suit, 0);
  // A capacity of 500 is cut to kMaxCards.
  pile.IPile(&first, 0, 10, 500);
  EXPECT_EQ(pile.GetCapacity(), CPile::kMaxCards);

  // A move to a full pile is refused and nothing is recorded.
  CGame& game = emptyKlondike();
  std::vector<Card> thirteen;
  for (int16_t v = 1; v <= 13; ++v) thirteen.push_back(game_test::up(v, 1));
  lay(game, CKlondike::kFirstFoundation, thirteen);
  lay(game, 2, {card("AS")});
  GRVRect place;
  game.GetPile(2)->GetCardRect(1, &place);
  game.MoveCard(gVelocity, &place, 2, 1, CKlondike::kFirstFoundation, 0, kDoubleClickMove);
  EXPECT_EQ(game.CardCount(CKlondike::kFirstFoundation), 13);
  EXPECT_EQ(game.CardCount(2), 1);
}

TEST_F(Piles, ShufflingDependsOnlyOnTheSeed) {
  // A member function of a local class cannot use the test's automatic variables, so the counter
  // is static, and it is set to 0 by hand in case the test runs again in the same process.
  static int sounds = 0;
  sounds = 0;
  struct : KVLApplication {
    void PlaySound(int16_t id) override { sounds += id == 5000; }
  } shuffleSounds;
  game_test::ApplicationInUse inUse{shuffleSounds};
  // A pile of one card has nothing to reorder, yet the shuffle sound still plays once.
  CPile& p = fanned(1, 10);
  p.Shuffle();
  EXPECT_EQ(sounds, 1);
  EXPECT_EQ(p.Card(1)->value, 1);

  // Every run writes the same starting order before it shuffles, because the pile is shared and
  // the result depends on the order it starts from as well as on the seed. Card 14, for example,
  // becomes value 1 of suit 2.
  auto shuffled = [this](uint32_t seed) {
    CPile& deck = fanned(52, 0);
    for (int16_t i = 1; i <= 52; ++i) deck.Card(i)->SetCard(static_cast<int16_t>((i - 1) % 13 + 1),
                                                           static_cast<int16_t>((i - 1) / 13 + 1), 1, 0);
    SetRandSeed(seed);
    deck.Shuffle();
    std::vector<int> order;
    for (int16_t i = 1; i <= 52; ++i) order.push_back(FaceIndex(deck.Card(i)->value, deck.Card(i)->suit));
    return order;
  };
  const std::vector<int> a = shuffled(77);
  EXPECT_EQ(a, shuffled(77));
  EXPECT_NE(a, shuffled(78));
  // Sorted, the face numbers must be exactly 1 to 52, so the shuffle neither loses a card nor
  // doubles one.
  std::vector<int> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 52; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i + 1);
}

TEST_F(Piles, TurningACardOverInPlace) {
  CPile& p = fanned(2, 20);
  p.Card(2)->faceUp = 0;
  gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
  p.Draw();
  // The clock is a fake one, so an unchanged reading proves that the flip did not wait.
  const uint32_t before = game_test::fakeNow();
  p.FlipTopCard();
  EXPECT_TRUE(p.IsFaceUp(2));
  EXPECT_EQ(game_test::fakeNow(), before);  // without flying cards: at once, no waiting
  const uint64_t shown = tableChecksum();

  // The card is turned down and drawn again so that the animated flip starts from the same picture
  // as the immediate one and the two end checksums can be compared.
  p.Card(2)->faceUp = 0;
  p.Draw();
  PlayerFields().flyingCardsOn = 1;
  const uint32_t start = game_test::fakeNow();
  p.FlipTopCard();
  EXPECT_TRUE(p.IsFaceUp(2));
  // Twelve steps of at least 9 ms each.
  EXPECT_GE(game_test::fakeNow() - start, 12u * 9u);
  EXPECT_LE(game_test::fakeNow() - start, 12u * 16u);  // a clock read 4 ms apart
  EXPECT_EQ(tableChecksum(), shown);  // the same final picture
}

TEST_F(Piles, WhereIsPointAndWhereIsRectBreakTiesOppositeWays) {
  CGame& game = emptyKlondike();
  // Columns 2 and 3 on the same place, one card each.
  GRVRect place = rect(300, 300, 300 + gTableState.cardHeight, 300 + gTableState.cardWidth);
  // Both columns get the same rectangle and the same card, so only the tie rule can decide between
  // them.
  for (int16_t p : {int16_t{2}, int16_t{3}}) {
    game.GetPile(p)->SetPileRects(&place, 0, 18, 52, 0);
    lay(game, p, {card("5H")});
  }
  int16_t pile = -9;
  int16_t cardNumber = -9;
  game.WhereIsPoint(at(310, 310), &pile, &cardNumber);
  EXPECT_EQ(pile, 3);  // the higher number
  EXPECT_EQ(cardNumber, 1);
  // A point that hits nothing reports pile 0, whereas WhereIsRect reports pile -1 for a miss. A
  // caller has to test for the right one; the card number is -1 in both cases.
  game.WhereIsPoint(at(5, 480), &pile, &cardNumber);
  EXPECT_EQ(pile, 0);
  EXPECT_EQ(cardNumber, -1);

  // Moved 20 down and 10 to the right of the shared place, it overlaps both columns by the same
  // area.
  GRVRect dragged = rect(320, 310, 320 + gTableState.cardHeight, 310 + gTableState.cardWidth);
  game.WhereIsRect(&dragged, &pile, &cardNumber);
  EXPECT_EQ(pile, 2);  // equal overlaps: the lower number
  EXPECT_EQ(cardNumber, 1);
  GRVRect nowhere = rect(480, 700, 490, 710);
  game.WhereIsRect(&nowhere, &pile, &cardNumber);
  EXPECT_EQ(pile, -1);
  EXPECT_EQ(cardNumber, -1);

  EXPECT_EQ(game.Score(), 0);
  // The comparison is strict: an equal score is not better.
  EXPECT_FALSE(game.IsScoreBetter(5, 5));
  EXPECT_TRUE(game.IsScoreBetter(6, 5));
}

// ---------------------------------------------------------------------------
// Stacks

TEST_F(Piles, AStackStepsUpAndRightEveryFifthCard) {
  CStack stack;
  GRVRect first = rect(200, 100, 200 + gTableState.cardHeight, 100 + gTableState.cardWidth);
  gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
  stack.IPile(&first, 0, 0, 52);
  struct Case {
    int16_t card;
    int16_t up;
  };
  // The shift is the card number divided by 5 without the remainder, one pixel up and one to the
  // right for each step: card 9 gives 1, card 10 gives 2 and card 52 gives 10.
  for (const Case& c : {Case{1, 0}, Case{4, 0}, Case{5, 1}, Case{9, 1}, Case{10, 2}, Case{52, 10}}) {
    GRVRect r;
    stack.GetCardRect(c.card, &r);
    EXPECT_EQ(r.top, 200 - c.up) << c.card;
    EXPECT_EQ(r.left, 100 + c.up) << c.card;
  }
  GRVRect whole;
  // No card has been added yet, so the rectangle follows the capacity: it already holds card 52's
  // place, 10 up and 10 to the right.
  stack.GetPileRect(&whole);
  EXPECT_EQ(whole, rect(190, 100, 200 + gTableState.cardHeight, 110 + gTableState.cardWidth));

  for (int16_t i = 0; i < 12; ++i) stack.AddNewCard(1, 1, 0, 0);
  // Only the top card is hit, even where lower cards peek out.
  EXPECT_EQ(stack.PtInPile(at(102, 200 + gTableState.cardHeight - 1)), -1);
  EXPECT_EQ(stack.PtInPile(at(120, 220)), 12);
}

TEST_F(Piles, FoundationsAndDecks) {
  CFoundation foundation;
  foundation.SetStartCard(1, 3);
  int16_t value = -1;
  int16_t suit = -1;
  // An empty foundation answers for card 0 with the rank one below its start card, here 1 - 1 = 0,
  // and with that card's suit. A rule asking for the next rank of the same suit can compare
  // against that.
  foundation.GetCardInfo(0, &value, &suit);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(suit, 3);

  // An exhausted stock leaves the table where it stood.
  gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
  CDeck deck;
  GRVRect first = rect(200, 100, 200 + gTableState.cardHeight, 100 + gTableState.cardWidth);
  deck.IPile(&first, 0, 0, 52);
  deck.AddNewCard(5, 1, 0, 1);
  const GRVPoint middle = at(100 + gTableState.cardWidth / 2, 200 + gTableState.cardHeight / 2);
  auto tablePixel = [](GRVPoint p) { return pixelAt(gTableBuffers.images.offscreen1->image.pixmap, p.h, p.v); };
  auto backgroundPixel = [](GRVPoint p) {
    return pixelAt(gTableBuffers.images.backgroundOffView->Image()->pixmap, p.h, p.v);
  };
  // First make sure the card really covers the background here; otherwise the match after its
  // removal would prove nothing.
  EXPECT_NE(tablePixel(middle), backgroundPixel(middle));
  deck.RemoveTopCard(&value, &suit, 1, 0);
  EXPECT_EQ(tablePixel(middle), backgroundPixel(middle));
  EXPECT_EQ(tablePixel(at(101, 201)), backgroundPixel(at(101, 201)));

  // An empty stock with redeals shows its outline until the game starts,
  // then the redeal button.
  CDeckWithRedeal stock;
  // Set before IPile, as the outline's checksum is taken straight after that call with no Draw in
  // between.
  gTableState.gameStarted = 0;
  stock.IPile(&first, 0, 0, 52);
  const uint64_t outline = tableChecksum();
  gTableState.gameStarted = 1;
  stock.Draw();
  const uint64_t button = tableChecksum();
  EXPECT_NE(outline, button);
  stock.Hilite();
  EXPECT_NE(tableChecksum(), button);  // pressed
  stock.Unhilite();
  // Letting go must bring back exactly the unpressed picture, so nothing of the highlight may stay
  // behind.
  EXPECT_EQ(tableChecksum(), button);
}

}  // namespace

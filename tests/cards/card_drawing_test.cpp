// Card images and card drawing: the face rectangles, the face sheet drawn
// once per card size, the back of each game choice, flight durations and
// paths, flights that end exactly on their target, and which flight each
// move kind gets.
#include "cards/framework/grv_image.h"
#include "cards/framework/grv_services.h"
#include "cards/game/card_drawing.h"
#include "cards/game/card_images.h"
#include "cards/game/klondike.h"
#include "cards/game/player_fields.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_state.h"
#include "tests/cards/game_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using cards_test::pixelAt;
using cards_test::rect;
using cards_test::setPixel;
using game_test::card;
using game_test::cardsOf;
using game_test::lay;

namespace {

class CardDrawing : public game_test::GameTable {
 protected:
  // Folds the pixels row by row into one 64-bit number that wraps on overflow. Each step
  // multiplies the sum so far before adding, so the order of pixels counts and not just their
  // colours. Only offsets inside the rectangle matter, so areas of equal size at different places
  // or on different surfaces can be compared. An empty rectangle gives 0.
  static uint64_t areaSum(cairo_surface_t* surface, const GRVRect& r) {
    uint64_t sum = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) sum = sum * 1000003u + pixelAt(surface, x, y);
    }
    return sum;
  }
};

TEST_F(CardDrawing, FaceRectangles) {
  // Index 0 stands for no card and has an empty rectangle; real faces start at 1.
  EXPECT_EQ(gCardRects[0], GRVRect{});
  EXPECT_EQ(gCardRects[1], rect(0, 0, 80, 56));
  // Rectangles are given as top, left, bottom, right, so the sheet has suits as rows and values as
  // columns. Index 52 is row 3, column 12, the last of 4 by 13.
  EXPECT_EQ(gCardRects[52], rect(3 * 80, 12 * 56, 4 * 80, 13 * 56));
  // Value 12 of suit 3 lies at row 2, column 11, since both count from 1 while rows and columns
  // count from 0.
  EXPECT_EQ(gCardRects[FaceIndex(12, 3)], rect(2 * 80, 11 * 56, 3 * 80, 12 * 56));
}

TEST_F(CardDrawing, TheFaceSheetIsDrawnOncePerCardSize) {
  auto* sheet = static_cast<CardsOffView*>(gTableBuffers.images.cardsOffView);
  EXPECT_EQ(sheet->drawnPicture, kFacesPicture);
  EXPECT_EQ(sheet->drawnWidth, 56);
  cairo_surface_t* pixels = sheet->Image()->pixmap;
  const uint32_t face = pixelAt(pixels, 28, 40);
  // A planted colour shows whether Draw touches the sheet: it survives a call that finds the sheet
  // current and is overwritten by a real redraw.
  setPixel(pixels, 28, 40, 0x123456);
  sheet->Draw();
  EXPECT_EQ(pixelAt(pixels, 28, 40), 0x123456u);  // not drawn again
  // Draw compares the table's card size with the size it last drew, so changing the size is what
  // makes the sheet stale.
  gTableState.cardWidth = 72;
  gTableState.cardHeight = 100;
  sheet->Draw();
  EXPECT_EQ(sheet->drawnWidth, 72);
  EXPECT_NE(pixelAt(pixels, 36, 50), 0x123456u);
  // Going back to the first size must bring back the saved face colour, which also wipes out the
  // planted pixel. The rectangles used below count on 56 by 80 cards again.
  gTableState.cardWidth = 56;
  gTableState.cardHeight = 80;
  sheet->Draw();
  EXPECT_EQ(pixelAt(pixels, 28, 40), face);
  // The highlighted bands are made when a highlighted card is first drawn.
  EXPECT_EQ(sheet->drawnBands, 1);
  // Each band is four suit rows high, so the second band starts at y = 320 and this pixel, at y =
  // 360, is in the middle of its first card.
  setPixel(pixels, 28, 4 * 80 + 40, 0x123456);
  GRVRect place = rect(0, 0, 80, 56);
  gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
  // DrawCard takes its target and highlight from the shared request, not from its arguments, so
  // both are set before the call.
  gTableBuffers.request.hiliteMode = kHiliteBand0;
  DrawCard(1, 1, &place, 1);
  // drawnBands is a set of bits, one for each band: 1 is the normal faces alone, 3 adds the first
  // highlighted band, and 7 below adds the second.
  EXPECT_EQ(sheet->drawnBands, 3);
  EXPECT_NE(pixelAt(pixels, 28, 4 * 80 + 40), 0x123456u);
  sheet->EnsureBand(2);
  EXPECT_EQ(sheet->drawnBands, 7);
  // The highlighted bands differ from the normal faces.
  EXPECT_NE(areaSum(pixels, rect(0, 0, 80, 56)), areaSum(pixels, rect(4 * 80, 0, 5 * 80, 56)));
  // Rows 0, 4 and 8 hold the same card in the three bands, so this also tells the two highlights
  // apart from each other.
  EXPECT_NE(areaSum(pixels, rect(4 * 80, 0, 5 * 80, 56)), areaSum(pixels, rect(8 * 80, 0, 9 * 80, 56)));
}

TEST_F(CardDrawing, EachGameChoiceHasItsBack) {
  const GRVRect card = rect(0, 0, 80, 56);
  // The back view picks its picture from the table's game choice when it draws, so the choice has
  // to be set first.
  auto backFor = [&](int16_t choice) {
    gTableState.gameChoice = choice;
    gTableBuffers.images.cardBackOffView->Draw();
    return areaSum(gTableBuffers.images.cardBackOffView->Image()->pixmap, card);
  };
  // Builds the expected back without the view under test: the picture is stretched from its own
  // bounds to the card, then a rounded frame is drawn over it. The frame has to come last or the
  // picture would cover it.
  auto picture = [&](int16_t id) {
    cards_test::OffscreenCanvas canvas(56, 80);
    GRVImage back;
    back.Load(0, id);
    GRVRect src = back.bounds;
    GRVRect dst = card;
    canvas.view.Draw(&back, 2, &src, &dst);
    GRVRound round{card, 8, 8};
    GRVColor black;
    canvas.view.SetForeColor(&black);
    canvas.view.Frame(&round);
    return areaSum(canvas.image.pixmap, card);
  };
  EXPECT_EQ(backFor(0), picture(2001));
  EXPECT_EQ(backFor(22), picture(2023));
  // Guards against a view that ignores the choice and gives the same back for both.
  EXPECT_NE(backFor(0), backFor(22));
  // The empty-pile picture keeps its size; the view is the card's.
  EXPECT_EQ(gTableBuffers.images.pileOffView->Image()->bounds, rect(0, 0, 68, 48));
  EXPECT_EQ(gTableBuffers.images.pileOffView->bounds, rect(0, 0, 80, 56));
}

TEST_F(CardDrawing, NoCardShowsTheTable) {
  const GRVRect place = rect(100, 100, 180, 156);
  gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
  DrawCard(5, 2, &place, 1);
  // Checks the centre of the card, x 128 and y 140, to prove that a card really was drawn.
  // Otherwise the comparison below would also pass if DrawCard did nothing.
  EXPECT_NE(pixelAt(gTableBuffers.images.offscreen1->image.pixmap, 128, 140),
            pixelAt(gTableBuffers.images.backgroundOffView->Image()->pixmap, 128, 140));
  DrawCard(0, 0, &place, 1);
  EXPECT_EQ(areaSum(gTableBuffers.images.offscreen1->image.pixmap, place),
            areaSum(gTableBuffers.images.backgroundOffView->Image()->pixmap, place));
  // Values and suits no card has are drawn as no card.
  DrawCard(14, 2, &place, 1);
  // The place already shows bare table here, so a picture drawn for either of these two calls
  // would change the sum.
  DrawCard(5, 7, &place, 1);
  EXPECT_EQ(areaSum(gTableBuffers.images.offscreen1->image.pixmap, place),
            areaSum(gTableBuffers.images.backgroundOffView->Image()->pixmap, place));
}

TEST(Flights, DurationsAndVelocities) {
  struct Case {
    int16_t kind;
    bool pile;
    uint32_t ms;
  };
  const Case cases[] = {
      {9, false, 99},  {2, false, 399}, {0, false, 266}, {1, false, 133}, {5, false, 199}, {10, false, 99},
      {2, true, 399},  {7, true, 266},
      // Kinds without a length of their own take the shortest throw's.
      {8, false, 99},  {11, false, 99}, {-1, false, 99}, {9, true, 99},   {10, true, 99},  {8, true, 99},
  };
  // The kind and the pile flag are printed on failure, because the loop alone would not tell which
  // row was wrong.
  for (const Case& c : cases) EXPECT_EQ(FlightDuration(c.kind, c.pile), c.ms) << c.kind << " " << c.pile;

  // The factor depends on the speed: 100 is multiplied by 5, while 3 and 7 are multiplied by 8.
  // The sign of each component is kept.
  const GRVPoint scaled = ScaleFlightVelocity(GRVPoint{100, -100});
  EXPECT_EQ(scaled.v, 500);
  EXPECT_EQ(scaled.h, -500);
  const GRVPoint small = ScaleFlightVelocity(GRVPoint{3, -7});
  EXPECT_EQ(small.v, 24);
  EXPECT_EQ(small.h, -56);
}

TEST(Flights, PathsLeaveWithTheVelocityAndArriveAtRest) {
  // These tests run without the table fixture, so they set the card size that SmartInterpRect uses
  // for the width and height of its result.
  gTableState.cardWidth = 56;
  gTableState.cardHeight = 80;
  float ah, bh, ch, dh, av, bv, cv, dv;
  SolveParametricCubicSpline(GRVPoint{10, 20}, GRVPoint{310, 420}, GRVPoint{0, 0}, &ah, &bh, &ch, &dh, &av, &bv, &cv,
                             &dv);
  // With no velocity at either end the path is halfway at half time: (20 + 420) / 2 = 220 across
  // and (10 + 310) / 2 = 160 down.
  EXPECT_FLOAT_EQ(Cubic(ah, bh, ch, dh, 0.5f), 220.0f);
  EXPECT_FLOAT_EQ(Cubic(av, bv, cv, dv, 0.5f), 160.0f);
  GRVRect r;
  SmartInterpRect(0.0f, ah, bh, ch, dh, av, bv, cv, dv, &r);
  EXPECT_EQ(r, rect(10, 20, 90, 76));

  // Whatever the start velocity, the path ends on the target at rest.
  for (int v = -500; v <= 500; v += 125) {
    SolveParametricCubicSpline(GRVPoint{400, 7}, GRVPoint{13, 1333}, GRVPoint{static_cast<int16_t>(v),
                                                                               static_cast<int16_t>(-v)},
                               &ah, &bh, &ch, &dh, &av, &bv, &cv, &dv);
    // The coefficient c is the slope of the cubic at time 0, so it must equal the horizontal start
    // velocity, here -v.
    EXPECT_FLOAT_EQ(ch, static_cast<float>(-v));
    SmartInterpRect(1.0f, ah, bh, ch, dh, av, bv, cv, dv, &r);
    EXPECT_EQ(r.top, 13);
    EXPECT_EQ(r.left, 1333);
    // This is the slope at time 1, 3a + 2b + c, and zero means the card arrives at rest. The
    // tolerance allows for rounding in float.
    EXPECT_NEAR(3 * ah + 2 * bh + ch, 0.0f, 1e-3f);
    // A flying pile takes its height from the argument, since a run is taller than the single card
    // SmartInterpRect assumes.
    InterpPileRect(1.0f, ah, bh, ch, dh, av, bv, cv, dv, 200, &r);
    EXPECT_EQ(r.Height(), 200);
  }
}

TEST(Flights, AComputedThrowStartsAt40PixelsDeflectedBy45Degrees) {
  gTableState.cardWidth = 56;
  gTableState.cardHeight = 80;
  const GRVRect from = rect(100, 100, 180, 156);
  // A 40 pixel throw turned by 45 degrees has components of 40 * 0.707 = 28.3, kept as 28.
  // Sideways throws are turned upward, and the throw straight down further on is turned to the
  // right.
  const GRVPoint right = ComputedThrowVelocity(from, rect(100, 300, 180, 356));
  EXPECT_EQ(right.v, -28);
  EXPECT_EQ(right.h, 28);
  const GRVPoint left = ComputedThrowVelocity(from, rect(100, 0, 180, 56));
  EXPECT_EQ(left.v, -28);
  EXPECT_EQ(left.h, -28);
  const GRVPoint below = ComputedThrowVelocity(from, rect(300, 100, 380, 156));
  EXPECT_EQ(below.v, 28);
  EXPECT_EQ(below.h, 28);
}

TEST_F(CardDrawing, AFlightEndsExactlyOnItsTarget) {
  const GRVRect from = rect(20, 30, 100, 86);
  const GRVRect to = rect(300, 500, 380, 556);
  // The end position must not depend on how finely the clock cuts the flight. A step of 1000 is
  // longer than the longest duration checked above, 399 ms.
  for (uint32_t step : {1u, 7u, 1000u}) {
    game_test::useFakeClock(step);
    for (GRVPoint velocity : {GRVPoint{0, 0}, GRVPoint{100, -100}, GRVPoint{-40, 13}}) {
      // A clean buffer: the flight leaves nothing behind but the card.
      gTableBuffers.request.srcRect = gTableBuffers.images.offscreen2->bounds;
      gTableBuffers.request.drawingMode = kErase;
      gTableBuffers.images.offscreen2->Draw();
      FlyOneCard(12, 4, &from, &to, velocity, 2);
      // The same card drawn directly into the other buffer is the reference for what the flight
      // should leave on the target.
      gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
      DrawCard(12, 4, &to, 1);
      EXPECT_EQ(areaSum(gTableBuffers.images.offscreen2->image.pixmap, to),
                areaSum(gTableBuffers.images.offscreen1->image.pixmap, to))
          << step;
      gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
      // Takes the reference card away again, so the next turn draws it over bare table.
      DrawCard(0, 0, &to, 1);
    }
  }
}

TEST_F(CardDrawing, EachMoveKindGetsItsFlight) {
  // Static because a member function of a local class cannot use the automatic variables of the
  // function around it. It is cleared at once, since its contents outlive one run of the test.
  static std::vector<int16_t> flights;
  flights.clear();
  // Records flights through the sound the game asks for at each one, so the test sees the kind
  // without watching any pixels.
  struct : KVLApplication {
    void PlayFlyingSound(int16_t kind) override { flights.push_back(kind); }
  } flightSounds;
  game_test::ApplicationInUse inUse{flightSounds};
  PlayerFields().flyingCardsOn = 1;
  CGame& game = emptyKlondike();
  lay(game, 2, {card("KS")});
  // The seven lies under the run, so the run to be moved starts at card 2.
  lay(game, 3, {card("7d"), card("QH"), card("JC"), card("10H")});
  GRVRect place;
  game.GetPile(2)->GetCardRect(1, &place);

  // A card let go 5 pixels from its place comes back as a near return,
  // 20 pixels away as a far one.
  GRVRect near = place;
  // Both edges move by the same amount, so the card keeps its width and only its distance from
  // home changes.
  near.left = static_cast<int16_t>(near.left + 5);
  near.right = static_cast<int16_t>(near.right + 5);
  game.MoveCard(gVelocity, &near, 2, 1, 2, 0, kReturnCard);
  GRVRect far = place;
  far.top = static_cast<int16_t>(far.top + 20);
  far.bottom = static_cast<int16_t>(far.bottom + 20);
  game.MoveCard(gVelocity, &far, 2, 1, 2, 0, kReturnCard);
  EXPECT_EQ(flights, (std::vector<int16_t>{3, 0}));
  // Source and destination are the same pile here, so a return must neither lose the card nor add
  // a second one.
  EXPECT_EQ(game.CardCount(2), 1);

  // A run thrown by a click flies as a computed throw; kind 9 does not fly.
  flights.clear();
  GRVRect run;
  game.GetPile(3)->GetPileRect(&run);
  game.MoveSequenceOfCards(gVelocity, &run, 3, 2, 2, kDoubleClickMove);
  EXPECT_EQ(flights, (std::vector<int16_t>{4}));
  EXPECT_EQ(cardsOf(game, 2), (std::vector<game_test::Card>{card("KS"), card("QH"), card("JC"), card("10H")}));
  flights.clear();
  game.GetPile(2)->GetPileRect(&run);
  // Carries the run back from card 2 of pile 2, leaving the king there and putting the run on the
  // seven again.
  game.MoveSequenceOfCards(gVelocity, &run, 2, 2, 3, kDeckMove);
  EXPECT_TRUE(flights.empty());
  // After a run move every moved card is face up.
  for (const game_test::Card& c : cardsOf(game, 3)) EXPECT_TRUE(c.up);
}

}  // namespace

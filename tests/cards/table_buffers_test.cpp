// The table buffers' drawing modes, drawn into off-screen surfaces and
// compared with stored pictures and with the rules of each mode.
#include "cards/framework/grv_services.h"
#include "cards/game/card_game.h"
#include "cards/game/score_display.h"
#include "cards/game/stacks.h"
#include "cards/game/offscreen_views.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_state.h"
#include "tests/cards/cards_test_support.h"
#include "tests/cards/game_test_support.h"
#include "tests/cards/kvl_test_support.h"

#include <glib.h>
#include <gtest/gtest.h>

using cards_test::pixelAt;
using cards_test::setPixel;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 100;
// The face sheet is 13 of these cells wide and 12 high, 260 x 336 pixels. face() and faces() both
// rely on that grid.
constexpr int kCardW = 20;
constexpr int kCardH = 28;

// An off-screen view owning its image, filled pixel by pixel.
class FilledView : public GRVOffView {
 public:
  // Each pixel comes from a plain function of its position, so a test can call the same function
  // to get the expected colour at any point.
  FilledView(int width, int height, uint32_t (*colour)(int x, int y)) {
    InitOffscreenView(this, &image, static_cast<int16_t>(width), static_cast<int16_t>(height));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) setPixel(image.pixmap, x, y, colour(x, y));
    }
  }
  void DoDraw() override {}  // already filled
  GRVImage image;
};

// Squares of 10 pixels, so a background shifted by a few pixels gives other colours near the edges
// of the squares.
uint32_t checks(int x, int y) { return ((x / 10 + y / 10) % 2) ? 0x206040 : 0x308050; }
// Bands of the face sheet: normal, highlight 0, highlight 1; every cell
// its own shade.
uint32_t faces(int x, int y) {
  // Each band is four suits high, 4 x 28 = 112 pixels. The sheet's 336 rows therefore give bands 0
  // to 2, the range of base below.
  const int band = y / (4 * kCardH);
  // Column times 9 plus suit row times 50. For face(6, 2), column 5 and row 1, that is 45 + 50 =
  // 95.
  const int cell = (x / kCardW) * 9 + (y / kCardH) % 4 * 50;
  const uint32_t base[] = {0xC00000, 0x00C000, 0x0000C0};
  // The shift puts the cell's shade in a channel the band's base colour leaves empty: blue for the
  // red band, red for the green one, green for the blue one.
  return base[band] | static_cast<uint32_t>(cell) << (band == 0 ? 0 : band == 1 ? 16 : 8);
}
uint32_t back(int, int) { return 0x7030A0; }
// Changes along both axes, and over the 48 x 68 image both products stay within a byte (at most
// 235 and 201).
uint32_t pile(int x, int y) { return static_cast<uint32_t>((x * 5) << 16 | (y * 3) << 8 | 0x40); }
uint32_t frame(int x, int) { return x < 15 ? 0xFF8000 : 0x804000; }
uint32_t stripes(int, int y) { return (y / 4) % 2 ? 0xE0E000 : 0x606000; }

// Replaces the table's pictures with computed ones, sends single drawing requests to offscreen1
// and reads the pixels back with table(). The requests, images and sizes are all globals, which
// TearDown resets.
class TableModes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cards_test::startGtk());
    // The sizes come first, since the card mask and the off-screen surfaces are made from them;
    // with a window of 0 x 0 CreateOffscreen1 fails.
    gTableState.windowWidth = kWidth;
    gTableState.windowHeight = kHeight;
    gTableState.cardWidth = kCardW;
    gTableState.cardHeight = kCardH;
    gTableState.cardCurve = 8;
    SetUpCardMask();
    gTableBuffers.images.backgroundOffView = new FilledView(kWidth, kHeight, checks);
    gTableBuffers.images.cardsOffView = new FilledView(13 * kCardW, 12 * kCardH, faces);
    gTableBuffers.images.cardBackOffView = new FilledView(kCardW, kCardH, back);
    gTableBuffers.images.pileOffView = new FilledView(48, 68, pile);
    gTableBuffers.images.scoreIndentationOffView = new FilledView(30, 16, frame);
    ASSERT_EQ(CreateOffscreen1(), 0);
    ASSERT_EQ(CreateOffscreen2(), 0);
    gTableBuffers.images.movingPileOffView = new KVLOffscreen;
    // One card wide but as high as the table, so a request can take a tall strip out of it.
    InitOffscreenView(gTableBuffers.images.movingPileOffView, &gTableBuffers.images.movingPileOffView->image, kCardW,
                      kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kCardW; ++x)
        setPixel(gTableBuffers.images.movingPileOffView->image.pixmap, x, y, stripes(x, y));
    }
    UpdateOffscreenViews();
  }
  void TearDown() override {
    gTableBuffers.Reset();
    gTableState.Reset();
  }
  uint32_t table(int x, int y) { return pixelAt(gTableBuffers.images.offscreen1->image.pixmap, x, y); }
  // Fills in a request, draws it, and checks that mode and highlight fall back afterwards, so a
  // request is drawn once and a highlight can't leak into the next. The rectangles are not
  // cleared, and some modes write to destRect. Modes that need a picture number, score, stack or
  // region take it from other request fields, which the test must set before calling this.
  void request(int16_t mode, GRVRect src, GRVRect dst, int16_t hilite = kHiliteNormal) {
    gTableBuffers.request.drawingMode = mode;
    gTableBuffers.request.srcRect = src;
    gTableBuffers.request.destRect = dst;
    gTableBuffers.request.hiliteMode = hilite;
    gTableBuffers.images.offscreen1->Draw();
    EXPECT_EQ(gTableBuffers.request.drawingMode, 0);
    EXPECT_EQ(gTableBuffers.request.hiliteMode, kHiliteNormal);
  }
  // The cell of a face in the sheet.
  static GRVRect face(int value, int suit) {
    // Values and suits count from 1, and GRVRect lists top and left first. face(6, 2) is top 28,
    // left 100, bottom 56, right 120.
    return GRVRect{static_cast<int16_t>((suit - 1) * kCardH), static_cast<int16_t>((value - 1) * kCardW),
                   static_cast<int16_t>(suit * kCardH), static_cast<int16_t>(value * kCardW)};
  }
  // Takes left before top, the reverse of GRVRect's own order: at(28, 4) is top 4, left 28, bottom
  // 32, right 48.
  static GRVRect at(int left, int top, int width = kCardW, int height = kCardH) {
    return GRVRect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + height),
                   static_cast<int16_t>(left + width)};
  }
};

TEST_F(TableModes, ASceneOfEveryModeMatchesItsPicture) {
  const GRVRect whole = at(0, 0, kWidth, kHeight);
  EXPECT_EQ(table(0, 0), checks(0, 0));  // the first coat is the background
  request(kDrawCardFace, face(1, 1), at(4, 4));
  request(kDrawCardFace, face(13, 4), at(28, 4), kHiliteBand0);
  request(kDrawCardFace, face(7, 2), at(52, 4), kHiliteBand1);
  request(kDrawCardBack, at(0, 0), at(76, 4));
  request(kDrawCardBack, at(0, 0), at(100, 4), kHiliteBand1);  // draws nothing
  request(kDrawCardFace, face(2, 3), at(124, 4, 30, 40));     // scaled into a larger place
  GRVColor blue{0, 0, 0xFFFF};
  // The colour belongs to the surface, not to the request, so it stays in force until it is set
  // again for the blend below.
  gTableBuffers.images.offscreen1->SetForeColor(&blue);
  // This mode paints the source rectangle; the destination is only a filler here.
  request(kPaintRect, at(4, 40, 50, 30), at(0, 0));
  request(kEraseCardShape, at(10, 42), at(10, 42));
  request(kPaintWhite, at(0, 0), at(60, 40, 10, 10));
  request(kDrawEmptyPile, at(0, 0, 48, 68), at(76, 40));
  request(kDrawScoreFrame, at(0, 0), at(100, 40, 40, 20));
  // Order matters where places overlap: this card covers a corner of the score frame, just as the
  // erased card shape cuts into the blue rectangle.
  request(kDrawGreyedCard, face(5, 4), at(124, 50));
  // Takes 40 rows from row 10 of the strip. Placed at 70 they would reach 110, so the table's edge
  // at 100 cuts off the last ten.
  request(kDrawMovingPile, at(0, 10, kCardW, 40), at(4, 70, kCardW, 40));
  GRVRegion spot;
  GRVRound round{at(40, 74, 16, 16), 16, 16};
  spot.Set(&round);
  // The request keeps only the address, so spot has to live until the request has been drawn.
  gTableBuffers.request.blendHiliteRgn = &spot;
  GRVColor red{0xFFFF, 0, 0};
  gTableBuffers.images.offscreen1->SetForeColor(&red);
  request(kPaintBlendRgn, at(0, 0), at(0, 0));
  request(kErase, at(60, 80, 20, 10), at(0, 0));
  // One stored picture covers the whole scene, so adding, moving or reordering a request above
  // changes what it has to contain.
  EXPECT_EQ(kvl_test::compareWithGolden(gTableBuffers.images.offscreen1->image.pixmap, "table_modes.png"), "");
  (void)whole;
}

TEST_F(TableModes, HighlightBandsLieFourAndEightCardHeightsLower) {
  const GRVRect place = at(30, 30);
  // The middle of the card lies well away from the mask's rounded corners, and with equal sizes it
  // maps straight to the middle of the cell.
  const int cx = place.left + kCardW / 2;
  const int cy = place.top + kCardH / 2;
  const GRVRect cell = face(6, 2);
  const int sx = cell.left + kCardW / 2;
  const int sy = cell.top + kCardH / 2;
  request(kDrawCardFace, cell, place);
  EXPECT_EQ(table(cx, cy), faces(sx, sy));
  request(kDrawCardFace, cell, place, kHiliteBand0);
  // The sample at row 42 of the sheet moves to 42 + 112 = 154, in the second band; below it moves
  // to 42 + 224 = 266, in the third.
  EXPECT_EQ(table(cx, cy), faces(sx, sy + 4 * kCardH));
  request(kDrawCardFace, cell, place, kHiliteBand1);
  EXPECT_EQ(table(cx, cy), faces(sx, sy + 8 * kCardH));
  // Through the card mask: the corner stays the table.
  EXPECT_EQ(table(place.left, place.top), checks(place.left, place.top));
}

TEST_F(TableModes, ACardBackWithAHighlightDrawsNothing) {
  request(kDrawCardBack, at(0, 0), at(50, 50), kHiliteBand0);
  EXPECT_EQ(table(60, 60), checks(60, 60));
  // The same request without a highlight does change the pixel, which shows that the highlight
  // alone held the first one back.
  request(kDrawCardBack, at(0, 0), at(50, 50));
  EXPECT_EQ(table(60, 60), back(0, 0));
}

TEST_F(TableModes, EmptyPileTouchesOnlyTheFourPixelRing) {
  const GRVRect place = at(60, 20, 30, 40);
  request(kDrawEmptyPile, at(0, 0, 48, 68), place);
  for (int y = place.top; y < place.bottom; ++y) {
    for (int x = place.left; x < place.right; ++x) {
      // The ring keeps its 4 pixels although the 48 x 68 picture goes into a 30 x 40 place.
      // Across, pixels 60 to 63 and 86 to 89 belong to it, 64 to 85 do not.
      const bool ring = x < place.left + 4 || x >= place.right - 4 || y < place.top + 4 || y >= place.bottom - 4;
      if (ring) {
        EXPECT_NE(table(x, y), checks(x, y)) << x << "," << y;
      } else {
        EXPECT_EQ(table(x, y), checks(x, y)) << x << "," << y;
      }
    }
  }
}

TEST_F(TableModes, MasksInstalledAndRestored) {
  GRVRect small = at(10, 10, 20, 20);
  // The region must be filled before kInstallMask is requested, as the mode takes its mask from
  // here.
  gTableBuffers.newMask.Set(&small);
  request(kInstallMask, at(0, 0), at(0, 0));
  GRVColor white{0xFFFF, 0xFFFF, 0xFFFF};
  gTableBuffers.images.offscreen1->SetForeColor(&white);
  // Asks for the whole table, so whatever stays unpainted was held back by the mask: x = 15 lies
  // inside 10 to 29, x = 35 outside.
  request(kPaintRect, at(0, 0, kWidth, kHeight), at(0, 0));
  EXPECT_EQ(table(15, 15), 0xFFFFFFu);
  EXPECT_EQ(table(35, 15), checks(35, 15));
  request(kRestoreMask, at(0, 0), at(0, 0));
  // The same paint again, now reaching the pixel it could not reach before.
  request(kPaintRect, at(0, 0, kWidth, kHeight), at(0, 0));
  EXPECT_EQ(table(35, 15), 0xFFFFFFu);
}

TEST_F(TableModes, OffscreenCopiesAndTheGamesOwnDrawings) {
  GRVColor red{0xFFFF, 0, 0};
  gTableBuffers.images.offscreen2->SetForeColor(&red);
  GRVRect all = at(0, 0, kWidth, kHeight);
  gTableBuffers.images.offscreen2->Paint(&all);
  // The two surfaces have the same size but the copy moves: pixels 10 to 14 land on 100 to 104, so
  // 102 turns red and 106 keeps the table.
  request(kCopyFromOffscreen2, at(10, 10, 5, 5), at(100, 80, 5, 5));
  EXPECT_EQ(table(102, 82), 0xFF0000u);
  EXPECT_EQ(table(106, 82), checks(106, 82));

  // Mode 8 is the game's score box showing gTableBuffers.request.scoreToDraw (nothing without
  // a game); mode 28 the stack's own drawing, outlined.
  cards_test::KitData kit;
  // Takes a copy of the area around the score box at 10, 10 so that whole drawings can be compared
  // before and after.
  auto box = [this] {
    std::vector<uint32_t> pixels;
    for (int y = 7; y < 53; ++y)
      for (int x = 7; x < 97; ++x) pixels.push_back(table(x, y));
    return pixels;
  };
  const std::vector<uint32_t> plain = box();
  gTableBuffers.request.scoreToDraw = 321;
  request(kDrawScore, at(0, 0), at(0, 0));
  EXPECT_EQ(box(), plain);
  CGame game;
  game.scoreLeft = 10;
  game.scoreTop = 10;
  gGame = &game;
  request(kDrawScore, at(0, 0), at(0, 0));
  EXPECT_EQ(gTableState.scoreRect, ScoreBoxAt(10, 10));
  const std::vector<uint32_t> drawn = box();
  EXPECT_NE(drawn, plain);
  // Another number must change the pixels and the same number must bring them back exactly, which
  // ties the earlier drawing to scoreToDraw and not just to some box.
  game.ReallyDrawScore(320);
  EXPECT_NE(box(), drawn);
  game.ReallyDrawScore(321);
  EXPECT_EQ(box(), drawn);
  // game is a local object, so the global must let go of it before the test ends.
  gGame = nullptr;

  CStack stack;
  GRVRect first = at(110, 40);
  gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
  stack.IPile(&first, 0, 0, 4);
  GRVColor white{0xFFFF, 0xFFFF, 0xFFFF};
  gTableBuffers.images.offscreen1->SetForeColor(&white);
  // White occurs nowhere in the background, so a pixel still white was not touched and one showing
  // the checks was cleared by the stack.
  request(kPaintRect, at(100, 30, 40, 50), at(0, 0));
  // A stack names itself only while its own drawing runs.
  EXPECT_EQ(gTableBuffers.request.theStack, nullptr);
  request(kDrawStack, at(0, 0), at(0, 0));  // no stack: nothing
  EXPECT_EQ(table(111, 41), 0xFFFFFFu);
  gTableBuffers.request.theStack = &stack;
  request(kDrawStack, at(0, 0), at(0, 0));
  // The stack is local too, so the request must not keep its address.
  gTableBuffers.request.theStack = nullptr;
  // The empty stack's place is cleared and outlined with the pile ring.
  EXPECT_EQ(table(120, 54), checks(120, 54));
  // One pixel in from the place's corner, within the pile ring: neither the white paint nor the
  // bare background.
  EXPECT_NE(table(111, 41), 0xFFFFFFu);
  EXPECT_NE(table(111, 41), checks(111, 41));
}

// GLib's print handler is a plain function without user data, so the captured text has to be
// collected in a global.
std::string gPrinted;
void capturePrint(const gchar* text) { gPrinted += text; }

TEST_F(TableModes, UnsetAndUnknownModesOnlyTrace) {
  const std::vector<uint8_t> before = [&] {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) bytes.push_back(static_cast<uint8_t>(table(x, y)));
    return bytes;
  }();
  bDebugMessages = 1;
  gPrinted.clear();
  GPrintFunc old = g_set_print_handler(capturePrint);
  request(kModeUnset, at(0, 0, kWidth, kHeight), at(0, 0, kWidth, kHeight));
  request(99, at(0, 0, kWidth, kHeight), at(0, 0, kWidth, kHeight));
  request(kDrawNothing, at(0, 0, kWidth, kHeight), at(0, 0, kWidth, kHeight));
  // Put back before the checks, so later output goes to the usual handler again.
  g_set_print_handler(old);
  bDebugMessages = 0;
  // Three requests but two messages: kDrawNothing is a valid mode and stays silent.
  EXPECT_EQ(gPrinted, "drawing mode wasn't set\nthat drawing mode isn't supported yet.\n");
  std::vector<uint8_t> after;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) after.push_back(static_cast<uint8_t>(table(x, y)));
  EXPECT_EQ(after, before);
}

TEST_F(TableModes, CentredPicturesReplaceTheDestination) {
  cards_test::KitData kit;
  // The help button's picture is 40 x 20.
  gTableBuffers.request.pictID = 8104;
  request(kDrawCentredPicture, at(0, 0), at(20, 20, 100, 60));
  // The destination is narrowed to the picture, centred: left 20 + (100 - 40) / 2 = 50, top 20 +
  // (60 - 20) / 2 = 40.
  EXPECT_EQ(gTableBuffers.request.destRect, at(50, 40, 40, 20));
  // Through its mask: the transparent corners leave the table.
  gTableBuffers.request.pictID = 8100;  // 40 x 25, round corners
  // The place is exactly as large as the picture, so centring leaves it unchanged and the corner
  // and middle pixels below can be read directly.
  request(kDrawButtonPicture, at(0, 0), at(100, 60, 40, 25));
  EXPECT_EQ(gTableBuffers.request.destRect, at(100, 60, 40, 25));
  EXPECT_EQ(table(100, 60), checks(100, 60));
  EXPECT_NE(table(120, 72), checks(120, 72));
  // A picture that does not exist leaves the destination as it was.
  gTableBuffers.request.pictID = 31999;
  request(kDrawCentredPicture, at(0, 0), at(1, 2, 3, 4));
  EXPECT_EQ(gTableBuffers.request.destRect, at(1, 2, 3, 4));
}

// Has no fixture, so it sets and clears the globals itself. It first fails on an empty window,
// then lets AllocateEverything step down through the window sizes with two stand-alone
// applications whose background can't be made at some or all of them.
TEST(OffscreenViews, CreationFailsCleanlyAndShrinksTheWindow) {
  ASSERT_TRUE(cards_test::startGtk());
  gErrorCode = 0;
  gTableState.windowWidth = 0;
  gTableState.windowHeight = 0;
  EXPECT_EQ(CreateOffscreen1(), kGRVOutOfMemory);
  EXPECT_EQ(gTableBuffers.images.offscreen1, nullptr);
  gErrorCode = 0;

  // The background cannot be made above size 2: the window steps down.
  static std::vector<int16_t> tried;
  tried.clear();
  struct : KVLApplication {
    GRVErr CreateBackgroundOffView() override {
      tried.push_back(gTableState.windowSize);
      if (gTableState.windowSize > 2) {
        SetErrorCode(kGRVOutOfMemory);
        return kGRVOutOfMemory;
      }
      return CreatePlainBackgroundOffView();
    }
  } smallBackgroundsOnly;
  {
    game_test::ApplicationInUse inUse{smallBackgroundsOnly};
    gTableState.windowSize = 5;
    // The window is still 0 x 0 from the check above, so the measures must be derived from size 5
    // first.
    SetSizeGlobalsFromWindowSize();
    EXPECT_EQ(AllocateEverything(), 0);
    EXPECT_EQ(tried, (std::vector<int16_t>{5, 4, 3, 2}));
    EXPECT_EQ(gTableState.windowSize, 2);
    EXPECT_EQ(gTableState.windowWidth, 636);
    ASSERT_NE(gTableBuffers.images.offscreen1, nullptr);
    // Height before width, as GRVRect gives bottom before right: 636 wide and 340 high.
    EXPECT_EQ(gTableBuffers.images.offscreen1->bounds, (GRVRect{0, 0, 340, 636}));
    EXPECT_EQ(gTableBuffers.images.offscreen2->bufferNumber, 1);
    // Sizes 5, 4 and 3 each reported an error through SetErrorCode; once size 2 fits, none of it
    // may be left.
    EXPECT_EQ(gErrorCode, 0);
  }

  // Failing everywhere ends at size 1.
  struct : KVLApplication {
    GRVErr CreateBackgroundOffView() override { return kGRVOutOfMemory; }
  } noBackground;
  {
    game_test::ApplicationInUse inUse{noBackground};
    gTableState.windowSize = 3;
    // Steps from 3 down to 1 and stops there with an error of its own, not with the one the
    // background returned.
    EXPECT_EQ(AllocateEverything(), kNoWindowSizeFits);
    EXPECT_EQ(gTableState.windowSize, 1);
  }
  DisposeAllTheOffscreenStuff();
  EXPECT_EQ(gTableBuffers.images.offscreen1, nullptr);
  EXPECT_EQ(gTableBuffers.images.backgroundOffView, nullptr);
  gTableState.windowSize = -1;
}

TEST(OffscreenViews, ColoursAndCardMask) {
  SetUpColors();
  EXPECT_EQ(gMyRedColor, (GRVColor{50000, 4000, 0}));
  EXPECT_EQ(gMyExtraLightGrayColor, (GRVColor{53000, 53000, 53000}));
  // A card size other than the fixture's, so the mask has to follow the current globals.
  gTableState.cardWidth = 38;
  gTableState.cardHeight = 53;
  gTableState.cardCurve = 8;
  SetUpCardMask();
  EXPECT_EQ(gTableBuffers.cardMaskRgn.bounds, (GRVRect{0, 0, 53, 38}));
  // Contains takes x before y. The curve cuts off the corner pixel, while the middle of the card
  // and the middle of its left edge stay inside, so the mask is rounded only at the corners.
  EXPECT_FALSE(gTableBuffers.cardMaskRgn.Contains(0, 0));
  EXPECT_TRUE(gTableBuffers.cardMaskRgn.Contains(19, 26));
  EXPECT_TRUE(gTableBuffers.cardMaskRgn.Contains(0, 26));
}

}  // namespace

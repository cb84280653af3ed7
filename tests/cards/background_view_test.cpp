// Painting the table background: the gradient's rows, patterns tiled from
// the top-left corner, pictures stretched once, goldens of each kind, and
// the plain table whenever nothing can be painted.
#include "cards/app/background_manager.h"
#include "cards/app/background_view.h"
#include "cards/app/kvl_program.h"
#include "cards/app/players.h"
#include "cards/framework/grv_image.h"
#include "cards/framework/grv_services.h"
#include "cards/game/offscreen_views.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_state.h"
#include "tests/cards/background_test_support.h"
#include "tests/cards/cards_test_support.h"
#include "tests/cards/game_test_support.h"
#include "tests/cards/kvl_test_support.h"

#include <gtest/gtest.h>

#include <memory>

using cards_test::pixelAt;

namespace {

// Keeps the high byte of each 16-bit component and packs them as 0xRRGGBB: {0x1000, 0x2000,
// 0x6000} becomes 0x102060.
uint32_t rgbOf(const GRVColor& c) {
  return (uint32_t{c.red} >> 8) << 16 | (uint32_t{c.green} >> 8) << 8 | uint32_t{c.blue} >> 8;
}

const uint32_t kPlain = rgbOf(kPlainTableColor);

TEST(Gradients, EachRowAddsTheTruncatedStep) {
  // The step is the difference divided by the number of rows, cut to a whole number: 0xFFFF / 256
  // is 255 for red and 0x8000 / 256 is 128 for green. Row 255 therefore holds 255 * 255 = 0xFE01
  // and 128 * 255 = 0x7F80, so the last row stops short of the bottom colour.
  const std::vector<GRVColor> column = GradientColumn({0, 0, 0}, {0xFFFF, 0x8000, 0}, 256);
  ASSERT_EQ(column.size(), 256u);
  EXPECT_EQ(column[0].red, 0);
  EXPECT_EQ(column[1].red, 255);
  EXPECT_EQ(column[1].green, 128);
  EXPECT_EQ(column[255].red, 0xfe01);
  EXPECT_EQ(column[255].green, 0x7f80);
  EXPECT_EQ(column[255].blue, 0);

  const struct {
    GRVColor top;
    GRVColor bottom;
    int rows;
    GRVColor last;
  } cases[] = {
      // A difference smaller than the rows keeps the component flat.
      {{0x10, 0x8000, 0x20}, {0x20, 0x8000, 0x10}, 256, {0x10, 0x8000, 0x20}},
      // Downwards: the step is negative, truncated toward zero.
      {{0xFFFF, 0, 0}, {0, 0, 0}, 3, {0x5555, 0, 0}},
      {{0, 0, 0}, {300, 300, 300}, 1, {0, 0, 0}},
  };
  // In the downward case the step is -65535 / 3 = -21845, and two steps from 0xFFFF leave 0x5555.
  // A single row is simply the top colour.
  for (const auto& c : cases) {
    const std::vector<GRVColor> rows = GradientColumn(c.top, c.bottom, c.rows);
    ASSERT_EQ(rows.size(), static_cast<size_t>(c.rows));
    EXPECT_EQ(rows.back().red, c.last.red);
    EXPECT_EQ(rows.back().green, c.last.green);
    EXPECT_EQ(rows.back().blue, c.last.blue);
  }
  // No rows must be answered before the step is worked out, which would divide by zero.
  EXPECT_TRUE(GradientColumn({0, 0, 0}, {1, 1, 1}, 0).empty());
}

TEST(Tiles, APatternCoversTheAreaFromItsTopLeftCorner) {
  // The area is 70 high and 100 wide, as rect takes top, left, bottom, right. Two tiles of 64 are
  // needed each way, listed across first and then down. They keep their full size and overhang the
  // area, to 128 both ways, so cutting them off is left to the painting.
  const std::vector<GRVRect> places = TilePlaces(64, 64, cards_test::rect(0, 0, 70, 100));
  ASSERT_EQ(places.size(), 4u);
  const GRVRect expected[] = {cards_test::rect(0, 0, 64, 64), cards_test::rect(0, 64, 64, 128),
                              cards_test::rect(64, 0, 128, 64), cards_test::rect(64, 64, 128, 128)};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(places[i].top, expected[i].top);
    EXPECT_EQ(places[i].left, expected[i].left);
    EXPECT_EQ(places[i].bottom, expected[i].bottom);
    EXPECT_EQ(places[i].right, expected[i].right);
  }
  // A tile with a zero side gives no places, since stepping by zero would never reach the edge of
  // the area.
  EXPECT_TRUE(TilePlaces(0, 64, cards_test::rect(0, 0, 70, 100)).empty());
}

class BackgroundPainting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cards_test::startGtk());
    // Builds the lists from the kit's pictures. A test that changes a picture afterwards has to
    // call this again.
    gBGManager.IBGManager();
  }
  void TearDown() override { gTableState.windowSize = -1; }

  // A background view of width x height, painted with the player's choice.
  std::unique_ptr<BackgroundOffView> paint(int width, int height, int16_t kind, const std::string& name) {
    // Draw takes its choice from gPlayer and not from arguments, so a fall-back during painting
    // also changes these two fields.
    gPlayer->backgroundKind = kind;
    gPlayer->backgroundName = name;
    BackgroundOffView* view = nullptr;
    // An EXPECT, because an ASSERT cannot be used in a function that returns a value. The view
    // comes back as a raw pointer that the caller owns, and the unique_ptr below takes it over.
    EXPECT_EQ(CreateImageView(&view, static_cast<int16_t>(width), static_cast<int16_t>(height)), 0);
    view->Draw();
    return std::unique_ptr<BackgroundOffView>(view);
  }
  static bool allPixels(BackgroundOffView& view, uint32_t rgb) {
    for (int y = 0; y < view.bounds.bottom; ++y) {
      for (int x = 0; x < view.bounds.right; ++x) {
        if (pixelAt(view.image.pixmap, x, y) != rgb) return false;
      }
    }
    return true;
  }
  // The picture of a pixmap id as the table loads it.
  static cairo_surface_t* loaded(int id) {
    cairo_surface_t* pixels = nullptr;
    cairo_surface_t* mask = nullptr;
    EXPECT_TRUE(GRVLoadPictureFile(GRVPixmapPath(static_cast<int16_t>(id)).c_str(), &pixels, &mask));
    if (mask) cairo_surface_destroy(mask);
    return pixels;
  }

  // The order matters: inUse refers to program and so must follow it, and data comes first so that
  // the preferences file and player outlast both when the members are destroyed in reverse.
  background_test::BackgroundData data;
  KVLProgram program;
  game_test::ApplicationInUse inUse{program};
};

TEST_F(BackgroundPainting, APatternIsTiledFromTheTopLeftCorner) {
  auto view = paint(100, 70, kPatternBackground, "Weave");
  EXPECT_EQ(gTableState.bgError, 0);
  cairo_surface_t* tile = loaded(6001);
  ASSERT_EQ(cairo_image_surface_get_width(tile), 64);
  int differing = 0;
  for (int y = 0; y < 70; ++y) {
    // Pixel (64, 0) must equal the tile's (0, 0), and (99, 69) its (35, 5). Counting the
    // differences gives one failure instead of up to 7000.
    for (int x = 0; x < 100; ++x) differing += pixelAt(view->image.pixmap, x, y) != pixelAt(tile, x % 64, y % 64);
  }
  EXPECT_EQ(differing, 0);
  cairo_surface_destroy(tile);
}

TEST_F(BackgroundPainting, APictureWiderThanHighIsStretchedOnce) {
  // Blocks of 40 x 30 in two colours make a shift or a wrong scale visible. At 641 x 480 it is
  // wider than high and so counts as a picture.
  data.putPicture(6006, background_test::xpm(641, 480, [](int x, int y) {
                    return ((x / 40 + y / 30) % 2) ? 0x2040A0u : 0xE0C060u;
                  }));
  gBGManager.IBGManager();
  ASSERT_EQ(gBGManager.pictures.size(), 1u);
  auto view = paint(100, 70, kPictureBackground, "Clouds");
  EXPECT_EQ(gTableState.bgError, 0);
  cairo_surface_t* picture = loaded(6006);
  cards_test::OffscreenCanvas expected(100, 70);
  // The whole picture is squeezed into 100 x 70 without keeping its proportions. Using the same
  // blit for the expected image leaves only the choice of rectangles under test.
  StretchBlit(expected.image.pixmap, nullptr, picture, 0, 0, 641, 480, 0, 0, 100, 70);
  EXPECT_EQ(kvl_test::differingPixels(view->image.pixmap, expected.image.pixmap, 100, 70), 0);
  cairo_surface_destroy(picture);
}

TEST_F(BackgroundPainting, AGradientRunsFromTopToBottomAcrossTheWidth) {
  auto view = paint(40, 256, kGradientBackground, "Evening");
  EXPECT_EQ(gTableState.bgError, 0);
  // With a view 256 high, each row of the column matches one line of pixels. The colours are those
  // of the kit's "Evening" text, and the left and right edges are both checked, so a gradient that
  // stops short of the width would show.
  const std::vector<GRVColor> column = GradientColumn({0x1000, 0x2000, 0x6000}, {0x6000, 0x8000, 0xc000}, 256);
  for (int y : {0, 1, 100, 255}) {
    for (int x : {0, 39}) EXPECT_EQ(pixelAt(view->image.pixmap, x, y), rgbOf(column[static_cast<size_t>(y)])) << y;
  }
  // The helper view used while painting must be gone afterwards.
  EXPECT_EQ(gGradOffView, nullptr);
}

TEST_F(BackgroundPainting, GoldensOfAPatternAGradientAndThePicture) {
  gTableState.windowSize = 2;
  // Turns windowSize into the size globals. It has to come before CreateBackgroundOffView, which
  // is given no size of its own.
  SetSizeGlobalsFromWindowSize();
  const struct {
    int16_t kind;
    const char* name;
    const char* golden;
  } cases[] = {{kPatternBackground, "Wood Grain", "background_pattern.png"},
               {kGradientBackground, "Lagoon", "background_gradient.png"},
               {kPictureBackground, "Clouds", "background_picture.png"}};
  for (const auto& c : cases) {
    gPlayer->backgroundKind = c.kind;
    gPlayer->backgroundName = c.name;
    ASSERT_EQ(CreateBackgroundOffView(), 0);
    gTableBuffers.images.backgroundOffView->Draw();
    EXPECT_EQ(gTableState.bgError, 0);
    EXPECT_EQ(kvl_test::compareWithGolden(gTableBuffers.images.backgroundOffView->Image()->pixmap, c.golden), "")
        << c.name;
    delete gTableBuffers.images.backgroundOffView;
    // Cleared after the delete so that the next round, and whatever runs after the test, does not
    // meet a dangling pointer.
    gTableBuffers.images.backgroundOffView = nullptr;
  }
}

TEST_F(BackgroundPainting, ANameNoLongerThereFallsBackToTheFirstPattern) {
  // No gradient is called "Gone", so the fall-back leaves the gradients altogether, and the result
  // must match "Weave" pixel for pixel.
  auto view = paint(64, 64, kGradientBackground, "Gone");
  auto weave = paint(64, 64, kPatternBackground, "Weave");
  EXPECT_EQ(kvl_test::differingPixels(view->image.pixmap, weave->image.pixmap, 64, 64), 0);
  EXPECT_EQ(gPlayer->backgroundKind, kPatternBackground);
  EXPECT_EQ(gPlayer->backgroundName, "Weave");
}

TEST_F(BackgroundPainting, WithoutABackgroundTheTableIsPlain) {
  // No backgrounds at all.
  gBGManager.FREE();
  {
    // Lives only inside this block, so it catches just the message of this one painting.
    kvl_test::OutputCapture output;
    auto view = paint(50, 40, kRandomBackground, "Random Any Type");
    EXPECT_EQ(gTableState.bgError, 15);
    EXPECT_TRUE(output.contains("Couldn't read in background - Random Any Type"));
    EXPECT_TRUE(allPixels(*view, kPlain));
  }
  // A picture that names a size but cannot be read.
  data.putPicture(6001, background_test::xpmHeader(64, 64));
  gBGManager.IBGManager();
  auto unreadable = paint(50, 40, kPatternBackground, "Weave");
  EXPECT_EQ(gTableState.bgError, 15);
  EXPECT_TRUE(allPixels(*unreadable, kPlain));
  // Before there is a player there is nothing to paint but the plain table.
  CPlayer* player = gPlayer;
  gPlayer = nullptr;
  BackgroundOffView* view = nullptr;
  ASSERT_EQ(CreateImageView(&view, 20, 20), 0);
  view->Draw();
  // Having no player is not an error. The 15 left by the painting before must be cleared by Draw
  // too.
  EXPECT_EQ(gTableState.bgError, 0);
  EXPECT_TRUE(allPixels(*view, kPlain));
  delete view;
  gPlayer = player;
}

TEST_F(BackgroundPainting, NothingIsPaintedForAnEmptyGradientOrOneWithoutItsText) {
  auto view = paint(30, 30, kPatternBackground, "Weave");
  const uint32_t before = pixelAt(view->image.pixmap, 5, 5);
  GRVColor top{0, 0, 0};
  GRVColor bottom{0xFFFF, 0xFFFF, 0xFFFF};
  // Top and bottom are both 10, so the area has no rows. DoGradient must return before it makes
  // its helper view or touches a pixel.
  GRVRect flat = cards_test::rect(10, 0, 10, 30);
  view->DoGradient(&top, &bottom, &flat);
  EXPECT_EQ(gGradOffView, nullptr);
  EXPECT_EQ(pixelAt(view->image.pixmap, 5, 5), before);
  // A gradient entry whose text is gone.
  gBGManager.gradients[0].resourceID = 10999;
  gPlayer->backgroundKind = kGradientBackground;
  gPlayer->backgroundName = gBGManager.gradients[0].name;
  view->Draw();
  EXPECT_EQ(gTableState.bgError, 0);
  EXPECT_EQ(pixelAt(view->image.pixmap, 5, 5), before);
}

}  // namespace

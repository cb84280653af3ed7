// The seven window sizes: the closest size to a request, the largest that
// fits a screen, and applying a size to the window.
#include "cards/app/kvl_window.h"
#include "cards/game/table_state.h"
#include "tests/cards/cards_test_support.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace {

// Sizes run from 1 to 7, and the closest one is returned even for requests far outside the table:
// 5000 x 5000 gives 7 and 0 x 1 gives 1. On a tie the lower number wins: 636 x 370 lies 30 from
// the heights 340 and 400.
TEST(WindowSizes, ClosestSize) {
  struct Case {
    int width, height, size;
  };
  const Case cases[] = {
      {636, 370, 2},    // sizes 2 and 3 are both 30 away: the smaller wins
      {800, 500, 4},  {5000, 5000, 7}, {508, 302, 1}, {636, 400, 3},
      {1000, 625, 5}, {1210, 740, 6},  {1460, 850, 7}, {0, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KVLWindow::GetClosestSize(static_cast<int16_t>(c.width), static_cast<int16_t>(c.height)), c.size)
        << c.width << " x " << c.height;
  }
}

// Both dimensions must fit, and an exact match counts: 800 x 600 takes size 4, which is 800 wide.
// A screen 1459 wide misses size 7 by one pixel and gets 6, however tall it is. Size 1 is the
// floor, even where it overflows the screen.
TEST(WindowSizes, LargestSizeThatFitsTheScreen) {
  struct Case {
    int width, height, size, windowWidth, windowHeight;
  };
  const Case cases[] = {
      {1024, 768, 5, 1000, 625}, {640, 480, 3, 636, 400}, {320, 200, 1, 508, 302},  // too small even for 1
      {1280, 1024, 6, 1210, 740}, {1600, 1200, 7, 1460, 850}, {800, 600, 4, 800, 500},
      {1459, 2000, 6, 1210, 740},
  };
  for (const Case& c : cases) {
    Rect screen;
    SetRect(&screen, 0, 0, c.width, c.height);  // left, top, right, bottom
    Rect result;
    // Starts at 0, which is no valid size, so a call that left it unset would fail the check.
    int16_t size = 0;
    KVLWindow::CalculatePerfectDocumentSize(screen, &result, &size);
    EXPECT_EQ(size, c.size) << c.width << " x " << c.height;
    EXPECT_EQ(result.a, 0);
    EXPECT_EQ(result.b, 0);
    EXPECT_EQ(result.c, c.windowWidth);
    EXPECT_EQ(result.d, c.windowHeight);
  }
  // A screen that does not start at the origin counts by its extent.
  Rect offset;
  // The extent is 1124 - 100 = 1024 by 818 - 50 = 768, the same as the first case above.
  SetRect(&offset, 100, 50, 1124, 818);
  Rect result;
  int16_t size = 0;
  KVLWindow::CalculatePerfectDocumentSize(offset, &result, &size);
  EXPECT_EQ(size, 5);
}

TEST(WindowSizes, DimensionsAndCardSizes) {
  // Each row holds window width, window height, card width and card height, with size n in row n -
  // 1. Sizes 2 and 3 share the width and the cards and differ only in height.
  const int expected[7][4] = {{508, 302, 38, 53},  {636, 340, 48, 68},   {636, 400, 48, 68},  {800, 500, 56, 80},
                              {1000, 625, 72, 100}, {1210, 740, 90, 125}, {1460, 850, 108, 150}};
  for (int16_t size = 1; size <= 7; ++size) {
    GRVPoint d = KVLWindow::DimensionsOfWindowSize(size);
    EXPECT_EQ(d.h, expected[size - 1][0]);
    EXPECT_EQ(d.v, expected[size - 1][1]);
    EXPECT_EQ(WindowSizeOf(size).cardWidth, expected[size - 1][2]);
    EXPECT_EQ(WindowSizeOf(size).cardHeight, expected[size - 1][3]);
  }
  EXPECT_STREQ(WindowSizeOf(5).label, "1024 x 768");
}

// Gives each test a window with a drawing area. The sizes under test are written to the global
// gTableState, so SetUp clears it first and any value found later comes from the test itself.
class WindowSizeOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cards_test::startGtk());
    window.Init(0);
    area = gtk_drawing_area_new();
    gtk_container_add(GTK_CONTAINER(window.window), area);
    window.SetDrawingArea(area);
    gTableState.windowSize = -1;
    gTableState.windowWidth = gTableState.windowHeight = gTableState.cardWidth = gTableState.cardHeight = 0;
  }
  void TearDown() override {
    // Destroying the top-level window also destroys the drawing area inside it.
    gtk_widget_destroy(window.window);
    gTableState.windowSize = -1;
  }
  KVLWindow window;
  GtkWidget* area = nullptr;
};

TEST_F(WindowSizeOnScreen, FixWindowSizeSetsTheGlobalsAndTheDrawingArea) {
  // FixWindowSize takes the size number from this global, so it has to be set before the call.
  gTableState.windowSize = 4;
  window.FixWindowSize();
  EXPECT_EQ(gTableState.windowWidth, 800);
  EXPECT_EQ(gTableState.windowHeight, 500);
  EXPECT_EQ(gTableState.cardWidth, 56);
  EXPECT_EQ(gTableState.cardHeight, 80);
  EXPECT_EQ(window.bounds, (GRVRect{0, 0, 500, 800}));
  int width = 0, height = 0;
  // This reads the requested size, not an allocation, so the window need not be shown.
  gtk_widget_get_size_request(area, &width, &height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 500);
}

TEST_F(WindowSizeOnScreen, SizeSnapsToTheClosestSize) {
  gTableState.windowSize = 4;
  window.FixWindowSize();
  // Size 5 is 1000 x 625, only 10 and 25 away. The bounds become those of size 5, not the 1010 x
  // 600 asked for.
  window.Size(1010, 600);
  EXPECT_EQ(gTableState.windowSize, 5);
  EXPECT_EQ(window.bounds, (GRVRect{0, 0, 625, 1000}));
  EXPECT_EQ(gTableState.cardWidth, 72);

  // Nothing happens for (0, 0) or for the size already in use.
  window.Size(0, 0);
  EXPECT_EQ(gTableState.windowSize, 5);
  gTableState.windowWidth = 1;  // would be reset if the size were applied again
  window.ChangeWindowSize(5);
  EXPECT_EQ(gTableState.windowWidth, 1);
  window.ChangeWindowSize(2);
  EXPECT_EQ(gTableState.windowWidth, 636);
  EXPECT_EQ(gTableState.windowHeight, 340);
}

TEST_F(WindowSizeOnScreen, AnInvalidSizeNumberChangesNoGlobals) {
  // Valid numbers end at 7. The 9 is left as it is rather than moved to the nearest size.
  gTableState.windowSize = 9;
  gTableState.windowWidth = 0;
  gTableState.windowHeight = 0;
  window.FixWindowSize();  // Size(0, 0): nothing
  EXPECT_EQ(gTableState.windowSize, 9);
  EXPECT_EQ(gTableState.windowWidth, 0);
}

}  // namespace

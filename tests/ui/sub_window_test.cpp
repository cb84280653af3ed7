// Sub-windows: widgets placed through them, redraws of their id range,
// display copies of their area, and the saved background of pop-up panels.
#include "game/ui/sub_window.h"

#include "game/resources/bitmap16.h"
#include "game/ui/hero_window.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"
#include "tests/ui/ui_test_widgets.h"

#include <gtest/gtest.h>

using testing_support::ScreenHarness;
using ui_test::PaintWidget;

namespace {

// The tests put sub-windows on a window at screen (100, 50) and check where widgets land, which of
// them a redraw reaches and which pixels are copied to the display. Widgets join the parent
// window, while the sub-window keeps the lowest and highest id it has seen and redraws by that
// range. Paint widgets count their draws, so a skipped redraw can be told from a repeated one.
// Those handed to Own stay alive until TearDown deletes them, even when they have been removed
// from a window.
class SubWindowTest : public ::testing::Test {
 protected:
  void TearDown() override { window.DeleteOwnedWidgets(); }
  ScreenHarness screen;
  heroWindow window{100, 50, 500, 400, 0};
};

TEST_F(SubWindowTest, WidgetsArePlacedRelativeToItAndWidenItsIdRange) {
  TSubWindow panel(10, 20, 200, 100, &window);
  // The range starts inverted, so it matches no id until a widget is added, and the first one sets
  // both ends.
  EXPECT_EQ(panel.lowestId, 65535);
  EXPECT_EQ(panel.highestId, -65535);
  auto* a = window.Own(new PaintWidget(5, 6, 10, 10, 40, 0xF800));
  auto* b = window.Own(new PaintWidget(30, 6, 10, 10, 12, 0x07E0));
  panel.AddWidget(a);
  panel.AddWidget(b);
  EXPECT_EQ(a->x, 15);
  EXPECT_EQ(a->y, 26);
  EXPECT_EQ(a->owner, &window);
  EXPECT_EQ(panel.lowestId, 12);
  EXPECT_EQ(panel.highestId, 40);

  // Moved to another window, a widget keeps the sub-window's offset.
  heroWindow other(0, 0, 300, 300, 0);
  other.AddWidget(a);
  EXPECT_EQ(a->owner, &other);
  EXPECT_EQ(a->x, 15);
  EXPECT_EQ(a->y, 26);
  // The other window ends with this test body but the widget lives until TearDown, so it must be
  // taken out first.
  other.RemoveWidget(a);

  panel.RemoveWidget(b);
  EXPECT_EQ(b->owner, nullptr);
  EXPECT_EQ(window.FindWidget(12), nullptr);
}

TEST_F(SubWindowTest, RedrawCoversItsIdRangeOnly) {
  TSubWindow panel(10, 20, 200, 100, &window);
  auto* inside1 = window.Own(new PaintWidget(0, 0, 10, 10, 20, 0xF800));
  auto* inside2 = window.Own(new PaintWidget(20, 0, 10, 10, 22, 0xF800));
  auto* outside = window.Own(new PaintWidget(300, 300, 10, 10, 30, 0x001F));
  panel.AddWidget(inside1);
  panel.AddWidget(inside2);
  window.AddWidget(outside);

  panel.Redraw(false);
  EXPECT_EQ(inside1->draws, 1);
  EXPECT_EQ(inside2->draws, 1);
  EXPECT_EQ(outside->draws, 0);
  // The given range is narrowed to ids from 22 up, which leaves out the widget with id 20.
  panel.Redraw(false, 22, 65535);
  EXPECT_EQ(inside1->draws, 1);
  EXPECT_EQ(inside2->draws, 2);

  // The display gets the sub-window's area, nothing more.
  screen.FillBack(0x1111);
  panel.Redraw(true);
  // The area starts at screen (100 + 10, 50 + 20) and is 200 wide, so x 309 is its last column.
  // The fill touched the back buffer only, so 0x1111 on the display could come only from the copy.
  EXPECT_EQ(screen.ScreenPixel(110, 70), 0xF800);
  EXPECT_EQ(screen.ScreenPixel(309, 119), screen.BackPixel(309, 119));
  EXPECT_NE(screen.ScreenPixel(310, 120), 0x1111) << "outside the area the display is untouched";
}

TEST_F(SubWindowTest, AnEmptySubWindowRedrawsNothingButStillCopiesItsArea) {
  auto* w = window.Own(new PaintWidget(10, 10, 10, 10, 5, 0xF800));
  window.AddWidget(w);
  // The widget lies inside this area but was added to the window directly, so the sub-window's
  // range stays empty and does not include it.
  TSubWindow empty(0, 0, 50, 40, &window);
  screen.FillBack(0x2222);
  empty.Redraw(true);
  EXPECT_EQ(w->draws, 0);
  EXPECT_EQ(screen.ScreenPixel(100, 50), 0x2222);
  EXPECT_EQ(screen.ScreenPixel(149, 89), 0x2222);
  EXPECT_NE(screen.ScreenPixel(150, 90), 0x2222);

  TSubWindow unplaced;
  EXPECT_EQ(unplaced.parent, nullptr);
  unplaced.Redraw(false);  // no parent: nothing happens
  unplaced.SetBounds(1, 2, 3, 4, &window);
  EXPECT_EQ(unplaced.parent, &window);
  EXPECT_EQ(unplaced.ScreenX(), 101);
  EXPECT_EQ(unplaced.ScreenY(), 52);
}

TEST_F(SubWindowTest, SavedBackgroundIsRestored) {
  TSubWindow popup(20, 30, 60, 40, &window);
  screen.FillBack(0);
  // Stripes 3 wide with gaps of 3 make a background restored at a shifted place show up in the
  // checksum.
  for (int i = 0; i < 60; i += 6) gWindowManager->backBuffer->FillRect(120 + i, 80, 3, 40, 0xFFE0);
  const uint64_t before = screen.Checksum(120, 80, 60, 40);
  popup.RestoreBackground();  // nothing saved: nothing happens
  popup.SaveBackground();
  ASSERT_NE(popup.savedBackground, nullptr);
  // The overpainting reaches 10 pixels past the area on each side, so column 119 shows whether the
  // restore went too far.
  gWindowManager->backBuffer->FillRect(110, 70, 80, 60, 0x07E0);
  popup.RestoreBackground();
  EXPECT_EQ(popup.savedBackground, nullptr);
  EXPECT_EQ(screen.Checksum(120, 80, 60, 40), before);
  EXPECT_EQ(screen.ScreenChecksum(120, 80, 60, 40), before) << "the restored area reaches the display";
  EXPECT_EQ(screen.BackPixel(119, 80), 0x07E0) << "only the area is restored";
}

}  // namespace

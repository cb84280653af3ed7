// The widget base: the commands every widget understands with each flag
// (hidden, shaded, frozen, the screen-copy and shade values), hover
// tracking, help texts and the commands a widget sends itself.
#include "game/ui/widget.h"

#include "game/resources/pixel_format.h"

#include "tests/support/screen_harness.h"
#include "tests/ui/ui_test_widgets.h"

#include <gtest/gtest.h>

#include <cstring>

using testing_support::ScreenHarness;
using ui_test::PaintWidget;

namespace {

// Checks the widget base class through one PaintWidget, id 7, owned by a window at (100, 50). The
// fixture links the widget and marks the window open by hand, so no test depends on the window
// having drawn itself. Tests write the widget's flags or fields directly, hand it an event or call
// a convenience method, then compare the answer, the flags and the draw count. Whether pixels
// reached the screen is read from a marker colour laid down beforehand.
constexpr uint16_t kPaint = 0x1234;
// Differs from kPaint, so a screen pixel that still holds it shows that no copy was made there.
constexpr uint16_t kScreenMarker = 0x0001;

// Members are built in this order and destroyed in reverse: the harness must exist before the
// window, and the window before the widget it owns.
class WidgetTest : public ::testing::Test {
 protected:
  ScreenHarness screen;
  heroWindow window{100, 50, 200, 100, 0};
  PaintWidget* item = window.Own(new PaintWidget(10, 20, 30, 40, 7, kPaint));

  void SetUp() override {
    window.AddOwnedWidgets();
    window.open = 1;  // linked widgets without drawing the window
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the window is closed while its widgets still exist, and they are
    // deleted after that.
    window.Close(false);
    window.DeleteOwnedWidgets();
  }
  // The widget's area painted in the back buffer but not yet on the screen.
  void PrepareScreen() {
    // The marker has to reach the screen before the widget's area is painted. After this the back
    // buffer and the screen differ just inside the widget, and a copy of that area replaces the
    // marker with kPaint.
    screen.FillBack(kScreenMarker);
    gWindowManager->UpdateScreenRect(0, 0, 800, 600);
    screen.Back().FillRect(item->ScreenX(), item->ScreenY(), item->width, item->height, kPaint);
  }
  // Reads the pixel one in from the widget's top left corner, (111, 71) while the widget stands at
  // (10, 20). Any value but the marker counts as copied.
  bool CopiedToScreen() { return screen.ScreenPixel(item->ScreenX() + 1, item->ScreenY() + 1) != kScreenMarker; }
};

// Subtype 5 sets bits, 6 clears them and 2 draws. In the flags, 2 is mouse-sensitive, 4 visible, 8
// shaded, 32 disabled and 0x2000 frozen, so 6 is an ordinary visible widget. Example: clearing
// 0x4000 | 4 from 6 leaves 2 and copies the area. A draw command answers 0 even when it draws, and
// it works without being addressed.
TEST_F(WidgetTest, CommandsFollowTheFlags) {
  struct Case {
    const char* what;
    uint16_t flags;
    int subtype;
    // Set and clear commands must name the widget's id, or they answer 0 and change nothing.
    bool addressed;
    int value;
    int answer;
    uint16_t flagsAfter;
    int draws;
    bool copied;
  } cases[] = {
      {"disable changes no pixels", 6, 5, true, 32, 1, 6 | 32, 0, false},
      {"enable does not redraw", 6 | 32, 6, true, 32, 1, 6, 0, false},
      {"4096 sets the shaded bit, not 0x1000", 6, 5, true, 4096, 1, 6 | 8, 0, false},
      {"4096 clears the shaded bit", 6 | 8, 6, true, 4096, 1, 6, 0, false},
      {"shading draws then darkens", 6, 5, true, 8, 1, 6 | 8, 1, false},
      {"another bit on a shaded widget redraws it", 6 | 8, 5, true, 0x10, 1, 6 | 8 | 0x10, 1, false},
      {"unshading draws", 6 | 8, 6, true, 8, 1, 6, 1, false},
      {"0x4000 copies and is not kept", 6, 5, true, 0x4000 | 0x10, 1, 6 | 0x10, 0, true},
      {"clearing with 0x4000 copies", 6, 6, true, 0x4000 | 4, 1, 2, 0, true},
      {"hide", 6, 6, true, 6, 1, 0, 0, false},
      {"show", 0, 5, true, 6, 1, 6, 0, false},
      {"not addressed: set", 6, 5, false, 8, 0, 6, 0, false},
      {"not addressed: clear", 6 | 8, 6, false, 8, 0, 6 | 8, 0, false},
      {"frozen ignores set", 6 | 0x2000, 5, true, 8, 0, 6 | 0x2000, 0, false},
      {"frozen ignores clear without 0x2000", 6 | 0x2000, 6, true, 4, 0, 6 | 0x2000, 0, false},
      {"frozen takes the clear of 0x2000", 6 | 0x2000, 6, true, 0x2000, 1, 6, 0, false},
      {"frozen takes 0x2000 with other bits", 6 | 0x2000, 6, true, 0x2000 | 4, 1, 2, 0, false},
      {"draw: visible", 6, 2, false, 0, 0, 6, 1, false},
      {"draw: hidden", 2, 2, false, 0, 0, 2, 0, false},
      {"draw: frozen", 6 | 0x2000, 2, false, 0, 0, 6 | 0x2000, 0, false},
      {"draw: shaded", 6 | 8, 2, false, 0, 0, 6 | 8, 1, false},
      {"an unknown command", 6, 99, true, 1, 0, 6, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrepareScreen();
    // Flags are assigned, not sent as a command, because a frozen widget left by an earlier case
    // would refuse the change.
    item->flags = c.flags;
    item->draws = 0;
    uiEvent event = MakeCommand(c.subtype, c.addressed ? 7 : 8, c.value);
    EXPECT_EQ(item->HandleMessage(&event), c.answer);
    EXPECT_EQ(item->flags, c.flagsAfter);
    EXPECT_EQ(item->draws, c.draws);
    EXPECT_EQ(CopiedToScreen(), c.copied);
  }
}

TEST_F(WidgetTest, ShadedDrawingDarkensTheRectangle) {
  // Black around the widget lets the last check tell an untouched pixel from a darkened one.
  screen.FillBack(0);
  item->flags = 6 | 8;
  uiEvent draw = MakeCommand(kCommandDraw, 0);
  item->HandleMessage(&draw);
  // Halves each colour channel at once: 0x1234 >> 1 is 0x091A, and the mask drops the bits that
  // slid from one channel into the next.
  const uint16_t halved = static_cast<uint16_t>((kPaint >> 1) & HalfMask());
  EXPECT_EQ(screen.BackPixel(item->ScreenX(), item->ScreenY()), halved);
  // Offset (29, 39) is the last pixel of the 30 x 40 widget, and offset 30 in the next check is
  // the first one outside it.
  EXPECT_EQ(screen.BackPixel(item->ScreenX() + 29, item->ScreenY() + 39), halved);
  EXPECT_EQ(screen.BackPixel(item->ScreenX() + 30, item->ScreenY()), 0);
}

TEST_F(WidgetTest, PositionAndWidthCommandsMoveWithoutRedrawing) {
  struct Case {
    int subtype;
    bool frozen;
    int answer;
    int x, y, width;
  } cases[] = {
      {kCommandSetX, false, 1, 77, 20, 30},
      {kCommandSetY, false, 1, 10, 77, 30},
      {kCommandSetWidth, false, 1, 10, 20, 77},
      {kCommandSetX, true, 0, 10, 20, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subtype);
    // Each case leaves 77 in one of these fields, so all of them are put back before the next.
    item->x = 10, item->y = 20, item->width = 30, item->draws = 0;
    item->flags = c.frozen ? 6 | 0x2000 : 6;
    // The answer is 1 when the field was changed and 0 when a frozen widget refused.
    EXPECT_EQ(item->SendCommand(c.subtype, 77), c.answer);
    EXPECT_EQ(item->x, c.x);
    EXPECT_EQ(item->y, c.y);
    EXPECT_EQ(item->width, c.width);
    EXPECT_EQ(item->draws, 0);
  }
}

TEST_F(WidgetTest, MotionOverTheWidgetMakesItHoveredOnce) {
  // The hovered widget is a global, so it is cleared to make the first motion below count as an
  // entry.
  widget::ClearHovered();
  auto motion = [](int x, int y) {
    uiEvent event = MakeEvent(kEventMouseMove, x, y);
    event.x = x, event.y = y;
    return event;
  };
  // Window (100, 50) + widget (10, 20): the widget covers 110..139, 70..109.
  uiEvent inside = motion(110, 109);
  EXPECT_EQ(item->HandleMessage(&inside), kEventAct);
  EXPECT_EQ(inside.itemId, 7) << "the widget writes its item id into word 2";
  EXPECT_EQ(gHoveredWidget, item);
  EXPECT_EQ(item->hovers, 1);
  // The opposite corner to (110, 109): together the two points test all four edges of the area.
  uiEvent again = motion(139, 70);
  EXPECT_EQ(item->HandleMessage(&again), kEventAct);
  EXPECT_EQ(item->hovers, 1) << "already hovered: no second notice";

  // 140 and 110 are the first column and row past the widget, and 109 is the last column before
  // it. The other two cases use a point inside it, so the flags alone cause the miss.
  struct Miss {
    const char* what;
    int x, y;
    uint16_t flags;
  } misses[] = {
      {"right of it", 140, 80, 6}, {"below it", 120, 110, 6}, {"left of it", 109, 80, 6},
      {"not mouse-sensitive", 120, 80, 4}, {"frozen", 120, 80, 6 | 0x2000},
  };
  for (const Miss& m : misses) {
    SCOPED_TRACE(m.what);
    item->flags = m.flags;
    uiEvent event = motion(m.x, m.y);
    EXPECT_EQ(item->HandleMessage(&event), kEventNotTaken);
  }
}

TEST_F(WidgetTest, DestroyingTheHoveredWidgetForgetsIt) {
  // Not given to the window, so the test deletes it itself. Were the global not reset, it would
  // point at freed memory.
  auto* other = new PaintWidget(0, 0, 5, 5, 9, 0);
  gHoveredWidget = other;
  delete other;
  EXPECT_EQ(gHoveredWidget, nullptr);
}

TEST_F(WidgetTest, HelpTextsAreBorrowedOrCopied) {
  char status[] = "status";
  char popup[] = "popup";
  // With false the widget keeps the caller's pointers, so the same addresses come back and the
  // caller's buffers must outlive their use.
  item->SetHelpText(status, popup, false);
  EXPECT_EQ(item->GetStatusText(), status);
  EXPECT_EQ(item->GetPopupText(), popup);

  item->SetHelpText(status, nullptr, true);
  ASSERT_NE(item->GetStatusText(), nullptr);
  EXPECT_NE(item->GetStatusText(), status);
  // Overwrites the caller's buffer to prove the copy is separate. "change" is as long as "status",
  // so it fits the array with its NUL.
  std::strcpy(status, "change");
  EXPECT_STREQ(item->GetStatusText(), "status");
  EXPECT_STREQ(item->GetPopupText(), "status") << "without a pop-up text the status text is used";

  // The widget's own copies given back to it survive the exchange.
  item->SetHelpText(item->GetStatusText(), item->GetStatusText(), true);
  EXPECT_STREQ(item->GetPopupText(), "status");
  item->SetHelpText(nullptr, nullptr, false);
  // With no status text either, the fallback has nothing to give and the result is null.
  EXPECT_EQ(item->GetPopupText(), nullptr);
}

TEST_F(WidgetTest, ConvenienceCommandsGoThroughTheWidgetsOwnHandler) {
  // PaintWidget records each event it handles in lastEvent, which is how the checks below see the
  // command that was sent.
  item->SetFrozen(true);
  EXPECT_EQ(item->flags, 6 | 0x2000);
  EXPECT_EQ(item->lastEvent.window, &window) << "the owner is the target window";
  EXPECT_EQ(item->lastEvent.itemId, 7);
  // Works on a frozen widget because a clear that includes 0x2000 is the one flag change it still
  // takes.
  item->SetFrozen(false);
  // Hide clears both the visible and the mouse-sensitive bit, 6 to 0, while SetVisible(false)
  // further down clears just 4 and leaves 2.
  item->Hide();
  EXPECT_EQ(item->flags, 0);
  item->Show();
  EXPECT_EQ(item->flags, 6);
  item->SetVisible(false);
  EXPECT_EQ(item->flags, 2);
  item->SetVisible(true);
  item->SetEnabled(false);
  EXPECT_EQ(item->flags, 6 | 32);
  item->SetEnabled(true);
  EXPECT_EQ(item->flags, 6);
  PrepareScreen();
  // The area is copied without a trace in the flags, which still read 6 afterwards.
  item->UpdateScreen();
  EXPECT_TRUE(CopiedToScreen());
  EXPECT_EQ(item->flags, 6);
}

TEST_F(WidgetTest, ProducedCommandsKeepThePointerAndAddFlags) {
  uiEvent press = MakeEvent(kEventRightDown, 120, 80);
  press.x = 120, press.y = 80, press.flags = kModifierShift;
  // The press is rewritten in place into a help command. Its position stays, and the right-button
  // flag joins the shift flag instead of replacing it.
  EXPECT_EQ(item->ProduceHelpRequest(&press), kEventAct);
  EXPECT_TRUE(IsCommand(press, kCommandHelp));
  EXPECT_EQ(press.itemId, 7);
  EXPECT_EQ(press.flags, int32_t{kModifierShift} | kEventFromRightButton);
  EXPECT_EQ(press.x, 120);
}

}  // namespace

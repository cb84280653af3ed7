// Windows: the stacking of widgets, event delivery with the focus, the
// point test, opening with save-under and shadow, moving, help texts, the
// standard dialog's help and commands, and the screen texts.
#include "game/ui/hero_window.h"

#include "game/resources/pixel_format.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "tests/support/screen_harness.h"
#include "tests/ui/ui_test_widgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::ScreenHarness;
using ui_test::PaintWidget;
using ui_test::PressWidget;

namespace {

using Log = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so the screen and the log start fresh. The
// widgets keep a pointer to log, which outlives the windows because those are locals of the test
// body.
class HeroWindowTest : public ::testing::Test {
 protected:
  ScreenHarness screen;
  Log log;

  // Gives the window a 10 x 10 widget that writes to log under its name. Owning it does not stack
  // it yet: the test still has to call AddWidget or AddOwnedWidgets, and DeleteOwnedWidgets at the
  // end.
  PaintWidget* Paint(heroWindow& window, int itemId, const std::string& name, int x = 0, int y = 0) {
    return window.Own(new PaintWidget(x, y, 10, 10, itemId, 0x0F0F, &log, name));
  }
  // The log is cleared first, so the result holds the entries of this one redraw, from the bottom
  // widget up.
  Log DrawOrder(heroWindow& window) {
    log.clear();
    window.Redraw(false);
    return log;
  }
  // Offers one key press to the window. Widgets that decline pass it on, so the log shows the
  // order of asking and ends at the first widget that takes the key.
  Log AskOrder(heroWindow& window) {
    log.clear();
    uiEvent key = MakeEvent(kEventKeyDown, 'a', 'a');
    window.SendMessage(&key);
    return log;
  }
};

TEST_F(HeroWindowTest, AddWidgetStacksByOrder) {
  heroWindow window(0, 0, 100, 100, 0);
  PaintWidget* a = Paint(window, 1, "a");
  PaintWidget* b = Paint(window, 2, "b");
  PaintWidget* c = Paint(window, 3, "c");
  window.AddWidget(a);
  window.AddWidget(b);
  window.AddWidget(c);
  // Without an order argument a widget goes one above the current top, so a, b and c get 0, 1 and
  // 2.
  EXPECT_EQ(a->order, 0);
  EXPECT_EQ(c->order, 2);
  EXPECT_EQ(DrawOrder(window), (Log{"draw a", "draw b", "draw c"})) << "the newest is drawn last";
  EXPECT_EQ(AskOrder(window), (Log{"ask c", "ask b", "ask a"})) << "and asked first";

  // A lower order than every other goes to the bottom; an equal order lies
  // above the widgets of that order.
  PaintWidget* low = Paint(window, 4, "low");
  window.AddWidget(low, -5);
  PaintWidget* same = Paint(window, 5, "same");
  // The orders are now -5, 0, 1, 1 and 2: the second widget of order 1 lies above b, which was
  // there first, and below c.
  window.AddWidget(same, 1);
  EXPECT_EQ(DrawOrder(window), (Log{"draw low", "draw a", "draw b", "draw same", "draw c"}));
  EXPECT_EQ(window.bottomWidget, low);
  EXPECT_EQ(low->owner, &window);

  // Removing the bottom widget leaves the others as they were.
  window.RemoveWidget(low);
  // low can still be read here, because removal unlinks a widget without deleting it.
  EXPECT_EQ(low->owner, nullptr);
  EXPECT_EQ(DrawOrder(window), (Log{"draw a", "draw b", "draw same", "draw c"}));
  EXPECT_EQ(AskOrder(window), (Log{"ask c", "ask same", "ask b", "ask a"}));
  // Null has to be accepted without any effect on the stack.
  window.RemoveWidget(nullptr);

  EXPECT_EQ(window.FindWidget(2), b);
  EXPECT_EQ(window.FindWidget(99), nullptr);
  // Removes by item id, where RemoveWidget takes the pointer.
  window.RemoveWidgets(2);
  EXPECT_EQ(window.FindWidget(2), nullptr);
  // This window was never given to the window manager, so the test closes it itself. Closing
  // unlinks the widgets and therefore comes before they are deleted; the other way round the
  // window would still link to freed widgets.
  window.Close(false);
  window.DeleteOwnedWidgets();
}

TEST_F(HeroWindowTest, DeliveryStopsAtTheFirstTakerAndAsksTheFocusFirst) {
  heroWindow window(0, 0, 100, 100, 0);
  PaintWidget* a = Paint(window, 1, "a");
  PaintWidget* b = Paint(window, 2, "b");
  PaintWidget* c = Paint(window, 3, "c");
  window.AddOwnedWidgets();

  // c lies above b and declines, b takes the key, and a below them is never asked.
  b->answer = kEventTaken;
  EXPECT_EQ(AskOrder(window), (Log{"ask c", "ask b"}));

  struct Case {
    int focusAnswer;
    Log asked;
  } cases[] = {
      {kEventTaken, {"ask a"}},
      {kEventAct, {"ask a"}},
      {kEventNotTaken, {"ask a", "ask c", "ask b"}},  // asked again in its place
  };
  // b still takes the key. When the focused a declines, the walk starts again from the top with c
  // and ends at b, which lies above a. When a takes it or acts on it, nobody else is asked.
  for (const Case& c2 : cases) {
    a->answer = c2.focusAnswer;
    window.SetFocus(1);
    EXPECT_EQ(AskOrder(window), c2.asked) << c2.focusAnswer;
  }
  // The three passes focus a three times. The first finds no focus to take away, so only the
  // second and third report a loss.
  EXPECT_EQ(a->focusGained, 3);
  EXPECT_EQ(a->focusLost, 2) << "focusing the focused widget again takes it away first";
  window.SetFocus(3);
  EXPECT_EQ(a->focusLost, 3);
  EXPECT_EQ(c->focusGained, 1);
  EXPECT_EQ(window.GetFocus(), 3);
  // An id of -1 clears the focus: c is told of the loss and no other widget takes its place.
  window.SetFocus(-1);
  EXPECT_EQ(c->focusLost, 1);

  // The answer of a window nobody takes the event of is the last one.
  b->answer = kEventNotTaken;
  // The last case left a on kEventNotTaken, so with b reset as well no widget takes the key.
  uiEvent key = MakeEvent(kEventKeyDown, 'a', 'a');
  EXPECT_EQ(window.SendMessage(&key), kEventNotTaken);
  // The new bit is added to the flags already set, 6 | 8 being 14, and clearing takes out that bit
  // alone. An id that no widget has, like 42, is answered with kEventNotTaken.
  EXPECT_EQ(window.SetWidgetFlags(2, 8), kEventTaken);
  EXPECT_EQ(b->flags, 6 | 8);
  EXPECT_EQ(window.ClearWidgetFlags(2, 8), kEventTaken);
  EXPECT_EQ(window.SetWidgetFlags(42, 8), kEventNotTaken);
  window.Close(false);
  window.DeleteOwnedWidgets();
}

TEST_F(HeroWindowTest, WidgetIdAtSkipsShadedAndInsensitiveWidgets) {
  // The window's origin is added to the widget positions, so the three widgets cover x 110 to 119
  // and y 210 to 219 on the screen. The point (115, 215) lies inside, and x 120 is the first
  // column outside.
  heroWindow window(100, 200, 100, 100, 0);
  // Three widgets over the same spot; the owned vector's last comes first.
  PaintWidget* first = Paint(window, 1, "first", 10, 10);
  PaintWidget* second = Paint(window, 2, "second", 10, 10);
  PaintWidget* third = Paint(window, 3, "third", 10, 10);
  window.AddOwnedWidgets();
  struct Case {
    const char* what;
    uint16_t thirdFlags;
    uint16_t secondFlags;
    int expected;
  } cases[] = {
      {"the last added wins", 6, 6, 3},
      {"shaded is skipped", 6 | 8, 6, 2},
      {"0x1000 is skipped", 6 | 0x1000, 6, 2},
      {"not mouse-sensitive is skipped", 4, 6, 2},
      {"a hidden but sensitive widget is found", 2, 6, 3},
      {"both skipped", 6 | 8, 4, 1},
  };
  // Bit 2 makes a widget findable: 2 alone is found and 4 alone is not. Bit 8 or 0x1000 takes it
  // out of the search even with bit 2 set. When both upper widgets drop out the search reaches
  // first, whose flags stay untouched.
  for (const Case& c : cases) {
    third->flags = c.thirdFlags;
    second->flags = c.secondFlags;
    EXPECT_EQ(window.WidgetIdAt(115, 215), c.expected) << c.what;
  }
  EXPECT_EQ(first->itemId, 1);
  EXPECT_EQ(window.WidgetIdAt(120, 215), -1) << "right of every widget";
  EXPECT_EQ(window.WidgetIdAt(15, 15), -1) << "window-relative points are not screen points";
  window.Close(false);
  window.DeleteOwnedWidgets();
}

TEST_F(HeroWindowTest, OpenSavesTheScreenAndCastsAShadowAndCloseRestoresIt) {
  constexpr uint16_t kGround = 0x7BEF;  // every channel's top bits clear below the top one
  screen.FillBack(kGround);
  CHeroWindowEx window(100, 100, 50, 40, kWindowSaveUnder | kWindowShadow);
  // Paint makes a 10 x 10 widget, so the face is stretched to the window's 50 x 40. Otherwise the
  // pixel at (120, 120) would lie beside it and show the ground.
  Paint(window, 1, "face", 0, 0)->width = 50;
  window.ownedWidgets[0]->height = 40;
  window.AddOwnedWidgets();
  ASSERT_EQ(gWindowManager->AddWindow(&window, -1, true), 0);
  // AddWindow has already opened the window, so a second opening is refused.
  EXPECT_EQ(window.Open(0, true), kWindowAlreadyOpen);
  EXPECT_EQ(screen.BackPixel(120, 120), 0x0F0F);
  EXPECT_EQ(screen.ScreenPixel(120, 120), 0x0F0F) << "opening copied the window to the display";
  // Halving shifts the whole pixel right by one, and the mask drops the bits that slid into the
  // neighbouring channel. With a mask of 0x7BEF, as suits 5-6-5 pixels, the ground 0x7BEF becomes
  // 0x39E7 and then 0x18E3.
  const uint16_t once = static_cast<uint16_t>((kGround >> 1) & HalfMask());
  const uint16_t twice = static_cast<uint16_t>((once >> 1) & HalfMask());
  // The window covers x 100 to 149 and y 100 to 139. The pixels tested fit a shadow of the same
  // size shifted by 8 both ways: it starts at y 108 and reaches x 157 and y 147. Its rim is
  // darkened once and its inside twice.
  EXPECT_EQ(screen.BackPixel(153, 120), twice) << "inside of the right shadow";
  EXPECT_EQ(screen.BackPixel(157, 120), once) << "its outer rim";
  EXPECT_EQ(screen.BackPixel(150, 108), once) << "its top rim";
  EXPECT_EQ(screen.BackPixel(120, 143), twice) << "inside of the bottom shadow";
  EXPECT_EQ(screen.BackPixel(120, 147), once);
  EXPECT_EQ(screen.BackPixel(158, 120), kGround) << "beyond the shadow";
  EXPECT_EQ(screen.ScreenPixel(157, 147), screen.BackPixel(157, 147)) << "the shadow margin was copied too";

  // Removing the window from the manager also closes it, so no separate Close is needed before the
  // widgets are deleted.
  gWindowManager->RemoveWindow(&window);
  EXPECT_FALSE(window.IsOpen());
  EXPECT_EQ(window.topWidget, nullptr) << "closing unlinks the widgets";
  EXPECT_EQ(window.saveUnder, nullptr);
  // One point on the face, one inside the shadow and the shadow's corner. The saved area has to
  // include the shadow margin, and both the back buffer and the display must get it back.
  for (auto [x, y] : {std::pair{120, 120}, {153, 120}, {157, 147}}) {
    EXPECT_EQ(screen.BackPixel(x, y), kGround);
    EXPECT_EQ(screen.ScreenPixel(x, y), kGround);
  }
  window.DeleteOwnedWidgets();
}

TEST_F(HeroWindowTest, ABackgroundWindowNeverCopiesItselfToTheDisplay) {
  screen.FillBack(0);
  // Brings the cleared back buffer to the display first, so that a 0 found there later means
  // nothing was copied over it.
  gWindowManager->UpdateScreenRect(0, 0, 800, 600);
  heroWindow window(0, 0, 100, 100, kWindowBackground);
  Paint(window, 1, "face", 5, 5);
  window.AddOwnedWidgets();
  gWindowManager->AddWindow(&window, 5, true);
  // Priority 5 was asked for, but a background window ends up with 0.
  EXPECT_EQ(window.priority, 0);
  window.Redraw(true);
  EXPECT_EQ(screen.BackPixel(6, 6), 0x0F0F);
  EXPECT_EQ(screen.ScreenPixel(6, 6), 0);
  gWindowManager->RemoveWindow(&window);
  window.DeleteOwnedWidgets();
}

TEST_F(HeroWindowTest, MovingAWindow) {
  heroWindow plain(10, 10, 100, 50, 0);
  // A coordinate of -1 centres the window on the 800 x 600 screen: (800 - 100) / 2 is 350 and (600
  // - 50) / 2 is 275.
  plain.MoveTo(-1, -1);
  EXPECT_EQ(plain.x, 350);
  EXPECT_EQ(plain.y, 275);
  // At x 790 a window 100 wide would run off the right edge, so x becomes 800 - 100. The negative
  // y is raised to 0; only -1 has the special meaning.
  plain.MoveTo(790, -20);
  EXPECT_EQ(plain.x, 700) << "clamped to the screen";
  EXPECT_EQ(plain.y, 0);
  plain.MoveBy(-10, 0);
  EXPECT_EQ(plain.x, 700) << "moving by needs a save-under";

  constexpr uint16_t kGround = 0x1111;
  screen.FillBack(kGround);
  heroWindow window(100, 100, 40, 30, kWindowSaveUnder);
  Paint(window, 1, "face", 0, 0);
  window.AddOwnedWidgets();
  gWindowManager->AddWindow(&window);
  // The window goes from x 100 to 139 and y 100 to 129 to x 130 to 169 and y 120 to 149, so the
  // two places overlap. The 10 x 10 face moves along with it and then covers (131, 121), which was
  // bare ground before.
  window.MoveBy(30, 20);
  EXPECT_EQ(window.x, 130);
  EXPECT_EQ(screen.BackPixel(100, 100), kGround) << "the old place is restored";
  EXPECT_EQ(screen.BackPixel(131, 121), 0x0F0F) << "the widgets are drawn at the new place";
  EXPECT_EQ(screen.ScreenPixel(100, 100), kGround);
  EXPECT_EQ(screen.ScreenPixel(131, 121), 0x0F0F) << "the union of both places was copied";
  gWindowManager->RemoveWindow(&window);
  // The save-under has followed the move, so closing brings back the ground at the new place.
  EXPECT_EQ(screen.BackPixel(131, 121), kGround);
  window.DeleteOwnedWidgets();
}

TEST_F(HeroWindowTest, HelpRangeAndEnabling) {
  heroWindow window(0, 0, 100, 100, 0);
  PaintWidget* a = Paint(window, 10, "a");
  PaintWidget* c = Paint(window, 12, "c");
  window.AddOwnedWidgets();
  const WidgetHelpText texts[] = {{"s10", "p10"}, {"s11", "p11"}, {"s12", nullptr}};
  // The three entries serve the ids 10, 11 and 12, with 13 as the end outside the range. Entries
  // are matched by position, so an id without a widget still uses one up.
  window.SetWidgetHelpRange(texts, 10, 13, true);
  EXPECT_STREQ(a->GetStatusText(), "s10");
  EXPECT_STREQ(a->GetPopupText(), "p10");
  EXPECT_STREQ(c->GetStatusText(), "s12") << "the table moved on past the missing 11";
  // The entry for 12 has no pop-up text, and the status text stands in for it.
  EXPECT_STREQ(c->GetPopupText(), "s12");
  window.SetAllEnabled(false);
  EXPECT_EQ(a->flags & kWidgetDisabled, kWidgetDisabled);
  EXPECT_EQ(c->flags & kWidgetDisabled, kWidgetDisabled);
  window.SetAllEnabled(true);
  // Enabling takes out the disabled bit and leaves the initial flags of 6 as they were.
  EXPECT_EQ(a->flags, 6);
  window.Close(false);
  window.DeleteOwnedWidgets();
}

// A dialog with a status bar that records the texts it is given.
class StatusBar : public PaintWidget {
 public:
  StatusBar() : PaintWidget(0, 80, 100, 20, 99, 0x0001) {}
  // The command carries the address of the text in value. The text is copied into a string, so the
  // test can read it after the sender's buffer is gone.
  int HandleMessage(uiEvent* event) override {
    if (IsCommand(*event, kCommandSetText) && IsAddressed(*event)) {
      text = reinterpret_cast<const char*>(event->value);
      return kEventTaken;
    }
    return PaintWidget::HandleMessage(event);
  }
  // The initial text differs from an empty one, so a bar that was never written can be told from
  // one that was cleared.
  std::string text = "(none)";
};

// Records the ids that reach OnCommand and asks to close for item 5 only, so a test can compare a
// click that closes with one that does not.
class Dialog : public CHeroWindowEx {
 public:
  Dialog() : CHeroWindowEx(200, 100, 100, 100, 0) {}
  widget* StatusBarWidget() override { return status; }
  void OnCommand(int itemId, bool* close) override {
    commands.push_back(itemId);
    *close = itemId == 5;
  }
  // Null until a test sets it. The dialog then has no bar to write to and leaves pointer motion
  // untaken.
  StatusBar* status = nullptr;
  std::vector<int> commands;
};

// The text of the requester on the screen.
std::string requesterText() {
  // The first text widget in the owned list supplies the text. A requester without one gives an
  // empty string, which stays distinct from having no requester at all.
  heroWindow* requester = GetRequesterWindow();
  if (!requester) return "(no requester)";
  for (widget* w : requester->ownedWidgets) {
    if (auto* text = dynamic_cast<textWidget*>(w)) return text->GetText();
  }
  return "";
}

TEST_F(HeroWindowTest, TheDialogShowsHelpAndClosesThroughOnCommand) {
  std::vector<std::string> shown;
  Dialog dialog;
  auto* helped = dialog.Own(new PressWidget(10, 10, 20, 20, 5, false));
  auto* silent = dialog.Own(new PressWidget(40, 10, 20, 20, 6, false));
  helped->SetHelpText("status five", "pop-up five", false);
  silent->SetHelpText("", nullptr, false);
  dialog.AddOwnedWidgets();

  // A right press on a widget with help: its pop-up text in the pop-up
  // requester, which a click closes.
  screen.Then([&] { shown.push_back(requesterText()); });
  // The recording and the click are lined up before the press, because the requester has come and
  // gone by the time HandleMessage returns.
  screen.Click(400, 300);
  uiEvent right = MakeEvent(kEventRightDown, 215, 115);
  right.x = 215, right.y = 115;
  // The press passes through two stages with one event object: SendMessage lets the widget under
  // the pointer answer kEventAct, and the dialog's HandleMessage then shows the help.
  EXPECT_EQ(dialog.SendMessage(&right), kEventAct);
  EXPECT_EQ(dialog.HandleMessage(&right), kEventTaken);
  EXPECT_EQ(shown, std::vector<std::string>{"pop-up five"});
  EXPECT_EQ(GetRequesterWindow(), nullptr);
  // Without texts (or only empty ones) nothing is shown.
  uiEvent quiet = MakeEvent(kEventRightDown, 245, 115);
  // Inside the dialog this is (45, 15), on item 6, whose status text is empty and whose pop-up
  // text is null.
  quiet.x = 245, quiet.y = 115;
  dialog.SendMessage(&quiet);
  EXPECT_EQ(dialog.HandleMessage(&quiet), kEventNotTaken);
  EXPECT_EQ(shown.size(), 1u);
  // A left press is not a help request even though it is subtype 12.
  uiEvent left = MakeCommand(kCommandPressed, 5);
  EXPECT_EQ(dialog.HandleMessage(&left), kEventNotTaken);

  // Clicks go to OnCommand; a close flag turns the event into 512/10, id 10.
  uiEvent click6 = MakeCommand(kCommandClicked, 6);
  // Item 6 leaves the close flag false, so OnCommand does run but the click still counts as not
  // taken.
  EXPECT_EQ(dialog.HandleMessage(&click6), kEventNotTaken);
  uiEvent click5 = MakeCommand(kCommandClicked, 5);
  EXPECT_EQ(dialog.HandleMessage(&click5), kEventAct);
  EXPECT_TRUE(IsCommand(click5, kCommandClose));
  EXPECT_EQ(click5.itemId, kDialogClosedByCommand);
  EXPECT_EQ(dialog.commands, (std::vector<int>{6, 5}));

  // Without a status bar, motion is not taken.
  uiEvent motion = MakeEvent(kEventMouseMove, 215, 115);
  motion.x = 215, motion.y = 115;
  EXPECT_EQ(dialog.HandleMessage(&motion), kEventNotTaken);
  dialog.Close(false);
  dialog.DeleteOwnedWidgets();
}

TEST_F(HeroWindowTest, StatusHelpFollowsThePointer) {
  Dialog dialog;
  auto* five = dialog.Own(new PressWidget(10, 10, 20, 20, 5, false));
  dialog.Own(new PressWidget(40, 10, 20, 20, 6, false));
  dialog.status = dialog.Own(new StatusBar);
  dialog.status->flags = kWidgetVisible;  // not found by the point test
  five->SetHelpText("over five", nullptr, false);
  gWindowManager->AddWindow(&dialog);
  dialog.AddOwnedWidgets();

  struct Step {
    int x, y;
    std::string text;
    int hovered;
    int pointerFrame;
  } steps[] = {
      {215, 115, "over five", 5, 1},
      {245, 115, "", 6, 1},  // a widget without a status text
      {205, 105, "", -1, 0},
  };
  // Inside the dialog the points are (15, 15) on item 5, (45, 15) on item 6 and (5, 5) on neither.
  // A change of item rewrites the bar, so a missing text wipes out the one before it. The pointer
  // shows frame 1 over both items and frame 0 beside them.
  for (const Step& s : steps) {
    EXPECT_TRUE(dialog.ShowStatusHelp(s.x, s.y));
    EXPECT_EQ(dialog.status->text, s.text);
    EXPECT_EQ(dialog.hoveredItemId, s.hovered);
    EXPECT_EQ(gMouseManager->GetFrame(), s.pointerFrame);
  }
  // The last step left hoveredItemId at -1, and (206, 106) is on no widget either. The text
  // planted here would be overwritten if the dialog wrote to the bar again.
  dialog.status->text = "unchanged";
  EXPECT_TRUE(dialog.ShowStatusHelp(206, 106));
  EXPECT_EQ(dialog.status->text, "unchanged") << "the same item id changes nothing";
  gWindowManager->RemoveWindow(&dialog);
  dialog.DeleteOwnedWidgets();
}

// Records the texts it is given by 512/3.
class Caption : public PaintWidget {
 public:
  explicit Caption(int itemId) : PaintWidget(0, 0, 1, 1, itemId, 0) {}
  int HandleMessage(uiEvent* event) override {
    if (IsCommand(*event, kCommandSetText) && IsAddressed(*event)) {
      text = reinterpret_cast<const char*>(event->value);
      return kEventTaken;
    }
    return PaintWidget::HandleMessage(event);
  }
  // Starts empty, so a caption that is still empty after ApplyScreenTexts was not given a text.
  std::string text;
};

TEST_F(HeroWindowTest, ScreenTextsReplaceCaptionsOfTheirScreenOnly) {
  // gScreenTexts is indexed below, so a failed load has to end the test here.
  ASSERT_TRUE(LoadScreenTexts());
  heroWindow window(0, 0, 100, 100, 0);
  Caption* first = window.Own(new Caption(101));
  Caption* last = window.Own(new Caption(109));
  Caption* heading = window.Own(new Caption(800));
  window.AddOwnedWidgets();
  ApplyScreenTexts(&window, kScreenTextsHero);
  // Items 101 and 109 get entries 0 and 8, eight apart in both the ids and the table.
  EXPECT_EQ(first->text, gScreenTexts[0].text);
  EXPECT_EQ(last->text, gScreenTexts[8].text);
  EXPECT_FALSE(first->text.empty());
  EXPECT_NE(first->text, last->text);
  EXPECT_EQ(heading->text, "") << "code 14 belongs to the thieves guild";
  // Despite its name this set is in use: it gives item 800 the text of entry 12.
  ApplyScreenTexts(&window, kScreenTextsUnused);
  EXPECT_EQ(heading->text, gScreenTexts[12].text) << "the guild applies it";
  window.Close(false);
  window.DeleteOwnedWidgets();
}

}  // namespace

namespace {

TEST_F(HeroWindowTest, AShadowedDialogMatchesItsPicture) {
  // A gradient ground, a dialog with three coloured widgets (one shaded)
  // and its drop shadow.
  Bitmap16Bit& back = screen.Back();
  // Red runs from 0 to 255 across the 300 columns and green follows the row, so a shadow of the
  // wrong strength or in the wrong place changes the picture.
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 300; ++x) {
      *back.GetPixelAddress(x, y) = PixelFromRgb(static_cast<uint8_t>(x * 255 / 299), static_cast<uint8_t>(y), 128);
    }
  }
  heroWindow window(40, 30, 200, 120, kWindowSaveUnder | kWindowShadow);
  window.Own(new PaintWidget(0, 0, 200, 120, 1, PixelFromRgb(230, 220, 190)));
  window.Own(new PaintWidget(20, 20, 60, 30, 2, PixelFromRgb(200, 30, 30)));
  // Own returns the widget, so the shaded bit can be added to its other flags before anything is
  // drawn.
  window.Own(new PaintWidget(120, 20, 60, 30, 3, PixelFromRgb(30, 30, 200)))->flags |= kWidgetShaded;
  window.AddOwnedWidgets();
  gWindowManager->AddWindow(&window);
  // The window ends at (239, 149), which leaves room for its shadow inside the 300 x 200 ground.
  // An empty result means the pictures match.
  EXPECT_EQ(screen.CompareWithGolden("shadowed_window.png", 0, 0, 300, 200), "");
  gWindowManager->RemoveWindow(&window);
  window.DeleteOwnedWidgets();
}

}  // namespace

// Buttons: the pressed look while held and its tracking of the mouse, hot
// keys, help requests, the auto-release style, closing buttons in a modal
// loop, frames for each state, text buttons on the screen and buttons that
// call a function.
#include "game/ui/button.h"

#include "game/resources/sprite.h"
#include "game/ui/hero_window.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <vector>

using testing_support::ScreenHarness;

namespace {

constexpr int kId = 7;
constexpr int kKeyEnter = 13;
constexpr int kKeyOther = 'x';
// The window's and the button's place: the button covers (130..193, 120..151).
constexpr int kWindowX = 100, kWindowY = 100;
constexpr int kButtonX = 30, kButtonY = 20;
// Screen (140, 130), ten pixels in from the button's corner at (130, 120).
constexpr int kInsideX = kWindowX + kButtonX + 10, kInsideY = kWindowY + kButtonY + 10;
// Outside the window too, which begins at (100, 100).
constexpr int kOutsideX = 50, kOutsideY = 50;

// Buttons made through Add belong to the window and live until TearDown. Tests that need a new
// button per case put one on the stack and attach it without handing over ownership.
class ButtonTest : public ::testing::Test {
 protected:
  ScreenHarness screen;
  heroWindow window{kWindowX, kWindowY, 300, 200, 0};

  // Own passes the widget's lifetime to the window and AddWidget puts it among the window's
  // widgets. The pointer returned is for looking only and must not be deleted.
  template <typename B>
  B* Add(B* made) {
    window.Own(made);
    window.AddWidget(made);
    return made;
  }
  // Comes with Enter as its one hot key, which several tests rely on.
  button* AddButton(int closeKind = kButtonNoClose, int style = 0) {
    return Add(new button(kButtonX, kButtonY, 64, 32, kId, "iOkay.def", 0, 1, closeKind, kKeyEnter, style));
  }
  void SetUp() override { window.open = 1; }
  // Runs even when an ASSERT ends a test early. The window is closed before its widgets are
  // deleted, so it is not left open with widgets that are gone.
  void TearDown() override {
    window.Close(false);
    window.DeleteOwnedWidgets();
  }
};

uiEvent Mouse(int type, int x, int y) { return MakeEvent(type, x, y); }

// A key event carries its key code where a mouse event has its x, so the code goes in as the first
// coordinate.
uiEvent KeyEvent(int type, int key, int flags = 0) {
  uiEvent event = MakeEvent(type, key, 0);
  event.flags = flags;
  return event;
}

// Handling a left press does not return until the button is let go: the button reads the waiting
// mouse input itself. Whether that ends in a click depends on the last move seen, not on where the
// release happens, which is why the last case clicks from outside.
TEST_F(ButtonTest, LeftPressTracksTheMouseUntilTheRelease) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> moves;  // before the release
    std::pair<int, int> release;
    // 2 comes with a click command in the event, 1 means the press was used up with nothing to
    // report.
    int answer;
    int subtype;
  } cases[] = {
      {"released inside: clicked", {}, {kInsideX, kInsideY}, 2, kCommandClicked},
      {"released outside: nothing", {{kOutsideX, kOutsideY}}, {kOutsideX, kOutsideY}, 1, -1},
      {"out and back in: clicked", {{kOutsideX, kOutsideY}, {kInsideX + 1, kInsideY}}, {kInsideX + 1, kInsideY}, 2,
       kCommandClicked},
      {"released outside without a move: clicked (the release is not tested)",
       {},
       {kOutsideX, kOutsideY},
       2,
       kCommandClicked},
  };
  button* b = AddButton();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Moves and release have to be queued before the press is sent, because control stays inside
    // HandleMessage until the release is read.
    for (auto [x, y] : c.moves) screen.MoveTo(x, y);
    screen.LeftUp(c.release.first, c.release.second);
    uiEvent press = Mouse(kEventLeftDown, kInsideX, kInsideY);
    EXPECT_EQ(b->HandleMessage(&press), c.answer);
    // Shows that the button itself consumed all the queued input, release included.
    EXPECT_EQ(screen.Pending(), 0u);
    // The button must come out unpressed in both outcomes, and the next case reuses it.
    EXPECT_EQ(b->flags & kWidgetPressed, 0);
    if (c.subtype >= 0) {
      EXPECT_EQ(press.type, kEventCommand);
      EXPECT_EQ(press.subtype, c.subtype);
      EXPECT_EQ(press.itemId, kId);
    }
  }
}

TEST_F(ButtonTest, PressesThatDoNotStartTracking) {
  struct Case {
    const char* what;
    uint16_t setFlags;
    uint16_t clearFlags;
    int x, y;
    int answer;
  } cases[] = {
      {"outside", 0, 0, kOutsideX, kOutsideY, 0},
      {"disabled", kWidgetDisabled, 0, kInsideX, kInsideY, 0},
      {"shaded", kWidgetShaded, 0, kInsideX, kInsideY, 0},
      {"invisible: the common handler takes no press", 0, kWidgetVisible, kInsideX, kInsideY, 0},
      {"frozen", kWidgetFrozen, 0, kInsideX, kInsideY, 0},
      {"not mouse-sensitive", 0, kWidgetMouseSensitive, kInsideX, kInsideY, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new button per case, so flags changed for one do not carry over to the next.
    button b(kButtonX, kButtonY, 64, 32, kId, "iOkay.def", 0, 1, 0, kKeyEnter, 0);
    b.AttachTo(&window, 0);
    // Bits are set first and cleared second, starting from the flags the constructor and attaching
    // left.
    b.flags = static_cast<uint16_t>((b.flags | c.setFlags) & ~c.clearFlags);
    uiEvent press = Mouse(kEventLeftDown, c.x, c.y);
    EXPECT_EQ(b.HandleMessage(&press), c.answer);
    // A press that is turned down must keep its type, so that it can still be offered elsewhere.
    EXPECT_EQ(press.type, kEventLeftDown);
    EXPECT_EQ(b.flags & kWidgetPressed, 0);
  }
}

TEST_F(ButtonTest, RightPressAsksForHelpEvenWhenDisabled) {
  button* b = AddButton();
  b->flags |= kWidgetDisabled;
  uiEvent press = Mouse(kEventRightDown, kInsideX, kInsideY);
  // Shift is set to show that it does not survive: the exact comparison below finds the
  // right-button flag and nothing else.
  press.flags = kModifierShift;
  ASSERT_EQ(b->HandleMessage(&press), 2);
  EXPECT_EQ(press.type, kEventCommand);
  EXPECT_EQ(press.subtype, kCommandHelp);
  EXPECT_EQ(press.itemId, kId);
  EXPECT_EQ(press.flags, kEventFromRightButton);
  EXPECT_EQ(b->flags & kWidgetPressed, 0) << "a right press does not press the button";

  uiEvent outside = Mouse(kEventRightDown, kOutsideX, kOutsideY);
  EXPECT_EQ(b->HandleMessage(&outside), 0);
}

// With the keyboard the button does not wait for the release as it does with the mouse. Key down
// returns at once with a pressed command, and the pressed flag links it to the key up that comes
// as a separate message.
TEST_F(ButtonTest, HotKeysPressOnKeyDownAndClickOnKeyUp) {
  button* b = AddButton();
  b->AddHotKey(kKeyOther);
  // Two bits go in with the press, and just the shift-click one comes out with the click, although
  // the release event itself has no flags.
  uiEvent down = KeyEvent(kEventKeyDown, kKeyOther, int32_t(kEventFlagShiftClick) | int32_t(kModifierShift));
  ASSERT_EQ(b->HandleMessage(&down), 2);
  EXPECT_EQ(down.type, kEventCommand);
  EXPECT_EQ(down.subtype, kCommandPressed);
  EXPECT_EQ(down.itemId, kId);
  EXPECT_NE(b->flags & kWidgetPressed, 0);

  uiEvent up = KeyEvent(kEventKeyUp, kKeyOther);
  ASSERT_EQ(b->HandleMessage(&up), 2);
  EXPECT_EQ(up.subtype, kCommandClicked);
  EXPECT_EQ(up.itemId, kId);
  EXPECT_EQ(up.flags, kEventFlagShiftClick) << "the release carries the press's shift-click bit";
  EXPECT_EQ(b->flags & kWidgetPressed, 0);

  // The first release cleared the pressed flag, so a second one finds no press to finish.
  uiEvent again = KeyEvent(kEventKeyUp, kKeyOther);
  EXPECT_EQ(b->HandleMessage(&again), 0) << "a release without a press";
  uiEvent other = KeyEvent(kEventKeyDown, 'q');
  EXPECT_EQ(b->HandleMessage(&other), 0);
}

TEST_F(ButtonTest, HotKeysIgnoredWhenDisabledInvisibleOrShaded) {
  // The 0 stands for the invisible case, which needs a flag cleared and so cannot be given as a
  // bit to set.
  for (uint16_t bits : {uint16_t(kWidgetDisabled), uint16_t(kWidgetShaded), uint16_t(0)}) {
    button b(kButtonX, kButtonY, 64, 32, kId, "iOkay.def", 0, 1, 0, kKeyEnter, 0);
    b.AttachTo(&window, 0);
    if (bits) {
      b.flags |= bits;
    } else {
      b.flags &= ~kWidgetVisible;
    }
    SCOPED_TRACE(bits);
    for (int type : {kEventKeyDown, kEventKeyUp}) {
      uiEvent key = KeyEvent(type, kKeyEnter);
      EXPECT_EQ(b.HandleMessage(&key), 0);
      EXPECT_EQ(key.type, type);
    }
    EXPECT_EQ(b.flags & kWidgetPressed, 0);
  }
}

TEST_F(ButtonTest, HotKeyList) {
  button* b = AddButton();
  EXPECT_TRUE(b->HasHotKey(kKeyEnter));
  b->AddHotKey('a');
  // Added twice so that one removal has to get rid of both.
  b->AddHotKey('a');
  b->AddHotKey('b');
  b->RemoveHotKey('a');
  EXPECT_FALSE(b->HasHotKey('a')) << "every occurrence goes";
  EXPECT_TRUE(b->HasHotKey('b'));
  b->ClearHotKeys();
  EXPECT_TRUE(b->hotKeys.empty());
  // A default button has no sprite to take a size from, hence the width of 0.
  button empty;
  EXPECT_TRUE(empty.hotKeys.empty());
  EXPECT_EQ(empty.disabledFrame, 2);
  EXPECT_EQ(empty.GetWidth(), 0);
}

// The caller's function below answers 0 to everything, so it is the button alone that ends the
// loop. The button's id, 7, becomes the result.
TEST_F(ButtonTest, ClosingButtonEndsTheModalLoopWithItsId) {
  AddButton(kButtonCloses);
  // Takes back the mark SetUp made, so the modal loop is given a window that is not yet open.
  window.open = 0;
  // Queued ahead because RunModal returns only once the window has been closed.
  screen.Click(kInsideX, kInsideY);
  gWindowManager->RunModal(&window, [](uiEvent*) { return 0; });
  EXPECT_EQ(gWindowManager->modalResult, kId);
}

// A closing button reports its release as a close command where other buttons report a click.
TEST_F(ButtonTest, ClosingButtonReleaseIsCommandTen) {
  button* b = AddButton(kButtonCloses);
  uiEvent down = KeyEvent(kEventKeyDown, kKeyEnter);
  b->HandleMessage(&down);
  uiEvent up = KeyEvent(kEventKeyUp, kKeyEnter);
  ASSERT_EQ(b->HandleMessage(&up), 2);
  EXPECT_TRUE(IsCommand(up, kCommandClose));
}

TEST_F(ButtonTest, AutoReleaseStyleLetsGoSixtyMillisecondsAfterThePress) {
  button* b = AddButton(kButtonNoClose, kButtonStyleAutoRelease);
  uiEvent down = KeyEvent(kEventKeyDown, kKeyEnter);
  ASSERT_EQ(b->HandleMessage(&down), 2);
  // One millisecond short of the delay, so the button must still be held. The next step of 1
  // reaches it exactly, which pins the limit as inclusive.
  ScreenHarness::Advance(kButtonRepeatDelay - 1);
  // The time is looked at when a message arrives, so an unrelated mouse move far from the button
  // is enough to bring about the release.
  uiEvent early = Mouse(kEventMouseMove, kOutsideX, kOutsideY);
  EXPECT_EQ(b->HandleMessage(&early), 0);
  EXPECT_NE(b->flags & kWidgetPressed, 0);
  ScreenHarness::Advance(1);
  uiEvent later = Mouse(kEventMouseMove, kOutsideX, kOutsideY);
  ASSERT_EQ(b->HandleMessage(&later), 2);
  EXPECT_TRUE(IsCommand(later, kCommandClicked));
  EXPECT_EQ(b->flags & kWidgetPressed, 0);

  button* plain = Add(new button(0, 0, 64, 32, kId + 1, "iOkay.def", 0, 1, 0, kKeyOther, 0));
  uiEvent press = KeyEvent(kEventKeyDown, kKeyOther);
  plain->HandleMessage(&press);
  ScreenHarness::Advance(1000);
  uiEvent move = Mouse(kEventMouseMove, kOutsideX, kOutsideY);
  plain->HandleMessage(&move);
  EXPECT_NE(plain->flags & kWidgetPressed, 0) << "other styles stay pressed";
}

// When several states apply, disabled or shaded wins over pressed, and pressed over highlighted.
// Highlighted alone gives frame 3, although no field is set to 3 here.
TEST_F(ButtonTest, FrameForEachState) {
  button* b = AddButton();
  b->normalFrame = 0;
  b->pressedFrame = 1;
  b->disabledFrame = 2;
  struct Case {
    uint16_t flags;
    int frame;
  } cases[] = {
      {0, 0},
      {kWidgetPressed, 1},
      {kWidgetDisabled, 2},
      {kWidgetShaded, 2},
      {kWidgetHighlighted, 3},
      {kWidgetHighlighted | kWidgetPressed, 1},
      {kWidgetDisabled | kWidgetPressed, 2},
  };
  for (const Case& c : cases) {
    // Flags are rebuilt from the initial set for each case instead of being added to the last one.
    b->flags = static_cast<uint16_t>(kWidgetInitialFlags | c.flags);
    EXPECT_EQ(b->CurrentFrame(), c.frame) << c.flags;
  }
  b->flags = kWidgetInitialFlags;
  // Beyond the sprite's frames, as is -1 below at the other end. Both fall back to frame 0, and so
  // does a button with no sprite.
  b->normalFrame = 9;
  EXPECT_EQ(b->CurrentFrame(), 0) << "a frame beyond the sprite's draws frame 0";
  b->normalFrame = -1;
  EXPECT_EQ(b->CurrentFrame(), 0);
  b->normalFrame = 0;
  b->SetSprite(nullptr);
  EXPECT_EQ(b->CurrentFrame(), 0);
  b->Draw();  // nothing to draw, no crash
}

TEST_F(ButtonTest, FrameBeyondTheSpriteDrawsFrameZero) {
  button* b = AddButton();
  screen.FillBack(0);
  b->Draw();
  // The rectangle begins at (130, 120) and is 64 x 32, exactly the button's place.
  const uint64_t frameZero = screen.Checksum(kInsideX - 10, kInsideY - 10, 64, 32);
  b->normalFrame = 2;
  b->Draw();
  EXPECT_NE(screen.Checksum(kInsideX - 10, kInsideY - 10, 64, 32), frameZero);
  // The background is not cleared between draws, so equal checksums also mean that frame 0 painted
  // over whatever frame 2 had changed.
  b->normalFrame = 40;
  b->Draw();
  EXPECT_EQ(screen.Checksum(kInsideX - 10, kInsideY - 10, 64, 32), frameZero);
}

TEST_F(ButtonTest, CommandsAddressedToTheButton) {
  button* b = AddButton();
  uiEvent caption = MakeCommand(kCommandSetText, kId, reinterpret_cast<intptr_t>("Go"));
  EXPECT_EQ(b->HandleMessage(&caption), 1);
  EXPECT_EQ(b->GetCaption(), "Go");
  uiEvent sprite = MakeCommand(kCommandSetSprite, kId, reinterpret_cast<intptr_t>("iCancel.def"));
  EXPECT_EQ(b->HandleMessage(&sprite), 1);
  ASSERT_NE(b->sprite, nullptr);
  EXPECT_STREQ(b->sprite->GetName(), "iCancel.def");
  // Addressed to the next id, so the button must refuse it and keep its caption.
  uiEvent other = MakeCommand(kCommandSetText, kId + 1, reinterpret_cast<intptr_t>("No"));
  EXPECT_EQ(b->HandleMessage(&other), 0);
  EXPECT_EQ(b->GetCaption(), "Go");
}

TEST_F(ButtonTest, TextButtonStatesOnTheScreen) {
  // Three text buttons side by side: normal, pressed, disabled, on the
  // kit's plain plate that the program captions.
  const int gap = 120;
  textButton* states[3];
  for (int i = 0; i < 3; ++i) {
    // The buttons start at 10, 130 and 250 in the window with ids 20 to 22, and at 108 wide they
    // leave 12 pixels between neighbours.
    states[i] = Add(new textButton(10 + gap * i, 10, 108, 16, 20 + i, "OvButn3.def", "Okay", "smalfont.fnt", 0, 1,
                                   kButtonNoClose, 0, 0, 1));
  }
  states[1]->flags |= kWidgetPressed;
  states[2]->flags |= kWidgetDisabled;
  screen.FillBack(0);
  for (textButton* b : states) b->Draw();
  // One row above the buttons. With 18 rows the checksum covers 109 to 126 on the screen, a row
  // more on either side than the 16 rows of the button.
  const int top = kWindowY + 10 - 1;
  uint64_t sums[3];
  for (int i = 0; i < 3; ++i) sums[i] = screen.Checksum(kWindowX + 10 + gap * i, top, 108, 18);
  EXPECT_NE(sums[0], sums[1]);
  EXPECT_NE(sums[0], sums[2]);
  EXPECT_NE(sums[1], sums[2]);
  EXPECT_EQ(screen.CompareWithGolden("text_button_states.png", kWindowX, kWindowY, 3 * gap + 10, 50), "");
}

TEST_F(ButtonTest, FunctionButtonCallsItsFunctionForPressAndClick) {
  std::vector<int> seen;
  heroWindow* target = nullptr;
  // The function holds references to seen and target, which end with the test body, while the
  // button lives on until TearDown. Nothing may send it a message in between.
  auto* b = Add(new type_func_button(type_func_button::Placement{kButtonX, kButtonY, 64, 32, "iOkay.def"}, kId,
                                     [&](uiEvent* event) {
                                       seen.push_back(event->subtype);
                                       target = event->window;
                                       // Unlike the answers 0, 1 and 2 that buttons give
                                       // themselves, so a 5 must have come from this function.
                                       return 5;
                                     }));
  EXPECT_EQ(b->pressedFrame, 1);
  EXPECT_EQ(b->style, 2);
  b->AddHotKey(kKeyOther);
  uiEvent down = KeyEvent(kEventKeyDown, kKeyOther);
  EXPECT_EQ(b->HandleMessage(&down), 5);
  uiEvent up = KeyEvent(kEventKeyUp, kKeyOther);
  EXPECT_EQ(b->HandleMessage(&up), 5);
  EXPECT_EQ(seen, (std::vector<int>{kCommandPressed, kCommandClicked}));
  // The function can find its window through the event, although the events sent here did not name
  // one.
  EXPECT_EQ(target, &window);

  seen.clear();
  // The button deals with the caption itself and answers 1, so the function is not called, as the
  // final list of calls shows.
  uiEvent caption = MakeCommand(kCommandSetText, kId, reinterpret_cast<intptr_t>("Go"));
  EXPECT_EQ(b->HandleMessage(&caption), 1) << "a command the button took itself";
  uiEvent draw = MakeCommand(kCommandDraw, kId);
  EXPECT_EQ(b->HandleMessage(&draw), 5) << "any other command addressed to it";
  uiEvent stray = KeyEvent(kEventKeyDown, 'q');
  EXPECT_EQ(b->HandleMessage(&stray), 0);
  EXPECT_EQ(seen, (std::vector<int>{kCommandDraw}));
}

}  // namespace

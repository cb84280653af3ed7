// The window manager: the window stack, scripted modal loops, waiting for a
// click, screen copies, fades with hold and the saved-area effects.
#include "game/ui/window_manager.h"

#include "game/resources/bitmap16.h"
#include "game/resources/bitmap8.h"
#include "game/resources/palette.h"
#include "game/resources/pixel_format.h"
#include "game/shell/shell_hooks.h"
#include "game/ui/hero_window.h"
#include "game/ui/mouse_manager.h"
#include "tests/support/screen_harness.h"
#include "tests/ui/ui_test_widgets.h"

#include <gtest/gtest.h>

#include <vector>

using testing_support::ScreenHarness;
using ui_test::PaintWidget;
using ui_test::PressWidget;

namespace {

// A dialog at (100, 100) with a closing widget (id 7) at (10, 10) and a
// plain clicking one (id 8) at (40, 10), each 20 x 20.
class TestDialog : public heroWindow {
 public:
  // On the screen the closer covers 110..129 and the clicker 140..159 across, both 110..129 down.
  // Save-under is the one window flag set.
  TestDialog() : heroWindow(100, 100, 200, 100, kWindowSaveUnder) {
    closer = Own(new PressWidget(10, 10, 20, 20, 7, true));
    clicker = Own(new PressWidget(40, 10, 20, 20, 8, false));
    AddOwnedWidgets();
  }
  // The widgets are deleted here, while the base window that links them is still whole.
  ~TestDialog() override { DeleteOwnedWidgets(); }
  int Open(int priority, bool update) override {
    // The constructor has linked the widgets already, so a first opening must not link them twice.
    // They are linked again when the list is found empty.
    if (!topWidget) AddOwnedWidgets();
    return heroWindow::Open(priority, update);
  }
  // Plain pointers for the tests to reach into. The window owns both widgets, and they die with
  // the dialog.
  PressWidget* closer;
  PressWidget* clicker;
};

// Five pixels inside each widget: 100 + 10 + 5 is 115 for the closer, and 100 + 40 + 5 is 145 for
// the clicker.
constexpr int kCloserX = 115, kCloserY = 115;
constexpr int kClickerX = 145, kClickerY = 115;

// The loops under test do not return until they end, so a test queues its input in the harness
// first. Callbacks given to Then run at their place in that script, while the loop is still going.
class WindowManagerTest : public ::testing::Test {
 protected:
  ScreenHarness screen;
};

TEST_F(WindowManagerTest, WindowsStackByPriority) {
  heroWindow base(0, 0, 800, 600, kWindowBackground), a(0, 0, 10, 10, 0), b(0, 0, 10, 10, 0),
      c(0, 0, 10, 10, 0), d(0, 0, 10, 10, 0);
  // The answer is 0 whether or not the window was stacked, so the refusal shows in IsOpen and not
  // in the result.
  EXPECT_EQ(gWindowManager->AddWindow(&a, 3, false), 0);
  EXPECT_FALSE(a.IsOpen()) << "a non-zero priority on an empty stack adds nothing";
  EXPECT_EQ(gWindowManager->AddWindow(&base, 9, false), 0);
  EXPECT_EQ(base.priority, 0) << "a background window is stacked at 0";
  gWindowManager->AddWindow(&a, 5, false);
  gWindowManager->AddWindow(&b, 2, false);
  // Same priority as a, which makes the order of adding decide between the two.
  gWindowManager->AddWindow(&c, 5, false);
  // The top priority is 5 at this point, so -1 becomes 5 + 1 = 6.
  gWindowManager->AddWindow(&d, -1, false);
  EXPECT_EQ(d.priority, 6) << "-1 is above the top window";
  std::vector<heroWindow*> order;
  for (heroWindow* w = gWindowManager->topWindow; w; w = w->below) order.push_back(w);
  EXPECT_EQ(order, (std::vector<heroWindow*>{&d, &c, &a, &b, &base})) << "equal priorities: the newer above";
  EXPECT_EQ(gWindowManager->bottomWindow, &base);
  EXPECT_EQ(gWindowManager->activeWindow, &d);
  EXPECT_EQ(gWindowManager->previousActive, &c);

  // Had b been stacked anew, it would have gone above d with priority 7.
  EXPECT_EQ(gWindowManager->AddWindow(&b, -1, false), kAddWindowAlreadyOpen);
  EXPECT_EQ(b.priority, 2) << "an open window is not stacked again";

  // previousActive is used up by this step: c moves from there to activeWindow, and removing c
  // next finds no previous window left to fall back on.
  gWindowManager->RemoveWindow(&d);
  EXPECT_EQ(gWindowManager->activeWindow, &c) << "the previous active window becomes active";
  gWindowManager->RemoveWindow(&c);
  EXPECT_EQ(gWindowManager->previousActive, nullptr);
  EXPECT_EQ(gWindowManager->activeWindow, &a) << "else the top window";
  gWindowManager->RemoveWindow(nullptr);
  gWindowManager->RemoveWindow(&c);  // not stacked: nothing breaks
  // The windows are locals, so the stack is emptied before they go out of scope.
  gWindowManager->RemoveWindow(&a);
  gWindowManager->RemoveWindow(&b);
  gWindowManager->RemoveWindow(&base);
  EXPECT_EQ(gWindowManager->topWindow, nullptr);
  EXPECT_EQ(gWindowManager->bottomWindow, nullptr);
}

TEST_F(WindowManagerTest, MainAsksTheWindowsFromTheTopDown) {
  std::vector<std::string> log;
  heroWindow lower(0, 0, 100, 100, 0), upper(0, 0, 100, 100, 0);
  // Both widgets have id 1 so that one command could address either of them. The name in the log
  // tells which was asked.
  PaintWidget* low = lower.Own(new PaintWidget(0, 0, 5, 5, 1, 0, &log, "lower"));
  PaintWidget* up = upper.Own(new PaintWidget(0, 0, 5, 5, 1, 0, &log, "upper"));
  lower.AddOwnedWidgets();
  upper.AddOwnedWidgets();
  gWindowManager->AddWindow(&lower, -1, false);
  gWindowManager->AddWindow(&upper, -1, false);
  // Drops whatever adding the windows logged, so that just the event sent below is seen.
  log.clear();
  uiEvent key = MakeEvent(kEventKeyDown, 'x', 'x');
  EXPECT_EQ(gWindowManager->SendEvent(&key), kEventNotTaken);
  EXPECT_EQ(log, (std::vector<std::string>{"ask upper", "ask lower"}));
  // An answer other than kEventNotTaken ends the walk down the stack, so the lower window is not
  // asked.
  up->answer = kEventAct;
  log.clear();
  EXPECT_EQ(gWindowManager->SendEvent(&key), kEventAct);
  EXPECT_EQ(log, (std::vector<std::string>{"ask upper"}));
  // Commands bypass the preset answer and reach the common handler. The upper widget takes this
  // one, so the lower widget with the same id keeps its flags at 6.
  EXPECT_EQ(gWindowManager->SendCommand(kEventCommand, kCommandSetFlags, 1, 8), kEventTaken);
  EXPECT_EQ(up->flags, 6 | 8);
  EXPECT_EQ(low->flags, 6);
  gWindowManager->RemoveWindow(&upper);
  gWindowManager->RemoveWindow(&lower);
  // Widgets are deleted after their windows have left the stack, so the manager holds no window
  // with dead widgets.
  upper.DeleteOwnedWidgets();
  lower.DeleteOwnedWidgets();
}

TEST_F(WindowManagerTest, AClickOnAClosingWidgetEndsRunModalWithItsId) {
  TestDialog dialog;
  std::vector<uiEvent> handled;
  // No widget takes this key, so it comes to the handler unchanged, ahead of the clicks.
  screen.Key('q', 'q');
  screen.Click(kClickerX, kClickerY);
  screen.Click(kCloserX, kCloserY);
  gWindowManager->RunModal(&dialog, [&](uiEvent* event) {
    // The handler may also be called with an empty event, which says nothing about the script and
    // is left out.
    if (event->type != kEventNone) handled.push_back(*event);
    EXPECT_EQ(event->window, &dialog);
    return kEventNotTaken;
  });
  // The release on the closer turns into a close command, and its item id, 7, becomes the result.
  // The clicker's release gives an ordinary click and lets the loop go on.
  EXPECT_EQ(gWindowManager->modalResult, 7);
  EXPECT_EQ(gWindowManager->auxResult, -1);
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_EQ(gModalDepth, 0);
  EXPECT_EQ(gInModalLoop, 0);
  // Every event reached the handler, rewritten by the widgets.
  std::vector<std::pair<int, int>> seen;
  // Commands are listed by subtype and other events by negated type, so the two cannot be
  // confused. A press gives 12, a plain release 13 and a closing one 10.
  for (const uiEvent& e : handled) seen.emplace_back(e.type == kEventCommand ? e.subtype : -e.type, e.itemId);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{
                      {-kEventKeyDown, 'q'}, {12, 8}, {13, 8}, {12, 7}, {10, 7}}));
}

TEST_F(WindowManagerTest, RunModalKeepsTakenEventsFromTheHandlerAndRunModalExDoesNot) {
  for (bool extended : {false, true}) {
    SCOPED_TRACE(extended ? "RunModalEx" : "RunModal");
    TestDialog dialog;
    // PressWidget returns this preset answer for a key, so the first key is taken by the dialog
    // before the handler's turn.
    dialog.clicker->answer = kEventTaken;  // takes keys
    std::vector<int> types;
    auto handler = [&](uiEvent* event) {
      // The type is noted before the branch below rewrites the event, so the closing key is still
      // listed as a key.
      if (event->type != kEventNone) types.push_back(event->type);
      if (event->type == kEventKeyDown && event->keySymbol() == 'z') {
        // The handler ends the loop itself: the result is not set.
        event->type = kEventCommand;
        // Id 3 would show up in modalResult if a close made by the handler set the result. The
        // check for -1 after the loop shows it does not.
        event->subtype = kCommandClose;
        event->itemId = 3;
        return kEventAct;
      }
      return kEventNotTaken;
    };
    screen.Key('a', 'a');
    // Runs between the two keys: from here on the clicker lets keys pass, so 'z' reaches the
    // handler in both kinds of loop.
    screen.Then([&] { dialog.clicker->answer = -1; });
    screen.Key('z', 'z');
    if (extended) {
      gWindowManager->RunModalEx(&dialog, handler, nullptr);
      // RunModalEx hands over both keys, although the dialog took the first. RunModal hands over
      // just the second.
      EXPECT_EQ(types, (std::vector<int>{kEventKeyDown, kEventKeyDown}));
    } else {
      gWindowManager->RunModal(&dialog, handler);
      EXPECT_EQ(types, (std::vector<int>{kEventKeyDown}));
    }
    EXPECT_EQ(gWindowManager->modalResult, -1);
    // Both keys and the callback between them were used up, so the loop did not end early.
    EXPECT_EQ(screen.Pending(), 0u);
  }
}

TEST_F(WindowManagerTest, RunModalExSetsUpFirstAndAgainOnRequest) {
  TestDialog dialog;
  std::vector<std::pair<int, int>> setUps;
  bool openAtSetUp = false;
  // The handler turns 'r' into a request for another set-up and any other key into a close, so 'e'
  // ends the loop.
  screen.Key('r', 'r');
  screen.Key('e', 'e');
  gWindowManager->RunModalEx(
      &dialog,
      [&](uiEvent* event) {
        if (event->type != kEventKeyDown) return kEventNotTaken;
        event->type = kEventCommand;
        event->subtype = event->keySymbol() == 'r' ? kCommandSetUpAgain : kCommandClose;
        return kEventAct;
      },
      [&](uiEvent* event) {
        // Looked at on the first call alone, since by the second the dialog has long been open.
        if (setUps.empty()) openAtSetUp = dialog.IsOpen();
        setUps.emplace_back(event->type, event->subtype);
      });
  EXPECT_TRUE(openAtSetUp) << "the set-up runs after the window is added";
  // The first call gets an event with type and subtype 0, and the second gets the very command
  // that asked for it.
  EXPECT_EQ(setUps, (std::vector<std::pair<int, int>>{{0, 0}, {kEventCommand, kCommandSetUpAgain}}));
  EXPECT_EQ(gModalDepth, 0);
}

TEST_F(WindowManagerTest, NestedLoopsKeepTheModalFlagUntilTheLastEnds) {
  TestDialog outer;
  TestDialog inner;
  // At (400, 300) the inner dialog lies clear of the outer one, and its closer covers 410..429 by
  // 310..329, which the scripted click at (415, 315) hits.
  inner.MoveTo(400, 300);
  int depthInside = 0, flagAfterInner = -1;
  screen.Key('n', 'n');
  screen.Click(415, 315);  // inner's closer
  // Comes after the click that ends the inner loop, so it reads the flag while just the outer loop
  // is running.
  screen.Then([&] { flagAfterInner = gInModalLoop; });
  screen.Click(kCloserX, kCloserY);
  gWindowManager->RunModal(&outer, [&](uiEvent* event) {
    if (event->type == kEventKeyDown) {
      // Runs inside the outer loop's handler. The inner loop uses up its own click from the shared
      // script and returns before the outer loop reads on.
      gWindowManager->RunModal(&inner, [&](uiEvent*) {
        depthInside = gModalDepth;
        return kEventNotTaken;
      });
      // Must be read here, before the outer loop ends and sets its own result.
      EXPECT_EQ(gWindowManager->modalResult, 7);
    }
    return kEventNotTaken;
  });
  EXPECT_EQ(depthInside, 2);
  EXPECT_EQ(flagAfterInner, 1);
  EXPECT_EQ(gInModalLoop, 0);
  EXPECT_EQ(gModalDepth, 0);
}

TEST_F(WindowManagerTest, WaitForClickIgnoresKeysAndRightPresses) {
  struct Case {
    const char* what;
    int endType;
  } cases[] = {{"left press", kEventLeftDown}, {"left release", kEventLeftUp}, {"right release", kEventRightUp}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set by a callback queued after the four events that must not end the wait. It stays false if
    // any of them ended it.
    bool ignored = false;
    bool hiddenWhileWaiting = false;
    screen.Key('k', 'k');
    screen.KeyUp('k', 'k');
    screen.RightDown(10, 10);
    screen.MoveTo(20, 20);
    screen.Then([&] {
      ignored = true;
      hiddenWhileWaiting = !gMouseManager->IsVisible();
    });
    uiEvent end;
    end.type = c.endType;
    // Queued as a single event, not a full click, so that each end type is tested by itself.
    screen.Queue(end);
    screen.Key('x', 'x');  // left in the script: the wait ended before it
    gWindowManager->WaitForClick(nullptr);
    EXPECT_TRUE(ignored);
    EXPECT_TRUE(hiddenWhileWaiting);
    EXPECT_TRUE(gMouseManager->IsVisible());
    // One entry left means the wait stopped exactly at the end event and did not read on to the
    // key.
    EXPECT_EQ(screen.Pending(), 1u);
    // The harness is shared by the cases, so the leftover key would otherwise open the next one's
    // script.
    screen.ClearScript();
  }
}

TEST_F(WindowManagerTest, WaitForClickEndsOnANetworkMessage) {
  // Static so that the lambda below can count without a capture. The separate reset starts the
  // count afresh if the test runs again in one process.
  static int polls = 0;
  polls = 0;
  gNetworkHooks.gameActive = [] { return true; };
  // Answers true on the third poll. No input is queued, so this is what ends the wait.
  gWindowNetworkHooks.processWhileWaiting = [] { return ++polls == 3; };
  TestDialog dialog;
  gWindowManager->WaitForClick(&dialog);
  EXPECT_EQ(polls, 3);
  // The dialog was handed to WaitForClick and is no longer open when it returns.
  EXPECT_FALSE(dialog.IsOpen());
  // The hooks are globals and would otherwise stay in force for the tests that follow.
  gNetworkHooks.gameActive = nullptr;
  gWindowNetworkHooks.processWhileWaiting = nullptr;
}

// Fills the back buffer, and the screen with something else.
void prepare(ScreenHarness& screen, uint16_t back, uint16_t shown) {
  // The screen can be filled just by a copy from the back buffer, so the shown colour goes there
  // first and is then replaced.
  screen.FillBack(shown);
  gWindowManager->UpdateScreenRect(0, 0, 800, 600);
  screen.FillBack(back);
}

TEST_F(WindowManagerTest, UpdateScreenRectClipsToTheScreen) {
  struct Case {
    const char* what;
    int x, y, width, height;
    // Pixels on both sides of each expected edge. A width of 20 at x = -10 copies columns 0..19,
    // not 0..9, whereas 50 from x = 790 is cut to 790..799.
    std::vector<std::pair<int, int>> copied, notCopied;
  } cases[] = {
      {"a negative x keeps the full width", -10, 5, 20, 10, {{0, 5}, {19, 14}}, {{20, 5}, {0, 15}}},
      {"past the right edge", 790, 0, 50, 5, {{799, 0}}, {{789, 0}}},
      {"past the bottom", 0, 595, 5, 50, {{0, 599}}, {{0, 594}}},
      {"no width", 10, 10, 0, 10, {}, {{10, 10}}},
      {"entirely outside", 800, 0, 10, 10, {}, {{799, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prepare(screen, 0x00FF, 0x0100);
    gWindowManager->UpdateScreenRect(c.x, c.y, c.width, c.height);
    for (auto [x, y] : c.copied) EXPECT_EQ(screen.ScreenPixel(x, y), 0x00FF) << x << "," << y;
    for (auto [x, y] : c.notCopied) EXPECT_EQ(screen.ScreenPixel(x, y), 0x0100) << x << "," << y;
  }
  prepare(screen, 0x00FF, 0x0100);
  // Corners 5 and 6 name a square of two pixels each way, so column 6 is copied and column 7 is
  // not.
  gWindowManager->UpdateScreenRect(InclusiveRect{5, 5, 6, 6});
  EXPECT_EQ(screen.ScreenPixel(6, 6), 0x00FF);
  EXPECT_EQ(screen.ScreenPixel(7, 6), 0x0100) << "right and bottom are inclusive";
}

TEST_F(WindowManagerTest, AHeldFadeShowsNothingUntilItFadesBackIn) {
  const uint16_t white = PixelFromRgb(255, 255, 255);
  prepare(screen, white, 0);
  // prepare leaves the screen black, so the white picture is shown first to give the fade
  // something to darken.
  gWindowManager->UpdateScreenRect(0, 0, 800, 600);
  const uint32_t before = ScreenHarness::Now();
  gWindowManager->SetFade(kFadeToBlack, 4, true);
  EXPECT_GE(ScreenHarness::Now() - before, 150u) << "three steps of 50 ms on the clock";
  EXPECT_TRUE(gWindowManager->IsFadeHeld());
  EXPECT_EQ(screen.ScreenPixel(10, 10), 0);
  EXPECT_EQ(screen.BackPixel(10, 10), white) << "the picture is kept for the fade in";
  EXPECT_FALSE(gMouseManager->IsVisible());

  // Drawing and copying while held shows nothing.
  const uint16_t red = PixelFromRgb(255, 0, 0);
  // Three ways to reach the screen are tried during the hold: painting and copying here, then
  // opening a dialog.
  screen.Back().FillRect(100, 100, 50, 50, red);
  gWindowManager->UpdateScreenRect(0, 0, 800, 600);
  TestDialog dialog;
  gWindowManager->AddWindow(&dialog);
  // Counts the non-black pixels over the whole 800 x 600 screen, so a leak anywhere fails the
  // test, not just one at a sampled point.
  int lit = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) lit += screen.ScreenPixel(x, y) != 0;
  }
  EXPECT_EQ(lit, 0) << "nothing reached the screen";
  // Paints over what the dialog drew, so that the fade in has a known picture: white with a red
  // square at 100..149.
  screen.FillBack(white);
  screen.Back().FillRect(100, 100, 50, 50, red);
  gWindowManager->RemoveWindow(&dialog);

  gWindowManager->SetFade(kFadeFromBlack, 4, false);
  EXPECT_FALSE(gWindowManager->IsFadeHeld());
  EXPECT_TRUE(gMouseManager->IsVisible());
  EXPECT_EQ(screen.ScreenPixel(120, 120), red);
  EXPECT_EQ(screen.ScreenPixel(10, 10), white);
  EXPECT_EQ(screen.BackPixel(10, 10), white);
}

TEST_F(WindowManagerTest, AFadeWithoutHoldLeavesTheBackBufferBlack) {
  // The screen starts black, so the check that tells most here is the one on the back buffer,
  // which held a colour and must end at 0.
  prepare(screen, PixelFromRgb(200, 100, 50), 0);
  gWindowManager->SetFade(kFadeToBlack, 4, false);
  EXPECT_FALSE(gWindowManager->IsFadeHeld());
  EXPECT_EQ(screen.BackPixel(400, 10), 0);
  EXPECT_EQ(screen.ScreenPixel(400, 10), 0);
  EXPECT_EQ(PendingScreenRectCount(), 0) << "the black reached the window, not left waiting";
  // Unlike a held fade, this one gives the pointer back as soon as it ends.
  EXPECT_TRUE(gMouseManager->IsVisible());
}

// Counts the screen copies: the screen layer asks the pointer where it is
// once per copied rectangle.
class CopyCounter : public ScreenPointer {
 public:
  bool GetScreenRect(ScreenRect&) const override {
    ++copies;
    // Reports no pointer rectangle, so there is no pointer picture to mix into the pixels under
    // test.
    return false;
  }
  bool IsDrawable() const override { return false; }
  void DrawInto(SDL_Surface*, int, int) override {}
  void Redraw() override {}
  // Mutable because GetScreenRect is const yet has to count its calls.
  mutable int copies = 0;
};

TEST_F(WindowManagerTest, ASlowFadeStepEndsTheFade) {
  struct Case {
    const char* what;
    // Milliseconds the harness clock moves on at each reading; 0 leaves it alone.
    uint32_t tickStep;
    int copies;
  } cases[] = {
      {"three steps and the black screen", 0, 4},
      // Every clock reading takes 60 ms: the first step measures more than 50.
      {"a slow first step, then black", 60, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Done before the counter is installed, so that its own copy is not counted.
    prepare(screen, PixelFromRgb(255, 255, 255), 0);
    CopyCounter counter;
    SetScreenPointer(&counter);
    ScreenHarness::SetTickStep(c.tickStep);
    // Four steps make three darker pictures and the black one, 4 copies. With the slow clock the
    // steps after the first are dropped, leaving that one and the black, 2 copies.
    gWindowManager->FadeToBlack(4, false);
    ScreenHarness::SetTickStep(0);
    // The counter is local to this pass, so the real pointer must be back before it goes out of
    // scope.
    SetScreenPointer(gMouseManager);
    EXPECT_EQ(counter.copies, c.copies);
    EXPECT_EQ(screen.BackPixel(5, 5), 0);
    EXPECT_EQ(screen.ScreenPixel(5, 5), 0);
  }
}

TEST_F(WindowManagerTest, DissolveAndFlashEndOnTheRightPicture) {
  const uint16_t before = PixelFromRgb(0, 0, 255), after = PixelFromRgb(255, 255, 0);
  // Set to a value the test can recognise afterwards, to show that the dissolve puts it back.
  gWindowManager->mapScreen = 1;
  prepare(screen, before, 0);
  // Inclusive corners again: 10..59 is 50 pixels wide.
  gWindowManager->SaveScreenArea(InclusiveRect{10, 10, 59, 59});
  ASSERT_NE(gWindowManager->savedArea, nullptr);
  EXPECT_EQ(gWindowManager->savedArea->GetWidth(), 50);
  screen.Back().FillRect(10, 10, 50, 50, after);
  // Goes from the saved picture to the one now in the back buffer, and uses up the saved area.
  gWindowManager->DissolveArea(10, 10, 50, 50);
  EXPECT_EQ(gWindowManager->savedArea, nullptr);
  EXPECT_EQ(screen.BackPixel(30, 30), after);
  EXPECT_EQ(screen.ScreenPixel(30, 30), after);
  EXPECT_EQ(gWindowManager->mapScreen, 1) << "restored after the dissolve";

  // The flash ends on the saved picture.
  gWindowManager->SaveScreenArea(10, 10, 50, 50);
  screen.Back().FillRect(10, 10, 50, 50, before);
  // The reverse of the dissolve: the saved picture wins, and the back buffer painted just above is
  // overwritten with it.
  gWindowManager->FlashArea(10, 10, 50, 50, -1);
  EXPECT_EQ(screen.BackPixel(30, 30), after);
  EXPECT_EQ(screen.ScreenPixel(30, 30), after);
  EXPECT_EQ(gWindowManager->savedArea, nullptr);

  // A dissolve without a saved area shows the new picture.
  screen.Back().FillRect(10, 10, 50, 50, before);
  gWindowManager->DissolveArea(10, 10, 50, 50, 0);
  EXPECT_EQ(screen.ScreenPixel(30, 30), before);
  // A global, put back to 0 for the tests that follow.
  gWindowManager->mapScreen = 0;
}

// Records a screen pixel each time a rectangle reaches the screen: the
// screen layer asks the pointer where it is right after each copy.
class ScreenRecorder : public ScreenPointer {
 public:
  ScreenRecorder(ScreenHarness& screen, int x, int y) : screen(screen), x(x), y(y) {}
  bool GetScreenRect(ScreenRect&) const override {
    // Keeps the blue bits alone, so a recorded value is directly the blue level from 0 to 31.
    seen.push_back(screen.ScreenPixel(x, y) & gBlueMask);
    return false;
  }
  bool IsDrawable() const override { return false; }
  void DrawInto(SDL_Surface*, int, int) override {}
  void Redraw() override {}
  // Held by reference, so the harness has to outlive the recorder.
  ScreenHarness& screen;
  int x, y;
  // Filled from a const method, hence mutable.
  mutable std::vector<uint32_t> seen;
};

TEST_F(WindowManagerTest, TheDissolveBlendsInEighthsAndThePictureFadesInInSteps) {
  ASSERT_EQ(gBlueMask, 0x1Fu) << "the steps below assume five bits of blue";
  prepare(screen, 0, 0);
  gWindowManager->SaveScreenArea(20, 20, 10, 10);
  // Full blue over a saved black area makes the recorded level equal to the progress of the blend.
  screen.Back().FillRect(20, 20, 10, 10, static_cast<uint16_t>(gBlueMask));
  // (25, 25) lies inside the area, which covers 20..29 both ways.
  ScreenRecorder recorder(screen, 25, 25);
  SetScreenPointer(&recorder);
  gWindowManager->DissolveArea(20, 20, 10, 10, -1);
  // 31 * k / 8 for k = 0..7, truncated, then the new picture.
  EXPECT_EQ(recorder.seen, (std::vector<uint32_t>{0, 3, 7, 11, 15, 19, 23, 27, 31}));

  // A picture of index 1 (full blue) beside index 0, faded in over black
  // in four steps; index 0 is skipped.
  prepare(screen, 0, 0);
  // Index 0 is red on purpose: if it were drawn, the pixel beside the blue one would turn red
  // instead of staying black.
  uint16_t colours[TPalette16::kColors] = {static_cast<uint16_t>(gRedMask), static_cast<uint16_t>(gBlueMask)};
  const uint8_t pixels[] = {1, 0};
  Bitmap816 picture("fade", 2, 1, pixels, TPalette16(colours), 0);
  recorder.seen.clear();
  // Moves the watched point to where the picture's first pixel, the blue one, is placed.
  recorder.x = 40;
  recorder.y = 40;
  gWindowManager->FadeInPicture(0, 0, 2, 1, &picture, 40, 40, true, 4, 10);
  SetScreenPointer(gMouseManager);
  // 31 * k / 4 for k = 1..4, cut to whole numbers: 7.75 gives 7, 15.5 gives 15, 23.25 gives 23,
  // and the last is full blue.
  EXPECT_EQ(recorder.seen, (std::vector<uint32_t>{7, 15, 23, 31}));
  EXPECT_EQ(screen.BackPixel(41, 40), 0) << "colour 0 skipped";
}

TEST_F(WindowManagerTest, SavedAreaEffectsNeedMapAnimation) {
  prepare(screen, 0x1111, 0);
  // Columns -10..19 are asked for and 0..19 kept. The part off the screen is lost here, whereas
  // UpdateScreenRect moves such a rectangle in and keeps its width.
  gWindowManager->SaveScreenArea(-10, -10, 30, 30);
  ASSERT_NE(gWindowManager->savedArea, nullptr);
  EXPECT_EQ(gWindowManager->savedArea->GetWidth(), 20) << "cut at the screen's edge";
  // From here on saving, dissolving and flashing must all do nothing, so the area saved above
  // stays as it was.
  gMapAnimationOn = 0;
  Bitmap16Bit* kept = gWindowManager->savedArea;
  // Neither replaces nor frees the area already held: the pointer stays the same.
  gWindowManager->SaveScreenArea(0, 0, 5, 5);
  EXPECT_EQ(gWindowManager->savedArea, kept);
  screen.FillBack(0x2222);
  gWindowManager->DissolveArea(0, 0, 20, 20);
  gWindowManager->FlashArea(0, 0, 20, 20);
  EXPECT_EQ(gWindowManager->savedArea, kept);
  EXPECT_EQ(screen.ScreenPixel(5, 5), 0) << "nothing was shown";
  // Freeing is not bound to the animation switch and works while it is off.
  gWindowManager->FreeSavedArea();
  EXPECT_EQ(gWindowManager->savedArea, nullptr);
  // Switches the global back on, as later tests may need it.
  gMapAnimationOn = 1;
}

}  // namespace

// The slider: knob geometry, arrows, page steps, dragging with its
// tolerance across the axis, keys on release, commands and drawing.
#include "game/ui/slider.h"

#include "game/shell/key_symbols.h"
#include "game/ui/hero_window.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using testing_support::ScreenHarness;

namespace {

// The tests drive a slider through real message handling and check its position, its knob offset,
// the command an event is turned into and the changes it reports. The callback appends each
// reported position to this global list, which SetUp clears because it outlives a single test.
// Mouse tests queue moves and the release first and then hand the press to HandleMessage, which
// reads the queue until the button is up. Calls to SetPosition, SetCount and Reset leave the list
// alone, so it holds only what the user's input caused.
std::vector<int> gChanges;
void recordChange(int position, heroWindow*) { gChanges.push_back(position); }

// The point is stored twice, in x and y and in subtype and itemId. When the slider turns the event
// into a command, subtype and itemId are overwritten with the command and the slider's id, which
// is what the tests read back.
uiEvent pointer(int type, int x, int y) {
  uiEvent event;
  event.type = type;
  event.subtype = event.x = x;
  event.itemId = event.y = y;
  return event;
}

uiEvent keyUp(int key) {
  uiEvent event;
  event.type = kEventKeyUp;
  event.subtype = key;
  return event;
}

// A window at (100, 100) holding one slider at (20, 30); the kit's arrows
// ("SlideBuH.def", "SlideBuV.def") are 16 x 16.
class SliderTest : public ::testing::Test {
 protected:
  void SetUp() override { gChanges.clear(); }
  // The slider is destroyed before the window, being declared after it, so it has to leave the
  // window's widget list first.
  void TearDown() override {
    if (bar) window.RemoveWidget(bar.get());
  }
  // Replaces the current slider, so a pointer returned by an earlier call dangles afterwards. The
  // old one is taken out of the window before the assignment to bar deletes it. The new one has
  // item id 5 and reports to recordChange.
  slider* make(int width, int height, int count, int pageStep = 0, bool keys = false, int arrowStyle = 1) {
    if (bar) window.RemoveWidget(bar.get());
    bar = std::make_unique<slider>(20, 30, width, height, 5, count, recordChange, arrowStyle, pageStep, keys);
    window.AddWidget(bar.get());
    return bar.get();
  }
  // Screen coordinates of a point `along` pixels from the slider's start,
  // in its middle across.
  static int X(int along) { return 120 + along; }
  // Window y 100, slider y 30 and half of a 16 pixel height give 138. X adds up the same way: 100
  // + 20 + along.
  static constexpr int kMiddleY = 138;

  // A left press at (x, y) and its release at the same place.
  int click(int x, int y, uiEvent* result) {
    // The release must be queued before the press is handled, since HandleMessage does not return
    // from a press until it has seen the button go up.
    screen.LeftUp(x, y);
    *result = pointer(kEventLeftDown, x, y);
    return bar->HandleMessage(result);
  }

  ScreenHarness screen;
  heroWindow window{100, 100, 400, 200, 0};
  std::unique_ptr<slider> bar;
};

TEST_F(SliderTest, KnobOffsetsFollowThePosition) {
  struct Case {
    int length, count, position, knob;
  };
  // The travel is the length less two arrows and a knob of the same size, but at least 1: 200 - 48
  // = 152. The knob sits at 16 + travel * position / (count - 1), rounded down, so position 4 of
  // 10 gives 16 + 608 / 9 = 83. Positions outside 0 to count - 1 are clamped first, and a count of
  // 1 must not reach the division.
  const Case cases[] = {
      {200, 10, 9, 168},  // travel 152
      {200, 10, 0, 16},   {200, 10, 4, 83},  {200, 10, 20, 168}, {200, 10, -3, 16},
      {200, 1, 5, 16},    // one position: the knob stays at the start
      {40, 10, 9, 17},    // shorter than three arrows: one pixel of travel
      {48, 10, 9, 17},    // exactly three arrows: still one pixel
  };
  for (const Case& c : cases) {
    slider* s = make(c.length, 16, c.count);
    s->SetPosition(c.position);
    EXPECT_EQ(s->knobOffset, c.knob) << c.length << " " << c.count << " " << c.position;
    EXPECT_GE(s->travel, 1);
    EXPECT_EQ(s->GetPosition(), std::clamp(c.position, 0, s->count - 1));
  }
  // The longer side decides the axis; with the same length of 200 the numbers match the horizontal
  // case.
  slider* vertical = make(16, 200, 10);
  EXPECT_FALSE(vertical->IsHorizontal());
  EXPECT_EQ(vertical->arrowSize, 16);
  EXPECT_EQ(vertical->travel, 152);
  vertical->SetPosition(9);
  EXPECT_EQ(vertical->knobOffset, 168);
  EXPECT_EQ(vertical->GetLastPosition(), 9);
}

TEST_F(SliderTest, ShortSlidersNeverDivideByZero) {
  for (int length : {10, 40, 48}) {
    slider* s = make(length, 8, 7, 2);
    uiEvent e;
    // Presses along the whole slider, knob moves included.
    for (int along = 0; along < length; ++along) click(X(along), kMiddleY - 4, &e);
    s->SetCount(3);
    EXPECT_LE(s->GetPosition(), 2);
  }
}

TEST_F(SliderTest, ResetAndCount) {
  slider* s = make(200, 16, 10);
  s->SetPosition(6);
  s->SetCount(10);
  EXPECT_EQ(s->GetPosition(), 6);
  EXPECT_EQ(s->knobOffset, 16 + 152 * 6 / 9) << "the same count does not move the knob";
  s->SetCount(4);
  EXPECT_EQ(s->GetPosition(), 3) << "a smaller count clamps the position";
  // Position 3 is the last of four, so the knob moves to the far end, 16 + 152, although the
  // position was lowered from 6.
  EXPECT_EQ(s->knobOffset, 168);
  // Counts below 1 become 1, in SetCount and in Reset alike, so a position 0 always exists.
  s->SetCount(0);
  EXPECT_EQ(s->count, 1);
  s->Reset(-2);
  EXPECT_EQ(s->count, 1);
  s->Reset(8);
  EXPECT_EQ(s->count, 8);
  EXPECT_EQ(s->GetPosition(), 0);
  EXPECT_EQ(s->GetPreviousPosition(), 0);
  EXPECT_EQ(s->knobOffset, 16);

  // The command carries the slider's item id and then the value: a position here, a new count for
  // the reset below.
  uiEvent set = MakeCommand(kCommandSliderPosition, 5, 4);
  EXPECT_EQ(s->HandleMessage(&set), kEventTaken);
  EXPECT_EQ(s->GetPosition(), 4);
  uiEvent reset = MakeCommand(kCommandSliderReset, 5, 3);
  EXPECT_EQ(s->HandleMessage(&reset), kEventTaken);
  EXPECT_EQ(s->count, 3);
  EXPECT_EQ(s->GetPosition(), 0);
  uiEvent other = MakeCommand(kCommandSliderPosition, 6, 2);
  EXPECT_EQ(s->HandleMessage(&other), kEventNotTaken) << "addressed to another item";
  EXPECT_TRUE(gChanges.empty()) << "commands report no change";
}

TEST_F(SliderTest, FirstArrowAtTheStartStillPressesAndReleases) {
  slider* s = make(200, 16, 10);
  // Press and Release are called directly here, without HandleMessage, so the press point is
  // filled in by hand: screen (125, 138) less the window's origin (100, 100).
  s->pressX = 25;  // window-relative, on the first arrow
  s->pressY = 38;
  uiEvent e = pointer(kEventLeftDown, 125, 138);
  EXPECT_EQ(s->Press(&e), kEventAct);
  EXPECT_EQ(e.type, kEventCommand);
  EXPECT_EQ(e.subtype, kCommandPressed);
  EXPECT_EQ(e.itemId, 5);
  uiEvent up = pointer(kEventLeftUp, 125, 138);
  EXPECT_EQ(s->Release(&up), kEventAct);
  EXPECT_EQ(up.subtype, kCommandClicked);
  EXPECT_EQ(s->GetPosition(), 0);

  // The same through the mouse: the press's loop ends with the release.
  uiEvent click;
  // The local event named click hides the fixture's method, hence this->.
  EXPECT_EQ(this->click(125, 138, &click), kEventAct);
  EXPECT_EQ(click.type, kEventCommand);
  EXPECT_EQ(click.subtype, kCommandClicked);
  EXPECT_EQ(click.itemId, 5);
  // A click on the first arrow at position 0 still yields the clicked command, but as nothing
  // moved the callback stays silent.
  EXPECT_TRUE(gChanges.empty());
  EXPECT_FALSE(s->flags & kWidgetPressed);
}

TEST_F(SliderTest, ArrowsStepByOne) {
  slider* s = make(200, 16, 10);
  s->SetPosition(3);
  uiEvent e;
  // With 16 pixel arrows, 5 lies on the first arrow (0 to 15) and 195 on the last (184 to 199).
  click(X(5), kMiddleY, &e);
  EXPECT_EQ(s->GetPosition(), 2);
  click(X(195), kMiddleY, &e);
  click(X(195), kMiddleY, &e);
  EXPECT_EQ(s->GetPosition(), 4);
  EXPECT_EQ(gChanges, (std::vector<int>{2, 3, 4}));
  s->SetPosition(9);
  gChanges.clear();
  click(X(195), kMiddleY, &e);
  EXPECT_EQ(s->GetPosition(), 9) << "the last arrow stops at the last position";
  EXPECT_TRUE(gChanges.empty());
}

TEST_F(SliderTest, TrackClicksPageOrMoveTheKnob) {
  slider* s = make(200, 16, 10, 3);
  s->SetPosition(5);  // knob at 100
  uiEvent e;
  click(X(50), kMiddleY, &e);
  EXPECT_EQ(s->GetPosition(), 2) << "before the knob: a page back";
  s->SetPosition(5);
  // The knob covers 100 to 115 at position 5, so 121 is on the track just past it.
  click(X(121), kMiddleY, &e);
  EXPECT_EQ(s->GetPosition(), 8) << "after the knob: a page on";
  s->SetPosition(5);
  click(X(105), kMiddleY, &e);
  EXPECT_EQ(s->GetPosition(), 5) << "on the knob: the knob to the pointer";
  s->SetPosition(8);  // knob at 151
  // The knob covers 151 to 166, so 175 pages on: 8 + 3 = 11, held at 9.
  click(X(175), kMiddleY, &e);
  EXPECT_EQ(s->GetPosition(), 9) << "a page is clamped";

  slider* direct = make(200, 16, 10, 0);
  click(X(100), kMiddleY, &e);
  // (min(152, 100 - 24) x 9 + 76) / 152 = 5
  EXPECT_EQ(direct->GetPosition(), 5) << "page step 0: a track click moves the knob to the pointer";
  EXPECT_EQ(direct->knobOffset, 16 + 152 * 5 / 9);
  EXPECT_EQ(gChanges.back(), 5);
}

TEST_F(SliderTest, DraggingToleratesWanderingAcrossTheAxis) {
  // All moves and the release are queued before the press. A pointer at 140 gives (116 * 9 + 76) /
  // 152 = 7 and one at 80 gives (56 * 9 + 76) / 152 = 3. The two points at 170 would give 9, so a
  // 9 among the changes would mean that the tolerance had been exceeded unnoticed.
  slider* s = make(200, 16, 10);  // y 130-145 on the screen
  screen.MoveTo(X(100), kMiddleY);        // 5
  screen.MoveTo(X(140), 130 - 39);        // 39 above: still on it: 7
  screen.MoveTo(X(170), 130 - 40);        // 40 above: the knob stays
  screen.MoveTo(X(80), 146 + 38);         // 39th row below: 3
  screen.MoveTo(X(170), 146 + 39);        // beyond: stays
  screen.MoveTo(X(195), kMiddleY);        // on the last arrow: stays
  screen.LeftUp(X(195), kMiddleY);
  uiEvent e = pointer(kEventLeftDown, X(20), kMiddleY);  // on the knob at 0
  EXPECT_EQ(s->HandleMessage(&e), kEventAct);
  EXPECT_EQ(gChanges, (std::vector<int>{5, 7, 3, 4}))
      << "the release over the last arrow steps once more after the drag";
  EXPECT_EQ(e.subtype, kCommandClicked);
}

TEST_F(SliderTest, KeysActOnReleaseAndAlwaysPassOn) {
  slider* s = make(200, 16, 10, 4, true);
  uiEvent down;
  down.type = kEventKeyDown;
  down.subtype = kKeyDown;
  EXPECT_EQ(s->HandleMessage(&down), kEventNotTaken);
  EXPECT_EQ(s->GetPosition(), 0) << "a key press does nothing";

  struct Step {
    int key, position;
  };
  // Each position is the one expected after the key, starting from the step before, so the rows
  // depend on their order. With a page of 4, the second page down goes from 6 to 9, not 10.
  const Step steps[] = {{kKeyDown, 1},     {kKeyRight, 2},  {kKeyPageDown, 6}, {kKeyPageDown, 9},
                        {kKeyDown, 9},     {kKeyPageUp, 5}, {kKeyUp, 4},       {kKeyLeft, 3},
                        {kKeyPageUp, 0},   {kKeyUp, 0},     {'a', 0}};
  for (const Step& step : steps) {
    uiEvent up = keyUp(step.key);
    const uint32_t before = ScreenHarness::Now();
    EXPECT_EQ(s->HandleMessage(&up), kEventNotTaken) << step.key;
    EXPECT_EQ(s->GetPosition(), step.position) << step.key;
    // The wait is expected only where the position moved; an unknown key and arrow keys pressed at
    // either end are left out.
    if (step.key != 'a' && !(step.key == kKeyDown && step.position == 9) && !(step.key == kKeyUp && step.position == 0)) {
      EXPECT_GE(ScreenHarness::Now() - before, 60u) << "the pressed arrow shows for the repeat time";
    }
  }
  // Eleven keys give eight entries, because steps that leave the position as it was are not
  // reported.
  EXPECT_EQ(gChanges, (std::vector<int>{1, 2, 6, 9, 5, 4, 3, 0}));

  slider* deaf = make(200, 16, 10, 4, false);
  uiEvent up = keyUp(kKeyDown);
  EXPECT_EQ(deaf->HandleMessage(&up), kEventNotTaken);
  EXPECT_EQ(deaf->GetPosition(), 0) << "a slider that takes no keys ignores them";
}

TEST_F(SliderTest, HelpEnablingAndFocus) {
  slider* s = make(200, 16, 10);
  uiEvent right = pointer(kEventRightDown, X(50), kMiddleY);
  EXPECT_EQ(s->HandleMessage(&right), kEventAct);
  EXPECT_EQ(right.subtype, kCommandHelp);
  EXPECT_EQ(right.flags & kEventFromRightButton, kEventFromRightButton);
  // Row 200 is below the slider's rows, 130 to 145, so the right press is not for it.
  uiEvent outside = pointer(kEventRightDown, X(50), 200);
  EXPECT_EQ(s->HandleMessage(&outside), kEventNotTaken);

  s->SetEnabled(false);
  EXPECT_EQ(s->flags & (kWidgetDisabled | kWidgetShaded), kWidgetDisabled | kWidgetShaded);
  // No release is queued, because a disabled slider turns the press away before it would wait for
  // one.
  uiEvent press = pointer(kEventLeftDown, X(100), kMiddleY);
  EXPECT_EQ(s->HandleMessage(&press), kEventNotTaken);
  s->SetEnabled(true);
  EXPECT_EQ(s->flags & (kWidgetDisabled | kWidgetShaded), 0);

  s->GainFocus();
  EXPECT_TRUE(s->IsFocused());
  s->LoseFocus();
  EXPECT_FALSE(s->IsFocused());
  EXPECT_EQ(s->GetWidth(), 16);
  EXPECT_EQ(s->GetHeight(), 16);
}

TEST_F(SliderTest, AnAutoReleasingSliderLetsGoAfterTheRepeatTime) {
  slider* s = make(200, 16, 10);
  s->style = kSliderStyleAutoRelease;
  // Calling Press directly avoids the loop that waits for the button, so the release has to come
  // from elapsed time.
  s->pressX = 20 + 195;  // window-relative, on the last arrow
  s->pressY = 38;
  uiEvent press = pointer(kEventLeftDown, X(195), kMiddleY);
  s->Press(&press);
  uiEvent motion = pointer(kEventMouseMove, 0, 0);
  EXPECT_EQ(s->HandleMessage(&motion), kEventNotTaken) << "before the repeat time";
  EXPECT_TRUE(s->flags & kWidgetPressed);
  // No button release is ever sent. Once 60 have passed, the next message of any position, here a
  // motion at (0, 0), makes the slider let go and is itself turned into the clicked command.
  ScreenHarness::Advance(60);
  EXPECT_EQ(s->HandleMessage(&motion), kEventAct);
  EXPECT_EQ(motion.subtype, kCommandClicked);
  EXPECT_EQ(s->GetPosition(), 1);
}

TEST_F(SliderTest, DrawsArrowsTrackAndKnob) {
  screen.FillBack(0);
  slider* h = make(200, 16, 10);
  h->SetPosition(6);
  h->Draw();
  auto* v = new slider(300, 10, 16, 150, 6, 4, nullptr, 1, 1, false);
  window.AddWidget(v);
  v->SetPosition(1);
  v->Draw();
  // This slider crosses the vertical one at x 300 to 315, y 80 to 111 of the window, so the order
  // of the Draw calls matters to the picture.
  auto* plain = new slider(20, 80, 300, 32, 7, 5, nullptr, 0, 1, false);
  window.AddWidget(plain);
  plain->SetPosition(4);
  plain->Draw();
  EXPECT_EQ(screen.CompareWithGolden("slider_draw.png", 100, 100, 400, 200), "");
  // The window only refers to these two, so they are removed from it before the test deletes them.
  window.RemoveWidget(v);
  window.RemoveWidget(plain);
  delete v;
  delete plain;
}

}  // namespace

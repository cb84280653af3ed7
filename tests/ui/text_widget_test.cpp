// Text widgets: alignment and wrapping on the screen, shaded texts, the
// background fill, commands 3 and 8, presses and clicks, and the picture
// behind the backed variants.
#include "game/ui/text_widget.h"

#include "game/resources/bitmap16.h"
#include "game/resources/bitmap8.h"
#include "game/resources/font.h"
#include "game/resources/palette.h"
#include "game/resources/resource_manager.h"
#include "game/ui/hero_window.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using testing_support::ScreenHarness;

namespace {

// Draws text widgets and their picture-backed variants into the back buffer and judges them by
// checksums, single pixels and a golden picture; commands and mouse events go straight to
// HandleMessage. Widgets are placed in window coordinates, which the fixture's Area and At shift
// by the window's corner at (40, 30). Filling the buffer with kBackground before a drawing lets a
// pixel of that colour stand for "nothing drawn here". The tests hold their widgets in
// unique_ptrs, which end before the fixture's window does.
constexpr int kId = 21;
constexpr int kWindowX = 40, kWindowY = 30;
constexpr uint16_t kBackground = 0x0841;
constexpr const char* kFont = "smalfont.fnt";
// An entry of the game palette's colour cube.
constexpr int kFillIndex = 100;

class TextWidgetTest : public ::testing::Test {
 protected:
  ScreenHarness screen;
  heroWindow window{kWindowX, kWindowY, 700, 500, 0};

  // Marked open by hand, because the tests never pass this window to a window manager.
  void SetUp() override { window.open = 1; }
  // Takes ownership of the new widget and attaches it to the window. Returning the concrete type
  // keeps members such as picture and SetFrame within reach.
  template <typename W>
  std::unique_ptr<W> Attach(W* made) {
    made->AttachTo(&window, 0);
    return std::unique_ptr<W>(made);
  }
  // The constructor wants the colour and id before the alignment and background, a different order
  // from the parameters here. All of these are plain ints, so a swap would still compile.
  std::unique_ptr<textWidget> Make(int x, int y, int width, int height, const char* text, int alignment,
                                   int background = 0, int colour = 1) {
    return Attach(new textWidget(x, y, width, height, text, kFont, colour, kId, alignment, background));
  }
  uint64_t Area(int x, int y, int width, int height) { return screen.Checksum(kWindowX + x, kWindowY + y, width, height); }
  uint16_t At(int x, int y) { return screen.BackPixel(kWindowX + x, kWindowY + y); }
};

TEST_F(TextWidgetTest, AlignmentAndWrapping) {
  screen.FillBack(kBackground);
  struct Box {
    int alignment;
    const char* text;
  } boxes[] = {
      {0, "Left top"},
      {kAlignCentre, "Centre top"},
      {kAlignRight, "Right top"},
      {kAlignCentre | kAlignMiddle, "Centre middle"},
      {kAlignRight | kAlignBottom, "Right bottom"},
      {kAlignMiddle, "Left middle"},
  };
  std::vector<std::unique_ptr<textWidget>> widgets;
  for (size_t i = 0; i < std::size(boxes); ++i) {
    // Three boxes to a row: index 4 gives column 1 and row 1, so x = 140 and y = 70. Steps of 130
    // and 60 leave 10 pixels between boxes of 120 x 50.
    const int x = 10 + static_cast<int>(i % 3) * 130, y = 10 + static_cast<int>(i / 3) * 60;
    widgets.push_back(Make(x, y, 120, 50, boxes[i].text, boxes[i].alignment, kFillIndex));
  }
  // Wrapped at the words, a line break kept, and a highlighted passage.
  widgets.push_back(Make(10, 130, 120, 90, "A longer text that wraps at the spaces.\nA new line {here}.",
                         kAlignCentre, kFillIndex + 30));
  widgets.push_back(Make(140, 130, 60, 90, "Narrow boxes wrap every word", 0, kFillIndex + 30));
  for (auto& w : widgets) w->Draw();
  // Starts at 1 because box 0 is the one the others are compared with. This shows only that they
  // differ; the golden picture checks the placement.
  for (size_t i = 1; i < std::size(boxes); ++i) {
    EXPECT_NE(Area(10, 10, 120, 50), Area(10 + static_cast<int>(i % 3) * 130, 10 + static_cast<int>(i / 3) * 60, 120, 50));
  }
  // The area takes in all the boxes, which end at x 390 and y 220, with a strip of background
  // beyond them.
  EXPECT_EQ(screen.CompareWithGolden("text_widget_alignment.png", kWindowX, kWindowY, 410, 230), "");
}

TEST_F(TextWidgetTest, ShadedTextChangesColourAndIsNotDarkened) {
  screen.FillBack(kBackground);
  // Drawn in colour 3 as the reference: the shaded widget below has colour 1, and 1 + 2 must give
  // the same pixels.
  auto plain = Make(0, 0, 120, 30, "Shaded", kAlignCentre, 0, 3);
  plain->Draw();
  const uint64_t inColourFive = Area(0, 0, 120, 30);

  screen.FillBack(kBackground);
  auto shaded = Make(0, 0, 120, 30, "Shaded", kAlignCentre, 0, 1);
  // The flag command also redraws: the checksum is compared right after it, with no Draw call
  // between.
  uiEvent shade = MakeCommand(kCommandSetFlags, kId, kWidgetShaded);
  EXPECT_EQ(shaded->HandleMessage(&shade), 1);
  EXPECT_EQ(Area(0, 0, 120, 30), inColourFive) << "drawn in colour + 2";
  EXPECT_EQ(At(1, 1), kBackground) << "not darkened";
  // Drawing again must not add the shift a second time: the colour stays 3 and does not become 5.
  uiEvent draw = MakeCommand(kCommandDraw, 0);
  shaded->HandleMessage(&draw);
  EXPECT_EQ(Area(0, 0, 120, 30), inColourFive);
}

TEST_F(TextWidgetTest, BackgroundFill) {
  screen.FillBack(kBackground);
  auto none = Make(0, 0, 120, 30, "Text", 0, 0);
  none->Draw();
  EXPECT_EQ(At(119, 29), kBackground) << "index 0 leaves the pixels under the text";
  // Values outside the palette's 0-255 behave like 0. The text is empty, so a changed pixel could
  // only come from a fill.
  for (int outOfRange : {-1, 256, 1000}) {
    Make(0, 0, 120, 30, "", 0, outOfRange)->Draw();
    EXPECT_EQ(At(119, 29), kBackground) << outOfRange;
  }

  TPalette16* game = ResourceManager::GetPalette("game.pal");
  ASSERT_NE(game, nullptr);
  // The colour is copied out before the palette is released, so the checks below do not need the
  // palette.
  const uint16_t fill = game->GetColors()[kFillIndex];
  ResourceManager::Release(game);
  Make(0, 0, 120, 30, "Text", 0, kFillIndex)->Draw();
  // (119, 29) is the last pixel inside the 120 x 30 box and (120, 30) the first one diagonally
  // outside, so the two pin down the fill's edge.
  EXPECT_EQ(At(119, 29), fill);
  EXPECT_EQ(At(0, 0), fill);
  EXPECT_EQ(At(120, 30), kBackground);
}

TEST_F(TextWidgetTest, CommandsSetTextAndColourWithoutRedrawing) {
  screen.FillBack(kBackground);
  auto w = Make(0, 0, 120, 30, "Before", kAlignCentre);
  w->Draw();
  const uint64_t before = Area(0, 0, 120, 30);
  uiEvent setText = MakeCommand(kCommandSetText, kId, reinterpret_cast<intptr_t>("After"));
  EXPECT_EQ(w->HandleMessage(&setText), 1);
  EXPECT_STREQ(w->GetText(), "After");
  EXPECT_EQ(Area(0, 0, 120, 30), before) << "not redrawn";
  uiEvent colour = MakeCommand(kCommandSetColour, kId, 4);
  EXPECT_EQ(w->HandleMessage(&colour), 1);
  EXPECT_EQ(w->GetColour(), 4);
  // Addressed to id 22 instead of 21, so the widget must answer 0 and keep its text.
  uiEvent stray = MakeCommand(kCommandSetText, kId + 1, reinterpret_cast<intptr_t>("Other"));
  EXPECT_EQ(w->HandleMessage(&stray), 0);
  EXPECT_STREQ(w->GetText(), "After");
  // A value of 0 is a null text pointer, which the widget takes as an empty text.
  uiEvent empty = MakeCommand(kCommandSetText, kId, 0);
  EXPECT_EQ(w->HandleMessage(&empty), 1);
  EXPECT_STREQ(w->GetText(), "");

  screen.FillBack(kBackground);
  uiEvent draw = MakeCommand(kCommandDraw, 0);
  // The text was emptied above. It is set again after the refill, so only the draw command can put
  // it on the screen.
  w->SetText("After");
  w->HandleMessage(&draw);
  EXPECT_NE(Area(0, 0, 120, 30), before);

  textWidget blank;
  EXPECT_STREQ(blank.GetText(), "");
  EXPECT_EQ(blank.GetColour(), 1);
  EXPECT_EQ(blank.GetBackground(), 0);
  EXPECT_EQ(blank.GetAlignment(), 1);
  EXPECT_EQ(blank.style, kTextWidgetStyle);
  blank.Draw();  // no font: nothing
}

TEST_F(TextWidgetTest, PressesAndClicks) {
  const int insideX = kWindowX + 5, insideY = kWindowY + 5;
  // Answer 2 means the event was handled and rewritten as a command, 0 that it was not taken. With
  // subtype -1 the event must keep its type.
  struct Step {
    int type;
    bool inside;
    int answer;
    int subtype;  // -1: unchanged
    int32_t flags;
  };
  struct Case {
    const char* what;
    uint16_t set;
    uint16_t clear;
    std::vector<Step> steps;
  } cases[] = {
      {"press then click", 0, 0,
       {{kEventLeftDown, true, 2, kCommandPressed, 0}, {kEventLeftUp, false, 2, kCommandClicked, 0}}},
      {"right release after a left press", 0, 0,
       {{kEventLeftDown, true, 2, kCommandPressed, 0}, {kEventRightUp, true, 2, kCommandClicked, kEventFromRightButton}}},
      {"right press asks for help", 0, 0, {{kEventRightDown, true, 2, kCommandHelp, kEventFromRightButton}}},
      {"outside", 0, 0, {{kEventLeftDown, false, 0, -1, 0}, {kEventRightDown, false, 0, -1, 0}}},
      {"invisible", 0, kWidgetVisible, {{kEventRightDown, true, 0, -1, 0}, {kEventLeftDown, true, 0, -1, 0}}},
      {"disabled", kWidgetDisabled, 0,
       {{kEventLeftDown, true, 0, -1, 0}, {kEventRightDown, true, 2, kCommandHelp, kEventFromRightButton}}},
      {"not mouse-sensitive", 0, kWidgetMouseSensitive, {{kEventLeftDown, true, 0, -1, 0}}},
  };
  // The steps of a case share one widget, so a press is remembered until its release, even one
  // outside the widget or with the other button. A new widget for the next case starts unpressed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = Make(0, 0, 100, 20, "Label", 0);
    // Changes the default flags instead of replacing them; bits in clear win over bits in set.
    w->flags = static_cast<uint16_t>((w->flags | c.set) & ~c.clear);
    for (const Step& step : c.steps) {
      // The widget covers x 40-139 and y 30-49 on the screen, so (600, 500) is well outside it.
      uiEvent event = step.inside ? MakeEvent(step.type, insideX, insideY) : MakeEvent(step.type, 600, 500);
      EXPECT_EQ(w->HandleMessage(&event), step.answer) << step.type;
      if (step.subtype < 0) {
        EXPECT_EQ(event.type, step.type);
      } else {
        EXPECT_TRUE(IsCommand(event, step.subtype)) << event.type << "/" << event.subtype;
        EXPECT_EQ(event.itemId, kId);
        EXPECT_EQ(event.flags, step.flags);
      }
    }
  }
}

TEST_F(TextWidgetTest, BitmapBackedTextIsCutToTheSmallerSize) {
  screen.FillBack(kBackground);
  // The widget is 50 x 40, while the picture is wider but less tall. The pixels below show both
  // cuts: x 55 is past the widget's width, and row 35 is inside the widget but below the picture,
  // which still paints row 31.
  auto w = Attach(new bitmapBackedTextWidget(0, 0, 50, 40, "Bar", kFont, "plcolbar.pcx", 1, kId, kAlignCentre));
  ASSERT_NE(w->picture, nullptr);
  EXPECT_EQ(w->GetBackground(), 0);
  w->Draw();
  EXPECT_EQ(At(0, 0), w->picture->GetPalette16().GetColors()[0]) << "drawn opaque: index 0 too";
  EXPECT_EQ(At(55, 10), kBackground) << "cut to the widget's width";
  EXPECT_EQ(At(10, 35), kBackground) << "cut to the picture's height";
  EXPECT_NE(At(10, 31), kBackground);

  screen.FillBack(kBackground);
  // Draw is called directly here, so the widget itself has to check that it is visible.
  w->flags &= ~kWidgetVisible;
  w->Draw();
  EXPECT_EQ(At(10, 10), kBackground);
}

TEST_F(TextWidgetTest, IconBackedTextDrawsItsFrameBehind) {
  screen.FillBack(kBackground);
  // Starts with an empty text, so the first checksum covers the frame alone.
  auto w = Attach(new iconBackedTextWidget(0, 0, 64, 32, "", kFont, "iOkay.def", 1, kId, kAlignCentre));
  w->Draw();
  const uint64_t frameZero = Area(0, 0, 64, 32);
  EXPECT_NE(At(32, 16), kBackground);
  w->SetFrame(1);
  w->Draw();
  EXPECT_NE(Area(0, 0, 64, 32), frameZero);
  // Back to frame 0, the picture the first checksum was taken from, before the text is added.
  w->SetFrame(0);
  w->SetText("Okay");
  w->Draw();
  EXPECT_NE(Area(0, 0, 64, 32), frameZero) << "the text over the picture";
  w->SetFrame(99);
  w->Draw();  // a frame the sprite lacks draws no picture
}

}  // namespace

// Borders: the mouse handling the whole family shares and its click hook,
// the filled and outlined rectangles and their commands, 8-bit pictures
// with transparency, palettes and player colours, the one-colour mask, and
// 16-bit pictures.
#include "game/ui/border.h"

#include "game/resources/bitmap16.h"
#include "game/resources/bitmap8.h"
#include "game/ui/hero_window.h"
#include "tests/support/screen_harness.h"
#include "tests/ui/player_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using testing_support::ScreenHarness;

namespace {

constexpr int kId = 9;
constexpr int kWindowX = 100, kWindowY = 80;
// A border at (20, 10) of the window, 128 x 32: screen (120..247, 90..121).
constexpr int kBorderX = 20, kBorderY = 10, kWidth = 128, kHeight = 32;
// Works out to screen (125, 95), five pixels in from the border's top left corner at (120, 90).
constexpr int kInsideX = kWindowX + kBorderX + 5, kInsideY = kWindowY + kBorderY + 5;
// Differs from black, white and the colours drawn below, so a pixel still holding it was not
// painted.
constexpr uint16_t kBackground = 0x0841;

// Records its click hook's calls and answers as told.
class HookedBorder : public border {
 public:
  HookedBorder() : border(kBorderX, kBorderY, kWidth, kHeight, kId, 0) {}
  // The call is logged before the answer is given, so calls show up whether or not the hook takes
  // the event.
  bool OnClick(bool pressed, bool rightButton) override {
    calls.push_back({pressed, rightButton});
    return take;
  }
  std::vector<std::pair<bool, bool>> calls;
  bool take = false;
};

// The window is a plain member that is not handed to the window manager. Tests send messages
// straight to a border and read the result from the back buffer.
class BorderTest : public ::testing::Test {
 protected:
  // Declared ahead of the window, so it is constructed before it and destroyed after it.
  ScreenHarness screen;
  heroWindow window{kWindowX, kWindowY, 400, 200, 0};

  void SetUp() override { window.open = 1; }
  // Attaching leaves ownership with the caller, so the tests wrap the result in a unique_ptr. That
  // local goes away before the fixture's window does.
  template <typename W>
  W* Attach(W* made) {
    made->AttachTo(&window, 0);
    return made;
  }
  // Turns widget coordinates into screen ones: At(0, 0) reads screen pixel (120, 90).
  uint16_t At(int widgetX, int widgetY) { return screen.BackPixel(kWindowX + kBorderX + widgetX, kWindowY + kBorderY + widgetY); }
};

// A press counts only inside the border, while a release counts wherever it lands, provided that a
// left press came first. That is why the first case releases outside and still gets a click, and
// the second releases inside and gets nothing.
TEST_F(BorderTest, MouseHandling) {
  struct Step {
    int type;
    bool inside;
    // 2 means the event was rewritten into a command for the caller to act on, 0 that the border
    // left it alone.
    int answer;
    int subtype;  // -1: the event stays as it was
    // Compared only when subtype names a command.
    int32_t flags;
  };
  struct Case {
    const char* what;
    uint16_t flags;
    std::vector<Step> steps;
  } cases[] = {
      {"press and release", 0,
       {{kEventLeftDown, true, 2, kCommandPressed, 0}, {kEventLeftUp, false, 2, kCommandClicked, 0}}},
      {"press outside", 0, {{kEventLeftDown, false, 0, -1, 0}, {kEventLeftUp, true, 0, -1, 0}}},
      {"right press asks for help", 0, {{kEventRightDown, true, 2, kCommandHelp, kEventFromRightButton}}},
      {"right press outside", 0, {{kEventRightDown, false, 0, -1, 0}}},
      {"a right release needs a left press", 0,
       {{kEventRightDown, true, 2, kCommandHelp, kEventFromRightButton}, {kEventRightUp, true, 0, -1, 0}}},
      {"right release after a left press", 0,
       {{kEventLeftDown, true, 2, kCommandPressed, 0}, {kEventRightUp, true, 2, kCommandClicked, 0}}},
      {"disabled: left press ignored", kWidgetDisabled, {{kEventLeftDown, true, 0, -1, 0}}},
      {"disabled: right press still asks for help", kWidgetDisabled,
       {{kEventRightDown, true, 2, kCommandHelp, kEventFromRightButton}}},
      {"frozen", kWidgetFrozen, {{kEventLeftDown, true, 0, -1, 0}, {kEventRightDown, true, 0, -1, 0}}},
      {"not mouse-sensitive", static_cast<uint16_t>(0x8000),
       {{kEventLeftDown, true, 0, -1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new border for each case keeps a press left over from one case out of the next. The steps
    // within a case share it on purpose, because a release depends on the press before it.
    border b(kBorderX, kBorderY, kWidth, kHeight, kId, 0);
    b.AttachTo(&window, 0);
    // In this table 0x8000 is a marker and not a bit to set: it asks for the mouse-sensitive flag
    // to be cleared, which or-ing flags in could not do.
    if (c.flags == 0x8000) {
      b.flags &= ~kWidgetMouseSensitive;
    } else {
      b.flags |= c.flags;
    }
    for (const Step& step : c.steps) {
      // The point (10, 10) lies outside the window as well, which begins at (100, 80).
      uiEvent event = step.inside ? MakeEvent(step.type, kInsideX, kInsideY) : MakeEvent(step.type, 10, 10);
      EXPECT_EQ(b.HandleMessage(&event), step.answer) << step.type;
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

// With take false the border goes on to produce its command and answers 2. With take true it
// answers 1 and the event keeps its mouse type. The hook is told of the event in both cases.
TEST_F(BorderTest, ClickHookTakesTheMouseEvent) {
  HookedBorder* b = Attach(new HookedBorder);
  std::unique_ptr<HookedBorder> owner(b);
  uiEvent press = MakeEvent(kEventLeftDown, kInsideX, kInsideY);
  EXPECT_EQ(b->HandleMessage(&press), 2);
  // A right release ends the left press above, even at (0, 0), and reaches the hook as not
  // pressed, right button.
  uiEvent release = MakeEvent(kEventRightUp, 0, 0);
  EXPECT_EQ(b->HandleMessage(&release), 2);
  b->take = true;
  uiEvent help = MakeEvent(kEventRightDown, kInsideX, kInsideY);
  EXPECT_EQ(b->HandleMessage(&help), 1);
  EXPECT_EQ(help.type, kEventRightDown) << "taken by the hook: no command";
  // The subtype and flags already carry the help request although the type was left as a right
  // press, so a taken event is not an unchanged one.
  EXPECT_EQ(help.subtype, kCommandHelp);
  EXPECT_EQ(help.flags, kEventFromRightButton);
  uiEvent again = MakeEvent(kEventLeftDown, kInsideX, kInsideY);
  EXPECT_EQ(b->HandleMessage(&again), 1);
  // The hook taking the press does not stop the border from marking itself pressed. The release
  // below depends on that mark to reach the hook at all.
  EXPECT_NE(b->flags & kWidgetPressed, 0);
  uiEvent up = MakeEvent(kEventLeftUp, 0, 0);
  EXPECT_EQ(b->HandleMessage(&up), 1);
  EXPECT_EQ(b->calls, (std::vector<std::pair<bool, bool>>{
                          {true, false}, {false, true}, {true, true}, {true, false}, {false, false}}));
}

TEST_F(BorderTest, ColouredRectangles) {
  screen.FillBack(kBackground);
  std::unique_ptr<coloredBorder> fill(Attach(new coloredBorder(kBorderX, kBorderY, kWidth, kHeight, kId, 0xF800, 0)));
  fill->Draw();
  EXPECT_EQ(At(0, 0), 0xF800);
  // The last pixel covered is (127, 31), and (128, 32) is the first one past the corner.
  EXPECT_EQ(At(kWidth - 1, kHeight - 1), 0xF800);
  EXPECT_EQ(At(kWidth, kHeight), kBackground);

  // Wipes the filled rectangle, which would otherwise show through the middle of the outline at
  // the same place.
  screen.FillBack(kBackground);
  std::unique_ptr<coloredBorderFrame> frame(
      Attach(new coloredBorderFrame(kBorderX, kBorderY, kWidth, kHeight, kId, 0x07E0, 0)));
  frame->Draw();
  EXPECT_EQ(At(0, 5), 0x07E0);
  EXPECT_EQ(At(kWidth - 1, 5), 0x07E0);
  EXPECT_EQ(At(5, 5), kBackground) << "only the outline";

  // The payload is wider than a colour: 0x1F001F loses its upper 0x1F and leaves 0x001F.
  uiEvent colour = MakeCommand(kCommandSetColour, kId, 0x1F001F);
  EXPECT_EQ(frame->HandleMessage(&colour), 1);
  EXPECT_EQ(frame->colour, 0x001F) << "the low 16 bits";
  uiEvent tint = MakeCommand(kCommandTint, kId, 5);
  EXPECT_EQ(frame->HandleMessage(&tint), 1);
  EXPECT_TRUE(frame->tint);
  // Carries 0, which would turn the tint off if the border answered to another widget's id.
  uiEvent stray = MakeCommand(kCommandTint, kId + 1, 0);
  EXPECT_EQ(frame->HandleMessage(&stray), 0);
  EXPECT_TRUE(frame->tint);

  // On white, any recolouring of the inside shows up as a changed pixel, and the pixel just left
  // of the frame shows that the tint stays within it.
  screen.FillBack(0xFFFF);
  frame->Draw();
  const uint16_t tinted = At(5, 5);
  EXPECT_NE(tinted, 0xFFFF) << "the tint recolours the inside";
  EXPECT_EQ(screen.BackPixel(kWindowX + kBorderX - 1, kWindowY + kBorderY), 0xFFFF);
}

// A border made without a picture has to accept all these calls and paint nothing. The sizes
// reported are the picture's, hence 0 although the widget itself is 128 x 32.
TEST_F(BorderTest, BitmapBorderWithoutPicture) {
  std::unique_ptr<bitmapBorder> b(Attach(new bitmapBorder(kBorderX, kBorderY, kWidth, kHeight, kId, nullptr, 0)));
  EXPECT_EQ(b->GetWidth(), 0);
  EXPECT_EQ(b->GetHeight(), 0);
  screen.FillBack(kBackground);
  const uint64_t before = screen.Checksum();
  b->Draw();
  // One entry per screen pixel, row after row at 800 to the row, the layout DrawInto writes to.
  std::vector<uint16_t> mask(800 * 600, 0);
  b->DrawInto(mask.data(), 0xFFFF);
  b->SetPlayerColor(2);
  b->SetPalette("default.pal");
  EXPECT_EQ(screen.Checksum(), before);
  EXPECT_EQ(std::count(mask.begin(), mask.end(), 0xFFFF), 0);

  std::unique_ptr<bitmapBorder16> b16(Attach(new bitmapBorder16(kBorderX, kBorderY, kWidth, kHeight, kId, nullptr, 0)));
  EXPECT_EQ(b16->GetWidth(), 0);
  b16->Draw();
  b16->DrawAtScreenPosition();
  EXPECT_EQ(screen.Checksum(), before);
}

TEST_F(BorderTest, BitmapBorderInAPlayerColour) {
  ui_test::PlayerColours colours;
  std::unique_ptr<bitmapBorder> bar(
      Attach(new bitmapBorder(kBorderX, kBorderY, kWidth, kHeight, kId, "plcolbar.pcx", 0)));
  ASSERT_NE(bar->picture, nullptr);
  EXPECT_EQ(bar->GetWidth(), 128);
  EXPECT_EQ(bar->GetHeight(), 32);
  screen.FillBack(kBackground);
  bar->Draw();
  EXPECT_EQ(At(0, 0), kBackground) << "the corner's index 0 is transparent";
  // The probe is (120, 16), close to the right end and halfway down.
  constexpr int kProbeX = kWidth - 8, kProbeY = kHeight / 2;
  // The pixel's palette index less the first player entry gives its shade, which is then looked up
  // in the expected colours. The index is read at 16 * 128 + 120 = 2168.
  const int shade = bar->picture->GetPixels()[kProbeY * kWidth + kProbeX] - kFirstPlayerColorEntry;
  // If the probe fell outside the player entries, changing the player colour would not alter it
  // and the checks below would mean nothing.
  ASSERT_GE(shade, 0);
  ASSERT_LT(shade, kPlayerColorCount);
  const uint16_t grey = At(kProbeX, kProbeY);

  uiEvent red = MakeCommand(kCommandSetPlayerColour, kId, 0);
  ASSERT_EQ(bar->HandleMessage(&red), 1);
  bar->Draw();
  const uint16_t redBar = At(kProbeX, kProbeY);
  EXPECT_NE(redBar, grey);
  EXPECT_EQ(redBar, colours.Colour(0, shade));
  // The 24-bit palette has to follow too: entry 255 takes shade 31 of player 0, three bytes to an
  // entry, so bytes 765 to 767 match bytes 93 to 95.
  for (int channel = 0; channel < 3; ++channel) {
    EXPECT_EQ(bar->picture->GetPalette24().GetColors()[255 * 3 + channel],
              gPlayerColors24->GetColors()[31 * 3 + channel]);
  }

  // Goes from player 0 to player 1 by a direct call, showing that a second change replaces the
  // first. The golden picture is of this last state.
  bar->SetPlayerColor(1);
  bar->Draw();
  EXPECT_EQ(At(kProbeX, kProbeY), colours.Colour(1, shade));
  EXPECT_EQ(screen.CompareWithGolden("bitmap_border_player.png", kWindowX + kBorderX, kWindowY + kBorderY, kWidth,
                                     kHeight),
            "");
}

TEST_F(BorderTest, BitmapBorderCommands) {
  // The widget is 40 x 20 but the picture 128 x 32, so drawing has to stop at the widget's edge.
  std::unique_ptr<bitmapBorder> b(
      Attach(new bitmapBorder(kBorderX, kBorderY, 40, 20, kId, "plcolbar.pcx", 0)));
  screen.FillBack(kBackground);
  b->Draw();
  EXPECT_EQ(At(41, 10), kBackground) << "cut to the widget's size";
  EXPECT_NE(At(20, 10), kBackground);

  // Names travel as pointers in the command's integer payload, so the string must still exist when
  // the message is handled.
  uiEvent palette = MakeCommand(kCommandSetPalette, kId, reinterpret_cast<intptr_t>("default.pal"));
  EXPECT_EQ(b->HandleMessage(&palette), 1);
  const uint16_t* colours = b->picture->GetPalette16().GetColors();
  EXPECT_EQ(colours[0], 0);  // the grey ramp starts at black
  // Copied out now because colours points into the present picture's palette, and the next command
  // replaces that picture.
  const uint16_t white = colours[255];

  uiEvent picture = MakeCommand(kCommandSetPicture, kId, reinterpret_cast<intptr_t>("default.pcx"));
  EXPECT_EQ(b->HandleMessage(&picture), 1);
  ASSERT_NE(b->picture, nullptr);
  EXPECT_EQ(b->GetWidth(), 200);
  EXPECT_NE(white, 0);

  std::vector<uint16_t> mask(800 * 600, 0);
  b->SetBitmap("plcolbar.pcx");
  // The widget was made 40 x 20. It is widened by hand so that the whole picture reaches the mask.
  b->width = kWidth;
  b->height = kHeight;
  b->DrawInto(mask.data(), 0xABCD);
  const int left = kWindowX + kBorderX, top = kWindowY + kBorderY;
  // The top left corner of the border is entry 90 * 800 + 120 = 72120 of the mask.
  EXPECT_EQ(mask[top * 800 + left], 0) << "index 0 leaves the mask alone";
  EXPECT_EQ(mask[(top + 16) * 800 + left + 64], 0xABCD);
  const uint8_t* pixels = b->picture->GetPixels();
  const auto opaque = std::count_if(pixels, pixels + kWidth * kHeight, [](uint8_t p) { return p != 0; });
  // Makes sure the picture has transparent pixels, since without them the count below could not
  // show that they are skipped.
  EXPECT_LT(opaque, kWidth * kHeight);
  EXPECT_EQ(std::count(mask.begin(), mask.end(), 0xABCD), opaque);
}

TEST_F(BorderTest, SixteenBitPicture) {
  std::unique_ptr<bitmapBorder16> b(
      Attach(new bitmapBorder16(kBorderX, kBorderY, kWidth, kHeight, kId, "dfault24.pcx", 0)));
  ASSERT_NE(b->picture, nullptr);
  EXPECT_EQ(b->GetWidth(), 200);
  EXPECT_EQ(b->GetHeight(), 100);
  screen.FillBack(kBackground);
  b->Draw();
  EXPECT_EQ(At(0, 0), b->picture->GetPixels()[0]);
  // The point (150, 90) is beyond the 128 x 32 widget, so a 16-bit picture is not cut to the
  // widget's size as an 8-bit one is. The pitch is in bytes and is halved to step through 16-bit
  // pixels.
  EXPECT_EQ(At(150, 90), b->picture->GetPixels()[90 * b->picture->GetPitch() / 2 + 150]);

  screen.FillBack(kBackground);
  b->DrawAtScreenPosition();
  // The picture lands at (20, 10) on the screen, with the window's (100, 80) left out.
  EXPECT_EQ(screen.BackPixel(kBorderX, kBorderY), b->picture->GetPixels()[0]) << "x, y as screen coordinates";

  // Answered with 1 like the picture command, although this picture holds 16-bit colours.
  uiEvent palette = MakeCommand(kCommandSetPalette, kId, reinterpret_cast<intptr_t>("default.pal"));
  EXPECT_EQ(b->HandleMessage(&palette), 1);
  uiEvent picture = MakeCommand(kCommandSetPicture, kId, reinterpret_cast<intptr_t>("credits.pcx"));
  EXPECT_EQ(b->HandleMessage(&picture), 1);
  EXPECT_NE(b->picture, nullptr) << "a missing name is replaced by the default picture";
}

}  // namespace

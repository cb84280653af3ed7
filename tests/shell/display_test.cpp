// The screen layer on SDL's dummy driver: the surfaces it opens, exact
// rectangle copies, the pointer kept out of the back buffer, the pending
// rectangles, the full-screen flag, the focus pause and the window glue's
// state (what needs a real X server is in the screenshot test).
#include "game/shell/display.h"
#include "game/shell/idle_pump.h"
#include "game/shell/preferences.h"
#include "tests/shell/shell_fixtures.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// Opens the screen layer on SDL's dummy driver and compares surfaces pixel by pixel. The back
// buffer gets a pattern that depends on position and the video surface a flat 0xAAAA, so each
// screen pixel tells whether it was copied and from where. Presenting also queues a rectangle,
// which stays counted as pending until a flush. Each test calls open() itself, because some must
// set preferences or the grab state before the display exists.
uint32_t gReceivedMasks[3];
void recordMasks(uint32_t r, uint32_t g, uint32_t b) {
  gReceivedMasks[0] = r, gReceivedMasks[1] = g, gReceivedMasks[2] = b;
}

// Rows are pitch bytes apart, which may be more than the width, and a pixel takes two bytes. There
// is no range check, so the surface must be 16-bit and the point inside it.
uint16_t& pixelOf(SDL_Surface* s, int x, int y) {
  return *reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 2);
}

// One step right adds 7 and one step down adds 131, so a copy shifted by a pixel does not match.
// At (5, 5) the value is 35 + 655 + 3 = 693.
uint16_t pattern(int x, int y) { return uint16_t(x * 7 + y * 131 + 3); }

// Takes a plain function pointer, so a lambda passed here cannot capture anything.
void fill(SDL_Surface* s, uint16_t (*value)(int, int)) {
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) pixelOf(s, x, y) = value(x, y);
  }
}

class DisplayTest : public ::testing::Test {
 protected:
  ScreenLayerHooks hooks;

  void open() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Set before the display opens, since the masks are reported during opening.
    hooks.pixelFormat = recordMasks;
    SetScreenLayerHooks(hooks);
    OpenDisplayOnce();
    ASSERT_TRUE(IsDisplayOpen());
    fill(GetBackSurface(), pattern);
    fill(gScreenLayer.videoSurface, [](int, int) -> uint16_t { return 0xAAAA; });
  }

  void TearDown() override {
    // The layer holds SDL surfaces, so it is reset while SDL is still running.
    gScreenLayer.Reset();
    SDL_Quit();
  }
};

TEST_F(DisplayTest, OpensTheSurfacesInTheScreenFormat) {
  open();
  ASSERT_NE(gScreenLayer.videoSurface, nullptr);
  EXPECT_EQ(gScreenLayer.videoSurface->w, 800);
  EXPECT_EQ(gScreenLayer.videoSurface->h, 600);
  EXPECT_EQ(gScreenLayer.videoSurface->format->BitsPerPixel, 16);
  EXPECT_EQ(x11_getvideosurface(), gScreenLayer.videoSurface);
  SDL_Surface* back = GetBackSurface();
  EXPECT_EQ(back->w, 800);
  EXPECT_EQ(back->h, 600);
  EXPECT_EQ(back->format->format, gScreenLayer.videoSurface->format->format);
  // The masks describe 5-6-5 pixels: five bits of red, six of green and five of blue.
  EXPECT_EQ(gReceivedMasks[0], 0xF800u);
  EXPECT_EQ(gReceivedMasks[1], 0x07E0u);
  EXPECT_EQ(gReceivedMasks[2], 0x001Fu);
  EXPECT_EQ(GetPointerImageSurface()->w, 64);
  EXPECT_EQ(GetPointerSavedSurface()->h, 64);
  EXPECT_EQ(GetPointerWorkSurface()->w, 128);
  Uint32 key = 0;
  ASSERT_EQ(SDL_GetColorKey(GetPointerImageSurface(), &key), 0);
  // Full red and full green together: 0xF800 | 0x07E0 = 0xFFE0.
  EXPECT_EQ(key, 0xFFE0u) << "yellow";
  EXPECT_FALSE(IsFullScreenDisplay());

  // Opening again does nothing.
  SDL_Surface* before = gScreenLayer.videoSurface;
  OpenDisplayOnce();
  EXPECT_EQ(gScreenLayer.videoSurface, before);
}

// Right and bottom are exclusive and the request is clipped to 800 x 600: {790, 590, 900, 700}
// copies just the last 10 x 10 pixels. Empty, reversed or wholly outside rectangles copy nothing
// and queue nothing.
TEST_F(DisplayTest, PresentRectCopiesExactlyTheRectangle) {
  open();
  const struct {
    ScreenRect asked;
    ScreenRect copied;  // empty: nothing
  } cases[] = {
      {{100, 50, 300, 70}, {100, 50, 300, 70}},
      {{0, 0, 1, 1}, {0, 0, 1, 1}},
      {{-10, -5, 20, 30}, {0, 0, 20, 30}},
      {{790, 590, 900, 700}, {790, 590, 800, 600}},
      {{300, 300, 300, 400}, {}},
      {{300, 300, 200, 400}, {}},
      {{900, 0, 1000, 10}, {}},
  };
  for (const auto& c : cases) {
    // Painted over again for each case, or pixels copied by the previous one would count as copied
    // now.
    fill(gScreenLayer.videoSurface, [](int, int) -> uint16_t { return 0xAAAA; });
    // Empties the queue, so the count checked below belongs to this request alone.
    FlushScreenRects();
    PresentRect(c.asked);
    EXPECT_EQ(PendingScreenRectCount(), c.copied.IsEmpty() ? 0 : 1);
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        bool inside = x >= c.copied.left && x < c.copied.right && y >= c.copied.top && y < c.copied.bottom;
        ASSERT_EQ(pixelOf(gScreenLayer.videoSurface, x, y), inside ? pattern(x, y) : 0xAAAA)
            << c.asked.left << "," << c.asked.top << " at " << x << "," << y;
      }
    }
    FlushScreenRects();
    EXPECT_EQ(PendingScreenRectCount(), 0);
  }
}

// A 20 x 20 pointer drawn in green at (390, 290).
struct FakePointer : ScreenPointer {
  bool drawable = true;
  int draws = 0;
  int redraws = 0;
  bool GetScreenRect(ScreenRect& rect) const override {
    rect = {390, 290, 410, 310};
    return true;
  }
  bool IsDrawable() const override { return drawable; }
  // The origin is the screen position of the target's top left pixel, so with origin (390, 290)
  // the pointer starts at (0, 0). Parts outside the target are skipped, which lets a small work
  // surface take a piece of it.
  void DrawInto(SDL_Surface* target, int originX, int originY) override {
    ++draws;
    for (int y = 290; y < 310; ++y) {
      for (int x = 390; x < 410; ++x) {
        int tx = x - originX, ty = y - originY;
        if (tx >= 0 && ty >= 0 && tx < target->w && ty < target->h) pixelOf(target, tx, ty) = 0x07E0;
      }
    }
  }
  void Redraw() override { ++redraws; }
};

TEST_F(DisplayTest, ThePointerReachesTheScreenButNeverTheBackBuffer) {
  open();
  FakePointer pointer;
  SetScreenPointer(&pointer);
  // Ends at (400, 300), so it covers only the upper left 10 x 10 pixels of the 20 x 20 pointer.
  PresentRect({0, 0, 400, 300});
  EXPECT_EQ(pointer.draws, 1);
  for (int y = 280; y < 320; ++y) {
    for (int x = 380; x < 420; ++x) {
      bool inRect = x < 400 && y < 300;
      bool underPointer = x >= 390 && y >= 290;
      uint16_t screen = inRect ? (underPointer ? 0x07E0 : pattern(x, y)) : 0xAAAA;
      ASSERT_EQ(pixelOf(gScreenLayer.videoSurface, x, y), screen) << x << "," << y;
      ASSERT_EQ(pixelOf(GetBackSurface(), x, y), pattern(x, y)) << "back buffer at " << x << "," << y;
    }
  }
  // The saved background holds the back buffer under the overlap.
  EXPECT_EQ(pixelOf(GetPointerSavedSurface(), 0, 0), pattern(390, 290));
  // The far corner of the overlap: 390 + 9 = 399 and 290 + 9 = 299.
  EXPECT_EQ(pixelOf(GetPointerSavedSurface(), 9, 9), pattern(399, 299));

  // A hidden pointer is not drawn; a rectangle away from it never asks.
  pointer.drawable = false;
  PresentRect({395, 295, 405, 305});
  EXPECT_EQ(pointer.draws, 1);
  EXPECT_EQ(pixelOf(gScreenLayer.videoSurface, 400, 300), pattern(400, 300));
  pointer.drawable = true;
  // Far from the pointer, so the draw count stays at 1 although the pointer is drawable again.
  PresentRect({0, 0, 100, 100});
  EXPECT_EQ(pointer.draws, 1);
}

// The queue holds 32 rectangles. Of 40 the first batch leaves 32, a further one is dropped, and a
// call with no rectangles but the flush flag set empties it.
TEST_F(DisplayTest, ABatchBeyondTheRoomIsCutToFit) {
  open();
  std::vector<SDL_Rect> rects(40, SDL_Rect{1, 2, 3, 4});
  QueueScreenRects(rects.data(), 40, false);
  EXPECT_EQ(PendingScreenRectCount(), 32);
  QueueScreenRects(rects.data(), 1, false);
  EXPECT_EQ(PendingScreenRectCount(), 32);
  QueueScreenRects(rects.data(), 0, true);
  EXPECT_EQ(PendingScreenRectCount(), 0);
}

TEST_F(DisplayTest, OnlyTheMainThreadFlushes) {
  open();
  std::thread other([] {
    SDL_Rect r{0, 0, 10, 10};
    QueueScreenRects(&r, 1, true);
  });
  // Joining first means the other thread is done before the count is read. It asked for a flush,
  // yet its rectangle is still waiting.
  other.join();
  EXPECT_EQ(PendingScreenRectCount(), 1) << "left for the main thread";
  FlushScreenRects();
  EXPECT_EQ(PendingScreenRectCount(), 0);
}

TEST_F(DisplayTest, PresentingWaitsOutAFocusPauseWhileThePumpRuns) {
  open();
  PauseForFocusLoss();
  // Only the idle pump takes the event that ends the pause.
  SDL_Event gained{};
  gained.type = SDL_WINDOWEVENT;
  gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  // Pushed before presenting, because PresentRect waits inside the pause and nothing could send
  // the event afterwards.
  ASSERT_EQ(SDL_PushEvent(&gained), 1) << SDL_GetError();
  PresentRect({0, 0, 10, 10});
  EXPECT_FALSE(IsFocusPaused());
  EXPECT_EQ(pixelOf(gScreenLayer.videoSurface, 5, 5), pattern(5, 5));
}

// Asking for the current mode writes no file and queues nothing. A real change saves the
// preferences, redraws the pointer and presents the whole screen, which the last pixel (799, 599)
// proves.
TEST_F(DisplayTest, SetFullScreenPresentsAndSavesOnlyOnAChange) {
  shell_testing::PreferencesFolder folder;
  // Set before open(), which reads the mode to start in.
  gPreferences.fullScreen = 0;
  open();
  FakePointer pointer;
  SetScreenPointer(&pointer);
  EXPECT_TRUE(SetFullScreen(false));
  EXPECT_FALSE(testing_support::fileExists(folder.file("qzprefs")));
  EXPECT_EQ(PendingScreenRectCount(), 0);
  EXPECT_TRUE(SetFullScreen(true));
  EXPECT_TRUE(testing_support::fileExists(folder.file("qzprefs"))) << "the preferences are saved";
  EXPECT_EQ(pointer.redraws, 1);
  EXPECT_EQ(PendingScreenRectCount(), 1);
  EXPECT_EQ(pixelOf(gScreenLayer.videoSurface, 799, 599), pattern(799, 599));
  EXPECT_FALSE(IsFullScreenDisplay()) << "the mode chosen at open stays";
}

TEST_F(DisplayTest, ClipboardTextIsNeverNull) {
  open();
  const char* nothing = x11_getclipboard();
  ASSERT_NE(nothing, nullptr);
  EXPECT_STREQ(nothing, "");
}

// The second argument says whether the state is remembered: x11_setgrab(1, 0) leaves x11_getgrab()
// at 0. The toggle changes the remembered state.
TEST_F(DisplayTest, TheGrabStateIsRememberedBeforeAndAfterTheWindowOpens) {
  x11_setgrab(1, 1);
  EXPECT_EQ(x11_getgrab(), 1) << "stored before any window";
  open();
  x11_setkeyboardgrab(1);
  x11_setgrab(0, 1);
  EXPECT_EQ(x11_getgrab(), 0);
  x11_togglegrab();
  EXPECT_EQ(x11_getgrab(), 1);
  x11_togglegrab();
  EXPECT_EQ(x11_getgrab(), 0);
  x11_setgrab(1, 0);
  EXPECT_EQ(x11_getgrab(), 0) << "not remembered";
  x11_setgrab(0, 0);
}

}  // namespace

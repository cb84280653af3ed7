// The mouse manager on SDL's dummy screen with the kit's pointer sprites,
// a fake clock and a scripted mouse: hide and show nesting, the pointer on
// the screen surface and never in the back buffer, hot spots, the spell
// animation, leaving the screen, and the game's screenshot of it.
#include "game/ui/mouse_manager.h"

#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/shell/screenshot.h"
#include "game/shell/timing.h"
#include "tests/support/test_support.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

// Checks a real mouseManager by comparing pixels. Each test starts with one computed pattern
// painted into both the back buffer and the screen surface, so a differing screen pixel belongs to
// the pointer and a differing back-buffer pixel means the pointer leaked into it. The fixture
// routes time and mouse position through file-wide variables; a test changes them and then calls
// Update to let the manager see the change. Setup goes from environment to clock, display,
// archives, pattern and pointer, and teardown takes the pointer off before the display goes.
const char zanthe_versionbanner[] = "ui tests\n";

using namespace testing_support;

namespace {

// The clock is not reset between tests, unlike the mouse position, so a test may rely only on
// differences in time.
uint32_t gNow = 50000;
int gMouseX = 200, gMouseY = 150;

// Adds the pitch in bytes before casting, since a row may be longer than its pixels. It fits
// 16-bit surfaces only and does not check x or y.
uint16_t& pixelOf(SDL_Surface* s, int x, int y) {
  return *reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 2);
}
// Gives 0x0002, 0x0843, 0x1084 and 0x18C5 in turn along a row or column, so a background restored
// one pixel out of place shows up as a mismatch.
uint16_t pattern(int x, int y) { return uint16_t(0x0841 * ((x + y) % 4) + 2); }

class MouseManagerTest : public ::testing::Test {
 protected:
  TempDir home;
  mouseManager mouse;

  void SetUp() override {
    // SDL picks its video driver inside SDL_Init, so the variable has to be set before that call.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("HOME", home.path().c_str(), 1);
    setenv("VALDREMOOR_DATA", (datakitDir() + "/valdremoor").c_str(), 1);
    zanthe_resetstate();
    zanthe_setgamename("valdremoor");
    zanthe_initpaths("ui_tests");
    // Sleeping only moves gNow on, so waits cost no real time.
    SetShellClock({[] { return gNow; }, [](uint32_t ms) { gNow += ms; }});
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ScreenLayerHooks hooks;
    hooks.pixelFormat = ResourceManager::SetPixelFormat;
    SetScreenLayerHooks(hooks);
    OpenDisplayOnce();
    ASSERT_TRUE(IsDisplayOpen());
    ResourceManager::SetResourcePath("data/");
    ASSERT_TRUE(ResourceManager::OpenArchives(true, true));
    for (SDL_Surface* s : {GetBackSurface(), gScreenLayer.videoSurface}) {
      for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) pixelOf(s, x, y) = pattern(x, y);
      }
    }
    gMouseX = 200, gMouseY = 150;
    mouseManager::SetPositionSource([](int* x, int* y) { *x = gMouseX, *y = gMouseY; });
    SetScreenPointer(&mouse);
    mouse.Open(-1);
  }

  void TearDown() override {
    mouse.Close();
    // The screen layer was given the address of this fixture's member, which dies with the
    // fixture, so it has to be cleared here.
    SetScreenPointer(nullptr);
    mouseManager::SetPositionSource(nullptr);
    ResourceManager::Shutdown();
    gBitmapArchive.LodClose();
    gSpriteArchive.LodClose();
    gScreenLayer.Reset();
    SetShellClock({});
    SDL_Quit();
  }

  // Screen pixels that differ from what the back buffer would show.
  int pointerPixelsOnScreen() const {
    // A pointer pixel that happens to equal the pattern is not counted, so the result is a lower
    // bound on the sprite's visible pixels.
    int count = 0;
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) count += pixelOf(gScreenLayer.videoSurface, x, y) != pattern(x, y);
    }
    return count;
  }
  int changedBackPixels() const {
    int count = 0;
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) count += pixelOf(GetBackSurface(), x, y) != pattern(x, y);
    }
    return count;
  }
};

TEST_F(MouseManagerTest, TwoHidesNeedTwoShows) {
  mouse.SetPointer(0, kPointerDefault);
  EXPECT_FALSE(mouse.IsVisible()) << "hidden from construction";
  EXPECT_EQ(pointerPixelsOnScreen(), 0);
  mouse.ShowPointer(false);
  EXPECT_TRUE(mouse.IsVisible());
  EXPECT_GT(pointerPixelsOnScreen(), 20);

  mouse.HidePointer();
  mouse.HidePointer();
  EXPECT_EQ(pointerPixelsOnScreen(), 0) << "hiding takes the pointer off and puts the background back";
  mouse.ShowPointer(false);
  EXPECT_FALSE(mouse.IsVisible());
  EXPECT_EQ(pointerPixelsOnScreen(), 0);
  mouse.ShowPointer(false);
  EXPECT_TRUE(mouse.IsVisible());
  EXPECT_GT(pointerPixelsOnScreen(), 20);

  mouse.HidePointer();
  mouse.HidePointer();
  mouse.ShowPointer(true);
  EXPECT_TRUE(mouse.IsVisible()) << "a forced show needs one call";
}

TEST_F(MouseManagerTest, PresentingOverThePointerKeepsItOutOfTheBackBuffer) {
  mouse.SetPointer(0, kPointerDefault);
  mouse.ShowPointer(false);
  int shown = pointerPixelsOnScreen();
  ASSERT_GT(shown, 20);
  PresentRect({0, 0, 800, 600});
  EXPECT_EQ(changedBackPixels(), 0);
  EXPECT_EQ(pointerPixelsOnScreen(), shown) << "the pointer is composited into the presented screen";
  PresentRect({190, 140, 215, 160});
  EXPECT_EQ(changedBackPixels(), 0);

  // Moving the pointer restores what was under it.
  mouse.Update();  // starts the timers
  gMouseX = 600, gMouseY = 400;
  gNow += 40;
  mouse.Update();
  ScreenRect rect;
  ASSERT_TRUE(mouse.GetScreenRect(rect));
  EXPECT_EQ(rect.left, 600);
  EXPECT_EQ(pixelOf(gScreenLayer.videoSurface, 205, 155), pattern(205, 155));
  // The same count as before the move means one pointer's worth of changed pixels, with no remains
  // at the old place.
  EXPECT_EQ(pointerPixelsOnScreen(), shown);
  EXPECT_EQ(changedBackPixels(), 0);
}

TEST_F(MouseManagerTest, TheHotSpotPlacesTheImage) {
  EXPECT_EQ(mouseManager::HotSpot(0, 2).x, 10);
  EXPECT_EQ(mouseManager::HotSpot(1, 42).y, 26);
  EXPECT_EQ(mouseManager::HotSpot(2, 8).x, 30);
  EXPECT_EQ(mouseManager::HotSpot(3, 19).y, 27);
  EXPECT_EQ(mouseManager::HotSpot(4, 128).x, 22);
  EXPECT_EQ(mouseManager::HotSpot(1, 0).x, 0);
  EXPECT_EQ(mouseManager::HotSpot(5, 1).x, 0);
  mouse.SetPointer(2, kPointerDefault);
  mouse.ShowPointer(false);
  ScreenRect rect;
  ASSERT_TRUE(mouse.GetScreenRect(rect));
  // The mouse is at (200, 150), so a hot spot of (10, 12) puts the image's corner at (190, 138).
  // HotSpot takes the set first and the frame second, the reverse of SetPointer.
  EXPECT_EQ(rect.left, 190);
  EXPECT_EQ(rect.top, 138);
}

TEST_F(MouseManagerTest, TheSameSetAndFrameDrawNothingAgain) {
  mouse.SetPointer(1, kPointerAdventure);
  mouse.ShowPointer(false);
  FlushScreenRects();
  // Flushing takes the queue only on the display's thread; it is ours.
  int before = PendingScreenRectCount();
  mouse.SetPointer(1, kPointerAdventure);
  EXPECT_EQ(PendingScreenRectCount(), before);
  // A set of -1 keeps the current set and changes the frame alone.
  mouse.SetPointer(2, -1);
  EXPECT_EQ(mouse.GetFrame(), 2);
  EXPECT_EQ(mouse.GetSet(), kPointerAdventure);
  mouse.pointerLock = 1;
  mouse.SetPointer(0, kPointerDefault);
  EXPECT_EQ(mouse.GetSet(), kPointerAdventure) << "locked";
}

TEST_F(MouseManagerTest, TheSpellPointerCyclesThroughItsFrames) {
  mouse.SetPointer(7, kPointerSpell);
  EXPECT_EQ(mouse.GetFrame(), 0) << "the spell set starts at frame 0";
  mouse.ShowPointer(false);
  mouse.Update();  // starts the timers
  CSprite* spell = ResourceManager::GetSprite("crspell.DEF");
  int frames = spell->FrameCount(0);
  ResourceManager::ReleaseSprite(spell);
  ASSERT_GT(frames, 2);
  // Each step is 60 ms plus 40 ms: the frame must hold at 60 and move on at 100. In the last step
  // the modulo expects the wrap back to frame 0.
  for (int step = 1; step <= frames; ++step) {
    gNow += 60;
    mouse.Update();
    EXPECT_EQ(mouse.GetFrame(), (step - 1) % frames) << "not before 100 ms";
    gNow += 40;
    mouse.Update();
    EXPECT_EQ(mouse.GetFrame(), step % frames);
  }
}

TEST_F(MouseManagerTest, LeavingTheScreenGivesTheSystemCursorBack) {
  mouse.SetPointer(0, kPointerDefault);
  mouse.ShowPointer(false);
  mouse.Update();
  gMouseX = -5;
  gNow += 40;
  mouse.Update();
  EXPECT_TRUE(mouse.IsSystemCursorShown());
  // No HidePointer was called, and below the pointer returns without a ShowPointer, so leaving the
  // screen must not upset the hide count.
  EXPECT_FALSE(mouse.IsVisible());
  EXPECT_EQ(pointerPixelsOnScreen(), 0);
  gMouseX = 300;
  gNow += 40;
  mouse.Update();
  EXPECT_FALSE(mouse.IsSystemCursorShown());
  EXPECT_TRUE(mouse.IsVisible());
  EXPECT_GT(pointerPixelsOnScreen(), 20);
}

TEST_F(MouseManagerTest, TheScreenshotShowsThePointerSprite) {
  mouse.SetPointer(0, kPointerDefault);
  mouse.ShowPointer(false);
  PresentRect({0, 0, 800, 600});
  TempDir shots;
  ASSERT_EQ(SaveScreenshot(gScreenLayer.videoSurface, shots.path()), 1);
  SDL_Surface* shot = SDL_LoadBMP(shots.file("qz_shot1.bmp").c_str());
  ASSERT_NE(shot, nullptr);
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGB565, 0);
  SDL_FreeSurface(shot);
  ASSERT_NE(converted, nullptr);
  // Every pixel of the pointer's frame that is not transparent is in the shot.
  CSprite* pointer = ResourceManager::GetSprite("crdeflt.DEF");
  // 0xFFE0 marks pixels the sprite leaves untouched. The buffer is 64 by 64 with a pitch of 128
  // bytes, so the sprite must not be larger than that.
  std::vector<uint16_t> drawn(64 * 64, 0xFFE0);
  pointer->DrawWhole(0, drawn.data(), 0, 0, 64, 64, 128, false);
  int matched = 0, inked = 0;
  for (int y = 0; y < pointer->GetHeight(); ++y) {
    for (int x = 0; x < pointer->GetWidth(); ++x) {
      uint16_t p = drawn[y * 64 + x];
      if (p == 0xFFE0) continue;
      ++inked;
      // Frame 0 of this set has no hot spot offset, so sprite pixel (x, y) lands at the mouse
      // position plus (x, y).
      matched += pixelOf(converted, 200 + x, 150 + y) == p;
    }
  }
  ResourceManager::ReleaseSprite(pointer);
  SDL_FreeSurface(converted);
  EXPECT_GT(inked, 20);
  EXPECT_EQ(matched, inked);
}

}  // namespace

// valdremoor's window on a real X server of the test's own: the program
// starts on the data kit, and a picture from the kit drawn into the back
// buffer and presented is what the X server shows, pixel for pixel.
#include "game/resources/bitmap16.h"
#include "game/resources/bitmap8.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/shell/display.h"
#include "game/startup/startup.h"
#include "game/ui/mouse_manager.h"
#include "tests/support/test_support.h"
#include "tests/support/x_window_watcher.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

using namespace testing_support;

namespace {

// Draws into the back buffer, presents it to a private X server and reads the window back from
// that server to compare pixels. The fixture's startOn brings up the server, SDL, the archives and
// the display in that order, and TearDown takes them down with the server last. Besides pictures,
// the fixture's tests use the live window for the pointer, the rectangle queue, grabs and the
// clipboard. The last test runs the real program as a child process and watches it from outside.
// Without the data kit the tests are skipped.
std::string kitFolder() { return datakitDir() + "/valdremoor"; }

// The window's pixels as the X server holds them, reduced to 5-6-5.
std::vector<uint16_t> captureWindow(SDL_Window* window, int& width, int& height) {
  SDL_SysWMinfo info;
  // SDL requires the version to be filled in before the query and fails without it.
  SDL_VERSION(&info.version);
  std::vector<uint16_t> pixels;
  // On this return width and height keep the caller's zeros, so the size check there fails before
  // a pixel is indexed.
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return pixels;
  Display* display = info.info.x11.display;
  // Waits until the server has handled the requests already sent on this connection, so the image
  // is not read too early.
  XSync(display, False);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, info.info.x11.window, &attributes);
  width = attributes.width;
  height = attributes.height;
  XImage* image = XGetImage(display, info.info.x11.window, 0, 0, width, height, AllPlanes, ZPixmap);
  if (!image) return pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned long p = XGetPixel(image, x, y);
      // The shifts expect 8 bits per channel with red on top, as on the 24-bit screens used here.
      // The top 5, 6 and 5 bits are kept: 0xFF0000 becomes 0xF800.
      unsigned r = (p & image->red_mask) >> 16, g = (p & image->green_mask) >> 8, b = p & image->blue_mask;
      pixels.push_back(uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)));
    }
  }
  XDestroyImage(image);
  return pixels;
}

// This is 32-bit FNV-1a. Each pixel is fed low byte first by value, so the result does not depend
// on the machine's byte order, and the multiplication is meant to wrap.
uint32_t checksum(const std::vector<uint16_t>& pixels) {
  uint32_t h = 2166136261u;
  for (uint16_t p : pixels) {
    h = (h ^ (p & 0xFF)) * 16777619u;
    h = (h ^ (p >> 8)) * 16777619u;
  }
  return h;
}

// Mesa's software GL driver keeps two blocks in its own statics; when SDL
// unloads it at quit they look leaked to LeakSanitizer, which cannot name
// the module any more. Holding an extra reference keeps it loaded.
void keepGraphicsDriversLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    size_t at = line.find('/');
    if (at != std::string::npos && line.find("/dri/", at) != std::string::npos) {
      // RTLD_NOLOAD loads nothing; it only adds a reference to a library that is already in
      // memory. The handle is dropped on purpose, since closing it would give the reference back.
      dlopen(line.substr(at).c_str(), RTLD_LAZY | RTLD_NOLOAD);
    }
  }
}

class ScreenshotTest : public ::testing::Test {
 protected:
  TempDir home;
  std::unique_ptr<PrivateXServer> server;
  void SetUp() override {
    if (!std::filesystem::exists(kitFolder() + "/data/qzbitmap.lod")) GTEST_SKIP() << "no data kit";
  }
  // A failed assertion leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
  // stop the test as well.
  void startOn(const std::string& screen) {
    server = std::make_unique<PrivateXServer>(screen);
    ASSERT_FALSE(server->display().empty()) << "Xvfb did not start";
    // The environment must be complete before SDL_Init, which picks the video driver and connects
    // to the display from these variables.
    setenv("DISPLAY", server->display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("HOME", home.path().c_str(), 1);
    setenv("VALDREMOOR_DATA", kitFolder().c_str(), 1);
    zanthe_resetstate();
    zanthe_setgamename("valdremoor");
    zanthe_initpaths("shell_tests");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ConnectDisplay();
    ReadDesktopSize();
    ResourceManager::SetResourcePath("data/");
    ASSERT_TRUE(ResourceManager::OpenArchives(true, true));
    OpenDisplayOnce();
  }
  // GoogleTest calls this even when SetUp skipped the test; server is then still null.
  void TearDown() override {
    ResourceManager::Shutdown();
    gBitmapArchive.LodClose();
    gSpriteArchive.LodClose();
    gScreenLayer.Reset();
    // Must come before SDL_Quit, while the driver is still mapped and can be found.
    keepGraphicsDriversLoaded();
    SDL_Quit();
    // The server goes last: SDL must not lose its connection.
    server.reset();
  }
};

// The frame below, as the golden checksum of its 5-6-5 pixels: the credits
// picture with the default picture on top. A change of the kit's art for
// either picture changes it.
constexpr uint32_t kGoldenFrame = 0xa0b2e327;

TEST_F(ScreenshotTest, AKitPictureReachesTheWindowPixelForPixel) {
  ASSERT_NO_FATAL_FAILURE(startOn("1024x768x24"));
  EXPECT_FALSE(SDL_GetWindowFlags(GetDisplayWindow()) & SDL_WINDOW_BORDERLESS);

  SDL_Surface* backSurface = GetBackSurface();
  Bitmap16Bit back(0, 0);
  // Attaches to the surface's own memory, so what is drawn into this bitmap lands directly in the
  // back buffer.
  back.Attach(backSurface->w, backSurface->h, backSurface->pitch, static_cast<uint16_t*>(backSurface->pixels));
  std::unique_ptr<Bitmap16Bit> credits(Bitmap16Bit::FromPcxFile("credits.pcx", "data/video/"));
  ASSERT_EQ(credits->GetWidth(), 800);
  credits->DrawToBitmap(0, 0, 800, 600, back, 0, 0, false);
  Bitmap816* picture = ResourceManager::GetBitmap8("default.pcx");
  ASSERT_NE(picture, nullptr);
  picture->DrawToBitmap16(0, 0, picture->GetWidth(), picture->GetHeight(), back, 20, 20, true);
  ResourceManager::Release(picture);

  PresentRect({0, 0, 800, 600});
  FlushScreenRects();

  int width = 0, height = 0;
  std::vector<uint16_t> shown = captureWindow(GetDisplayWindow(), width, height);
  ASSERT_EQ(width, 800);
  ASSERT_EQ(height, 600);
  std::vector<uint16_t> drawn;
  // Copied pixel by pixel because a row of the surface may be longer than 800 pixels, while the
  // captured rows follow each other without gaps.
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) drawn.push_back(*back.GetPixelAddress(x, y));
  }
  size_t differing = 0;
  for (size_t i = 0; i < drawn.size(); ++i) differing += shown[i] != drawn[i];
  EXPECT_EQ(differing, 0u);

  // Kept in the build folder for a look.
  std::filesystem::create_directories(buildDir() + "/screenshots");
  // The surface borrows the pixels of shown, with rows of 800 * 2 = 1600 bytes, so shown must
  // outlive it. The picture is saved before the checksum is compared, so a mismatch can be looked
  // at.
  SDL_Surface* kept = SDL_CreateRGBSurfaceWithFormatFrom(shown.data(), 800, 600, 16, 1600, SDL_PIXELFORMAT_RGB565);
  SDL_SaveBMP(kept, (buildDir() + "/screenshots/kit_picture.bmp").c_str());
  SDL_FreeSurface(kept);
  EXPECT_EQ(checksum(shown), kGoldenFrame) << std::hex << checksum(shown);
}

TEST_F(ScreenshotTest, ThePointerSpriteReachesTheWindowButNotTheBackBuffer) {
  ASSERT_NO_FATAL_FAILURE(startOn("1024x768x24"));
  SDL_Surface* back = GetBackSurface();
  SDL_FillRect(back, nullptr, 0x0410);
  mouseManager mouse;
  // A fixed position replaces the real mouse, so the sprite's top left corner is expected at (300,
  // 200).
  mouseManager::SetPositionSource([](int* x, int* y) { *x = 300, *y = 200; });
  SetScreenPointer(&mouse);
  mouse.Open(-1);
  mouse.SetPointer(0, kPointerDefault);
  mouse.ShowPointer(false);
  PresentRect({0, 0, 800, 600});
  FlushScreenRects();

  int width = 0, height = 0;
  std::vector<uint16_t> shown = captureWindow(GetDisplayWindow(), width, height);
  ASSERT_EQ(width, 800);
  CSprite* pointer = ResourceManager::GetSprite("crdeflt.DEF");
  ASSERT_NE(pointer, nullptr);
  // 0xFFE0 marks pixels the sprite leaves alone; where it survives, the window must show the
  // background 0x0410. The sprite has to fit in 64 by 64, and a row is 64 * 2 = 128 bytes.
  std::vector<uint16_t> drawn(64 * 64, 0xFFE0);
  pointer->DrawWhole(0, drawn.data(), 0, 0, 64, 64, 128, false);
  int inked = 0, matched = 0, backClean = 0;
  for (int y = 0; y < pointer->GetHeight(); ++y) {
    for (int x = 0; x < pointer->GetWidth(); ++x) {
      uint16_t expected = drawn[y * 64 + x] == 0xFFE0 ? 0x0410 : drawn[y * 64 + x];
      inked += expected != 0x0410;
      matched += shown[(200 + y) * 800 + 300 + x] == expected;
      // The pitch counts bytes, so half of it is the row length in 16-bit pixels.
      backClean += static_cast<uint16_t*>(back->pixels)[(200 + y) * (back->pitch / 2) + 300 + x] == 0x0410;
    }
  }
  int area = pointer->GetWidth() * pointer->GetHeight();
  ResourceManager::ReleaseSprite(pointer);
  // A blank sprite would match everywhere, so some pixels must really differ from the background.
  EXPECT_GT(inked, 20);
  EXPECT_EQ(matched, area) << "the window shows the pointer over the picture";
  EXPECT_EQ(backClean, area) << "the back buffer holds no pointer pixel";
  mouse.Close();
  // The manager is local to this test, so the display must let go of it before it is destroyed.
  // The position source is set on the class and would stay in force for later tests.
  SetScreenPointer(nullptr);
  mouseManager::SetPositionSource(nullptr);
}

TEST_F(ScreenshotTest, ARectangleBeyondTheQueuesRoomStillReachesTheWindow) {
  ASSERT_NO_FATAL_FAILURE(startOn("1024x768x24"));
  SDL_Surface* back = GetBackSurface();
  SDL_FillRect(back, nullptr, 0x001F);
  PresentRect({0, 0, 800, 600});
  FlushScreenRects();

  // The queue is filled with other rectangles, so this one does not fit.
  std::vector<SDL_Rect> others(kMaxPendingScreenRects, SDL_Rect{0, 0, 1, 1});
  QueueScreenRects(others.data(), int(others.size()), false);
  // SDL_Rect holds a corner and a size, while PresentRect takes two corners: 200 + 300 = 500 and
  // 100 + 200 = 300.
  SDL_Rect changed{200, 100, 300, 200};
  SDL_FillRect(back, &changed, 0xF800);
  PresentRect({200, 100, 500, 300});
  // The count stays at the limit, so the new rectangle was not queued. The queued ones cover only
  // the corner pixel, and the red at (250, 150) can reach the window only by a larger update.
  EXPECT_EQ(PendingScreenRectCount(), kMaxPendingScreenRects);
  FlushScreenRects();

  int width = 0, height = 0;
  std::vector<uint16_t> shown = captureWindow(GetDisplayWindow(), width, height);
  ASSERT_EQ(width, 800);
  EXPECT_EQ(shown[150 * 800 + 250], 0xF800) << "the whole screen was sent";
  EXPECT_EQ(shown[50 * 800 + 50], 0x001F);
}

TEST_F(ScreenshotTest, OnADesktopOfTheScreenSizeTheWindowIsUndecorated) {
  ASSERT_NO_FATAL_FAILURE(startOn("800x600x24"));
  EXPECT_EQ(gScreenLayer.desktopWidth, 800);
  EXPECT_EQ(gScreenLayer.desktopHeight, 600);
  EXPECT_TRUE(SDL_GetWindowFlags(GetDisplayWindow()) & SDL_WINDOW_BORDERLESS);
}

// SDL applies a grab once the window has the input focus, which the grab
// asks for; the focus arrives as an event from the server.
bool takeEventsUntilFocused(SDL_Window* window) {
  Uint32 deadline = SDL_GetTicks() + 5000;
  // The focus flag changes only while events are being taken, so the loop keeps waiting for them
  // in steps of 100 ms, for 5 seconds at most. SDL_TICKS_PASSED stays right when the tick counter
  // wraps.
  while (!(SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) && !SDL_TICKS_PASSED(SDL_GetTicks(), deadline)) {
    SDL_Event event;
    SDL_WaitEventTimeout(&event, 100);
  }
  return SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS;
}

TEST_F(ScreenshotTest, TheGrabTakesPointerAndKeyboardAndGivesThemBack) {
  ASSERT_NO_FATAL_FAILURE(startOn("1024x768x24"));
  SDL_Window* window = GetDisplayWindow();
  x11_setkeyboardgrab(1);
  // The second argument says whether x11_getgrab remembers the grab; the call with 0 further down
  // grabs the mouse but leaves the remembered state at 0.
  x11_setgrab(1, 1);
  ASSERT_TRUE(takeEventsUntilFocused(window));
  EXPECT_EQ(x11_getgrab(), 1);
  EXPECT_TRUE(SDL_GetWindowMouseGrab(window));
  EXPECT_TRUE(SDL_GetWindowKeyboardGrab(window));
  x11_togglegrab();
  EXPECT_EQ(x11_getgrab(), 0);
  EXPECT_FALSE(SDL_GetWindowMouseGrab(window));
  EXPECT_FALSE(SDL_GetWindowKeyboardGrab(window));
  // With the keyboard grab switched off, the next grab takes the mouse alone.
  x11_setkeyboardgrab(0);
  x11_setgrab(1, 0);
  EXPECT_TRUE(SDL_GetWindowMouseGrab(window));
  EXPECT_FALSE(SDL_GetWindowKeyboardGrab(window));
  EXPECT_EQ(x11_getgrab(), 0) << "not remembered";
  x11_setgrab(0, 0);
}

TEST_F(ScreenshotTest, ClipboardTextGoesThroughTheSelection) {
  ASSERT_NO_FATAL_FAILURE(startOn("1024x768x24"));
  x11_putclipboard("Ctrl+C text");
  EXPECT_STREQ(x11_getclipboard(), "Ctrl+C text");
  x11_putclipboard("second");
  EXPECT_STREQ(x11_getclipboard(), "second");
}

TEST(ValdremoorWindow, StartsOnTheKitAndEndsInOrder) {
  if (!std::filesystem::exists(kitFolder() + "/data/qzbitmap.lod")) GTEST_SKIP() << "no data kit";
  PrivateXServer server("1024x768x24");
  ASSERT_FALSE(server.display().empty());
  TempDir home;
  ProcessOptions options;
  options.setEnv["HOME"] = home.path();
  options.setEnv["VALDREMOOR_DATA"] = kitFolder();
  options.setEnv["DISPLAY"] = server.display();
  options.setEnv["SDL_VIDEODRIVER"] = "x11";
  // The dummy driver lets the program start on a machine without a sound device.
  options.setEnv["SDL_AUDIODRIVER"] = "dummy";
  // Under AddressSanitizer: Mesa's GL driver, unloaded at exit, leaves
  // blocks that cannot be told from a leak of ours (see above).
  options.setEnv["ASAN_OPTIONS"] = "detect_leaks=0";
  options.timeoutSeconds = 60;
  XWindowWatcher watcher(server.display());
  ASSERT_TRUE(watcher.ok());
  watcher.onlyProcessesWithHome(home.path());
  // The thread writes r and this function reads it only after the join. While the program runs,
  // just the atomic flag is shared.
  ProcessResult r;
  std::atomic<bool> ended{false};
  std::jthread program([&] {
    r = runProcess({binary("valdremoor"), "--nocdrom"}, options);
    ended = true;
  });
  // The game runs until the player quits: closing the window asks, and
  // Return confirms.
  const unsigned long window =
      watcher.waitForWindow("Valdremoor", 30000, [&](unsigned long w) { return watcher.isViewable(w); });
  // A missing window does not end the test here, so the child is still joined and its error output
  // is printed with the exit code.
  EXPECT_NE(window, 0u);
  if (window != 0) closeAndAnswer(watcher, "Valdremoor", window, XK_Return, ended, 40000);
  program.join();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("Message:"), std::string::npos) << r.err;
}

}  // namespace

/*
 * Brings up the game's own display, archives and input, mouse and window managers on SDL's dummy
 * driver, with hooks in place of the clock and the input source. The hooks capture nothing, so
 * they reach their state through file-level variables: gNow for time, gCurrent for the harness
 * whose script is read. Script methods append steps to a queue, and NextScripted hands them out as
 * event loops ask, running queued actions on the way. Pictures are read from the back buffer or
 * the video surface, then hashed or compared with a PNG. This state is process-wide, so harnesses
 * must live one after another, not side by side.
 */
#include "tests/support/screen_harness.h"

#include "game/resources/bitmap16.h"
#include "game/resources/font.h"
#include "game/resources/lod_file.h"
#include "game/resources/pixel_format.h"
#include "game/resources/resource_manager.h"
#include "game/resources/text_tables.h"
#include "game/shell/display.h"
#include "game/shell/idle_pump.h"
#include "game/shell/input_manager.h"
#include "game/shell/preferences.h"
#include "game/shell/timing.h"
#include "game/ui/mouse_manager.h"
#include "game/resources/screen_texts.h"
#include "game/ui/window_manager.h"
#include "tests/support/test_support.h"
#include "zanthe/zanthe.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace testing_support {

namespace {

// Milliseconds on the fake clock. Readings add gTickStep, waits and Advance add their own amount,
// and each new harness sets it back to 100000.
uint32_t gNow = 100000;
uint32_t gTickStep = 0;
int gMouseX = 400;
int gMouseY = 300;
ScreenHarness* gCurrent = nullptr;
// Loops asking for input with nothing left in the script: a test whose
// script ran out inside a loop would otherwise never end.
long gEmptyPolls = 0;
constexpr long kMaxEmptyPolls = 200000;

// Kept outside the harness object because HOME points at this folder while SDL and the game run.
// It is released last in the destructor.
std::unique_ptr<TempDir> gHome;

// The point is stored twice, in subtype and itemId and again in x and y, so a reader of either
// pair gets the same place.
uiEvent pointerEvent(int type, int x, int y) {
  uiEvent event;
  event.type = type;
  event.subtype = x;
  event.itemId = y;
  event.x = x;
  event.y = y;
  return event;
}

// Hashes each pixel's low byte, then its high byte, so the result does not depend on the machine's
// byte order. A negative width or height means up to the right or bottom edge. Larger sizes are
// cut at the surface, but x and y must not be negative. An empty rectangle returns the starting
// value.
uint64_t checksumOf(const uint16_t* pixels, int pitch, int surfaceWidth, int surfaceHeight, int x, int y, int width,
                    int height) {
  if (width < 0) width = surfaceWidth - x;
  if (height < 0) height = surfaceHeight - y;
  uint64_t hash = 1469598103934665603ull;
  for (int row = y; row < y + height && row < surfaceHeight; ++row) {
    // The pitch counts bytes, not pixels, so the row offset is added to a byte pointer before
    // going back to 16-bit pixels.
    const uint16_t* line = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(pixels) + row * pitch);
    for (int column = x; column < x + width && column < surfaceWidth; ++column) {
      for (int shift : {0, 8}) {
        hash ^= (line[column] >> shift) & 0xFF;
        hash *= 1099511628211ull;
      }
    }
  }
  return hash;
}

// 8-bit red, green and blue of a screen pixel.
void rgbOf(uint16_t pixel, uint8_t& r, uint8_t& g, uint8_t& b) {
  // Scales a channel in place, without shifting it down: with mask 0xF800, pixel 0xF800 gives 255
  // and 0x8000 gives 32768 * 255 / 63488 = 131. A zero mask, as before a pixel format is set,
  // gives 0 instead of a division by zero.
  auto channel = [pixel](uint32_t mask) -> uint8_t {
    if (!mask) return 0;
    return static_cast<uint8_t>((pixel & mask) * 255u / mask);
  };
  r = channel(gRedMask);
  g = channel(gGreenMask);
  b = channel(gBlueMask);
}

}  // namespace

ScreenHarness::ScreenHarness() {
  gHome = std::make_unique<TempDir>();
  // The environment has to be complete before zanthe_initpaths and SDL_Init run, because SDL
  // chooses its video driver during SDL_Init.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("HOME", gHome->path().c_str(), 1);
  setenv("VALDREMOOR_DATA", (datakitDir() + "/valdremoor").c_str(), 1);
  zanthe_resetstate();
  zanthe_setgamename("valdremoor");
  zanthe_initpaths("screen_harness");
  gNow = 100000;
  gTickStep = 0;
  // Each test starts from the program's first state: a test before it in
  // the same process may have left the pump's timers or the settings
  // changed.
  ResetIdlePump();
  gPreferences = preferences{};
  // A reading returns the time before the step is added: with a step of 5, two readings give
  // 100000 and 100005. A wait moves the clock on by its length and returns at once, so no real
  // time passes.
  SetShellClock({[] {
                   uint32_t now = gNow;
                   gNow += gTickStep;
                   return now;
                 },
                 [](uint32_t ms) { gNow += ms; }});
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "screen harness: SDL_Init: %s\n", SDL_GetError());
    std::abort();
  }
  // The hook is installed before the display opens, so that it is already there for a pixel format
  // reported during the opening.
  ScreenLayerHooks hooks;
  hooks.pixelFormat = ResourceManager::SetPixelFormat;
  SetScreenLayerHooks(hooks);
  OpenDisplayOnce();
  ResourceManager::SetResourcePath("data/");
  if (!ResourceManager::OpenArchives(true, true)) {
    std::fprintf(stderr, "screen harness: the kit's archives did not open\n");
    std::abort();
  }
  for (const TextTableInfo& table : kTextTableFiles) table.load();
  LoadScreenTexts();
  LoadSharedFonts();

  gCurrent = this;
  gEmptyPolls = 0;
  gMouseX = 400, gMouseY = 300;
  FollowSystemPointer(false);
  // The source goes through gCurrent instead of holding this harness, and answers that there is no
  // event once the destructor has cleared it.
  inputManager::SetEventSource([](uiEvent& event) { return gCurrent && gCurrent->NextScripted(event); });

  gInputManager = new inputManager;
  gInputManager->Open(-1);
  gMouseManager = new mouseManager;
  SetScreenPointer(gMouseManager);
  gMouseManager->Open(-1);
  gWindowManager = new heroWindowManager;
  gWindowManager->Open(-1);
}

// Takes things down roughly in reverse: managers first, then the hooks that lead to this object,
// then fonts and archives, then SDL. Each global pointer is cleared after its delete, so nothing
// later finds a dead manager.
ScreenHarness::~ScreenHarness() {
  delete gWindowManager;
  gWindowManager = nullptr;
  // These counters are globals that outlive the window manager. A test that left a modal loop
  // early would otherwise hand its depth to the next harness.
  gModalDepth = 0;
  gInModalLoop = 0;
  // The screen layer must let go of the mouse manager before it is deleted on the next line.
  SetScreenPointer(nullptr);
  delete gMouseManager;
  gMouseManager = nullptr;
  delete gInputManager;
  gInputManager = nullptr;
  inputManager::SetEventSource(nullptr);
  mouseManager::SetPositionSource(nullptr);
  gCurrent = nullptr;
  ReleaseSharedFonts();
  ResourceManager::Shutdown();
  gBitmapArchive.LodClose();
  gSpriteArchive.LodClose();
  gScreenLayer.Reset();
  SetShellClock({});
  SDL_Quit();
  gHome.reset();
}

uint32_t ScreenHarness::Now() { return gNow; }

void ScreenHarness::Advance(uint32_t ms) { gNow += ms; }

void ScreenHarness::SetTickStep(uint32_t ms) { gTickStep = ms; }

// An empty action marks the step as an event; NextScripted tells the two kinds apart by that
// alone.
void ScreenHarness::Queue(const uiEvent& event) { script_.push_back(Step{event, nullptr}); }

void ScreenHarness::Key(int keySymbol, int character) {
  uiEvent event;
  event.type = kEventKeyDown;
  event.subtype = keySymbol;
  event.itemId = character;
  Queue(event);
}

void ScreenHarness::KeyUp(int keySymbol, int character) {
  uiEvent event;
  event.type = kEventKeyUp;
  event.subtype = keySymbol;
  event.itemId = character;
  Queue(event);
}

void ScreenHarness::MoveTo(int x, int y) { Queue(pointerEvent(kEventMouseMove, x, y)); }
void ScreenHarness::LeftDown(int x, int y) { Queue(pointerEvent(kEventLeftDown, x, y)); }
void ScreenHarness::LeftUp(int x, int y) { Queue(pointerEvent(kEventLeftUp, x, y)); }
void ScreenHarness::RightDown(int x, int y) { Queue(pointerEvent(kEventRightDown, x, y)); }
void ScreenHarness::RightUp(int x, int y) { Queue(pointerEvent(kEventRightUp, x, y)); }

void ScreenHarness::Click(int x, int y) {
  LeftDown(x, y);
  LeftUp(x, y);
}

// The blank event in the step is not delivered. fn must be callable, since an empty one would make
// this an event step.
void ScreenHarness::Then(std::function<void()> fn) { script_.push_back(Step{uiEvent{}, std::move(fn)}); }

void ScreenHarness::ClearScript() { script_.clear(); }

// Runs actions until it meets an event, which it copies out, or until the script is empty, when it
// returns false. Actions alone do not reset gEmptyPolls; a delivered event does.
bool ScreenHarness::NextScripted(uiEvent& event) {
  while (!script_.empty()) {
    // The step leaves the queue before its action runs, so the action may itself queue more steps,
    // which go to the end, or call ClearScript.
    Step step = std::move(script_.front());
    script_.pop_front();
    if (step.action) {
      step.action();
      continue;
    }
    gEmptyPolls = 0;
    event = step.event;
    // The pointer moves as its event is handed over, not when it was queued, so the mouse
    // manager's position and the event agree.
    if (event.type == kEventMouseMove || event.type == kEventLeftDown || event.type == kEventLeftUp ||
        event.type == kEventRightDown || event.type == kEventRightUp) {
      gMouseX = event.x;
      gMouseY = event.y;
    }
    return true;
  }
  // The count runs on across loops until an event is delivered: the 200001st empty poll in a row
  // ends the process with a message instead of a hang.
  if (++gEmptyPolls > kMaxEmptyPolls) {
    std::fprintf(stderr, "screen harness: an event loop keeps waiting after the script ran out\n");
    std::abort();
  }
  return false;
}

void ScreenHarness::FollowSystemPointer(bool on) {
  if (on) {
    mouseManager::SetPositionSource(nullptr);
  } else {
    mouseManager::SetPositionSource([](int* x, int* y) { *x = gMouseX, *y = gMouseY; });
  }
}

Bitmap16Bit& ScreenHarness::Back() { return *gWindowManager->backBuffer; }

uint16_t ScreenHarness::BackPixel(int x, int y) { return *Back().GetPixelAddress(x, y); }

uint16_t ScreenHarness::ScreenPixel(int x, int y) {
  // Two bytes a pixel: with a pitch of 1600, the pixel at x 3, y 2 lies 2 * 1600 + 3 * 2 = 3206
  // bytes in.
  return *reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(gScreenLayer.videoSurface->pixels) +
                                      y * gScreenLayer.videoSurface->pitch + x * 2);
}

void ScreenHarness::FillBack(uint16_t colour) { Back().FillRect(0, 0, Back().GetWidth(), Back().GetHeight(), colour); }

uint64_t ScreenHarness::Checksum(int x, int y, int width, int height) {
  Bitmap16Bit& back = Back();
  return checksumOf(back.GetPixels(), back.GetPitch(), back.GetWidth(), back.GetHeight(), x, y, width, height);
}

uint64_t ScreenHarness::ScreenChecksum(int x, int y, int width, int height) {
  return checksumOf(static_cast<const uint16_t*>(gScreenLayer.videoSurface->pixels), gScreenLayer.videoSurface->pitch,
                    gScreenLayer.videoSurface->w, gScreenLayer.videoSurface->h, x, y, width, height);
}

std::string ScreenHarness::CompareWithGolden(const std::string& name, int x, int y, int width, int height,
                                             double tolerance) {
  Bitmap16Bit& back = Back();
  // Negative sizes reach to the edge as in checksumOf, but nothing is clipped here: a size that is
  // given must keep the rectangle inside the back buffer.
  if (width < 0) width = back.GetWidth() - x;
  if (height < 0) height = back.GetHeight() - y;
  std::vector<uint32_t> colours;
  colours.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      uint8_t r = 0, g = 0, b = 0;
      rgbOf(*back.GetPixelAddress(x + column, y + row), r, g, b);
      colours.push_back(uint32_t(r) << 16 | uint32_t(g) << 8 | b);
    }
  }
  return CompareColoursWithGolden(colours, width, height, name, tolerance);
}

std::string CompareColoursWithGolden(const std::vector<uint32_t>& colours, int width, int height,
                                     const std::string& name, double tolerance) {
  if (width <= 0 || height <= 0 || colours.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return "no picture to compare with " + name;
  }
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  if (!shot) return std::string("cannot make a surface: ") + SDL_GetError();
  for (int row = 0; row < height; ++row) {
    auto* line = static_cast<uint8_t*>(shot->pixels) + row * shot->pitch;
    for (int column = 0; column < width; ++column) {
      // The colours are packed without gaps, while the surface's rows may be padded, so one side
      // is indexed by width and the other by pitch. 0x123456 is stored as the bytes 0x12, 0x34,
      // 0x56.
      const uint32_t colour = colours[static_cast<size_t>(row) * static_cast<size_t>(width) + column];
      line[column * 3] = static_cast<uint8_t>(colour >> 16);
      line[column * 3 + 1] = static_cast<uint8_t>(colour >> 8);
      line[column * 3 + 2] = static_cast<uint8_t>(colour);
    }
  }
  const std::string path = fixturesDir() + "/" + name;
  std::string problem;
  // Being set is enough, whatever the value. The picture then replaces the golden file and nothing
  // is compared, so "" means only that it was written.
  if (std::getenv("VM_UPDATE_GOLDENS")) {
    if (IMG_SavePNG(shot, path.c_str()) != 0) problem = "cannot write " + path;
    SDL_FreeSurface(shot);
    return problem;
  }
  SDL_Surface* loaded = IMG_Load(path.c_str());
  // Converting to RGB24 gives both pictures the same three bytes a pixel, whatever format the PNG
  // was stored in. A null golden covers a failed load and a failed conversion alike.
  SDL_Surface* golden = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
  if (!golden) {
    problem = "cannot read " + path;
  } else if (golden->w != width || golden->h != height) {
    problem = "size differs from " + path;
  } else {
    long differing = 0;
    for (int row = 0; row < height; ++row) {
      const auto* a = static_cast<const uint8_t*>(shot->pixels) + row * shot->pitch;
      const auto* b = static_cast<const uint8_t*>(golden->pixels) + row * golden->pitch;
      for (int i = 0; i < width * 3; i += 3) {
        for (int c = 0; c < 3; ++c) {
          // A channel of 100 against 108 still matches, and 109 does not. The break counts a pixel
          // once even if all three channels differ.
          if (std::abs(int(a[i + c]) - int(b[i + c])) > 8) {
            ++differing;
            break;
          }
        }
      }
    }
    // With the default tolerance of 0.001, a 100 x 100 picture passes with 10 differing pixels and
    // fails with 11.
    if (double(differing) / (double(width) * height) > tolerance) {
      problem = std::to_string(differing) + " pixels differ from " + path;
      // The picture drawn is kept beside the build, to be looked at.
      if (const char* build = std::getenv("VM_BUILD_DIR")) {
        const std::string actual = std::string(build) + "/actual_" + name;
        if (IMG_SavePNG(shot, actual.c_str()) == 0) problem += " (drawn: " + actual + ")";
      }
    }
  }
  if (golden) SDL_FreeSurface(golden);
  if (loaded) SDL_FreeSurface(loaded);
  SDL_FreeSurface(shot);
  return problem;
}

}  // namespace testing_support

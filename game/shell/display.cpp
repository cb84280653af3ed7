// The screen layer on SDL2: a window whose own surface shows the screen
// surface scaled to it, the back surface, the pointer compositing, the
// pending rectangles and the window glue.
#include "game/shell/display.h"

#include "game/shell/idle_pump.h"
#include "game/shell/preferences.h"
#include "game/shell/seam.h"
#include "game/shell/termination.h"
#include "zanthe/zanthe.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

ScreenLayerState gScreenLayer;

namespace {

constexpr Uint32 kScreenFormat = SDL_PIXELFORMAT_RGB565;
constexpr int kPointerSize = 64;
constexpr int kPointerWorkSize = 128;
constexpr int kFocusWaitMs = 30;

SDL_Surface* makeScreenSurface(int width, int height) {
  return SDL_CreateRGBSurfaceWithFormat(0, width, height, 16, kScreenFormat);
}

void freeSurface(SDL_Surface*& surface) {
  if (surface) SDL_FreeSurface(surface);
  surface = nullptr;
}

bool fullScreenPreference() { return gPreferences.fullScreen != 0; }

ScreenRect intersection(const ScreenRect& a, const ScreenRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

[[noreturn]] void failToOpen(const char* what) {
  std::string message = std::string("Unable to open the display (") + what + "): " + SDL_GetError();
  TerminateGame(message.c_str());
  std::exit(kExitFatal);
}

void setWindowIcon() {
  std::string path = zanthe_getdatafile("icon.bmp");
  if (SDL_Surface* icon = SDL_LoadBMP(path.c_str())) {
    SDL_SetWindowIcon(gScreenLayer.window, icon);
    SDL_FreeSurface(icon);
  }
}

// The window's surface, taken afresh after a resize; null when SDL has
// none for it or the frame cannot convert to its format.
SDL_Surface* windowSurface() {
  SDL_Surface* window = SDL_GetWindowSurface(gScreenLayer.window);
  if (!window) return nullptr;
  const bool changed = gScreenLayer.frame.Prepare(window, gScreenLayer.screenWidth, gScreenLayer.screenHeight);
  if (!gScreenLayer.frame.IsReady()) return nullptr;
  // A new surface holds nothing yet: the whole window is drawn.
  if (changed) gScreenLayer.repaint = true;
  return window;
}

// Draws the rectangles, or the whole window, from the screen surface into
// the window's surface and sends them to the window.
void presentToWindow(SDL_Surface* window, const SDL_Rect* rects, int count, bool whole) {
  if (SDL_MUSTLOCK(window) && SDL_LockSurface(window) != 0) return;
  SDL_Rect shown[kMaxPendingScreenRects];
  int shownCount = 0;
  if (whole) {
    gScreenLayer.frame.DrawWhole(gScreenLayer.videoSurface, window);
  } else {
    for (int i = 0; i < count; ++i) {
      const SDL_Rect drawn = gScreenLayer.frame.Draw(gScreenLayer.videoSurface, window, rects[i]);
      if (drawn.w > 0 && drawn.h > 0) shown[shownCount++] = drawn;
    }
  }
  if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
  if (whole) {
    SDL_UpdateWindowSurface(gScreenLayer.window);
  } else if (shownCount > 0) {
    SDL_UpdateWindowSurfaceRects(gScreenLayer.window, shown, shownCount);
  }
}

}  // namespace

void SetScreenPointer(ScreenPointer* pointer) { gScreenLayer.pointer = pointer; }

void SetScreenLayerHooks(const ScreenLayerHooks& hooks) { gScreenLayer.hooks = hooks; }

bool ReadDesktopSize() {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) gScreenLayer.desktopBitsPerPixel = SDL_BITSPERPIXEL(mode.format);
  x11_getscreensize(&gScreenLayer.desktopWidth, &gScreenLayer.desktopHeight);
  return true;
}

std::string DisplayProblem() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return "SDL's video is not running";
  const std::string chosen = SDL_getenv("SDL_VIDEODRIVER") ? SDL_getenv("SDL_VIDEODRIVER") : "";
  const bool showsNothing = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  if (!showsNothing || !chosen.empty()) return {};
  const char* display = SDL_getenv("DISPLAY");
  if (!display || !*display) return "no X display (DISPLAY is not set)";
  return std::string("cannot open the X display \"") + display + "\"";
}

bool OpenDisplay() {
  gScreenLayer.fullScreen = fullScreenPreference() && zanthe_getconfig_bool("fullscreen");
  Uint32 flags = gScreenLayer.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE;
  gScreenLayer.window = SDL_CreateWindow("Valdremoor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         gScreenLayer.screenWidth, gScreenLayer.screenHeight, flags);
  if (!gScreenLayer.window) failToOpen("window");
  // The game always draws 800 x 600 and scales that to the window itself,
  // into the window's surface, which SDL then keeps in plain memory
  // shared with the X server rather than behind a renderer of its own
  // (unless the user's environment asks for one).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!SDL_GetWindowSurface(gScreenLayer.window)) failToOpen("window surface");
  gScreenLayer.videoSurface = makeScreenSurface(gScreenLayer.screenWidth, gScreenLayer.screenHeight);
  if (!gScreenLayer.videoSurface) failToOpen("screen surface");
  gScreenLayer.displayThread = SDL_ThreadID();

  x11_setvideosurface(gScreenLayer.videoSurface);
  if (!gScreenLayer.fullScreen && gScreenLayer.desktopWidth == gScreenLayer.screenWidth &&
      gScreenLayer.desktopHeight == gScreenLayer.screenHeight) {
    // The window then covers the whole desktop, as full screen would.
    x11_nodecorations();
    x11_raisewindow();
  }
  setWindowIcon();

  const SDL_PixelFormat* format = gScreenLayer.videoSurface->format;
  CallHook(gScreenLayer.hooks.pixelFormat, format->Rmask, format->Gmask, format->Bmask);

  gScreenLayer.backSurface = makeScreenSurface(gScreenLayer.screenWidth, gScreenLayer.screenHeight);
  if (!gScreenLayer.backSurface) failToOpen("back buffer");

  gScreenLayer.pointerImage = makeScreenSurface(kPointerSize, kPointerSize);
  gScreenLayer.pointerSaved = makeScreenSurface(kPointerSize, kPointerSize);
  gScreenLayer.pointerWork = makeScreenSurface(kPointerWorkSize, kPointerWorkSize);
  if (!gScreenLayer.pointerImage || !gScreenLayer.pointerSaved || !gScreenLayer.pointerWork) {
    TerminateGame("Unable to initialize mouse surfaces!");
    return false;
  }
  SDL_SetColorKey(gScreenLayer.pointerImage, SDL_TRUE, SDL_MapRGB(gScreenLayer.pointerImage->format, 255, 255, 0));

  RequestDisplayRepaint();
  FlushScreenRects();
  return true;
}

void CloseDisplay() {
  freeSurface(gScreenLayer.pointerImage);
  freeSurface(gScreenLayer.pointerSaved);
  freeSurface(gScreenLayer.pointerWork);
  freeSurface(gScreenLayer.backSurface);
  x11_setvideosurface(nullptr);
  {
    std::lock_guard<std::mutex> hold(gScreenLayer.pending.lock);
    gScreenLayer.pending.count = 0;
    gScreenLayer.pending.overflowed = false;
  }
  freeSurface(gScreenLayer.videoSurface);
  // The window's surface goes with the window.
  if (gScreenLayer.window) SDL_DestroyWindow(gScreenLayer.window);
  gScreenLayer.window = nullptr;
  gScreenLayer.frame = windowFrame{};
  gScreenLayer.grab = false;
}

void ScreenLayerState::Reset() {
  // Closing frees what is open and empties the pending rectangles.
  CloseDisplay();
  repaint = false;
  static_cast<ScreenLayerValues&>(*this) = ScreenLayerValues{};
}

void OpenDisplayOnce() {
  if (gScreenLayer.displayOpened) return;
  gScreenLayer.displayOpened = true;
  OpenDisplay();
}

void CloseDisplayOnce() {
  if (!gScreenLayer.displayOpened) return;
  gScreenLayer.displayOpened = false;
  CloseDisplay();
}

bool IsDisplayOpen() { return gScreenLayer.videoSurface != nullptr; }

bool IsFullScreenDisplay() { return gScreenLayer.window && gScreenLayer.fullScreen; }

SDL_Surface* GetBackSurface() { return gScreenLayer.backSurface; }
SDL_Surface* GetPointerImageSurface() { return gScreenLayer.pointerImage; }
SDL_Surface* GetPointerSavedSurface() { return gScreenLayer.pointerSaved; }
SDL_Surface* GetPointerWorkSurface() { return gScreenLayer.pointerWork; }
SDL_Window* GetDisplayWindow() { return gScreenLayer.window; }

void WindowPointToScreen(int* x, int* y) {
  if (!gScreenLayer.window || !x || !y) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(gScreenLayer.window, &width, &height);
  const bool inWindow = *x >= 0 && *y >= 0 && *x < width && *y < height;
  WindowPointToScreenPoint(FitScreenInWindow(gScreenLayer.screenWidth, gScreenLayer.screenHeight, width, height),
                           gScreenLayer.screenWidth, gScreenLayer.screenHeight, x, y);
  // The bars beside a screen scaled into a window of other proportions
  // count as the screen's edge.
  if (inWindow) {
    *x = std::clamp(*x, 0, gScreenLayer.screenWidth - 1);
    *y = std::clamp(*y, 0, gScreenLayer.screenHeight - 1);
  }
}

bool SetFullScreen(bool flag) {
  if (flag == fullScreenPreference()) return true;
  if (IsDisplayOpen()) {
    PresentRect({0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight});
    if (flag && gScreenLayer.pointer) gScreenLayer.pointer->Redraw();
  }
  SavePreferences();
  return true;
}

void CopySurfaceRect(SDL_Surface* source, int sx, int sy, SDL_Surface* destination, int dx, int dy, int width,
                     int height) {
  if (!source || !destination) return;
  // Cut to both surfaces, moving the other corner along.
  if (sx < 0) dx -= sx, width += sx, sx = 0;
  if (sy < 0) dy -= sy, height += sy, sy = 0;
  if (dx < 0) sx -= dx, width += dx, dx = 0;
  if (dy < 0) sy -= dy, height += dy, dy = 0;
  width = std::min({width, source->w - sx, destination->w - dx});
  height = std::min({height, source->h - sy, destination->h - dy});
  if (width <= 0 || height <= 0) return;
  const uint8_t* from = static_cast<const uint8_t*>(source->pixels) + sy * source->pitch + sx * 2;
  uint8_t* to = static_cast<uint8_t*>(destination->pixels) + dy * destination->pitch + dx * 2;
  const size_t rowBytes = size_t(width) * 2;
  if (rowBytes == size_t(source->pitch) && rowBytes == size_t(destination->pitch)) {
    // Whole rows of both, one after the other: a single move.
    std::memmove(to, from, rowBytes * size_t(height));
    return;
  }
  for (int row = 0; row < height; ++row) {
    std::memmove(to + row * destination->pitch, from + row * source->pitch, rowBytes);
  }
}

void PresentRect(const ScreenRect& asked) {
  if (asked.IsEmpty() || !gScreenLayer.videoSurface || !gScreenLayer.backSurface) return;
  // The pump takes the window events that end the pause.
  while (IsFocusPaused()) {
    SDL_Delay(kFocusWaitMs);
    PumpIdle();
  }
  ScreenRect rect = intersection(asked, {0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight});
  if (rect.IsEmpty()) return;

  CopySurfaceRect(gScreenLayer.backSurface, rect.left, rect.top, gScreenLayer.videoSurface, rect.left, rect.top,
                  rect.Width(), rect.Height());

  ScreenRect pointerRect;
  if (gScreenLayer.pointer && gScreenLayer.pointer->GetScreenRect(pointerRect)) {
    ScreenRect overlap = intersection(rect, pointerRect);
    if (!overlap.IsEmpty()) {
      // What lies under the pointer there is now this back-buffer part.
      CopySurfaceRect(gScreenLayer.backSurface, overlap.left, overlap.top, gScreenLayer.pointerSaved,
                      overlap.left - pointerRect.left, overlap.top - pointerRect.top, overlap.Width(),
                      overlap.Height());
      if (gScreenLayer.pointer->IsDrawable()) {
        // Drawn straight onto the screen surface through a view of just this
        // rectangle, so no pointer pixel ever reaches the back buffer.
        uint8_t* corner = static_cast<uint8_t*>(gScreenLayer.videoSurface->pixels) +
                          rect.top * gScreenLayer.videoSurface->pitch + rect.left * 2;
        SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(corner, rect.Width(), rect.Height(), 16,
                                                               gScreenLayer.videoSurface->pitch, kScreenFormat);
        if (view) {
          gScreenLayer.pointer->DrawInto(view, rect.left, rect.top);
          SDL_FreeSurface(view);
        }
      }
    }
  }
  SDL_Rect queued{rect.left, rect.top, rect.Width(), rect.Height()};
  QueueScreenRects(&queued, 1, false);
}

void QueueScreenRects(const SDL_Rect* rects, int count, bool flush) {
  {
    std::lock_guard<std::mutex> hold(gScreenLayer.pending.lock);
    int room = kMaxPendingScreenRects - gScreenLayer.pending.count;
    int taken = std::clamp(count, 0, room);
    std::copy(rects, rects + taken, gScreenLayer.pending.rects + gScreenLayer.pending.count);
    gScreenLayer.pending.count += taken;
    if (count > taken) gScreenLayer.pending.overflowed = true;
  }
  if (flush) FlushScreenRects();
}

void FlushScreenRects() {
  if (!gScreenLayer.videoSurface || !gScreenLayer.window || SDL_ThreadID() != gScreenLayer.displayThread) return;
  SDL_Rect rects[kMaxPendingScreenRects];
  int count;
  bool whole;
  {
    std::lock_guard<std::mutex> hold(gScreenLayer.pending.lock);
    count = gScreenLayer.pending.count;
    whole = gScreenLayer.pending.overflowed;
    std::copy(gScreenLayer.pending.rects, gScreenLayer.pending.rects + count, rects);
    gScreenLayer.pending.count = 0;
    gScreenLayer.pending.overflowed = false;
  }
  if (count == 0 && !whole && !gScreenLayer.repaint) return;
  SDL_Surface* window = windowSurface();
  if (!window) {
    // What was taken is drawn with the rest once the window has a surface.
    gScreenLayer.repaint = true;
    return;
  }
  whole = gScreenLayer.repaint.exchange(false) || whole;
  presentToWindow(window, rects, count, whole);
}

int PendingScreenRectCount() {
  std::lock_guard<std::mutex> hold(gScreenLayer.pending.lock);
  return gScreenLayer.pending.count;
}

void RequestDisplayRepaint() { gScreenLayer.repaint = true; }

// ---- window glue ----

void x11_setvideosurface(SDL_Surface* surface) { gScreenLayer.x11Surface = surface; }

SDL_Surface* x11_getvideosurface() { return gScreenLayer.x11Surface; }

bool x11_getscreensize(int* width, int* height) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  if (width) *width = mode.w;
  if (height) *height = mode.h;
  return true;
}

void x11_nodecorations() {
  if (gScreenLayer.window) SDL_SetWindowBordered(gScreenLayer.window, SDL_FALSE);
}

void x11_raisewindow() {
  if (!gScreenLayer.window) return;
  SDL_RaiseWindow(gScreenLayer.window);
}

void x11_iconify(int flag) {
  if (!gScreenLayer.window) return;
  if (flag) {
    SDL_MinimizeWindow(gScreenLayer.window);
  } else {
    SDL_RestoreWindow(gScreenLayer.window);
  }
}

void x11_setkeyboardgrab(int flag) { gScreenLayer.grabKeyboard = flag != 0; }

int x11_getgrab() { return gScreenLayer.grab ? 1 : 0; }

void x11_togglegrab() { x11_setgrab(!gScreenLayer.grab, 1); }

void x11_setgrab(int on, int remember) {
  if (!gScreenLayer.x11Surface || !gScreenLayer.window) {
    if (remember) gScreenLayer.grab = on != 0;
    return;
  }
  if (IsFullScreenDisplay()) return;
  if (on) {
    SDL_SetWindowInputFocus(gScreenLayer.window);
    // SDL applies both grabs once the window has the focus asked for here,
    // retrying a pointer the server reports as grabbed elsewhere.
    SDL_SetWindowMouseGrab(gScreenLayer.window, SDL_TRUE);
    if (gScreenLayer.grabKeyboard) SDL_SetWindowKeyboardGrab(gScreenLayer.window, SDL_TRUE);
  } else {
    SDL_SetWindowMouseGrab(gScreenLayer.window, SDL_FALSE);
    SDL_SetWindowKeyboardGrab(gScreenLayer.window, SDL_FALSE);
  }
  if (remember) gScreenLayer.grab = on != 0;
}

void x11_initclipboard() {
  // SDL answers other programs' selection requests itself, so there is no
  // filter to install.
}

void x11_putclipboard(const char* text) {
  gScreenLayer.clipboardText = text ? text : "";
  SDL_SetClipboardText(gScreenLayer.clipboardText.c_str());
  // Only X11 and Wayland have a PRIMARY selection; on other drivers SDL
  // keeps a private copy of it that it never frees, and the clipboard
  // alone gives the text back.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0)) {
    SDL_SetPrimarySelectionText(gScreenLayer.clipboardText.c_str());
  }
}

const char* x11_getclipboard() {
  // SDL gives up on an owner that does not answer within about a second.
  char* text = SDL_HasPrimarySelectionText() ? SDL_GetPrimarySelectionText() : nullptr;
  if ((!text || !*text) && SDL_HasClipboardText()) {
    SDL_free(text);
    text = SDL_GetClipboardText();
  }
  if (text && *text) gScreenLayer.clipboardText = text;
  SDL_free(text);
  return gScreenLayer.clipboardText.c_str();
}

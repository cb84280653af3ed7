// The screen layer: the 800 x 600 16-bit display of valdremoor. Everything
// is drawn into the back surface, which never holds pointer pixels;
// PresentRect copies rectangles of it to the screen surface (gScreenLayer.videoSurface)
// with the mouse pointer composited in, and queues them; FlushScreenRects
// converts what is queued into the window's own surface, scaled to the
// window (game/shell/window_frame.h), and sends it. Also the small window
// functions the game calls directly (decorations, raising, iconifying,
// input grab, clipboard).
//
// Presenting is main-thread work: SDL lets only the thread that made the
// window draw, so a flush asked for on another thread leaves the
// rectangles queued for the main thread's next flush.
#pragma once

#include "game/shell/window_frame.h"

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

// {left, top, right, bottom}; right and bottom are outside the rectangle.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return left >= right || top >= bottom; }
};

// The program's own mouse pointer as PresentRect composites it. The mouse
// manager installs itself with SetScreenPointer.
class ScreenPointer {
 public:
  virtual ~ScreenPointer() = default;
  // Where the pointer image was last drawn, clipped to the screen; false
  // when it is nowhere.
  virtual bool GetScreenRect(ScreenRect& rect) const = 0;
  // Visible (hide count 0) and with an image to draw.
  virtual bool IsDrawable() const = 0;
  // Draws the current frame into target, whose top-left pixel is the
  // screen point (originX, originY), clipped to target.
  virtual void DrawInto(SDL_Surface* target, int originX, int originY) = 0;
  // Draws the pointer on the screen again.
  virtual void Redraw() = 0;
};
void SetScreenPointer(ScreenPointer* pointer);

// What the display tells the resources above it; start-up installs it. A
// hook left null is skipped.
struct ScreenLayerHooks {
  // Tells the resource manager the screen's channel masks when it opens.
  void (*pixelFormat)(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) = nullptr;
};
void SetScreenLayerHooks(const ScreenLayerHooks& hooks);

// Desktop size from SDL; always true.
bool ReadDesktopSize();
// After SDL's video has started: empty when it can show the game, else
// what keeps it from the display. SDL falls back to drivers that show
// nothing when no display can be reached; those count only when the user
// chose one through SDL_VIDEODRIVER.
std::string DisplayProblem();
// Opens the window, the screen and back surfaces and the pointer surfaces.
// Ends the program when no display can be made.
bool OpenDisplay();
void CloseDisplay();
void OpenDisplayOnce();
void CloseDisplayOnce();
bool IsDisplayOpen();
bool IsFullScreenDisplay();

// The back surface (screen size, 16 bits, screen masks) everything is
// drawn into; the window manager's back-buffer bitmap views its pixels.
SDL_Surface* GetBackSurface();
// The pointer surfaces: its image (64 x 64, colour key yellow), the saved
// background under it (64 x 64) and a work area (128 x 128).
SDL_Surface* GetPointerImageSurface();
SDL_Surface* GetPointerSavedSurface();
SDL_Surface* GetPointerWorkSurface();
SDL_Window* GetDisplayWindow();
// A point of the window (as the system's pointer state gives it) as a point
// of the 800 x 600 screen the window shows scaled; a point inside the
// window stays inside the screen.
void WindowPointToScreen(int* x, int* y);

// The full-screen flag is the preference's: a change re-presents the
// screen and saves the preferences; the mode chosen at open stays.
bool SetFullScreen(bool flag);

// Copies a back-surface rectangle to the screen surface, with the pointer
// composited where it overlaps, and queues it for the next flush.
void PresentRect(const ScreenRect& rect);
// Copies rows of 16-bit pixels between surfaces, each with its own pitch;
// cut to both surfaces.
void CopySurfaceRect(SDL_Surface* source, int sx, int sy, SDL_Surface* destination, int dx, int dy, int width,
                     int height);

// The screen's fixed size in pixels.
inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;

// Pending screen rectangles. A batch beyond the free room is cut to fit,
// and the next flush then sends the whole screen so nothing stays stale.
inline constexpr int kMaxPendingScreenRects = 32;
void QueueScreenRects(const SDL_Rect* rects, int count, bool flush);
// Sends every pending rectangle to the window at once (main thread).
void FlushScreenRects();
int PendingScreenRectCount();
// The window must be drawn again (exposed or resized): the next flush
// presents even when nothing is pending.
void RequestDisplayRepaint();

// Window glue.
void x11_setvideosurface(SDL_Surface* surface);
SDL_Surface* x11_getvideosurface();
bool x11_getscreensize(int* width, int* height);
void x11_nodecorations();
void x11_raisewindow();
void x11_iconify(int flag);
void x11_setkeyboardgrab(int flag);
int x11_getgrab();
void x11_togglegrab();
void x11_setgrab(int on, int remember);
void x11_initclipboard();
void x11_putclipboard(const char* text);
// The PRIMARY selection's text, else the clipboard's, else the last text
// put or got; never null. Valid until the next clipboard call.
const char* x11_getclipboard();

// Everything the screen layer keeps, as the program starts it: the
// screen's and the desktop's sizes, the window with its surfaces and the
// frame drawn into it, the pointer and hooks installed, the pending
// rectangles and the window glue's grab and clipboard. Reset closes what is open and
// puts every field back (tests start from it). The game reads the values
// it needs from ScreenLayerValues; the rest is the screen layer's own.
struct ScreenLayerValues {
  int screenWidth = kScreenWidth;
  int screenHeight = kScreenHeight;
  // The screen surface: what the window shows, in the screen's 16-bit format.
  SDL_Surface* videoSurface = nullptr;
  // The X display's size and depth, read at start-up (800 x 600 until then).
  int desktopWidth = 800;
  int desktopHeight = 600;
  int desktopBitsPerPixel = 16;

  ScreenLayerHooks hooks;
  ScreenPointer* pointer = nullptr;
  SDL_Window* window = nullptr;
  // What the window's surface holds of the screen.
  windowFrame frame;
  SDL_Surface* backSurface = nullptr;
  SDL_Surface* pointerImage = nullptr;
  SDL_Surface* pointerSaved = nullptr;
  SDL_Surface* pointerWork = nullptr;
  SDL_threadID displayThread = 0;
  bool displayOpened = false;
  bool fullScreen = false;

  // The window glue.
  SDL_Surface* x11Surface = nullptr;
  bool grab = false;
  bool grabKeyboard = false;
  std::string clipboardText;
};
struct ScreenLayerState : ScreenLayerValues {
  // The pending rectangles, shared by every thread that presents and the
  // main thread's flush.
  struct PendingRects {
    std::mutex lock;
    SDL_Rect rects[kMaxPendingScreenRects];
    int count = 0;
    bool overflowed = false;
  };
  PendingRects pending;
  std::atomic<bool> repaint{false};

  void Reset();
};
extern ScreenLayerState gScreenLayer;

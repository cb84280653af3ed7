/*
 * Keeps the stack of open windows, passes events down it, runs the modal loops and plays the
 * screen effects. Windows form a doubly linked list from topWindow to bottomWindow in falling
 * priority, and an event goes down until a window takes it. Drawing goes to backBuffer, and a
 * separate present step brings it to the display. The dissolve and flash effects compare
 * backBuffer with savedArea, so SaveScreenArea has to run before the new picture is drawn. A held
 * fade to black blocks UpdateScreenRect until a later fade in clears fadeHold.
 */
#include "game/ui/window_manager.h"

#include "game/resources/bitmap16.h"
#include "game/resources/bitmap8.h"
#include "game/resources/pixel_format.h"
#include "game/resources/video.h"
#include "game/shell/display.h"
#include "game/shell/idle_pump.h"
#include "game/shell/input_manager.h"
#include "game/shell/seam.h"
#include "game/shell/shell_hooks.h"
#include "game/shell/termination.h"
#include "game/shell/timing.h"
#include "game/ui/hero_window.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/widget.h"

#include <algorithm>
#include <new>

heroWindowManager* gWindowManager = nullptr;
// Number of modal loops now running, one inside the other. Only enterModalLoop and leaveModalLoop
// change it here, so each loop has to call both.
int gModalDepth = 0;
int gInModalLoop = 0;
// At 0, SaveScreenArea, DissolveArea and FlashArea return at once, without saving or presenting
// anything. FadeInPicture does not look at it.
int gMapAnimationOn = 1;
WindowNetworkHooks gWindowNetworkHooks;

namespace {

// Serves both as the shortest time a fade step lasts and as the limit on its work, beyond which
// FadeStep tells the fade to stop.
constexpr int kFadeStepMs = 50;
constexpr int kDissolveSteps = 8;
constexpr int kDefaultDissolveDelay = 33;
constexpr int kDefaultFlashDelay = 100;

void presentWholeScreen() { PresentRect(ScreenRect{0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight}); }

// One channel of a 16-bit pixel moved from a towards b by numerator /
// denominator, in 16.16 fixed point, truncated and masked to the channel.
uint32_t blendChannel(uint32_t a, uint32_t b, uint32_t mask, int numerator, int denominator) {
  const int64_t from = a & mask;
  const int64_t to = b & mask;
  const int64_t factor = (int64_t{numerator} << 16) / denominator;
  // Dividing rather than shifting rounds towards the starting value in both directions. With a
  // mask of 0x1F and 3/8 the factor is 24576: 0 towards 31 gives 11, and 31 towards 0 gives 20.
  // The 64-bit type leaves room for the product of a high channel and the factor, and for negative
  // differences.
  const int64_t value = from + ((to - from) * factor) / 65536;
  return static_cast<uint32_t>(value) & mask;
}

uint16_t blendPixel(uint16_t a, uint16_t b, int numerator, int denominator) {
  return static_cast<uint16_t>(blendChannel(a, b, gRedMask, numerator, denominator) |
                               blendChannel(a, b, gGreenMask, numerator, denominator) |
                               blendChannel(a, b, gBlueMask, numerator, denominator));
}

// Also answers false for a null bitmap or one without pixels, so callers can pass savedArea
// unchecked.
bool sameSize(const Bitmap16Bit* bitmap, int width, int height) {
  return bitmap && bitmap->GetPixels() && bitmap->GetWidth() == width && bitmap->GetHeight() == height;
}

// Entering and leaving a modal loop.
void enterModalLoop() {
  gInModalLoop = 1;
  // Tested before the count goes up, and in leaveModalLoop after it goes down, so only the
  // outermost loop switches the modal state. Two nested loops give one call with false and one
  // with true.
  if (gModalDepth == 0) SetModalState(false);
  ++gModalDepth;
}

void leaveModalLoop() {
  --gModalDepth;
  // An inner loop ending leaves the outer one running: the flag stays set
  // until the last loop ends.
  gInModalLoop = gModalDepth > 0 ? 1 : 0;
  if (gModalDepth == 0) SetModalState(true);
}

// Without an input manager the loops receive a default event on every pass and keep running.
uiEvent nextEvent() { return gInputManager ? gInputManager->GetEvent() : uiEvent{}; }

void flushInput() {
  if (gInputManager) gInputManager->Flush();
}

// Whether a heap window is in the stack.
bool inStack(heroWindow* window, heroWindow* top) {
  // Compares pointers only and never reads through window, walking from the top down.
  for (heroWindow* w = top; w; w = w->below) {
    if (w == window) return true;
  }
  return false;
}

}  // namespace

Bitmap16Bit* BackBuffer() { return gWindowManager ? gWindowManager->backBuffer : nullptr; }

heroWindowManager::heroWindowManager() = default;

heroWindowManager::~heroWindowManager() {
  // Close deletes both bitmaps and nulls the pointers, so the deletes below then have nothing left
  // to do.
  if (state != kManagerClosed) Close();
  delete backBuffer;
  delete savedArea;
}

int heroWindowManager::Open(int newPriority) {
  OpenDisplayOnce();
  delete backBuffer;
  backBuffer = new (std::nothrow) Bitmap16Bit(0, 0);
  if (!backBuffer) HandleOutOfMemory();
  // The bitmap is given the surface's own size, pitch and pixels. Without a back surface it stays
  // 0 by 0, which is why the fades test GetPixels before they start.
  if (SDL_Surface* back = GetBackSurface()) {
    backBuffer->Attach(back->w, back->h, back->pitch, static_cast<uint16_t*>(back->pixels));
    backBuffer->FillRect(0, 0, back->w, back->h, 0);
  }
  presentWholeScreen();
  if (gMouseManager) {
    gMouseManager->SetPointer(0, kPointerDefault);
    gMouseManager->ShowPointer(true);
  }
  MarkOpen(kManagerWindow, newPriority, "heroWindowManager");
  return 0;
}

void heroWindowManager::Close() {
  if (state == kManagerClosed) return;
  while (topWindow) RemoveWindow(topWindow);
  delete backBuffer;
  backBuffer = nullptr;
  delete savedArea;
  savedArea = nullptr;
  state = kManagerClosed;
}

int heroWindowManager::Main(uiEvent* event) {
  int answer = kEventNotTaken;
  for (heroWindow* w = topWindow; w;) {
    // Read before the message is sent: if the window is removed while handling it, RemoveWindow
    // nulls its links and the walk would end early.
    heroWindow* below = w->below;
    answer = w->SendMessage(event);
    if (answer == kEventTaken || answer == kEventAct) break;
    w = below;
  }
  // When no window takes the event, this is the answer of the bottom one, or not taken for an
  // empty stack.
  return answer;
}

int heroWindowManager::SendEvent(uiEvent* event) { return Main(event); }

int heroWindowManager::SendCommand(int type, int subtype, int itemId, intptr_t value) {
  uiEvent event = MakeEvent(type, subtype, itemId, value);
  return Main(&event);
}

// Opens a window and links it into the stack by priority. A background window is forced to 0, and
// -1 means one above the current top, or 0 for an empty stack. A non-zero answer comes from the
// window's Open, and the stack is then unchanged.
int heroWindowManager::AddWindow(heroWindow* window, int newPriority, bool updateScreen) {
  if (!window) return 0;
  if (window->flags & kWindowBackground) {
    newPriority = 0;
  } else if (newPriority == -1) {
    newPriority = topWindow ? topWindow->priority + 1 : 0;
  }
  // The first window of an empty stack must have priority 0; with another value the call ends here
  // and adds nothing.
  if (newPriority != 0 && !topWindow) return 0;
  if (int answer = window->Open(newPriority, updateScreen)) return answer;

  // Above the first window (from the top) whose priority is not greater, so
  // that of equal priorities the newer lies above.
  heroWindow* below = topWindow;
  while (below && below->priority > newPriority) below = below->below;
  // With priorities 5, 3, 3, 0 from the top, a new 3 passes the 5 and lands above both older 3s.
  // If below is null the window becomes the new bottom, and in an empty stack the top as well.
  window->below = below;
  if (below) {
    window->above = below->above;
    below->above = window;
  } else {
    window->above = bottomWindow;
    bottomWindow = window;
  }
  if (window->above) {
    window->above->below = window;
  } else {
    topWindow = window;
  }
  // Only one earlier active window is remembered; RemoveWindow falls back on topWindow when there
  // is none.
  previousActive = activeWindow;
  activeWindow = window;
  return 0;
}

// Closes the window, unlinks it and picks the next active one. It does not delete the window,
// which stays with the caller.
void heroWindowManager::RemoveWindow(heroWindow* window) {
  if (!window) return;
  window->Close(true);
  // Without this test, a window that was never linked has null neighbours, and the code below
  // would set both topWindow and bottomWindow to null.
  if (inStack(window, topWindow)) {
    if (window->above) {
      window->above->below = window->below;
    } else {
      topWindow = window->below;
    }
    if (window->below) {
      window->below->above = window->above;
    } else {
      bottomWindow = window->above;
    }
  }
  window->above = window->below = nullptr;
  if (previousActive == window) previousActive = nullptr;
  // With A, B and C added in turn, removing C makes B active. Removing B then clears
  // previousActive, and A becomes active as the top window.
  activeWindow = previousActive ? previousActive : topWindow;
}

// Runs until the window or the handler answers 2 with the close command in the event. The window
// sees each event first, and one it answers with 1 never reaches the handler. A close from the
// window stores its item id in modalResult; a close from the handler alone leaves modalResult as
// it stands.
int heroWindowManager::RunModal(heroWindow* window, const ModalHandler& handler, bool fadeIn) {
  enterModalLoop();
  auxResult = -1;
  if (window) AddWindow(window, -1, true);
  if (fadeIn) SetFade(kFadeFromBlack, 4, false);
  flushInput();
  // Reset only after the window is added and faded in, while auxResult is cleared before that and
  // so keeps a value set during opening.
  modalResult = -1;

  for (bool done = false; !done;) {
    PumpIdle();
    YieldToSystem();
    ServiceVideo();
    uiEvent event = nextEvent();
    event.window = window;
    if (gMouseManager) gMouseManager->Main(&event);
    if (window) {
      int answer = window->SendMessage(&event);
      if (answer == kEventTaken) continue;
      if (answer == kEventAct && IsCommand(event, kCommandClose)) {
        modalResult = event.itemId;
        done = true;
      }
    }
    // Set again because the window got the event by pointer and may have changed it. A close from
    // the window still goes through the handler before the loop ends.
    event.window = window;
    if (handler && handler(&event) == kEventAct && IsCommand(event, kCommandClose)) done = true;
  }

  if (window) RemoveWindow(window);
  leaveModalLoop();
  return 0;
}

// Differs from RunModal in that the handler also sees events the window has taken. The set-up
// function runs once after the window is added, with a default event, and again whenever the
// handler answers 2 with command 32.
int heroWindowManager::RunModalEx(heroWindow* window, const ModalHandler& handler, const ModalSetUp& setUp,
                                  bool fadeIn) {
  enterModalLoop();
  auxResult = -1;
  if (window) AddWindow(window, -1, true);
  if (setUp) {
    uiEvent zero;
    setUp(&zero);
  }
  if (fadeIn) SetFade(kFadeFromBlack, 4, false);
  flushInput();
  modalResult = -1;

  for (;;) {
    PumpIdle();
    YieldToSystem();
    uiEvent event = nextEvent();
    event.window = window;
    if (gMouseManager) gMouseManager->Main(&event);
    bool done = false;
    if (window) {
      int answer = window->SendMessage(&event);
      if (answer == kEventAct && IsCommand(event, kCommandClose)) {
        modalResult = event.itemId;
        done = true;
      }
    }
    event.window = window;
    if (handler && handler(&event) == kEventAct && event.type == kEventCommand) {
      if (event.subtype == kCommandClose) break;
      if (event.subtype == kCommandSetUpAgain && setUp) setUp(&event);
    }
    if (done) break;
  }

  if (window) RemoveWindow(window);
  // Drops input still queued when the loop ends, so that it does not reach the code that runs
  // next.
  flushInput();
  leaveModalLoop();
  return 0;
}

// Shows a window without passing it any events. A left press, a left release or a right release
// ends the wait, but a right press does not. During a network game, processWhileWaiting is called
// on each pass and ends the wait by answering true.
void heroWindowManager::WaitForClick(heroWindow* window) {
  if (gMouseManager) gMouseManager->HidePointer();
  if (window) AddWindow(window, -1, true);
  for (;;) {
    PumpIdle();
    YieldToSystem();
    uiEvent event = nextEvent();
    if (event.type == kEventLeftDown || event.type == kEventLeftUp || event.type == kEventRightUp) break;
    const bool network = CallHook(gNetworkHooks.gameActive, false);
    if (network && CallHook(gWindowNetworkHooks.processWhileWaiting, false)) break;
  }
  if (window) RemoveWindow(window);
  if (gMouseManager) gMouseManager->ShowPointer(false);
}

void heroWindowManager::UpdateScreenRect(int x, int y, int width, int height) {
  // Nothing reaches the display through here during a held fade. The fades call presentWholeScreen
  // instead, which does not test fadeHold.
  if (fadeHold) return;
  PumpIdle();
  // A negative corner moves to the edge; the size stays as given.
  x = std::max(x, 0);
  y = std::max(y, 0);
  width = std::min(width, gScreenLayer.screenWidth - x);
  height = std::min(height, gScreenLayer.screenHeight - y);
  // Right and bottom are exclusive. An x of -10 with width 50 presents columns 0 to 49, where
  // ClipToScreen would cut the width to 40.
  if (width >= 1 && height >= 1) PresentRect(ScreenRect{x, y, x + width, y + height});
  PumpIdle();
}

void heroWindowManager::UpdateScreenRect(const InclusiveRect& rect) {
  UpdateScreenRect(rect.left, rect.top, rect.Width(), rect.Height());
}

// Shows the copy with every channel shifted right: 0 leaves it as it is, 1 halves it and 2
// quarters it. Reading from the copy and not from backBuffer keeps the steps from darkening one
// another's result. Answers false when the work took longer than kFadeStepMs.
bool heroWindowManager::FadeStep(const Bitmap16Bit& copy, int shift) {
  const int start = GetTickCount();
  const int width = std::min(copy.GetWidth(), backBuffer->GetWidth());
  const int height = std::min(copy.GetHeight(), backBuffer->GetHeight());
  // Pairs of pixels as 32-bit words with doubled masks; each channel is
  // masked before the shift so no bits cross into its neighbour.
  const uint32_t red = gRedMask | (gRedMask << 16);
  const uint32_t green = gGreenMask | (gGreenMask << 16);
  const uint32_t blue = gBlueMask | (gBlueMask << 16);
  for (int row = 0; row < height; ++row) {
    const uint16_t* from = copy.GetPixelAddress(0, row);
    uint16_t* to = backBuffer->GetPixelAddress(0, row);
    int column = 0;
    for (; column + 1 < width; column += 2) {
      // The left pixel goes into the low half and the right one into the high half, and they are
      // split the same way below. With an odd width of 5, two pairs are done here and column 4 is
      // left to the second loop.
      uint32_t pair = from[column] | (uint32_t{from[column + 1]} << 16);
      uint32_t faded = (((pair & red) >> shift) & red) | (((pair & green) >> shift) & green) |
                       (((pair & blue) >> shift) & blue);
      to[column] = static_cast<uint16_t>(faded);
      to[column + 1] = static_cast<uint16_t>(faded >> 16);
    }
    for (; column < width; ++column) {
      uint32_t p = from[column];
      to[column] = static_cast<uint16_t>((((p & gRedMask) >> shift) & gRedMask) |
                                         (((p & gGreenMask) >> shift) & gGreenMask) |
                                         (((p & gBlueMask) >> shift) & gBlueMask));
    }
  }
  presentWholeScreen();
  // Taken before the wait, so it measures only the drawing and presenting.
  const int elapsed = GetTickCount() - start;
  WaitUntilTick(TickAfter(start, kFadeStepMs));
  return elapsed <= kFadeStepMs;
}

// Shows full, half and quarter brightness, then black. A slow step cuts the sequence short, but
// the black is always reached. The step count is not used; the list of shifts sets it.
void heroWindowManager::FadeToBlack(int /*steps*/, bool keepImage) {
  if (!backBuffer || !backBuffer->GetPixels()) return;
  Bitmap16Bit copy(backBuffer->GetWidth(), backBuffer->GetHeight());
  copy.CopyFromBitmap(*backBuffer, 0, 0);
  for (int shift : {0, 1, 2}) {
    if (!FadeStep(copy, shift)) break;
  }
  backBuffer->FillRect(0, 0, backBuffer->GetWidth(), backBuffer->GetHeight(), 0);
  presentWholeScreen();
  // The black reaches the window now: what follows a fade may wait a while
  // before anything shows again.
  FlushScreenRects();
  // Puts the picture back into backBuffer without presenting it, so the screen stays black while a
  // later FadeFromBlack has something to show.
  if (keepImage) copy.DrawToBitmap(0, 0, copy.GetWidth(), copy.GetHeight(), *backBuffer, 0, 0, false);
}

// Expects the finished picture in backBuffer already, and shows it at quarter, half and then full
// brightness.
void heroWindowManager::FadeFromBlack(int /*steps*/) {
  if (!backBuffer || !backBuffer->GetPixels()) return;
  Bitmap16Bit copy(backBuffer->GetWidth(), backBuffer->GetHeight());
  copy.CopyFromBitmap(*backBuffer, 0, 0);
  for (int shift : {2, 1}) {
    if (!FadeStep(copy, shift)) break;
  }
  // FadeStep leaves a darkened picture in backBuffer, so the original has to be restored before
  // the last present.
  copy.DrawToBitmap(0, 0, copy.GetWidth(), copy.GetHeight(), *backBuffer, 0, 0, false);
  presentWholeScreen();
}

// Any mode other than kFadeToBlack fades in, and hold then has no effect. A held fade to black
// keeps the picture in backBuffer, hides the pointer and blocks UpdateScreenRect; the next fade in
// undoes all of it.
void heroWindowManager::SetFade(int mode, int steps, bool hold) {
  if (mode == kFadeToBlack) {
    if (hold && gMouseManager) gMouseManager->HidePointer();
    FadeToBlack(steps, hold);
    if (hold) fadeHold = true;
    return;
  }
  FadeFromBlack(steps);
  if (fadeHold && gMouseManager) gMouseManager->ShowPointer(false);
  fadeHold = false;
}

bool heroWindowManager::ClipToScreen(int& x, int& y, int& width, int& height) const {
  // Moves the edge and shortens the size with it: x -10 and width 50 become 0 and 40. The caller's
  // variables change even when the answer is false.
  if (x < 0) width += x, x = 0;
  if (y < 0) height += y, y = 0;
  width = std::min(width, gScreenLayer.screenWidth - x);
  height = std::min(height, gScreenLayer.screenHeight - y);
  return width > 0 && height > 0;
}

// Keeps a copy of the area as it looks now, replacing any earlier one. Only the clipped picture is
// kept, not its position, so DissolveArea or FlashArea must be given the same rectangle. If
// nothing is left after clipping, the earlier copy stays.
void heroWindowManager::SaveScreenArea(int x, int y, int width, int height) {
  if (!gMapAnimationOn || !backBuffer || !ClipToScreen(x, y, width, height)) return;
  delete savedArea;
  savedArea = new Bitmap16Bit(width, height);
  savedArea->CopyFromBitmap(*backBuffer, x, y);
}

void heroWindowManager::SaveScreenArea(const InclusiveRect& rect) {
  SaveScreenArea(rect.left, rect.top, rect.Width(), rect.Height());
}

void heroWindowManager::FreeSavedArea() {
  delete savedArea;
  savedArea = nullptr;
}

// Blends from the saved area to what backBuffer holds now. Call SaveScreenArea, draw the new
// picture, then call this; the saved area is used up.
void heroWindowManager::DissolveArea(int x, int y, int width, int height, int stepDelay) {
  if (!gMapAnimationOn || !backBuffer || !ClipToScreen(x, y, width, height)) return;
  if (stepDelay == -1) stepDelay = kDefaultDissolveDelay;
  const int keptMapScreen = mapScreen;
  // Held at 0 during the effect, so code run by PumpIdle sees 0, and restored at the end.
  mapScreen = 0;
  // The blends overwrite backBuffer, so the new picture needs a copy of its own.
  Bitmap16Bit fresh(width, height);
  fresh.CopyFromBitmap(*backBuffer, x, y);
  // Without a saved area of this size there is nothing to blend from: the
  // new picture is simply shown.
  if (sameSize(savedArea, width, height)) {
    // Step 0 shows the saved picture unchanged and step 7 is seven eighths of the way; the draw
    // after the loop completes it. At the default delay the eight steps take at least about 264
    // ms.
    for (int k = 0; k < kDissolveSteps; ++k) {
      const int start = GetTickCount();
      for (int row = 0; row < height; ++row) {
        const uint16_t* saved = savedArea->GetPixelAddress(0, row);
        const uint16_t* now = fresh.GetPixelAddress(0, row);
        uint16_t* to = backBuffer->GetPixelAddress(x, y + row);
        for (int column = 0; column < width; ++column) {
          to[column] = blendPixel(saved[column], now[column], k, kDissolveSteps);
        }
      }
      PumpIdle();
      UpdateScreenRect(x, y, width, height);
      WaitUntilTick(TickAfter(start, stepDelay));
    }
  }
  fresh.DrawToBitmap(0, 0, width, height, *backBuffer, x, y, false);
  UpdateScreenRect(x, y, width, height);
  FreeSavedArea();
  mapScreen = keptMapScreen;
}

void heroWindowManager::DissolveArea(const InclusiveRect& rect, int stepDelay) {
  DissolveArea(rect.left, rect.top, rect.Width(), rect.Height(), stepDelay);
}

// Alternates the current and the saved picture, three times each. Without a saved area of the same
// size it does nothing, whereas DissolveArea still shows the new picture.
void heroWindowManager::FlashArea(int x, int y, int width, int height, int stepDelay) {
  if (!gMapAnimationOn || !backBuffer || !ClipToScreen(x, y, width, height)) return;
  if (!sameSize(savedArea, width, height)) return;
  if (stepDelay == -1) stepDelay = kDefaultFlashDelay;
  const int keptMapScreen = mapScreen;
  mapScreen = 0;
  Bitmap16Bit current(width, height);
  current.CopyFromBitmap(*backBuffer, x, y);
  // The saved picture comes last, so that is what remains in backBuffer and on the display.
  const Bitmap16Bit* shown[] = {&current, savedArea, &current, savedArea, &current, savedArea};
  for (size_t i = 0; i < std::size(shown); ++i) {
    const int start = GetTickCount();
    shown[i]->DrawToBitmap(0, 0, width, height, *backBuffer, x, y, false);
    UpdateScreenRect(x, y, width, height);
    // No wait follows the last picture, so six pictures at the default delay make five waits,
    // about 500 ms.
    if (i + 1 < std::size(shown)) WaitUntilTick(TickAfter(start, stepDelay));
  }
  FreeSavedArea();
  mapScreen = keptMapScreen;
}

void heroWindowManager::FadeInPicture(int sourceX, int sourceY, int width, int height, Bitmap816* picture, int x,
                                      int y, bool skipColourZero, int steps, int stepDelay) {
  // A step count of zero or less has to stop here, because blendPixel divides by it.
  if (!picture || !backBuffer || steps <= 0 || !picture->GetPixels()) return;
  // Cut the rectangle to the picture and to the screen.
  if (sourceX < 0) width += sourceX, x -= sourceX, sourceX = 0;
  if (sourceY < 0) height += sourceY, y -= sourceY, sourceY = 0;
  if (x < 0) width += x, sourceX -= x, x = 0;
  if (y < 0) height += y, sourceY -= y, y = 0;
  width = std::min({width, picture->GetWidth() - sourceX, backBuffer->GetWidth() - x});
  height = std::min({height, picture->GetHeight() - sourceY, backBuffer->GetHeight() - y});
  if (width <= 0 || height <= 0) return;
  const uint16_t* colours = picture->GetPalette16().GetColors();
  // Each step blends from this untouched background, so the steps do not build on each other. At e
  // equal to steps the factor is exactly 65536, and the picture's own colours appear.
  Bitmap16Bit under(width, height);
  under.CopyFromBitmap(*backBuffer, x, y);
  for (int e = 1; e <= steps; ++e) {
    const int start = GetTickCount();
    for (int row = 0; row < height; ++row) {
      // Rows are taken to be exactly GetWidth bytes apart, one byte per pixel, used as an index
      // into the 16-bit palette.
      const uint8_t* from = picture->GetPixels() + size_t(sourceY + row) * picture->GetWidth() + sourceX;
      const uint16_t* base = under.GetPixelAddress(0, row);
      uint16_t* to = backBuffer->GetPixelAddress(x, y + row);
      for (int column = 0; column < width; ++column) {
        if (skipColourZero && from[column] == 0) continue;
        to[column] = blendPixel(base[column], colours[from[column]], e, steps);
      }
    }
    UpdateScreenRect(x, y, width, height);
    WaitUntilTick(TickAfter(start, std::max(stepDelay, 0)));
  }
}

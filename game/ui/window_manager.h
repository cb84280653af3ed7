// The window manager owns the screen above the display layer: the 16-bit
// back buffer every drawing routine draws into, the stack of open windows
// ordered by priority, the delivery of events to windows, the modal loops
// that run every dialog, the copying of back-buffer rectangles to the
// display, full-screen fades to and from black, and a saved screen area
// that can be dissolved or flashed into the new picture.
#pragma once

#include "game/shell/base_manager.h"
#include "game/shell/ui_event.h"

#include <cstdint>
#include <functional>

class Bitmap16Bit;
class Bitmap816;
class heroWindow;

// A rectangle {left, top, right, bottom} with inclusive right and bottom.
struct InclusiveRect {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

// Answer of AddWindow for a window that is already open.
inline constexpr int kAddWindowAlreadyOpen = 3;
// SetFade modes.
inline constexpr int kFadeToBlack = 1;
inline constexpr int kFadeFromBlack = 0;
// The steps of the screens' fades to and from black.
inline constexpr int kFadeSteps = 4;

class heroWindowManager : public baseManager {
 public:
  // The handler of a modal loop gets each event and answers 0, 1 or 2; the
  // set-up function of RunModalEx gets an all-zero event first and a
  // 512/32 event when the handler asks again.
  using ModalHandler = std::function<int(uiEvent*)>;
  using ModalSetUp = std::function<void(uiEvent*)>;

  heroWindowManager();
  ~heroWindowManager() override;

  // Opens the display when needed, views its back surface as the back
  // buffer, fills it black and shows the pointer.
  int Open(int priority) override;
  // Removes every window from the top down and frees the back buffer object
  // and the saved area.
  void Close() override;
  // Asks each window from the top down until one answers 1 or 2.
  int Main(uiEvent* event) override;

  int SendEvent(uiEvent* event);
  int SendCommand(int type, int subtype, int itemId, intptr_t value = 0);

  // Priority -1: above the top window. Answers the window's Open answer
  // (kAddWindowAlreadyOpen when it was open; the window is then not
  // stacked again).
  int AddWindow(heroWindow* window, int priority = -1, bool updateScreen = true);
  void RemoveWindow(heroWindow* window);

  // The modal loops. RunModal: a window's answer 1 keeps the event from the
  // handler; 512/10 answered 2 by the window stores its item id as the
  // modal result and ends the loop; the handler ends it the same way
  // without setting the result. RunModalEx calls the set-up function after
  // adding the window, always passes events on to the handler, ends at once
  // on the handler's 512/10 and calls the set-up again on its 512/32; it
  // does not service videos and flushes input again at the end. Both
  // answer 0; the caller reads modalResult and auxResult.
  int RunModal(heroWindow* window, const ModalHandler& handler, bool fadeIn = false);
  int RunModalEx(heroWindow* window, const ModalHandler& handler, const ModalSetUp& setUp, bool fadeIn = false);
  // Waits for a left press or release or a right release (not for keys or
  // a right press), with the pointer hidden and the window (if any) shown.
  void WaitForClick(heroWindow* window);

  // Copies a back-buffer rectangle to the display (nothing while the fade
  // hold is set).
  void UpdateScreenRect(int x, int y, int width, int height);
  void UpdateScreenRect(const InclusiveRect& rect);

  // Mode 1 fades to black; any other mode fades back in. With hold, the
  // screen stays black (no display copies) until the fade back in.
  void SetFade(int mode, int steps, bool hold);
  void FadeToBlack(int steps, bool keepImage);
  void FadeFromBlack(int steps);

  // The saved area; saving, dissolving and flashing do nothing while
  // gMapAnimationOn is 0.
  void SaveScreenArea(int x, int y, int width, int height);
  void SaveScreenArea(const InclusiveRect& rect);
  // Blends from the saved area to the back buffer's new picture in 8 steps
  // (step delay -1: 33 ms), then frees the saved area.
  void DissolveArea(int x, int y, int width, int height, int stepDelay = -1);
  void DissolveArea(const InclusiveRect& rect, int stepDelay = -1);
  void FreeSavedArea();
  // Shows current and saved pixels in turn (delay -1: 100 ms), ending on
  // the saved ones, then frees the saved area.
  void FlashArea(int x, int y, int width, int height, int stepDelay = -1);
  // Blends an 8-bit picture's rectangle in over the back buffer in steps.
  void FadeInPicture(int sourceX, int sourceY, int width, int height, Bitmap816* picture, int x, int y,
                     bool skipColourZero, int steps, int stepDelay);

  Bitmap16Bit* GetBackBuffer() const { return backBuffer; }
  heroWindow* GetTopWindow() const { return topWindow; }
  bool IsFadeHeld() const { return fadeHold; }

  // Item id of the 512/10 a window answered with 2 in the last modal loop;
  // -1 at the start of each loop. Dialogs may store results here too.
  int modalResult = -1;
  int auxResult = -1;
  // The screen-sized picture viewing the display's back surface.
  Bitmap16Bit* backBuffer = nullptr;
  // Written by the map, end-of-game and view-world screens; the dissolve
  // and the flash zero it while they run.
  int mapScreen = 0;
  bool fadeHold = false;
  Bitmap16Bit* savedArea = nullptr;
  heroWindow* bottomWindow = nullptr;
  heroWindow* topWindow = nullptr;
  heroWindow* activeWindow = nullptr;
  heroWindow* previousActive = nullptr;

 private:
  // One fade step at a shift; false when the step took longer than 50 ms.
  bool FadeStep(const Bitmap16Bit& copy, int shift);
  bool ClipToScreen(int& x, int& y, int& width, int& height) const;
};

extern heroWindowManager* gWindowManager;
// Nesting depth of the modal loops, and whether one runs.
extern int gModalDepth;
extern int gInModalLoop;
// Set by the adventure map: map animations (and the screen effects that go
// with them) are on.
extern int gMapAnimationOn;

// What WaitForClick needs of the network game; the network layer fills it.
struct WindowNetworkHooks {
  // In a network game, runs the current message handler once (holding new
  // messages) and answers whether a message waits; null: none waits.
  bool (*processWhileWaiting)() = nullptr;
};
extern WindowNetworkHooks gWindowNetworkHooks;

// The back buffer (null before the manager opens).
Bitmap16Bit* BackBuffer();

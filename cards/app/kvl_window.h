// KVLWindow, the program's one top-level window: the GTK widgets that show
// the card table, the routing of presses, drags and releases to the game,
// the on-table buttons or the score box by the mouse-tracking mode, the
// window's answers to drawing requests (copies from the table buffers into
// the window), and the seven fixed window sizes.
//
// GTK 3 draws only when asked by its frame cycle, so the window keeps a
// back buffer (the framework's backing surface): a drawing request copies
// into it and has the area shown at once; the "draw" signal paints from it.
#pragma once

#include "cards/framework/grv_region.h"
#include "cards/framework/grv_window.h"
#include "cards/game/table_buttons.h"

#include <cstdint>
#include <vector>

typedef struct _GdkEventButton GdkEventButton;
typedef struct _GdkEventMotion GdkEventMotion;
typedef struct _GdkEventKey GdkEventKey;
typedef struct _GdkEventFocus GdkEventFocus;
typedef union _GdkEvent GdkEvent;
typedef struct _cairo cairo_t;

class KVLWindow : public GRVWindow {
 public:
  KVLWindow() = default;
  ~KVLWindow() override;

  using GRVView::Draw;
  int16_t Click(GRVPoint where, unsigned long when, int16_t modifiers) override;
  // The window's drawing modes (see KVLWindowDrawingMode).
  void DoDraw() override;
  // Snaps to the closest of the seven sizes.
  void Size(int16_t width, int16_t height) override;
  void Close() override;
  void Activate() override;
  void Deactivate() override;
  void WindowMoved(long, long) override {}
  void MouseMoved(GRVPoint where, unsigned long when, int16_t modifiers) override;
  void MouseUp(GRVPoint where, unsigned long when, int16_t modifiers) override;

  // Window sizes.
  static GRVPoint DimensionsOfWindowSize(int16_t size);
  // Applies gTableState.windowSize (1..7) to the size globals and the window.
  void FixWindowSize();
  void ChangeWindowSize(int16_t size);
  // The size whose window is nearest (sum of the differences; ties to the
  // smaller number).
  static int16_t GetClosestSize(int16_t width, int16_t height);
  // The largest size that fits screen (left, top, right, bottom); size 1
  // when none fits. result becomes (0, 0, width, height) of that size.
  static void CalculatePerfectDocumentSize(const Rect& screen, Rect* result, int16_t* size);
  // A size the player chose: resize, rebuild the off-screen views, move the
  // buttons and redraw everything at the next expose.
  void ApplyChosenSize(int16_t size);

  // The on-table buttons.
  void SetUpButtons();
  void HideButtons();
  void UpdateButtons();
  void MoveButtons();
  // 1 when a button took the press.
  int16_t CheckForButtonClick(GRVPoint where);
  void TrackScorePress();
  void MouseMovedTrackScorePress(GRVPoint where);
  void MouseUpTrackScorePress();
  // The pointer for where the mouse last was.
  void FixCursor();

  CGiveUpButton giveUpButton;
  CGiveUpButton dealButton;
  CHelpButton helpButton;
  GtkWidget* eventBox = nullptr;
};

// Drawing modes the window answers (other numbers than the buffers').
enum KVLWindowDrawingMode : int16_t {
  kWindowPlainCopy = 0,
  kWindowFromOffscreen1 = 1,
  kWindowFromOffscreen2 = 2,
  kWindowFromCardsView = 4,
  kWindowFromCardBack = 6,
  kWindowFillWhite = 23,
  kWindowFrameOval = 24,
  kWindowFrameRoundRect = 25,
  kWindowNothing = 26,
  kWindowPaintBlendRgn = 27,
  kWindowInstallMask = 34,
  kWindowRestoreMask = 35,
};

extern KVLWindow* gTheWindow;
extern int16_t gSaveHiliteNumber;
extern uint8_t gInScore;
extern bool gFirstExpose;
extern bool gDoUpdateDraw;
extern GRVRegion gSavedWindowMask;

// Builds the window object, its widgets and its first handlers, and
// realizes it. The button and key handlers come later (ConnectInputHandlers).
void CreateKVLWindow();
// Connects presses, releases and keys; until then input is not handled.
void ConnectInputHandlers();

// A screen's area, in the coordinates windows are placed in.
struct ScreenArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
// The areas of the display's monitors.
std::vector<ScreenArea> MonitorAreas();
// Where a window of that size stored at left, top goes: where it was when
// any of it lies on one of the screens, else moved the least distance
// that puts it inside the first screen (its top left corner on it when
// the window is larger).
void PlaceOnAScreen(int& left, int& top, int width, int height, const std::vector<ScreenArea>& screens);

// GTK handlers of the window (exposed for tests that feed events).
int GtkMouseDown(GtkWidget* widget, GdkEventButton* event, void* data);
int GtkMouseUp(GtkWidget* widget, GdkEventButton* event, void* data);
int MotionNotifyEvent(GtkWidget* widget, GdkEventMotion* event, void* data);
int WindowFocusIn(GtkWidget* widget, GdkEventFocus* event, void* data);
int WindowFocusOut(GtkWidget* widget, GdkEventFocus* event, void* data);
int WindowDeleteEvent(GtkWidget* widget, GdkEvent* event, void* data);
// Keeps where the window stands in the preferences, as closing it does.
void RememberWindowPlace();
int WindowKeyPress(GtkWidget* widget, GdkEventKey* event, void* data);
int WindowKeyRelease(GtkWidget* widget, GdkEventKey* event, void* data);
int ExposeEvent(GtkWidget* widget, cairo_t* cr, void* data);

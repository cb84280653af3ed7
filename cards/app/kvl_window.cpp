// The game window: widgets, input routing, drawing requests, sizes.
#include "cards/app/kvl_window.h"

#include "cards/app/kvl_app.h"
#include "cards/app/kvl_menu.h"
#include "cards/app/preferences.h"
#include "cards/app/startup.h"
#include "cards/app/statistics.h"
#include "cards/framework/grv_music.h"
#include "cards/framework/grv_services.h"
#include "cards/game/card_game.h"
#include "cards/game/cards.h"
#include "cards/game/game_timer.h"
#include "cards/game/offscreen_views.h"
#include "cards/game/player_fields.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_state.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>

// Builds the game window, routes mouse, key and focus events to the table and copies drawn areas
// into the window. A press runs Click, which may start a mode in gTableState.mouseTrackingMode;
// motion and release are dispatched on that mode, and MouseUp ends it. Drawing code describes one
// copy at a time in gTableBuffers.request, and DoDraw carries it out. Requested sizes are brought
// to the nearest entry of the window size table. CreateKVLWindow has to run before
// ConnectInputHandlers, which uses its widgets.
KVLWindow* gTheWindow = nullptr;
int16_t gSaveHiliteNumber = 0;
uint8_t gInScore = 0;
bool gFirstExpose = true;
bool gDoUpdateDraw = false;
GRVRegion gSavedWindowMask;

namespace {

// The highlight a press on the table took down, back once the press is
// handled; only once: a later release with no press of its own (on a
// table button, on the menu bar) must not bring back a highlight whose
// key has been let go since.
void restoreSavedHighlight() {
  const int16_t saved = gSaveHiliteNumber;
  gSaveHiliteNumber = 0;
  if (saved != 0) gTheCardList.SetHiliteNumber(saved);
}

// Set while the draw handler runs: the back buffer is painted right after
// it, so drawing requests need not ask for the area to be shown.
bool gInsideExpose = false;

constexpr int16_t kDealPicture = 8100;
constexpr int16_t kGiveUpPicture = 8102;
constexpr int16_t kHelpPicture = 8104;

// Modifier bits of a pointer event: 1 Shift, 2 Control.
int16_t modifierFlags(unsigned state) {
  int16_t flags = 0;
  if (state & GDK_SHIFT_MASK) flags |= 1;
  if (state & GDK_CONTROL_MASK) flags |= 2;
  return flags;
}

GRVPoint pointOf(double x, double y) {
  GRVPoint where;
  where.h = static_cast<int16_t>(x);
  where.v = static_cast<int16_t>(y);
  return where;
}

void rememberPointer(GRVPoint where) {
  gGRVMouseX = where.h;
  gGRVMouseY = where.v;
}

// An idle callback that returns TRUE is called again, so FinishInit is repeated until it returns
// zero.
gboolean finishInitOnce(gpointer data) { return FinishInit(data) ? TRUE : FALSE; }

}  // namespace

KVLWindow::~KVLWindow() {
  for (CMyButton* button : {static_cast<CMyButton*>(&giveUpButton), static_cast<CMyButton*>(&dealButton),
                            static_cast<CMyButton*>(&helpButton)}) {
    // The buttons are members of the window, so a tracking pointer to one of them would dangle
    // once the window is gone.
    if (gCurrentButtonToTrack == button) gCurrentButtonToTrack = nullptr;
  }
  if (gTheWindow == this) gTheWindow = nullptr;
}

// ---------------------------------------------------------------------------
// Sizes

GRVPoint KVLWindow::DimensionsOfWindowSize(int16_t size) {
  const KVLWindowSize& dimensions = WindowSizeOf(size);
  GRVPoint point;
  point.v = dimensions.height;
  point.h = dimensions.width;
  return point;
}

void KVLWindow::FixWindowSize() {
  // The globals are refreshed first because Size is then called with the width and height they
  // hold.
  SetSizeGlobalsFromWindowSize();
  Size(gTableState.windowWidth, gTableState.windowHeight);
}

void KVLWindow::ChangeWindowSize(int16_t size) {
  if (size == gTableState.windowSize) return;
  gTableState.windowSize = size;
  FixWindowSize();
}

void KVLWindow::Size(int16_t width, int16_t height) {
  // Zero by zero is taken as no request at all, not as a wish for the nearest small size.
  if (width == 0 && height == 0) return;
  const int16_t closest = GetClosestSize(width, height);
  // ChangeWindowSize comes back here through FixWindowSize. It stores the new windowSize first, so
  // the second pass, called with that entry's own dimensions, finds no difference and does the
  // real resize below.
  if (closest != gTableState.windowSize) {
    ChangeWindowSize(closest);
    return;
  }
  const KVLWindowSize& size = WindowSizeOf(closest);
  GRVWindow::Size(size.width, size.height);
}

int16_t KVLWindow::GetClosestSize(int16_t width, int16_t height) {
  int16_t best = kSmallestWindowSize;
  int16_t bestDistance = 0;
  for (int16_t size = kSmallestWindowSize; size <= kLargestWindowSize; ++size) {
    const KVLWindowSize& candidate = WindowSizeOf(size);
    // A 16-bit distance, like the sizes it compares: a requested size near
    // the 16-bit limits wraps round rather than saturating.
    const auto distance = static_cast<int16_t>(std::abs(candidate.width - width) + std::abs(candidate.height - height));
    // The first entry is taken unconditionally to give bestDistance a value, and ties keep the
    // lower size number. If two entries were 640 x 480 and 800 x 600, a request for 700 x 500
    // would be 60 + 20 = 80 from the first and 100 + 100 = 200 from the second, so the first would
    // win.
    if (size == kSmallestWindowSize || distance < bestDistance) {
      best = size;
      bestDistance = distance;
    }
  }
  return best;
}

void KVLWindow::CalculatePerfectDocumentSize(const Rect& screen, Rect* result, int16_t* size) {
  // screen: left, top, right, bottom.
  const auto screenWidth = static_cast<int16_t>(screen.c - screen.a);
  const auto screenHeight = static_cast<int16_t>(screen.d - screen.b);
  int16_t chosen = kLargestWindowSize;
  // Tries sizes from the largest down and takes the first that fits in both directions. The
  // smallest is never tested, so a screen too small for any entry still gets a valid size.
  while (chosen > kSmallestWindowSize) {
    const KVLWindowSize& candidate = WindowSizeOf(chosen);
    if (candidate.height <= screenHeight && candidate.width <= screenWidth) break;
    --chosen;
  }
  *size = chosen;
  const KVLWindowSize& dimensions = WindowSizeOf(chosen);
  SetRect(result, 0, 0, dimensions.width, dimensions.height);
}

void KVLWindow::ApplyChosenSize(int16_t size) {
  const KVLWindowSize& dimensions = WindowSizeOf(size);
  Size(dimensions.width, dimensions.height);
  // The buttons are hidden at their old places before the buffers are made anew, and moved only
  // once the new size is in force.
  HideButtons();
  AllocateEverything();
  SetUpCardMask();
  MoveButtons();
  // The flag makes ExposeEvent redraw the whole table. Queueing a draw alone would only show the
  // back buffer as it stands.
  gDoUpdateDraw = true;
  if (drawingArea) gtk_widget_queue_draw(drawingArea);
}

// ---------------------------------------------------------------------------
// Buttons and pointer

void KVLWindow::SetUpButtons() {
  giveUpButton.IButton(kGiveUpPicture);
  dealButton.IButton(kDealPicture);
  helpButton.IButton(kHelpPicture);
}

void KVLWindow::HideButtons() {
  giveUpButton.Hide();
  dealButton.Hide();
  helpButton.Hide();
}

void KVLWindow::MoveButtons() {
  giveUpButton.Move();
  dealButton.Move();
  helpButton.Move();
}

void KVLWindow::UpdateButtons() {
  const bool cheated = gGame && gGame->cheated;
  // The two share one place: the one going away is erased first.
  if (gTableState.movedACard || cheated) {
    dealButton.Hide();
    giveUpButton.Show();
  } else {
    giveUpButton.Hide();
    dealButton.Show();
  }
  helpButton.Show();
}

int16_t KVLWindow::CheckForButtonClick(GRVPoint where) {
  for (CMyButton* button : {static_cast<CMyButton*>(&giveUpButton), static_cast<CMyButton*>(&dealButton),
                            static_cast<CMyButton*>(&helpButton)}) {
    if (button->PtInButton(where)) return button->TrackButtonPress();
  }
  // A press on the score starts tracking but still returns 0, so in a started game Click goes on
  // to hand the same press to the game.
  if (gTableState.scoreRect.Contains(where.h, where.v)) TrackScorePress();
  return 0;
}

void KVLWindow::TrackScorePress() {
  if (!IsOn(PlayerFields().showScore)) return;
  gTableState.mouseTrackingMode = kTrackingScore;
  gInScore = 1;
  if (gGame) gGame->HiliteScore();
}

void KVLWindow::MouseMovedTrackScorePress(GRVPoint where) {
  // Only crossing the edge of the score area redraws anything; motion that stays inside or outside
  // leaves the score alone.
  const bool inside = gTableState.scoreRect.Contains(where.h, where.v);
  if (inside && !gInScore) {
    gInScore = 1;
    if (gGame) gGame->HiliteScore();
  } else if (!inside && gInScore) {
    gInScore = 0;
    if (gGame) gGame->DrawScore();
  }
}

void KVLWindow::MouseUpTrackScorePress() {
  // As with a button, letting go outside cancels: gInScore is then 0 and no statistics open.
  if (!gInScore) return;
  if (gGame) gGame->DrawScore();
  JustViewStatistics(gTableState.gameChoice);
}

void KVLWindow::FixCursor() {
  if (!gGame) {
    MyShowArrowCursor();
    return;
  }
  GRVPoint where;
  GetMouseLoc(&where);
  if (bounds.Contains(where.h, where.v) && where.v > 0) gGame->FixCursor(where);
}

// ---------------------------------------------------------------------------
// Mouse

int16_t KVLWindow::Click(GRVPoint where, unsigned long, int16_t) {
  gTimer.Reset();
  // A press taken by a button ends here, before the highlight is saved or taken down, so the
  // highlight stays in place.
  if (CheckForButtonClick(where) == 1) return 1;
  if (!gTableState.gameStarted) return 0;
  // The highlight is saved and removed before the game handles the press, so that the game works
  // on a table without it.
  gSaveHiliteNumber = gTheCardList.GetHiliteNumber();
  if (gSaveHiliteNumber != 0) gTheCardList.SetHiliteNumber(0);
  if (gGame) {
    if (gTableState.cheatMode) {
      gGame->CheatClick(where);
    } else {
      gGame->Click(where);
    }
  }
  // A press that was finished at once gets its highlight back now. One that began a drag or other
  // tracking keeps it down until MouseUp.
  if (gTableState.mouseTrackingMode == kTrackingNothing) restoreSavedHighlight();
  UpdateButtons();
  return 0;
}

void KVLWindow::MouseMoved(GRVPoint where, unsigned long, int16_t) {
  switch (gTableState.mouseTrackingMode) {
    case kTrackingOneCard:
      // The drag methods take no point; MotionNotifyEvent has already stored the pointer in
      // gGRVMouseX and gGRVMouseY.
      if (gGame) gGame->MouseMovedColorDragGraphics();
      break;
    case kTrackingSeveralCards:
      if (gGame) gGame->MouseMovedColorMultiDragGraphics();
      break;
    case kTrackingButton:
      if (gCurrentButtonToTrack) {
        gCurrentButtonToTrack->DoMouseMoved(where);
      } else {
        VDebugStr("button is nil");
      }
      break;
    case kTrackingScore:
      MouseMovedTrackScorePress(where);
      break;
    default:
      break;
  }
}

void KVLWindow::MouseUp(GRVPoint, unsigned long, int16_t) {
  switch (gTableState.mouseTrackingMode) {
    case kTrackingOneCard:
      if (gGame) gGame->FinishColorDragGraphics();
      break;
    case kTrackingSeveralCards:
      if (gGame) gGame->FinishColorMultiDragGraphics();
      break;
    case kTrackingButton:
      if (gCurrentButtonToTrack) gCurrentButtonToTrack->DoMouseUp();
      break;
    case kTrackingScore:
      MouseUpTrackScorePress();
      break;
    case kTrackingMovesToSpace:
      if (gGame) gGame->FinishShowingMovesToClickedSpace();
      break;
    default:
      break;
  }
  restoreSavedHighlight();
  UpdateButtons();
  // GtkMouseUp returns FALSE, so a release on the event box also reaches the handler on the top
  // window and this method runs twice. With the mode cleared and the saved highlight at 0, the
  // second run finds nothing to finish.
  gTableState.mouseTrackingMode = kTrackingNothing;
}

// ---------------------------------------------------------------------------
// Focus and closing

void KVLWindow::Close() { GRVWindow::Close(); }

void KVLWindow::Activate() {
  ActivateMovie(1);
}

void KVLWindow::Deactivate() {
  // Activate does not touch the timer; the Reset calls in Click and KVLApp::KeyStroke do.
  gTimer.Stop();
  ActivateMovie(0);
}

// ---------------------------------------------------------------------------
// Drawing requests

void KVLWindow::DoDraw() {
  const GRVRect area = gTableBuffers.request.destRect;
  // Stays true only for modes that change pixels in the window; the others leave no area to
  // invalidate.
  bool shown = true;
  auto copyFrom = [&](GRVOffView* view, const GRVGraphicsContext* clip, int sx, int sy, int width, int height) {
    GRVImage* image = view ? view->Image() : nullptr;
    if (!image || !image->pixmap) return;
    GRVCopyPixels(Drawable(), clip, image->pixmap, sx, sy, width, height, area.left, area.top);
  };
  switch (gTableBuffers.request.drawingMode) {
    case kWindowPlainCopy:
    case kWindowFromOffscreen1:
      // Source and destination use the same coordinates, since the offscreen view is laid out like
      // the window.
      copyFrom(gTableBuffers.images.offscreen1, nullptr, area.left, area.top, area.Width(), area.Height());
      break;
    case kWindowFromOffscreen2:
      copyFrom(gTableBuffers.images.offscreen2, GC().get(), area.left, area.top, area.Width(), area.Height());
      break;
    case kWindowFromCardsView:
      g_print("kCopyFromCardsView in ExposeEvent() not implemented\n");
      shown = false;
      break;
    case kWindowFromCardBack:
      // The card back is card-sized: it is copied from its own corner.
      copyFrom(gTableBuffers.images.cardBackOffView, nullptr, 0, 0, gTableBuffers.request.srcRect.Width(),
               gTableBuffers.request.srcRect.Height());
      break;
    case kWindowFillWhite: Frame(&gTableBuffers.request.srcRect); break;
    case kWindowFrameOval:
      g_print("kFrameOval: not implemented\n");
      shown = false;
      break;
    case kWindowFrameRoundRect:
      g_print("kFrameRoundRect: not implemented\n");
      shown = false;
      break;
    case kWindowNothing:
      shown = false;
      break;
    case kWindowPaintBlendRgn:
      g_print("kPaintBlendRgn on GameWindow\n");
      shown = false;
      break;
    case kWindowInstallMask:
      // There is one saved mask, so an install must be followed by a restore before the next. A
      // second install would overwrite the saved mask with the one just installed.
      gSavedWindowMask.Set(GetMask());
      SetMask(&gTableBuffers.newMask);
      shown = false;
      break;
    case kWindowRestoreMask:
      SetMask(&gSavedWindowMask);
      shown = false;
      break;
    default:
      VDebugStr("KVLWindow::DoDraw: drawing mode %d is not a window mode", gTableBuffers.request.drawingMode);
      shown = false;
      break;
  }
  // The request is used up: a caller has to set the mode again before each DoDraw.
  gTableBuffers.request.drawingMode = kModeUnset;
  if (shown && !gInsideExpose) {
    GRVRect invalid = area;
    Invalidate(&invalid);
  }
}

// ---------------------------------------------------------------------------
// The window and its handlers

void CreateKVLWindow() {
  gTheWindow = nullptr;
  gTableBuffers.request.drawingMode = kModeUnset;
  gFirstExpose = true;
  gTheWindow = new KVLWindow;
  gTheWindow->Init(0);
  GtkWidget* top = gTheWindow->window;

  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_set_homogeneous(GTK_BOX(column), FALSE);
  gTheWindow->spare = column;
  gtk_container_add(GTK_CONTAINER(top), column);
  gtk_widget_show(column);

  GtkWidget* events = gtk_event_box_new();
  gtk_widget_add_events(events, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                    GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK);
  // Packed from the end and expanding, the table fills whatever the menu bar leaves when
  // KVLMenu::Init later packs it at the start of the column.
  gtk_box_pack_end(GTK_BOX(column), events, TRUE, TRUE, 0);
  gtk_widget_show(events);
  gTheWindow->eventBox = events;

  GtkWidget* area = gtk_drawing_area_new();
  // Before the framework's own handler, which paints the back buffer.
  g_signal_connect(area, "draw", G_CALLBACK(ExposeEvent), nullptr);
  gTheWindow->SetDrawingArea(area);

  g_signal_connect(top, "delete_event", G_CALLBACK(WindowDeleteEvent), nullptr);
  g_signal_connect(top, "focus_in_event", G_CALLBACK(WindowFocusIn), nullptr);
  g_signal_connect(top, "focus_out_event", G_CALLBACK(WindowFocusOut), nullptr);
  g_signal_connect(events, "motion_notify_event", G_CALLBACK(MotionNotifyEvent), nullptr);
  gtk_widget_realize(top);
}

void ConnectInputHandlers() {
  // Presses and keys are connected here and not in CreateKVLWindow, so none reach the game before
  // this call. The menu bar is included only if it has been built by then.
  if (!gTheWindow || !gTheWindow->window) return;
  GtkWidget* top = gTheWindow->window;
  g_signal_connect(top, "key_press_event", G_CALLBACK(WindowKeyPress), nullptr);
  g_signal_connect(top, "key_release_event", G_CALLBACK(WindowKeyRelease), nullptr);
  if (gTheWindow->eventBox) {
    g_signal_connect(gTheWindow->eventBox, "button_press_event", G_CALLBACK(GtkMouseDown), nullptr);
    g_signal_connect(gTheWindow->eventBox, "button_release_event", G_CALLBACK(GtkMouseUp), nullptr);
  }
  // A release anywhere in the window ends a drag.
  g_signal_connect(top, "button_release_event", G_CALLBACK(GtkMouseUp), nullptr);
  if (gKVLMenu.menuBar) g_signal_connect(gKVLMenu.menuBar, "button_release_event", G_CALLBACK(GtkMouseUp), nullptr);
}

int GtkMouseDown(GtkWidget*, GdkEventButton* event, void*) {
  // A double or triple press follows a press that was handled already.
  if (event->type != GDK_BUTTON_PRESS) return FALSE;
  GRVPoint where = pointOf(event->x, event->y);
  // The position and gIsMouseDown are set before Click, so they are current for whatever the press
  // starts.
  rememberPointer(where);
  gIsMouseDown = 1;
  if (gTheWindow) gTheWindow->Click(where, 0, 0);
  return FALSE;
}

int GtkMouseUp(GtkWidget*, GdkEventButton* event, void*) {
  gIsMouseDown = 0;
  // MouseUp ignores the point, so it does not matter that a release on the top window or menu bar
  // has coordinates relative to another widget.
  GRVPoint where = pointOf(event->x, event->y);
  if (gTheWindow) gTheWindow->MouseUp(where, 0, modifierFlags(event->state));
  return FALSE;
}

int MotionNotifyEvent(GtkWidget*, GdkEventMotion* event, void*) {
  double x = event->x;
  double y = event->y;
  unsigned state = event->state;
  // A hint says only that the pointer moved, so the position is asked for, and the button state
  // with it, so that the two belong together.
  if (event->is_hint && event->window) {
    int ix = 0;
    int iy = 0;
    GdkModifierType mask{};
    gdk_window_get_device_position(event->window, event->device, &ix, &iy, &mask);
    x = ix;
    y = iy;
    state = mask;
  }
  GRVPoint where = pointOf(x, y);
  rememberPointer(where);
  // The position is stored on every move, but only motion with the first button held counts as
  // dragging.
  if ((state & GDK_BUTTON1_MASK) && gTheWindow) gTheWindow->MouseMoved(where, 0, 0);
  return TRUE;
}

int WindowFocusIn(GtkWidget*, GdkEventFocus*, void*) {
  // Instead of switching key repeat off for the whole display, repeats of
  // a held key are dropped as they arrive (gKeysDown).
  gKeysDown.Clear();
  if (gTheWindow) gTheWindow->Activate();
  return FALSE;
}

int WindowFocusOut(GtkWidget*, GdkEventFocus*, void*) {
  // The releases of the keys held now go to another window.
  gKeysDown.Clear();
  // Puts the pointer outside the table until the next motion event or press stores a real
  // position.
  gGRVMouseX = -1;
  gGRVMouseY = -1;
  if (gTheWindow) gTheWindow->Deactivate();
  return FALSE;
}

void RememberWindowPlace() {
  if (!gPrefsData || !gTheWindow) return;
  GRVPoint position;
  gTheWindow->GetPosition(&position);
  gPrefsData->windowLeft = position.h;
  gPrefsData->windowTop = position.v;
}

int WindowDeleteEvent(GtkWidget*, GdkEvent*, void*) {
  DisposeAllTheOffscreenStuff();
  // The place is read here, while the window still exists; returning FALSE lets GTK destroy it.
  RememberWindowPlace();
  if (gtk_main_level() > 0) gtk_main_quit();
  return FALSE;
}

int WindowKeyPress(GtkWidget* widget, GdkEventKey* event, void*) {
  // Press is false for a key that is already down, so holding BackSpace undoes one step and not a
  // whole series.
  if (!gKeysDown.Press(event->keyval, event->hardware_keycode)) return TRUE;
  KeyPress(widget, event);
  return TRUE;
}

int WindowKeyRelease(GtkWidget* widget, GdkEventKey* event, void*) {
  gKeysDown.Release(event->keyval, event->hardware_keycode);
  KeyRelease(widget, event);
  return TRUE;
}

int ExposeEvent(GtkWidget*, cairo_t*, void*) {
  if (gFirstExpose) {
    gFirstExpose = false;
    // The rest of the start-up waits for the idle loop, so it runs after this first draw has
    // returned and not inside it.
    g_idle_add(finishInitOnce, nullptr);
  }
  if (gDoUpdateDraw && gTheWindow) {
    // Cleared before drawing, so that a redraw asked for meanwhile is kept for the next draw.
    gDoUpdateDraw = false;
    gTableState.responseToResize = true;
    // While this is set DoDraw does not invalidate. Otherwise each redraw made here would ask for
    // another.
    gInsideExpose = true;
    DrawEverything();
    gTheWindow->Draw();  // DrawEverything left the whole table to copy
    gTheWindow->UpdateButtons();
    gInsideExpose = false;
    gTableState.responseToResize = false;
  }
  // FALSE lets the framework's own handler run next and paint the back buffer just filled.
  return FALSE;
}

std::vector<ScreenArea> MonitorAreas() {
  std::vector<ScreenArea> areas;
  GdkDisplay* display = gdk_display_get_default();
  // Without a display the list is empty, and PlaceOnAScreen then leaves the position as it was.
  if (!display) return areas;
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkRectangle area;
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
    areas.push_back({area.x, area.y, area.width, area.height});
  }
  return areas;
}

void PlaceOnAScreen(int& left, int& top, int width, int height, const std::vector<ScreenArea>& screens) {
  for (const ScreenArea& screen : screens) {
    // Any overlap in both directions is enough to leave the window alone. On a screen 1920 wide
    // starting at 0, a window at 1900 still shows 20 pixels and stays; one at 1920 shows none.
    const bool across = left < screen.x + screen.width && left + width > screen.x;
    const bool down = top < screen.y + screen.height && top + height > screen.y;
    if (across && down) return;
  }
  if (screens.empty()) return;
  const ScreenArea& first = screens.front();
  // Moves the window just far enough to lie on the first screen. For an 800 x 600 window at 3000,
  // 200 and a 1920 x 1080 screen at 0, 0, left becomes min(3000, 1120) = 1120 and top stays 200.
  // The outer max puts a window larger than the screen at its left or top edge.
  left = std::max(first.x, std::min(left, first.x + first.width - width));
  top = std::max(first.y, std::min(top, first.y + first.height - height));
}

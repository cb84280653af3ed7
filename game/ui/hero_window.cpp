/*
 * Keeps a window's widgets in a doubly linked list sorted by order, and draws, delivers events and
 * saves covered pixels around it. Drawing climbs from bottomWidget through prev, while events
 * descend from topWidget through next, so the widget drawn last is asked first. The separate
 * ownedWidgets vector governs deletion and mouse hits, and it stays filled when Close empties the
 * list. Open saves the pixels beneath before it paints. CHeroWindowEx builds on this to turn
 * pointer moves, right presses and clicks into status text, pop-up help and a command hook.
 */
#include "game/ui/hero_window.h"

#include "game/resources/bitmap16.h"
#include "game/resources/video.h"
#include "game/shell/display.h"
#include "game/shell/idle_pump.h"
#include "game/shell/termination.h"
#include "game/ui/button.h"
#include "game/ui/icon_widget.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>

heroWindow::heroWindow(int x, int y, int width, int height, int flags)
    : flags(flags), x(x), y(y), width(width), height(height) {}

heroWindow::~heroWindow() {
  // A window deleted while still stacked must not stay in the stack.
  if (open && gWindowManager) gWindowManager->RemoveWindow(this);
  delete saveUnder;
  saveUnder = nullptr;
}

int heroWindow::Open(int newPriority, bool updateScreen) {
  if (open) return kWindowAlreadyOpen;
  Bitmap16Bit* back = BackBuffer();
  // The copy must be taken before the shadow and the widgets are drawn, or Close would restore the
  // window's own pixels. It includes the shadow margin for the same reason.
  if (flags & kWindowSaveUnder) {
    delete saveUnder;
    saveUnder = new Bitmap16Bit(OuterWidth(), OuterHeight());
    if (back) saveUnder->CopyFromBitmap(*back, x, y);
  }
  priority = newPriority;
  if ((flags & kWindowShadow) && back) DrawShadow();
  // While a video plays, its frame is drawn again after the widgets and before the copy to the
  // display, so Redraw is told not to update the screen itself.
  if (IsVideoPlaying()) {
    Redraw(false);
    RedrawVideoFrame();
    if (updateScreen && !(flags & kWindowBackground)) UpdateScreen();
  } else {
    Redraw(updateScreen);
  }
  open = 1;
  return 0;
}

void heroWindow::DrawShadow() {
  Bitmap16Bit* back = BackBuffer();
  // The inner part is darkened twice, its one-pixel rim once.
  back->DarkenRect(x + width, y + 9, 7, height - 9);
  // These outer strips overlap the inner ones, which is how the inner part gets its second
  // darkening. The right strip ends at y + height, where the bottom strip starts and takes in the
  // corner, so the corner is not darkened by both.
  back->DarkenRect(x + width, y + 8, 8, height - 8);
  back->DarkenRect(x + 9, y + height, width - 2, 7);
  back->DarkenRect(x + 8, y + height, width, 8);
}

// The widgets are unlinked but not deleted: those in ownedWidgets can be linked again with
// AddOwnedWidgets before another Open. The loop relies on each linked widget having this window as
// owner, since RemoveWidget ignores others and topWidget would never advance.
void heroWindow::Close(bool updateScreen) {
  if ((flags & kWindowSaveUnder) && open && saveUnder) {
    if (Bitmap16Bit* back = BackBuffer()) {
      saveUnder->DrawToBitmap(0, 0, saveUnder->GetWidth(), saveUnder->GetHeight(), *back, x, y, false);
      if (updateScreen && gWindowManager) gWindowManager->UpdateScreenRect(x, y, OuterWidth(), OuterHeight());
    }
    delete saveUnder;
    saveUnder = nullptr;
  }
  while (topWidget) RemoveWidget(topWidget);
  open = 0;
}

int heroWindow::HandleMessage(uiEvent* /*event*/) { return kEventNotTaken; }

void heroWindow::OnWidgetHover(widget* /*hovered*/) {}

void heroWindow::Redraw(bool updateScreen, int firstId, int lastId) {
  const bool all = firstId == kAllItemsFirst && lastId == kAllItemsLast;
  for (widget* w = bottomWidget; w;) {
    // Read before the handler runs, so a widget that unlinks itself while drawing does not end the
    // walk.
    widget* above = w->prev;
    PumpIdle();
    if (all || (w->itemId >= firstId && w->itemId <= lastId)) {
      // A fresh command for each widget: a handler may rewrite the one it gets.
      uiEvent draw = MakeCommand(kCommandDraw, 0, 0, this);
      w->HandleMessage(&draw);
    }
    w = above;
  }
  if (updateScreen && !(flags & kWindowBackground)) {
    RedrawVideoFrame();
    UpdateScreen();
  }
}

// Widgets draw their whole rectangles, so the method lets them spill, then repairs the
// surroundings in three steps: keep the old pixels of the union, draw the overlapping widgets, and
// put back the kept pixels with the area's new ones on top. Only the back buffer changes; the
// caller copies the area to the display.
void heroWindow::RedrawWidgetArea(const widget* area) {
  Bitmap16Bit* back = gWindowManager ? gWindowManager->GetBackBuffer() : nullptr;
  if (!area || !back) return;
  // Touching edges do not count as overlap: a widget at x 0 with width 10 covers 0 to 9 and misses
  // an area starting at 10.
  const auto overlaps = [area](const widget* w) {
    return w->IsVisible() && w->x < area->x + area->width && area->x < w->x + w->width &&
           w->y < area->y + area->height && area->y < w->y + w->height;
  };
  // The union of what the drawings below may touch, kept aside.
  int left = area->x, top = area->y, right = area->x + area->width, bottom = area->y + area->height;
  for (const widget* w = bottomWidget; w; w = w->prev) {
    if (!overlaps(w)) continue;
    left = std::min<int>(left, w->x);
    top = std::min<int>(top, w->y);
    right = std::max<int>(right, w->x + w->width);
    bottom = std::max<int>(bottom, w->y + w->height);
  }
  Bitmap16Bit kept(right - left, bottom - top);
  kept.CopyFromBitmap(*back, x + left, y + top);
  for (widget* w = bottomWidget; w;) {
    widget* above = w->prev;
    if (overlaps(w)) {
      uiEvent draw = MakeCommand(kCommandDraw, 0, 0, this);
      w->HandleMessage(&draw);
    }
    w = above;
  }
  // The area's new pixels stay; everything around it comes back.
  Bitmap16Bit drawn(area->width, area->height);
  // The new pixels must be taken before the kept ones are drawn back, because the kept rectangle
  // contains the area as well.
  drawn.CopyFromBitmap(*back, x + area->x, y + area->y);
  kept.DrawToBitmap(0, 0, kept.GetWidth(), kept.GetHeight(), *back, x + left, y + top, false);
  drawn.DrawToBitmap(0, 0, drawn.GetWidth(), drawn.GetHeight(), *back, x + area->x, y + area->y, false);
}

void heroWindow::UpdateScreen() {
  if (gWindowManager) gWindowManager->UpdateScreenRect(x, y, OuterWidth(), OuterHeight());
}

// Returns -1 without a window manager.
int heroWindow::RunModal(bool fadeIn) {
  if (!gWindowManager) return -1;
  gWindowManager->RunModal(
      this,
      [](uiEvent* event) { return event->window ? event->window->HandleMessage(event) : kEventNotTaken; },
      fadeIn);
  return gWindowManager->modalResult;
}

void heroWindow::AddOwnedWidgets() {
  for (widget* w : ownedWidgets) {
    if (!w) HandleOutOfMemory();
    AddWidget(w, -1);
  }
}

void heroWindow::AddWidget(widget* added, int newOrder) {
  if (!added) return;
  // Unlinking comes before the order is chosen, so a widget moved to the top of its own window is
  // not counted as the current top.
  if (added->owner) added->owner->RemoveWidget(added);
  if (newOrder == -1) newOrder = topWidget ? topWidget->order + 1 : 0;
  added->AttachTo(this, newOrder);
  // The list runs from the top (highest order) down; the widget goes in
  // front of the first one whose order is lower than or equal to its own.
  widget* below = topWidget;
  while (below && below->order > added->order) below = below->next;
  // With orders 5, 3, 3, 1 in the list, a new 3 lands between the 5 and the first 3. If below is
  // null the widget becomes the bottom one, and if it then has no prev it is also the top one,
  // which covers the empty list.
  added->next = below;
  if (below) {
    added->prev = below->prev;
    below->prev = added;
  } else {
    added->prev = bottomWidget;
    bottomWidget = added;
  }
  if (added->prev) {
    added->prev->next = added;
  } else {
    topWidget = added;
  }
}

// Leaves ownedWidgets and focusItemId as they are, so an owned widget is still deleted later and a
// focus id may name a widget no longer in the list.
void heroWindow::RemoveWidget(widget* removed) {
  if (!removed || removed->owner != this) return;
  if (removed->prev) {
    removed->prev->next = removed->next;
  } else {
    topWidget = removed->next;
  }
  if (removed->next) {
    removed->next->prev = removed->prev;
  } else {
    bottomWidget = removed->prev;
  }
  removed->next = removed->prev = nullptr;
  removed->owner = nullptr;
  removed->Detach();
}

void heroWindow::RemoveWidgets(int itemId) {
  for (widget* w = topWidget; w;) {
    // RemoveWidget clears the links, so the next widget is fetched first.
    widget* next = w->next;
    if (w->itemId == itemId) RemoveWidget(w);
    w = next;
  }
}

widget* heroWindow::FindWidget(int itemId) const {
  for (widget* w = topWidget; w; w = w->next) {
    if (w->itemId == itemId) return w;
  }
  return nullptr;
}

// Unlinks each widget from whichever window holds it before deleting it, so no list keeps a
// dangling link. Pointers that a subclass holds to its widgets are invalid afterwards.
void heroWindow::DeleteOwnedWidgets() {
  for (widget* w : ownedWidgets) {
    if (!w) continue;
    if (w->owner) w->owner->RemoveWidget(w);
    delete w;
  }
  ownedWidgets.clear();
}

// A focused widget that answers 0 is asked a second time in the walk down the list. The same event
// object goes to each widget in turn, so a change made by one is seen by those after it.
int heroWindow::SendMessage(uiEvent* event) {
  if (focusItemId != -1) {
    if (widget* focused = FindWidget(focusItemId)) {
      if (int answer = focused->HandleMessage(event)) return answer;
    }
  }
  int answer = kEventNotTaken;
  for (widget* w = topWidget; w;) {
    widget* next = w->next;
    answer = w->HandleMessage(event);
    if (answer == kEventTaken || answer == kEventAct) break;
    w = next;
  }
  return answer;
}

int heroWindow::SendCommand(int type, int subtype, int itemId, intptr_t value) {
  uiEvent event = MakeEvent(type, subtype, itemId, value);
  return SendMessage(&event);
}

int heroWindow::SetWidgetFlags(int itemId, int bits) { return SendCommand(kEventCommand, kCommandSetFlags, itemId, bits); }

int heroWindow::ClearWidgetFlags(int itemId, int bits) {
  return SendCommand(kEventCommand, kCommandClearFlags, itemId, bits);
}

int heroWindow::ChangeWidgetFlags(int itemId, int bits, bool on) {
  return on ? SetWidgetFlags(itemId, bits) : ClearWidgetFlags(itemId, bits);
}

void heroWindow::SetItemText(int itemId, const std::string& text) {
  if (auto* w = dynamic_cast<textWidget*>(FindWidget(itemId))) w->SetText(text.c_str());
}

void heroWindow::SetItemFrame(int itemId, int frame) {
  // The cast gives null both for a missing widget and for one of another kind, so either case does
  // nothing.
  if (auto* w = dynamic_cast<iconWidget*>(FindWidget(itemId))) w->SetFrame(frame);
}

void heroWindow::SetItemVisible(int itemId, bool visible) {
  if (widget* w = FindWidget(itemId)) w->SetVisible(visible);
}

void heroWindow::SetItemShown(int itemId, bool shown) {
  if (widget* w = FindWidget(itemId)) shown ? w->Show() : w->Hide();
}

void heroWindow::SetItemEnabled(int itemId, bool enabled) {
  if (widget* w = FindWidget(itemId)) w->SetEnabled(enabled);
}

void heroWindow::SetItemPressed(int itemId, bool pressed) {
  // Overwrites the frame the button was built with and leaves its flags alone, so it suits buttons
  // whose released and pressed frames are 0 and 1.
  if (auto* b = dynamic_cast<button*>(FindWidget(itemId))) b->normalFrame = pressed ? 1 : 0;
}

void heroWindow::SetItemFlags(int itemId, int bits, bool on) {
  widget* w = FindWidget(itemId);
  if (!w) return;
  if (on) {
    // The bit operations work on int, hence the cast back to the 16-bit flags; bits above 0xFFFF
    // are dropped.
    w->flags = static_cast<uint16_t>(w->flags | bits);
  } else {
    w->flags = static_cast<uint16_t>(w->flags & ~bits);
  }
}

// The old widget loses focus while focusItemId still names it, and the new id is stored before
// GainFocus. An id without a widget is stored too; SendMessage then just walks the list.
void heroWindow::SetFocus(int itemId) {
  if (focusItemId != -1) {
    if (widget* old = FindWidget(focusItemId)) old->LoseFocus();
  }
  focusItemId = itemId;
  if (itemId != -1) {
    if (widget* focused = FindWidget(itemId)) focused->GainFocus();
  }
}

widget* heroWindow::WidgetAt(int screenX, int screenY) const { return WidgetAmong(ownedWidgets, screenX, screenY); }

widget* heroWindow::WidgetAmong(const std::vector<widget*>& widgets, int screenX, int screenY) const {
  // Walks backwards so that the widget added last wins where several overlap. The vector's
  // sequence decides here, not the list order, and owned widgets that are not linked can be hit
  // too.
  for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
    widget* w = *it;
    if (!w) continue;
    if (!(w->flags & kWidgetMouseSensitive) || (w->flags & (kWidgetShaded | kWidgetNoHitTest))) continue;
    int px = static_cast<int16_t>(screenX - x);
    int py = static_cast<int16_t>(screenY - y);
    // Widget positions are relative to the window, and the right and bottom edges are outside: x
    // 10 with width 20 takes 10 to 29.
    if (w->x <= px && px < w->x + w->width && w->y <= py && py < w->y + w->height) return w;
  }
  return nullptr;
}

int heroWindow::WidgetIdAt(int screenX, int screenY) const {
  widget* w = WidgetAt(screenX, screenY);
  return w ? w->itemId : -1;
}

void heroWindow::MoveTo(int newX, int newY) {
  if (newX == -1) newX = (gScreenLayer.screenWidth - width) / 2;
  if (newY == -1) newY = (gScreenLayer.screenHeight - height) / 2;
  // The inner max keeps the upper limit from falling below 0 for a window larger than the screen,
  // as std::clamp needs low <= high.
  newX = std::clamp(newX, 0, std::max(0, gScreenLayer.screenWidth - width));
  newY = std::clamp(newY, 0, std::max(0, gScreenLayer.screenHeight - height));
  Bitmap16Bit* back = BackBuffer();
  if (!saveUnder || !back) {
    x = newX;
    y = newY;
    return;
  }
  const int oldX = x, oldY = y;
  // The old background goes back first and the new one is saved before the redraw; otherwise,
  // where the two positions overlap, the save-under would pick up the window itself.
  saveUnder->DrawToBitmap(0, 0, saveUnder->GetWidth(), saveUnder->GetHeight(), *back, oldX, oldY, false);
  x = newX;
  y = newY;
  saveUnder->CopyFromBitmap(*back, x, y);
  Redraw(false);
  if (gWindowManager) {
    gWindowManager->UpdateScreenRect(std::min(oldX, x), std::min(oldY, y), width + std::abs(x - oldX),
                                     height + std::abs(y - oldY));
  }
}

void heroWindow::MoveBy(int dx, int dy) {
  if (!saveUnder) return;
  // Limiting to 0 also keeps a result of -1 from being read by MoveTo as a request to centre: x 3
  // moved by -4 gives 0.
  MoveTo(std::max(0, x + dx), std::max(0, y + dy));
}

// The texts advance with every id, even one without a widget, so the array needs endId - firstId
// entries, with a place for each gap in the ids.
void heroWindow::SetWidgetHelpRange(const WidgetHelpText* texts, int firstId, int endId, bool copy) {
  if (!texts) return;
  for (int id = firstId; id < endId; ++id, ++texts) {
    if (widget* w = FindWidget(id)) w->SetHelpText(texts->statusText, texts->popupText, copy);
  }
}

void heroWindow::SetAllEnabled(bool enabled) {
  for (widget* w = topWidget; w; w = w->next) w->SetEnabled(enabled);
}

CHeroWindowEx::CHeroWindowEx(int x, int y, int width, int height, int flags)
    : heroWindow(x, y, width, height, flags) {}

int CHeroWindowEx::HandleMessage(uiEvent* event) { return DefaultHandler(event); }

// Right-button presses are handled first and return at once. A click goes to OnCommand, and unless
// that asks to close, the answer stays "not taken". On closing, the event is rewritten in place
// but modalResult is not set here, unlike in CloseDialogWithItem.
int CHeroWindowEx::DefaultHandler(uiEvent* event) {
  if ((event->flags & kEventFromRightButton) &&
      (IsCommand(*event, kCommandPressed) || IsCommand(*event, kCommandHelp))) {
    return ShowHelp(event->itemId) ? kEventTaken : kEventNotTaken;
  }
  if (event->type == kEventMouseMove) return ShowStatusHelp(event->x, event->y) ? kEventTaken : kEventNotTaken;
  if (IsCommand(*event, kCommandClicked)) {
    bool close = false;
    OnCommand(event->itemId, &close);
    if (close) {
      event->subtype = kCommandClose;
      event->itemId = kDialogClosedByCommand;
      return kEventAct;
    }
  }
  return kEventNotTaken;
}

bool CHeroWindowEx::ShowStatusHelp(int screenX, int screenY) {
  widget* status = StatusBarWidget();
  if (!status) return false;
  widget* under = WidgetAt(screenX, screenY);
  int id = under ? under->itemId : -1;
  // Motion within one widget stops here, which spares a redraw on each mouse move. As
  // hoveredItemId starts at -1, a pointer over nothing changes nothing at first.
  if (id == hoveredItemId) return true;
  hoveredItemId = id;
  // An empty text clears the status bar when the pointer leaves the widgets or the widget has no
  // status text.
  const char* text = under && under->GetStatusText() ? under->GetStatusText() : "";
  if (gMouseManager) gMouseManager->SetPointer(under ? 1 : 0, kPointerDefault);
  status->SendCommand(kCommandSetText, reinterpret_cast<intptr_t>(text));
  RedrawWidgetArea(status);
  if (gWindowManager) {
    gWindowManager->UpdateScreenRect(x + status->x, y + status->y, status->width, status->height);
  }
  return true;
}

// A missing widget and a null or empty text all answer false, so DefaultHandler reports the event
// as not taken.
bool CHeroWindowEx::ShowHelp(int itemId) {
  widget* w = FindWidget(itemId);
  const char* text = w ? w->GetPopupText() : nullptr;
  if (!text || !*text) return false;
  ShowRequester(text, kRequesterPopup);
  return true;
}

void CHeroWindowEx::OnCommand(int /*itemId*/, bool* /*close*/) {}

widget* CHeroWindowEx::StatusBarWidget() { return nullptr; }

// Entries of other screens and entries without a text are skipped. The loop runs through the whole
// table, so the entries of one screen need not stand together.
void ApplyScreenTexts(heroWindow* window, int screenCode) {
  if (!window) return;
  for (const ScreenText& text : gScreenTexts) {
    if (text.screen != screenCode || !text.text) continue;
    window->SendCommand(kEventCommand, kCommandSetText, text.itemId, reinterpret_cast<intptr_t>(text.text));
  }
}

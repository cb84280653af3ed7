/*
 * Places a group of widgets in a parent window, tracks their item id range so that they can be
 * redrawn together, and can save and restore the pixels beneath them. Bounds and parent must be
 * set before widgets are added, because AddWidget applies them once. Drawing works on the back
 * buffer, and UpdateScreen copies the area to the display.
 */
#include "game/ui/sub_window.h"

#include "game/resources/bitmap16.h"
#include "game/shell/idle_pump.h"
#include "game/ui/hero_window.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>

TSubWindow::TSubWindow(int x, int y, int width, int height, heroWindow* parent)
    : x(x), y(y), width(width), height(height), parent(parent) {}

TSubWindow::TSubWindow() = default;

TSubWindow::~TSubWindow() { delete savedBackground; }

void TSubWindow::SetBounds(int newX, int newY, int newWidth, int newHeight, heroWindow* newParent) {
  x = newX;
  y = newY;
  width = newWidth;
  height = newHeight;
  parent = newParent;
}

void TSubWindow::AddWidget(widget* added, int order) {
  if (!added) return;
  // The shift is made in the widget itself, so adding it twice moves it twice: origin 3, 575 turns
  // 37, 3 into 40, 578.
  added->x = static_cast<int16_t>(added->x + x);
  added->y = static_cast<int16_t>(added->y + y);
  // The starting range is inverted, so the first widget sets both ends.
  lowestId = std::min(lowestId, static_cast<int>(added->itemId));
  highestId = std::max(highestId, static_cast<int>(added->itemId));
  if (parent) parent->AddWidget(added, order);
}

void TSubWindow::RemoveWidget(widget* removed) {
  // The id range is not narrowed, and the widget keeps its shifted position and its place in
  // widgets.
  if (parent) parent->RemoveWidget(removed);
}

int TSubWindow::WidgetIdAt(int screenX, int screenY) const {
  const widget* found = parent ? parent->WidgetAmong(widgets, screenX, screenY) : nullptr;
  return found ? found->itemId : -1;
}

int TSubWindow::ScreenX() const { return (parent ? parent->x : 0) + x; }

int TSubWindow::ScreenY() const { return (parent ? parent->y : 0) + y; }

void TSubWindow::UpdateScreen() {
  if (gWindowManager) gWindowManager->UpdateScreenRect(ScreenX(), ScreenY(), width, height);
}

void TSubWindow::Redraw(bool updateScreen, int firstId, int lastId) {
  if (firstId == kAllItemsFirst) firstId = lowestId;
  if (lastId == kAllItemsLast) lastId = highestId;
  // An empty range (no widgets) selects nothing. The parent's own "all
  // ids" pair must not reach it: it would redraw the whole window.
  if (parent && firstId <= lastId) parent->Redraw(false, firstId, lastId);
  if (updateScreen) UpdateScreen();
}

void TSubWindow::SaveBackground() {
  Bitmap16Bit* back = BackBuffer();
  if (!back || width <= 0 || height <= 0) return;
  PumpIdle();
  // Only one background is kept, so saving again replaces the earlier one.
  delete savedBackground;
  savedBackground = new Bitmap16Bit(width, height);
  savedBackground->CopyFromBitmap(*back, ScreenX(), ScreenY());
  PumpIdle();
}

void TSubWindow::RestoreBackground() {
  if (!savedBackground) return;
  // Without a back buffer the kept pixels are dropped undrawn.
  if (Bitmap16Bit* back = BackBuffer()) {
    savedBackground->DrawToBitmap(0, 0, savedBackground->GetWidth(), savedBackground->GetHeight(), *back, ScreenX(),
                                  ScreenY(), false);
    UpdateScreen();
  }
  delete savedBackground;
  savedBackground = nullptr;
}

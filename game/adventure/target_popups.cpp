// The dimension-door and scuttle-boat target pop-ups.
#include "game/adventure/target_popups.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/map_view.h"
#include "game/shell/base_manager.h"
#include "game/shell/display.h"
#include "game/shell/key_symbols.h"
#include "game/shell/timing.h"
#include "game/state/map_cell.h"
#include "game/ui/border.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"

namespace {

// The adventure window's map-view rectangle.
constexpr int kMapViewX = 8, kMapViewY = 8;
constexpr int kMapViewItem = 0;
constexpr int kCancelItem = 30721;

void setResult(int result) {
  if (gWindowManager) gWindowManager->modalResult = result;
}
int result() { return gWindowManager ? gWindowManager->modalResult : 0; }

int closeWith(uiEvent* event) {
  event->type = kEventCommand;
  event->subtype = kCommandClose;
  event->itemId = kDialogClosedByCommand;
  return kEventAct;
}

}  // namespace

TMapTargetWindow::TMapTargetWindow(int validPointer)
    : CAdvPopup(0, 0, kScreenWidth, kScreenHeight, kWindowBackground), validPointer_(validPointer) {
  closeResult = 0;
  // The first move of the pointer tests its cell, wherever the last pop-up
  // left the cursor.
  if (gAdvManager) gAdvManager->cursorOffsetX = gAdvManager->cursorOffsetY = -1;
  AddWidget(Own(new border(kMapViewX, kMapViewY, kMapViewWidth, kMapViewHeight, kMapViewItem, 1)), -1);
}

TMapTargetWindow::~TMapTargetWindow() { DeleteOwnedWidgets(); }

int TMapTargetWindow::CloseForNetwork(uiEvent* event) {
  setResult(0);
  return closeWith(event);
}

int TMapTargetWindow::HandleMessage(uiEvent* event) {
  if (const int answer = CAdvPopup::HandleMessage(event)) return answer;
  // The pointer shows from the first event on what the cell under it
  // would be: the pop-up draws nothing else that tells it waits for a
  // target.
  if (!aimed_) {
    aimed_ = true;
    AimAtPointer();
  }
  advManager* manager = gAdvManager;
  if (manager && static_cast<int32_t>(static_cast<uint32_t>(GetTickCount()) - gNextMapFrameTime) > 0) {
    manager->RedrawMapView(false);
    manager->PresentMapView();
  }
  switch (event->type) {
    case kEventKeyDown:
      if (event->keySymbol() != kKeyEscape) return kEventTaken;
      setResult(0);
      return closeWith(event);
    case kEventMouseMove:
      AimAt(event->x, event->y);  // a widget under the pointer rewrites the item word
      return kEventTaken;
    case kEventCommand:
      if (event->subtype == kCommandPressed && event->itemId == kMapViewItem) {
        return result() == 1 ? closeWith(event) : kEventTaken;
      }
      if (CancelsOnRelease() && event->subtype == kCommandClicked && event->itemId == kCancelItem) {
        setResult(0);
        return closeWith(event);
      }
      return kEventTaken;
    default:
      return kEventTaken;
  }
}

void TMapTargetWindow::AimAt(int px, int py) {
  advManager* manager = gAdvManager;
  if (!manager || !manager->IsPointInMapView(px, py)) {
    if (manager) manager->cursorOffsetX = manager->cursorOffsetY = -1;
    setResult(0);
    if (gMouseManager) gMouseManager->SetPointer(0, kPointerAdventure);
    return;
  }
  // Rows as the map view draws them, from the top of its rectangle.
  const int column = px / 32, row = (py - kMapViewY) / 32;
  if (column == manager->cursorOffsetX && row == manager->cursorOffsetY) return;
  manager->cursorOffsetX = column;
  manager->cursorOffsetY = row;
  const bool valid = IsValidTarget(*manager->GetCell(manager->GetCursorCell()));
  setResult(valid ? 1 : 0);
  // The target pointer shows over every cell of the map, so that the map
  // never looks frozen while the pop-up waits; only a valid cell takes the
  // click.
  if (gMouseManager) gMouseManager->SetPointer(validPointer_, kPointerAdventure);
}

void TMapTargetWindow::AimAtPointer() {
  int px = 0, py = 0;
  if (!gMouseManager) return;
  gMouseManager->GetPosition(&px, &py);
  AimAt(px, py);
}

bool TDimensionDoorWindow::IsValidTarget(const mapCell& cell) const {
  return !cell.HasFlag(kCellBlocked) && !cell.HasFlag(kCellEntrance);
}

bool TSkuttleBoatWindow::IsValidTarget(const mapCell& cell) const {
  return cell.kind == kObjectBoat && cell.HasFlag(kCellEntrance);
}

int RunMapTargetWindow(TMapTargetWindow& window) {
  setResult(0);
  window.RunModal(false);
  return result();
}

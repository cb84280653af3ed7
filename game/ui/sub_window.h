// A sub-window groups the widgets of one area of a larger window (a panel
// of the adventure screen, a strip of the town screen) without being a
// window of its own: its widgets live in the parent window's list, placed
// relative to the sub-window's origin, and the sub-window remembers the
// range of their item ids so that it can redraw just its area. It can also
// keep the screen pixels under it while a pop-up panel covers them.
#pragma once

#include "game/ui/hero_window.h"

#include <cstdint>
#include <vector>

class Bitmap16Bit;

// The id range of a sub-window without widgets.
inline constexpr int kSubWindowNoLowestId = 65535;
inline constexpr int kSubWindowNoHighestId = -65535;

class TSubWindow {
 public:
  // Area relative to the parent window.
  TSubWindow(int x, int y, int width, int height, heroWindow* parent);
  // Zero area, no parent.
  TSubWindow();
  // Deletes the saved background; the widgets are the subclass's to delete.
  virtual ~TSubWindow();
  TSubWindow(const TSubWindow&) = delete;
  TSubWindow& operator=(const TSubWindow&) = delete;

  void SetBounds(int x, int y, int width, int height, heroWindow* parent);

  // Moves the widget by the sub-window's origin, widens the id range with
  // its item id and adds it to the parent (order as heroWindow::AddWidget).
  void AddWidget(widget* added, int order = -1);
  // Straight to the parent.
  void RemoveWidget(widget* removed);

  // Redraws the parent's widgets with ids first..last (kAllItemsFirst and
  // kAllItemsLast stand for the sub-window's lowest and highest ids)
  // without a display copy; with updateScreen, copies the sub-window's area
  // to the display.
  void Redraw(bool updateScreen, int firstId = kAllItemsFirst, int lastId = kAllItemsLast);

  // Keeps the back buffer's pixels under the area.
  void SaveBackground();
  // Puts the kept pixels back, copies the area to the display and forgets
  // them; nothing when none are kept.
  void RestoreBackground();

  // The item id of the sub-window's widget that the parent's point test
  // finds at a screen point (the one added last first); -1 for none.
  int WidgetIdAt(int screenX, int screenY) const;

  // The area on the screen: the parent's position plus x, y.
  int ScreenX() const;
  int ScreenY() const;
  void UpdateScreen();

  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::vector<widget*> widgets;
  heroWindow* parent = nullptr;
  int lowestId = kSubWindowNoLowestId;
  int highestId = kSubWindowNoHighestId;
  Bitmap16Bit* savedBackground = nullptr;
};

// Windows: every screen and dialog of valdremoor is a heroWindow, a
// rectangle of the 800 x 600 screen holding an ordered list of widgets,
// stacked by the window manager, optionally keeping the pixels it covers
// (so that closing it restores the screen) and casting a drop shadow.
// CHeroWindowEx adds the standard dialog behaviour: status-bar help while
// the pointer moves, a pop-up help requester on a right-button press, and a
// command hook that can close the dialog.
#pragma once

#include "game/resources/screen_texts.h"
#include "game/shell/ui_event.h"
#include "game/ui/widget.h"

#include <cstdint>
#include <string>
#include <vector>

class Bitmap16Bit;
class heroWindow;

// Sends the window 512/3 (set text) for every entry of that screen code of
// the screen texts (game/resources/screen_texts.h).
void ApplyScreenTexts(heroWindow* window, int screenCode);

// Window flags.
enum : int {
  kWindowBackground = 1,  // stacked at priority 0; never copies itself to the display
  kWindowSaveUnder = 2,   // keeps the pixels under it while open
  kWindowShadow = 0x10,   // an 8-pixel drop shadow right and below
};
// The flags of the game's pop-up windows and dialogs.
inline constexpr int kWindowFlags = kWindowSaveUnder | kWindowShadow;
inline constexpr int kWindowShadowSize = 8;
// Open's answer for a window that is already open.
inline constexpr int kWindowAlreadyOpen = 3;
// The item id range that selects every widget in Redraw.
inline constexpr int kAllItemsFirst = -65535;
inline constexpr int kAllItemsLast = 65535;

// One pair of help texts for SetWidgetHelpRange.
struct WidgetHelpText {
  const char* statusText;
  const char* popupText;
};

class heroWindow {
 public:
  // Priority -1, closed, no widgets, focus -1, no save-under.
  heroWindow(int x, int y, int width, int height, int flags);
  // Deletes the save-under; the widgets are the subclass's to delete
  // (DeleteOwnedWidgets).
  virtual ~heroWindow();
  heroWindow(const heroWindow&) = delete;
  heroWindow& operator=(const heroWindow&) = delete;

  // 0, or kWindowAlreadyOpen. Saves the pixels under it (flag 2), draws
  // the shadow (flag 0x10) and the widgets.
  virtual int Open(int priority, bool updateScreen);
  // Puts the saved pixels back (flag 2) and unlinks every widget.
  virtual void Close(bool updateScreen);
  // A plain window takes nothing.
  virtual int HandleMessage(uiEvent* event);
  // A widget came under the pointer.
  virtual void OnWidgetHover(widget* hovered);
  // Sends the draw command to the widgets whose item id lies in
  // first..last, bottom to top; then, when asked and not a background
  // window, copies the window to the display.
  virtual void Redraw(bool updateScreen, int firstId = kAllItemsFirst, int lastId = kAllItemsLast);
  // Draws the window again inside one widget's rectangle only: every shown
  // widget that covers part of it, bottom to top, while the rest of the
  // back buffer stays as it was. A text without a background of its own
  // so gets what lies under it, not its last drawing, under a new text.
  void RedrawWidgetArea(const widget* area);
  // Runs the window modally; every event goes to its HandleMessage. The
  // result is the window manager's modal result afterwards.
  virtual int RunModal(bool fadeIn = false);
  // Adds every owned widget with order -1.
  virtual void AddOwnedWidgets();

  // Order -1: above every widget. A widget goes above those of equal order.
  void AddWidget(widget* added, int order = -1);
  void RemoveWidget(widget* removed);
  // Removes every widget with that item id.
  void RemoveWidgets(int itemId);
  // The first match from the top; null when none.
  widget* FindWidget(int itemId) const;
  // Keeps the widget in the owned vector (deleted by DeleteOwnedWidgets)
  // and returns it.
  template <typename W>
  W* Own(W* owned) {
    ownedWidgets.push_back(owned);
    return owned;
  }
  void DeleteOwnedWidgets();

  // The focused widget first (a non-zero answer returns at once), then
  // every widget from the top down until one answers 1 or 2.
  int SendMessage(uiEvent* event);
  // Builds the event (target window null) and delivers it with SendMessage.
  int SendCommand(int type, int subtype, int itemId, intptr_t value = 0);
  int SetWidgetFlags(int itemId, int bits);    // 512/5
  int ClearWidgetFlags(int itemId, int bits);  // 512/6
  // SetWidgetFlags when on, else ClearWidgetFlags.
  int ChangeWidgetFlags(int itemId, int bits, bool on);

  // The item setters: each changes the top widget with that item id itself
  // (FindWidget), not through the list as the commands above go, and draws
  // nothing; no widget with the id, or one of another kind, changes nothing.
  void SetItemText(int itemId, const std::string& text);  // a text widget's
  void SetItemFrame(int itemId, int frame);               // an icon's
  void SetItemVisible(int itemId, bool visible);          // widget::SetVisible
  void SetItemShown(int itemId, bool shown);              // widget::Show or Hide
  void SetItemEnabled(int itemId, bool enabled);          // widget::SetEnabled
  // A button's resting frame: pressed (1) or released (0).
  void SetItemPressed(int itemId, bool pressed);
  // Sets the flag bits when on, else clears them.
  void SetItemFlags(int itemId, int bits, bool on);

  void SetFocus(int itemId);
  int GetFocus() const { return focusItemId; }

  // The point test on screen coordinates: the owned widget added last whose
  // flags have 0x0002 set and 0x0008 and 0x1000 clear and whose rectangle
  // holds the point. Null / -1 when none.
  widget* WidgetAt(int screenX, int screenY) const;
  int WidgetIdAt(int screenX, int screenY) const;
  // The same test over other widgets of this window (a sub-window's).
  widget* WidgetAmong(const std::vector<widget*>& widgets, int screenX, int screenY) const;

  // -1 centres on that axis; clamped to the screen. With a save-under the
  // window is moved on the screen.
  void MoveTo(int newX, int newY);
  // By dx, dy; needs a save-under.
  void MoveBy(int dx, int dy);

  // For each id from first to end - 1, the widget with that id (if any)
  // gets the next pair of texts.
  void SetWidgetHelpRange(const WidgetHelpText* texts, int firstId, int endId, bool copy);
  // SetEnabled on every widget of the list.
  void SetAllEnabled(bool enabled);

  // ApplyScreenTexts(this, screenCode), under the name other screens use.
  void HandleHotKey(int screenCode) { ApplyScreenTexts(this, screenCode); }

  bool IsOpen() const { return open != 0; }
  // Copies the window's rectangle (with the shadow margin) to the display.
  void UpdateScreen();
  // The window's rectangle including the shadow margin.
  int OuterWidth() const { return width + ((flags & kWindowShadow) ? kWindowShadowSize : 0); }
  int OuterHeight() const { return height + ((flags & kWindowShadow) ? kWindowShadowSize : 0); }

  int priority = -1;
  heroWindow* above = nullptr;  // towards the top of the manager's stack
  heroWindow* below = nullptr;
  int flags = 0;
  int open = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  widget* bottomWidget = nullptr;  // drawn first
  widget* topWidget = nullptr;     // asked first, drawn last
  std::vector<widget*> ownedWidgets;
  int focusItemId = -1;
  Bitmap16Bit* saveUnder = nullptr;

 private:
  void DrawShadow();
};

// The standard dialog window.
class CHeroWindowEx : public heroWindow {
 public:
  CHeroWindowEx(int x, int y, int width, int height, int flags);

  // Passes the event to DefaultHandler.
  int HandleMessage(uiEvent* event) override;
  // Right-button help, status help on motion, and 512/13 to OnCommand,
  // which may close the dialog (the event becomes 512/10, item id 10).
  virtual int DefaultHandler(uiEvent* event);
  // Shows the status text of the widget under the screen point in the
  // status bar; false without a status bar.
  virtual bool ShowStatusHelp(int screenX, int screenY);
  // Shows the widget's pop-up text (else its status text) in a pop-up
  // requester; false when there is none.
  virtual bool ShowHelp(int itemId);
  // A widget was clicked; set *close to end the dialog.
  virtual void OnCommand(int itemId, bool* close);
  // The status-bar text widget, which takes its text through command
  // 512/3; null switches status help off.
  virtual widget* StatusBarWidget();

  // The item id whose status text is shown.
  int hoveredItemId = -1;
};

// The item id a dialog closes with when OnCommand sets its close flag.
inline constexpr int kDialogClosedByCommand = 10;

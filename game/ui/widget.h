// The base of every control of valdremoor's windows: borders and pictures,
// buttons, sprite icons, texts, text fields and sliders. A widget is a
// rectangle inside one window, linked into that window's widget list,
// identified by a 16-bit item id and driven by uiEvent records: input events
// and widget commands (type 512, the subtype says what to do, the item id
// which widget is meant).
#pragma once

#include "game/shell/base_manager.h"
#include "game/shell/ui_event.h"

#include <cstdint>

class heroWindow;

// Flag bits of widget::flags.
enum : uint16_t {
  kWidgetPressed = 0x0001,         // a left press began on it and is not released
  kWidgetMouseSensitive = 0x0002,  // tracks the pointer, found by a point
  kWidgetVisible = 0x0004,         // drawn by the draw command
  kWidgetShaded = 0x0008,          // drawn darkened; not found by a point
  kWidgetHighlighted = 0x0010,     // buttons show their highlighted frame
  kWidgetDisabled = 0x0020,        // buttons and borders ignore presses and keys
  kWidgetNoHitTest = 0x1000,       // not found by a point
  kWidgetFrozen = 0x2000,          // ignores commands, not drawn, no tracking
  // Only inside the value of commands 5 and 6: copy the widget's rectangle
  // to the display after the change.
  kWidgetUpdateScreen = 0x4000,
};
// Flags of a new widget: mouse-sensitive and visible.
inline constexpr uint16_t kWidgetInitialFlags = kWidgetMouseSensitive | kWidgetVisible;
// The value of commands 5 and 6 that sets or clears the shaded bit only,
// without a redraw.
inline constexpr int kShadeValue = 4096;
// The value of commands 5 and 6 that disables or enables (no redraw).
inline constexpr int kDisableValue = kWidgetDisabled;

// Widget command subtypes (event type 512). Several subtypes mean one thing
// when a widget produces them and another when addressed to a class that
// understands them; both names are given.
enum : int32_t {
  kCommandDraw = 2,
  kCommandSetText = 3,     // value: const char*
  kCommandSetFrame = 4,    // value: frame
  kCommandSetFlags = 5,    // value: bits
  kCommandClearFlags = 6,  // value: bits
  kCommandGetText = 7,     // value: receives the text
  kCommandSetColour = 8,   // value: 16-bit colour, or the icon's user value
  kCommandSetSprite = 9,   // value: sprite name
  kCommandClose = 10,      // produced: ends the modal loop
  kCommandSetPalette = 10,  // addressed to a bitmap border, button or icon
  kCommandSetPicture = 11,  // value: picture name
  kCommandPressed = 12,     // produced: left press on the widget
  kCommandSetGroup = 12,    // addressed to an icon
  kCommandClicked = 13,     // produced: left release after a press on it
  kCommandSetPlayerColour = 13,  // addressed to a bitmap border, button or icon
  kCommandHelp = 14,        // produced: right press (help request)
  kCommandSetUpAgain = 32,  // asks RunModalEx's set-up function again
  kCommandSliderPosition = 49,
  kCommandSliderReset = 50,
  kCommandSetMaxLength = 51,
  kCommandSetX = 52,
  kCommandSetY = 53,
  kCommandSetWidth = 61,
  kCommandTint = 63,
  kCommandActivateField = 64,
};

// Bits of an event's flags word beside the keyboard modifiers (1, 4, 32).
enum : int32_t {
  kEventFlagShiftClick = 0x100,  // carried from a press to a button's click
  kEventFromRightButton = 0x200,  // the event came from the right button
};

// Builds an event: the given words, zero elsewhere.
uiEvent MakeEvent(int32_t type, int32_t subtype, int32_t itemId, intptr_t value = 0, heroWindow* window = nullptr);
// A widget command: MakeEvent(512, subtype, itemId, value, window).
uiEvent MakeCommand(int32_t subtype, int32_t itemId, intptr_t value = 0, heroWindow* window = nullptr);
// Whether the event is the widget command 512/subtype.
inline bool IsCommand(const uiEvent& event, int32_t subtype) {
  return event.type == kEventCommand && event.subtype == subtype;
}

class widget {
 public:
  // x, y relative to the owner window; flags 6, order -1, no owner.
  widget(int x, int y, int width, int height, int itemId, int style);
  // Flags 6, no help texts; the subclass sets the rest (Init).
  widget();
  virtual ~widget();
  widget(const widget&) = delete;
  widget& operator=(const widget&) = delete;

  // Answers 0 (not taken), 1 (taken) or 2 (taken, act on it). The base
  // runs only the shared handling.
  virtual int HandleMessage(uiEvent* event);
  // Draws into a caller's 800 x 600 16-bit buffer (pitch 1600) in one
  // colour instead of the back buffer; the base draws nothing.
  virtual void DrawInto(uint16_t* buffer, uint16_t colour);
  // Draws into the window manager's back buffer at ScreenX(), ScreenY().
  virtual void Draw() = 0;
  virtual int GetHeight();
  virtual int GetWidth();
  // Tells the owner window the pointer came onto this widget.
  virtual void NotifyHover();
  // Halves every colour channel of the widget's rectangle in the back buffer.
  virtual void DrawShaded();
  // Sends itself command 6 (enable) or 5 (disable) with value 32.
  virtual void SetEnabled(bool enabled);
  virtual void GainFocus();
  virtual void LoseFocus();

  // The base initialisation the constructor runs; subclasses may run it
  // again after building their own fields.
  void Init(int x, int y, int width, int height, int itemId, int style);

  // Builds a type-512 event with this widget's item id and the owner as
  // target, and hands it to the widget's own HandleMessage.
  int SendCommand(int subtype, intptr_t value = 0);
  // The common handling every HandleMessage ends with: mouse motion
  // (hover), draw, set and clear flags, set x, y and width.
  int HandleCommonMessage(uiEvent* event);
  // What a widget that is not mouse sensitive, or is frozen, answers: the
  // common handling for commands, nothing for the rest.
  int HandleWhileInert(uiEvent* event) {
    return event->type == kEventCommand ? HandleCommonMessage(event) : kEventNotTaken;
  }
  // A command: one addressed to this widget that TakeCommand takes is
  // taken (1); any other goes on to the common handling.
  int HandleCommand(uiEvent* event);
  // A command addressed to this widget that sets what it shows (its text,
  // frame, colour, sprite, palette, picture, group or player colours);
  // true when the widget took it. The base takes none.
  virtual bool TakeCommand(uiEvent* event);
  // Takes the mouse event itself when it answers true (before the press or
  // release is reported); the base answers false.
  virtual bool OnClick(bool pressed, bool rightButton);

  // How a widget that reports its presses takes them.
  struct PressRules {
    // A hidden widget takes no press or release.
    bool onlyWhenVisible = true;
    // The help request carries 0x200 alone, not the keyboard modifiers too.
    bool helpDropsModifiers = true;
    // A left press marks the widget pressed, and the release that follows
    // (of either button) is reported as 512/13.
    bool reportsRelease = true;
  };
  // A press inside (the left one only while enabled): OnClick may take it;
  // else a right press becomes the help request 512/14 and a left one
  // 512/12. 0 for a press that is not for this widget.
  int HandleMousePress(uiEvent* event, const PressRules& rules);
  // The release after a left press on it becomes 512/13 (flags 0x200 when
  // it is the right button's), unless OnClick takes it.
  int HandleMouseRelease(uiEvent* event, const PressRules& rules);

  // Frees owned texts; copy false stores the pointers, copy true private
  // heap copies of the non-null texts.
  void SetHelpText(const char* statusText, const char* popupText, bool copy);
  const char* GetStatusText() const { return statusText_; }
  // The pop-up text, else the status text (may be null).
  const char* GetPopupText() const;

  // Commands to itself.
  void SetFrozen(bool frozen);   // 5 / 6 with 0x2000
  void Hide();                   // 6 with 6
  void Show();                   // 5 with 6
  void SetVisible(bool visible);  // 5 / 6 with 4
  void UpdateScreen();           // 5 with 0x4000
  static void ClearHovered();

  // Whether a screen point lies in the widget (owner-relative test).
  bool ContainsPoint(int screenX, int screenY) const;
  // The event is addressed to this widget (item ids equal).
  bool IsAddressed(const uiEvent& event) const { return event.itemId == itemId; }
  bool IsFrozen() const { return (flags & kWidgetFrozen) != 0; }
  bool IsVisible() const { return (flags & kWidgetVisible) != 0; }
  bool IsShaded() const { return (flags & kWidgetShaded) != 0; }
  bool IsMouseSensitive() const { return (flags & kWidgetMouseSensitive) != 0; }
  // Screen position: the owner's position (0 without one) plus x, y.
  int ScreenX() const;
  int ScreenY() const;
  // Rewrites the event into the command 512/subtype with this widget's item
  // id, ORs extraFlags into its flags word, and answers 2. The mouse-driven
  // subclasses use it to report presses, clicks and help requests.
  int Produce(uiEvent* event, int subtype, int32_t extraFlags = 0);
  // Produce(event, 14, 0x200): a right press asks for help.
  int ProduceHelpRequest(uiEvent* event) { return Produce(event, kCommandHelp, kEventFromRightButton); }

  // Window side: adding stores the order and the owner; removal calls the
  // detach hook, which does nothing in the base.
  void AttachTo(heroWindow* window, int order);
  virtual void Detach();

  heroWindow* owner = nullptr;
  widget* next = nullptr;  // towards the bottom of the owner's list
  widget* prev = nullptr;  // towards the top
  int16_t itemId = 0;
  int16_t order = -1;
  int16_t style = 0;
  uint16_t flags = kWidgetInitialFlags;
  int16_t x = 0;
  int16_t y = 0;
  int16_t width = 0;
  int16_t height = 0;

 private:
  void FreeHelpTexts();

  const char* statusText_ = nullptr;
  const char* popupText_ = nullptr;
  bool ownsTexts_ = false;
};

// The widget last found under the pointer.
extern widget* gHoveredWidget;

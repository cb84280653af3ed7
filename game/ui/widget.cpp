/*
 * Gives every window item its place, flags, help texts and default answers to events. Calls such
 * as Show, SetEnabled and SetFrozen change nothing directly: they build a command and send it
 * through the virtual HandleMessage, so a derived class sees them like any other message. Handlers
 * answer whether an event was not taken, was taken, or was rewritten for the window to act on.
 * Positions are relative to the owner, and one hovered widget is shared by all.
 */
#include "game/ui/widget.h"

#include "game/resources/bitmap16.h"
#include "game/ui/hero_window.h"
#include "game/ui/window_manager.h"

#include <cstring>

widget* gHoveredWidget = nullptr;

uiEvent MakeEvent(int32_t type, int32_t subtype, int32_t itemId, intptr_t value, heroWindow* window) {
  uiEvent event;
  event.type = type;
  event.subtype = subtype;
  event.itemId = itemId;
  event.value = value;
  event.window = window;
  return event;
}

uiEvent MakeCommand(int32_t subtype, int32_t itemId, intptr_t value, heroWindow* window) {
  return MakeEvent(kEventCommand, subtype, itemId, value, window);
}

widget::widget(int x, int y, int width, int height, int itemId, int style) {
  Init(x, y, width, height, itemId, style);
}

widget::widget() = default;

widget::~widget() {
  // Otherwise the pointer would dangle, and a new widget at the same address would pass for one
  // already hovered.
  if (gHoveredWidget == this) gHoveredWidget = nullptr;
  FreeHelpTexts();
}

// Coordinates, sizes and the id are cut to 16 bits. Order -1 and a null owner mark a widget that
// is not attached yet.
void widget::Init(int x, int y, int width, int height, int itemId, int style) {
  this->x = static_cast<int16_t>(x);
  this->y = static_cast<int16_t>(y);
  this->width = static_cast<int16_t>(width);
  this->height = static_cast<int16_t>(height);
  this->itemId = static_cast<int16_t>(itemId);
  this->style = static_cast<int16_t>(style);
  flags = kWidgetInitialFlags;
  order = -1;
  owner = nullptr;
  next = prev = nullptr;
}

int widget::HandleMessage(uiEvent* event) { return HandleCommonMessage(event); }

void widget::DrawInto(uint16_t* /*buffer*/, uint16_t /*colour*/) {}

int widget::GetHeight() { return height; }

int widget::GetWidth() { return width; }

void widget::NotifyHover() {
  if (owner) owner->OnWidgetHover(this);
}

void widget::DrawShaded() {
  if (Bitmap16Bit* back = BackBuffer()) back->DarkenRect(ScreenX(), ScreenY(), width, height);
}

// The flag means disabled, so enabling clears it. A frozen widget ignores both commands in the
// common handling.
void widget::SetEnabled(bool enabled) {
  SendCommand(enabled ? kCommandClearFlags : kCommandSetFlags, kDisableValue);
}

void widget::GainFocus() {}

void widget::LoseFocus() {}

// The event lives only for this call: the caller gets the handler's result, but not an answer
// written into the event's value.
int widget::SendCommand(int subtype, intptr_t value) {
  uiEvent event = MakeCommand(subtype, itemId, value, owner);
  return HandleMessage(&event);
}

int widget::ScreenX() const { return (owner ? owner->x : 0) + x; }

int widget::ScreenY() const { return (owner ? owner->y : 0) + y; }

// The right and lower edges are outside. With the owner at 100, x 10 and width 20, pointer
// positions 110 to 129 are inside and 130 is not.
bool widget::ContainsPoint(int screenX, int screenY) const {
  int px = static_cast<int16_t>(screenX - (owner ? owner->x : 0));
  int py = static_cast<int16_t>(screenY - (owner ? owner->y : 0));
  return x <= px && px < x + width && y <= py && py < y + height;
}

// Rewrites the input event in place into a command from this widget. The extra flags are added to
// those present, so modifiers survive.
int widget::Produce(uiEvent* event, int subtype, int32_t extraFlags) {
  event->type = kEventCommand;
  event->subtype = subtype;
  event->itemId = itemId;
  event->flags |= extraFlags;
  return kEventAct;
}

int widget::HandleCommand(uiEvent* event) {
  if (IsAddressed(*event) && TakeCommand(event)) return kEventTaken;
  return HandleCommonMessage(event);
}

bool widget::TakeCommand(uiEvent* /*event*/) { return false; }

bool widget::OnClick(bool /*pressed*/, bool /*rightButton*/) { return false; }

int widget::HandleMousePress(uiEvent* event, const PressRules& rules) {
  const bool right = event->type == kEventRightDown;
  // Only the left button is blocked, so a disabled widget can still be asked for help with the
  // right one.
  if (!right && (flags & kWidgetDisabled)) return kEventNotTaken;
  if ((rules.onlyWhenVisible && !IsVisible()) || !ContainsPoint(event->pointerX(), event->pointerY())) {
    return kEventNotTaken;
  }
  // A press taken here ends before the pressed flag is set, so its release is not reported either.
  if (OnClick(true, right)) return kEventTaken;
  if (right) {
    if (rules.helpDropsModifiers) event->flags = 0;
    return ProduceHelpRequest(event);
  }
  if (rules.reportsRelease) flags |= kWidgetPressed;
  return Produce(event, kCommandPressed);
}

int widget::HandleMouseRelease(uiEvent* event, const PressRules& rules) {
  const bool right = event->type == kEventRightUp;
  if (!right && (flags & kWidgetDisabled)) return kEventNotTaken;
  // The pressed flag pairs a release with an earlier press on this widget. The pointer's position
  // is not tested again, so letting go outside still counts as a click.
  if ((rules.onlyWhenVisible && !IsVisible()) || !(flags & kWidgetPressed)) return kEventNotTaken;
  flags &= ~kWidgetPressed;
  Produce(event, kCommandClicked);
  if (OnClick(false, false)) return kEventTaken;
  if (right) event->flags = kEventFromRightButton;
  return kEventAct;
}

int widget::HandleCommonMessage(uiEvent* event) {
  if (event->type == kEventMouseMove) {
    if (!IsMouseSensitive() || IsFrozen() || !ContainsPoint(event->pointerX(), event->pointerY())) {
      return kEventNotTaken;
    }
    event->itemId = itemId;
    // The owner is told only when the pointer enters another widget, while each move inside still
    // answers kEventAct.
    if (gHoveredWidget != this) {
      gHoveredWidget = this;
      NotifyHover();
    }
    return kEventAct;
  }
  if (event->type != kEventCommand) return kEventNotTaken;

  const int value = static_cast<int>(event->value);
  switch (event->subtype) {
    case kCommandDraw:
      if (IsFrozen()) return kEventNotTaken;
      if (IsVisible()) {
        Draw();
        if (IsShaded()) DrawShaded();
      }
      // Not taken even after drawing, so that the same draw command can go on to other widgets.
      return kEventNotTaken;

    case kCommandSetFlags:
      if (!IsAddressed(*event) || IsFrozen()) return kEventNotTaken;
      // This value alone just sets the flag. Any other value that leaves the widget shaded draws
      // it at once.
      if (value == kShadeValue) {
        flags |= kWidgetShaded;
        return kEventTaken;
      }
      flags = static_cast<uint16_t>(flags | value);
      if (value == kDisableValue) return kEventTaken;
      if (IsShaded()) {
        Draw();
        DrawShaded();
      }
      if (value & kWidgetUpdateScreen) {
        if (gWindowManager) gWindowManager->UpdateScreenRect(ScreenX(), ScreenY(), width, height);
        // The update bit is a request, not a state: it is carried out after any drawing and then
        // dropped.
        flags &= static_cast<uint16_t>(~kWidgetUpdateScreen);
      }
      return kEventTaken;

    case kCommandClearFlags:
      if (!IsAddressed(*event)) return kEventNotTaken;
      // A frozen widget accepts a clear only if it includes the frozen bit; without that exception
      // it could never be thawed.
      if (IsFrozen() && !(value & kWidgetFrozen)) return kEventNotTaken;
      if (value == kShadeValue) {
        flags &= static_cast<uint16_t>(~kWidgetShaded);
        return kEventTaken;
      }
      flags &= static_cast<uint16_t>(~value);
      // The shaded flag is already cleared here, so this draws the widget in its normal look.
      if (value & kWidgetShaded) Draw();
      if (value & kWidgetUpdateScreen) {
        if (gWindowManager) gWindowManager->UpdateScreenRect(ScreenX(), ScreenY(), width, height);
      }
      return kEventTaken;

    case kCommandSetX:
    case kCommandSetY:
    case kCommandSetWidth:
      if (!IsAddressed(*event) || IsFrozen()) return kEventNotTaken;
      if (event->subtype == kCommandSetX) x = static_cast<int16_t>(value);
      if (event->subtype == kCommandSetY) y = static_cast<int16_t>(value);
      if (event->subtype == kCommandSetWidth) width = static_cast<int16_t>(value);
      return kEventTaken;

    default:
      return kEventNotTaken;
  }
}

void widget::FreeHelpTexts() {
  if (ownsTexts_) {
    delete[] statusText_;
    delete[] popupText_;
  }
  statusText_ = popupText_ = nullptr;
  ownsTexts_ = false;
}

namespace {
const char* copyText(const char* text) {
  if (!text) return nullptr;
  size_t length = std::strlen(text);
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length + 1);
  return copy;
}
}  // namespace

void widget::SetHelpText(const char* statusText, const char* popupText, bool copy) {
  // Copy first: the new texts may be the old ones.
  const char* status = copy ? copyText(statusText) : statusText;
  const char* popup = copy ? copyText(popupText) : popupText;
  FreeHelpTexts();
  statusText_ = status;
  popupText_ = popup;
  // Without a copy the caller keeps ownership, and the texts must stay alive until they are
  // replaced or the widget is gone.
  ownsTexts_ = copy;
}

const char* widget::GetPopupText() const { return popupText_ ? popupText_ : statusText_; }

void widget::SetFrozen(bool frozen) { SendCommand(frozen ? kCommandSetFlags : kCommandClearFlags, kWidgetFrozen); }

// Clears mouse sensitivity too, so a hidden widget stops reacting to the pointer; SetVisible
// leaves that flag alone.
void widget::Hide() { SendCommand(kCommandClearFlags, kWidgetMouseSensitive | kWidgetVisible); }

void widget::Show() { SendCommand(kCommandSetFlags, kWidgetMouseSensitive | kWidgetVisible); }

void widget::SetVisible(bool visible) { SendCommand(visible ? kCommandSetFlags : kCommandClearFlags, kWidgetVisible); }

void widget::UpdateScreen() { SendCommand(kCommandSetFlags, kWidgetUpdateScreen); }

void widget::ClearHovered() { gHoveredWidget = nullptr; }

void widget::AttachTo(heroWindow* window, int newOrder) {
  owner = window;
  order = static_cast<int16_t>(newOrder);
}

void widget::Detach() {}

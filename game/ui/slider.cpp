/*
 * Runs a scroll bar: turns pointer, key and command events into a position from 0 to count - 1,
 * and draws two arrows, a track and a knob to match. HandleMessage hands a left press to Track,
 * which polls input itself until a button is released, calling Press for moves along the track and
 * Release at the end. Both measure from the pointer kept by RememberPointer, so that must be
 * current before they run. Drawing goes to the back buffer and reaches the display only through
 * UpdateScreen. User actions report a changed position to the change function; SetPosition,
 * SetCount and Reset do not.
 */
#include "game/ui/slider.h"

#include "game/resources/bitmap16.h"
#include "game/resources/bitmap8.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/shell/idle_pump.h"
#include "game/shell/input_manager.h"
#include "game/shell/key_symbols.h"
#include "game/shell/timing.h"
#include "game/ui/button.h"
#include "game/ui/hero_window.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/window_manager.h"

#include <algorithm>

namespace {

// The slider keeps the buttons' repeat tick.
bool repeatTimeReached() { return TickReached(GetTickCount(), static_cast<int>(gButtonRepeatTime)); }

// The deadline is a global shared with the buttons, so a later press on another widget that sets
// it also moves the slider's.
void startRepeatTime() {
  gButtonRepeatTime = static_cast<uint32_t>(TickAfter(GetTickCount(), static_cast<int>(kButtonRepeatDelay)));
}

}  // namespace

slider::slider(int x, int y, int width, int height, int itemId, int count, ChangeFunction change, int arrowStyle,
               int pageStep, bool takesKeys)
    : widget(x, y, width, height, itemId, kSliderStyle),
      count(std::max(count, 1)),
      pageStep(pageStep),
      takesKeys(takesKeys),
      change(change) {
  const bool horizontal = IsHorizontal();
  const char* spriteName = arrowStyle ? (horizontal ? "SlideBuH.def" : "SlideBuV.def")
                                      : (horizontal ? "iGPCrDiv.def" : "OvButn2.def");
  knobSprite = ResourceManager::GetSprite(spriteName);
  track = ResourceManager::GetBitmap8(horizontal ? "slider.pcx" : "sliderV.pcx");
  // One sprite supplies both arrows and the knob, so one size along the axis serves all three.
  // Without the sprite it stays 0 and the track takes the whole length.
  if (knobSprite) arrowSize = horizontal ? knobSprite->GetWidth() : knobSprite->GetHeight();
  // With a length of 200 and arrows of 16, travel is 200 - 48 = 152: the knob's offset runs from
  // 16 to 168, where its far edge touches the last arrow at 184.
  length = horizontal ? width : height;
  // A slider too short for its arrows and knob still gets one pixel of
  // travel, so that no position computation divides by zero.
  travel = std::max(1, length - 3 * arrowSize);
  knobOffset = arrowSize;
}

slider::~slider() {
  // Both images came from the resource manager, so they are handed back to it and not deleted
  // here.
  ResourceManager::Release(track);
  ResourceManager::ReleaseSprite(knobSprite);
}

int slider::GetHeight() { return knobSprite ? knobSprite->GetHeight() : 0; }

int slider::GetWidth() { return knobSprite ? knobSprite->GetWidth() : 0; }

void slider::SetEnabled(bool enabled) {
  const int command = enabled ? kCommandClearFlags : kCommandSetFlags;
  SendCommand(command, kDisableValue);
  SendCommand(command, kShadeValue);
}

void slider::GainFocus() { focused = true; }

void slider::LoseFocus() { focused = false; }

int slider::KnobOffsetOf(int at) const {
  // A single position leaves nothing to divide by, so the knob rests against the first arrow.
  if (count <= 1) return arrowSize;
  // The product is taken in 64 bits so that a large count cannot overflow it. With travel 152,
  // arrows of 16 and count 5, position 2 gives 16 + 152 * 2 / 4 = 92.
  return arrowSize + static_cast<int>(static_cast<int64_t>(travel) * at / (count - 1));
}

void slider::Reset(int newCount) {
  position = 0;
  previousPosition = 0;
  knobOffset = arrowSize;
  // The count stays at least 1 here, in SetCount and in the constructor; the clamps to count - 1
  // rely on it for a valid range.
  count = newCount <= 0 ? 1 : newCount;
}

void slider::SetPosition(int newPosition) {
  newPosition = std::clamp(newPosition, 0, count - 1);
  // This is overwritten even when the position stays the same, so after such a call both values
  // are equal.
  previousPosition = position;
  position = newPosition;
  knobOffset = KnobOffsetOf(position);
}

void slider::SetCount(int newCount) {
  if (newCount == count) return;
  count = newCount <= 0 ? 1 : newCount;
  // Setting the same position again clamps it to the new count and recomputes the knob's offset,
  // which depends on the count.
  SetPosition(position);
}

void slider::MoveKnobTo(int coordinate) {
  const int along = coordinate - Start();
  // Taking off the arrow and half a knob puts the knob's centre under the pointer. With travel
  // 152, arrows of 16 and count 5, a pointer 100 along gives 76, then (76 * 4 + 76) / 152 = 2, and
  // the knob covers 92 to 108.
  const int c = std::max(0, along - arrowSize - arrowSize / 2);
  // Adding half the travel before the division rounds to the nearest position instead of down.
  const int64_t scaled = static_cast<int64_t>(std::min(travel, c)) * (count - 1) + travel / 2;
  previousPosition = position;
  position = std::clamp(static_cast<int>(scaled / travel), 0, count - 1);
  knobOffset = KnobOffsetOf(position);
}

void slider::RememberPointer(const uiEvent& event) {
  // Widget positions are relative to the owner window, so the pointer is converted to match before
  // any distance is taken.
  pressX = static_cast<int16_t>(event.pointerX() - (owner ? owner->x : 0));
  pressY = static_cast<int16_t>(event.pointerY() - (owner ? owner->y : 0));
}

void slider::UpdateScreen() {
  if (gWindowManager) gWindowManager->UpdateScreenRect(ScreenX(), ScreenY(), width, height);
}

void slider::ReportChange(int oldPosition) {
  if (position != oldPosition && change) change(position, owner);
}

int slider::Press(uiEvent* event, bool drag) {
  const int oldPosition = position;
  flags |= kWidgetPressed;
  const int d = PressDistance();
  // A press on an arrow changes only its picture here; the step waits for Release. With a page
  // step and the knob at 92, a press at 50 pages back, one at 100 moves the knob and one at 150
  // pages forward.
  if (arrowSize <= d && d < length - arrowSize) {
    const int coordinate = IsHorizontal() ? pressX : pressY;
    if (pageStep < 1 || drag) {
      MoveKnobTo(coordinate);
    } else if (d < knobOffset) {
      SetPosition(position - pageStep);
    } else if (d < knobOffset + (IsHorizontal() ? 16 : arrowSize)) {
      MoveKnobTo(coordinate);
    } else {
      SetPosition(position + pageStep);
    }
  }
  Draw();
  UpdateScreen();
  Produce(event, kCommandPressed);
  startRepeatTime();
  // These bits are kept for Release, which puts them into the click in place of the releasing
  // event's own.
  pressFlags_ = event->flags & (kEventFlagShiftClick | kEventFromRightButton);
  ReportChange(oldPosition);
  return kEventAct;
}

int slider::Release(uiEvent* event) {
  if (!(flags & kWidgetPressed)) return kEventNotTaken;
  const int oldPosition = position;
  // The flag has to go before Draw, which picks the pressed arrow frames from it.
  flags &= static_cast<uint16_t>(~kWidgetPressed);
  const int d = PressDistance();
  // The limit tests skip SetPosition at either end, so previousPosition is not overwritten by a
  // step that goes nowhere.
  if (d < arrowSize && position > 0) {
    SetPosition(position - 1);
  } else if (d > length - arrowSize && position < count - 1) {
    SetPosition(position + 1);
  }
  Draw();
  UpdateScreen();
  Produce(event, kCommandClicked);
  event->flags = (event->flags & ~(kEventFlagShiftClick | kEventFromRightButton)) | pressFlags_;
  pressFlags_ = 0;
  ReportChange(oldPosition);
  return kEventAct;
}

void slider::DrawParts(int firstArrowFrame, int lastArrowFrame) {
  Bitmap16Bit* back = BackBuffer();
  if (!back) return;
  const int sx = ScreenX();
  const int sy = ScreenY();
  const bool horizontal = IsHorizontal();
  auto drawFrame = [&](int frame, int offset) {
    if (!knobSprite) return;
    const int dx = horizontal ? sx + offset : sx;
    const int dy = horizontal ? sy : sy + offset;
    knobSprite->Draw(frame, 0, 0, knobSprite->GetWidth(), knobSprite->GetHeight(), *back, dx, dy, false);
  };
  drawFrame(firstArrowFrame, 0);
  drawFrame(lastArrowFrame, length - arrowSize);
  // The track fills the whole space between the arrows and so wipes out the old knob; the knob
  // must be drawn after it.
  if (track) {
    const int trackLength = length - 2 * arrowSize;
    if (horizontal) {
      track->DrawToBitmap16(0, 0, trackLength, height, *back, sx + arrowSize, sy, false);
    } else {
      track->DrawToBitmap16(0, 0, width, trackLength, *back, sx, sy + arrowSize, false);
    }
  }
  drawFrame(kSliderKnob, knobOffset);
}

void slider::Draw() {
  const bool pressed = (flags & kWidgetPressed) != 0;
  const int d = PressDistance();
  const int first = pressed && d < arrowSize ? kSliderFirstArrow + 1 : kSliderFirstArrow;
  const int last = pressed && d >= length - arrowSize ? kSliderLastArrow + 1 : kSliderLastArrow;
  DrawParts(first, last);
}

void slider::KeyStep(int key) {
  const int oldPosition = position;
  // Here down means towards position 0, so it selects the pressed frame of the first arrow.
  const bool down = key == kKeyUp || key == kKeyLeft || key == kKeyPageUp;
  DrawParts(down ? kSliderFirstArrow + 1 : kSliderFirstArrow, down ? kSliderLastArrow : kSliderLastArrow + 1);
  UpdateScreen();
  startRepeatTime();
  switch (key) {
    case kKeyUp:
    case kKeyLeft:
      SetPosition(position - 1);
      break;
    case kKeyDown:
    case kKeyRight:
      SetPosition(position + 1);
      break;
    case kKeyPageUp:
      SetPosition(position - pageStep);
      break;
    case kKeyPageDown:
      SetPosition(position + pageStep);
      break;
    default:
      break;
  }
  // This goes only to the back buffer. The display keeps the pressed arrow until UpdateScreen runs
  // after the wait, and the owner hears of the change after that.
  DrawParts(kSliderFirstArrow, kSliderLastArrow);
  // The pressed arrow stays on the screen for the repeat time.
  while (!repeatTimeReached()) {
    PumpIdle();
    YieldToSystem();
    // The signed difference stays right when the tick counter wraps. Sleeping at most 10
    // milliseconds at a time keeps the idle pump running: 25 left means sleeps of about 10, 10 and
    // 5.
    const int32_t left = static_cast<int32_t>(gButtonRepeatTime - static_cast<uint32_t>(GetTickCount()));
    if (left > 0) DelayMilliseconds(static_cast<uint32_t>(std::min(left, 10)));
  }
  UpdateScreen();
  ReportChange(oldPosition);
}

int slider::Track(uiEvent* event) {
  Press(event);
  const bool horizontal = IsHorizontal();
  // Without an input manager the loop is skipped and the press is released at once.
  uiEvent next = gInputManager ? gInputManager->GetEvent() : uiEvent{};
  while (gInputManager && next.type != kEventLeftUp && next.type != kEventRightUp) {
    if (gMouseManager) gMouseManager->Main(&next);
    if (next.type == kEventMouseMove) {
      RememberPointer(next);
      // Across the axis the pointer may wander off the slider a little and
      // still count as on it.
      int16_t& across = horizontal ? pressY : pressX;
      const int nearSide = horizontal ? y : x;
      const int farSide = nearSide + (horizontal ? height : width);
      const int before = nearSide - across;
      const int past = across - farSide;
      // For a horizontal slider at y 100 and 16 high, a pointer at 61 to 99 or 116 to 154 is moved
      // to 100 and still drags; further out the knob stays where it is.
      if ((before >= 1 && before <= kSliderDragTolerance) || (past >= 0 && past < kSliderDragTolerance)) {
        across = static_cast<int16_t>(nearSide);
      }
      const int along = (horizontal ? pressX : pressY) - Start();
      if (arrowSize <= along && along < length - arrowSize && nearSide <= across && across < farSide) {
        // Press rewrites the event it is given, so it gets a copy that ends here; the owner
        // follows a drag through the change function.
        uiEvent drag = next;
        Press(&drag, true);
      }
    }
    YieldToSystem();
    next = gInputManager->GetEvent();
  }
  // The change function runs during the loop; if the press has been ended by now, there is no
  // second release.
  if (!(flags & kWidgetPressed)) return kEventTaken;
  return Release(event);
}

int slider::HandleMessage(uiEvent* event) {
  // This is tested ahead of the event's type, so whichever message arrives first after the
  // deadline ends the press.
  if (style == kSliderStyleAutoRelease && (flags & kWidgetPressed) && repeatTimeReached()) {
    return Release(event);
  }
  if (!IsMouseSensitive()) return HandleWhileInert(event);
  const bool disabled = (flags & kWidgetDisabled) != 0;

  switch (event->type) {
    case kEventKeyUp: {
      if (disabled) return kEventNotTaken;
      if (!IsVisible() || IsShaded()) return HandleCommonMessage(event);
      if (!takesKeys) return kEventNotTaken;
      const int key = event->keySymbol();
      // Arrow keys at the end of their range are ignored, but page keys still go to KeyStep there,
      // which shows the pressed arrow and waits while the clamp holds the position.
      const bool step = ((key == kKeyUp || key == kKeyLeft) && position > 0) ||
                        ((key == kKeyDown || key == kKeyRight) && position < count - 1) || key == kKeyPageUp ||
                        key == kKeyPageDown;
      if (step) KeyStep(key);
      // Other widgets see the key too.
      return kEventNotTaken;
    }
    case kEventLeftDown:
      if (!IsVisible()) return HandleCommonMessage(event);
      if (disabled) return kEventNotTaken;
      RememberPointer(*event);
      if (IsShaded() || !ContainsPoint(event->pointerX(), event->pointerY())) return kEventNotTaken;
      return Track(event);
    case kEventLeftUp:
      if (disabled) return kEventNotTaken;
      if (IsVisible() && (flags & kWidgetPressed)) return Release(event);
      return HandleCommonMessage(event);
    case kEventRightDown:
      // Neither the disabled nor the shaded state is tested here, so help can still be asked for
      // in both.
      if (IsVisible() && ContainsPoint(event->pointerX(), event->pointerY())) return ProduceHelpRequest(event);
      return kEventNotTaken;
    case kEventCommand:
      if (IsAddressed(*event) && event->subtype == kCommandSliderPosition) {
        // A position set by command is neither drawn nor reported to the change function; the
        // sender has to ask for a redraw.
        SetPosition(static_cast<int>(event->value));
        return kEventTaken;
      }
      if (IsAddressed(*event) && event->subtype == kCommandSliderReset) {
        Reset(static_cast<int>(event->value));
        return kEventTaken;
      }
      return HandleCommonMessage(event);
    default:
      return HandleCommonMessage(event);
  }
}

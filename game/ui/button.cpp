/*
 * Draws sprite buttons, with or without a caption, and turns mouse and key input on them into
 * press, click or close commands. Press and Release do the work for both kinds of input: each
 * changes kWidgetPressed, redraws, copies the result to the screen and produces a command. A hot
 * key reaches them through separate events, while a left mouse press stays inside TrackPress until
 * a mouse button is released. textButton adds text over the frame, and type_func_button passes its
 * commands to a function.
 */
#include "game/ui/button.h"

#include "game/resources/bitmap16.h"
#include "game/resources/font.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sample.h"
#include "game/resources/sound_manager.h"
#include "game/resources/sprite.h"
#include "game/shell/idle_pump.h"
#include "game/shell/input_manager.h"
#include "game/shell/timing.h"
#include "game/ui/hero_window.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/widget_palettes.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <utility>

// One deadline shared by all buttons: each Press moves it, and HandleMessage reads it for the
// auto-release style.
uint32_t gButtonRepeatTime = 0;

namespace {

// Deadlines compare by the sign of the 32-bit difference.
bool TimeReached(uint32_t deadline) {
  // Keeps working when the tick counter wraps. With a deadline of 0x10 and a count of 0xFFFFFFF0
  // the difference is -32, so it is not reached; at 0x20 it is 16, so it is. Deadlines must lie
  // less than 2^31 milliseconds away.
  return static_cast<int32_t>(static_cast<uint32_t>(GetTickCount()) - deadline) >= 0;
}

// The bits of a press's flags word that its release carries.
constexpr int32_t kRememberedFlags = kEventFlagShiftClick | kEventFromRightButton;

}  // namespace

void PlayButtonClick() {
  if (!gButtonClickSample || !gSoundManager) return;
  gButtonClickSample->volume = kButtonClickVolume;
  gButtonClickSample->playCount = 1;
  gButtonClickSample->group = kButtonClickGroup;
  const bool allowed = gSoundManager->effectsAllowed;
  // Turned on just for this one call, so the click is played with effects allowed whatever the
  // setting was; the saved value is put back afterwards.
  gSoundManager->effectsAllowed = true;
  gSoundManager->PlaySample(gButtonClickSample, -1);
  gSoundManager->effectsAllowed = allowed;
}

// ---- button ----

button::button(int x, int y, int width, int height, int itemId, const char* spriteName, int normalFrame,
               int pressedFrame, int closeKind, int hotKey, int style)
    : widget(x, y, width, height, itemId, style),
      normalFrame(normalFrame),
      pressedFrame(pressedFrame),
      closeKind(static_cast<uint8_t>(closeKind)) {
  if (spriteName) sprite = ResourceManager::GetSprite(spriteName);
  hotKeys.push_back(hotKey);
}

button::button() = default;

button::~button() { ResourceManager::ReleaseSprite(sprite); }

int button::GetHeight() { return sprite ? sprite->GetHeight() : 0; }

int button::GetWidth() { return sprite ? sprite->GetWidth() : 0; }

void button::SetPlayerColor(int player) { SetSpritePlayerColors(sprite, player); }

void button::SetPalette(const char* name) { SetSpritePalette(sprite, name); }

void button::SetSprite(const char* name) { ReplaceSprite(sprite, name); }

// Null becomes an empty caption, since assigning a null pointer to a std::string is undefined.
void button::SetCaption(const char* text) { caption = text ? text : ""; }

void button::AddHotKey(int key) { hotKeys.push_back(key); }

// Removes every copy of the key. AddHotKey does not look for duplicates, so one removal can undo
// several additions.
void button::RemoveHotKey(int key) { std::erase(hotKeys, key); }

void button::ClearHotKeys() { hotKeys.clear(); }

bool button::HasHotKey(int key) const { return std::find(hotKeys.begin(), hotKeys.end(), key) != hotKeys.end(); }

// The order of the tests sets the priority: a highlight wins unless the button is pressed, then
// disabled or shaded, then pressed. A frame the sprite lacks falls back to 0, so pressedFrame 1
// with a one-frame sprite shows frame 0.
int button::CurrentFrame() const {
  int frame = normalFrame;
  if ((flags & kWidgetHighlighted) && !(flags & kWidgetPressed)) {
    frame = kButtonHighlightFrame;
  } else if (flags & (kWidgetDisabled | kWidgetShaded)) {
    frame = disabledFrame;
  } else if (flags & kWidgetPressed) {
    frame = pressedFrame;
  }
  const int count = sprite ? sprite->FrameCount(0) : 0;
  if (frame < 0 || frame >= count) frame = 0;
  return frame;
}

// Kept apart from Draw so that textButton can paint the frame first and its caption over it.
void button::DrawButtonFrame() {
  Bitmap16Bit* target = BackBuffer();
  if (!sprite || !target) return;
  sprite->Draw(CurrentFrame(), 0, 0, sprite->GetWidth(), sprite->GetHeight(), *target, ScreenX(), ScreenY(), false);
}

void button::Draw() {
  if (!IsVisible()) return;
  DrawButtonFrame();
}

// Draw changes only the back buffer. Press and Release call this as well, so the new look shows at
// once, even while TrackPress holds control.
void button::CopyToScreen() {
  if (gWindowManager) gWindowManager->UpdateScreenRect(ScreenX(), ScreenY(), width, height);
}

int button::Press(uiEvent* event) {
  flags |= kWidgetPressed;
  PlayButtonClick();
  Draw();
  CopyToScreen();
  // Read before Produce is given the event, so nothing it writes there can alter what is
  // remembered.
  const int32_t remembered = event->flags & kRememberedFlags;
  Produce(event, kCommandPressed);
  pressFlags_ = remembered;
  gButtonRepeatTime = static_cast<uint32_t>(GetTickCount()) + kButtonRepeatDelay;
  return kEventAct;
}

int button::Release(uiEvent* event) {
  // Without a press there is nothing to end, so a stray release produces no command.
  if (!(flags & kWidgetPressed)) return kEventNotTaken;
  flags &= ~kWidgetPressed;
  Draw();
  CopyToScreen();
  Produce(event, closeKind == kButtonCloses ? kCommandClose : kCommandClicked);
  // The click reports the flags of its press: a shift bit set at the press survives if it is gone
  // by the release, and one that appears only at the release is dropped.
  event->flags = (event->flags & ~kRememberedFlags) | pressFlags_;
  pressFlags_ = 0;
  return kEventAct;
}

// Runs its own event loop until a mouse button goes up, and the caller gets one result for the
// whole gesture. Dragging off the button shows it released and dragging back presses it again.
// Other events taken from the queue meanwhile, such as keys, go to the mouse manager and no
// further.
int button::TrackPress(uiEvent* event) {
  Press(event);
  for (;;) {
    YieldToSystem();
    if (!gInputManager) return kEventTaken;
    uiEvent next = gInputManager->GetEvent();
    if (next.type == kEventNone) continue;
    if (gMouseManager) gMouseManager->Main(&next);
    if (next.type == kEventMouseMove) {
      const bool inside = ContainsPoint(next.pointerX(), next.pointerY());
      if (inside && !(flags & kWidgetPressed)) {
        // Press and Release rewrite the event they are given. A copy is used so that the commands
        // made by dragging in and out are thrown away and only the final release is reported.
        uiEvent discarded = next;
        Press(&discarded);
      } else if (!inside && (flags & kWidgetPressed)) {
        uiEvent discarded = next;
        Release(&discarded);
      }
    } else if (next.type == kEventLeftUp || next.type == kEventRightUp) {
      // The button went up while the pointer was outside, so the press ends without a click.
      if (!(flags & kWidgetPressed)) return kEventTaken;
      *event = next;
      return Release(event);
    }
  }
}

int button::HandleMessage(uiEvent* event) {
  // Comes before the other tests, so whichever event arrives first after the deadline ends the
  // press and is turned into its command. No timer runs: without an event the button stays down.
  if (style == kButtonStyleAutoRelease && (flags & kWidgetPressed) && TimeReached(gButtonRepeatTime)) {
    return Release(event);
  }
  if (!IsMouseSensitive() || IsFrozen()) return HandleWhileInert(event);
  const bool disabled = (flags & kWidgetDisabled) != 0;
  switch (event->type) {
    case kEventKeyDown:
    case kEventKeyUp:
      if (disabled) return kEventNotTaken;
      if (!IsVisible() || IsShaded()) return HandleCommonMessage(event);
      if (!HasHotKey(event->keySymbol())) return kEventNotTaken;
      return event->type == kEventKeyDown ? Press(event) : Release(event);
    case kEventRightDown:
      if (!IsVisible()) return HandleCommonMessage(event);
      if (!ContainsPoint(event->pointerX(), event->pointerY())) return kEventNotTaken;
      // Cleared before the help request is made, so no modifier or button bits from the press
      // remain. The disabled flag is not tested in this case, so a disabled button still offers
      // help.
      event->flags = 0;
      return ProduceHelpRequest(event);
    case kEventLeftDown:
      if (disabled) return kEventNotTaken;
      if (!IsVisible()) return HandleCommonMessage(event);
      if (IsShaded() || !ContainsPoint(event->pointerX(), event->pointerY())) return kEventNotTaken;
      return TrackPress(event);
    case kEventLeftUp:
      if (disabled) return kEventNotTaken;
      // TrackPress takes the release of its own press, so a button still down here was pressed
      // another way, such as by a hot key. The pointer's place is not tested.
      if (!IsVisible() || !(flags & kWidgetPressed)) return HandleCommonMessage(event);
      return Release(event);
    case kEventCommand:
      // Handled without a test of the disabled flag, so commands still reach a disabled button.
      return HandleCommand(event);
    default:
      break;
  }
  if (disabled) return kEventNotTaken;
  return HandleCommonMessage(event);
}

bool button::TakeCommand(uiEvent* event) {
  if (event->subtype == kCommandSetText) {
    SetCaption(reinterpret_cast<const char*>(event->value));
    return true;
  }
  return TakeSpriteCommand(sprite, *event);
}

// ---- textButton ----

textButton::textButton(int x, int y, int width, int height, int itemId, const char* spriteName, const char* text,
                       const char* fontName, int normalFrame, int pressedFrame, int closeKind, int hotKey, int style,
                       int textColour)
    : button(x, y, width, height, itemId, spriteName, normalFrame, pressedFrame, closeKind, hotKey, style),
      textColour(textColour) {
  SetCaption(text);
  if (fontName) captionFont = ResourceManager::GetFont(fontName);
}

textButton::textButton() = default;

textButton::~textButton() { ResourceManager::Release(captionFont); }

// The caption is drawn even when the button has no sprite, as only the font and the target are
// needed for it.
void textButton::Draw() {
  if (!IsVisible()) return;
  DrawButtonFrame();
  Bitmap16Bit* target = BackBuffer();
  if (!captionFont || !target) return;
  const bool pressed = (flags & kWidgetPressed) != 0;
  // The font colour two places on serves for disabled and shaded captions: 5 becomes 7.
  const int colour = (flags & (kWidgetDisabled | kWidgetShaded)) ? textColour + 2 : textColour;
  const int left = ScreenX() + (pressed ? 1 : 0);
  // Together with the line above, a press moves the caption one pixel right and one down: at
  // screen position 100, 50 the text box starts at 100, 49 when up and at 101, 50 when pressed.
  const int top = ScreenY() + (pressed ? 0 : -1);
  captionFont->DrawText(caption.c_str(), *target, left, top, width, height, colour, kAlignCentre | kAlignMiddle);
}

// ---- type_func_button ----

type_func_button::type_func_button(int x, int y, int width, int height, int itemId, const char* spriteName,
                                   Function function, int normalFrame, int pressedFrame)
    : button(x, y, width, height, itemId, spriteName, normalFrame, pressedFrame, kButtonNoClose, 0, 2),
      function(std::move(function)) {}

// Delegates with frame 0 as the normal frame and frame 1 as the pressed one.
type_func_button::type_func_button(const Placement& placement, int itemId, Function function)
    : type_func_button(placement.x, placement.y, placement.width, placement.height, itemId, placement.spriteName,
                       std::move(function), 0, 1) {}

// The base runs first because it may turn a mouse or key event into a command; the tests then look
// at the event as it left it. The function's answer replaces the base's. It can be called for
// presses as well as clicks, so it has to look at the subtype.
int type_func_button::HandleMessage(uiEvent* event) {
  const int answer = button::HandleMessage(event);
  if (answer != kEventTaken && IsMouseSensitive() && !IsFrozen() && event->type == kEventCommand &&
      IsAddressed(*event) && function) {
    // Set before the call so that the function can find the window the button belongs to.
    event->window = owner;
    return function(event);
  }
  return answer;
}

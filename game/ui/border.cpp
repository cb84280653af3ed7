/*
 * Turns mouse events on a rectangle into widget commands and, in the derived widgets, paints that
 * rectangle into the window manager's back buffer. The mouse logic sits in border::HandleMessage
 * alone; the derived widgets differ in how they draw and in which commands their TakeCommand
 * accepts. The kWidgetPressed flag ties a release to the press before it. The two picture widgets
 * get their picture from the resource manager and give it back when it is replaced or the widget
 * is destroyed.
 */
#include "game/ui/border.h"

#include "game/resources/bitmap16.h"
#include "game/resources/bitmap8.h"
#include "game/resources/resource_manager.h"
#include "game/ui/widget_palettes.h"
#include "game/ui/window_manager.h"

namespace {

// Null while there is no window manager; the Draw methods test for that and paint nothing.
Bitmap16Bit* Target() { return gWindowManager ? gWindowManager->GetBackBuffer() : nullptr; }

// The event's integer value carries a pointer, so the sender must keep the string alive while the
// event is handled. A value of 0 becomes null, which SetBitmap takes as no picture.
const char* NameFromValue(const uiEvent& event) { return reinterpret_cast<const char*>(event.value); }

}  // namespace

// ---- border ----

border::border(int x, int y, int width, int height, int itemId, int style) : widget(x, y, width, height, itemId, style) {}

border::border() = default;

void border::Draw() {}

// A disabled border leaves the left button to the common handling but still answers a right press
// with a help request. The OnClick hook is asked before each command is produced, and its true
// ends the handling; its arguments tell press from release and right button from left.
int border::HandleMessage(uiEvent* event) {
  if (!IsMouseSensitive() || IsFrozen()) return HandleWhileInert(event);
  const bool disabled = (flags & kWidgetDisabled) != 0;
  switch (event->type) {
    case kEventLeftDown:
      if (disabled) break;
      if (!ContainsPoint(event->pointerX(), event->pointerY())) return kEventNotTaken;
      // Set before the hook runs, so the release is matched to this press even when OnClick takes
      // it.
      flags |= kWidgetPressed;
      event->subtype = kCommandPressed;
      if (OnClick(true, false)) return kEventTaken;
      return Produce(event, kCommandPressed);
    case kEventRightDown:
      if (!ContainsPoint(event->pointerX(), event->pointerY())) return kEventNotTaken;
      // Replaces the whole word, so other flag bits the event came with are dropped.
      event->flags = kEventFromRightButton;
      event->subtype = kCommandHelp;
      if (OnClick(true, true)) return kEventTaken;
      return Produce(event, kCommandHelp);
    case kEventLeftUp:
    case kEventRightUp: {
      if (event->type == kEventLeftUp && disabled) break;
      // There is no position test here, so the pointer may have left the rectangle since the
      // press. Only a left press sets the flag, so the release of a right press on its own is not
      // taken.
      if ((flags & kWidgetPressed) == 0) return kEventNotTaken;
      flags &= ~kWidgetPressed;
      if (OnClick(false, event->type == kEventRightUp)) return kEventTaken;
      return Produce(event, kCommandClicked);
    }
    case kEventCommand:
      return HandleCommand(event);
    default:
      break;
  }
  return HandleCommonMessage(event);
}

// ---- coloredBorder ----

coloredBorder::coloredBorder(int x, int y, int width, int height, int itemId, int colour, int style)
    : border(x, y, width, height, itemId, style), colour(colour) {}

coloredBorder::coloredBorder() = default;

void coloredBorder::Draw() {
  if (Bitmap16Bit* target = Target()) {
    target->FillRect(ScreenX(), ScreenY(), width, height, static_cast<uint16_t>(colour));
  }
}

// ---- coloredBorderFrame ----

coloredBorderFrame::coloredBorderFrame(int x, int y, int width, int height, int itemId, int colour, int style)
    : border(x, y, width, height, itemId, style), colour(colour) {}

coloredBorderFrame::coloredBorderFrame() = default;

bool coloredBorderFrame::TakeCommand(uiEvent* event) {
  if (event->subtype == kCommandSetColour) {
    // Keeps the low 16 bits: 0x1F800 is stored as 0xF800.
    colour = static_cast<uint16_t>(event->value);
    return true;
  }
  if (event->subtype == kCommandTint) {
    tint = event->value != 0;
    return true;
  }
  return false;
}

void coloredBorderFrame::Draw() {
  Bitmap16Bit* target = Target();
  if (!target) return;
  if (tint) {
    target->TintRect(ScreenX(), ScreenY(), width, height, static_cast<uint16_t>(colour));
  } else {
    target->FrameRect(ScreenX(), ScreenY(), width, height, static_cast<uint16_t>(colour));
  }
}

// ---- bitmapBorder ----

bitmapBorder::bitmapBorder(int x, int y, int width, int height, int itemId, const char* pictureName, int style)
    : border(x, y, width, height, itemId, style) {
  if (pictureName) picture = ResourceManager::GetBitmap8(pictureName);
}

bitmapBorder::bitmapBorder() = default;

// Gives back the picture held at the end, whether it came from the constructor or from SetBitmap.
bitmapBorder::~bitmapBorder() { ResourceManager::Release(picture); }

bool bitmapBorder::TakeCommand(uiEvent* event) {
  switch (event->subtype) {
    case kCommandSetPalette:
      SetPalette(NameFromValue(*event));
      return true;
    case kCommandSetPicture:
      SetBitmap(NameFromValue(*event));
      return true;
    case kCommandSetPlayerColour:
      SetPlayerColor(static_cast<int>(event->value));
      return true;
    default:
      return false;
  }
}

void bitmapBorder::DrawInto(uint16_t* buffer, uint16_t colour) {
  // The buffer comes from the caller, so the window manager is not needed here as it is in Draw.
  if (!picture || !buffer) return;
  picture->FillMaskToScreen(0, 0, width, height, buffer, ScreenX(), ScreenY(), colour);
}

void bitmapBorder::Draw() {
  Bitmap16Bit* target = Target();
  if (!picture || !target) return;
  // Uses the widget's width and height, whereas bitmapBorder16 draws its picture at full size.
  picture->DrawToBitmap16(0, 0, width, height, *target, ScreenX(), ScreenY(), true);
}

// The picture's own height, which may differ from the widget's height field that Draw uses.
int bitmapBorder::GetHeight() { return picture ? picture->GetHeight() : 0; }

int bitmapBorder::GetWidth() { return picture ? picture->GetWidth() : 0; }

// Both branches assign the pointer after the release, so it cannot go on pointing at the old
// picture.
void bitmapBorder::SetBitmap(const char* name) {
  ResourceManager::Release(picture);
  picture = name ? ResourceManager::GetBitmap8(name) : nullptr;
}

void bitmapBorder::SetPlayerColor(int player) { SetPicturePlayerColors(picture, player); }

void bitmapBorder::SetPalette(const char* name) { SetPicturePalette(picture, name); }

// ---- bitmapBorder16 ----

bitmapBorder16::bitmapBorder16(int x, int y, int width, int height, int itemId, const char* pictureName, int style)
    : border(x, y, width, height, itemId, style) {
  if (pictureName) picture = ResourceManager::GetBitmap16(pictureName);
}

bitmapBorder16::bitmapBorder16() = default;

bitmapBorder16::~bitmapBorder16() { ResourceManager::Release(picture); }

bool bitmapBorder16::TakeCommand(uiEvent* event) {
  // A 16-bit picture has no palette to replace; true still marks the command as dealt with.
  if (event->subtype == kCommandSetPalette) return true;
  if (event->subtype == kCommandSetPicture) {
    SetBitmap(NameFromValue(*event));
    return true;
  }
  return false;
}

void bitmapBorder16::Draw() {
  Bitmap16Bit* target = Target();
  if (!picture || !target) return;
  // The size comes from the picture, so the widget's width and height cut nothing off.
  picture->DrawToBitmap(0, 0, picture->GetWidth(), picture->GetHeight(), *target, ScreenX(), ScreenY(), false);
}

void bitmapBorder16::DrawAtScreenPosition() {
  Bitmap16Bit* target = Target();
  if (!picture || !target) return;
  // Passes x and y directly where Draw passes ScreenX() and ScreenY().
  picture->DrawToBitmap(0, 0, picture->GetWidth(), picture->GetHeight(), *target, x, y, false);
}

int bitmapBorder16::GetHeight() { return picture ? picture->GetHeight() : 0; }

int bitmapBorder16::GetWidth() { return picture ? picture->GetWidth() : 0; }

void bitmapBorder16::SetBitmap(const char* name) {
  ResourceManager::Release(picture);
  picture = name ? ResourceManager::GetBitmap16(name) : nullptr;
}

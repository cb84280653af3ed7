// The hot spot, the picture widgets and the name field of the set-up
// screens.
#include "game/menus/setup_widgets.h"

#include "game/menus/selection_window.h"
#include "game/resources/bitmap8.h"
#include "game/resources/sprite.h"
#include "game/shell/base_manager.h"
#include "game/shell/key_symbols.h"
#include "game/state/player.h"
#include "game/ui/hero_window.h"
#include "game/ui/window_manager.h"

namespace {

// Provides an undrawn region that turns mouse events into commands, widgets that paint a borrowed
// picture into the back buffer, and a name field that reports to the set-up window. The region
// remembers a left press in its flags until the release arrives. The name field finishes through
// Commit, whether by Enter or by loss of focus, and the window's answer to that can call back into
// the field.
constexpr int kNameColour = 1;

}  // namespace

CHotspotWidget::CHotspotWidget(int x, int y, int width, int height, int itemId) : widget(x, y, width, height, itemId, 0) {}

int CHotspotWidget::HandleMessage(uiEvent* event) {
  if (!IsMouseSensitive() || IsFrozen()) return HandleCommonMessage(event);
  switch (event->type) {
    case kEventLeftDown:
    case kEventRightDown: {
      const bool right = event->type == kEventRightDown;
      // A disabled spot ignores the left button but still answers the right one, so help stays
      // available for it.
      if (!right && (flags & kWidgetDisabled)) return HandleCommonMessage(event);
      if (!ContainsPoint(event->pointerX(), event->pointerY())) return kEventNotTaken;
      if (right) {
        event->flags = kEventFromRightButton;
        event->subtype = kCommandHelp;
      } else {
        flags |= kWidgetPressed;
        event->subtype = kCommandPressed;
      }
      event->type = kEventCommand;
      event->itemId = itemId;
      return kEventAct;
    }
    case kEventLeftUp:
    case kEventRightUp:
      if (event->type == kEventLeftUp && (flags & kWidgetDisabled)) return HandleCommonMessage(event);
      // The pressed flag decides here, not the pointer, so a left press inside followed by a
      // release elsewhere still counts as a click.
      if (!(flags & kWidgetPressed)) return kEventNotTaken;
      flags &= ~kWidgetPressed;
      event->type = kEventCommand;
      event->subtype = kCommandClicked;
      event->itemId = itemId;
      return kEventAct;
    default: return HandleCommonMessage(event);
  }
}

void CHotspotWidget::DrawInto(uint16_t*, uint16_t) {}
void CHotspotWidget::Draw() {}

CSpriteWidget::CSpriteWidget(int x, int y, int width, int height, CSprite* shown, int shownFrame)
    : widget(x, y, width, height, -1, 0), sprite(shown) {
  // The modulo is skipped for an empty group, where it would divide by zero. C++ keeps the sign of
  // the dividend, hence the correction: with 10 frames, 12 becomes 2, and -3 stays -3 until 10 is
  // added, giving 7.
  const int frames = sprite ? sprite->FrameCount(0) : 0;
  if (frames > 0) {
    frame = shownFrame % frames;
    if (frame < 0) frame += frames;
  }
}

void CSpriteWidget::Draw() {
  Bitmap16Bit* back = BackBuffer();
  if (!back || !sprite || sprite->FrameCount(0) <= 0) return;
  sprite->DrawFrame(0, frame, 0, 0, width, height, *back, ScreenX(), ScreenY(), false, false);
}

CBitmapWidget::CBitmapWidget(int x, int y, int width, int height, Bitmap816* shown)
    : widget(x, y, width, height, -1, 0), picture(shown) {}

void CBitmapWidget::Draw() {
  Bitmap16Bit* back = BackBuffer();
  if (!back || !picture) return;
  // Draws by the picture's own size; the widget's width and height do not clip it.
  picture->DrawToBitmap16(0, 0, picture->GetWidth(), picture->GetHeight(), *back, ScreenX(), ScreenY(), true);
}

CEnterNameEdit::CEnterNameEdit(int x, int y, int width, int height, int itemId)
    : textEntryWidget(x, y, width, height, kPlayerNameLength, "", "smalfont.fnt", kNameColour, 0, nullptr, 0, itemId, 0, 0,
                      0, 0) {}

// The text is handed over before the base class drops the focus.
void CEnterNameEdit::LoseFocus() {
  Commit();
  textEntryWidget::LoseFocus();
}

// Enter is taken here and does not reach the base class; other keys, and Enter in an inactive
// field, do.
int CEnterNameEdit::HandleKey(uiEvent* event) {
  if (IsActive() && event->type == kEventKeyDown &&
      (event->keySymbol() == kKeyReturn || event->keySymbol() == kKeyKeypadEnter)) {
    Commit();
    return kEventTaken;
  }
  return textEntryWidget::HandleKey(event);
}

void CEnterNameEdit::Commit() {
  // Committing clears the window's focus, which asks the field to lose it
  // again: that second call finds the field hidden.
  if (committing_ || !IsVisible()) return;
  committing_ = true;
  Hide();
  // Under any other kind of owner the field is still hidden, but the text goes nowhere.
  if (auto* window = dynamic_cast<TSingleSelectionWindow*>(owner)) {
    // The item ids run by colour, so the field numbered kSlotNameEditFirst + 3 names the player of
    // colour 3.
    window->SetSlotPlayerName(itemId - kSlotNameEditFirst, GetText());
  }
  committing_ = false;
}

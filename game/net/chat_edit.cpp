/*
 * Turns key presses into chat: the typed line is handed to SendText for one colour or for
 * everyone, then the field is emptied and redrawn. SendToAll goes through the virtual
 * SendToPlayer, so the in-game field needs only that one override to fall asleep after either kind
 * of send. Sleep and Activate keep chatActive, the widget flags, the active state and the window's
 * focus in step.
 */
#include "game/net/chat_edit.h"

#include "game/shell/base_manager.h"
#include "game/shell/key_symbols.h"
#include "game/shell/ui_event.h"
#include "game/ui/hero_window.h"
#include "game/ui/window_manager.h"

namespace {

// F1-F8 name the colours 0-7.
constexpr int kFirstColourKey = kKeyF1;
constexpr int kColourKeys = 8;

}  // namespace

int CChatEdit::HandleKey(uiEvent* event) {
  if (!IsActive() || IsPassedKey(*event)) return kEventNotTaken;
  const int key = event->keySymbol();
  if (key == kKeyReturn) {
    SendToAll();
  } else if (key == kKeyEscape) {
    ClearText();
  } else if (key >= kFirstColourKey && key < kFirstColourKey + kColourKeys) {
    SendToPlayer(key - kFirstColourKey);
  } else {
    textEntryWidget::HandleKey(event);
    DrawToScreen();
  }
  return kEventTaken;
}

bool CChatEdit::IsEndKey(const uiEvent&) { return false; }

void CChatEdit::DrawToScreen() {
  Draw();
  if (gWindowManager && IsVisible()) gWindowManager->UpdateScreenRect(ScreenX(), ScreenY(), width, height);
}

int CChatEdit::SendToAll() { return SendToPlayer(kChatToEveryone); }

int CChatEdit::SendToPlayer(int colour) {
  if (HasText()) {
    // SendText gets a copy, so the line stays the same even if the field's text changes during the
    // call.
    const std::string line = text;
    SendText(line, colour);
  }
  SetText("");
  DrawToScreen();
  return 1;
}

int CChatEdit::ClearText() {
  SetText("");
  DrawToScreen();
  return 1;
}

CGameChatEdit::CGameChatEdit(int x, int y, int width, int height, int maxLength, const char* fontName, int colour,
                             int alignment, const char* pictureName, int itemId, int marginX, int marginY)
    : CChatEdit(x, y, width, height, maxLength, nullptr, fontName, colour, alignment, pictureName, 0, itemId, 0,
                kTextEntryInsetMargins, marginX, marginY) {
  flags &= static_cast<uint16_t>(~(kWidgetVisible | kWidgetMouseSensitive));
}

int CGameChatEdit::HandleMessage(uiEvent* event) {
  if (!chatActive && event->type == kEventKeyDown) return HandleKey(event);
  return CChatEdit::HandleMessage(event);
}

int CGameChatEdit::HandleKey(uiEvent* event) {
  if (chatActive) return CChatEdit::HandleKey(event);
  if (event->type != kEventKeyDown || event->keySymbol() != kKeyTab) return kEventNotTaken;
  Activate();
  return kEventTaken;
}

void CGameChatEdit::Sleep() {
  chatActive = 0;
  // The focus is given up only when this field holds it, so another widget's focus is left alone.
  if (owner && owner->GetFocus() == itemId) owner->SetFocus(-1);
  SetActive(false);
  flags &= static_cast<uint16_t>(~(kWidgetVisible | kWidgetMouseSensitive));
}

int CGameChatEdit::SendToPlayer(int colour) {
  CChatEdit::SendToPlayer(colour);
  Deactivate();
  return 1;
}

int CGameChatEdit::ClearText() {
  // Unlike the base version this draws nothing, since Deactivate has already hidden the field.
  Deactivate();
  SetText("");
  return 1;
}

void CGameChatEdit::Deactivate() { Sleep(); }

void CGameChatEdit::Activate() {
  chatActive = 1;
  // The visible flag has to be set before DrawToScreen below, which copies only a visible field to
  // the display.
  flags |= kWidgetVisible | kWidgetMouseSensitive;
  SetActive(true);
  if (owner) owner->SetFocus(itemId);
  DrawToScreen();
}

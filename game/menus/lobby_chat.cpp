/*
 * Builds, fills, shows and hides the chat panel of the network lobby. The chat log owns the lines
 * and the scroll line; RefreshChat copies both into the text area and the slider, and the slider's
 * callback writes a new line back to the log and refreshes again. Typed lines leave through the
 * window's SendChat. The panel is built once with its controls hidden, and showing or hiding it
 * afterwards only switches widget flags, the toggle's caption and the focus.
 */
#include "game/menus/lobby_chat.h"

#include "game/menus/selection_window.h"
#include "game/net/chat_log.h"
#include "game/net/net_globals.h"
#include "game/resources/font.h"
#include "game/resources/text_tables.h"
#include "game/shell/base_manager.h"
#include "game/shell/display.h"
#include "game/shell/key_symbols.h"
#include "game/shell/ui_event.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cstdint>

namespace {

const char* const kChatFont = "smalfont.fnt";
constexpr int kTintedStyle = 2048;
// The first rows shown while the panel is built.
constexpr int kFirstRows = 5;
// The knob starts below the slider's first arrow.
constexpr int kKnobStart = 16;

}  // namespace

// --- The text area ---

void CChatWidget::CChatSave::Capture(const widget& under) {
  Bitmap16Bit* back = BackBuffer();
  // Without a back buffer captured stays false, so the next Draw tries again.
  if (!back) return;
  CopyFromBitmap(*back, under.ScreenX(), under.ScreenY());
  captured = true;
}

void CChatWidget::CChatSave::Restore(const widget& over) {
  Bitmap16Bit* back = BackBuffer();
  if (!back) return;
  DrawToBitmap(0, 0, GetWidth(), GetHeight(), *back, over.ScreenX(), over.ScreenY(), false);
}

CChatWidget::CChatWidget(int x, int y, int width, int height, int itemId)
    : textWidget(x, y, width, height, nullptr, kChatFont, 13, itemId, kAlignBottom, 0),
      save(std::make_unique<CChatSave>(width, height)) {}

void CChatWidget::Draw() {
  if (!IsVisible()) return;
  // The first visible drawing saves the background before any text covers it, so what lies beneath
  // must be drawn before this widget. Later drawings put it back first.
  if (save->captured) {
    save->Restore(*this);
  } else {
    save->Capture(*this);
  }
  textWidget::Draw();
}

// --- The slider ---

void CChatSlider::Reset(int newCount) {
  // At least 1, which keeps the range 0 to count - 1 in SetPosition valid for an empty log.
  count = std::max(newCount, 1);
  if (position > count) position = count;
}

void CChatSlider::SetPosition(int newPosition) {
  newPosition = std::clamp(newPosition, 0, count - 1);
  previousPosition = newPosition;
  position = newPosition;
  // Multiplied in 64 bits so that the product cannot overflow. With travel 100, count 11 and
  // position 5 the knob sits at 5 * 100 / 10 + 16 = 66. A count of 1 would divide by zero, so it
  // takes the start place.
  knobOffset = count > 1 ? static_cast<int32_t>(static_cast<int64_t>(newPosition) * travel / (count - 1)) + kKnobStart
                         : kKnobStart;
}

void OnChatSliderMoved(int line, heroWindow*) {
  // The log must hold the new line first, since RefreshChat sets the slider from the log.
  gChatLog.SetScrollLine(line);
  if (gSelectionState.window) gSelectionState.window->RefreshChat();
}

// --- The input line ---

CSingleSelectionChatEdit::CSingleSelectionChatEdit(int x, int y, int width, int height, int itemId)
    : CChatEdit(x, y, width, height, kChatLength, nullptr, kChatFont, 1, 0, "ircentry.pcx", 0, itemId, 0,
                kTextEntryInsetMargins, 4, 2) {}

bool CSingleSelectionChatEdit::IsPassedKey(const uiEvent& event) const {
  switch (event.keySymbol()) {
    // Tab is the hot key of the panel's own toggle.
    case kKeyTab:
    case kKeyEscape:
    case kKeyUp:
    case kKeyDown:
    case kKeyPageUp:
    case kKeyPageDown:
      return true;
    default:
      return false;
  }
}

void CSingleSelectionChatEdit::SendText(const std::string& line, int) {
  // -1 addresses the whole lobby.
  if (gSelectionState.window) gSelectionState.window->SendChat(-1, line);
}

// --- The panel on the selection window ---

void TSingleSelectionWindow::BuildChatPanel() {
  // The slider's track picture goes in first, so that it lies under the
  // slider.
  Own(new bitmapBorder(728, 108, 19, 167, -1, "selslide.pcx", kTintedStyle));
  chatText = Own(new CChatWidget(417, 108, 313, 149, kLobbyChatText));
  chatSlider = Own(new CChatSlider(731, 108, 16, 147, kLobbyChatSlider, 1, OnChatSliderMoved, 1, 1, false));
  chatInput = Own(new CSingleSelectionChatEdit(416, 257, 331, 18, kLobbyChatInput));
  Own(new bitmapBorder(412, 282, 340, 114, kLobbyChatFrame, "CHATPLUG.pcx", kTintedStyle));
  chatNames[0] = Own(new textWidget(419, 287, 156, 103, nullptr, kChatFont, 1, kLobbyChatNames, 0, 0));
  chatNames[1] = Own(new textWidget(584, 287, 156, 103, nullptr, kChatFont, 1, kLobbyChatNames, 0, 0));
  for (widget* w : {static_cast<widget*>(chatText), static_cast<widget*>(chatSlider),
                    static_cast<widget*>(chatInput), static_cast<widget*>(chatNames[0]),
                    static_cast<widget*>(chatNames[1])}) {
    w->flags &= static_cast<uint16_t>(~(kWidgetVisible | kWidgetMouseSensitive));
  }
  chatSlider->Reset(1);
  chatSlider->SetPosition(0);
  gChatLog.ShowInWidget(chatText, false, kFirstRows);
  gChatLog.SetScrollLine(-1);
}

void TSingleSelectionWindow::RefreshChat() {
  if (!gNetGameActive || !chatText || !chatSlider) return;
  gChatLog.ShowInWidget(chatText, false, kLobbyChatRows);
  // The count goes in before the position, which is clamped against it. A scroll line of -1
  // becomes position 0.
  chatSlider->Reset(gChatLog.LineCount());
  chatSlider->SetPosition(std::max(gChatLog.ScrollLine(), 0));
  // Text and slider are kept current even while the panel is hidden; only the drawing is left out.
  if (!chatPanelShown || !IsOpen()) return;
  Redraw(false, kLobbyChatText, kLobbyChatText);
  Redraw(false, kLobbyChatSlider, kLobbyChatSlider);
  if (gWindowManager) {
    gWindowManager->UpdateScreenRect(chatText->ScreenX(), chatText->ScreenY(), chatText->width, chatText->height);
    // Widened to cover the track picture, which starts 3 pixels left of the slider (728 against
    // 731) and is 20 taller (167 against 147).
    gWindowManager->UpdateScreenRect(chatSlider->ScreenX() - 3, chatSlider->ScreenY(), chatSlider->width + 3,
                                     chatSlider->height + 20);
  }
}

void TSingleSelectionWindow::UpdatePlayerNames() {
  for (int list = 0; list < 2; ++list) {
    if (!chatNames[list]) continue;
    std::string names;
    // The first list shows slots 0-3, the second 4-7; a net id of 0 marks a free slot.
    for (int n = 4 * list; n < 4 * list + 4; ++n) {
      const playerSlot& record = slots.players[n];
      if (record.netId == 0) continue;
      names += record.name + "\n";
    }
    chatNames[list]->SetText(names.c_str());
  }
}

void TSingleSelectionWindow::ShowChatPanel(bool redraw) {
  if (!chatText) return;
  const std::string caption = GeneralTextOrEmpty(kTextChatPanelShown);
  // The command carries a bare pointer to the caption, so the string is held in a local until the
  // call has returned.
  SendCommand(kEventCommand, kCommandSetText, kLobbyChatToggle, reinterpret_cast<intptr_t>(caption.c_str()));
  ClearWidgetFlags(kLobbyChatCovered, kWidgetVisible);
  for (int id : {kLobbyChatFrame, kLobbyChatInput, kLobbyChatSlider}) {
    SetWidgetFlags(id, kWidgetVisible | kWidgetMouseSensitive);
  }
  // While the host's list arrives the text area stays hidden.
  if (!receiving) chatText->flags |= kWidgetVisible | kWidgetMouseSensitive;
  UpdatePlayerNames();
  // Both lists share one item id, so their flags are set through the pointers.
  for (textWidget* names : chatNames) names->flags |= kWidgetVisible;
  chatPanelShown = true;
  SetFocus(kLobbyChatInput);
  if (redraw) RedrawAll();
}

void TSingleSelectionWindow::HideChatPanel(bool redraw) {
  if (!chatText) return;
  const std::string caption = GeneralTextOrEmpty(kTextChatPanelHidden);
  SendCommand(kEventCommand, kCommandSetText, kLobbyChatToggle, reinterpret_cast<intptr_t>(caption.c_str()));
  SetWidgetFlags(kLobbyChatCovered, kWidgetVisible);
  for (int id : {kLobbyChatFrame, kLobbyChatInput, kLobbyChatSlider}) {
    ClearWidgetFlags(id, kWidgetVisible | kWidgetMouseSensitive);
  }
  chatText->flags &= static_cast<uint16_t>(~(kWidgetVisible | kWidgetMouseSensitive));
  for (textWidget* names : chatNames) names->flags &= static_cast<uint16_t>(~kWidgetVisible);
  SetFocus(-1);
  chatPanelShown = false;
  if (redraw) RedrawAll();
}

void TSingleSelectionWindow::ShowChatText(bool shown) {
  // Changes flags only and draws nothing. With the panel hidden there is nothing to do, since
  // ShowChatPanel itself looks at receiving when it sets the text area's flags.
  if (!chatText || !chatPanelShown) return;
  if (shown) {
    chatText->flags |= kWidgetVisible | kWidgetMouseSensitive;
  } else {
    chatText->flags &= static_cast<uint16_t>(~(kWidgetVisible | kWidgetMouseSensitive));
  }
}

void TSingleSelectionWindow::ToggleChatPanel() {
  if (!gNetGameActive || receiving || !chatText) return;
  if (chatPanelShown) {
    HideChatPanel(true);
  } else {
    ShowChatPanel(true);
  }
}

// The lobby's chat panel on the selection window of a network game: the
// text area that shows the chat log over its own picture, the slider that
// scrolls it, the input line and the two name lists; the window's toggle
// (item 128, Tab) switches between the panel and what it covers.
#pragma once

#include "game/net/chat_edit.h"
#include "game/resources/bitmap16.h"
#include "game/ui/slider.h"
#include "game/ui/text_widget.h"

#include <memory>
#include <string>

// Item ids of the panel.
enum : int {
  kLobbyChatToggle = 128,
  kLobbyChatText = 176,
  kLobbyChatInput = 177,
  kLobbyChatFrame = 178,
  kLobbyChatNames = 179,
  kLobbyChatSlider = 275,
  // The window's control that the panel covers.
  kLobbyChatCovered = 104,
};
// The text area's rows and the panel's general texts.
inline constexpr int kLobbyChatRows = 9;
inline constexpr int kTextChatPanelShown = 532;
inline constexpr int kTextChatPanelHidden = 533;

// The text area: every drawing starts from the picture that lay under it
// before its first one, so no older text shows through.
class CChatWidget : public textWidget {
 public:
  class CChatSave : public Bitmap16Bit {
   public:
    CChatSave(int width, int height) : Bitmap16Bit(width, height) {}
    // Takes the back buffer under the widget once; later calls put it back.
    void Capture(const widget& under);
    void Restore(const widget& over);
    bool captured = false;
  };

  CChatWidget(int x, int y, int width, int height, int itemId);
  void Draw() override;

  std::unique_ptr<CChatSave> save;
};

// The chat's slider: a new count keeps the position (above the count it
// comes down to it), and the knob sits at p x track / (n - 1) + 16.
class CChatSlider : public slider {
 public:
  using slider::slider;
  void Reset(int count) override;
  void SetPosition(int position) override;
};

// The lobby's input line: its lines go to every machine of the lobby;
// Escape, Tab (the panel's toggle) and the list keys are the window's.
class CSingleSelectionChatEdit : public CChatEdit {
 public:
  CSingleSelectionChatEdit(int x, int y, int width, int height, int itemId);
  bool IsPassedKey(const uiEvent& event) const override;
  void SendText(const std::string& line, int colour) override;
};

// The slider's callback: the log's scroll line, and the display refreshed.
void OnChatSliderMoved(int line, heroWindow* owner);

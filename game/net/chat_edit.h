// The chat entry fields. CChatEdit is a text field that sends its line:
// Enter to every player, F1-F8 to the player of one colour, Escape clears
// it; each screen's field sends through its own SendText. CGameChatEdit is
// the in-game field (adventure map, battle, hero exchange): it sleeps until
// Tab wakes it and goes back to sleep once its line is sent or cleared,
// leaving every other key to the screen meanwhile.
#pragma once

#include "game/ui/text_entry_widget.h"

#include <string>

// SendText's colour for every player.
inline constexpr int kChatToEveryone = 127;
// The room of a chat field's line.
inline constexpr int kChatLength = 127;

class CChatEdit : public textEntryWidget {
 public:
  using textEntryWidget::textEntryWidget;

  // Enter, Escape and F1-F8 as above, any other key edits the line; every
  // key is taken except those the field passes on (IsPassedKey) and all
  // keys while the field does not take keys.
  int HandleKey(uiEvent* event) override;
  // No key ends the editing: Tab, Enter and Escape are the field's own.
  bool IsEndKey(const uiEvent& event) override;

  // Draws the field and copies it to the display.
  virtual void DrawToScreen();
  // The line to everyone, or to the player of a colour 0-7; the field is
  // emptied either way. 1.
  virtual int SendToAll();
  virtual int SendToPlayer(int colour);
  // Empties the field. 1.
  virtual int ClearText();
  virtual bool HasText() const { return !text.empty(); }
  // Sends the typed line to the colour (kChatToEveryone: all).
  virtual void SendText(const std::string& line, int colour) = 0;
  // Keys the field leaves to its window.
  virtual bool IsPassedKey(const uiEvent& event) const {
    (void)event;
    return false;
  }
};

class CGameChatEdit : public CChatEdit {
 public:
  // Hidden and asleep at first.
  CGameChatEdit(int x, int y, int width, int height, int maxLength, const char* fontName, int colour,
                int alignment, const char* pictureName, int itemId, int marginX, int marginY);

  // Asleep, the field still sees the keys (hidden as it is): Tab wakes it.
  int HandleMessage(uiEvent* event) override;
  // Awake: as CChatEdit. Asleep: Tab wakes the field and is taken; any
  // other key is left to the screen.
  int HandleKey(uiEvent* event) override;
  // Sends as CChatEdit, then puts the field to sleep.
  int SendToPlayer(int colour) override;
  // Puts the field to sleep (Deactivate), then empties it.
  int ClearText() override;
  // Puts the field to sleep and hides it; a screen redraws what lay under it.
  virtual void Deactivate();
  // Wakes the field: shown, taking keys, the window's focus.
  virtual void Activate();

  bool IsChatActive() const { return chatActive != 0; }

 protected:
  // Asleep, not taking keys, without the focus, hidden.
  void Sleep();

  uint8_t chatActive = 0;
};

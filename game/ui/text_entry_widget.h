// The one-line editable text field: player names, saved-game names,
// network addresses and chat lines. A textWidget with a caret, a maximum
// length, an optional background picture or a copy of the screen under it,
// emacs-style control keys, and copy, cut and paste through the X
// selections. The field with its window's keyboard focus is the active one
// and takes the keys; Tab, Enter and Escape are always left to the window.
//
// The field's text is in the fonts' one-byte code page (Latin-1); the
// selections carry UTF-8, converted on the way in and out.
#pragma once

#include "game/resources/bitmap16.h"
#include "game/ui/text_widget.h"

#include <cstdint>
#include <string>

class Bitmap816;

// A copy of the screen under a text field, taken before the first drawing
// so that each redraw can start from it.
class CTextEntrySave : public Bitmap16Bit {
 public:
  CTextEntrySave(int width, int height) : Bitmap16Bit(width, height) {}
  bool valid = false;
};

// The margin kind that insets the text box by the margins.
inline constexpr int kTextEntryInsetMargins = 4;
// The colour of a shaded field's text.
inline constexpr int kTextEntryShadedColour = 3;

class textEntryWidget : public textWidget {
 public:
  // The text always stays shorter than maxLength. pictureName may be null.
  // Margin kind 4 makes the text box (x + marginX, y + marginY, width -
  // 2 x marginX, height - 2 x marginY); any other kind the widget's box.
  // The caret starts at the end of the text; not active, not live.
  textEntryWidget(int x, int y, int width, int height, int maxLength, const char* text, const char* fontName,
                  int colour, int alignment, const char* pictureName, int unused1, int itemId, int unused2,
                  int marginKind, int marginX, int marginY);
  ~textEntryWidget() override;

  int HandleMessage(uiEvent* event) override;
  // Commands 3, 7 and 51 set the text, give it (in the event's value) and
  // set the maximum length.
  bool TakeCommand(uiEvent* event) override;
  // A left press makes the field the window's focus, then goes on as 512/12.
  bool OnClick(bool pressed, bool rightButton) override;
  void Draw() override;
  void DrawShaded() override;  // nothing
  void GainFocus() override;   // SetActive(true)
  void LoseFocus() override;   // SetActive(false)
  // Replaces the text; the caret goes to its end.
  void SetText(const char* text) override;

  // A live field redraws itself and copies itself to the display.
  virtual void SetActive(bool on);
  // Editing and typing; answers 2 with the event rewritten into 512/12
  // for every key it takes, 0 for the rest.
  virtual int HandleKey(uiEvent* event);
  // Tab, Enter and Escape.
  virtual bool IsEndKey(const uiEvent& event);
  // Sets the live flag; with on, and neither picture nor saved pixels,
  // prepares the copy of the screen under the field.
  virtual void SetSaveBackground(bool on);
  // Captures the back buffer under the field into the saved pixels.
  virtual void SaveBackground();

  // The character a key types (after inputManager::TranslateKeyToChar), or
  // 0: the braces, control codes and characters outside the fonts' code
  // page type nothing; keypad digits type digits.
  static int TranslateKey(const uiEvent& event);

  bool IsActive() const { return active; }
  int GetCaret() const { return caret; }
  int GetMaxLength() const { return maxLength; }

  Bitmap816* picture = nullptr;
  CTextEntrySave* saved = nullptr;
  uint16_t caret = 0;
  int16_t maxLength = 0;
  int16_t innerWidth = 0;
  int16_t innerHeight = 0;
  int16_t innerX = 0;
  int16_t innerY = 0;
  int16_t lineLimit = 1;
  int16_t margins = 0;
  int16_t scrollOffset = 0;
  bool active = false;
  bool live = false;

 private:
  // Draws and copies the field to the display when live.
  void ShowChange();
  // 512/64: the field it names becomes active, every other field of the
  // window inactive.
  int HandleActivation(uiEvent* event);
};

// The field's text (the fonts' code page) as UTF-8 for the selections.
std::string ClipboardTextFromField(const std::string& text);
// UTF-8 from a selection in the fonts' code page, keeping only what could
// be typed into a field (no control codes, line breaks or braces, nothing
// outside the code page).
std::string FieldTextFromClipboard(const char* utf8);

// Buttons: a push button drawn from frames of group 0 of a DEF sprite, a
// button with a text caption and a button that calls a function. A button
// plays the click sample and shows its pressed frame while the left button
// is held on it, answers its hot keys (press on key down, click on key up)
// and reports 512/12 on the press and 512/13 (or 512/10 for a closing
// button) on the release.
#pragma once

#include "game/ui/widget.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CSprite;
class font;

// Close kinds: a closing button's release is 512/10, which ends the modal
// loop with the button's item id.
inline constexpr int kButtonNoClose = 0;
inline constexpr int kButtonCloses = 1;
// The style the game's windows give their buttons.
inline constexpr int kButtonStyle = 2;
// The style of a button that releases itself kButtonRepeatDelay ms after
// its press, on the next event it sees.
inline constexpr int kButtonStyleAutoRelease = 4096;
inline constexpr uint32_t kButtonRepeatDelay = 60;
// Frame shown while highlighted (and not pressed).
inline constexpr int kButtonHighlightFrame = 3;
// Channel group and volume of the click.
inline constexpr int kButtonClickGroup = 2;
inline constexpr int kButtonClickVolume = 64;
// The click of a pressed button ("button.wav" at volume 64, once, group 2),
// played even while effects are off; nothing without the sample.
void PlayButtonClick();

// Tick at which an auto-release button lets go; every press sets it to
// now + 60 ms.
extern uint32_t gButtonRepeatTime;

class button : public widget {
 public:
  // The hot key (0: none) is appended to the list unchanged; disabled frame 2.
  button(int x, int y, int width, int height, int itemId, const char* spriteName, int normalFrame, int pressedFrame,
         int closeKind, int hotKey, int style);
  // No sprite, frames 0, 0 and 2, no keys, empty caption.
  button();
  ~button() override;

  int HandleMessage(uiEvent* event) override;
  // Commands 3, 9, 10 and 13 set the caption, sprite, palette and player
  // colours.
  bool TakeCommand(uiEvent* event) override;
  void Draw() override;
  int GetHeight() override;  // the sprite's (0 without one)
  int GetWidth() override;

  // Press: pressed bit, click sound, redraw and screen copy, the event
  // becomes 512/12; answers 2. Release: 0 when not pressed, else redraw and
  // screen copy, the event becomes 512/13 (512/10 for a closing button)
  // with the press's shift/right-button bits; answers 2.
  int Press(uiEvent* event);
  int Release(uiEvent* event);

  void SetPlayerColor(int player);
  void SetPalette(const char* name);
  // Releases the old sprite and gets the named one.
  void SetSprite(const char* name);
  void SetCaption(const char* caption);
  const std::string& GetCaption() const { return caption; }
  void AddHotKey(int key);
  // Removes every occurrence of the key.
  void RemoveHotKey(int key);
  void ClearHotKeys();
  bool HasHotKey(int key) const;

  // The frame Draw shows for the current flags (checked against the sprite).
  int CurrentFrame() const;

  CSprite* sprite = nullptr;
  int32_t normalFrame = 0;
  int32_t pressedFrame = 0;
  int32_t disabledFrame = 2;
  uint8_t closeKind = kButtonNoClose;
  std::vector<int32_t> hotKeys;
  std::string caption;

 protected:
  // Draws the frame for the state (no caption).
  void DrawButtonFrame();
  // Copies the button's rectangle from the back buffer to the display.
  void CopyToScreen();

 private:
  // Follows the mouse after a left press until a release arrives.
  int TrackPress(uiEvent* event);

  int32_t pressFlags_ = 0;
};

// A button with a caption, centred in the button in the text colour
// (colour + 2 when disabled or shaded), moved one pixel right and down
// while pressed.
class textButton : public button {
 public:
  textButton(int x, int y, int width, int height, int itemId, const char* spriteName, const char* caption,
             const char* fontName, int normalFrame, int pressedFrame, int closeKind, int hotKey, int style,
             int textColour);
  textButton();
  ~textButton() override;

  void Draw() override;

  font* captionFont = nullptr;
  int32_t textColour = 0;
};

// A button whose presses, clicks and commands also go to a function, with
// the owner as the event's target window; the function's answer becomes
// the button's.
class type_func_button : public button {
 public:
  using Function = std::function<int(uiEvent*)>;
  struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    const char* spriteName = nullptr;
  };

  // Close kind 0, hot key 0, style 2.
  type_func_button(int x, int y, int width, int height, int itemId, const char* spriteName, Function function,
                   int normalFrame, int pressedFrame);
  // Frames 0 and 1.
  type_func_button(const Placement& placement, int itemId, Function function);

  int HandleMessage(uiEvent* event) override;

  Function function;
};

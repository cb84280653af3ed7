// The picture buttons in the table's top-right corner (give up or deal,
// and help): pictures drawn into the table buffer and tracked by the
// window's mouse handling, not GTK widgets. Also the choice of the mouse
// pointer over the table.
#pragma once

#include "cards/framework/grv_geometry.h"

#include <cstdint>

class CMyButton {
 public:
  CMyButton() = default;
  virtual ~CMyButton();
  CMyButton(const CMyButton&) = delete;
  CMyButton& operator=(const CMyButton&) = delete;

  virtual void DoCommand();
  // Places the button for the current window width.
  virtual void Move();
  virtual void DoMouseMoved(GRVPoint where);
  virtual void DoMouseUp();

  // Stores the picture, hidden, then places the button; from now on the
  // table draws it while it shows.
  void IButton(int16_t pictureId);
  // The table drawn again where the button is (with the button while it
  // shows) and shown.
  void Draw();
  // The pressed picture (id + 1), while it shows and until the next Draw.
  void Hilite();
  // The picture, pressed or not, into the table buffer; the rectangle the
  // picture covers becomes the rect.
  void DrawOnTable();
  void Show();
  void Hide();
  bool PtInButton(GRVPoint where) const;
  // A press on the button: tracking starts; 1.
  int16_t TrackButtonPress();

  GRVRect rect;
  int16_t pictureId = 0;
  uint8_t visible = 0;
  uint8_t pressed = 0;

 protected:
  // Places the button at rows top..bottom, 60 to 20 pixels from the
  // window's right edge, hiding or re-showing it as the move needs.
  void MoveTo(int16_t top, int16_t bottom);
};

// Gives up the game in play and deals a new one of the same game.
class CGiveUpButton : public CMyButton {
 public:
  void DoCommand() override;
  void Move() override;
};

// Opens the help.
class CHelpButton : public CMyButton {
 public:
  void DoCommand() override;
  void Move() override;
};

// The button being pressed, and whether the pointer is inside it.
extern CMyButton* gCurrentButtonToTrack;
extern uint8_t gInButton;

// Pointer numbers of the cursor list.
enum KVLCursor : int16_t {
  kCursorBusyFirst = 1,
  kCursorArrowLeftHanded = 9,
  kCursorOpenHand = 10,
  kCursorClosedHand = 11,
  kCursorOpenHandCheat = 12,
  kCursorClosedHandCheat = 13,
  kCursorOpenHandLeft = 14,
  kCursorClosedHandLeft = 15,
  kCursorOpenHandCheatLeft = 16,
  kCursorClosedHandCheatLeft = 17,
  kCursorDraw = 18,
  kCursorDrawLeft = 19,
};

// The open hand over a card that can be taken, the closed hand while one
// is held, each in its left-handed and cheat forms.
void SetOpenHandCursor();
void SetClosedHandCursor();
// The arrow, pointing the other way for a left-handed player.
void MyShowArrowCursor();
// The next frame of the turning busy pointer (cursors 1 to 8).
void NextCursor();
extern int16_t gCursorIndex;

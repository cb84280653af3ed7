// The picture buttons in the table's top-right corner (give up or deal,
// and help): pictures drawn into the table buffer and tracked by the
// window's mouse handling, not GTK widgets, placed clear of the piles.
// Also the choice of the mouse pointer over the table.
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
  // Places the button for the current window size and the piles of the
  // game in play (PlaceTableButtons).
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
  // Places the button, taking its picture from the old place to the new
  // one when it shows; nothing changes when the place stays.
  void MoveTo(const GRVRect& place);

 private:
  GRVRect place_;  // where Move put it (rect becomes its picture's)
};

// Where the help button and the give-up (or deal) button go: 40 pixels
// wide, 20 and 25 high, one above the other 5 pixels below the window's
// top and 20 from its right edge, unless a pile of the game in play lies
// there (a foundation of the smaller sizes); then the nearest place right
// of that (at least 4 pixels from the edge) or below it that meets no
// pile, or else side by side the same way.
struct TableButtonPlaces {
  GRVRect help;
  GRVRect giveUp;
};
TableButtonPlaces PlaceTableButtons();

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

// The puzzle map window: the full screen with the player's puzzle picture,
// its title, the resource bar and OK, and the 48 piece pictures of its
// set, which the adventure map draws over the grey map of the grail's
// surroundings. Enter, Escape and OK close it.
#pragma once

#include "game/popups/adv_popup.h"
#include "game/state/puzzle_pieces.h"

class Bitmap816;
class TResourceDisplay;

inline constexpr int kPuzzleBackground = 200;
inline constexpr int kPuzzleOk = 30722;

class TPuzzleWindow : public CAdvPopup {
 public:
  // The window of the set (-1 or a value outside 0-7: set 0): its widgets
  // drawn into the back buffer, every sound and the music stopped, the
  // pieces' pictures held.
  explicit TPuzzleWindow(int kind);
  ~TPuzzleWindow() override;

  // Draws the pieces into the back buffer at their places, all of them or
  // only those the uncovered-pieces mask (gPuzzlePieces) leaves covered,
  // and refreshes the resource bar; nothing is copied to the display.
  // Answers how many were drawn.
  int DrawPieces(bool all);
  // Enter, Escape or OK close the window with 30722; every other event is
  // taken.
  int HandleMessage(uiEvent* event) override;

  int Kind() const { return kind_; }

 private:
  TResourceDisplay* resourceBar_ = nullptr;
  Bitmap816* pieces_[kPuzzlePieceTotal] = {};
  int kind_ = 0;
};

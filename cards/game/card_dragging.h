// Dragging cards with the mouse: one card, or a card with the face-up run
// above it. While the picture follows the pointer, the destination under
// it is highlighted when the rules allow the drop. The release drops the
// card there, throws it toward a destination in the direction the pointer
// last moved (not when it is let go over a pile: another one refused it,
// and over its own it goes back), counts as a click (a quick press: the
// card goes to its best place), or sends it back. The dragged cards stay in their pile, held off the table
// picture (table_picture.h), and are drawn over the table buffer. The operations are CGame's (card_game.h):
// TrackCardDrag, TrackMultiCardDrag, MouseMovedColor(Multi)DragGraphics
// and FinishColor(Multi)DragGraphics; the games' Click starts a drag and
// the window routes motion and release by gTableState.mouseTrackingMode.
#pragma once

#include "cards/framework/grv_geometry.h"

#include <array>
#include <cstdint>

class CGame;

// The ring of recent pointer positions a throw is measured over.
constexpr int16_t kDragSamples = 10;

// One drag, from the press to the release: what the drag keeps between the
// pointer's events (the game holds the latest one). The fields keep the
// names the description of dragging gives this state.
class CDragSession {
 public:
  // The press on card of pile: what every drag starts with (the pressed
  // card, the clock, no destination, the ring filled with the pointer's
  // position) and tracking in mode (one card or a run).
  void Begin(CGame& game, int16_t pile, int16_t card, int32_t mode);
  // The picture's corner less the pointer, for the picture at picture.
  void RememberOffsets(const GRVRect& picture);
  // Pointer motion: the ring sampled, the picture held inside the window
  // and drawn at its new place, the destination under it highlighted.
  void FollowPointer(CGame& game, bool run);
  // The release: drop, throw or return, with the move's velocity. A card
  // let go over a pile that does not take it (its own among them) goes
  // back, however fast it moved: a throw is let go over the table.
  void DecideRelease(CGame& game);
  // After the move: nothing of the drag left held or highlighted on the
  // table, and the drag's last picture gone from the window.
  void EndOnTable(CGame& game);
  // After the move: its sound, or a click's move to the best destination.
  void AfterMove(CGame& game);
  // The throw vector of the ring: the newest sample less the oldest valid one.
  GRVPoint ThrowVector() const;

  int16_t gStartPile = 0;
  int16_t gStartCard = 0;
  int16_t gStartValue = 0;      // the dragged (lowest) card
  int16_t gStartSuit = 0;
  GRVRect gStartRect;           // the dragged card when the drag began
  uint32_t gClickDownTime = 0;  // millisecond clock at the press
  std::array<GRVPoint, kDragSamples> gLocArray{};
  std::array<uint32_t, kDragSamples> gTimeArray{};
  int16_t gLastIndex = 0;        // slot of the newest sample
  int16_t gNumValidEntries = 1;  // 1..10
  uint32_t gLastTicks = 0;       // clock of the newest sample
  GRVPoint gOldMouse;
  GRVPoint gTheMouse;  // the pointer, window coordinates
  int16_t gXOffset = 0;  // dragged picture's corner less the pointer
  int16_t gYOffset = 0;
  GRVRect gNewRect;   // where the picture is drawn now
  GRVRect gTempRect;  // where it was drawn before
  GRVRect gLastRect;  // where it was released
  uint8_t gChosen = 0;       // a valid destination is highlighted
  uint8_t gChoseChange = 0;  // the highlight changed and is not yet shown
  int16_t gLastPile = 0;     // the highlighted destination
  int16_t gLastCardNumber = 0;
  GRVPoint gCardDragVelocity;
  int32_t gVertOffset = 0;      // between the cards of a dragged run
  int32_t gNumCardsToMove = 0;  // cards in the dragged run
  // The run's cards, entries 1..gNumCardsToMove from the bottom card up.
  std::array<int16_t, 53> gCardValues{};
  std::array<int16_t, 53> gCardSuits{};

 private:
  void Sample(GRVPoint where);
  // The highlight taken off the destination, its area added to repaint.
  void Unhilite(GRVRect* repaint, bool* any);
  // The picture lies over a pile, the one it came from included.
  bool OverAPile(CGame& game) const;
  // The destination under the picture highlighted when the drop is valid.
  void FollowDestination(CGame& game, GRVRect* repaint, bool* any);
  // The dragged picture at gNewRect in the work image.
  void DrawPicture(bool run);
};

// A press counts as a click when released this soon and this near.
constexpr uint32_t kClickMilliseconds = 500;
constexpr int16_t kClickDistance = 9;
// A throw shorter than this (|h| + |v|) is no throw.
constexpr int kShortestThrow = 7;

// The destination of a card (or run) released at rect with the throw
// vector velocity: the valid pile whose top card lies closest to the
// throw's direction, foundations and the card's best destination
// favoured; none when every one is more than about 120 degrees off.
// chosen tells whether one was found; card is then its count + 1.
void DoWackyMove(CGame& game, int16_t fromPile, int16_t fromCard, const GRVRect& rect, int16_t* pile,
                 int16_t* card, uint8_t* chosen, GRVPoint velocity);

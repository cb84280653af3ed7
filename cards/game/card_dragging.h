// Dragging cards with the mouse: one card, or a card with the face-up run
// above it. While the picture follows the pointer, the destination under
// it is highlighted when the rules allow the drop. The release drops the
// card there, throws it toward a destination in the direction the pointer
// last moved, counts as a click (a quick press: the card goes to its best
// place), or sends it back. The operations are CGame's (card_game.h):
// TrackCardDrag, TrackMultiCardDrag, MouseMovedColor(Multi)DragGraphics
// and FinishColor(Multi)DragGraphics; the games' Click starts a drag and
// the window routes motion and release by gMouseTrackingMode.
#pragma once

#include "cards/framework/grv_geometry.h"

#include <array>
#include <cstdint>

class CGame;

extern int16_t gStartPile;
extern int16_t gStartCard;
extern int16_t gStartValue;     // the dragged (lowest) card
extern int16_t gStartSuit;
extern GRVRect gStartRect;      // the dragged card when the drag began
extern uint32_t gClickDownTime; // millisecond clock at the press

// The ring of recent pointer positions and their clock values.
constexpr int16_t kDragSamples = 10;
extern std::array<GRVPoint, kDragSamples> gLocArray;
extern std::array<uint32_t, kDragSamples> gTimeArray;
extern int16_t gLastIndex;        // slot of the newest sample
extern int16_t gNumValidEntries;  // 1..10
extern uint32_t gLastTicks;       // clock of the newest sample

extern GRVPoint gOldMouse;
extern GRVPoint gTheMouse;  // the pointer, window coordinates
extern int16_t gXOffset;    // dragged picture's corner less the pointer
extern int16_t gYOffset;
extern GRVRect gNewRect;    // where the picture is drawn now
extern GRVRect gTempRect;   // where it was drawn before
extern GRVRect gLastRect;   // where it was released
extern uint8_t gChosen;     // a valid destination is highlighted
extern uint8_t gChoseChange;  // the highlight changed and is not yet shown
extern int16_t gLastPile;   // the highlighted destination
extern int16_t gLastCardNumber;
extern GRVPoint gCardDragVelocity;
extern int32_t gVertOffset;       // between the cards of a dragged run
extern int32_t gNumCardsToMove;   // cards in the dragged run
// The run's cards, entries 1..gNumCardsToMove from the bottom card up.
extern std::array<int16_t, 53> gCardValues;
extern std::array<int16_t, 53> gCardSuits;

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
// The throw vector of the ring: the newest sample less the oldest valid one.
GRVPoint ThrowVector();

// The table's shared state: the window and card sizes every drawing and
// layout reads, the current game choice, the mouse-tracking mode, and the
// flags of the game in play that the table code, the window and the
// application all consult. The player's options are the player's record
// (player_fields.h).
#pragma once

#include "cards/framework/grv_geometry.h"

#include <cstdint>

// Game choices: positions in the game list.
constexpr int kNumberOfGameChoices = 23;
constexpr int16_t kDefaultGameChoice = 12;

// Window size number 1..7 (-1 until the preferences are read) and the
// window's and a card's dimensions at that size.
extern int16_t gWindowSize;
extern int16_t gWindowWidth;
extern int16_t gWindowHeight;
extern int16_t gCardWidth;
extern int16_t gCardHeight;
extern int16_t gCardCurve;  // corner of a card's rounded rectangle
extern int16_t gDepth;      // screen depth the images are made for

// The seven window sizes, numbers 1 to 7: the window's drawing area, a
// card, and the screen size each is meant for.
struct KVLWindowSize {
  int16_t width;
  int16_t height;
  int16_t cardWidth;
  int16_t cardHeight;
  const char* label;
};
constexpr int16_t kSmallestWindowSize = 1;
constexpr int16_t kLargestWindowSize = 7;
bool IsValidWindowSize(int16_t size);
// Size 1..7; any other number answers size 1's entry.
const KVLWindowSize& WindowSizeOf(int16_t size);
// Sets gWindowWidth, gWindowHeight, gCardWidth and gCardHeight for
// gWindowSize when it is 1..7; any other number changes nothing.
void SetSizeGlobalsFromWindowSize();

// The current game: its position in the game list, -1 before one is chosen.
extern int16_t gGameChoice;
extern uint8_t gGameStarted;  // the first game has been dealt
extern uint8_t gGameWon;
extern uint8_t gMovedACard;   // a card has moved in the current game
// Positions of particular games in the game list.
extern int16_t gFirstGameIndex;
extern int16_t gCasinoIndex;
extern int16_t gPokerSquareIndex;
extern int16_t gThreeShufflesIndex;

// Mouse tracking: what a press started and its release will finish.
enum KVLMouseTracking : int32_t {
  kTrackingOneCard = 0,
  kTrackingSeveralCards = 1,
  kTrackingButton = 2,
  kTrackingScore = 3,
  kTrackingMovesToSpace = 6,
  kTrackingNothing = 7,
};
extern int32_t gMouseTrackingMode;
// True while the window redraws the whole table after a change of size:
// piles then take the layout's offsets as they are.
extern bool gResponseToResize;

// The cheat state the pointer and the table follow, and the score box.
extern uint8_t gCheatMode;   // the cheat is armed
extern uint8_t gCountCheat;  // a cheat counts against the game
extern GRVRect gScoreRect;   // where the score box is

// Backgrounds: the random background of this game may be kept, and the
// error code the last background painting left (15: none could be found).
extern uint8_t gRandomBGIsValid;
extern int16_t gBGError;

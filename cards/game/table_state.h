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

// Mouse tracking: what a press started and its release will finish.
enum KVLMouseTracking : int32_t {
  kTrackingOneCard = 0,
  kTrackingSeveralCards = 1,
  kTrackingButton = 2,
  kTrackingScore = 3,
  kTrackingMovesToSpace = 6,
  kTrackingNothing = 7,
};

// Everything the table's shared state holds, as the program starts it;
// Reset puts it all back so (tests start from it).
struct KVLTableState {
  // Window size number 1..7 (-1 until the preferences are read) and the
  // window's and a card's dimensions at that size.
  int16_t windowSize = -1;
  int16_t windowWidth = 0;
  int16_t windowHeight = 0;
  int16_t cardWidth = 0;
  int16_t cardHeight = 0;
  int16_t cardCurve = 8;  // corner of a card's rounded rectangle
  int16_t depth = 8;      // screen depth the images are made for
  // The current game: its position in the game list, -1 before one is
  // chosen, and its flags.
  int16_t gameChoice = -1;
  uint8_t gameStarted = 0;  // the first game has been dealt
  uint8_t gameWon = 0;
  uint8_t movedACard = 0;   // a card has moved in the current game
  // Positions of particular games in the game list.
  int16_t firstGameIndex = 0;
  int16_t casinoIndex = 7;
  int16_t pokerSquareIndex = 14;
  int16_t threeShufflesIndex = 18;
  int32_t mouseTrackingMode = kTrackingNothing;
  // True while the window redraws the whole table after a change of size:
  // piles then take the layout's offsets as they are.
  bool responseToResize = false;
  // The cheat state the pointer and the table follow, and the score box.
  uint8_t cheatMode = 0;   // the cheat is armed
  uint8_t countCheat = 0;  // a cheat counts against the game
  GRVRect scoreRect;       // where the score box is
  // Backgrounds: the random background of this game may be kept, and the
  // error code the last background painting left (15: none could be found).
  uint8_t randomBGIsValid = 0;
  int16_t bgError = 0;

  void Reset() { *this = KVLTableState{}; }
};
extern KVLTableState gTableState;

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
// Sets gTableState.windowWidth, gTableState.windowHeight, gTableState.cardWidth and gTableState.cardHeight for
// gTableState.windowSize when it is 1..7; any other number changes nothing.
void SetSizeGlobalsFromWindowSize();

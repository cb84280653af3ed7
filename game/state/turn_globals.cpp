// The turn globals, empty until a game starts.
#include "game/state/turn_globals.h"

int gCurrentPlayerIndex = 0;
player* gCurrentPlayer = nullptr;
int gCurrentPlayerBit = 1;
int gViewPlayerIndex = 0;
int gLocalPlayerBit = 1;
int gSoloPlay = 0;
int gSoloPlayPlayer = 0;
int gHotSeatGame = 0;
int32_t gTurnTransferState[4] = {};

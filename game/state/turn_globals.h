// The player whose turn it is, as every rule of the game reads it.
#pragma once

#include <cstdint>

struct player;

// 0-7, the colour of the current player.
extern int gCurrentPlayerIndex;
// The current player's record in gGame; null before a game starts.
extern player* gCurrentPlayer;
// 1 << gCurrentPlayerIndex.
extern int gCurrentPlayerBit;
// 0-7, the player whose view the screens show (kingdom, resources).
extern int gViewPlayerIndex;
// 1 << the player whose view this machine shows: the shroud bit it sees by.
extern int gLocalPlayerBit;
// While set, the computer takes the turns of the human player
// gSoloPlayPlayer (solo play).
extern int gSoloPlay;
extern int gSoloPlayPlayer;
// 1 in a hot-seat game (set when the adventure map opens for one).
extern int gHotSeatGame;
// Four values of the network game's turn hand-over: the state reset clears
// them, and a game received over the network is loaded without changing
// them.
extern int32_t gTurnTransferState[4];

// What every layer reads of the network game in progress.
#pragma once

#include <cstdint>

// A network game runs.
extern int gNetGameActive;
// The colour this machine plays in a network game.
extern int gOwnPlayerIndex;
// 0 single player, 1 AppleTalk, 2 TCP/IP, 3 hot seat.
extern int gMultiplayerMode;

inline constexpr int kMultiplayerHotSeat = 3;

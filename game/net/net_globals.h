// What every layer reads of the network game in progress.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// A network game runs.
extern int gNetGameActive;
// The colour this machine plays in a network game; written into the header
// of every message sent.
extern int gOwnPlayerIndex;
// 0 single player, 1 AppleTalk, 2 TCP/IP, 3 hot seat.
extern int gMultiplayerMode;
// This machine's id in the session (set on the timer thread when a join is
// admitted; 0 when none) and its name.
extern std::atomic<int32_t> gOwnNetId;
extern std::string gOwnNetName;
// Set while this machine is the one acting in a network game: only then do
// the changes it makes on the adventure map go out to the other players.
extern int gMoveBroadcast;
// The colour that drives the turn in a network game.
extern int gNetTurnPlayer;
// The players of the network session, or the human players of a hot-seat
// game.
extern int gNetPlayerCount;
// The next end of turn sends the saved game to every player (set when a
// player dropped out).
extern int gSendSaveToAll;

inline constexpr int kMultiplayerSingle = 0;
inline constexpr int kMultiplayerAppleTalk = 1;
inline constexpr int kMultiplayerTcp = 2;
inline constexpr int kMultiplayerHotSeat = 3;

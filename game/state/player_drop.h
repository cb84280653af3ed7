// A running network game's players leaving and the turn driver's
// hand-over: a dropped player becomes a computer player; when it drove the
// turn, the previous human takes over, elected by the game's host, and
// the elected machine reloads the last game it received and plays on. Also
// the messages that end the game for another machine's reason.
#pragma once

#include "game/net/net_message.h"

#include <cstdint>

// 1017: the elected machine takes over the turn; the payload is the
// dropped player's network id, or -1 after a new host's election.
inline constexpr int32_t kMessageTakeOverTurn = 1017;

// The colour whose player has the network id (never a computer's 0), -1
// when none.
int PlayerIndexFromNetId(int32_t netId);
// The nearest human player before the colour, stepping back (0 wraps to
// 7); -1 when none is found in 8 steps.
int PreviousRemainingPlayer(int colour);
// Every colour whose player has no network id or is no longer in the
// session becomes a computer player; gNetPlayerCount is the session's.
// Nothing without a session.
void DropPlayersNotInSession();
// 1014: the player with the network id left. Its line goes to the chat, it
// becomes a computer player, and when it drove the turn the previous human
// is elected: the host takes over itself or tells the elected machine
// (1017).
void HandlePlayerDrop(int32_t netId);
// 1015: the host left; the new host elects a new turn driver when the
// turn's player is no longer human.
void HandleNewHost();
// 1017 (and the host's own take-over): reloads the last game handed over,
// turns the dropped player into a computer player and, once this machine
// has played a turn in this game, passes the turn on from the one the
// dropped player drove (this machine's own turn is over and does not end
// again); before that, this machine's player takes the turn and resumes it.
void OnPlayerDropUpdateMsg(int32_t droppedNetId);
// 1019, 1020 and 1078: the end of the game as another machine decided it.
void HandleVictoryMessage(const netMessage& message);
void HandleLossMessage(const netMessage& message);
void HandleAllyGameOverMessage(const netMessage& message);

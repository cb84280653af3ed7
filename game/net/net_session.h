// The game's network session: creating, hosting, joining, freezing and
// ending it, the session's events, sending game messages to players, and
// taking received messages in the idle pump.
#pragma once

#include "game/net/net_message.h"
#include "game/net/sk_net_play.h"

#include <atomic>
#include <cstdint>
#include <span>

class netMessenger;

// The session and the messenger, from CreateNetworkSession to
// EndNetworkGame (both are made, replaced and deleted under the registry
// lock, since the session's events read them on the network timer).
extern skNetPlay* gNetPlay;
extern netMessenger* gNetMessenger;
// The event function handed to the session (OnNetworkEvent).
extern skNetPlay::EventCallback gNetEventCallback;
// The transport StartNetworkGame was given.
extern int gNetModeArg;
// Written by OnNetworkEvent on the network timer.
extern std::atomic<bool> gJoinRefused;
enum : int { kNetWaiting = 0, kNetSucceeded = 1, kNetFailed = 2 };
extern std::atomic<int> gNetJoinState;
extern std::atomic<int> gNetHostState;
extern std::atomic<bool> gNetFreezeDone;
// When the current local player last said it is still playing; 0 while
// not counting.
extern int gLastStillPlayingTick;

// The session's settings; its packets hold one game message
// (kMaxNetMessageSize).
inline constexpr int32_t kNetUserValue = 0x6D6E6574;  // 'mnet'
inline constexpr const char* kNetSessionIdentifier = "Orvix/VALDREMOOR/1";
inline constexpr uint32_t kNetRingSize = 0x40000;
inline constexpr uint16_t kDefaultNetPort = 4269;
inline constexpr int kNetPlayerLimit = 8;
// SendMessageToPlayer's colour for every other player.
inline constexpr int kColourEveryone = 127;
// How long JoinNetworkGame waits to be admitted.
inline constexpr int kJoinWaitMs = 30000;

// The session port: the "netport" key when it names a port, else 4269.
uint16_t ConfiguredSessionPort();

// Makes the messenger and the session object when missing and (re)creates
// the session for gMultiplayerMode (1 AppleTalk, 2 TCP/IP; any other mode
// makes none and succeeds). False when the session could not be made.
bool CreateNetworkSession();
// Marks a network game as running and stores the player's name (in the
// preferences too, which are saved).
bool StartNetworkGame(int transport, const char* playerName);
// Ends the network game: the chat log is emptied and the messenger (with
// every queued message) and the session are deleted.
void EndNetworkGame();
// Hosts with the preferences' player name; on failure tells the player and
// ends the network game.
bool HostNetworkGame(const char* password);
// Joins the host at the address, waiting at most 30 s for admission; on
// failure tells the player and ends the network game.
bool JoinNetworkGame(const char* hostAddress, const char* password);
// The host freezes the session and waits until the game may begin.
void FreezeNetworkSession();
// Tells the player that a join was refused, once (from YieldToSystem).
void ReportJoinRefused();
// The session's event function; runs on the network timer.
int OnNetworkEvent(int32_t userValue, int32_t playerId, int32_t event, int32_t zero);

// Send a message to a colour's player (kColourEveryone: all) or a network
// id (0: all). A colour whose player has no network id (a computer player)
// counts as sent. True when the session took the message.
bool SendMessageToPlayer(netMessage& message, int colour, bool compress);
bool SendMessageToNetId(netMessage& message, int32_t netId, bool compress);
// A change on the adventure map that every other player must see: the
// message of the type with the payload after its header, to all players,
// uncompressed; sent only while gMoveBroadcast and gNetGameActive are both
// set. True when it went out.
bool SendAdventureNetMessage(int32_t type, std::span<const uint8_t> payload);

// The idle pump's network work (every 60 ms): the still-playing notice of
// a local player's long turn, then every received message.
void ServiceNetworkMessages();
// The next queued message (see netMessenger::NextMessage); null without a
// network game.
netMessagePtr GetNextNetMessage(bool remove);
// Queues a 1014 for the player with that network id.
void QueuePlayerDropped(int32_t netId);

// What the window system asks of the current message handler while it
// waits: run it once holding new messages, and whether a message waits
// parked (netMessagePending), or whether one was taken and is parked.
bool NetHandlerProcessWhileWaiting();
bool NetHandlerMessagePending();
bool NetHandlerProcessMessages();

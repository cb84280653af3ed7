// netMessenger: the game's side of the session. It sends game messages
// (compressed when that makes them shorter), answers the system messages
// at once (pings, forced removal), keeps every other received message in
// one queue for the current handler, and knows which handler is current.
//
// The queue has a lock of its own: the session's events, on the network
// timer, append player-dropped messages while the main thread takes
// messages off it.
#pragma once

#include "game/net/net_message.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

class CNetMsgHandler;
template <typename T>
class CAutoArray;

// A player of the session: its name and network id.
struct CDPlayPlayer {
  std::string name;
  uint32_t id = 0;
};

class netMessenger {
 public:
  // A new session: no refusal is counted or said yet.
  netMessenger();
  // Frees every queued message.
  ~netMessenger();
  netMessenger(const netMessenger&) = delete;
  netMessenger& operator=(const netMessenger&) = delete;

  // Writes this machine's colour and id into the message's header and
  // hands it to the session for one player (by network id) or, with
  // kNetToEveryone, for all; compressed when asked and worthwhile. False
  // when the session refused it, or it is over kMaxNetMessageSize bytes.
  bool Send(netMessage& message, uint32_t destination, bool compress);

  // What ReceiveAll found.
  enum class Received { kNothingMore, kThisMachineRemoved };
  // Takes every application packet the session holds: checks it, answers
  // it when it is a system message, queues it otherwise. Stops at once,
  // answering kThisMachineRemoved, when a removal names this machine.
  Received ReceiveAll();

  void QueueMessage(netMessagePtr message);
  // Puts messages taken off the queue back at its front, in their order.
  void PutBack(std::vector<netMessagePtr> messages);
  // A 1014 (the player with that network id dropped), made here.
  void QueuePlayerDropped(int32_t netId);
  // A 1015 (the host left), made here.
  void QueueHostGone();
  void FlushQueue();
  size_t QueuedCount();
  // The front message as it was sent (inflated), taken off the queue when
  // remove is set and a copy otherwise; null when the queue is empty. A
  // message that does not inflate is taken off and freed, and the answer
  // is null.
  netMessagePtr NextMessage(bool remove);

  // The new handler takes over the previous one's hold flag and parked
  // message; null only clears the current one.
  void SetHandler(CNetMsgHandler* handler);
  CNetMsgHandler* GetHandler() const { return handler_; }
  // This machine hosts the game: the session's host, or, once the host
  // has left a running game, the remaining machine of lowest network id.
  bool IsHost() const;
  // The network id of the game's host.
  uint32_t HostId() const;
  // The session lost a player (on the network timer): a 1014 is queued for
  // it and, when it hosted the game, the lowest id left hosts from now on
  // and a 1015 follows.
  void PlayerLost(int32_t netId);
  // Drops a player whose machine keeps sending refused messages: asked to
  // leave the session and taken for lost at once (as PlayerLost); what it
  // still sends is ignored, and its link's loss adds nothing. False when
  // it was dropped so before (or is this machine).
  bool DropRefusedSender(int32_t netId);
  // Whether that player was dropped so.
  bool WasDroppedForRefusals(int32_t netId);
  // Empties the list, then adds every player the session holds.
  bool GetPlayers(CAutoArray<CDPlayPlayer>& players) const;
  // Disconnects the player with that network id from the session.
  void DropPlayer(int32_t netId);

  // Set once a local human's network turn has begun on this machine.
  bool turnStarted = false;

  // A compressed copy, or null when compression fails or saves nothing.
  static netMessagePtr Compress(const netMessage& message);
  // The inflated copy, or null when the payload does not inflate to
  // exactly the length its header promises.
  static netMessagePtr Decompress(const netMessage& message);

 private:
  // Null for a message from the wire this layer may take, checked against
  // who sent it (the session's sender id) and how long a packet it came
  // in; else why it is refused.
  const char* refusal(const netMessage& message, uint32_t sender, size_t sentLength) const;
  // The payload of a message as sent holds what this layer reads of it.
  static bool payloadReadable(const netMessage& message);
  // The loss of a player, queued (1014) and the host taken over.
  void lost(int32_t netId);
  enum class SystemAnswer { kNotSystem, kHandled, kThisMachineRemoved };
  SystemAnswer handleSystemMessage(const netMessage& message);

  // 0 while the session's host hosts the game.
  std::atomic<uint32_t> gameHostId_{0};
  std::mutex lock_;
  std::deque<netMessagePtr> queue_;
  std::vector<int32_t> droppedForRefusals_;
  CNetMsgHandler* handler_ = nullptr;
};

inline constexpr uint32_t kNetToEveryone = 0xFFFFFFFFu;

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

#include <cstdint>
#include <deque>
#include <mutex>

class CNetMsgHandler;

class netMessenger {
 public:
  netMessenger() = default;
  // Frees every queued message.
  ~netMessenger();
  netMessenger(const netMessenger&) = delete;
  netMessenger& operator=(const netMessenger&) = delete;

  // Writes this machine's colour and id into the message's header and
  // hands it to the session for one player (by network id) or, with
  // kNetToEveryone, for all; compressed when asked and worthwhile. False
  // when the session refused it, or it is over 65,536 bytes.
  bool Send(netMessage& message, uint32_t destination, bool compress);

  // What ReceiveAll found.
  enum class Received { kNothingMore, kThisMachineRemoved };
  // Takes every application packet the session holds: checks it, answers
  // it when it is a system message, queues it otherwise. Stops at once,
  // answering kThisMachineRemoved, when a removal names this machine.
  Received ReceiveAll();

  void QueueMessage(netMessagePtr message);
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
  bool IsHost() const;
  // Nothing to do: the session drops players itself.
  void DropPlayer(int32_t /*netId*/) {}

  // Set once a local human's network turn has begun on this machine.
  bool turnStarted = false;

  // A compressed copy, or null when compression fails or saves nothing.
  static netMessagePtr Compress(const netMessage& message);
  // The inflated copy, or null when the payload does not inflate to
  // exactly the length its header promises.
  static netMessagePtr Decompress(const netMessage& message);

 private:
  // A message from the wire this layer may take, checked against who sent
  // it (the session's sender id).
  static bool acceptable(const netMessage& message, uint32_t sender);
  // The payload of a message as sent holds what this layer reads of it.
  static bool payloadReadable(const netMessage& message);
  enum class SystemAnswer { kNotSystem, kHandled, kThisMachineRemoved };
  SystemAnswer handleSystemMessage(const netMessage& message);

  std::mutex lock_;
  std::deque<netMessagePtr> queue_;
  CNetMsgHandler* handler_ = nullptr;
};

inline constexpr uint32_t kNetToEveryone = 0xFFFFFFFFu;

// The messenger: sending, the checks on what arrives, the system messages
// and the receive queue.
#include "game/net/net_messenger.h"

#include "game/net/auto_array.h"
#include "game/net/net_game_hooks.h"
#include "game/net/net_globals.h"
#include "game/net/net_msg_handler.h"
#include "game/net/net_session.h"
#include "game/net/sk_net_play.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/timing.h"
#include "zanthe/compression.h"

namespace {
constexpr int kCompressionLevel = 6;
constexpr int kPingResultText = 67;

using Lock = std::lock_guard<std::mutex>;

bool systemType(int32_t type) {
  return type == kNetMsgPing || type == kNetMsgPingAnswer || type == kNetMsgDestroyPlayer;
}
}  // namespace

netMessenger::~netMessenger() { FlushQueue(); }

bool netMessenger::Send(netMessage& message, uint32_t destination, bool compress) {
  if (!gNetPlay) return false;
  message.colour = gOwnPlayerIndex;
  message.senderId = gOwnNetId.load();
  message.uncompressedLength = 0;
  // A receiver takes nothing bigger, compressed or not.
  if (message.TotalLength() > netMessage::kMaxTotal) return false;
  netMessagePtr packed = compress ? Compress(message) : nullptr;
  std::vector<uint8_t> bytes = NetMessageBytes(packed ? *packed : message);
  return gNetPlay->SendMessage(destination, bytes.data(), static_cast<uint32_t>(bytes.size())) == 0;
}

netMessagePtr netMessenger::Compress(const netMessage& message) {
  std::vector<uint8_t> packed = zlibCompress(message.payload, kCompressionLevel);
  if (packed.empty() || netMessage::kHeaderSize + packed.size() >= message.TotalLength()) return nullptr;
  auto copy = std::make_unique<netMessage>();
  copy->colour = message.colour;
  copy->senderId = message.senderId;
  copy->type = message.type;
  copy->uncompressedLength = message.TotalLength();
  copy->payload = std::move(packed);
  return copy;
}

netMessagePtr netMessenger::Decompress(const netMessage& message) {
  if (message.uncompressedLength < netMessage::kHeaderSize || message.uncompressedLength > netMessage::kMaxTotal) {
    return nullptr;
  }
  auto copy = std::make_unique<netMessage>();
  copy->colour = message.colour;
  copy->senderId = message.senderId;
  copy->type = message.type;
  copy->uncompressedLength = message.uncompressedLength;
  if (!zlibUncompress(message.payload, message.uncompressedLength - netMessage::kHeaderSize, copy->payload)) {
    return nullptr;
  }
  return copy;
}

bool netMessenger::acceptable(const netMessage& message, uint32_t sender) const {
  if (message.colour < -1 || message.colour > 7) return false;
  if (static_cast<uint32_t>(message.senderId) != sender) return false;
  if (message.type < kNetMsgFirst || message.type > kNetMsgLast) return false;
  // Made only on this machine: no peer may send them.
  if (message.type == kNetMsgFatalError || message.type == kNetMsgPlayerDropped || message.type == kNetMsgHostGone) {
    return false;
  }
  // A removal comes from the game's host or the machine whose turn it is.
  if (message.type == kNetMsgDestroyPlayer &&
      (!gNetPlay || (sender != HostId() && NetColourOfPlayer(static_cast<int32_t>(sender)) != gNetTurnPlayer))) {
    return false;
  }
  const int colour = NetColourOfPlayer(message.senderId);
  if (colour >= 0 && message.colour != colour) return false;
  if (message.IsCompressed() &&
      (message.uncompressedLength <= message.TotalLength() || message.uncompressedLength > netMessage::kMaxTotal)) {
    return false;
  }
  return true;
}

bool netMessenger::payloadReadable(const netMessage& message) {
  switch (message.type) {
    case kNetMsgChat:
      return ReadNetMessageText(message).has_value();
    case kNetMsgPing:
    case kNetMsgPingAnswer:
      return ReadNetMessageWord(message).has_value();
    case kNetMsgDestroyPlayer: {
      // Computer players have id 0: no removal can name it.
      std::optional<int32_t> id = ReadNetMessageWord(message);
      return id && *id != 0;
    }
    default:
      return true;
  }
}

netMessenger::SystemAnswer netMessenger::handleSystemMessage(const netMessage& message) {
  switch (message.type) {
    case kNetMsgPing: {
      netMessagePtr answer = MakeNetWordMessage(kNetMsgPingAnswer, *ReadNetMessageWord(message));
      Send(*answer, static_cast<uint32_t>(message.senderId), false);
      return SystemAnswer::kHandled;
    }
    case kNetMsgPingAnswer: {
      const int elapsed = GetTickCount() - *ReadNetMessageWord(message);
      const char* pattern = GetGeneralText(kPingResultText);
      if (pattern && gNetGameHooks.showChatMessage) {
        gNetGameHooks.showChatMessage(FormatString(pattern, elapsed).c_str(), message.colour);
      }
      return SystemAnswer::kHandled;
    }
    case kNetMsgDestroyPlayer: {
      const int32_t id = *ReadNetMessageWord(message);
      if (id == gOwnNetId.load()) return SystemAnswer::kThisMachineRemoved;
      // Gone from this machine's session too, so it plays as a computer
      // everywhere.
      DropPlayer(id);
      QueuePlayerDropped(id);
      return SystemAnswer::kHandled;
    }
    default:
      return SystemAnswer::kNotSystem;
  }
}

netMessenger::Received netMessenger::ReceiveAll() {
  while (gNetPlay && gNetPlay->HasPendingMessage()) {
    std::vector<uint8_t> buffer(gNetPlay->PendingMessageLength());
    uint32_t sender = 0;
    if (gNetPlay->RecieveMessage(&sender, buffer.data()) != 0) break;
    netMessagePtr message = NetMessageFromBytes(buffer);
    if (!message || !acceptable(*message, sender)) continue;
    // System messages are answered now, so they are read now.
    if (systemType(message->type) && message->IsCompressed()) message = Decompress(*message);
    if (!message || (!message->IsCompressed() && !payloadReadable(*message))) continue;
    switch (handleSystemMessage(*message)) {
      case SystemAnswer::kThisMachineRemoved:
        return Received::kThisMachineRemoved;
      case SystemAnswer::kHandled:
        break;
      case SystemAnswer::kNotSystem:
        QueueMessage(std::move(message));
        break;
    }
  }
  return Received::kNothingMore;
}

void netMessenger::QueueMessage(netMessagePtr message) {
  if (!message) return;
  Lock lock(lock_);
  queue_.push_back(std::move(message));
}

void netMessenger::PutBack(std::vector<netMessagePtr> messages) {
  Lock lock(lock_);
  for (auto message = messages.rbegin(); message != messages.rend(); ++message) {
    if (*message) queue_.push_front(std::move(*message));
  }
}

void netMessenger::DropPlayer(int32_t netId) {
  if (gNetPlay && netId != 0) gNetPlay->DisconnectPlayer(static_cast<uint32_t>(netId));
}

void netMessenger::QueuePlayerDropped(int32_t netId) {
  netMessagePtr message = MakeNetWordMessage(kNetMsgPlayerDropped, netId);
  message->senderId = netId;
  QueueMessage(std::move(message));
}

void netMessenger::QueueHostGone() { QueueMessage(MakeNetMessage(kNetMsgHostGone)); }

void netMessenger::FlushQueue() {
  Lock lock(lock_);
  queue_.clear();
}

size_t netMessenger::QueuedCount() {
  Lock lock(lock_);
  return queue_.size();
}

netMessagePtr netMessenger::NextMessage(bool remove) {
  Lock lock(lock_);
  if (queue_.empty()) return nullptr;
  netMessagePtr& front = queue_.front();
  netMessagePtr result;
  if (!front->IsCompressed()) {
    result = remove ? std::move(front) : std::make_unique<netMessage>(*front);
  } else {
    result = Decompress(*front);
    if (!result || !payloadReadable(*result)) {
      queue_.pop_front();
      return nullptr;
    }
  }
  if (remove) queue_.pop_front();
  return result;
}

void netMessenger::SetHandler(CNetMsgHandler* handler) {
  CNetMsgHandler* previous = handler_;
  handler_ = handler;
  if (previous && handler) handler->TakeStateFrom(*previous);
}

bool netMessenger::IsHost() const {
  const uint32_t taken = gameHostId_.load();
  if (taken != 0) return taken == static_cast<uint32_t>(gOwnNetId.load());
  return gNetPlay && gNetPlay->IsHosting();
}

uint32_t netMessenger::HostId() const {
  const uint32_t taken = gameHostId_.load();
  return taken != 0 ? taken : gNetPlay ? gNetPlay->GetHostId() : 0;
}

void netMessenger::PlayerLost(int32_t netId) {
  // Only a game's host is taken over (the lobby has its own rule).
  const bool hosted = static_cast<uint32_t>(netId) == HostId() && NetColourOfPlayer(netId) >= 0;
  QueuePlayerDropped(netId);
  if (!hosted || !gNetPlay) return;
  uint32_t lowest = 0;
  for (int slot = 0; slot < skNetPlay::kMaxPlayers; ++slot) {
    skPlayerInfo info;
    if (gNetPlay->GetPlayerInfo(static_cast<skSlot>(slot), info) != 0) continue;
    if (info.id == static_cast<uint32_t>(netId) || info.id == 0) continue;
    if (lowest == 0 || info.id < lowest) lowest = info.id;
  }
  if (lowest == 0) return;
  gameHostId_ = lowest;
  QueueHostGone();
}

bool netMessenger::GetPlayers(CAutoArray<CDPlayPlayer>& players) const {
  while (players.GetCount() > 0) {
    delete players.Get(0);
    players.RemoveAt(0);
  }
  if (!gNetPlay) return true;
  for (int slot = 0; slot < skNetPlay::kMaxPlayers; ++slot) {
    skPlayerInfo info;
    if (gNetPlay->GetPlayerInfo(static_cast<skSlot>(slot), info) != 0) continue;
    players.Add(new CDPlayPlayer{info.name, info.id});
  }
  return true;
}

// The messenger: sending, the checks on what arrives, the system messages
// and the receive queue.
#include "game/net/net_messenger.h"

#include "game/net/auto_array.h"
#include "game/net/net_game_hooks.h"
#include "game/net/net_globals.h"
#include "game/net/net_msg_handler.h"
#include "game/net/net_refusals.h"
#include "game/net/net_session.h"
#include "game/net/sk_net_play.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/timing.h"
#include "zanthe/compression.h"

#include <algorithm>

namespace {
// Carries game messages between the session in gNetPlay and the current handler. Outgoing messages
// are stamped, perhaps compressed, and handed over as bytes; incoming packets pass through
// ReceiveAll, which refuses, answers or queues them, and NextMessage gives the queued ones out. A
// compressed message that is no system message stays compressed in the queue, and its payload is
// checked only when NextMessage inflates it. lock_ guards the queue and the list of dropped
// senders; it is not recursive, so refusals are reported and losses handled with it released.
constexpr int kCompressionLevel = 6;
constexpr int kPingResultText = 67;

using Lock = std::lock_guard<std::mutex>;

// The types handleSystemMessage answers itself. The two lists must agree: a type answered there
// but missing here could reach it still compressed, with its payload unchecked.
bool systemType(int32_t type) {
  return type == kNetMsgPing || type == kNetMsgPingAnswer || type == kNetMsgDestroyPlayer;
}
}  // namespace

netMessenger::netMessenger() { ResetNetRefusals(); }

netMessenger::~netMessenger() { FlushQueue(); }

// The caller's message itself is stamped and keeps its plain payload; only the packed copy is
// compressed, so the same object can be sent again.
bool netMessenger::Send(netMessage& message, uint32_t destination, bool compress) {
  if (!gNetPlay) return false;
  message.colour = gOwnPlayerIndex;
  message.senderId = gOwnNetId.load();
  message.uncompressedLength = 0;
  // A receiver takes nothing bigger, compressed or not.
  if (message.TotalLength() > kMaxNetMessageSize) return false;
  netMessagePtr packed = compress ? Compress(message) : nullptr;
  std::vector<uint8_t> bytes = NetMessageBytes(packed ? *packed : message);
  return gNetPlay->SendMessage(destination, bytes.data(), static_cast<uint32_t>(bytes.size())) == 0;
}

netMessagePtr netMessenger::Compress(const netMessage& message) {
  std::vector<uint8_t> packed = zlibCompress(message.payload, kCompressionLevel);
  // Equal size counts as no gain: a 100-byte payload has a total of 120, so it must pack to 99
  // bytes or fewer. This also keeps uncompressedLength above the packed total, which refusal
  // demands of a compressed message.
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
  // Checked before inflating: below 20 the subtraction further down would wrap around, and the
  // upper bound limits how much a header can ask to have inflated.
  if (message.uncompressedLength < netMessage::kHeaderSize || message.uncompressedLength > kMaxNetMessageSize) {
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

const char* netMessenger::refusal(const netMessage& message, uint32_t sender, size_t sentLength) const {
  if (message.colour < -1 || message.colour > 7) return "bad colour";
  if (static_cast<uint32_t>(message.senderId) != sender) return "bad sender id";
  if (message.type < kNetMsgFirst || message.type > kNetMsgLast) return "unknown type";
  // Made only on this machine: no peer may send them.
  if (message.type == kNetMsgFatalError || message.type == kNetMsgPlayerDropped || message.type == kNetMsgHostGone) {
    return "made only by the receiver";
  }
  // The same limit as every sender keeps, compressed or not; what the
  // sender sent counts, whatever its header says.
  if (std::max<size_t>(sentLength, message.TotalLength()) > kMaxNetMessageSize) return "too long";
  // A removal comes from the game's host or the machine whose turn it is.
  if (message.type == kNetMsgDestroyPlayer &&
      (!gNetPlay || (sender != HostId() && NetColourOfPlayer(static_cast<int32_t>(sender)) != gNetTurnPlayer))) {
    return "neither the host nor the player whose turn it is";
  }
  const int colour = NetColourOfPlayer(message.senderId);
  if (colour >= 0 && message.colour != colour) return "not the sender's colour";
  if (message.IsCompressed() &&
      (message.uncompressedLength <= message.TotalLength() || message.uncompressedLength > kMaxNetMessageSize)) {
    return "bad compressed length";
  }
  return nullptr;
}

// Meant for plain payloads: in a compressed one it would read zlib bytes as text or words, so
// callers inflate or pass over those first.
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

// Dereferences the payload words without a test, which relies on ReceiveAll having run
// payloadReadable on the message first.
netMessenger::SystemAnswer netMessenger::handleSystemMessage(const netMessage& message) {
  switch (message.type) {
    case kNetMsgPing: {
      // The word goes back unchanged, so the machine that pinged needs no clock in common with
      // this one.
      netMessagePtr answer = MakeNetWordMessage(kNetMsgPingAnswer, *ReadNetMessageWord(message));
      Send(*answer, static_cast<uint32_t>(message.senderId), false);
      return SystemAnswer::kHandled;
    }
    case kNetMsgPingAnswer: {
      // The echoed word is taken as this machine's own earlier tick count: sent at 5000 and
      // answered at 5120, it shows 120.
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

// Each packet is taken off the session before it is judged, so a refused one does not hold up
// those behind it. A failed receive ends the loop, since a packet still pending would otherwise be
// tried again without end.
netMessenger::Received netMessenger::ReceiveAll() {
  while (gNetPlay && gNetPlay->HasPendingMessage()) {
    const uint32_t sent = gNetPlay->PendingMessageSentLength();
    std::vector<uint8_t> buffer(gNetPlay->PendingMessageLength());
    uint32_t sender = 0;
    if (gNetPlay->RecieveMessage(&sender, buffer.data()) != 0) break;
    // A machine dropped for what it sent is not heard any more.
    if (WasDroppedForRefusals(static_cast<int32_t>(sender))) continue;
    // Longer than the session's packets, it came cut to their size: only
    // its header is read, to say what is refused.
    const bool cut = sent > buffer.size();
    netMessagePtr message = cut ? NetMessageHeaderFromBytes(buffer) : NetMessageFromBytes(buffer);
    if (!message) {
      ReportRefusedNetMessage(-1, NetColourOfPlayer(static_cast<int32_t>(sender)), sender,
                              cut ? "too long" : "bad length");
      continue;
    }
    // For a cut message the payload is empty and its total only 20, so the length check rests on
    // the sent length.
    const char* cause = refusal(*message, sender, sent);
    // A cut packet within the size limit can pass every check, yet its payload is incomplete.
    if (cut && !cause) cause = "too long";
    if (cause) {
      ReportRefusedNetMessage(message->type, message->colour, sender, cause);
      continue;
    }
    // System messages are answered now, so they are read now.
    if (systemType(message->type) && message->IsCompressed()) {
      netMessagePtr inflated = Decompress(*message);
      if (!inflated) {
        ReportRefusedNetMessage(*message, "bad zlib");
        continue;
      }
      message = std::move(inflated);
    }
    if (!message->IsCompressed() && !payloadReadable(*message)) {
      ReportRefusedNetMessage(*message, "unreadable payload");
      continue;
    }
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

// Walks backwards because each push goes to the front: A, B, C put back before a queued D go in as
// C, B, A and leave A, B, C, D. One lock covers them all, so nothing is queued in between. Null
// entries are skipped.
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

// Null can mean an empty queue or a front message that was refused, so it does not prove that
// nothing is waiting. A refused message is taken off even when remove is false; left there, it
// would block those behind it.
netMessagePtr netMessenger::NextMessage(bool remove) {
  netMessagePtr refused;
  const char* cause = nullptr;
  {
    Lock lock(lock_);
    if (queue_.empty()) return nullptr;
    netMessagePtr& front = queue_.front();
    netMessagePtr result;
    if (!front->IsCompressed()) {
      result = remove ? std::move(front) : std::make_unique<netMessage>(*front);
    } else {
      result = Decompress(*front);
      if (result && payloadReadable(*result)) {
        if (remove) queue_.pop_front();
        return result;
      }
      cause = result ? "unreadable payload" : "bad zlib";
      refused = std::move(front);
    }
    if (!refused) {
      if (remove) queue_.pop_front();
      return result;
    }
    queue_.pop_front();
  }
  // Said outside the lock: a sender that earned its drop is queued a 1014.
  ReportRefusedNetMessage(*refused, cause);
  return nullptr;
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

bool netMessenger::DropRefusedSender(int32_t netId) {
  if (netId == 0 || netId == gOwnNetId.load()) return false;
  {
    Lock lock(lock_);
    if (std::find(droppedForRefusals_.begin(), droppedForRefusals_.end(), netId) != droppedForRefusals_.end()) {
      return false;
    }
    // Recorded before the disconnect, so that PlayerLost, if the session then reports the loss,
    // finds the id and does not queue a second 1014.
    droppedForRefusals_.push_back(netId);
  }
  DropPlayer(netId);
  // lock_ is released by now, because lost queues messages and QueueMessage takes it.
  lost(netId);
  return true;
}

bool netMessenger::WasDroppedForRefusals(int32_t netId) {
  Lock lock(lock_);
  return std::find(droppedForRefusals_.begin(), droppedForRefusals_.end(), netId) != droppedForRefusals_.end();
}

void netMessenger::PlayerLost(int32_t netId) {
  // Taken for lost when it was dropped.
  if (WasDroppedForRefusals(netId)) return;
  lost(netId);
}

void netMessenger::lost(int32_t netId) {
  // Only a game's host is taken over (the lobby has its own rule).
  const bool hosted = static_cast<uint32_t>(netId) == HostId() && NetColourOfPlayer(netId) >= 0;
  QueuePlayerDropped(netId);
  if (!hosted || !gNetPlay) return;
  // Machines with the same player list settle on the same id without exchanging a message. If 4
  // hosted and 4, 9 and 7 are listed, 4 is skipped as the lost one and 7 is chosen. Here 0 means
  // none found yet, so slots with id 0 are passed over.
  uint32_t lowest = 0;
  for (int slot = 0; slot < skNetPlay::kMaxPlayers; ++slot) {
    skPlayerInfo info;
    if (gNetPlay->GetPlayerInfo(static_cast<skSlot>(slot), info) != 0) continue;
    if (info.id == static_cast<uint32_t>(netId) || info.id == 0) continue;
    if (lowest == 0 || info.id < lowest) lowest = info.id;
  }
  if (lowest == 0) return;
  // Stored before the 1015 is queued, so IsHost already gives the new answer when a handler reads
  // it.
  gameHostId_ = lowest;
  QueueHostGone();
}

// The array holds raw pointers, and those passed in are deleted here, so the caller must own them
// and keep no copies. The new entries are the caller's to delete.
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

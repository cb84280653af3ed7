// The session's operations, its records, sending and dropping players. The
// housekeeping on the timer and the handling of what arrives live in
// sk_net_play_receive.cpp.
#include "game/net/sk_net_play.h"

#include "game/net/net_event_codes.h"
#include "game/net/sk_byte_ring.h"
#include "game/net/sk_linx.h"
#include "game/net/sk_net_host.h"
#include "game/net/sk_net_link.h"
#include "game/net/sk_net_play_library.h"
#include "game/shell/timing.h"
#include "zanthe/byte_io.h"

#include <sys/random.h>

#include <cstdio>
#include <mutex>

namespace {
constexpr uint32_t kFreezeWaitMs = 35000;

using Lock = std::lock_guard<std::recursive_mutex>;

// The 16 random bits of a host's id, never 0.
uint32_t randomBaseId() {
  // A failed or short read and a zero draw all loop again. Drawn bits 0x1234 give the id
  // 0x12340000; the low half stays clear so that players' ids can count up from it.
  for (;;) {
    uint16_t bits = 0;
    if (getrandom(&bits, sizeof bits, 0) == static_cast<ssize_t>(sizeof bits) && bits != 0) {
      return static_cast<uint32_t>(bits) << 16;
    }
  }
}
}  // namespace

// The tick count is cut to 32 bits and so wraps around; code that compares two of these times has
// to allow for that.
uint32_t NetNow() { return static_cast<uint32_t>(GetTickCount()); }

skNetPlay::skNetPlay() = default;

skNetPlay::~skNetPlay() { Destroy(); }

bool skNetPlay::ready(const char* operation) const {
  if (created_) return true;
  std::fprintf(stderr, "%s: Object is not ready!\n", operation);
  return false;
}

int skNetPlay::CreateTCP(EventCallback callback, int32_t userValue, const char* identifier, uint16_t port,
                         uint32_t ringSize, uint32_t packetSize) {
  return create("skNetPlay::CreateTCP()", callback, userValue, identifier, port, ringSize, packetSize, false);
}

int skNetPlay::CreateAppleTalk(EventCallback callback, int32_t userValue, const char* identifier,
                               uint32_t ringSize, uint32_t packetSize) {
  return create("skNetPlay::CreateAppleTalk()", callback, userValue, identifier, 0, ringSize, packetSize, true);
}

int skNetPlay::create(const char* operation, EventCallback callback, int32_t userValue, const char* identifier,
                      uint16_t port, uint32_t ringSize, uint32_t packetSize, bool appleTalk) {
  // The lock is recursive because operations nest: Destroy calls Disconnect, which takes it again
  // on the same thread.
  Lock lock(skLinx::RegistryLock());
  if (created_) {
    std::fprintf(stderr, "%s: Object already exists!\n", operation);
    return kAlreadyExists;
  }
  // The size check comes before the slot is claimed, so neither early return has anything to give
  // back.
  if (packetSize > kMaxPacketLength) return kNoBuffer;
  int slot = ClaimSessionSlot(this);
  if (slot < 0) return kNoSessionSlot;
  slot_ = slot;
  serial_ = NextSessionSerial();
  callback_ = callback;
  port_ = port;
  identifier_ = identifier ? identifier : "";
  // A longer identifier is cut, not refused, to one character less than the field.
  if (identifier_.size() >= kNameFieldSize) identifier_.resize(kNameFieldSize - 1);
  userValue_ = userValue;
  hosting_ = false;
  playerCount_ = 0;
  appleTalk_ = appleTalk;
  freezeState_ = 0;
  // Packets lie in the ring with their headers. The extra header size covers one of them; when
  // several packets wait, the other headers use up part of ringSize.
  ring_ = std::make_unique<skByteRing>(ringSize + kPacketHeaderSize);
  messagePending_ = false;
  packetSize_ = packetSize;
  created_ = true;
  SessionCreated();
  return kOk;
}

void skNetPlay::Destroy() {
  Lock lock(skLinx::RegistryLock());
  // Ends a second Destroy, or the destructor's call after an explicit one.
  if (!created_) return;
  // Has to run while created_ is still true, since ready() would otherwise turn it away and the
  // links and listener would stay.
  Disconnect();
  ring_.reset();
  messagePending_ = false;
  ReleaseSessionSlot(slot_);
  slot_ = -1;
  created_ = false;
  SessionDestroyed();
}

uint32_t skNetPlay::sessionTag() const {
  // The slot fills bits 8 to 10 and the 8-bit serial bits 11 to 18, over the sync value. Slot 3
  // with serial 5 adds 0x300 and 0x2800. The serial tells apart sessions that use the same slot
  // one after another.
  return kPacketSync | static_cast<uint32_t>(slot_ & 7) << 8 | static_cast<uint32_t>(serial_) << 11;
}

uint32_t skNetPlay::recordTag(int index) const {
  // Bit 7 marks a record's tag as opposed to the session's own, and the index fills bits 19 to 22:
  // record 2 adds 0x100080.
  return sessionTag() | 0x80u | static_cast<uint32_t>(index & 15) << 19;
}

void skNetPlay::raise(int32_t event, uint32_t playerId) {
  // The owner is called with the registry lock held and may call back into the session, so records
  // can have changed, or the session be gone, when this returns.
  if (callback_) callback_(userValue_, static_cast<int32_t>(playerId), event, 0);
}

// Does not delete the link; call deleteLink first, or the pointer is lost.
void skNetPlay::clearRecord(int index) { records_[index] = Record{}; }

skNetPlay::Record& skNetPlay::openRecord(int index, uint32_t id) {
  Record& record = records_[index];
  // Overwrites whatever the record held, link pointer included, so the index must be a free one.
  record = Record{};
  record.inUse = true;
  record.pending = true;
  record.id = id;
  record.tag = recordTag(index);
  record.lastActivity = NetNow();
  record.openedAt = record.lastActivity;
  return record;
}

int skNetPlay::freeRecord(int limit) const {
  // Starts at 1 because record 0 is this machine. The limit is exclusive: 4 tries records 1, 2 and
  // 3.
  for (int i = 1; i < limit && i < kMaxPlayers; ++i) {
    if (!records_[i].inUse) return i;
  }
  return -1;
}

int skNetPlay::findRecord(uint32_t id) const {
  // Covers record 0 and pending players too. A client's own id is 0 until it is admitted, so
  // looking up 0 then finds its own record.
  for (int i = 0; i < kMaxPlayers; ++i) {
    if (records_[i].inUse && records_[i].id == id) return i;
  }
  return -1;
}

// Uses the first free entry; with none free the peer is not noted. The 14 entries match the 16
// records less this machine and the host.
void skNetPlay::addPendingPeer(uint32_t id, const skSocketAddress& address, int record) {
  for (PendingPeer& peer : pendingPeers_) {
    if (peer.id == 0) {
      peer = PendingPeer{id, address, record};
      return;
    }
  }
}

void skNetPlay::removePendingPeer(uint32_t id) {
  for (PendingPeer& peer : pendingPeers_) {
    if (peer.id == id) peer = PendingPeer{};
  }
}

bool skNetPlay::isPendingPeer(int record) const {
  for (const PendingPeer& peer : pendingPeers_) {
    if (peer.id != 0 && peer.record == record) return true;
  }
  return false;
}

int skNetPlay::ConnectAsHost(int playerLimit, const char* name, const char* password) {
  Lock lock(skLinx::RegistryLock());
  if (!ready("skNetPlay::ConnectAsHost()")) return kNotReady;
  listenerRole_ = LinkRole::kHost;
  pendingPeers_ = {};
  Disconnect();
  listener_ = new skNetHost;
  if (!appleTalk_) {
    // The listener gets the session's tag, not a record's, because a connection that arrives has
    // no record yet.
    int status = listener_->Listen(hostModeEvent, static_cast<int32_t>(sessionTag()), port_);
    if (status != 0) {
      delete listener_;
      listener_ = nullptr;
      return status;
    }
  }
  password_ = password ? password : "";
  uint32_t baseId = randomBaseId();
  Record& own = records_[0];
  own = Record{};
  own.inUse = true;
  own.local = true;
  own.name = name ? name : "";
  own.id = baseId;
  // With a base id of 0x12340000 the next id to hand out is 0x12340001.
  nextPlayerId_ = baseId + 1;
  playerLimit_ = playerLimit;
  hosting_ = true;
  freezeState_ = 0;
  // The host counts itself.
  playerCount_ = 1;
  // Nothing listens in a session that never leaves this machine, so its
  // start is reported here.
  if (appleTalk_) raise(kSessionHosting, 0);
  return kOk;
}

int skNetPlay::ConnectAsClient(const char* hostAddress, const char* name, const char* password, int /*timeout*/) {
  Lock lock(skLinx::RegistryLock());
  if (!ready("skNetPlay::ConnectAsClient()")) return kNotReady;
  listenerRole_ = LinkRole::kClient;
  pendingPeers_ = {};
  Disconnect();
  password_ = password ? password : "";
  freezeState_ = 0;
  Record& own = records_[0];
  own = Record{};
  own.inUse = true;
  own.local = true;
  own.name = name ? name : "";
  // On a client record 1 is the host's; GetHostId and kToHost rely on that. It is not marked
  // pending, and its id is a placeholder at this point.
  Record& host = records_[1];
  host = Record{};
  host.inUse = true;
  host.id = kUnknownHostId;
  host.tag = recordTag(1);
  host.lastActivity = NetNow();
  host.link = new skNetLink;
  if (appleTalk_) return kOk;
  uint32_t address = 0;
  // A name that does not resolve is not reported here: the address keeps its default value and
  // Connect decides the result.
  if (ResolveHostAddress(hostAddress, address)) host.address = skSocketAddress::Ipv4(address, port_);
  // The record's tag goes with the link so that its events can be traced to record 1. Zero means
  // only that the attempt has started.
  if (host.link->Connect(clientModeEvent, static_cast<int32_t>(host.tag), host.address, port_, linkSendBuffer()) != 0) {
    Disconnect();
    return kSocketFailure;
  }
  return kOk;
}

int skNetPlay::Freeze() {
  Lock lock(skLinx::RegistryLock());
  if (!ready("skNetPlay::Freeze()")) return kNotReady;
  if (!hosting_) return kNotPossible;
  // The listener goes first, so nobody new can connect once the players are counted.
  delete listener_;
  listener_ = nullptr;
  skFreezeNotice notice;
  notice.playerCount = static_cast<uint8_t>(playerCount_);
  sendRecord(kPacketFreeze, kToEveryone, notice);
  freezeState_ = 1;
  // The host needs no confirmation from itself: 4 players make 3 to wait for. removeRecord lowers
  // the count when an unconfirmed player leaves.
  freezeCount_ = playerCount_ - 1;
  freezeDeadline_ = NetNow() + kFreezeWaitMs;
  return kOk;
}

void skNetPlay::deleteLink(int index) {
  Record& record = records_[index];
  // A relayed player's record borrows another record's link, which may already be deleted by now,
  // so its pointer is only forgotten and never followed.
  if (record.link && !record.relayed) delete record.link;
  record.link = nullptr;
}

int skNetPlay::Disconnect() {
  Lock lock(skLinx::RegistryLock());
  if (!ready("skNetPlay::Disconnect()")) return kNotReady;
  delete listener_;
  listener_ = nullptr;
  // Record 0 is kept, so GetOwnId still gives the last id afterwards. No event is raised for the
  // players removed here.
  for (int i = 1; i < kMaxPlayers; ++i) {
    deleteLink(i);
    clearRecord(i);
  }
  // Without its records the list would make the poll connect to nobody.
  pendingPeers_ = {};
  playerCount_ = 0;
  freezeState_ = 0;
  return kOk;
}

int skNetPlay::DisconnectPlayer(uint32_t id) {
  Lock lock(skLinx::RegistryLock());
  if (!ready("skNetPlay::DisconnectPlayer()")) return kNotReady;
  if (id == records_[0].id) return Disconnect();
  // Only sends the request; the player's record and link are left as they are by this call.
  return sendPacket(kPacketDisconnect, id, {});
}

int skNetPlay::GetPlayerInfo(uint32_t id, skPlayerInfo& info) {
  Lock lock(skLinx::RegistryLock());
  if (!ready("skNetPlay::GetPlayerInfo()")) return kNotReady;
  int index = findRecord(id);
  if (index < 0) return kNoSuchPlayer;
  // Copies just the skPlayerInfo part; the link and receive state stay private, and the copy does
  // not follow later changes.
  info = records_[index];
  return kOk;
}

int skNetPlay::GetPlayerInfo(skSlot slot, skPlayerInfo& info) {
  Lock lock(skLinx::RegistryLock());
  if (!ready("skNetPlay::GetPlayerInfo()")) return kNotReady;
  // The separate skSlot type keeps this overload apart from the one taking an id, so an index
  // cannot be mistaken for a player's id.
  int index = static_cast<int>(slot);
  if (index < 0 || index >= kMaxPlayers) {
    std::fprintf(stderr, "skNetPlay::GetPlayerInfo: i_player_number out of range!\n");
    return kIndexOutOfRange;
  }
  if (!records_[index].inUse) return kNoSuchPlayer;
  info = records_[index];
  return kOk;
}

skNetLink* skNetPlay::GetPlayerLink(uint32_t id) {
  Lock lock(skLinx::RegistryLock());
  if (!ready("skNetPlay::GetPlayerLink()")) return nullptr;
  int index = findRecord(id);
  // For a relayed player this is the link shared with the player who relays. The session still
  // owns it, and it can be deleted once the lock is released.
  return index < 0 ? nullptr : records_[index].link;
}

int skNetPlay::SendMessage(uint32_t destination, const void* bytes, uint32_t length) {
  Lock lock(skLinx::RegistryLock());
  if (!ready("skNetPlay::SendMessage()")) return kNotReady;
  return sendPacket(kPacketData, destination, {static_cast<const uint8_t*>(bytes), length});
}

int skNetPlay::RecieveMessage(uint32_t* sender, void* buffer) {
  Lock lock(skLinx::RegistryLock());
  if (!ready("skNetPlay::RecieveMessage()")) return kNotReady;
  if (!messagePending_) return kNoSuchPlayer;
  // While a message is pending its header has already been taken out, so the ring starts with its
  // payload. The buffer must hold pendingLength_ bytes.
  ring_->Read(buffer, pendingLength_);
  if (sender) *sender = pendingSender_;
  messagePending_ = false;
  pendingLength_ = 0;
  pendingSender_ = 0;
  pendingSentLength_ = 0;
  uint8_t bytes[kPacketHeaderSize];
  // Takes the next packet's header now to restore that state. With payloads of 10 and 20 bytes
  // waiting, this call hands over the 10, removes the second header and leaves pendingLength_ at
  // 20. If no header can be read, nothing is pending.
  if (ring_->Read(bytes, kPacketHeaderSize) == 0) {
    ByteReader reader(bytes, sizeof bytes);
    skPacketHeader header;
    header.read(reader);
    messagePending_ = true;
    pendingLength_ = header.length;
    pendingSender_ = header.sender;
    // The ring's headers carry the length as sent in the destination's place.
    pendingSentLength_ = header.destination;
  }
  // A packet that waited for room goes in on the next poll.
  return kOk;
}

bool skNetPlay::HasPendingMessage() {
  Lock lock(skLinx::RegistryLock());
  // Unlike the operations that go through ready(), this prints nothing when there is no session,
  // so it can be polled.
  return created_ && messagePending_;
}

uint32_t skNetPlay::PendingMessageLength() {
  Lock lock(skLinx::RegistryLock());
  return created_ && messagePending_ ? pendingLength_ : 0;
}

uint32_t skNetPlay::PendingMessageSentLength() {
  Lock lock(skLinx::RegistryLock());
  return created_ && messagePending_ ? pendingSentLength_ : 0;
}

bool skNetPlay::IsHosting() {
  Lock lock(skLinx::RegistryLock());
  return created_ && hosting_;
}

int skNetPlay::GetPlayerCount() {
  Lock lock(skLinx::RegistryLock());
  return playerCount_;
}

int skNetPlay::GetFreezeState() {
  Lock lock(skLinx::RegistryLock());
  return freezeState_;
}

uint32_t skNetPlay::GetOwnId() {
  Lock lock(skLinx::RegistryLock());
  return records_[0].id;
}

uint32_t skNetPlay::GetHostId() {
  Lock lock(skLinx::RegistryLock());
  if (hosting_) return records_[0].id;
  return records_[1].inUse ? records_[1].id : 0;
}

int skNetPlay::sendToRecord(int index, uint32_t type, uint32_t destination, std::span<const uint8_t> payload) {
  skNetLink* link = records_[index].link;
  if (!link) return kSocketFailure;
  std::vector<uint8_t> packet = BuildPacket(type, destination, records_[0].id, payload);
  // Success means the link sent or queued the packet, not that it has arrived.
  return link->Write(packet.data(), static_cast<int>(packet.size())) == 0 ? kOk : kSocketFailure;
}

int skNetPlay::sendPacket(uint32_t type, uint32_t destination, std::span<const uint8_t> payload) {
  if (payload.size() > packetSize_) return kNoBuffer;
  if (destination == kToHost) destination = records_[1].id;
  if (destination != kToEveryone) {
    // A packet to one player is also sent while that player is pending; only the broadcast below
    // skips such records.
    int index = findRecord(destination);
    if (index < 0) return kNoSuchPlayer;
    if (records_[index].local) return kNotPossible;
    return sendToRecord(index, type, destination, payload);
  }
  bool failed = false;
  for (int i = 1; i < kMaxPlayers; ++i) {
    const Record& record = records_[i];
    if (!record.inUse || !record.connected || record.pending) continue;
    // Each copy carries the player's own id as destination, which lets a copy for a relayed player
    // be passed on. One failure does not stop the remaining sends.
    if (sendToRecord(i, type, record.id, payload) != kOk) failed = true;
  }
  return failed ? kBroadcastFailed : kOk;
}

void skNetPlay::loseLinkUsers(const skNetLink* link) {
  if (!link) return;
  for (int i = 1; i < kMaxPlayers; ++i) {
    // Dropping the owner deletes the link; the others are found by the
    // address it had.
    if (records_[i].inUse && records_[i].link == link) {
      // Raised before the drop, while the record can still be looked up. A pending player leaves
      // without an event.
      if (!records_[i].pending) raise(kSessionPlayerLost, records_[i].id);
      dropPlayer(i);
    }
  }
}

bool skNetPlay::removeRecord(int index) {
  Record& record = records_[index];
  deleteLink(index);
  removePendingPeer(record.id);
  // A player still being admitted was never counted.
  const bool counted = !record.pending;
  // Only a player who has not confirmed is still being waited for: with 3 awaited, losing one of
  // them leaves 2.
  if (counted && hosting_ && freezeState_ == 1 && !record.confirmed) --freezeCount_;
  clearRecord(index);
  // The count can still be 0 here, as when a client loses the host before being admitted, because
  // the host's record is not pending.
  if (counted && playerCount_ > 0) --playerCount_;
  return counted;
}

void skNetPlay::dropPlayer(int index) {
  Record& record = records_[index];
  if (!record.inUse || record.local) return;
  // Remembered before removeRecord deletes the link, and used afterwards only to compare
  // addresses. For a relayed player it stays null, which skips the loop, as the others on that
  // link are unaffected.
  const skNetLink* link = record.relayed ? nullptr : record.link;
  bool counted = removeRecord(index);
  // Players relayed over the link are gone with it.
  for (int i = 1; link && i < kMaxPlayers; ++i) {
    if (records_[i].inUse && records_[i].relayed && records_[i].link == link) {
      // Players relayed over the link are announced here; for the dropped player itself that is
      // left to the caller.
      raise(kSessionPlayerLost, records_[i].id);
      counted = removeRecord(i) || counted;
    }
  }
  // Stops when only an unadmitted player left, or when a callback above has destroyed the session.
  if (!counted || !created_) return;
  // A host whose list is still open goes on alone, since others may join. A client, or a host that
  // has begun the freeze, ends the session when the count falls from 2 to 1.
  if (playerCount_ > 1 || (hosting_ && freezeState_ == 0)) return;
  raise(kSessionOver, 0);
  Disconnect();
}

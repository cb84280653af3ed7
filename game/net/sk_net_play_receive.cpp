// The session's side of the network timer: the housekeeping task (reading
// packets, pings and drops, connecting to peers, freezing), the handling
// of every packet that arrives, and the events of the session's links and
// listener. Everything here runs inside skLinx::PollAll.
#include "game/net/net_event_codes.h"
#include "game/net/sk_byte_ring.h"
#include "game/net/sk_linx.h"
#include "game/net/sk_net_host.h"
#include "game/net/sk_net_link.h"
#include "game/net/sk_net_play.h"
#include "game/net/sk_net_play_library.h"
#include "game/net/sk_task.h"
#include "zanthe/byte_io.h"

#include <algorithm>

#include <cstdio>

namespace {
constexpr int kReadsPerPoll = 8;
constexpr uint32_t kPendingTimeoutMs = 15000;
// A newcomer may take the place of a handshake that has had this long (a
// real one needs a round trip), so connections that never finish joining
// cannot keep the places from real players.
constexpr uint32_t kJoinGraceMs = 2000;
constexpr uint32_t kFirstPingMs = 60000;
constexpr uint32_t kPingStepMs = 20000;
constexpr int kPings = 3;
constexpr uint32_t kDropAfterMs = 119999;
constexpr uint32_t kClientFreezeWaitMs = 15000;
// How much of a packet too long to keep is read and thrown away at a time.
constexpr size_t kDiscardChunk = 16384;

skNetPlay* gSessions[skNetPlay::kMaxSessions] = {};
uint8_t gSerial = 1;
int gSessionCount = 0;
skTask* gPollTask = nullptr;

// Types only the host sends, and types only the host takes.
bool hostOnlyType(uint32_t type) {
  switch (type) {
    case kPacketWelcome:
    case kPacketJoinAccepted:
    case kPacketWrongIdentifier:
    case kPacketWrongPassword:
    case kPacketSessionFull:
    case kPacketFreeze:
    case kPacketFrozen:
    case kPacketDisconnect:
    case kPacketPlayerLost:
      return true;
    default:
      return false;
  }
}
bool forHostOnly(uint32_t type) { return type == kPacketJoinRequest || type == kPacketFreezeConfirmed; }
// Introductions travel between clients; the host never takes them.
bool betweenClients(uint32_t type) {
  return type == kPacketIntroduction || type == kPacketIntroductionAccepted ||
         type == kPacketIntroductionRefused || type == kPacketRelayNotice;
}
}  // namespace

int ClaimSessionSlot(skNetPlay* session) {
  for (int i = 0; i < skNetPlay::kMaxSessions; ++i) {
    if (!gSessions[i]) {
      gSessions[i] = session;
      return i;
    }
  }
  return -1;
}

void ReleaseSessionSlot(int slot) {
  if (slot >= 0 && slot < skNetPlay::kMaxSessions) gSessions[slot] = nullptr;
}

skNetPlay* SessionInSlot(int slot) {
  return slot >= 0 && slot < skNetPlay::kMaxSessions ? gSessions[slot] : nullptr;
}

uint8_t NextSessionSerial() {
  uint8_t serial = gSerial++;
  if (gSerial == 0) gSerial = 1;
  return serial;
}

void SessionCreated() {
  // The task lives for the rest of the run once made.
  if (!gPollTask) gPollTask = new skTask(&skNetPlay::pollSessions);
  if (gSessionCount++ == 0) gPollTask->Enable();
}

void SessionDestroyed() {
  if (gSessionCount > 0 && --gSessionCount == 0 && gPollTask) gPollTask->Disable();
}

void skNetPlay::pollSessions() {
  for (int i = 0; i < kMaxSessions; ++i) {
    if (skNetPlay* session = gSessions[i]) session->pollTask();
  }
}

void skNetPlay::pollTask() {
  if (!created_) return;
  const uint32_t now = NetNow();
  for (int i = 1; i < kMaxPlayers; ++i) {
    const Record& record = records_[i];
    if (!record.inUse || record.local || !record.connected || !record.link || record.relayed) continue;
    const skNetLink* link = record.link;
    readRecord(i, now);
    if (records_[i].inUse && records_[i].link == link) checkTimers(i, now);
  }
  if (!hosting_ && freezeState_ <= 1) connectPendingPeers(now);
  if (freezeState_ == 1) {
    if (hosting_) {
      pollHostFreeze(now);
    } else {
      pollClientFreeze(now);
    }
  }
}

bool skNetPlay::deliverToRing(int index) {
  Record& record = records_[index];
  const uint32_t length = record.expected;
  if (!ring_) return false;
  if (length > ring_->Capacity()) {
    // It could never fit: the session was made with a ring smaller than
    // its packets.
    record.waiting = false;
    return true;
  }
  if (ring_->Free() < length) return false;
  ring_->Write(record.receiveBuffer.data(), length);
  record.waiting = false;
  ByteReader reader(record.receiveBuffer.data(), kPacketHeaderSize);
  skPacketHeader header;
  header.read(reader);
  if (!messagePending_) {
    uint8_t bytes[kPacketHeaderSize];
    ring_->Read(bytes, kPacketHeaderSize);
    messagePending_ = true;
    pendingLength_ = header.length;
    pendingSender_ = header.sender;
    pendingSentLength_ = header.destination;
  }
  raise(kSessionMessage, header.sender);
  return true;
}

void skNetPlay::readRecord(int index, uint32_t now) {
  Record& record = records_[index];
  skNetLink* link = record.link;
  // A packet that waits for room in the ring holds the link back.
  if (record.waiting && !deliverToRing(index)) return;
  for (int reads = 0; reads < kReadsPerPoll; ++reads) {
    if (!link->IsConnected() || record.receiveBuffer.empty() || link->BytesAvailable() <= 0) return;
    if (!record.receiving) {
      record.receiving = true;
      record.received = 0;
      record.expected = kPacketHeaderSize;
      record.discarding = 0;
    }
    record.lastActivity = now;
    record.pingTries = 0;
    int count = 0;
    if (record.received < record.expected) {
      if (link->Read(record.receiveBuffer.data() + record.received,
                     static_cast<int>(record.expected - record.received), &count) != 0 ||
          count <= 0) {
        return;
      }
      const bool headerWasOpen = record.received < kPacketHeaderSize;
      record.received += static_cast<uint32_t>(count);
      if (headerWasOpen && record.received == kPacketHeaderSize) {
        ByteReader reader(record.receiveBuffer.data(), kPacketHeaderSize);
        skPacketHeader header;
        header.read(reader);
        // Without the sync value nothing says where the next packet starts.
        if (!skPacketHeader::SyncByteOk(record.receiveBuffer[0])) {
          std::fprintf(stderr, "Network Sync Failure!: An invalid packet has been recieved!\n");
          if (awaitingAdmission(index)) {
            failJoin();
          } else {
            loseLink(index);
          }
          return;
        }
        // A packet too long to take whole is still read to its end, so
        // the link stays in step: its first packet size of bytes are kept.
        const uint32_t kept = std::min(header.length, packetSize_);
        record.expected += kept;
        record.discarding = header.length - kept;
      }
    } else {
      uint8_t scratch[kDiscardChunk];
      if (link->Read(scratch, static_cast<int>(std::min<size_t>(record.discarding, sizeof scratch)), &count) != 0 ||
          count <= 0) {
        return;
      }
      record.discarding -= static_cast<uint32_t>(count);
    }
    if (record.received == record.expected && record.discarding == 0) {
      record.receiving = false;
      dispatch(index);
      // The packet may have ended the player, the link or the session, or
      // wait for room in the ring.
      if (!records_[index].inUse || records_[index].link != link || records_[index].waiting) return;
    }
  }
}

void skNetPlay::checkTimers(int index, uint32_t now) {
  Record& record = records_[index];
  const uint32_t silent = now - record.lastActivity;

  if (record.pending) {
    if (now - record.openedAt <= kPendingTimeoutMs) return;
    // A peer this client is to meet is tried again (connectPendingPeers);
    // anyone else who never finished the handshake is forgotten.
    if (isPendingPeer(index)) {
      deleteLink(index);
      record.connected = false;
    } else {
      deleteLink(index);
      clearRecord(index);
    }
    return;
  }
  const int tries = record.pingTries;
  if (tries < kPings) {
    if (silent >= kFirstPingMs + static_cast<uint32_t>(tries) * kPingStepMs) {
      sendPacket(kPacketPing, record.id, {});
      record.pingTries = static_cast<int8_t>(tries + 1);
    }
  } else if (silent > kDropAfterMs) {
    raise(kSessionPlayerLost, record.id);
    dropPlayer(index);
  }
}

void skNetPlay::connectPendingPeers(uint32_t now) {
  for (const PendingPeer& peer : pendingPeers_) {
    if (peer.id == 0 || peer.record < 0) continue;
    Record& record = records_[peer.record];
    if (!record.inUse || record.id != peer.id || record.link) continue;
    record.lastActivity = now;
    record.openedAt = now;
    record.connected = false;
    record.link = new skNetLink;
    if (appleTalk_) continue;
    if (record.link->Connect(outgoingPeerEvent, static_cast<int32_t>(record.tag), peer.address, port_,
                             linkSendBuffer()) != 0) {
      deleteLink(peer.record);
    }
  }
}

void skNetPlay::pollHostFreeze(uint32_t now) {
  if (freezeCount_ <= 0) {
    freezeState_ = 2;
    raise(kSessionBegins, 0);
    sendPacket(kPacketFrozen, kToEveryone, {});
    return;
  }
  if (static_cast<int32_t>(now - freezeDeadline_) < 0) return;
  for (int i = 1; i < kMaxPlayers; ++i) {
    if (records_[i].inUse && !records_[i].confirmed) sendPacket(kPacketDisconnect, records_[i].id, {});
  }
  freezeCount_ = 0;
}

void skNetPlay::pollClientFreeze(uint32_t now) {
  if (playerCount_ != freezeCount_) {
    if (static_cast<int32_t>(now - freezeDeadline_) < 0) return;
    // Whoever could not be reached directly is reached through the host.
    for (PendingPeer& peer : pendingPeers_) {
      if (peer.id == 0 || peer.record < 0) continue;
      const int index = peer.record;
      const uint32_t id = peer.id;
      peer = PendingPeer{};
      Record& record = records_[index];
      if (!record.inUse || record.id != id) continue;
      deleteLink(index);
      record.link = records_[1].link;
      record.relayed = true;
      record.connected = true;
      record.pending = false;
      record.lastActivity = now;
      sendPacket(kPacketRelayNotice, id, {});
      skIntroduction introduction;
      introduction.senderId = records_[0].id;
      introduction.addresseeId = id;
      introduction.name = records_[0].name;
      record.awaitingIntroduction = true;
      sendRecord(kPacketIntroduction, id, introduction);
    }
  }
  confirmFreeze();
}

void skNetPlay::confirmFreeze() {
  freezeState_ = 2;
  delete listener_;
  listener_ = nullptr;
  sendPacket(kPacketFreezeConfirmed, kToHost, {});
}

int skNetPlay::senderRecord(int index, const skPacketHeader& header) const {
  const Record& arrival = records_[index];
  if (header.sender == arrival.id || arrival.id == kUnknownHostId || arrival.id == 0 || header.sender == 0) {
    return index;
  }
  if (header.type == kPacketRelayNotice) return !hosting_ && index == 1 ? index : -1;
  // Anyone else speaks through the host: only on a client, only on the
  // host's link, and only for a player relayed over it.
  if (hosting_ || index != 1) return -1;
  int sender = findRecord(header.sender);
  if (sender < 0 || !records_[sender].relayed || records_[sender].link != arrival.link) return -1;
  return sender;
}

void skNetPlay::dispatch(int index) {
  Record& arrival = records_[index];
  ByteReader reader(arrival.receiveBuffer.data(), kPacketHeaderSize);
  skPacketHeader header;
  header.read(reader);
  const std::span<const uint8_t> payload(arrival.receiveBuffer.data() + kPacketHeaderSize,
                                         std::min(header.length, packetSize_));
  const uint32_t own = records_[0].id;
  const bool forMe = header.destination == own || (hosting_ && header.destination == kUnknownHostId) ||
                     (!hosting_ && records_[1].id == kUnknownHostId);
  // A cut packet is never passed on: the host refuses an application
  // packet that no receiver would take as if it were for the host.
  if (!forMe && !(hosting_ && cut(header) && header.type == kPacketData)) {
    if (hosting_) forward(index, header);
    return;
  }
  const int from = senderRecord(index, header);
  if (from < 0) return;
  // Nothing but the messenger's refusal comes of a cut packet.
  if (cut(header) && header.type != kPacketData) return;
  if (hostOnlyType(header.type) && (hosting_ || from != 1)) return;
  if (forHostOnly(header.type) && !hosting_) return;
  if (betweenClients(header.type) && hosting_) return;
  Record& sender = records_[from];
  switch (header.type) {
    case kPacketPing:
      sendPacket(kPacketPingAnswer, sender.id, {});
      break;
    case kPacketData:
      onApplicationData(index, header, payload);
      break;
    case kPacketWelcome: {
      skJoinRequest request;
      request.identifier = identifier_;
      request.name = records_[0].name;
      request.password = password_;
      sendRecord(kPacketJoinRequest, kToHost, request);
      break;
    }
    case kPacketJoinRequest:
      onJoinRequest(from, payload);
      break;
    case kPacketJoinAccepted:
      onJoinAccepted(payload);
      break;
    case kPacketWrongIdentifier:
      onRefused(kSessionWrongIdentifier);
      break;
    case kPacketWrongPassword:
    case kPacketSessionFull:
      onRefused(kSessionRefused);
      break;
    case kPacketIntroduction:
      onIntroduction(from, payload);
      break;
    case kPacketIntroductionAccepted:
      onIntroductionAccepted(from, payload);
      break;
    case kPacketIntroductionRefused:
      if (!sender.relayed) deleteLink(from);
      break;
    case kPacketFreeze: {
      skFreezeNotice notice;
      if (!ReadPayload(payload, notice)) break;
      freezeState_ = 1;
      freezeCount_ = notice.playerCount;
      freezeDeadline_ = NetNow() + kClientFreezeWaitMs;
      break;
    }
    case kPacketFreezeConfirmed:
      // A confirmation counts once.
      if (freezeState_ == 1 && !sender.pending && !sender.confirmed) {
        sender.confirmed = true;
        --freezeCount_;
      }
      break;
    case kPacketFrozen:
      raise(kSessionBegins, 0);
      break;
    case kPacketDisconnect:
      Disconnect();
      // Named: this machine was sent away, not left alone.
      raise(kSessionOver, header.sender);
      break;
    case kPacketRelayNotice:
      onRelayNotice(header.sender);
      break;
    case kPacketPlayerLost: {
      skPlayerLost lost;
      if (!ReadPayload(payload, lost)) break;
      int record = findRecord(lost.id);
      if (record > 0 && records_[record].relayed) {
        raise(kSessionPlayerLost, lost.id);
        dropPlayer(record);
      }
      break;
    }
    default:
      break;
  }
}

void skNetPlay::forward(int index, const skPacketHeader& header) {
  const Record& arrival = records_[index];
  // Only an admitted player's own packets are passed on.
  if (arrival.pending || header.sender != arrival.id) return;
  int target = findRecord(header.destination);
  if (target <= 0 || target == index) return;
  const Record& to = records_[target];
  if (to.pending || !to.link) return;
  to.link->Write(arrival.receiveBuffer.data(), static_cast<int>(kPacketHeaderSize + header.length));
}

void skNetPlay::onApplicationData(int index, const skPacketHeader& header, std::span<const uint8_t> payload) {
  const int from = senderRecord(index, header);
  const Record& sender = records_[from];
  // Nothing reaches the game from a player who has not been admitted.
  if (sender.pending || sender.id == 0 || sender.id == kUnknownHostId || records_[0].id == 0) return;
  Record& arrival = records_[index];
  // The packet goes to the ring as it came (cut to the packet size), but
  // with the sender it was found to come from and, in place of the
  // destination (this machine), the length its sender gave it.
  ByteWriter writer;
  skPacketHeader stored = header;
  stored.length = static_cast<uint32_t>(payload.size());
  stored.destination = header.length;
  stored.sender = sender.id;
  stored.write(writer);
  std::copy(writer.data().begin(), writer.data().end(), arrival.receiveBuffer.begin());
  arrival.expected = static_cast<uint32_t>(kPacketHeaderSize + payload.size());
  arrival.waiting = true;
  deliverToRing(index);
}

void skNetPlay::onJoinRequest(int index, std::span<const uint8_t> payload) {
  Record& newcomer = records_[index];
  skJoinRequest request;
  // Only a player being admitted asks once.
  if (!newcomer.pending || !ReadPayload(payload, request)) return;
  if (request.identifier != identifier_) {
    sendPacket(kPacketWrongIdentifier, newcomer.id, {});
    return;
  }
  if (request.password != password_) {
    sendPacket(kPacketWrongPassword, newcomer.id, {});
    return;
  }
  if (playerCount_ >= playerLimit_) {
    sendPacket(kPacketSessionFull, newcomer.id, {});
    return;
  }
  skJoinAccepted accepted;
  accepted.newId = newcomer.id;
  accepted.hostId = records_[0].id;
  accepted.hostName = records_[0].name;
  int slot = 0;
  for (int i = 1; i < kMaxPlayers && slot < skJoinAccepted::kSlots; ++i) {
    const Record& other = records_[i];
    if (!other.inUse || !other.link || other.pending) continue;
    accepted.slots[slot].id = other.id;
    if (!appleTalk_) accepted.slots[slot].address = other.address;
    ++slot;
  }
  ++playerCount_;
  newcomer.pending = false;
  newcomer.name = request.name;
  sendRecord(kPacketJoinAccepted, newcomer.id, accepted);
  raise(kSessionPlayerJoined, newcomer.id);
}

void skNetPlay::onJoinAccepted(std::span<const uint8_t> payload) {
  skJoinAccepted accepted;
  if (!ReadPayload(payload, accepted) || accepted.newId == 0 || accepted.newId == kUnknownHostId) return;
  Record& host = records_[1];
  records_[0].id = accepted.newId;
  playerCount_ = 2;
  host.id = accepted.hostId;
  host.name = accepted.hostName;
  raise(kSessionJoined, accepted.newId);
  raise(kSessionPlayerJoined, accepted.hostId);
  if (!records_[1].inUse) return;
  delete listener_;
  listener_ = new skNetHost;
  if (!appleTalk_) {
    if (listener_->Listen(clientModeEvent, static_cast<int32_t>(sessionTag()), port_) != 0) {
      delete listener_;
      listener_ = nullptr;
    }
    if (host.link) host.link->GetPeerAddress(host.address);
  }
  for (const skJoinAccepted::Slot& entry : accepted.slots) {
    if (entry.id == 0) break;
    // Only IPv4 players other than this machine and the host, once each.
    if ((!appleTalk_ && entry.address.family != kAddressFamilyIpv4) || entry.id == records_[0].id ||
        entry.id == kUnknownHostId || findRecord(entry.id) >= 0) {
      continue;
    }
    int index = freeRecord(kMaxPlayers);
    if (index < 0) break;
    Record& peer = openRecord(index, entry.id);
    peer.address = entry.address;
    peer.link = new skNetLink;
    if (!appleTalk_ &&
        peer.link->Connect(outgoingPeerEvent, static_cast<int32_t>(peer.tag), entry.address, port_, linkSendBuffer()) != 0) {
      deleteLink(index);
    }
    addPendingPeer(entry.id, entry.address, index);
  }
}

void skNetPlay::onRefused(int32_t event) {
  deleteLink(1);
  clearRecord(1);
  raise(event, 0);
}

void skNetPlay::onIntroduction(int index, std::span<const uint8_t> payload) {
  Record& arrival = records_[index];
  skIntroduction introduction;
  // Only a player who has not yet introduced itself does so, once.
  if (!arrival.pending || !ReadPayload(payload, introduction)) return;
  if (introduction.addresseeId != records_[0].id) {
    sendToRecord(index, kPacketIntroductionRefused, introduction.senderId, {});
    return;
  }
  const int existing = findRecord(introduction.senderId);
  if (introduction.senderId == 0 || introduction.senderId == kUnknownHostId ||
      (existing >= 0 && existing != index)) {
    return;
  }
  if (!arrival.relayed && !couldBeLaterPlayer(introduction.senderId)) {
    std::fprintf(stderr, "skNetPlay: a peer calling itself %08X was not admitted by the host; dropped\n",
                 static_cast<unsigned>(introduction.senderId));
    deleteLink(index);
    clearRecord(index);
    return;
  }
  arrival.id = introduction.senderId;
  arrival.name = introduction.name;
  if (!appleTalk_ && !arrival.relayed && arrival.link) arrival.link->GetPeerAddress(arrival.address);
  arrival.pending = false;
  ++playerCount_;
  skIntroductionAccepted answer;
  answer.name = records_[0].name;
  sendRecord(kPacketIntroductionAccepted, arrival.id, answer);
  raise(kSessionPlayerJoined, arrival.id);
}

bool skNetPlay::couldBeLaterPlayer(uint32_t id) const {
  // The host numbers its players up from its own id, one id for every
  // connection it takes, within the id's upper half.
  const uint32_t host = records_[1].id;
  const uint32_t own = records_[0].id;
  return (id >> 16) == (host >> 16) && id > own && id > host;
}

void skNetPlay::failJoin() {
  const uint32_t host = records_[1].id;
  Disconnect();
  raise(kSessionJoinFailed, host);
}

void skNetPlay::onIntroductionAccepted(int index, std::span<const uint8_t> payload) {
  Record& peer = records_[index];
  skIntroductionAccepted accepted;
  if (!peer.awaitingIntroduction || !ReadPayload(payload, accepted)) return;
  peer.awaitingIntroduction = false;
  peer.pending = false;
  if (!appleTalk_ && !peer.relayed && peer.link) peer.link->GetPeerAddress(peer.address);
  ++playerCount_;
  peer.name = accepted.name;
  removePendingPeer(peer.id);
  raise(kSessionPlayerJoined, peer.id);
}

void skNetPlay::onRelayNotice(uint32_t sender) {
  if (sender == 0 || sender == kUnknownHostId || sender == records_[0].id || findRecord(sender) >= 0) return;
  int index = freeRecord(kMaxPlayers);
  if (index < 0) return;
  Record& record = openRecord(index, sender);
  record.relayed = true;
  record.connected = true;
  record.link = records_[1].link;
}

int skNetPlay::linkEvent(LinkRole role, int32_t tag, int32_t event, int32_t objectId) {
  const auto bits = static_cast<uint32_t>(tag);
  skNetPlay* session = SessionInSlot(static_cast<int>((bits >> 8) & 7));
  if (!session || !session->created_ || session->serial_ != static_cast<uint8_t>(bits >> 11)) return 0;
  const int record = (bits & 0x80) ? static_cast<int>((bits >> 19) & 15) : -1;
  session->onLinkEvent(role, record, event, objectId);
  return 0;
}

int skNetPlay::hostModeEvent(int32_t tag, int32_t, int32_t event, int32_t objectId) {
  return linkEvent(LinkRole::kHost, tag, event, objectId);
}
int skNetPlay::clientModeEvent(int32_t tag, int32_t, int32_t event, int32_t objectId) {
  return linkEvent(LinkRole::kClient, tag, event, objectId);
}
int skNetPlay::incomingPeerEvent(int32_t tag, int32_t, int32_t event, int32_t objectId) {
  return linkEvent(LinkRole::kIncomingPeer, tag, event, objectId);
}
int skNetPlay::outgoingPeerEvent(int32_t tag, int32_t, int32_t event, int32_t objectId) {
  return linkEvent(LinkRole::kOutgoingPeer, tag, event, objectId);
}

void skNetPlay::onRecordConnected(int index) {
  Record& record = records_[index];
  record.connected = true;
  // The same on every link, so that every link takes the same packets.
  record.receiveBuffer.assign(static_cast<size_t>(linkSendBuffer()), 0);
  record.receiving = false;
  record.waiting = false;
  record.discarding = 0;
}

void skNetPlay::onLinkEvent(LinkRole role, int index, int32_t event, int32_t objectId) {
  if (event == kHostListening) {
    if (role == LinkRole::kHost) raise(kSessionHosting, 0);
    return;
  }
  if (event == kHostConnectionWaiting) {
    if (role == LinkRole::kHost) {
      admitConnection(objectId);
    } else if (role == LinkRole::kClient) {
      acceptPeerConnection(objectId);
    }
    return;
  }
  // A link event names its record, and the record must still own that link.
  if (index <= 0 || !records_[index].inUse || !records_[index].link ||
      records_[index].link->GetId() != objectId) {
    return;
  }
  Record& record = records_[index];
  switch (role) {
    case LinkRole::kHost:
      if (event == kLinkConnected) {
        record.link->GetPeerAddress(record.address);
        onRecordConnected(index);
        record.confirmed = false;
        record.relayed = false;
        sendPacket(kPacketWelcome, record.id, {});
      } else if (event == kLinkBroken) {
        loseLink(index);
      } else if (event == kLinkClosed) {
        dropPlayer(index);
      }
      break;
    case LinkRole::kClient:
      if (event == kLinkConnected) {
        onRecordConnected(index);
      } else if (event == kLinkClosed || (event == kLinkBroken && awaitingAdmission(index))) {
        // Without the host there is nobody left to be admitted by.
        failJoin();
      } else if (event == kLinkBroken) {
        loseLinkUsers(record.link);
      }
      break;
    case LinkRole::kIncomingPeer:
      if (event == kLinkConnected) {
        onRecordConnected(index);
      } else if (event == kLinkBroken) {
        loseLink(index);
      } else if (event == kLinkClosed) {
        deleteLink(index);
        clearRecord(index);
      }
      break;
    case LinkRole::kOutgoingPeer:
      if (event == kLinkConnected) {
        onRecordConnected(index);
        skIntroduction introduction;
        introduction.senderId = records_[0].id;
        introduction.addresseeId = record.id;
        introduction.name = records_[0].name;
        record.awaitingIntroduction = true;
        sendRecord(kPacketIntroduction, record.id, introduction);
      } else if ((event == kLinkBroken && record.pending) || event == kLinkClosed) {
        // Tried again by the next poll.
        deleteLink(index);
        record.connected = false;
      } else if (event == kLinkBroken) {
        raise(kSessionPlayerLost, record.id);
        dropPlayer(index);
      }
      break;
  }
}

void skNetPlay::acceptInto(int index, skNetLink::Callback callback, int32_t listenerId) {
  Record& record = records_[index];
  record.link = new skNetLink;
  if (record.link->Accept(callback, static_cast<int32_t>(record.tag), listenerId, linkSendBuffer()) != 0) {
    deleteLink(index);
    clearRecord(index);
  }
}

void skNetPlay::loseLink(int index) {
  const Record& record = records_[index];
  // Someone who never finished joining leaves quietly.
  if (!record.pending) {
    if (hosting_) {
      skPlayerLost lost;
      lost.id = record.id;
      sendRecord(kPacketPlayerLost, kToEveryone, lost);
    }
    raise(kSessionPlayerLost, record.id);
  }
  dropPlayer(index);
}

int skNetPlay::placeOfStalledJoin(uint32_t now) {
  int oldest = -1;
  for (int i = 1; i < playerLimit_ && i < kMaxPlayers; ++i) {
    const Record& record = records_[i];
    if (!record.inUse || !record.pending || now - record.openedAt < kJoinGraceMs) continue;
    if (oldest < 0 || now - record.openedAt > now - records_[oldest].openedAt) oldest = i;
  }
  if (oldest >= 0) removeRecord(oldest);
  return oldest;
}

void skNetPlay::admitConnection(int32_t listenerId) {
  int index = freeRecord(playerLimit_);
  if (index < 0) index = placeOfStalledJoin(NetNow());
  if (index < 0) {
    // Every place is taken by an admitted player: say so rather than keep
    // the newcomer waiting. A place held by a handshake still in its grace
    // frees up soon: the newcomer waits for it.
    if (playerCount_ >= playerLimit_) refuseFullSession(listenerId);
    return;
  }
  openRecord(index, nextPlayerId_++);
  acceptInto(index, hostModeEvent, listenerId);
}

void skNetPlay::refuseFullSession(int32_t listenerId) {
  skNetLink link;
  if (link.Accept(nullptr, 0, listenerId, linkSendBuffer()) != 0) return;
  std::vector<uint8_t> packet = BuildPacket(kPacketSessionFull, 0, records_[0].id, {});
  link.Write(packet.data(), static_cast<int>(packet.size()));
}

void skNetPlay::acceptPeerConnection(int32_t listenerId) {
  int index = freeRecord(kMaxPlayers);
  if (index < 0) return;
  // Its id comes with its introduction.
  openRecord(index, 0);
  acceptInto(index, incomingPeerEvent, listenerId);
}

// skNetPlay: a network session of up to 16 players (this machine
// included) in a full mesh of TCP links. One player hosts: it admits
// newcomers after checking the session identifier and password, tells each
// newcomer whom else to connect to, relays packets between players that
// could not connect to each other, and finally freezes the player list.
// Links are kept alive with pings; silent or broken players are dropped.
// Application packets (type 2) wait in a receive ring for the game's
// messenger. Every link takes packets up to the session's packet size; a
// longer one is read to its end and only its first packet size of bytes
// kept, so the link stays in step (an application packet goes to the ring
// so cut, for the messenger to refuse; any other is ignored). Only a wrong
// sync value, after which nothing on the link can be read, loses the link. What happens is reported through one callback with the
// session event codes of net_event_codes.h.
//
// Threads: the session's housekeeping and every link event run on the
// network timer inside skLinx::PollAll; every public operation takes the
// registry lock, so the main thread and the timer never work on a session
// at the same time. The callback runs on the timer thread.
//
// Every packet is checked before it is acted on: the sender must own the
// link it came on (a client takes relayed senders only on the host's link),
// only the host sends the host's types and only the host forwards, and
// admission packets are only taken while a player is being admitted.
#pragma once

#include "game/net/net_address.h"
#include "game/net/sk_net_link.h"
#include "game/net/sk_packet.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class skByteRing;
class skNetHost;

// A player record as skNetPlay::GetPlayerInfo copies it out.
struct skPlayerInfo {
  bool inUse = false;
  bool local = false;
  bool pending = false;
  bool connected = false;
  bool confirmed = false;
  bool relayed = false;
  int8_t pingTries = 0;
  std::string name;
  uint32_t id = 0;
  skSocketAddress address;
};

// A player record's index, 0-15 (record 0 is this machine).
enum class skSlot : int {};

class skNetPlay {
 public:
  // (user value, player id or 0, event code, 0); the result is ignored.
  using EventCallback = int (*)(int32_t userValue, int32_t playerId, int32_t event, int32_t zero);

  static constexpr int kMaxPlayers = 16;
  static constexpr int kMaxSessions = 8;

  // Status codes of the operations.
  enum Status : int {
    kOk = 0,
    kSocketFailure = 1,
    kNotPossible = 2,  // Freeze by a client, or a packet to the local player
    kIndexOutOfRange = 3,
    kNoBuffer = 4,
    kNotReady = 5,
    kNoSessionSlot = 10,
    kNoSuchPlayer = 11,
    kAlreadyExists = 12,
    kBroadcastFailed = 20,
  };

  skNetPlay();
  ~skNetPlay();
  skNetPlay(const skNetPlay&) = delete;
  skNetPlay& operator=(const skNetPlay&) = delete;

  // Makes the session: a slot among the eight, the receive ring (ring size
  // + 12 bytes) and the packet buffer (packet size + 12 bytes).
  int CreateTCP(EventCallback callback, int32_t userValue, const char* identifier, uint16_t port,
                uint32_t ringSize, uint32_t packetSize);
  // A session that never reaches another machine: nothing listens,
  // connects or sends addresses.
  int CreateAppleTalk(EventCallback callback, int32_t userValue, const char* identifier, uint32_t ringSize,
                      uint32_t packetSize);
  // Disconnects and frees what Create made.
  void Destroy();

  // Hosts: listens on the port and makes this machine player 0 with a
  // random id; 'nphs' is raised before the call returns. Players are
  // admitted into records 1 to playerLimit - 1.
  int ConnectAsHost(int playerLimit, const char* name, const char* password);
  // Joins the host at the address (a name or a dotted address); the
  // timeout is not used. Admission is reported by 'npjn', refusal by
  // 'npig' or 'npad', failure by 'npjf'.
  int ConnectAsClient(const char* hostAddress, const char* name, const char* password, int timeout);
  // The host closes the list: 'npgb' everywhere once every player has
  // confirmed (or after 35 s without them).
  int Freeze();
  int Disconnect();
  int DisconnectPlayer(uint32_t id);

  int GetPlayerInfo(uint32_t id, skPlayerInfo& info);
  int GetPlayerInfo(skSlot slot, skPlayerInfo& info);
  skNetLink* GetPlayerLink(uint32_t id);

  // Sends an application packet to a player or to every other player
  // (kToEveryone).
  int SendMessage(uint32_t destination, const void* bytes, uint32_t length);
  // Takes the waiting application packet's payload (PendingMessageLength
  // bytes) into the buffer; 11 when none waits.
  int RecieveMessage(uint32_t* sender, void* buffer);
  bool HasPendingMessage();
  uint32_t PendingMessageLength();
  // The payload length the waiting packet's sender gave it: above
  // PendingMessageLength when it was longer than the packet size and came
  // cut to it.
  uint32_t PendingMessageSentLength();

  bool IsHosting();
  int GetPlayerCount();
  int GetFreezeState();
  uint32_t GetOwnId();
  // The host's id: the own id on the host, the host record's on a client.
  uint32_t GetHostId();

 private:
  friend void SessionCreated();

  // A player record: what GetPlayerInfo copies out, and the link's state.
  struct Record : skPlayerInfo {
    // This machine introduced itself (type 9) and waits for the answer.
    bool awaitingIntroduction = false;
    uint32_t tag = 0;
    skNetLink* link = nullptr;
    uint32_t lastActivity = 0;
    // When the connection was taken (or tried again): a handshake that has
    // not finished has one time-out from here, whatever bytes it sends.
    uint32_t openedAt = 0;
    std::vector<uint8_t> receiveBuffer;
    bool receiving = false;
    // A whole application packet that waits in the buffer for room in the
    // receive ring; the link is not read meanwhile.
    bool waiting = false;
    uint32_t received = 0;
    uint32_t expected = 0;
    // What is left of a packet longer than the packet size, read and
    // thrown away after its kept part.
    uint32_t discarding = 0;
  };
  // The peers a client still has to connect to.
  struct PendingPeer {
    uint32_t id = 0;  // 0: free entry
    skSocketAddress address;
    int record = -1;
  };
  enum class LinkRole { kHost, kClient, kIncomingPeer, kOutgoingPeer };
  static constexpr int kPendingPeers = 14;

  int create(const char* operation, EventCallback callback, int32_t userValue, const char* identifier,
             uint16_t port, uint32_t ringSize, uint32_t packetSize, bool appleTalk);
  bool ready(const char* operation) const;
  void clearRecord(int index);
  // A fresh record in use and pending, with its id, tag and activity now.
  Record& openRecord(int index, uint32_t id);
  // Takes the listener's waiting connection into the record (cleared
  // again when that fails).
  void acceptInto(int index, skNetLink::Callback callback, int32_t listenerId);
  // The send and receive buffers of every link: one packet and its header.
  int linkSendBuffer() const { return static_cast<int>(packetSize_ + kPacketHeaderSize); }
  // Whether a packet is longer than any link of the session takes whole.
  bool cut(const skPacketHeader& header) const { return header.length > packetSize_; }
  int freeRecord(int limit) const;
  int findRecord(uint32_t id) const;
  uint32_t sessionTag() const;
  uint32_t recordTag(int index) const;
  void raise(int32_t event, uint32_t playerId);

  int sendPacket(uint32_t type, uint32_t destination, std::span<const uint8_t> payload);
  // One packet on a record's link, whatever the record's id.
  int sendToRecord(int index, uint32_t type, uint32_t destination, std::span<const uint8_t> payload);
  template <typename Payload>
  int sendRecord(uint32_t type, uint32_t destination, const Payload& payload) {
    return sendPacket(type, destination, PayloadOf(payload));
  }
  void deleteLink(int index);
  // Drops a player: its link goes (with every record relayed over it), a
  // freeze stops waiting for it, the record is cleared and counted out;
  // the session ends ('npgo') when nobody is left to play with.
  void dropPlayer(int index);
  // Clears a record and counts it out; true when it was counted.
  bool removeRecord(int index);
  // 'nppl' and a drop for every player whose packets travel on the link.
  void loseLinkUsers(const skNetLink* link);
  void addPendingPeer(uint32_t id, const skSocketAddress& address, int record);
  void removePendingPeer(uint32_t id);
  bool isPendingPeer(int record) const;

  // The housekeeping of every session, run by the library's task.
  static void pollSessions();
  void pollTask();
  void readRecord(int index, uint32_t now);
  void checkTimers(int index, uint32_t now);
  void connectPendingPeers(uint32_t now);
  void pollHostFreeze(uint32_t now);
  void pollClientFreeze(uint32_t now);
  bool deliverToRing(int index);

  void dispatch(int index);
  void forward(int index, const skPacketHeader& header);
  int senderRecord(int index, const skPacketHeader& header) const;
  void onJoinRequest(int index, std::span<const uint8_t> payload);
  void onJoinAccepted(std::span<const uint8_t> payload);
  void onRefused(int32_t event);
  void onIntroduction(int index, std::span<const uint8_t> payload);
  void onIntroductionAccepted(int index, std::span<const uint8_t> payload);
  void onRelayNotice(uint32_t sender);
  // Whether the host's numbering could have given the id to a player it
  // admitted after this client (the only players that introduce
  // themselves to it directly).
  bool couldBeLaterPlayer(uint32_t id) const;
  // The record is the host's link of a client the host has not admitted
  // yet.
  bool awaitingAdmission(int index) const { return !hosting_ && index == 1 && records_[0].id == 0; }
  // Disconnects and raises 'npjf' for the host.
  void failJoin();
  void onApplicationData(int index, const skPacketHeader& header, std::span<const uint8_t> payload);
  void confirmFreeze();

  static int linkEvent(LinkRole role, int32_t tag, int32_t event, int32_t objectId);
  static int hostModeEvent(int32_t tag, int32_t zero, int32_t event, int32_t objectId);
  static int clientModeEvent(int32_t tag, int32_t zero, int32_t event, int32_t objectId);
  static int incomingPeerEvent(int32_t tag, int32_t zero, int32_t event, int32_t objectId);
  static int outgoingPeerEvent(int32_t tag, int32_t zero, int32_t event, int32_t objectId);
  void onLinkEvent(LinkRole role, int record, int32_t event, int32_t objectId);
  void admitConnection(int32_t listenerId);
  // The place of the handshake that has waited longest, given up for a
  // newcomer once it has had its grace; -1 when none has.
  int placeOfStalledJoin(uint32_t now);
  // The record's link can no longer be trusted (broken, or out of step):
  // an admitted player is lost, and the host tells the others; someone
  // who never finished joining leaves quietly.
  void loseLink(int index);
  void refuseFullSession(int32_t listenerId);
  void acceptPeerConnection(int32_t listenerId);
  void onRecordConnected(int index);

  bool created_ = false;
  bool hosting_ = false;
  int freezeState_ = 0;  // 0 open, 1 freezing, 2 frozen
  int freezeCount_ = 0;
  uint32_t freezeDeadline_ = 0;
  int slot_ = -1;
  uint8_t serial_ = 0;
  uint16_t port_ = 0;
  int32_t userValue_ = 0;
  uint32_t nextPlayerId_ = 0;
  EventCallback callback_ = nullptr;
  LinkRole listenerRole_ = LinkRole::kHost;
  std::array<Record, kMaxPlayers> records_;
  skNetHost* listener_ = nullptr;
  std::string identifier_;
  std::string password_;
  std::unique_ptr<skByteRing> ring_;
  bool messagePending_ = false;
  uint32_t pendingLength_ = 0;
  uint32_t pendingSender_ = 0;
  uint32_t pendingSentLength_ = 0;
  uint32_t packetSize_ = 0;
  int playerCount_ = 0;
  int playerLimit_ = 0;
  bool appleTalk_ = false;
  std::array<PendingPeer, kPendingPeers> pendingPeers_;
};

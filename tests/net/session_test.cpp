// Sessions in this process against raw peers on loopback: admission and
// its refusals, the player limit, pings and drops on the fake clock, a
// hostile client and a hostile host, a slow reader, a full receive ring,
// the still-playing notice, and the status codes.
#include "game/net/net_event_codes.h"
#include "game/net/net_game_hooks.h"
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_session.h"
#include "game/net/sk_linx.h"
#include "game/net/sk_net_link.h"
#include "game/net/sk_net_play.h"
#include "tests/net/net_test_support.h"
#include "zanthe/byte_io.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using net_testing::EventRecorder;
using net_testing::FakeClock;
using net_testing::PollNetwork;
using net_testing::RawListener;
using net_testing::RawPacket;
using net_testing::RawPeer;
using net_testing::TestPort;

namespace {

// Runs real sessions at one end of the link and plays the other end by hand, with RawPeer and
// RawListener sending packets a proper program would not. The host fixture sets up the global
// gNetPlay and hooks in here, so that an event is recorded and then still handled by the game; the
// client fixture owns its skNetPlay and only records. Work goes forward through PollNetwork and
// time through FakeClock::Set: a test sends, polls, then checks the recorded events, the player
// records and what the raw peer received.
int recordAndHandle(int32_t userValue, int32_t playerId, int32_t event, int32_t zero) {
  EventRecorder::Callback(userValue, playerId, event, zero);
  return OnNetworkEvent(userValue, playerId, event, zero);
}

// Encodes a game message without judging it, so callers can claim another sender, an odd colour or
// a false size. field16 goes into uncompressedLength; the hostile cases set it to 30 against a
// 40-byte payload.
std::vector<uint8_t> messageBytes(int32_t colour, int32_t sender, int32_t type, std::vector<uint8_t> payload,
                                  uint32_t field16 = 0) {
  netMessage message;
  message.colour = colour;
  message.senderId = sender;
  message.type = type;
  message.uncompressedLength = field16;
  message.payload = std::move(payload);
  return NetMessageBytes(message);
}

std::vector<uint8_t> wordBytes(int32_t word) {
  ByteWriter writer;
  writer.i32(word);
  return writer.take();
}

// Copies the whole player table by position: skSlot{i} asks for a slot, a bare number asks for an
// id. The status is ignored because empty slots are part of the picture, so a slot that fills or
// empties later shows up as a difference.
std::vector<skPlayerInfo> snapshot() {
  std::vector<skPlayerInfo> records(skNetPlay::kMaxPlayers);
  for (int i = 0; i < skNetPlay::kMaxPlayers; ++i) gNetPlay->GetPlayerInfo(skSlot{i}, records[i]);
  return records;
}

// Both lists must be equally long, as two snapshots are, since the loop runs over the first one's
// length. Five fields are compared; a change in any other field of the record goes unnoticed.
bool sameRecords(const std::vector<skPlayerInfo>& a, const std::vector<skPlayerInfo>& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].inUse != b[i].inUse || a[i].id != b[i].id || a[i].pending != b[i].pending || a[i].name != b[i].name ||
        a[i].relayed != b[i].relayed) {
      return false;
    }
  }
  return true;
}

// Packets of a type that reach the peer: waits for the expected number
// (they are on their way once the poll has run), then counts any more that
// are already there. Other packets are skipped.
int packetsOfType(RawPeer& peer, uint32_t type, int expected, bool (*wanted)(const RawPacket&) = nullptr) {
  int found = 0;
  // Yields a bool that is added to the count as 0 or 1. Without a wanted filter the type alone
  // decides.
  auto matches = [&](const RawPacket& packet) {
    return packet.header.type == type && (!wanted || wanted(packet));
  };
  // With expected 0 this loop is skipped and only packets already there are counted. If nothing
  // comes, the smaller count is returned, so a missing packet shows up as a wrong number in the
  // caller's EXPECT_EQ and not as a hang.
  while (found < expected) {
    std::optional<RawPacket> packet = peer.Receive(nullptr, 5000);
    if (!packet) return found;
    found += matches(*packet);
  }
  while (std::optional<RawPacket> packet = peer.ReceiveNow()) found += matches(*packet);
  return found;
}

// The game's session, hosted by this process at 127.0.0.1.
class HostSessionTest : public ::testing::Test {
 protected:
  TestPort port{3};
  FakeClock clock;
  uint32_t hostId = 0;

  void SetUp() override {
    zanthe_insertconfig("ipaddress", "127.0.0.1");
    zanthe_insertconfig("netport", std::to_string(port.get()).c_str());
    // The recorder is shared by all tests, so old events go first. Clearing and setting the
    // callback both come before the session is made, or the hosting event that the admission test
    // counts would be wiped or missed.
    EventRecorder::Clear();
    gNetEventCallback = recordAndHandle;
    gMultiplayerMode = kMultiplayerTcp;
    gNetGameActive = 1;
    ASSERT_TRUE(CreateNetworkSession());
    ASSERT_EQ(gNetPlay->ConnectAsHost(kNetPlayerLimit, "Host", "secret"), 0);
    hostId = gNetPlay->GetOwnId();
    // The tests call ConnectAsHost directly and not HostNetworkGame, so the game's own id has to
    // be filled in by hand.
    gOwnNetId = static_cast<int32_t>(hostId);
  }
  // The callback and the hooks are globals that outlive the fixture; left in place, they would
  // carry one test's lambda into the next. The ring test has already ended the network game when
  // this runs, so EndNetworkGame is called twice there.
  void TearDown() override {
    EndNetworkGame();
    gNetEventCallback = OnNetworkEvent;
    gNetGameHooks = {};
  }

  // A newcomer from the address that joins with the right identifier and
  // password; its id.
  uint32_t join(RawPeer& peer, const char* from, const std::string& name = "Guest") {
    EXPECT_TRUE(peer.Connect(from, "127.0.0.1", port.get()));
    std::optional<RawPacket> reply = peer.Join(kNetSessionIdentifier, name, "secret");
    // Fatal ASSERT macros work only in functions returning void, so a refused or missing reply is
    // recorded as a failure and 0 is returned in place of an id.
    if (!reply || reply->header.type != kPacketJoinAccepted) {
      ADD_FAILURE() << "not admitted";
      return 0;
    }
    skJoinAccepted accepted;
    EXPECT_TRUE(ReadPayload(std::span<const uint8_t>(reply->payload), accepted));
    return accepted.newId;
  }
  // Polls until nothing more happens that the test could see.
  static void settle() {
    for (int i = 0; i < 20; ++i) PollNetwork();
  }
};

TEST_F(HostSessionTest, AdmissionChecksIdentifierThenPasswordThenRoom) {
  EXPECT_EQ(EventRecorder::Count(kSessionHosting), 1);
  struct Case {
    const char* name;
    std::string identifier, password;
    uint32_t reply;
  };
  // The first row fixes the order of the checks: with both texts wrong, the answer names the
  // identifier. The password is judged only once the identifier is right.
  const Case cases[] = {
      {"wrong identifier and password", "Another/GAME/1", "wrong", kPacketWrongIdentifier},
      {"wrong identifier", "Another/GAME/1", "secret", kPacketWrongIdentifier},
      {"wrong password", kNetSessionIdentifier, "wrong", kPacketWrongPassword},
      {"both right", kNetSessionIdentifier, "secret", kPacketJoinAccepted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawPeer peer;
    ASSERT_TRUE(peer.Connect("127.0.0.2", "127.0.0.1", port.get()));
    std::optional<RawPacket> reply = peer.Join(c.identifier, "Guest", c.password);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->header.type, c.reply);
  }
  // The refusals leave no player behind: the host and the Guest of the last row make two, and that
  // one admission raised the one joined event.
  EXPECT_EQ(gNetPlay->GetPlayerCount(), 2);
  EXPECT_EQ(EventRecorder::Count(kSessionPlayerJoined), 1);

  // A name that fills its field without an end is taken up to byte 31.
  RawPeer unended;
  ASSERT_TRUE(unended.Connect("127.0.0.3", "127.0.0.1", port.get()));
  std::optional<RawPacket> welcome = unended.Receive();
  ASSERT_TRUE(welcome);
  // Encoding a record always ends its texts, so the name field, bytes 32 to 63, is overwritten
  // afterwards to leave it without a NUL. Identifier and password stay right, so the request gets
  // as far as having its name taken.
  std::vector<uint8_t> request = PayloadOf(skJoinRequest{kNetSessionIdentifier, "", "secret"});
  std::fill(request.begin() + 32, request.begin() + 64, 'N');
  ASSERT_TRUE(unended.SendPacket(kPacketJoinRequest, hostId, 0, request));
  std::optional<RawPacket> reply = unended.Receive();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->header.type, kPacketJoinAccepted);
  skPlayerInfo info;
  // The reply is addressed to the newcomer's id, which serves here to look up the record without
  // decoding the payload.
  ASSERT_EQ(gNetPlay->GetPlayerInfo(reply->header.destination, info), 0);
  EXPECT_EQ(info.name, std::string(31, 'N'));
}

TEST_F(HostSessionTest, LimitEightFillsSlotsOneToSevenAndRefusesTheEighth) {
  // The peers are kept until the end of the test so that their links stay open while the table
  // fills up.
  std::vector<std::unique_ptr<RawPeer>> peers;
  std::vector<uint32_t> ids;
  for (int i = 0; i < 7; ++i) {
    peers.push_back(std::make_unique<RawPeer>());
    ids.push_back(join(*peers.back(), "127.0.0.2", "Guest" + std::to_string(i)));
  }
  // The limit counts the host: it sits in slot 0 and seven guests fill the rest.
  EXPECT_EQ(gNetPlay->GetPlayerCount(), 8);
  for (int slot = 1; slot <= 7; ++slot) {
    skPlayerInfo info;
    ASSERT_EQ(gNetPlay->GetPlayerInfo(skSlot{slot}, info), 0);
    // An id is the host's id plus the slot number, so slot 7 has hostId + 7 and holds the last
    // guest, named Guest6.
    EXPECT_EQ(info.id, hostId + static_cast<uint32_t>(slot));
    EXPECT_EQ(info.name, "Guest" + std::to_string(slot - 1));
    EXPECT_FALSE(info.pending);
  }
  RawPeer late;
  ASSERT_TRUE(late.Connect("127.0.0.3", "127.0.0.1", port.get()));
  // The refusal comes without the newcomer having sent anything: a full session is noticed on
  // connecting, ahead of any check of identifier or password.
  std::optional<RawPacket> refusal = late.Receive();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->header.type, kPacketSessionFull);
  EXPECT_TRUE(late.WaitClosed());
  skPlayerInfo info;
  // Slot 8 is inside the table but empty, so the answer is kNoSuchPlayer and not kIndexOutOfRange,
  // which StatusCodes gets for slot 16.
  EXPECT_EQ(gNetPlay->GetPlayerInfo(skSlot{8}, info), skNetPlay::kNoSuchPlayer);
  EXPECT_EQ(gNetPlay->GetPlayerCount(), 8);
}

TEST_F(HostSessionTest, JoinReplyNamesThePlayersAlreadyThere) {
  RawPeer first, second;
  uint32_t firstId = join(first, "127.0.0.2", "First");
  ASSERT_TRUE(second.Connect("127.0.0.3", "127.0.0.1", port.get()));
  std::optional<RawPacket> reply = second.Join(kNetSessionIdentifier, "Second", "secret");
  ASSERT_TRUE(reply);
  skJoinAccepted accepted;
  ASSERT_TRUE(ReadPayload(std::span<const uint8_t>(reply->payload), accepted));
  EXPECT_EQ(accepted.hostId, hostId);
  EXPECT_EQ(accepted.hostName, "Host");
  EXPECT_EQ(accepted.newId, firstId + 1);
  // The list holds just the other guests: the host has its own fields in the reply and the
  // newcomer is not told of itself. An id of 0 in the next slot ends the list.
  EXPECT_EQ(accepted.slots[0].id, firstId);
  EXPECT_EQ(accepted.slots[0].address.family, kAddressFamilyIpv4);
  EXPECT_EQ(accepted.slots[0].address.address, 0x7F000002u);
  EXPECT_EQ(accepted.slots[1].id, 0u);
}

TEST_F(HostSessionTest, SilentPlayersArePingedThenDropped) {
  RawPeer talker, silent;
  uint32_t talkerId = join(talker, "127.0.0.2", "Talker");
  uint32_t silentId = join(silent, "127.0.0.3", "Silent");
  // Both players were last heard at this moment, as the fake clock has not been moved, so the
  // times below count from here.
  const uint32_t start = FakeClock::Now();
  // Moves the clock to a time after start, polls once and counts the pings the silent peer got
  // since the last call. Each limit is tried a millisecond early and then exactly, so an
  // off-by-one in the comparison shows.
  auto pingsAt = [&](uint32_t after, int expected) {
    FakeClock::Set(start + after);
    PollNetwork();
    return packetsOfType(silent, kPacketPing, expected);
  };
  // The first ping comes after 60 s of silence and the next ones 20 s apart, at 80 s and 100 s. At
  // 120 s, with three pings unanswered, the player is dropped instead of pinged a fourth time.
  EXPECT_EQ(pingsAt(59999, 0), 0);
  EXPECT_EQ(pingsAt(60000, 1), 1);
  EXPECT_EQ(pingsAt(79999, 0), 0);
  EXPECT_EQ(pingsAt(80000, 1), 1);
  EXPECT_EQ(pingsAt(100000, 1), 1);
  // A packet from the talker resets its count.
  EXPECT_EQ(packetsOfType(talker, kPacketPing, 3), 3);
  // The answer is handled while the clock still stands at 100 s, and that moment becomes the
  // talker's new starting point. Without it the talker would be lost at 120 s together with the
  // silent player.
  ASSERT_TRUE(talker.SendPacket(kPacketPingAnswer, hostId, talkerId));
  PollNetwork();
  EXPECT_EQ(pingsAt(119999, 0), 0);
  EXPECT_FALSE(EventRecorder::Has(kSessionPlayerLost));
  EXPECT_EQ(pingsAt(120000, 0), 0);
  ASSERT_EQ(EventRecorder::Count(kSessionPlayerLost), 1);
  EXPECT_EQ(EventRecorder::Events().back().player, silentId);
  EXPECT_TRUE(silent.WaitClosed());
  EXPECT_EQ(gNetPlay->GetPlayerCount(), 2);

  // The talker was last heard at 100 s: its next ping is due at 160 s.
  FakeClock::Set(start + 159999);
  PollNetwork();
  EXPECT_EQ(packetsOfType(talker, kPacketPing, 0), 0);
  FakeClock::Set(start + 160000);
  PollNetwork();
  EXPECT_EQ(packetsOfType(talker, kPacketPing, 1), 1);
  // The lost player came to the game as a 1014.
  netMessagePtr dropped = GetNextNetMessage(true);
  ASSERT_TRUE(dropped);
  EXPECT_EQ(dropped->type, kNetMsgPlayerDropped);
  EXPECT_EQ(ReadNetMessageWord(*dropped), static_cast<int32_t>(silentId));
}

TEST_F(HostSessionTest, HostileClientChangesNothing) {
  RawPeer a, b;
  uint32_t aId = join(a, "127.0.0.2", "Alice");
  uint32_t bId = join(b, "127.0.0.3", "Bob");
  settle();
  // Taken once both joins have settled, and the events are cleared after it, so the checks at the
  // end see only what the hostile traffic caused.
  const std::vector<skPlayerInfo> before = snapshot();
  EventRecorder::Clear();

  // Forged senders, the host's own packets, a second admission and an
  // introduction the host never takes.
  const std::vector<uint8_t> game = messageBytes(-1, static_cast<int32_t>(bId), 1016, wordBytes(1));
  // The sender in the header must be the player at the other end of the link. Here Alice poses as
  // Bob towards the host, then as the host towards Bob.
  a.SendPacket(kPacketData, hostId, bId, game);
  a.SendPacket(kPacketData, bId, hostId, game);
  for (uint32_t type : {kPacketJoinAccepted, kPacketFreeze, kPacketFrozen, kPacketDisconnect, kPacketPlayerLost,
                        kPacketWrongPassword, kPacketRelayNotice}) {
    // The join reply and the player-lost notice get payloads of their proper sizes, 320 and 4
    // bytes, so that a wrong size cannot be the reason they are ignored.
    std::vector<uint8_t> payload(type == kPacketJoinAccepted ? 320 : type == kPacketPlayerLost ? 4 : 1, 0);
    a.SendPacket(type, hostId, aId, payload);
  }
  skJoinRequest again;
  again.identifier = kNetSessionIdentifier;
  // The long name differs from Alice's, so a second admission that was taken would show in her
  // record when the snapshots are compared.
  again.name = std::string(40, 'N');
  again.password = "secret";
  a.SendRecord(kPacketJoinRequest, hostId, aId, again);
  skIntroduction hello;
  hello.senderId = 0x0BADBEEF;
  hello.addresseeId = hostId;
  a.SendRecord(kPacketIntroduction, hostId, 0x0BADBEEF, hello);
  a.SendPacket(kPacketFreezeConfirmed, hostId, aId);

  // Game messages no peer may send, or that lie about their sender,
  // colour or size.
  const std::vector<std::vector<uint8_t>> hostile = {
      messageBytes(-1, static_cast<int32_t>(aId), kNetMsgFatalError, {}),
      messageBytes(-1, static_cast<int32_t>(aId), kNetMsgDestroyPlayer, wordBytes(static_cast<int32_t>(bId))),
      messageBytes(-1, static_cast<int32_t>(aId), kNetMsgPlayerDropped, wordBytes(static_cast<int32_t>(bId))),
      messageBytes(-1, static_cast<int32_t>(aId), kNetMsgHostGone, {}),
      messageBytes(-1, static_cast<int32_t>(aId), 1001, std::vector<uint8_t>(40, 1), 0x80000000u),
      messageBytes(-1, static_cast<int32_t>(aId), 1001, std::vector<uint8_t>(40, 1), 30),
      messageBytes(9, static_cast<int32_t>(aId), 1016, wordBytes(1)),
      messageBytes(-1, static_cast<int32_t>(bId), 1016, wordBytes(1)),
      messageBytes(-1, static_cast<int32_t>(aId), 999, {}),
      messageBytes(-1, static_cast<int32_t>(aId), kNetMsgChat, {'n', 'o', ' ', 'e', 'n', 'd'}),
      messageBytes(-1, static_cast<int32_t>(aId), kNetMsgPing, {1, 2}),
  };
  // These packets are in order at the session level, with the right sender and destination, so
  // each one raises a message event. It is the game's reading of the message inside that has to
  // turn it down.
  for (const std::vector<uint8_t>& bytes : hostile) a.SendPacket(kPacketData, hostId, aId, bytes);
  // A stranger who never joined gets nothing to the game or to Bob, even
  // with the id the host's welcome gave it.
  RawPeer stranger;
  ASSERT_TRUE(stranger.Connect("127.0.0.3", "127.0.0.1", port.get()));
  std::optional<RawPacket> welcome = stranger.Receive();
  ASSERT_TRUE(welcome);
  // The host hands out an id with its welcome, before any check, so knowing an id proves nothing
  // about admission.
  const uint32_t strangerId = welcome->header.destination;
  stranger.SendPacket(kPacketData, hostId, 0, messageBytes(-1, 0, 1016, wordBytes(1)));
  stranger.SendPacket(kPacketData, hostId, strangerId, messageBytes(-1, static_cast<int32_t>(strangerId), 1016, {}));
  stranger.SendPacket(kPacketData, bId, strangerId, game);
  // Nor does it get in by introducing itself, as players do to each other.
  stranger.SendRecord(kPacketIntroduction, hostId, strangerId, skIntroduction{strangerId, hostId, "Sneak"});
  settle();
  // Neither an answer to the introduction nor any other packet may have reached the stranger after
  // its welcome.
  EXPECT_FALSE(stranger.ReceiveNow());
  // And one honest message, relayed and for the host.
  const std::vector<uint8_t> honest = messageBytes(2, static_cast<int32_t>(aId), 1016, wordBytes(5));
  // The same message goes out twice, once for Bob by way of the host and once for the host. It
  // shows that the honest path still works in the middle of the hostile traffic.
  a.SendPacket(kPacketData, bId, aId, honest);
  a.SendPacket(kPacketData, hostId, aId, honest);
  settle();
  // Takes what the session holds over into the game's queue, which is where the hostile messages
  // are weeded out and which the checks below read.
  gNetMessenger->ReceiveAll();

  // The stranger leaves before the tables are compared, so that nothing the host kept for its
  // unadmitted link is left. Its going must not count as a lost player either.
  stranger.Close();
  settle();
  EXPECT_TRUE(sameRecords(snapshot(), before));
  EXPECT_EQ(gNetPlay->GetPlayerCount(), 3);
  EXPECT_EQ(gNetPlay->GetFreezeState(), 0);
  EXPECT_EQ(EventRecorder::Count(kSessionPlayerJoined), 0);
  EXPECT_EQ(EventRecorder::Count(kSessionPlayerLost), 0);
  // Eleven hostile messages and the honest one make twelve. The forged headers, the stranger's
  // packets and the message relayed to Bob raise no event at the host.
  EXPECT_EQ(EventRecorder::Count(kSessionMessage), 1 + static_cast<int>(hostile.size()));
  netMessagePtr only = GetNextNetMessage(true);
  ASSERT_TRUE(only);
  EXPECT_EQ(only->type, 1016);
  EXPECT_EQ(only->senderId, static_cast<int32_t>(aId));
  EXPECT_EQ(GetNextNetMessage(true), nullptr);

  // Bob got the relayed honest message and nothing else (no forged one).
  std::optional<RawPacket> relayed = b.Receive();
  ASSERT_TRUE(relayed);
  EXPECT_EQ(relayed->header.type, kPacketData);
  EXPECT_EQ(relayed->header.sender, aId);
  EXPECT_EQ(relayed->payload, honest);
  EXPECT_FALSE(b.ReceiveNow());

  // A wrong sync value loses that player and no one else.
  const uint8_t garbage[12] = {0x44};
  a.SendBytes(garbage);
  EXPECT_TRUE(a.WaitClosed());
  EXPECT_EQ(gNetPlay->GetPlayerCount(), 2);
  ASSERT_EQ(EventRecorder::Count(kSessionPlayerLost), 1);
}

TEST_F(HostSessionTest, SlowReaderGetsWholeLargeMessages) {
  RawPeer reader;
  ASSERT_TRUE(reader.Connect("127.0.0.2", "127.0.0.1", port.get(), 4096));
  ASSERT_TRUE(reader.Join(kNetSessionIdentifier, "Slow", "secret"));
  // The first player admitted takes slot 1, hence the host's id plus one.
  const uint32_t readerId = hostId + 1;
  // A fixed seed gives the same bytes on every run, and random content shows up lost, doubled or
  // swapped pieces that a constant fill would hide.
  std::mt19937 random(7);
  std::vector<std::vector<uint8_t>> sent;
  for (int i = 0; i < 4; ++i) {
    // The largest payload that may be sent: the limit covers the message header too.
    std::vector<uint8_t> payload(kMaxNetMessageSize - netMessage::kHeaderSize);
    for (uint8_t& byte : payload) byte = static_cast<uint8_t>(random());
    netMessagePtr message = MakeNetMessage(1001, payload);
    ASSERT_TRUE(SendMessageToNetId(*message, static_cast<int32_t>(readerId), true));
    sent.push_back(NetMessageBytes(*message));
  }
  // The reader is slow: most of it waits on the host's side.
  ASSERT_TRUE(gNetPlay->GetPlayerLink(readerId));
  EXPECT_GT(gNetPlay->GetPlayerLink(readerId)->QueuedBytes(), 0u);
  // One byte more is never sent.
  netMessagePtr tooBig = MakeNetMessage(1001, std::vector<uint8_t>(kMaxNetMessageSize - 19));
  EXPECT_FALSE(SendMessageToNetId(*tooBig, static_cast<int32_t>(readerId), false));

  // TCP keeps no packet borders, so the bytes are gathered until a header and then its whole
  // payload are there. A header announcing 320 bytes, for instance, is left in the stream until
  // 332 have come. Polling between reads lets the host send more of its queue.
  std::vector<uint8_t> stream;
  size_t packets = 0;
  // The bound turns a stalled transfer into a failed count below instead of an endless loop.
  for (int i = 0; i < 200000 && packets < sent.size(); ++i) {
    PollNetwork();
    std::vector<uint8_t> some = reader.ReadSome(1500);
    stream.insert(stream.end(), some.begin(), some.end());
    if (stream.size() < kPacketHeaderSize) continue;
    ByteReader header(stream.data(), kPacketHeaderSize);
    skPacketHeader h;
    h.read(header);
    if (stream.size() < kPacketHeaderSize + h.length) continue;
    std::vector<uint8_t> payload(stream.begin() + kPacketHeaderSize, stream.begin() + kPacketHeaderSize + h.length);
    // Removed before the type is looked at; a packet of another type left in place would block the
    // stream for good.
    stream.erase(stream.begin(), stream.begin() + kPacketHeaderSize + h.length);
    if (h.type != kPacketData) continue;
    EXPECT_EQ(payload, sent[packets]) << packets;
    ++packets;
  }
  EXPECT_EQ(packets, sent.size());
}

TEST_F(HostSessionTest, StillPlayingNoticeOnlyForALocalHumanAfterTenMinutes) {
  RawPeer watcher;
  join(watcher, "127.0.0.2");
  // The hook is a lambda without captures, so it can reach only a static. The value is set again
  // below because a static keeps its last value when the test is repeated in one run.
  static bool localHuman = false;
  localHuman = false;
  gLastStillPlayingTick = 0;
  gNetGameHooks.currentPlayerIsLocalHuman = [] { return localHuman; };
  // Services the messages once at the given tick, without PollNetwork, whose pings and drops would
  // otherwise act on a watcher that stays silent for minutes.
  auto noticesAt = [&](uint32_t tick, int expected) {
    FakeClock::Set(tick);
    ServiceNetworkMessages();
    return packetsOfType(watcher, kPacketData, expected, [](const RawPacket& packet) {
      netMessagePtr message = NetMessageFromBytes(packet.payload);
      return message && message->type == kNetMsgStillPlaying;
    });
  };
  const uint32_t start = FakeClock::Now();
  EXPECT_EQ(noticesAt(start, 0), 0);
  EXPECT_EQ(noticesAt(start + 700000, 0), 0);
  localHuman = true;
  // The ten minutes start when a local human is first seen, here at 1000000, not during the
  // earlier wait. Exactly 600000 later is still too soon and 600001 is enough. The second notice
  // is measured from the first: 2200001 is too soon, 2200002 is due.
  EXPECT_EQ(noticesAt(start + 1000000, 0), 0);
  EXPECT_EQ(noticesAt(start + 1600000, 0), 0);
  EXPECT_EQ(noticesAt(start + 1600001, 1), 1);
  EXPECT_EQ(noticesAt(start + 2200001, 0), 0);
  EXPECT_EQ(noticesAt(start + 2200002, 1), 1);
  localHuman = false;
  EXPECT_EQ(noticesAt(start + 4000000, 0), 0);
}

TEST_F(HostSessionTest, StatusCodes) {
  static const uint8_t bytes[4] = {1, 2, 3, 4};
  // A session does not send to itself, which is told apart from an id that nobody has.
  EXPECT_EQ(gNetPlay->SendMessage(hostId, bytes, 4), skNetPlay::kNotPossible);
  EXPECT_EQ(gNetPlay->SendMessage(0x12345678, bytes, 4), skNetPlay::kNoSuchPlayer);
  skPlayerInfo info;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(gNetPlay->GetPlayerInfo(skSlot{16}, info), skNetPlay::kIndexOutOfRange);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "skNetPlay::GetPlayerInfo: i_player_number out of range!\n");
  EXPECT_EQ(gNetPlay->GetPlayerInfo(skSlot{3}, info), skNetPlay::kNoSuchPlayer);
  ASSERT_EQ(gNetPlay->GetPlayerInfo(hostId, info), 0);
  EXPECT_TRUE(info.local);
  EXPECT_EQ(info.name, "Host");

  ::testing::internal::CaptureStderr();
  // A session object can be created once only; the second attempt fails and leaves the game's
  // session running for the checks that follow.
  EXPECT_EQ(gNetPlay->CreateTCP(EventRecorder::Callback, 1, "x", port.get(), 100, 100), skNetPlay::kAlreadyExists);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "skNetPlay::CreateTCP(): Object already exists!\n");

  // Never created, so its methods answer that it is not ready. It also takes up none of the
  // session places counted below.
  skNetPlay idle;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(idle.Freeze(), skNetPlay::kNotReady);
  EXPECT_EQ(idle.GetPlayerLink(1), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "skNetPlay::Freeze(): Object is not ready!\nskNetPlay::GetPlayerLink(): Object is not ready!\n");

  // Eight sessions at most, the game's included.
  std::vector<std::unique_ptr<skNetPlay>> more;
  // Starts at 1 because the game's session already holds a place, so seven more fill all eight.
  for (int i = 1; i < skNetPlay::kMaxSessions; ++i) {
    more.push_back(std::make_unique<skNetPlay>());
    EXPECT_EQ(more.back()->CreateAppleTalk(EventRecorder::Callback, i, "x", 100, 100), 0);
  }
  skNetPlay ninth;
  EXPECT_EQ(ninth.CreateAppleTalk(EventRecorder::Callback, 9, "x", 100, 100), skNetPlay::kNoSessionSlot);

  // A client cannot freeze.
  skNetPlay client;
  // Destroying one session gives its place back; otherwise creating the client would fail like the
  // ninth.
  more.pop_back();
  ASSERT_EQ(client.CreateAppleTalk(EventRecorder::Callback, 10, "x", 100, 100), 0);
  ASSERT_EQ(client.ConnectAsClient("127.0.0.1", "Client", "", 20), 0);
  // The client is ready, so the refusal is about its role and differs from the kNotReady of the
  // idle object.
  EXPECT_EQ(client.Freeze(), skNetPlay::kNotPossible);
}

TEST_F(HostSessionTest, PacketsWaitForRoomInTheRing) {
  // A session of its own with a ring for two 400-byte packets.
  EndNetworkGame();
  skNetPlay small;
  // Two payloads of 400 bytes fit into a ring of 1000, a third would need 1200. The user value 77
  // marks this session's events in the shared recorder.
  ASSERT_EQ(small.CreateTCP(EventRecorder::Callback, 77, kNetSessionIdentifier, port.get(), 1000, 4096), 0);
  ASSERT_EQ(small.ConnectAsHost(8, "Host", "secret"), 0);
  RawPeer sender;
  ASSERT_TRUE(sender.Connect("127.0.0.2", "127.0.0.1", port.get()));
  ASSERT_TRUE(sender.Join(kNetSessionIdentifier, "Sender", "secret"));
  const uint32_t id = small.GetOwnId() + 1;
  // Each packet is filled with its own number, so the reads below can tell whether the order was
  // kept.
  for (uint8_t fill : {1, 2, 3}) {
    std::vector<uint8_t> payload(400, fill);
    sender.SendPacket(kPacketData, small.GetOwnId(), id, payload);
  }
  settle();
  // The third packet has raised no event yet: it is announced when it enters the ring, not when
  // its bytes arrive.
  EXPECT_EQ(EventRecorder::Count(kSessionMessage, 77), 2);
  for (uint8_t fill : {1, 2, 3}) {
    for (int i = 0; i < 5 && !small.HasPendingMessage(); ++i) PollNetwork();
    ASSERT_EQ(small.PendingMessageLength(), 400u);
    std::vector<uint8_t> payload(400);
    uint32_t from = 0;
    ASSERT_EQ(small.RecieveMessage(&from, payload.data()), 0);
    EXPECT_EQ(from, id);
    EXPECT_EQ(payload, std::vector<uint8_t>(400, fill));
    // Taking a message makes room, and this poll lets the waiting packet move in, which brings the
    // event count to three.
    PollNetwork();
  }
  EXPECT_EQ(EventRecorder::Count(kSessionMessage, 77), 3);
  EXPECT_FALSE(small.HasPendingMessage());
}

// A client session of this process against a raw host at 127.0.0.2.
class ClientSessionTest : public ::testing::Test {
 protected:
  TestPort port{3};
  FakeClock clock;
  std::unique_ptr<RawListener> listener;
  skNetPlay client;
  std::unique_ptr<RawPeer> host;
  // The host's id has a zero lower half and the client is numbered from it, as the first player
  // admitted by a real host would be.
  static constexpr uint32_t kHostId = 0x00AA0000;
  static constexpr uint32_t kOwnId = 0x00AA0001;

  void SetUp() override {
    zanthe_insertconfig("ipaddress", "127.0.0.1");
    EventRecorder::Clear();
    // The listener has to be open before the client connects. ConnectAsClient returns 0 before the
    // link has been accepted, so its success says nothing yet about an answer from the host.
    listener = std::make_unique<RawListener>("127.0.0.2", port.get());
    ASSERT_TRUE(listener->ok());
    ASSERT_EQ(client.CreateTCP(EventRecorder::Callback, 5, kNetSessionIdentifier, port.get(), 0x40000, 0x10000), 0);
    ASSERT_EQ(client.ConnectAsClient("127.0.0.2", "Client", "secret", 20), 0);
    int accepted = listener->Accept();
    ASSERT_GE(accepted, 0);
    host = std::make_unique<RawPeer>(accepted);
    for (int i = 0; i < 10; ++i) PollNetwork();
  }
};

TEST_F(ClientSessionTest, AnswersTheWelcomeAndChecksWhatTheHostSends) {
  // The welcome goes to an id the client does not know yet.
  ASSERT_TRUE(host->SendPacket(kPacketWelcome, 0x00AA0001, kHostId));
  std::optional<RawPacket> request = host->Receive();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->header.type, kPacketJoinRequest);
  // The request goes to kUnknownHostId even though the welcome carried the host's id: the client
  // takes that id from the join reply.
  EXPECT_EQ(request->header.destination, kUnknownHostId);
  skJoinRequest asked;
  ASSERT_TRUE(ReadPayload(std::span<const uint8_t>(request->payload), asked));
  EXPECT_EQ(asked.identifier, kNetSessionIdentifier);
  EXPECT_EQ(asked.name, "Client");
  EXPECT_EQ(asked.password, "secret");

  // Admitted, with a host name that fills its field and four named
  // players: one of another family, this machine itself, one with id 0
  // (which ends the list) and one past it.
  skJoinAccepted accepted;
  accepted.newId = kOwnId;
  accepted.hostId = kHostId;
  accepted.hostName = std::string(31, 'H');
  accepted.slots[0] = {0x00AA0005, skSocketAddress{}};
  accepted.slots[1] = {kOwnId, skSocketAddress::Ipv4(0x7F000003, 1)};
  accepted.slots[2] = {0x00AA0002, skSocketAddress::Ipv4(0x7F000003, 1)};
  accepted.slots[4] = {0x00AA0004, skSocketAddress::Ipv4(0x7F000003, 1)};
  // The encoder would end the name, so the NUL is overwritten in the finished bytes. The name
  // starts at offset 8, which makes 39 its last byte.
  std::vector<uint8_t> payload = PayloadOf(accepted);
  payload[8 + 31] = 'H';  // no NUL at the end of the name
  // Opened before the reply is sent, because the client connects to the listed players as soon as
  // it is admitted.
  RawListener peerListener("127.0.0.3", port.get());
  ASSERT_TRUE(peerListener.ok());
  ASSERT_TRUE(host->SendPacket(kPacketJoinAccepted, kOwnId, kHostId, payload));
  // Whoever the list names is met on the session port, whatever port the
  // list says.
  int met = peerListener.Accept();
  ASSERT_GE(met, 0);
  RawPeer peer(met);
  EXPECT_EQ(EventRecorder::Count(kSessionJoined), 1);
  EXPECT_EQ(client.GetOwnId(), kOwnId);
  skPlayerInfo info;
  ASSERT_EQ(client.GetPlayerInfo(kHostId, info), 0);
  EXPECT_EQ(info.name, std::string(31, 'H'));
  EXPECT_EQ(client.GetPlayerInfo(0x00AA0005, info), skNetPlay::kNoSuchPlayer);
  EXPECT_EQ(client.GetPlayerInfo(0x00AA0004, info), skNetPlay::kNoSuchPlayer);
  ASSERT_EQ(client.GetPlayerInfo(0x00AA0002, info), 0);
  EXPECT_TRUE(info.pending);
  // The client and the host make two. The pending player has a record but is not counted until it
  // has answered.
  EXPECT_EQ(client.GetPlayerCount(), 2);

  // The client introduces itself; the answer makes the player known.
  std::optional<RawPacket> introduction = peer.Receive();
  ASSERT_TRUE(introduction);
  EXPECT_EQ(introduction->header.type, kPacketIntroduction);
  skIntroduction hello;
  ASSERT_TRUE(ReadPayload(std::span<const uint8_t>(introduction->payload), hello));
  EXPECT_EQ(hello.senderId, kOwnId);
  EXPECT_EQ(hello.addresseeId, 0x00AA0002u);
  EXPECT_EQ(hello.name, "Client");
  skIntroductionAccepted welcome;
  welcome.name = "Peer";
  ASSERT_TRUE(peer.SendRecord(kPacketIntroductionAccepted, kOwnId, 0x00AA0002, welcome));
  for (int i = 0; i < 10 && client.GetPlayerCount() < 3; ++i) PollNetwork();
  EXPECT_EQ(client.GetPlayerCount(), 3);
  ASSERT_EQ(client.GetPlayerInfo(0x00AA0002, info), 0);
  EXPECT_FALSE(info.pending);
  EXPECT_EQ(info.name, "Peer");
  // Said twice, it counts once.
  ASSERT_TRUE(peer.SendRecord(kPacketIntroductionAccepted, kOwnId, 0x00AA0002, welcome));

  // A packet for someone else is not passed on; application data from an
  // unknown sender is not taken; the host's news of a player who is not
  // relayed changes nothing.
  ASSERT_TRUE(host->SendPacket(kPacketData, 0x00AA0002, kHostId, std::vector<uint8_t>(30, 1)));
  ASSERT_TRUE(host->SendPacket(kPacketData, kOwnId, 0x00AA0009, std::vector<uint8_t>(30, 1)));
  // The payload is the lost player's id in little-endian order: 02 00 AA 00 is 0x00AA0002. The
  // client has its own link to that player, so the link decides and not the host's word.
  ASSERT_TRUE(host->SendPacket(kPacketPlayerLost, kOwnId, kHostId, std::vector<uint8_t>{2, 0, 0xAA, 0}));
  for (int i = 0; i < 10; ++i) PollNetwork();
  EXPECT_FALSE(client.HasPendingMessage());
  EXPECT_FALSE(peer.ReceiveNow());
  EXPECT_EQ(client.GetPlayerCount(), 3);
  EXPECT_EQ(EventRecorder::Count(kSessionPlayerLost), 0);

  // A player reached through the host: the relay notice, then its
  // introduction; the answer goes back through the host.
  ASSERT_TRUE(host->SendPacket(kPacketRelayNotice, kOwnId, 0x00AA0003));
  hello.senderId = 0x00AA0003;
  hello.addresseeId = kOwnId;
  hello.name = "Relayed";
  ASSERT_TRUE(host->SendRecord(kPacketIntroduction, kOwnId, 0x00AA0003, hello));
  std::optional<RawPacket> answer = host->Receive();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->header.type, kPacketIntroductionAccepted);
  EXPECT_EQ(answer->header.destination, 0x00AA0003u);
  EXPECT_EQ(client.GetPlayerCount(), 4);
  ASSERT_EQ(client.GetPlayerInfo(0x00AA0003, info), 0);
  EXPECT_TRUE(info.relayed);
  EXPECT_EQ(info.name, "Relayed");
  // A second introduction changes nothing.
  ASSERT_TRUE(host->SendRecord(kPacketIntroduction, kOwnId, 0x00AA0003, hello));
  for (int i = 0; i < 10; ++i) PollNetwork();
  EXPECT_EQ(client.GetPlayerCount(), 4);

  // Application data from the relayed player arrives with its id; the
  // host says it is lost, and it goes.
  ASSERT_TRUE(host->SendPacket(kPacketData, kOwnId, 0x00AA0003, std::vector<uint8_t>(30, 7)));
  for (int i = 0; i < 10 && !client.HasPendingMessage(); ++i) PollNetwork();
  std::vector<uint8_t> data(client.PendingMessageLength());
  uint32_t from = 0;
  ASSERT_EQ(client.RecieveMessage(&from, data.data()), 0);
  EXPECT_EQ(from, 0x00AA0003u);
  EXPECT_EQ(data, std::vector<uint8_t>(30, 7));
  // The same kind of notice as before, now for 0x00AA0003. That player has no link of its own, so
  // the host's word is the only way to learn that it is gone.
  ASSERT_TRUE(host->SendPacket(kPacketPlayerLost, kOwnId, kHostId, std::vector<uint8_t>{3, 0, 0xAA, 0}));
  for (int i = 0; i < 10; ++i) PollNetwork();
  EXPECT_EQ(EventRecorder::Count(kSessionPlayerLost), 1);
  EXPECT_EQ(client.GetPlayerInfo(0x00AA0003, info), skNetPlay::kNoSuchPlayer);
  EXPECT_EQ(client.GetPlayerCount(), 3);

  // The host goes: the game goes on with the other player until it goes
  // too.
  host->Close();
  for (int i = 0; i < 50 && EventRecorder::Count(kSessionPlayerLost) < 2; ++i) PollNetwork();
  EXPECT_EQ(EventRecorder::Count(kSessionPlayerLost), 2);
  // The client itself and the directly linked peer remain, which is enough to keep the session
  // alive.
  EXPECT_EQ(client.GetPlayerCount(), 2);
  EXPECT_FALSE(EventRecorder::Has(kSessionOver));
  peer.Close();
  for (int i = 0; i < 50 && !EventRecorder::Has(kSessionOver); ++i) PollNetwork();
  EXPECT_TRUE(EventRecorder::Has(kSessionOver));
  // With nobody left the session ends and the client's own record goes too, so the count falls
  // from two to zero and not to one.
  EXPECT_EQ(client.GetPlayerCount(), 0);
}

// A client meets directly only the players who join after it: whoever
// introduces itself with an id the host could not have given such a
// player is dropped with a line on standard error and sends nothing in.
TEST_F(ClientSessionTest, OnlyPlayersTheHostCouldHaveAdmittedMayIntroduceThemselves) {
  ASSERT_TRUE(host->SendRecord(kPacketJoinAccepted, kOwnId, kHostId, skJoinAccepted{kOwnId, kHostId, "Host", {}}));
  // The ids are judged by the numbering learned from the join reply, so the client must have taken
  // it in before any stranger connects.
  for (int i = 0; i < 10 && client.GetOwnId() != kOwnId; ++i) PollNetwork();
  ASSERT_EQ(client.GetOwnId(), kOwnId);
  struct peerCase {
    const char* name;
    uint32_t id;
    bool admitted;
  };
  // The host's numbers share the upper half 0x00AA. The admitted id 0x00AA0002 has it and lies
  // just above the client's own 0x00AA0001, as a later player's would.
  const peerCase cases[] = {
      {"an id of another host's numbering", 0x00BB0002, false},
      {"an id far outside the numbering", 0x7FFFFFFF, false},
      {"an id of the host's numbering", 0x00AA0002, true},
  };
  for (const peerCase& c : cases) {
    const int players = client.GetPlayerCount();
    SCOPED_TRACE(c.name);
    RawPeer stranger;
    ASSERT_TRUE(stranger.Connect("127.0.0.4", "127.0.0.1", port.get()));
    for (int i = 0; i < 10; ++i) PollNetwork();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(stranger.SendRecord(kPacketIntroduction, kOwnId, c.id, skIntroduction{c.id, kOwnId, "Stranger"}));
    std::optional<RawPacket> answer = stranger.Receive();
    // Sent in the refused cases too, to show that nothing gets in after the drop. The result is
    // not checked, since the link may be closed by then.
    stranger.SendPacket(kPacketData, kOwnId, c.id, std::vector<uint8_t>(20, 3));
    for (int i = 0; i < 10; ++i) PollNetwork();
    const std::string errors = testing::internal::GetCapturedStderr();
    skPlayerInfo info;
    if (c.admitted) {
      ASSERT_TRUE(answer);
      EXPECT_EQ(answer->header.type, kPacketIntroductionAccepted);
      EXPECT_EQ(client.GetPlayerInfo(c.id, info), 0);
      EXPECT_EQ(client.GetPlayerCount(), players + 1);
      EXPECT_TRUE(client.HasPendingMessage());
      std::vector<uint8_t> data(client.PendingMessageLength());
      uint32_t from = 0;
      EXPECT_EQ(client.RecieveMessage(&from, data.data()), 0);
      EXPECT_EQ(from, c.id);
    } else {
      EXPECT_FALSE(answer) << "the link is closed unanswered";
      EXPECT_EQ(client.GetPlayerInfo(c.id, info), skNetPlay::kNoSuchPlayer);
      EXPECT_EQ(client.GetPlayerCount(), players);
      EXPECT_FALSE(client.HasPendingMessage());
      EXPECT_NE(errors.find("was not admitted by the host; dropped"), std::string::npos) << errors;
    }
  }
}

TEST_F(ClientSessionTest, LosingTheHostLosesThePlayersRelayedThroughIt) {
  ASSERT_TRUE(host->SendRecord(kPacketJoinAccepted, kOwnId, kHostId, skJoinAccepted{kOwnId, kHostId, "Host", {}}));
  ASSERT_TRUE(host->SendPacket(kPacketRelayNotice, kOwnId, 0x00AA0003));
  ASSERT_TRUE(host->SendRecord(kPacketIntroduction, kOwnId, 0x00AA0003, skIntroduction{0x00AA0003, kOwnId, "R"}));
  // The answer is also the sign that the join reply and the relay notice have been handled, since
  // all three packets came over one link in order.
  ASSERT_TRUE(host->Receive());
  ASSERT_EQ(client.GetPlayerCount(), 3);
  // A broken packet from the host: it is lost, and with it the player
  // that only it could reach; nobody is left.
  const uint8_t garbage[12] = {0x00};
  ASSERT_TRUE(host->SendBytes(garbage));
  for (int i = 0; i < 20 && !EventRecorder::Has(kSessionOver); ++i) PollNetwork();
  std::vector<uint32_t> lost;
  for (const net_testing::SessionEvent& event : EventRecorder::Events()) {
    if (event.code == kSessionPlayerLost) lost.push_back(event.player);
  }
  // The order counts: the host is reported first, then the player who depended on it.
  EXPECT_EQ(lost, (std::vector<uint32_t>{kHostId, 0x00AA0003}));
  EXPECT_TRUE(EventRecorder::Has(kSessionOver));
  EXPECT_EQ(client.GetPlayerCount(), 0);
  static const uint8_t bytes[4] = {};
  EXPECT_EQ(client.SendMessage(0x00AA0003, bytes, 4), skNetPlay::kNoSuchPlayer);
}

TEST_F(ClientSessionTest, RefusalsCloseTheHostsRecord) {
  // Addressed to 0, as a client that was never admitted has no id.
  ASSERT_TRUE(host->SendPacket(kPacketWrongPassword, 0, kHostId));
  for (int i = 0; i < 10 && !EventRecorder::Has(kSessionRefused); ++i) PollNetwork();
  EXPECT_TRUE(EventRecorder::Has(kSessionRefused));
  skPlayerInfo info;
  // The host's record was in slot 1; a refusal has to empty it and close the link, not just raise
  // the event.
  EXPECT_EQ(client.GetPlayerInfo(skSlot{1}, info), skNetPlay::kNoSuchPlayer);
  EXPECT_TRUE(host->WaitClosed());
}

}  // namespace

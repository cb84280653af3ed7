// The one size limit of game messages, on every kind of link: the host's
// links to its players (a player's own message and one the host is to pass
// on), and a client's links (to the host, for the host's messages and for
// those it relays; to a player that introduced itself; to a player this
// machine introduced itself to). A message over kMaxNetMessageSize is
// refused with the one refusal line and the link kept, and the next
// message, of exactly the limit, arrives; a sender that keeps sending such
// messages is dropped as a lost player. Raw peers on 127.0.0.x.
#include "game/net/net_event_codes.h"
#include "game/net/net_globals.h"
#include "game/net/net_message.h"
#include "game/net/net_messenger.h"
#include "game/net/net_refusals.h"
#include "game/net/net_session.h"
#include "game/net/sk_net_play.h"
#include "tests/net/net_test_support.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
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

constexpr int32_t kColour = 3;
constexpr int32_t kType = 1001;

int recordThenHandle(int32_t userValue, int32_t playerId, int32_t event, int32_t zero) {
  EventRecorder::Callback(userValue, playerId, event, zero);
  return OnNetworkEvent(userValue, playerId, event, zero);
}

// A game message of the total length from the sender, its payload filled
// with the byte.
std::vector<uint8_t> messageOfLength(uint32_t total, uint32_t sender, uint8_t fill) {
  netMessage message;
  message.colour = kColour;
  message.senderId = static_cast<int32_t>(sender);
  message.type = kType;
  message.payload.assign(total - netMessage::kHeaderSize, fill);
  return NetMessageBytes(message);
}

std::string refusalLine() {
  return "refused network message " + std::to_string(kType) + " from player " + std::to_string(kColour) +
         ": too long\n";
}

size_t occurrences(const std::string& text, const std::string& part) {
  size_t found = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

// The session's work and the messenger's, once.
void pumpOnce() {
  PollNetwork();
  if (gNetMessenger) gNetMessenger->ReceiveAll();
}

// Pumps until the condition holds; false when it did not in time.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 60000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pumpOnce();
    sched_yield();
  }
  return true;
}

// Sends a whole data packet without blocking: the test's own pumping is
// what reads it at the other end.
bool sendPumping(RawPeer& peer, uint32_t destination, uint32_t sender, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> bytes = BuildPacket(kPacketData, destination, sender, payload);
  size_t sent = 0;
  return pumpUntil([&] {
    const ssize_t n = send(peer.fd(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) sent += static_cast<size_t>(n);
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return true;
    return sent == bytes.size();
  }) && sent == bytes.size();
}

// The next game message queued for the handlers, pumping until one is.
netMessagePtr nextMessage() {
  netMessagePtr message;
  pumpUntil([&] { return (message = GetNextNetMessage(true)) != nullptr; });
  return message;
}

struct linkCase {
  const char* name;
  RawPeer* peer;
  uint32_t sender;       // who the packet says sent it
  uint32_t destination;  // for whom
  RawPeer* receiver;     // the raw player it is passed on to, if any
  uint32_t length;       // of the refused message, header included
};

class MessageLimitTest : public ::testing::Test {
 protected:
  TestPort port{3};
  FakeClock clock;

  void SetUp() override {
    zanthe_insertconfig("ipaddress", "127.0.0.1");
    zanthe_insertconfig("netport", std::to_string(port.get()).c_str());
    EventRecorder::Clear();
    gNetEventCallback = recordThenHandle;
    gMultiplayerMode = kMultiplayerTcp;
    gNetGameActive = 1;
    ASSERT_TRUE(CreateNetworkSession());
  }
  void TearDown() override {
    EndNetworkGame();
    gNetEventCallback = OnNetworkEvent;
  }

  // Sends the case's refused message, then one of exactly the limit, on
  // the same link: the refusal is said once, nobody is lost, and the
  // second arrives whole (passed on, or to this machine's handlers).
  void refusedThenTaken(const linkCase& c) {
    SCOPED_TRACE(c.name);
    ResetNetRefusals();
    const int players = gNetPlay->GetPlayerCount();
    const int lost = EventRecorder::Count(kSessionPlayerLost);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(sendPumping(*c.peer, c.destination, c.sender, messageOfLength(c.length, c.sender, 0xEE)));
    const std::vector<uint8_t> taken = messageOfLength(kMaxNetMessageSize, c.sender, 0x5A);
    ASSERT_TRUE(sendPumping(*c.peer, c.destination, c.sender, taken));
    if (c.receiver) {
      std::optional<RawPacket> passed = c.receiver->Receive(pumpOnce, 60000);
      ASSERT_TRUE(passed);
      EXPECT_EQ(passed->header.type, kPacketData);
      EXPECT_EQ(passed->payload, taken) << "only the message of the limit is passed on";
      EXPECT_FALSE(c.receiver->ReceiveNow());
    } else {
      netMessagePtr message = nextMessage();
      ASSERT_TRUE(message);
      EXPECT_EQ(NetMessageBytes(*message), taken);
      EXPECT_EQ(GetNextNetMessage(true), nullptr);
    }
    pumpOnce();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(said, refusalLine()), 1u) << said;
    EXPECT_EQ(occurrences(said, "Network Sync Failure"), 0u) << said;
    EXPECT_EQ(gNetPlay->GetPlayerCount(), players);
    EXPECT_EQ(EventRecorder::Count(kSessionPlayerLost), lost);
    EXPECT_TRUE(c.peer->StillOpen());
    EXPECT_FALSE(gNetMessenger->WasDroppedForRefusals(static_cast<int32_t>(c.sender)));
  }
};

// The game hosts at 127.0.0.1; two raw players join.
TEST_F(MessageLimitTest, TheHostRefusesWhatIsTooLongOnEachOfItsLinksAndKeepsTheSender) {
  ASSERT_EQ(gNetPlay->ConnectAsHost(kNetPlayerLimit, "Host", "secret"), 0);
  const uint32_t hostId = gNetPlay->GetOwnId();
  gOwnNetId = static_cast<int32_t>(hostId);
  RawPeer a, b;
  ASSERT_TRUE(a.Connect("127.0.0.2", "127.0.0.1", port.get()));
  ASSERT_TRUE(a.Join(kNetSessionIdentifier, "Alice", "secret", pumpOnce));
  ASSERT_TRUE(b.Connect("127.0.0.3", "127.0.0.1", port.get()));
  ASSERT_TRUE(b.Join(kNetSessionIdentifier, "Bob", "secret", pumpOnce));
  const uint32_t aId = hostId + 1;
  pumpUntil([] { return gNetPlay->GetPlayerCount() == 3; });
  while (a.ReceiveNow()) {
  }
  const linkCase cases[] = {
      {"a player's message for the host", &a, aId, hostId, nullptr, kMaxNetMessageSize + 4},
      {"one byte over", &a, aId, hostId, nullptr, kMaxNetMessageSize + 1},
      {"the longest packet a header can give", &a, aId, hostId, nullptr, kMaxPacketLength},
      {"a player's message the host is to pass on", &a, aId, hostId + 2, &b, kMaxNetMessageSize + 4},
  };
  for (const linkCase& c : cases) refusedThenTaken(c);
}

// The game joins a raw host at 127.0.0.2, meets a raw player at 127.0.0.3
// on its own introduction and is met by one from 127.0.0.4; the host
// relays one more.
TEST_F(MessageLimitTest, AClientRefusesWhatIsTooLongOnEachOfItsLinksAndKeepsTheSender) {
  constexpr uint32_t kHostId = 0x00AA0000;
  constexpr uint32_t kOwnId = 0x00AA0001;
  constexpr uint32_t kMetId = 0x00AA0002;
  constexpr uint32_t kMeetingId = 0x00AA0003;
  constexpr uint32_t kRelayedId = 0x00AA0004;
  RawListener hostListener("127.0.0.2", port.get());
  RawListener peerListener("127.0.0.3", port.get());
  ASSERT_TRUE(hostListener.ok() && peerListener.ok());
  ASSERT_EQ(gNetPlay->ConnectAsClient("127.0.0.2", "Client", "secret", 20), 0);
  const int hostSocket = hostListener.Accept(pumpOnce);
  ASSERT_GE(hostSocket, 0);
  RawPeer host(hostSocket);
  ASSERT_TRUE(host.SendPacket(kPacketWelcome, kOwnId, kHostId));
  std::optional<RawPacket> request = host.Receive(pumpOnce);
  ASSERT_TRUE(request);
  ASSERT_EQ(request->header.type, kPacketJoinRequest);
  skJoinAccepted accepted{kOwnId, kHostId, "Host", {}};
  accepted.slots[0] = {kMetId, skSocketAddress::Ipv4(0x7F000003, port.get())};
  ASSERT_TRUE(host.SendRecord(kPacketJoinAccepted, kOwnId, kHostId, accepted));
  gOwnNetId = static_cast<int32_t>(kOwnId);

  // The player this machine introduces itself to.
  const int metSocket = peerListener.Accept(pumpOnce);
  ASSERT_GE(metSocket, 0);
  RawPeer met(metSocket);
  std::optional<RawPacket> hello = met.Receive(pumpOnce);
  ASSERT_TRUE(hello);
  ASSERT_EQ(hello->header.type, kPacketIntroduction);
  ASSERT_TRUE(met.SendRecord(kPacketIntroductionAccepted, kOwnId, kMetId, skIntroductionAccepted{"Met"}));
  // The player that introduces itself.
  RawPeer meeting;
  ASSERT_TRUE(meeting.Connect("127.0.0.4", "127.0.0.1", port.get()));
  ASSERT_TRUE(meeting.SendRecord(kPacketIntroduction, kOwnId, kMeetingId, skIntroduction{kMeetingId, kOwnId, "Me"}));
  std::optional<RawPacket> welcome = meeting.Receive(pumpOnce);
  ASSERT_TRUE(welcome);
  ASSERT_EQ(welcome->header.type, kPacketIntroductionAccepted);
  // The player reached through the host.
  ASSERT_TRUE(host.SendPacket(kPacketRelayNotice, kOwnId, kRelayedId));
  ASSERT_TRUE(host.SendRecord(kPacketIntroduction, kOwnId, kRelayedId, skIntroduction{kRelayedId, kOwnId, "R"}));
  ASSERT_TRUE(pumpUntil([] { return gNetPlay->GetPlayerCount() == 5; }));
  while (host.ReceiveNow()) {
  }

  const linkCase cases[] = {
      {"the host's own message", &host, kHostId, kOwnId, nullptr, kMaxNetMessageSize + 4},
      {"a message the host relays", &host, kRelayedId, kOwnId, nullptr, kMaxNetMessageSize + 4},
      {"from a player this machine introduced itself to", &met, kMetId, kOwnId, nullptr, kMaxNetMessageSize + 4},
      {"from a player that introduced itself", &meeting, kMeetingId, kOwnId, nullptr, kMaxNetMessageSize + 4},
      {"the longest packet, between players", &meeting, kMeetingId, kOwnId, nullptr, kMaxPacketLength},
  };
  for (const linkCase& c : cases) refusedThenTaken(c);

  // A sender that keeps sending messages too long is dropped once it has
  // had more refusals in a minute than anyone may, as a lost player is;
  // what it sends after is not heard.
  ResetNetRefusals();
  testing::internal::CaptureStderr();
  const std::vector<uint8_t> tooLong = messageOfLength(kMaxNetMessageSize + 4, kMeetingId, 0xEE);
  const std::vector<uint8_t> taken = messageOfLength(kMaxNetMessageSize, kMeetingId, 0x5A);
  for (int i = 0; i < kRefusalsBeforeDrop; ++i) ASSERT_TRUE(sendPumping(meeting, kOwnId, kMeetingId, tooLong));
  ASSERT_TRUE(sendPumping(meeting, kOwnId, kMeetingId, taken));
  netMessagePtr stillHeard = nextMessage();
  ASSERT_TRUE(stillHeard);
  EXPECT_EQ(stillHeard->type, kType);
  EXPECT_FALSE(gNetMessenger->WasDroppedForRefusals(static_cast<int32_t>(kMeetingId)));
  ASSERT_TRUE(sendPumping(meeting, kOwnId, kMeetingId, tooLong));
  ASSERT_TRUE(sendPumping(meeting, kOwnId, kMeetingId, taken));
  netMessagePtr dropped = nextMessage();
  ASSERT_TRUE(dropped);
  EXPECT_EQ(dropped->type, kNetMsgPlayerDropped);
  EXPECT_EQ(ReadNetMessageWord(*dropped), static_cast<int32_t>(kMeetingId));
  EXPECT_TRUE(gNetMessenger->WasDroppedForRefusals(static_cast<int32_t>(kMeetingId)));
  // It is asked to leave; nothing more of it reaches the handlers.
  std::optional<RawPacket> sentAway = meeting.Receive(pumpOnce, 60000);
  ASSERT_TRUE(sentAway);
  EXPECT_EQ(sentAway->header.type, kPacketDisconnect);
  pumpOnce();
  EXPECT_EQ(GetNextNetMessage(true), nullptr);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(occurrences(said, refusalLine()), 1u) << said;
  EXPECT_EQ(occurrences(said, "dropping the machine 00aa0003"), 1u) << said;
  EXPECT_EQ(occurrences(said, "Network Sync Failure"), 0u) << said;
}

}  // namespace

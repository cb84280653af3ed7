// Sessions of real processes on loopback: each player is a net_peer with
// an address of its own (127.0.0.1 hosts, .2 and .3 join) on a port of the
// test's own. Joining and meshing, freezing, messages between machines
// (compressed, to computer players, pings, removals), players leaving, and
// refused joins. Strangers on raw sockets against a hosting net_peer:
// joins never finished, invalid headers.
#include "tests/net/net_test_support.h"

#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using net_testing::PeerProcess;
using net_testing::RawPacket;
using net_testing::RawPeer;
using net_testing::TestPort;
using net_testing::Words;

namespace {


class MeshTest : public ::testing::Test {
 protected:
  TestPort port{4};

  std::unique_ptr<PeerProcess> peer(int address, const std::string& name) {
    auto process = std::make_unique<PeerProcess>("127.0.0." + std::to_string(address), port.get(), name);
    EXPECT_TRUE(process->AwaitReady());
    process->Command("start");
    EXPECT_TRUE(process->Await("started 1"));
    return process;
  }
  // Hosts or joins; the peer's id.
  static std::string host(PeerProcess& p, const std::string& password = "secret") {
    p.Command("host " + password);
    EXPECT_TRUE(p.Await("hosted 1"));
    return Words(p.WaitFor("ownid "))[1];
  }
  static std::string join(PeerProcess& p, const std::string& password = "secret") {
    p.Command("join 127.0.0.1 " + password);
    EXPECT_TRUE(p.Await("joined 1"));
    return Words(p.WaitFor("ownid "))[1];
  }
  // Every peer names the same players by colour, and plays its own.
  static void colours(const std::vector<PeerProcess*>& peers, const std::vector<std::string>& ids) {
    for (size_t own = 0; own < peers.size(); ++own) {
      for (size_t c = 0; c < ids.size(); ++c) {
        peers[own]->Command("colour " + std::to_string(c) + " " + ids[c]);
        EXPECT_TRUE(peers[own]->Await("colour " + std::to_string(c)));
      }
      peers[own]->Command("ownindex " + std::to_string(own));
      EXPECT_TRUE(peers[own]->Await("ownindex " + std::to_string(own)));
    }
  }
};

// message <type> <colour> <sender> <total> <packed> <crc> <word>
struct MessageLine {
  int type = 0;
  int colour = 0;
  std::string sender;
  unsigned total = 0;
  unsigned packed = 0;
  std::string crc;
  std::string word;
};
MessageLine message(const std::string& line) {
  std::vector<std::string> w = Words(line);
  MessageLine m;
  if (w.size() != 8) {
    ADD_FAILURE() << "not a message: " << line;
    return m;
  }
  m.type = std::stoi(w[1]);
  m.colour = std::stoi(w[2]);
  m.sender = w[3];
  m.total = static_cast<unsigned>(std::stoul(w[4]));
  m.packed = static_cast<unsigned>(std::stoul(w[5]));
  m.crc = w[6];
  m.word = w[7];
  return m;
}

TEST_F(MeshTest, HostAndTwoClientsMeshFreezeAndExchangeMessages) {
  auto h = peer(1, "Hugo");
  auto c1 = peer(2, "Carla");
  auto c2 = peer(3, "Cyril");
  const std::string hostId = host(*h);
  const std::string c1Id = join(*c1);
  EXPECT_TRUE(h->Await("event nppj " + c1Id));
  const std::string c2Id = join(*c2);
  // The second client meets the first directly.
  EXPECT_TRUE(c2->Await("event nppj " + hostId));
  EXPECT_TRUE(c2->Await("event nppj " + c1Id));
  EXPECT_TRUE(c1->Await("event nppj " + c2Id));
  EXPECT_TRUE(h->Await("event nppj " + c2Id));
  for (PeerProcess* p : {h.get(), c1.get(), c2.get()}) {
    p->Command("count");
    EXPECT_TRUE(p->Await("count 3")) << p->name();
  }

  h->Command("freeze");
  EXPECT_TRUE(h->Await("frozen"));
  for (PeerProcess* p : {h.get(), c1.get(), c2.get()}) EXPECT_TRUE(p->Await("event npgb 00000000")) << p->name();

  colours({h.get(), c1.get(), c2.get()}, {hostId, c1Id, c2Id});

  // A compressible 60 KiB message to everyone arrives whole, and arrived
  // compressed (its field 16 holds the length it had before).
  c1->Command("send 00000000 1001 61440 1");
  std::vector<std::string> sent = Words(c1->WaitFor("sent "));
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1], "1");
  for (PeerProcess* p : {h.get(), c2.get()}) {
    MessageLine m = message(p->WaitFor("message 1001 "));
    EXPECT_EQ(m.colour, 1);
    EXPECT_EQ(m.sender, c1Id);
    EXPECT_EQ(m.total, 61460u);
    EXPECT_EQ(m.packed, 61460u);
    EXPECT_EQ(m.crc, sent[2]);
  }

  // To a computer player: counted as sent, nothing leaves. The next
  // message anyone gets is the one sent after it.
  c1->Command("colour 5 00000000");
  EXPECT_TRUE(c1->Await("colour 5"));
  c1->Command("sendcolour 5 1016 4 0");
  EXPECT_EQ(Words(c1->WaitFor("sent "))[1], "1");
  c1->Command("sendcolour 2 1017 4 0");
  EXPECT_EQ(Words(c1->WaitFor("sent "))[1], "1");
  EXPECT_EQ(message(c2->WaitFor("message ")).type, 1017);
  EXPECT_FALSE(h->Saw("message 1016"));

  // A ping is answered at once and never queued on either side.
  h->Command("ping " + c2Id);
  EXPECT_EQ(Words(h->WaitFor("sent "))[1], "1");
  std::string answer = h->WaitFor("chat 2 ");
  EXPECT_NE(answer.find("The answer took "), std::string::npos) << answer;
  EXPECT_FALSE(c2->Saw("message 1072"));
  EXPECT_FALSE(h->Saw("message 1073"));

  // The host removes the second client: the first queues a player-dropped
  // message for it, the second ends its game (and the program).
  h->Command("remove " + c2Id);
  EXPECT_EQ(Words(h->WaitFor("sent "))[1], "1");
  MessageLine dropped = message(c1->WaitFor("message 1014 "));
  EXPECT_EQ(dropped.word, c2Id);
  EXPECT_EQ(dropped.sender, c2Id);
  EXPECT_EQ(dropped.total, 24u);
  EXPECT_EQ(c2->WaitExit(), 0);
  EXPECT_NE(c2->ErrorOutput().find("The network game has ended."), std::string::npos) << c2->ErrorOutput();

  // Its going is a lost player everywhere.
  EXPECT_TRUE(h->Await("event nppl " + c2Id));
  EXPECT_EQ(message(h->WaitFor("message 1014 ")).word, c2Id);
  EXPECT_TRUE(c1->Await("event nppl " + c2Id));

  // After the freeze, the host whose last client leaves has no session.
  c1->Command("quit");
  EXPECT_EQ(c1->WaitExit(), 0);
  EXPECT_TRUE(h->Await("event nppl " + c1Id));
  EXPECT_TRUE(h->Await("event npgo 00000000"));
}

TEST_F(MeshTest, HostKeepsHostingWhenTheLastClientLeavesBeforeTheFreeze) {
  auto h = peer(1, "Hugo");
  const std::string hostId = host(*h);
  {
    auto c1 = peer(2, "Carla");
    const std::string c1Id = join(*c1);
    EXPECT_TRUE(h->Await("event nppj " + c1Id));
    c1->Command("quit");
    EXPECT_EQ(c1->WaitExit(), 0);
    EXPECT_TRUE(h->Await("event nppl " + c1Id));
    EXPECT_EQ(message(h->WaitFor("message 1014 ")).word, c1Id);
  }
  h->Command("count");
  EXPECT_TRUE(h->Await("count 1"));
  EXPECT_FALSE(h->Saw("event npgo"));
  // Still open for players.
  auto c2 = peer(3, "Cyril");
  const std::string c2Id = join(*c2);
  EXPECT_TRUE(h->Await("event nppj " + c2Id));
  EXPECT_TRUE(c2->Await("event nppj " + hostId));
}

TEST(MeshLimitTest, EightPlayersMeetEveryOneAndANinthIsRefused) {
  TestPort port(10);
  std::vector<std::unique_ptr<PeerProcess>> peers;
  std::vector<std::string> ids;
  for (int i = 1; i <= 9; ++i) {
    peers.push_back(std::make_unique<PeerProcess>("127.0.0." + std::to_string(i), port.get(), "P" + std::to_string(i)));
    ASSERT_TRUE(peers.back()->AwaitReady());
    peers.back()->Command("start");
    ASSERT_TRUE(peers.back()->Await("started 1"));
  }
  peers[0]->Command("host secret");
  ASSERT_TRUE(peers[0]->Await("hosted 1"));
  ids.push_back(Words(peers[0]->WaitFor("ownid "))[1]);
  for (int i = 1; i < 8; ++i) {
    peers[i]->Command("join 127.0.0.1 secret");
    ASSERT_TRUE(peers[i]->Await("joined 1")) << i;
    ids.push_back(Words(peers[i]->WaitFor("ownid "))[1]);
    // Each newcomer meets every player before it.
    for (int j = 0; j < i; ++j) EXPECT_TRUE(peers[i]->Await("event nppj " + ids[j])) << i << " meets " << j;
  }
  // Slots 1-7 hold the seven; the host admits no more.
  for (int i = 0; i < 8; ++i) {
    peers[i]->Command("count");
    EXPECT_TRUE(peers[i]->Await("count 8")) << i;
  }
  peers[8]->Command("connect 127.0.0.1 secret");
  EXPECT_TRUE(peers[8]->Await("connect 0"));
  EXPECT_TRUE(peers[8]->Await("event npad 00000000"));
}

TEST_F(MeshTest, RefusedJoins) {
  auto h = peer(1, "Hugo");
  h->Command("hostlimit 2 secret");
  EXPECT_TRUE(h->Await("hosted 1"));
  struct Case {
    const char* name;
    const char* identifier;  // null: the game's
    const char* password;
    const char* event;
  };
  const Case cases[] = {
      {"wrong identifier and password", "Another/GAME/1", "wrong", "event npig"},
      {"wrong password", nullptr, "wrong", "event npad"},
  };
  int address = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = peer(address++, "Guest");
    if (c.identifier) {
      p->Command(std::string("ident ") + c.identifier);
      EXPECT_TRUE(p->Await("ident 0"));
    }
    p->Command(std::string("connect 127.0.0.1 ") + c.password);
    EXPECT_TRUE(p->Await("connect 0"));
    EXPECT_TRUE(p->Await(std::string(c.event) + " 00000000"));
  }
  // The one place of a session of two taken, the next is told it is full.
  auto guest = peer(3, "Guest");
  join(*guest);
  auto late = peer(4, "Late");
  late->Command("connect 127.0.0.1 secret");
  EXPECT_TRUE(late->Await("connect 0"));
  EXPECT_TRUE(late->Await("event npad 00000000"));
}

// Connections that take every place and never finish joining: each has
// one time-out from its connection however it trickles bytes, and a
// newcomer takes the place of one that has had its grace, so a real player
// always gets in. The host's clock is moved on, never waited for.
TEST_F(MeshTest, UnfinishedJoinsHoldPlacesOnlyTillTheirTimeOutOrANewcomer) {
  auto h = peer(1, "Hugo");
  const std::string hostId = host(*h);
  auto takeEveryPlace = [&] {
    std::vector<std::unique_ptr<RawPeer>> strangers;
    for (int i = 0; i < 7; ++i) {
      strangers.push_back(std::make_unique<RawPeer>());
      EXPECT_TRUE(strangers.back()->Connect("127.0.0.4", "127.0.0.1", port.get()));
      std::optional<RawPacket> welcome = strangers.back()->Receive(nullptr);
      EXPECT_TRUE(welcome && welcome->header.type == kPacketWelcome) << i;
    }
    return strangers;
  };
  auto advance = [&](int ms) {
    h->Command("advance " + std::to_string(ms));
    EXPECT_TRUE(h->Await("advanced " + std::to_string(ms)));
  };

  // A ping's header, one byte every four seconds.
  ByteWriter bytes;
  skPacketHeader ping;
  ping.type = kPacketPing;
  ping.write(bytes);
  std::vector<std::unique_ptr<RawPeer>> strangers = takeEveryPlace();
  for (size_t sent = 0; sent < 3; ++sent) {
    advance(4000);
    for (auto& stranger : strangers) EXPECT_TRUE(stranger->SendBytes(std::span(bytes.data()).subspan(sent, 1)));
  }
  advance(4000);
  for (size_t i = 0; i < strangers.size(); ++i) EXPECT_TRUE(strangers[i]->WaitClosed(nullptr)) << i;

  // Seven more take the freed places; past their grace, a player joins in
  // the place of the one that waited longest.
  strangers = takeEveryPlace();
  advance(2000);
  auto guest = peer(2, "Carla");
  const std::string guestId = join(*guest);
  EXPECT_TRUE(h->Await("event nppj " + guestId));
  EXPECT_TRUE(strangers.front()->WaitClosed(nullptr));
  // The others keep their places until their own time-out.
  for (size_t i = 1; i < strangers.size(); ++i) EXPECT_TRUE(strangers[i]->StillOpen()) << i;
  h->Command("count");
  EXPECT_TRUE(h->Await("count 2"));
  EXPECT_FALSE(h->Saw("event nppl")) << "those who never joined leave quietly";
}

// A stranger that never finished joining and sends an invalid header is
// dropped quietly: the host reports no lost player and queues no message
// for it, as when such a stranger's link breaks. A packet longer than the
// packet size is no invalid header: it is read to its end (and nothing
// comes of it), and a wrong sync value right after it is found.
TEST_F(MeshTest, AnInvalidHeaderFromAStrangerEndsItQuietly) {
  auto h = peer(1, "Hugo");
  const std::string hostId = host(*h);
  ByteWriter tooLong;
  skPacketHeader header;
  header.type = kPacketData;
  header.length = kMaxPacketLength;
  header.write(tooLong);
  std::vector<uint8_t> tooLongThenWrong = tooLong.take();
  tooLongThenWrong.resize(kPacketHeaderSize + kMaxPacketLength, 0x5A);
  tooLongThenWrong.resize(tooLongThenWrong.size() + kPacketHeaderSize, 0x44);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"a wrong sync value", std::vector<uint8_t>(kPacketHeaderSize, 0x44)},
      {"a wrong sync value after a packet past the packet size", tooLongThenWrong},
  };
  for (const Case& c : cases) {
    RawPeer stranger;
    ASSERT_TRUE(stranger.Connect("127.0.0.3", "127.0.0.1", port.get())) << c.what;
    std::optional<RawPacket> welcome = stranger.Receive(nullptr);
    ASSERT_TRUE(welcome && welcome->header.type == kPacketWelcome) << c.what;
    EXPECT_TRUE(stranger.SendBytes(c.bytes)) << c.what;
    EXPECT_TRUE(stranger.WaitClosed(nullptr)) << c.what;
  }
  // A player joins and leaves: the first loss the host reports, and the
  // first player-dropped message it queues, are that player's.
  auto guest = peer(2, "Carla");
  const std::string guestId = join(*guest);
  EXPECT_TRUE(h->Await("event nppj " + guestId));
  guest->Command("quit");
  EXPECT_EQ(guest->WaitExit(), 0);
  EXPECT_EQ(h->WaitFor("event nppl "), "event nppl " + guestId);
  EXPECT_EQ(message(h->WaitFor("message 1014 ")).word, guestId);
}

}  // namespace

// A decided victory goes from one machine to another: two peers that hold
// a game each, on 127.0.0.1 and 127.0.0.2, in one session; the winner's
// machine reports the victory and the other reads the same record back.
#include "game/net/net_utilities.h"
#include "game/state/owned_objects.h"
#include "game/state/turn_messages.h"
#include "tests/net/net_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using net_testing::PeerProcess;
using net_testing::TestPort;
using net_testing::Words;

namespace {

TEST(VictoryLoopback, AVictoryReachesTheOtherMachineIntact) {
  TestPort port(2);
  auto peer = [&port](int address, const std::string& name) {
    auto process = std::make_unique<PeerProcess>("127.0.0." + std::to_string(address), port.get(), name, "turn_peer");
    EXPECT_TRUE(process->AwaitReady());
    process->Command("start");
    EXPECT_TRUE(process->Await("started 1"));
    return process;
  };
  std::unique_ptr<PeerProcess> winner = peer(1, "Winner");
  std::unique_ptr<PeerProcess> other = peer(2, "Other");
  winner->Command("host secret");
  ASSERT_TRUE(winner->Await("hosted 1"));
  const std::string winnerId = Words(winner->WaitFor("ownid "))[1];
  other->Command("join 127.0.0.1 secret");
  ASSERT_TRUE(other->Await("joined 1"));
  const std::string otherId = Words(other->WaitFor("ownid "))[1];
  winner->Command("freeze");
  ASSERT_TRUE(winner->Await("frozen"));
  for (PeerProcess* p : {winner.get(), other.get()}) {
    ASSERT_TRUE(p->Await("event npgb 00000000")) << p->name();
    p->Command("colour 0 " + winnerId);
    p->Command("colour 1 " + otherId);
    EXPECT_TRUE(p->Await("colour 1"));
  }
  winner->Command("ownindex 0");
  other->Command("ownindex 1");
  EXPECT_TRUE(winner->Await("ownindex 0"));
  EXPECT_TRUE(other->Await("ownindex 1"));

  winner->Command("victory 2 0 20000");
  EXPECT_TRUE(winner->Await("victory 1 0")) << winner->ErrorOutput();

  // The whole message: its header's sender and length, the payload's
  // check value, and each field read back.
  victoryCondition expected;
  expected.kind = 2;
  expected.resource = kResourceGold;
  expected.amount = 20000;
  expected.achieved = 1;
  expected.winner = 0;
  const netMessagePtr sent = MakeVictoryMessage({0, expected});
  const std::vector<std::string> line = Words(other->WaitFor("message 1019 "));
  ASSERT_EQ(line.size(), 8u) << other->ErrorOutput();
  EXPECT_EQ(line[2], "0");
  EXPECT_EQ(line[3], winnerId);
  EXPECT_EQ(line[4], "96");
  EXPECT_EQ(line[6], net_testing::Hex(ComputeCrc32(sent->payload.data(), sent->payload.size())));
  EXPECT_EQ(other->WaitFor("record "), "record 0 2 1 0 6 20000");
}

}  // namespace

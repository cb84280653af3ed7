// Three real lobbies on 127.0.0.1-3, each a machine of its own with a fake
// clock: two clients join the host's lobby, get its list, and follow the
// host's sorting and selection; afterwards every machine has the same
// list in the same order, the same selection, set-up block and slot table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/net/net_test_support.h"

using net_testing::PeerProcess;
using net_testing::TestPort;
using net_testing::Words;

namespace {

class LobbyPeers : public testing::Test {
 protected:
  void SetUp() override {
    for (int address = 1; address <= 3; ++address) {
      machines.push_back(std::make_unique<PeerProcess>("127.0.0." + std::to_string(address), port.get(),
                                                       "Lobby" + std::to_string(address), "lobby_peer"));
      ASSERT_TRUE(machines.back()->AwaitReady()) << machines.back()->ErrorOutput();
    }
  }
  void TearDown() override {
    for (auto& machine : machines) machine->Command("quit");
    for (auto& machine : machines) EXPECT_NE(machine->WaitExit(), -2) << machine->name();
  }

  std::vector<std::string> view(int machine) {
    machines[machine]->Command("view");
    return Words(machines[machine]->WaitFor("view "));
  }

  // Asks every machine until the clients' views are the host's (or the
  // tries run out): the host's view.
  std::vector<std::string> awaitAgreement() {
    std::vector<std::vector<std::string>> seen(3);
    for (int tries = 0; tries < 1000; ++tries) {
      for (int machine : {0, 1, 2}) seen[machine] = view(machine);
      if (seen[1] == seen[0] && seen[2] == seen[0]) break;
    }
    for (int client : {1, 2}) {
      EXPECT_EQ(seen[client], seen[0]) << machines[client]->name() << "\n" << machines[client]->ErrorOutput();
    }
    return seen[0];
  }

  TestPort port{3};
  std::vector<std::unique_ptr<PeerProcess>> machines;
};

TEST_F(LobbyPeers, ClientsFollowTheHostsListOrderSelectionSetUpAndSlots) {
  PeerProcess& host = *machines[0];
  host.Command("host");
  ASSERT_FALSE(host.WaitFor("ownid ").empty()) << host.ErrorOutput();
  host.Command("lobby");
  ASSERT_TRUE(host.Await("lobby"));
  for (int client : {1, 2}) {
    machines[client]->Command("join 127.0.0.1");
    ASSERT_TRUE(machines[client]->Await("joined")) << machines[client]->ErrorOutput();
    machines[client]->Command("lobby");
    ASSERT_TRUE(machines[client]->Await("lobby"));
  }
  const std::vector<std::string> first = awaitAgreement();
  ASSERT_EQ(first.size(), 7u);
  EXPECT_EQ(first[1], "1") << "the host's list is whole";
  ASSERT_GT(std::stoi(first[2]), 1) << "the kit's maps";

  // The host sorts by another key and picks another map: the clients
  // follow, and the selection's set-up and slots come along.
  host.Command("sort 2");
  ASSERT_TRUE(host.Await("sorted"));
  host.Command("select 1");
  ASSERT_TRUE(host.Await("selected"));
  const std::vector<std::string> second = awaitAgreement();
  ASSERT_EQ(second.size(), 7u);
  EXPECT_NE(second[3], first[3]) << "sorted by another key: the same maps in another order";
  EXPECT_EQ(second[4].substr(0, 2), "1:") << "the second row selected";
  for (int client : {1, 2}) EXPECT_TRUE(machines[client]->ErrorOutput().find("refused") == std::string::npos);
}

}  // namespace

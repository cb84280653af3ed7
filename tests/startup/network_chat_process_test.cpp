// Chat between two real programs in a network lobby, each with its own
// home, installation, X server and loopback address: a line typed into the
// client's chat panel and sent with Return shows in the host's panel; the
// ping word shows on the client and sends the host no line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/net/net_test_support.h"
#include "tests/startup/network_machine.h"
#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

constexpr const char* kPassword = "hearth";

bool reachesTheLobby(networkMachine& machine, int seconds) {
  return machine.game().waitFor([&] { return machine.inLobby(); }, seconds, 700);
}

// The chat panel's lines stay as they are for a few looks in a row (the
// join's own lines have come and gone through the panel).
bool chatSettles(networkMachine& machine, std::vector<uint32_t>& lines, int seconds) {
  int same = 0;
  lines = machine.chatLines();
  return machine.game().waitFor(
      [&] {
        std::vector<uint32_t> again = machine.chatLines();
        same = again == lines ? same + 1 : 0;
        lines = std::move(again);
        return same >= 3;
      },
      seconds, 700);
}

}  // namespace

TEST(NetworkChatProcess, ALineTypedInTheClientsLobbyShowsInTheHostsPanelAndThePingWordSendsNoLine) {
  net_testing::TestPort port;
  networkMachine host("127.0.0.1", port.get(), "Hostess", "hearths.qzm");
  networkMachine blue("127.0.0.2", port.get(), "Blue", "vaults.qzm");
  if (!host.hasXServer() || !blue.hasXServer()) GTEST_SKIP() << "no X server";
  for (networkMachine* machine : {&host, &blue}) ASSERT_TRUE(machine->start(900)) << machine->address();

  ASSERT_TRUE(host.openMultiplayerMenu()) << "the host's multiplayer menu opens";
  ASSERT_TRUE(host.chooseTcp());
  ASSERT_TRUE(host.host(kPassword));
  ASSERT_TRUE(reachesTheLobby(host, 60)) << "the host's lobby opens";
  ASSERT_TRUE(blue.openMultiplayerMenu());
  ASSERT_TRUE(blue.chooseTcp());
  ASSERT_TRUE(blue.join(host.address(), kPassword));
  ASSERT_TRUE(reachesTheLobby(blue, 60)) << "the client's lobby opens";

  std::vector<uint32_t> hostBefore, blueBefore;
  ASSERT_TRUE(chatSettles(host, hostBefore, 60)) << "the host's chat panel settles";
  ASSERT_TRUE(chatSettles(blue, blueBefore, 60)) << "the client's chat panel settles";
  ASSERT_FALSE(hostBefore.empty());

  blue.sendChatLine("meet.at.the.mill");
  EXPECT_TRUE(blue.game().waitFor([&] { return blue.chatLines() != blueBefore; }, 60, 200))
      << "the client shows its own line";
  EXPECT_TRUE(host.game().waitFor([&] { return host.chatLines() != hostBefore; }, 60, 200))
      << "the host shows the client's line";

  // The ping word sends no line: the client's panel tells of the ping, the
  // host's stays as it was.
  std::vector<uint32_t> hostAfter, blueAfter;
  ASSERT_TRUE(chatSettles(host, hostAfter, 60));
  ASSERT_TRUE(chatSettles(blue, blueAfter, 60));
  blue.sendChatLine("ping");
  EXPECT_TRUE(blue.game().waitFor([&] { return blue.chatLines() != blueAfter; }, 60, 200))
      << "the client tells of the ping";
  settle(2000);
  EXPECT_EQ(host.chatLines(), hostAfter) << "no line reached the host";
  EXPECT_FALSE(host.game().ended());
  EXPECT_FALSE(blue.game().ended());
}

// Chat between real programs, each with its own home, installation, X
// server and loopback address: in a network lobby a line typed into the
// client's chat panel and sent with Return shows in the host's panel, and
// the ping word sends the host no line but shows the host's answer on the
// client; on the map of the game begun there, Tab, a line and Return on one
// machine show the line on the other; and a line that a raw peer sends the
// host's lobby, holding a line break and what would be patterns, shows as
// typed, on one line.
//
// What a machine's chat log took is read from the file the program writes
// each line to (playedGame::chatLog); the panel's pixels are compared with
// goldens where they show what is said.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/menus/lobby_messages.h"
#include "game/net/net_message.h"
#include "game/net/net_session.h"
#include "game/net/sk_packet.h"
#include "tests/net/net_test_support.h"
#include "tests/startup/network_machine.h"
#include "tests/support/test_support.h"
#include "zanthe/byte_io.h"

using namespace testing_support;

namespace {

constexpr const char* kPassword = "hearth";

bool reachesTheLobby(networkMachine& machine, int seconds) {
  return machine.game().waitFor([&] { return machine.inLobby(); }, seconds, 700);
}

// Both programs started, the host hosts with the password and the client
// joins: both lobbies up. Skips the test where there is no X server.
void meetInTheLobby(networkMachine& host, networkMachine& blue) {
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

bool holds(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines that start with the prefix.
std::vector<std::string> startingWith(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.starts_with(prefix)) found.push_back(line);
  }
  return found;
}

// For a failure's message: the lines, one a line.
std::string shown(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

// A game message with the sender's network id in its header, as a packet
// of the session carries it.
std::vector<uint8_t> messageFrom(uint32_t sender, int32_t type, std::span<const uint8_t> payload) {
  netMessagePtr message = MakeNetMessage(type, payload);
  message->senderId = static_cast<int32_t>(sender);
  return NetMessageBytes(*message);
}

}  // namespace

TEST(NetworkChatProcess, ALineTypedInTheClientsLobbyShowsInTheHostsPanelAndThePingWordSendsNoLine) {
  net_testing::TestPort port;
  networkMachine host("127.0.0.1", port.get(), "Hostess", "hearths.qzm");
  networkMachine blue("127.0.0.2", port.get(), "Blue", "vaults.qzm");
  meetInTheLobby(host, blue);
  if (IsSkipped() || HasFatalFailure()) return;

  std::vector<uint32_t> hostBefore, blueBefore;
  ASSERT_TRUE(chatSettles(host, hostBefore, 60)) << "the host's chat panel settles";
  ASSERT_TRUE(chatSettles(blue, blueBefore, 60)) << "the client's chat panel settles";
  ASSERT_FALSE(hostBefore.empty());

  blue.sendChatLine("meet.at.the.mill");
  EXPECT_TRUE(blue.game().waitFor([&] { return blue.chatLines() != blueBefore; }, 60, 200))
      << "the client shows its own line";
  EXPECT_TRUE(host.game().waitFor([&] { return holds(host.game().chatLog(), "Blue: meet.at.the.mill"); }, 60, 200))
      << "the host takes the client's line:" << shown(host.game().chatLog());
  EXPECT_TRUE(holds(blue.game().chatLog(), "Blue: meet.at.the.mill")) << shown(blue.game().chatLog());
  // The host's panel shows the join and the client's line under it.
  std::vector<uint32_t> hostAfter, blueAfter;
  ASSERT_TRUE(chatSettles(host, hostAfter, 60));
  EXPECT_NE(hostAfter, hostBefore);
  EXPECT_EQ(host.compareChatWithGolden("lobby_chat_host.png"), "");

  // The ping word sends no line: the client's panel tells of the host's
  // answer, with its delay; the host's stays as it was.
  ASSERT_TRUE(chatSettles(blue, blueAfter, 60));
  const size_t hostLines = host.game().chatLog().size();
  blue.sendChatLine("ping");
  const std::string answer = "Hostess: The answer took ";
  EXPECT_TRUE(blue.game().waitFor([&] { return startingWith(blue.game().chatLog(), answer).size() == 1; }, 60, 200))
      << "the client tells of the host's answer:" << shown(blue.game().chatLog());
  EXPECT_TRUE(blue.game().waitFor([&] { return blue.chatLines() != blueAfter; }, 60, 200))
      << "the client's panel shows the answer";
  settle(2000);
  EXPECT_EQ(host.game().chatLog().size(), hostLines) << "no line reached the host:" << shown(host.game().chatLog());
  EXPECT_TRUE(startingWith(blue.game().chatLog(), "Blue: ping").empty());
  EXPECT_EQ(host.chatLines(), hostAfter);
  EXPECT_FALSE(host.game().ended());
  EXPECT_FALSE(blue.game().ended());
}

TEST(NetworkChatProcess, ALineSaidOnOneMachinesMapShowsOnTheOthers) {
  net_testing::TestPort port;
  networkMachine host("127.0.0.1", port.get(), "Hostess", "hearths.qzm");
  networkMachine blue("127.0.0.2", port.get(), "Blue", "vaults.qzm");
  meetInTheLobby(host, blue);
  if (IsSkipped() || HasFatalFailure()) return;

  // The host shows the list and begins once the client holds it too.
  const std::vector<uint32_t> hidden = host.listRows();
  host.clickShowList();
  ASSERT_TRUE(host.game().waitFor([&] { return !host.listRows().empty() && host.listRows() != hidden; }, 30, 100))
      << "the host's list shows";
  settle(1500);
  const std::vector<uint32_t> rows = host.listRows();
  ASSERT_TRUE(blue.game().waitFor([&] { return blue.listRows() == rows; }, 60, 200)) << "the client has the list";
  host.clickBegin();
  ASSERT_TRUE(waitFor([&] { return host.game().onTheMap() && blue.game().onTheMap(); }, 180))
      << "both machines reach the map";
  ASSERT_TRUE(host.turnBegun(240)) << "the host's turn begins";

  // Tab, the line and Return on the host's map: the line is in both logs,
  // under the host's name.
  host.sayOnTheMap("over.the.bridge");
  EXPECT_TRUE(blue.game().waitFor([&] { return holds(blue.game().chatLog(), "Hostess: over.the.bridge"); }, 60, 200))
      << "the client takes the host's line:" << shown(blue.game().chatLog());
  EXPECT_TRUE(holds(host.game().chatLog(), "Hostess: over.the.bridge")) << shown(host.game().chatLog());
  EXPECT_FALSE(host.game().ended());
  EXPECT_FALSE(blue.game().ended());
}

// A two-player game whose client is killed on the map, in the host's turn
// or in its own: the host's chat says the client has left the game, as it
// does with more players, and the host plays on.
void killTheOnlyClient(bool inItsOwnTurn) {
  net_testing::TestPort port;
  networkMachine host("127.0.0.1", port.get(), "Hostess", "hearths.qzm");
  networkMachine blue("127.0.0.2", port.get(), "Blue", "vaults.qzm");
  meetInTheLobby(host, blue);
  if (testing::Test::IsSkipped() || testing::Test::HasFatalFailure()) return;
  const std::vector<uint32_t> hidden = host.listRows();
  host.clickShowList();
  ASSERT_TRUE(host.game().waitFor([&] { return !host.listRows().empty() && host.listRows() != hidden; }, 30, 100));
  settle(1500);
  const std::vector<uint32_t> rows = host.listRows();
  ASSERT_TRUE(blue.game().waitFor([&] { return blue.listRows() == rows; }, 60, 200)) << "the client has the list";
  host.clickBegin();
  ASSERT_TRUE(waitFor([&] { return host.game().onTheMap() && blue.game().onTheMap(); }, 180))
      << "both machines reach the map";
  ASSERT_TRUE(host.turnBegun(240)) << "the host's turn begins";
  if (inItsOwnTurn) {
    host.game().typeKey(XK_e);
    ASSERT_TRUE(blue.turnBegun(240)) << "the client's turn begins";
  }
  ASSERT_GT(blue.game().pid(), 0);
  ::kill(static_cast<pid_t>(blue.game().pid()), SIGKILL);
  EXPECT_TRUE(host.game().waitFor([&] { return holds(host.game().chatLog(), "Blue has left the game."); }, 60, 200))
      << "the host says so:" << shown(host.game().chatLog());
  EXPECT_FALSE(host.game().ended());
}

TEST(NetworkChatProcess, TheHostSaysWhenTheOnlyClientIsKilledInTheHostsTurn) { killTheOnlyClient(false); }

TEST(NetworkChatProcess, TheHostSaysWhenTheOnlyClientIsKilledInItsOwnTurn) { killTheOnlyClient(true); }

// A peer that speaks the session's packets byte by byte joins the host's
// lobby and sends a chat line (1004) holding a line break, "%s" and "%n":
// the host shows it as sent, the line break a blank, on one line under the
// peer's name.
TEST(NetworkChatProcess, ARawPeersLineWithALineBreakAndPatternsShowsAsOneLiteralLine) {
  net_testing::TestPort port;
  networkMachine host("127.0.0.1", port.get(), "Hostess", "hearths.qzm");
  if (!host.hasXServer()) GTEST_SKIP() << "no X server";
  ASSERT_TRUE(host.start(900));
  ASSERT_TRUE(host.openMultiplayerMenu()) << "the host's multiplayer menu opens";
  ASSERT_TRUE(host.chooseTcp());
  ASSERT_TRUE(host.host(kPassword));
  ASSERT_TRUE(reachesTheLobby(host, 60)) << "the host's lobby opens";

  const auto noPump = [] {};
  net_testing::RawPeer rook;
  ASSERT_TRUE(rook.Connect("127.0.0.2", host.address().c_str(), port.get()));
  std::optional<net_testing::RawPacket> reply = rook.Join(kNetSessionIdentifier, "Rook", kPassword, noPump);
  ASSERT_TRUE(reply && reply->header.type == kPacketJoinAccepted) << "the host admits the peer";
  skJoinAccepted admitted;
  ASSERT_TRUE(ReadPayload(std::span<const uint8_t>(reply->payload), admitted));
  const uint32_t own = admitted.newId;
  const uint32_t hostId = admitted.hostId;
  // What the host sends the peer (its list, its table, pings) is read and
  // left, but pings are answered.
  const auto drain = [&] {
    while (std::optional<net_testing::RawPacket> packet = rook.ReceiveNow()) {
      if (packet->header.type == kPacketPing) rook.SendPacket(kPacketPingAnswer, hostId, own);
    }
  };

  // The peer says who it is, as a lobby does on arrival.
  ByteWriter hello;
  newPlayerMessage{static_cast<int32_t>(own), "Rook"}.write(hello);
  ASSERT_TRUE(rook.SendPacket(kPacketData, hostId, own, messageFrom(own, kLobbyNewPlayer, hello.data())));
  ASSERT_TRUE(host.game().waitFor(
      [&] {
        drain();
        return !startingWith(host.game().chatLog(), "Rook").empty();
      },
      60, 200))
      << "the host tells of the peer's arrival:" << shown(host.game().chatLog());
  const size_t before = host.game().chatLog().size();

  const std::string said = "first\nsecond %s%n";
  std::vector<uint8_t> text(said.begin(), said.end());
  text.push_back(0);
  ASSERT_TRUE(rook.SendPacket(kPacketData, hostId, own, messageFrom(own, kNetMsgChat, text)));
  ASSERT_TRUE(host.game().waitFor(
      [&] {
        drain();
        return host.game().chatLog().size() > before;
      },
      60, 200))
      << "the host takes the peer's line";
  settle(1000);
  drain();
  const std::vector<std::string> lines = host.game().chatLog();
  const std::vector<std::string> added(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end());
  EXPECT_EQ(added, std::vector<std::string>{"Rook: first second %s%n"}) << shown(lines);
  std::vector<uint32_t> panel;
  ASSERT_TRUE(chatSettles(host, panel, 60));
  EXPECT_EQ(host.compareChatWithGolden("lobby_chat_raw_line.png"), "");
  EXPECT_FALSE(host.game().ended());
}

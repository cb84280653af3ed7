// A network game hosted and joined through the menus by three real
// programs, each with its own home, installation, X server and loopback
// address, driven by keys and clicks as three players would: the host
// hosts with a password and is the only one holding "Three hearths"; a
// wrong password is refused and leaves the menu as it opened; two clients
// join, the map reaches them through the lobby, and the three list panels
// show the same rows; the host's begin button starts the game on every
// machine from one base; the host killed in its turn, the other two play on
// from a new base they share.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/net/net_test_support.h"
#include "tests/startup/network_machine.h"
#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

constexpr const char* kPassword = "hearth";

// Presses Return until the condition holds (each notice on the way closed),
// for up to the seconds.
bool answerUntil(networkMachine& machine, const std::function<bool()>& condition, int seconds) {
  for (int i = 0; i < seconds && !machine.game().ended(); ++i) {
    if (machine.game().waitFor(condition, 1, 100)) return true;
    machine.game().typeKey(XK_Return);
  }
  return condition();
}

// The lobby stays put on the machine for a few looks.
bool reachesTheLobby(networkMachine& machine, int seconds) {
  return machine.game().waitFor([&] { return machine.inLobby(); }, seconds, 700);
}

}  // namespace

TEST(NetworkLobbyProcess, ThreeMachinesMeetInTheLobbyStartAndPlayOnWithoutTheHost) {
  net_testing::TestPort port;
  networkMachine host("127.0.0.1", port.get(), "Hostess", "hearths.qzm");
  networkMachine blue("127.0.0.2", port.get(), "Blue", "vaults.qzm");
  networkMachine tan("127.0.0.3", port.get(), "Tan", "vaults.qzm");
  if (!host.hasXServer() || !blue.hasXServer() || !tan.hasXServer()) GTEST_SKIP() << "no X server";
  std::vector<networkMachine*> machines{&host, &blue, &tan};
  for (networkMachine* machine : machines) ASSERT_TRUE(machine->start(900)) << machine->address();

  // The host: New game, Multiplayer, TCP/IP, Host with the password.
  ASSERT_TRUE(host.openMultiplayerMenu()) << "the host's multiplayer menu opens";
  ASSERT_TRUE(host.chooseTcp());
  ASSERT_TRUE(host.host(kPassword));
  ASSERT_TRUE(reachesTheLobby(host, 60)) << "the host's lobby opens";

  // A wrong password: the host refuses it, the player is told, and once
  // told the multiplayer menu is back as it opened.
  ASSERT_TRUE(blue.openMultiplayerMenu());
  const std::vector<uint32_t> opened = blue.menuFrame();
  ASSERT_TRUE(blue.chooseTcp());
  const std::vector<uint32_t> networkChosen = blue.menuFrame();
  ASSERT_TRUE(blue.join(host.address(), "wrong"));
  // A notice comes over the menu.
  EXPECT_TRUE(blue.game().waitFor(
      [&] {
        const std::vector<uint32_t> seen = blue.menuFrame();
        return seen != networkChosen && seen != opened;
      },
      30, 50))
      << "the refusal is shown";
  EXPECT_TRUE(answerUntil(blue, [&] { return blue.menuFrame() == opened; }, 30))
      << "the menu is back as it opened";
  EXPECT_FALSE(blue.inLobby());

  // Both clients join with the right password.
  ASSERT_TRUE(blue.chooseTcp());
  ASSERT_TRUE(blue.join(host.address(), kPassword));
  ASSERT_TRUE(reachesTheLobby(blue, 60)) << "the first client's lobby opens";
  ASSERT_TRUE(tan.openMultiplayerMenu());
  ASSERT_TRUE(tan.chooseTcp());
  ASSERT_TRUE(tan.join(host.address(), kPassword));
  ASSERT_TRUE(reachesTheLobby(tan, 60)) << "the second client's lobby opens";

  // The host shows the list; each client follows, with the host's only
  // map, which neither client holds, in its list: the rows show alike.
  const std::vector<uint32_t> hidden = host.listRows();
  host.clickShowList();
  ASSERT_TRUE(host.game().waitFor([&] { return !host.listRows().empty() && host.listRows() != hidden; }, 30, 100))
      << "the host's list shows";
  settle(1500);
  const std::vector<uint32_t> rows = host.listRows();
  for (networkMachine* client : {&blue, &tan}) {
    EXPECT_TRUE(client->game().waitFor([&] { return client->listRows() == rows; }, 60, 200))
        << client->address() << "'s list shows the host's rows";
  }
  // Only the host may begin: the clients' begin buttons are greyed.
  EXPECT_NE(blue.beginButton(), host.beginButton());
  EXPECT_EQ(blue.beginButton(), tan.beginButton());

  // Begin: every machine on the map, from one base.
  host.clickBegin();
  // (A message of the day may stand over the map: the map shows around it.)
  EXPECT_TRUE(waitFor(
      [&] {
        for (networkMachine* machine : machines) {
          if (!machine->game().onTheMap()) return false;
        }
        return true;
      },
      180))
      << "every machine reaches the map";
  std::vector<uint8_t> base;
  ASSERT_TRUE(waitFor([&] { return !(base = host.base()).empty(); }, 60)) << "the host keeps a base";
  for (networkMachine* client : {&blue, &tan}) {
    EXPECT_TRUE(waitFor([&] { return client->base() == base; }, 60)) << client->address() << " has the host's base";
  }

  // The host goes in its turn (the first: red's); the other two play on,
  // each turn from a new base they share.
  settle(2000);
  ASSERT_GT(host.game().pid(), 0);
  kill(static_cast<pid_t>(host.game().pid()), SIGKILL);
  host.game().finish();
  std::vector<uint8_t> next;
  ASSERT_TRUE(waitFor(
      [&] {
        next = blue.base();
        return !next.empty() && next != base && tan.base() == next;
      },
      240))
      << "the two machines left share a new base";
  for (networkMachine* client : {&blue, &tan}) {
    EXPECT_FALSE(client->game().ended()) << client->address() << " plays on";
    EXPECT_TRUE(client->game().onTheMap()) << client->address() << " shows the map";
  }
}

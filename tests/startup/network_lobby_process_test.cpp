// A network game hosted and joined through the menus by three real
// programs, each with its own home, installation, X server and loopback
// address, driven by keys and clicks as three players would: the host
// hosts with a password and is the only one holding "Three hearths"; a
// wrong password is refused and leaves the menu as it opened; two clients
// join, the map reaches them through the lobby, and the three list panels
// show the same rows; the host's begin button starts the game on every
// machine from one base; the host killed at the start of its turn, the
// other two play on from a new base they share, in which a computer plays
// the host's colour, sent by the machine elected to take the turn over
// (the human's before the host's, counting back over the colours).
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/resources/palette.h"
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

// Every machine shows the map (a message of the day may stand over it: the
// map shows around it).
bool allOnTheMap(const std::vector<networkMachine*>& machines, int seconds) {
  return waitFor(
      [&] {
        for (networkMachine* machine : machines) {
          if (!machine->game().onTheMap()) return false;
        }
        return true;
      },
      seconds);
}

// The host hosts with the password from the multiplayer menu of the new-game
// or load-game branch, and both clients join from the same branch's.
void meetInTheLobby(networkMachine& host, networkMachine& blue, networkMachine& tan, bool loadGame) {
  ASSERT_TRUE(host.openMultiplayerMenu(loadGame)) << "the host's multiplayer menu opens";
  ASSERT_TRUE(host.chooseTcp());
  ASSERT_TRUE(host.host(kPassword));
  ASSERT_TRUE(reachesTheLobby(host, 60)) << "the host's lobby opens";
  for (networkMachine* client : {&blue, &tan}) {
    ASSERT_TRUE(client->openMultiplayerMenu(loadGame)) << client->address() << "'s multiplayer menu opens";
    ASSERT_TRUE(client->chooseTcp());
    ASSERT_TRUE(client->join(host.address(), kPassword));
    ASSERT_TRUE(reachesTheLobby(*client, 60)) << client->address() << "'s lobby opens";
  }
}

// The host shows the list; each client's rows come to show the host's.
void listsAgree(networkMachine& host, networkMachine& blue, networkMachine& tan) {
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
}

// The base the host keeps once the game has begun, which both clients come
// to hold byte for byte; empty, with a test failure, when not.
std::vector<uint8_t> sharedBase(networkMachine& host, networkMachine& blue, networkMachine& tan) {
  std::vector<uint8_t> base;
  if (!waitFor([&] { return !(base = host.base()).empty(); }, 60)) {
    ADD_FAILURE() << "the host keeps no base";
    return {};
  }
  for (networkMachine* client : {&blue, &tan}) {
    EXPECT_TRUE(waitFor([&] { return client->base() == base; }, 60)) << client->address() << " has the host's base";
  }
  return base;
}

// Where the heroes of a saved game stand and who owns them.
struct heroPlace {
  int32_t id;
  int8_t owner;
  int x;
  int y;
  bool operator==(const heroPlace&) const = default;
};

std::vector<heroPlace> heroPlaces(const std::string& path) {
  std::vector<heroPlace> places;
  for (const hero& each : savedHeroes(path)) {
    places.push_back(heroPlace{each.id, each.owner, each.placement.x, each.placement.y});
  }
  return places;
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

  // The host goes at the very start of its turn (the first: red's), as
  // soon as the program reports it waits for input (the other machines
  // may still be waiting for everyone to be ready); the other two play
  // on, each turn from a new base they share.
  ASSERT_TRUE(host.game().caughtUp(30000)) << "the host waits for its player";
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

  // Who plays each colour in the new base (its head holds who is human):
  // the host's colour (the first) a computer, the other two humans; the
  // elected machine is the human's before the host's, counting back.
  TempDir kept;
  writeBytes(kept.file("first"), base);
  writeBytes(kept.file("next"), next);
  const std::vector<bool> before = savedHumanColours(kept.file("first"));
  const std::vector<bool> after = savedHumanColours(kept.file("next"));
  ASSERT_EQ(before.size(), size_t{kPlayerCount});
  ASSERT_EQ(after.size(), size_t{kPlayerCount});
  EXPECT_TRUE(before[0]) << "the host played the first colour";
  EXPECT_FALSE(after[0]) << "a computer plays the host's colour";
  std::vector<int> humans;
  for (int colour = 1; colour < kPlayerCount; ++colour) {
    EXPECT_EQ(after[colour], before[colour]) << "colour " << colour << " is played as before";
    if (after[colour]) humans.push_back(colour);
  }
  ASSERT_EQ(humans.size(), 2u) << "the two machines left play on";
  // The lobby gives the colours in the order the players joined.
  networkMachine& takesOver = tan;
  networkMachine& follows = blue;
  // Only the elected machine has sent a game (the game it took over from,
  // to the other).
  auto sentAGame = [](networkMachine& machine) {
    const std::filesystem::path folder = machine.game().home() + "/.zanthe/valdremoor/data";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("rmt") && name.ends_with("sc.bin")) return true;
    }
    return false;
  };
  EXPECT_TRUE(sentAGame(takesOver)) << "the last colour's machine took the turn over";
  EXPECT_FALSE(sentAGame(follows));
}

TEST(NetworkLobbyProcess, ThreeMachinesLoadASavedNetworkGameInTheLobbyAndPlayIt) {
  // The saved network game: three machines begin "Three hearths" as above
  // and the host saves it in its turn (the first: red's).
  std::vector<uint8_t> saved;
  std::vector<uint8_t> firstBase;
  {
    net_testing::TestPort port;
    networkMachine host("127.0.0.1", port.get(), "Hostess", "hearths.qzm");
    networkMachine blue("127.0.0.2", port.get(), "Blue", "vaults.qzm");
    networkMachine tan("127.0.0.3", port.get(), "Tan", "vaults.qzm");
    if (!host.hasXServer() || !blue.hasXServer() || !tan.hasXServer()) GTEST_SKIP() << "no X server";
    const std::vector<networkMachine*> machines{&host, &blue, &tan};
    for (networkMachine* machine : machines) ASSERT_TRUE(machine->start(900)) << machine->address();
    meetInTheLobby(host, blue, tan, false);
    if (HasFatalFailure()) return;
    listsAgree(host, blue, tan);
    if (HasFatalFailure()) return;
    host.clickBegin();
    ASSERT_TRUE(allOnTheMap(machines, 180)) << "every machine reaches the new game's map";
    firstBase = sharedBase(host, blue, tan);
    ASSERT_FALSE(firstBase.empty());
    // The host's turn begins once the ready wait's notice (which takes no
    // keys) has gone and the day's message is closed.
    ASSERT_TRUE(host.turnBegun(240)) << "the host's turn begins";
    ASSERT_TRUE(host.game().saveGame("hearths", 3)) << "the host saves the game of three players";
    saved = readBytes(host.game().savedGames() + "hearths.gm3");
    ASSERT_FALSE(saved.empty());
  }

  // Three programs start afresh; only the host holds the saved game. It
  // hosts from the load game's multiplayer menu, and the clients join from
  // theirs; the saved game reaches them through the lobby.
  net_testing::TestPort port;
  networkMachine host("127.0.0.1", port.get(), "Hostess", "hearths.qzm");
  networkMachine blue("127.0.0.2", port.get(), "Blue", "vaults.qzm");
  networkMachine tan("127.0.0.3", port.get(), "Tan", "vaults.qzm");
  std::filesystem::create_directories(host.game().savedGames());
  const std::string savedPath = host.game().savedGames() + "hearths.gm3";
  writeBytes(savedPath, saved);
  const std::vector<networkMachine*> machines{&host, &blue, &tan};
  for (networkMachine* machine : machines) ASSERT_TRUE(machine->start(900)) << machine->address();
  meetInTheLobby(host, blue, tan, true);
  if (HasFatalFailure()) return;
  listsAgree(host, blue, tan);
  if (HasFatalFailure()) return;

  // Begin: every machine on the map of the loaded game, from one base, with
  // the saved game's heroes where the save left them.
  host.clickBegin();
  ASSERT_TRUE(allOnTheMap(machines, 180)) << "every machine reaches the loaded game's map";
  const std::vector<uint8_t> base = sharedBase(host, blue, tan);
  ASSERT_FALSE(base.empty());
  const std::vector<heroPlace> places = heroPlaces(savedPath);
  ASSERT_FALSE(places.empty());
  EXPECT_EQ(heroPlaces(host.game().home() + "/.zanthe/valdremoor/data/orig.dat"), places);
  for (networkMachine* machine : machines) {
    EXPECT_FALSE(machine->game().ended()) << machine->address() << " plays";
  }
}

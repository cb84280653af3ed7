// A test peer that is one machine of a network lobby: the selection window
// of a new network game on the kit's screen (SDL's dummy driver, a fake
// clock that every reading moves on by a millisecond), hosting the lobby
// or following its host.
//
//   lobby_peer <address> <port> <name>
//
// It binds its sockets to the address and uses the port as the session's.
// The network is polled from its loop, which hands each message to the
// lobby as the window's own loop does, and reads commands, one per line,
// on standard input, answering on standard output:
//
//   host                    hosts the session: "ownid <id>"
//   join <address>          joins the host there: "joined"
//   lobby                   the selection window opens as the lobby: "lobby"
//   sort <key>              the host clicks the sort button of the key: "sorted"
//   select <row>            the host selects the list's row: "selected"
//   view                    "view <complete> <count> <list> <selection>
//                           <set-up> <slots>": whether the list is whole,
//                           its length, a hash of its entries' file and
//                           map names in their order, the selected row and its
//                           file name, hashes of the set-up block and of
//                           the slot table as the lobby sends them (the
//                           people's records in network id order)
//   quit                    the loop ends
//
// When the lobby ends it says "ended <started|cancelled>". Refused messages
// leave their lines on standard error.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "game/menus/lobby_messages.h"
#include "game/net/net_event_codes.h"
#include "game/net/net_game_hooks.h"
#include "game/net/net_globals.h"
#include "game/net/net_message.h"
#include "game/net/net_messenger.h"
#include "game/net/net_session.h"
#include "game/net/sk_net_play.h"
#include "game/shell/preferences.h"
#include "tests/menus/selection_fixture.h"
#include "tests/net/net_test_support.h"
#include "zanthe/zanthe.h"

namespace {

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string hex(uint64_t value, int digits) {
  char text[24];
  std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
  return text;
}

uint64_t fnv(uint64_t hash, const std::string& text) {
  for (unsigned char byte : text) hash = (hash ^ byte) * 1099511628211ull;
  // A separator, so that "ab" + "c" differs from "a" + "bc".
  return (hash ^ 0xFF) * 1099511628211ull;
}

uint64_t fnvBytes(const std::vector<uint8_t>& bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

int eventSaid(int32_t userValue, int32_t playerId, int32_t event, int32_t zero) {
  const int answer = OnNetworkEvent(userValue, playerId, event, zero);
  if (event == kSessionJoined) say("joined");
  return answer;
}

class LobbyMachine : public SelectionFixture {
 public:
  void TearDown() override {
    window_.reset();
    EndNetworkGame();
    gNetEventCallback = OnNetworkEvent;
    testing_support::ScreenHarness::SetTickStep(0);
    SelectionFixture::TearDown();
  }

  void Serve() {
    std::string pending;
    for (;;) {
      pollfd input{0, POLLIN, 0};
      if (poll(&input, 1, 5) > 0) {
        char chunk[4096];
        const ssize_t n = read(0, chunk, sizeof chunk);
        if (n <= 0) return;
        pending.append(chunk, static_cast<size_t>(n));
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
          const std::string line = pending.substr(0, end);
          pending.erase(0, end + 1);
          if (!run(line)) return;
        }
      }
      net_testing::PollNetwork();
      ServiceNetworkMessages();
      step();
    }
  }

 private:
  // One round of the window's loop as it runs in a network game.
  void step() {
    if (!window_ || !gNetGameActive) return;
    if (window_->IsHost()) window_->ServiceHeaderExchange();
    netMessagePtr next = GetNextNetMessage(true);
    if (!next) return;
    bool cancel = false;
    if (window_->OnNetMessage(std::move(next), &cancel)) {
      say(std::string("ended ") + (cancel ? "cancelled" : "started"));
      window_.reset();
    }
  }

  void startSession() {
    gMultiplayerMode = kMultiplayerTcp;
    gNetGameActive = 1;
    gNetEventCallback = eventSaid;
    ASSERT_TRUE(CreateNetworkSession());
  }

  void view() {
    if (!window_) {
      say("view none");
      return;
    }
    const TSingleSelectionWindow& w = *window_;
    uint64_t list = 14695981039346656037ull;
    for (int i = 0; i < w.entryCount && i < static_cast<int>(w.entries.size()); ++i) {
      list = fnv(list, w.entries[static_cast<size_t>(i)].fileName);
      list = fnv(list, w.entries[static_cast<size_t>(i)].header.name);
    }
    const bool selected = w.selectedRow >= 0 && w.selectedRow < w.entryCount;
    const std::string selectedName = selected ? w.entries[static_cast<size_t>(w.selectedRow)].fileName : "-";
    const netMessagePtr setup = MakeSetupInfoMessage(g().setup);
    // The records of the people by network id (each machine keeps them in
    // the order it came to know them), then the colours' records.
    playerSlotTable ordered = window_->slots;
    std::stable_sort(std::begin(ordered.players), std::end(ordered.players),
                     [](const playerSlot& a, const playerSlot& b) {
                       return static_cast<uint32_t>(a.netId) < static_cast<uint32_t>(b.netId);
                     });
    const netMessagePtr table = MakePlayerTableMessage(ordered);
    say("view " + std::to_string(w.listComplete ? 1 : 0) + " " + std::to_string(w.entryCount) + " " + hex(list, 16) +
        " " + std::to_string(w.selectedRow) +
        ":" + selectedName + " " + hex(fnvBytes(setup->payload), 16) + " " + hex(fnvBytes(table->payload), 16));
  }

  game& g() { return *world; }

  bool run(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "host") {
      startSession();
      EXPECT_EQ(gNetPlay->ConnectAsHost(kNetPlayerLimit, gOwnNetName.c_str(), "secret"), 0);
      gOwnNetId = static_cast<int32_t>(gNetPlay->GetOwnId());
      say("ownid " + hex(static_cast<uint32_t>(gOwnNetId.load()), 8));
    } else if (command == "join") {
      std::string address;
      in >> address;
      startSession();
      gNetJoinState = kNetWaiting;
      EXPECT_EQ(gNetPlay->ConnectAsClient(address.c_str(), gOwnNetName.c_str(), "secret", 20), 0);
    } else if (command == "lobby") {
      window_ = std::make_unique<TSingleSelectionWindow>(kSelectNewGame);
      say("lobby");
    } else if (command == "sort") {
      int key = 0;
      in >> key;
      if (window_) window_->SortBy(key);
      say("sorted");
    } else if (command == "select") {
      int row = 0;
      in >> row;
      if (window_) window_->SelectEntry(row, false);
      say("selected");
    } else if (command == "view") {
      view();
    } else if (command == "quit") {
      return false;
    } else {
      say("unknown " + command);
    }
    return true;
  }

  std::unique_ptr<TSingleSelectionWindow> window_;
};

TEST_F(LobbyMachine, Serves) {
  const std::vector<std::string> args = testing::internal::GetArgvs();
  ASSERT_GE(args.size(), 4u) << "usage: lobby_peer <address> <port> <name>";
  zanthe_insertconfig("ipaddress", args[1].c_str());
  zanthe_insertconfig("netport", args[2].c_str());
  gOwnNetName = args[3];
  // Time moves as the lobby reads it, so that its paced exchange comes round.
  testing_support::ScreenHarness::SetTickStep(1);
  say("ready");
  Serve();
}

}  // namespace

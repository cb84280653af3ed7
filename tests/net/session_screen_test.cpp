// What the player sees of hosting and joining, on the screen harness: a
// join the host never answers fails at 30 s, a refused join is reported
// and then fails, a host that cannot listen says so; the busy and wait
// pointers; and start-up's wiring of the network layer.
#include "game/net/busy_pointer_guard.h"
#include "game/net/net_game_hooks.h"
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_msg_handler.h"
#include "game/net/net_session.h"
#include "game/net/sk_linx.h"
#include "game/resources/text_tables.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "game/shell/shell_hooks.h"
#include "game/startup/connect_network.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"
#include "game/ui/hero_window.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/wait_pointer.h"
#include "game/ui/window_manager.h"
#include "tests/net/net_test_support.h"
#include "tests/support/screen_harness.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using net_testing::RawListener;
using net_testing::RawPeer;
using net_testing::TestPort;
using testing_support::ScreenHarness;

namespace {

// Extra work of a test beside the network's.
void (*gBeforeNetwork)() = nullptr;

// The network's work, on this thread and the fake clock, every time a loop
// yields (the idle pump keeps its own times across tests).
void runNetwork() {
  if (gBeforeNetwork) gBeforeNetwork();
  skLinx::PollAll();
  ServiceNetworkMessages();
  ReportJoinRefused();
}

class SessionScreenTest : public ::testing::Test {
 protected:
  ScreenHarness screen;
  TestPort port{2};
  std::vector<std::string> notices;

  void SetUp() override {
    zanthe_insertconfig("ipaddress", "127.0.0.1");
    zanthe_insertconfig("netport", std::to_string(port.get()).c_str());
    gNetworkHooks.reportJoinRefused = runNetwork;
    std::strcpy(gPreferences.playerName, "Player");
    gMultiplayerMode = kMultiplayerTcp;
    ASSERT_TRUE(StartNetworkGame(kMultiplayerTcp, "Player"));
    ASSERT_TRUE(CreateNetworkSession());
    ScreenHarness::SetTickStep(20);
  }
  void TearDown() override {
    ScreenHarness::SetTickStep(0);
    EndNetworkGame();
    gNetworkHooks.reportJoinRefused = nullptr;
    gBeforeNetwork = nullptr;
  }
  // Answers the next requester with OK after noting its text.
  void answerRequester() {
    screen.Then([this] {
      heroWindow* window = GetRequesterWindow();
      auto* text = window ? dynamic_cast<textWidget*>(window->FindWidget(1)) : nullptr;
      notices.push_back(text ? text->GetText() : "(no requester)");
    });
    screen.Key(kKeyReturn);
    screen.KeyUp(kKeyReturn);
  }
};

TEST_F(SessionScreenTest, JoinThatIsNeverAnsweredFailsAfterThirtySeconds) {
  RawListener silentHost("127.0.0.2", port.get());
  ASSERT_TRUE(silentHost.ok());
  static bool busyWhileWaiting;
  busyWhileWaiting = false;
  gBeforeNetwork = [] { busyWhileWaiting = busyWhileWaiting || gMouseManager->GetFrame() == 1; };
  answerRequester();
  const uint32_t start = ScreenHarness::Now();
  EXPECT_FALSE(JoinNetworkGame("127.0.0.2", "secret"));
  const uint32_t waited = ScreenHarness::Now() - start;
  EXPECT_GE(waited, 30000u);
  EXPECT_LT(waited, 32000u);
  EXPECT_EQ(notices, (std::vector<std::string>{GetGeneralText(457)}));
  EXPECT_TRUE(busyWhileWaiting);
  EXPECT_EQ(gMouseManager->GetFrame(), 0);
  EXPECT_EQ(gNetGameActive, 0);
  EXPECT_EQ(gNetPlay, nullptr);
  EXPECT_EQ(gNetMessenger, nullptr);
}

// A host whose link breaks before it admits the player (it goes, or sends
// what is no packet) fails the join at once, not after the 30 s wait.
TEST_F(SessionScreenTest, JoinWhoseHostGoesBeforeAdmissionFailsAtOnce) {
  struct goneCase {
    const char* name;
    bool garbage;  // else the host closes its end
  };
  const goneCase cases[] = {{"the host closes the link", false}, {"the host sends a broken packet", true}};
  for (const goneCase& c : cases) {
    SCOPED_TRACE(c.name);
    notices.clear();
    RawListener host("127.0.0.2", port.get());
    ASSERT_TRUE(host.ok());
    static RawListener* listener;
    static bool garbage;
    static bool gone;
    listener = &host;
    garbage = c.garbage;
    gone = false;
    gBeforeNetwork = [] {
      if (gone) return;
      const int accepted = listener->Accept(nullptr, 0);
      if (accepted < 0) return;
      RawPeer connection(accepted);
      if (garbage) {
        const uint8_t broken[12] = {};
        connection.SendBytes(broken);
      }
      gone = true;
    };
    answerRequester();
    const uint32_t start = ScreenHarness::Now();
    EXPECT_FALSE(JoinNetworkGame("127.0.0.2", "secret"));
    EXPECT_LT(ScreenHarness::Now() - start, 5000u);
    EXPECT_EQ(notices, (std::vector<std::string>{GetGeneralText(457)}));
    EXPECT_EQ(gNetPlay, nullptr);
    gBeforeNetwork = nullptr;
    ASSERT_TRUE(StartNetworkGame(kMultiplayerTcp, "Player"));
    ASSERT_TRUE(CreateNetworkSession());
  }
}

TEST_F(SessionScreenTest, RefusedJoinIsReportedThenFails) {
  RawListener host("127.0.0.2", port.get());
  ASSERT_TRUE(host.ok());
  static std::unique_ptr<RawPeer> connection;
  static RawListener* listener;
  listener = &host;
  // The host refuses from inside the wait, as a real one would.
  gBeforeNetwork = [] {
    if (connection) return;
    int accepted = listener->Accept(nullptr, 0);
    if (accepted < 0) return;
    connection = std::make_unique<RawPeer>(accepted);
    connection->SendPacket(kPacketWrongPassword, 0, 0x00BB0000);
  };
  answerRequester();
  answerRequester();
  EXPECT_FALSE(JoinNetworkGame("127.0.0.2", "wrong"));
  EXPECT_EQ(notices, (std::vector<std::string>{GetGeneralText(456), GetGeneralText(457)}));
  EXPECT_FALSE(gJoinRefused.load());
  connection.reset();
}

TEST_F(SessionScreenTest, HostingThatCannotListenSaysSo) {
  RawListener taken("127.0.0.1", port.get());
  ASSERT_TRUE(taken.ok());
  answerRequester();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(HostNetworkGame("secret"));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(notices, (std::vector<std::string>{"A problem was encountered while trying to host the game."}));
  EXPECT_EQ(gNetGameActive, 0);
}

TEST_F(SessionScreenTest, HostingTakesThePreferredName) {
  EXPECT_TRUE(HostNetworkGame(nullptr));
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(gOwnNetName, "Player");
  EXPECT_EQ(static_cast<uint32_t>(gOwnNetId.load()), gNetPlay->GetOwnId());
  EXPECT_NE(gOwnNetId.load(), 0);
  EXPECT_EQ(gOwnNetId.load() & 0xFFFF, 0);
  EXPECT_TRUE(gNetMessenger->IsHost());
}

TEST_F(SessionScreenTest, BusyAndWaitPointers) {
  gMouseManager->SetPointer(0, 0);
  {
    busyPointerGuard busy(false);
    EXPECT_EQ(gMouseManager->GetFrame(), 1);
    EXPECT_EQ(gMouseManager->GetSet(), 0);
    EXPECT_FALSE(busy.GetFlag());
  }
  EXPECT_EQ(gMouseManager->GetFrame(), 0);
  {
    busyPointerGuard wait(true);
    EXPECT_EQ(gMouseManager->GetFrame(), 1);
    EXPECT_EQ(gMouseManager->GetSet(), 1);
  }
  EXPECT_EQ(gMouseManager->GetFrame(), 0);
  EXPECT_EQ(gMouseManager->GetSet(), 1);
  SetWaitPointer();
  EXPECT_EQ(gMouseManager->GetFrame(), 1);
  ClearWaitPointer();
  EXPECT_EQ(gMouseManager->GetFrame(), 0);
}

// A handler that holds every message it gets.
class HoldingHandler : public CNetMsgHandler {
 public:
  int HandleMessage(netMessagePtr message) override {
    if (GetHold()) SetPendingMessage(std::move(message));
    return 0;
  }
};

TEST_F(SessionScreenTest, StartUpConnectsTheNetworkLayer) {
  ConnectNetwork();
  EXPECT_EQ(gNetworkHooks.pollAll.exchange(nullptr), &skLinx::PollAll);
  EXPECT_EQ(gNetworkHooks.serviceMessages, &ServiceNetworkMessages);
  EXPECT_EQ(gNetworkHooks.reportJoinRefused, &ReportJoinRefused);

  // What the network reads of the game comes from the game object.
  auto loaded = std::make_unique<game>();
  gGame = loaded.get();
  gGame->players[3].netId = 0x00CC0001;
  gGame->players[3].human = 1;
  gGame->players[3].playsHere = 1;
  EXPECT_EQ(gNetGameHooks.playerNetId(3), 0x00CC0001);
  EXPECT_EQ(gNetGameHooks.playerNetId(4), 0);
  EXPECT_EQ(gNetGameHooks.playerNetId(8), 0);
  EXPECT_EQ(NetColourOfPlayer(0x00CC0001), 3);
  gTurn.currentPlayer = &gGame->players[3];
  EXPECT_TRUE(gNetGameHooks.currentPlayerIsLocalHuman());
  gTurn.currentPlayer = &gGame->players[4];
  EXPECT_FALSE(gNetGameHooks.currentPlayerIsLocalHuman());
  gTurn.currentPlayer = nullptr;
  gGame = nullptr;

  // The window system's waits run the current handler, holding.
  HoldingHandler handler;
  gNetMessenger->SetHandler(&handler);
  EXPECT_FALSE(gRequesterHooks.netMessagePending());
  EXPECT_FALSE(gWindowNetworkHooks.processWhileWaiting());
  gNetMessenger->QueueMessage(MakeNetMessage(1005));
  EXPECT_TRUE(gRequesterHooks.processNetMessages());
  EXPECT_TRUE(handler.GetHold());
  EXPECT_TRUE(gRequesterHooks.netMessagePending());
  EXPECT_TRUE(gWindowNetworkHooks.processWhileWaiting());
  gNetMessenger->SetHandler(nullptr);
  gNetGameHooks = {};
  gRequesterHooks = {};
  gWindowNetworkHooks = {};
  gNetworkHooks.serviceMessages = nullptr;
}

}  // namespace

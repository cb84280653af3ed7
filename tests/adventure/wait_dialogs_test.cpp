// The network waits on the kit's screen: the battle wait's creature fights
// under its text in the player's colours (golden), frame by frame every
// 200 ms; the defender's result ends it, a chat line or another player's
// drop does not, the awaited player's drop does; messages the wait is not
// for go back to the queue; the level-up wait ends with the owner's choice;
// the host's ready wait ends once every human's machine is ready or gone.
#include "game/adventure/remote_battle.h"
#include "game/adventure/wait_dialogs.h"
#include "game/heroes/creature_table.h"
#include "game/net/net_game_hooks.h"
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_session.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/state/game.h"
#include "tests/net/chat_lines.h"
#include "tests/net/hosted_game.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

using testing_support::ScreenHarness;

namespace {


class WaitDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    creatures_ = gCreatureTraits;
    LoadCreatureTraits();
    world_ = std::make_unique<game>();
    gGame = world_.get();
    for (int colour : {0, 1, 2}) {
      world_->players[colour].human = 1;
      world_->players[colour].netId = 100 + colour;
    }
    world_->players[0].playsHere = 1;
    gOwnPlayerIndex = 0;
    gNetGameActive = 1;
    gNetMessenger = new netMessenger;
    gChatLog.Clear();
  }
  void TearDown() override {
    gChatLog.Clear();
    delete gNetMessenger;
    gNetMessenger = nullptr;
    gNetGameActive = 0;
    gGame = nullptr;
    world_.reset();
    gCreatureTraits = creatures_;
  }
  static void arrive(netMessagePtr message, int colour) {
    message->colour = colour;
    gNetMessenger->QueueMessage(std::move(message));
  }

  ScreenHarness screen;
  std::unique_ptr<game> world_;

 private:
  std::array<creatureTraits, kCreatureCount> creatures_;
};

TEST_F(WaitDialogs, TheBattleWaitAnimatesUntilTheDefendersResult) {
  std::string golden;
  int firstFrame = -1, laterFrame = -1;
  CWaitForRemoteBattleDlg* shown = nullptr;
  screen.Then([&] {
    golden = screen.CompareWithGolden("remote_battle_wait.png");
    firstFrame = shown->CurrentFrame();
    ScreenHarness::Advance(200);
  });
  screen.MoveTo(10, 10);
  screen.Then([&] {
    laterFrame = shown->CurrentFrame();
    arrive(MakeNetMessage(kNetMsgChat, std::vector<uint8_t>{'h', 'i', 0}), 1);
    arrive(MakeNetWordMessage(kNetMsgPlayerDropped, 102), -1);
    arrive(MakeNetMessage(1016), 1);
    arrive(MakeNetMessage(kMessageRemoteBattle), 1);
  });
  CWaitForRemoteBattleDlg dialog(1, 10);
  shown = &dialog;
  dialog.RunModal();
  EXPECT_EQ(golden, "");
  EXPECT_EQ(firstFrame, 0);
  CSprite* fighting = ResourceManager::GetSprite(gCreatureTraits[10].spriteName);
  ASSERT_TRUE(fighting);
  const int frames = fighting->FrameCount(12);
  ResourceManager::Release(fighting);
  ASSERT_GT(frames, 0);
  EXPECT_EQ(laterFrame, 1 % frames) << "a frame every 200 ms";
  netMessagePtr result = dialog.TakeResult();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->type, kMessageRemoteBattle);
  EXPECT_EQ(net_testing::ChatLines().size(), 2u) << "the chat line and the drop's line";
  EXPECT_FALSE(world_->players[2].IsHuman()) << "the other player's drop is handled";
  // What the wait was not for waits in the queue once it closes.
  netMessagePtr kept = GetNextNetMessage(true);
  EXPECT_TRUE(kept == nullptr) << "kept until the dialog goes";
}

TEST_F(WaitDialogs, TheAwaitedPlayersDropEndsTheWaitAndOtherMessagesGoBack) {
  screen.Then([&] {
    arrive(MakeNetMessage(1016), 1);
    arrive(MakeNetWordMessage(kNetMsgPlayerDropped, 101), -1);
  });
  EXPECT_EQ(RunWaitForRemoteBattle(1), nullptr);
  netMessagePtr kept = GetNextNetMessage(true);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->type, 1016);

  screen.Then([&] { arrive(MakeNetMessage(kMessageDefenderLevelUp), 2); });
  netMessagePtr choice = RunLevelPickWait(2);
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->type, kMessageDefenderLevelUp);
}

// A machine that does not host waits until the host, and only the host,
// says everyone is ready.
TEST_F(WaitDialogs, AClientsReadyWaitEndsOnlyWithTheHostsWord) {
  ASSERT_FALSE(gNetMessenger->IsHost());
  bool stillWaiting = false;
  screen.Then([&] {
    netMessagePtr forged = MakeNetMessage(1013);
    forged->senderId = static_cast<int32_t>(gNetMessenger->HostId()) + 7;
    arrive(std::move(forged), 1);
    ScreenHarness::Advance(3000);
  });
  screen.MoveTo(5, 5);
  screen.MoveTo(6, 5);
  screen.MoveTo(7, 5);
  screen.Then([&] {
    stillWaiting = true;
    netMessagePtr told = MakeNetMessage(1013);
    told->senderId = static_cast<int32_t>(gNetMessenger->HostId());
    arrive(std::move(told), 1);
  });
  RunWaitForReadyPlayers();
  EXPECT_TRUE(stillWaiting) << "another machine's word did not end the wait";
  EXPECT_EQ(screen.Pending(), 0u);
}

// The host leaves while a client waits: the wait ends once everyone left
// is ready, and the host's drop and leaving wait in the queue, in their
// order, for the map to act on (its election of the turn's new driver).
TEST_F(WaitDialogs, TheHostLeavingEndsAClientsReadyWaitAndItsDropGoesToTheMap) {
  screen.Then([&] {
    arrive(MakeNetMessage(1012), 1);
    arrive(MakeNetWordMessage(kNetMsgPlayerDropped, 102), -1);
    arrive(MakeNetMessage(kNetMsgHostGone), -1);
    ScreenHarness::Advance(3000);
  });
  screen.MoveTo(5, 5);
  screen.MoveTo(6, 5);
  screen.MoveTo(7, 5);
  RunWaitForReadyPlayers();
  EXPECT_TRUE(world_->players[2].IsHuman()) << "the map converts the colour";
  for (int32_t type : {kNetMsgPlayerDropped, kNetMsgHostGone}) {
    netMessagePtr kept = GetNextNetMessage(true);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->type, type);
  }
  EXPECT_EQ(GetNextNetMessage(true), nullptr);
}

// The host waits for the other humans' machines, then tells everyone.
TEST(ReadyWait, TheHostWaitsForEveryHumanThenTellsEveryone) {
  ScreenHarness screen;
  std::array<creatureTraits, kCreatureCount> creatures = gCreatureTraits;
  LoadCreatureTraits();
  net_testing::HostedGame hosted;
  ASSERT_TRUE(hosted.ready());
  auto world = std::make_unique<game>();
  gGame = world.get();
  for (int colour : {0, 1, 2}) world->players[colour].human = 1;
  world->players[0].playsHere = 1;
  world->players[0].netId = gOwnNetId.load();
  world->players[1].netId = 501;
  world->players[2].netId = 502;
  gOwnPlayerIndex = 0;
  auto arrive = [](int32_t type, int colour, std::vector<uint8_t> payload = {}) {
    netMessagePtr message = MakeNetMessage(type, payload);
    message->colour = colour;
    gNetMessenger->QueueMessage(std::move(message));
  };
  bool stillWaiting = false;
  screen.Then([&] {
    arrive(1012, 1);
    arrive(1012, 5);  // no human plays it
    ScreenHarness::Advance(3000);
  });
  screen.MoveTo(5, 5);
  screen.MoveTo(6, 5);
  screen.MoveTo(7, 5);
  screen.Then([&] {
    stillWaiting = true;  // tan has not said it is ready
    arrive(kNetMsgPlayerDropped, -1, {246, 1, 0, 0});  // 502 dropped: everyone left is ready
  });
  RunWaitForReadyPlayers();
  EXPECT_TRUE(stillWaiting);
  EXPECT_EQ(screen.Pending(), 0u);
  // The drop waits for the map, which takes it as in play.
  netMessagePtr drop = GetNextNetMessage(true);
  ASSERT_TRUE(drop);
  EXPECT_EQ(drop->type, kNetMsgPlayerDropped);
  bool told = false;
  for (const netMessage& each : hosted.Take()) told = told || each.type == 1013;
  EXPECT_TRUE(told);
  gGame = nullptr;
  gCreatureTraits = creatures;
}

}  // namespace

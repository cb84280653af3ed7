// Players leaving a running network game and the turn driver's hand-over:
// the previous human's search, a drop of a player who does not drive the
// turn (a chat line and a computer player, nothing more), a driver's drop
// electing the previous human, the host taking over itself or telling the
// elected machine (1017), a removal (1018), and the end a won team's
// machine reports (1078).
#include "game/state/player_drop.h"

#include "game/net/net_game_hooks.h"
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_session.h"
#include "game/net/sk_net_play.h"
#include "game/net/sk_packet.h"
#include "game/resources/text_resource.h"
#include "game/state/end_of_game.h"
#include "game/state/game_end_state.h"
#include "game/state/saved_game.h"
#include "game/state/turn_messages.h"
#include "tests/net/chat_lines.h"
#include "tests/net/hosted_game.h"
#include "tests/state/state_fixtures.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace state_testing;

namespace {

std::vector<std::string> gEvents;

// The general texts with the drop's lines.
std::unique_ptr<TTextResource> dropTexts() {
  std::string text;
  for (int line = 0; line <= 471; ++line) {
    text += line == 470   ? "%s has left the game.\r\n"
            : line == 471 ? "New host.\r\n"
            : line == 54  ? "%s%s\r\n"
                          : "?\r\n";
  }
  return std::make_unique<TTextResource>("genrltxt.txt", text.size(), reinterpret_cast<const uint8_t*>(text.data()));
}

struct eventWatch : gameEvents {
  void ShowTakeOver(const std::string& text) override { gEvents.push_back("take-over " + text); }
  void ResumeTurnAfterLoad() override { gEvents.push_back("resume"); }
};

class PlayerDropTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    gEvents.clear();
    SetGameEvents(&events_);
    gChatLog.Clear();
    gNetGameHooks.playerNetId = [](int colour) { return gGame->players[colour].netId; };
    static const char* const kNames[kPlayerCount] = {"Ann", "Bo", "Cy", "Di", "Ed", "Flo", "Gus", "Hal"};
    for (int colour = 0; colour < kPlayerCount; ++colour) {
      g().players[colour].colour = static_cast<int8_t>(colour);
      g().players[colour].SetName(kNames[colour]);
    }
    gOwnPlayerIndex = 0;
    gNetGameActive = 1;
    texts_ = dropTexts();
    gGeneralText = texts_.get();
  }
  void TearDown() override {
    gChatLog.Clear();
    gNetGameHooks.playerNetId = nullptr;
    gNetGameActive = 0;
    gGameEnd.allyVictory = 0;
    GameTest::TearDown();
    texts_.reset();
  }
  // The colours are human players of the game, each with its id 100 + colour.
  void humans(std::initializer_list<int> colours) {
    for (int colour : colours) {
      g().players[colour].human = 1;
      g().players[colour].netId = 100 + colour;
    }
    g().players[0].playsHere = 1;
  }

  eventWatch events_;
  std::unique_ptr<TTextResource> texts_;
};

TEST_F(PlayerDropTest, ThePreviousHumanIsSoughtBackwardsOverTheColours) {
  struct Case {
    std::vector<int> humans;
    int from;
    int found;
  };
  for (const Case& each : {Case{{7, 1}, 0, 7}, Case{{6, 1}, 0, 6}, Case{{2, 5}, 0, 5}, Case{{2, 5}, 5, 2},
                           Case{{2, 5}, 2, 5}, Case{{3}, 3, 3}, Case{{}, 4, -1}}) {
    for (player& each : g().players) each.human = 0;
    for (int colour : each.humans) g().players[colour].human = 1;
    EXPECT_EQ(PreviousRemainingPlayer(each.from), each.found) << each.from;
  }
}

TEST_F(PlayerDropTest, APlayerWhoDoesNotDriveTheTurnOnlyLeavesALineAndBecomesAComputer) {
  humans({0, 1, 2});
  g().SetCurrentPlayer(1);
  gNetTurnPlayer = 1;
  HandlePlayerDrop(102);
  EXPECT_EQ(net_testing::ChatLines(), (std::vector<std::string>{"Cy has left the game."}));
  EXPECT_FALSE(g().players[2].IsHuman());
  EXPECT_EQ(g().players[2].netId, 0);
  EXPECT_EQ(gNetTurnPlayer, 1);
  EXPECT_EQ(gTurn.currentPlayerIndex, 1);
  EXPECT_TRUE(gEvents.empty());
  // An id nobody has, or a computer's 0, is nobody's drop.
  HandlePlayerDrop(999);
  HandlePlayerDrop(0);
  EXPECT_EQ(net_testing::ChatLines().size(), 1u);
  EXPECT_TRUE(g().players[1].IsHuman());
}

TEST_F(PlayerDropTest, ADriversDropElectsThePreviousHumanWhomOnlyTheHostTells) {
  humans({0, 1, 3});
  g().SetCurrentPlayer(3);
  gNetTurnPlayer = 3;
  HandlePlayerDrop(103);  // this machine does not host: it only notes the election
  EXPECT_EQ(gNetTurnPlayer, 1);
  EXPECT_EQ(gTurn.currentPlayerIndex, 1);
  EXPECT_FALSE(g().players[3].IsHuman());
  EXPECT_TRUE(gEvents.empty());
  // An eliminated driver elects nobody.
  g().eliminated[1] = 1;
  HandlePlayerDrop(101);
  EXPECT_EQ(gNetTurnPlayer, 1);
}

TEST_F(PlayerDropTest, TheHostTakesOverItselfOrTellsTheElectedMachine) {
  net_testing::HostedGame hosted;
  ASSERT_TRUE(hosted.ready());
  skPlayerInfo other;
  ASSERT_EQ(gNetPlay->GetPlayerInfo(static_cast<skSlot>(1), other), 0);
  humans({0, 1});
  g().players[0].netId = gOwnNetId.load();
  g().players[1].netId = static_cast<int32_t>(other.id);
  g().players[2].human = 1;
  g().players[2].netId = 902;  // gone from the session already
  g().SetCurrentPlayer(2);
  gNetTurnPlayer = 2;
  // The peer's player is elected: it is told, with the dropped id.
  HandlePlayerDrop(902);
  EXPECT_EQ(gNetTurnPlayer, 1);
  std::vector<netMessage> told = hosted.Take();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].type, kMessageTakeOverTurn);
  EXPECT_EQ(ReadNetMessageWord(told[0]), 902);
  EXPECT_TRUE(gEvents.empty());

  // This machine's player is elected: it takes over without a message of
  // its own. It has played no turn yet, but its colour comes before the
  // driver's (a loaded game began at the driver's turn): the day goes on
  // from the driver's turn, the dropped colour playing on as a computer,
  // and nothing resumes here.
  g().players[1].netId = 901;
  g().players[1].human = 1;
  HandlePlayerDrop(901);
  EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "resume"), 0) << testing::PrintToString(gEvents);
  EXPECT_EQ(gTurn.currentPlayerIndex, 1);
  EXPECT_FALSE(g().players[1].IsHuman());
}

// The elected machine has played no turn yet and comes next after the
// driver: its own turn resumes.
TEST_F(PlayerDropTest, AnElectedMachineThatHasNotPlayedAndComesNextResumesItsTurn) {
  net_testing::HostedGame hosted;
  ASSERT_TRUE(hosted.ready());
  humans({1, 2});
  gOwnPlayerIndex = 2;
  g().players[2].netId = gOwnNetId.load();
  g().players[1].netId = 901;
  g().SetCurrentPlayer(1);
  gNetTurnPlayer = 1;
  HandlePlayerDrop(901);
  EXPECT_EQ(gNetTurnPlayer, 2);
  EXPECT_EQ(gTurn.currentPlayerIndex, 2);
  EXPECT_TRUE(hosted.Take().empty());
  ASSERT_FALSE(gEvents.empty());
  EXPECT_EQ(gEvents.back(), "resume");
}

// Dropping a player disconnects its machine; a removal (1079) from the
// machine whose turn it is drops the named player here too, as a drop the
// game then handles.
TEST_F(PlayerDropTest, ADroppedPlayerIsDisconnectedAndARemovalDropsItEverywhere) {
  net_testing::HostedGame hosted;
  ASSERT_TRUE(hosted.ready());
  skPlayerInfo other;
  ASSERT_EQ(gNetPlay->GetPlayerInfo(static_cast<skSlot>(1), other), 0);
  humans({0, 1, 2});
  g().players[0].netId = gOwnNetId.load();
  g().players[1].netId = static_cast<int32_t>(other.id);
  g().SetCurrentPlayer(1);
  gNetTurnPlayer = 1;

  // The turn's machine removes player 2 (id 102).
  netMessage removal;
  removal.colour = 1;
  removal.senderId = static_cast<int32_t>(other.id);
  removal.type = kNetMsgDestroyPlayer;
  ByteWriter word;
  word.i32(102);
  removal.payload = word.take();
  ASSERT_TRUE(hosted.Peer().SendPacket(kPacketData, static_cast<uint32_t>(gOwnNetId.load()), other.id,
                                       NetMessageBytes(removal)));
  netMessagePtr dropped;
  for (int tries = 0; tries < 200 && !dropped; ++tries) {
    net_testing::PollNetwork();
    gNetMessenger->ReceiveAll();
    dropped = gNetMessenger->NextMessage(true);
  }
  ASSERT_TRUE(dropped);
  EXPECT_EQ(dropped->type, kNetMsgPlayerDropped);
  EXPECT_EQ(ReadNetMessageWord(*dropped), 102);
  HandlePlayerDrop(102);
  EXPECT_FALSE(g().players[2].IsHuman());
  EXPECT_EQ(gNetTurnPlayer, 1);

  // Dropping the other machine's player closes its connection.
  gNetMessenger->DropPlayer(static_cast<int32_t>(other.id));
  bool told = false;
  while (std::optional<net_testing::RawPacket> packet = hosted.Peer().Receive()) {
    if (packet->header.type == kPacketDisconnect) {
      told = true;
      break;
    }
  }
  EXPECT_TRUE(told);
}

TEST_F(PlayerDropTest, ARemovedDriverPassesTheTurnOnAndThisMachinesRemovalEndsItsGame) {
  humans({0, 2, 5});
  g().SetCurrentPlayer(2);
  gNetTurnPlayer = 2;
  gTurn.soloPlay = 1;  // no notice
  RemovePlayerFromGame(2, true);
  EXPECT_EQ(g().eliminated[2], 1);
  EXPECT_EQ(gNetTurnPlayer, 5);
  EXPECT_EQ(gTurn.currentPlayerIndex, 5);
  gTurn.soloPlay = 0;
  RemovePlayerFromGame(0, false);
  EXPECT_EQ(gGameEnd.over, 1);
  EXPECT_EQ(gGameEnd.result, 0);
  EXPECT_EQ(gNetGameActive, 0) << "this machine left the network game";
}

TEST_F(PlayerDropTest, AWonTeamsEndIsWonByItsAlliesAndLostByTheRest) {
  struct Case {
    int winner;
    int result;
  };
  for (int8_t& team : g().header.teams) team = 1;
  g().header.teams[3] = 2;
  for (const Case& each : {Case{0, 1}, Case{1, 1}, Case{3, 0}}) {
    gGameEnd.over = 0;
    gGameEnd.result = -1;
    gGameEnd.allyVictory = 0;
    HandleAllyGameOverMessage(*MakeColourMessage(kMessageAllyGameOver, each.winner));
    EXPECT_EQ(gGameEnd.over, 1);
    EXPECT_EQ(gGameEnd.result, each.result) << each.winner;
    EXPECT_EQ(gGameEnd.allyVictory, each.result) << each.winner;
  }
}

}  // namespace

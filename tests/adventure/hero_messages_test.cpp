// The map-object messages of other machines and the adventure handler:
// a step, a claim and a gift are applied; a message from a player whose
// turn it is not, or naming what the game does not hold, is refused with a
// line on standard error and changes nothing.
#include "game/adventure/adv_net_handler.h"
#include "game/adventure/hero_meeting.h"
#include "game/adventure/hero_messages.h"
#include "game/net/net_globals.h"
#include "game/net/net_message.h"
#include "game/state/owned_objects.h"
#include "tests/adventure/exchange_probe.h"
#include "tests/adventure/hero_walk_fixture.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <limits>
#include <vector>

using namespace adventure_testing;

namespace {

netMessagePtr message(int type, int sender, const std::vector<uint8_t>& payload) {
  netMessagePtr made = MakeNetMessage(type, payload);
  made->colour = sender;
  return made;
}

std::vector<uint8_t> words(std::initializer_list<int32_t> values) {
  ByteWriter writer;
  for (int32_t value : values) writer.i32(value);
  return writer.data();
}

// A step of hero 0 east from (10, 10).
std::vector<uint8_t> stepEast(int heroId = 0) { return {static_cast<uint8_t>(heroId), 2, 0, 10, 0x28, 0, 0, 0}; }

class HeroMessages : public HeroWalkWorld {
 protected:
  void SetUp() override {
    HeroWalkWorld::SetUp();
    // Player 1's machine plays its turn.
    gNetTurnPlayer = 1;
    g().SetCurrentPlayer(1);
    g().mines.resize(2);
  }
  void TearDown() override {
    gNetTurnPlayer = 0;
    g().SetCurrentPlayer(0);
    HeroWalkWorld::TearDown();
  }
  // Hands the message to the handler; the standard error it wrote (each
  // refusal said as the first of its kind).
  std::string handle(netMessagePtr sent) {
    ResetNetRefusals();
    testing::internal::CaptureStderr();
    handler.HandleMessage(std::move(sent));
    return testing::internal::GetCapturedStderr();
  }
  CAdvMgrNetMsgHandler handler;
};

TEST_F(HeroMessages, TheTurnPlayersStepAndClaimAreApplied) {
  walker->owner = 1;
  manager->PutCurrentHeroOnMap(false, false);
  EXPECT_EQ(handle(message(1050, 1, stepEast())), "");
  EXPECT_EQ(at(*walker), std::make_pair(11, 10));
  EXPECT_EQ(handle(message(1050, 1, stepEast())), "") << "not where the sender's hero stood: ignored";
  EXPECT_EQ(at(*walker), std::make_pair(11, 10));
  EXPECT_EQ(handle(message(1052, 1, {1, 0, 0, 0, 1, 0, 0, 0})), "");
  EXPECT_EQ(g().mines[1].owner, 1);
  for (const auto& record : g().eventRecords) EXPECT_NE(record->Kind(), 3) << "a received claim is not recorded";
}

TEST_F(HeroMessages, AGiftIsShownAndCreditedWithoutPassingTheLimit) {
  int32_t& gold = g().players[g().GetLocalPlayerIndex()].resources[6];
  gold = 100;
  // Player 2, a human of another machine, gives in its turn.
  g().eliminated[2] = 0;
  g().players[2].human = 1;
  gNetTurnPlayer = 2;
  g().SetCurrentPlayer(2);
  answer();
  EXPECT_EQ(handle(message(1074, 2, words({2, 6, 1000}))), "");
  EXPECT_EQ(gold, 1100);
  gold = std::numeric_limits<int32_t>::max() - 10;
  answer();
  EXPECT_EQ(handle(message(1074, 2, words({2, 6, 1000}))), "");
  EXPECT_EQ(gold, std::numeric_limits<int32_t>::max()) << "it stops at the largest amount";
  EXPECT_EQ(texts().size(), 2u);
  EXPECT_EQ(screen.Pending(), 0u);
}

TEST_F(HeroMessages, AReceivedTownClaimMovesTheTownFromTheOldOwnersListToTheNewOnes) {
  player& winner = g().players[1];
  player& loser = g().players[2];
  addTown(0, 2, 30, 30);
  town& taken = addTown(0, 2, 34, 30);
  const int held = winner.townCount;
  const int lost = loser.townCount;
  // The winner's hero stands at the town it takes.
  placeHero(5, 1, 34, 30);
  EXPECT_EQ(handle(message(1053, 1, {static_cast<uint8_t>(taken.id), 0, 0, 0, 1, 0, 0, 0})), "");
  EXPECT_EQ(taken.owner, 1);
  EXPECT_EQ(loser.townCount, lost - 1);
  EXPECT_EQ(std::count(loser.towns, loser.towns + loser.townCount, taken.id), 0);
  ASSERT_EQ(winner.townCount, held + 1) << "the owner lists the town it now holds";
  EXPECT_EQ(winner.towns[held], taken.id);
  for (const auto& record : g().eventRecords) EXPECT_NE(record->Kind(), 4) << "a received claim is not recorded";

  EXPECT_EQ(handle(message(1053, 1, {static_cast<uint8_t>(taken.id), 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})), "");
  EXPECT_EQ(taken.owner, -1);
  EXPECT_EQ(winner.townCount, held) << "a town given up leaves the list";
}

TEST_F(HeroMessages, HostileMessagesAreRefusedAndChangeNothing) {
  walker->owner = 1;
  manager->PutCurrentHeroOnMap(false, false);
  const int gold = g().players[0].resources[6];
  // What player 0 (here) holds: a hero and a town no hero of player 1
  // stands at.
  hero& own = placeHero(6, 0, 20, 20);
  town& home = addTown(0, 0, 30, 30);
  const uint8_t townId = static_cast<uint8_t>(home.id);
  struct Case {
    const char* what;
    int type;
    int sender;
    std::vector<uint8_t> payload;
    const char* cause;
  };
  const Case cases[] = {
      {"a step out of turn", 1050, 2, stepEast(), "not the player whose turn it is"},
      {"hero 200", 1050, 1, stepEast(200), "no such hero"},
      {"a short step", 1050, 1, {0, 2, 0}, "wrong length"},
      {"mine 5", 1052, 1, {5, 0, 0, 0, 1, 0, 0, 0}, "no such mine"},
      {"a negative mine", 1052, 1, {0xFF, 0, 0, 0, 1, 0, 0, 0}, "no such mine"},
      {"owner 9", 1052, 1, {1, 0, 0, 0, 9, 0, 0, 0}, "bad owner"},
      {"player 9 eliminated", 1061, 1, words({9}), "bad player"},
      {"turn to player 9", 1016, 1, words({9}), "bad player"},
      {"resource 7", 1074, 2, words({2, 7, 100}), "bad resource"},
      {"a negative gift", 1074, 2, words({2, 6, -5}), "bad amount"},
      {"a battle of player 0 against itself", 1005, 1, std::vector<uint8_t>(2740), "the same player on both sides"},
      {"a reveal off the map", 1021, 1, {0, 0xFC, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}, "position off the map"},
      {"another player's hero moved", 1050, 1, stepEast(6), "not the sender's hero"},
      {"another player's hero sent away", 1051, 1, {6, 10, 0x28, 0}, "not the sender's hero"},
      {"a town taken with no hero there", 1053, 1, {townId, 0, 0, 0, 1, 0, 0, 0}, "no hero of the sender at the town"},
      {"a town handed to a third player", 1053, 1, {townId, 0, 0, 0, 2, 0, 0, 0}, "a town for another player"},
      {"a town made neutral", 1053, 1, {townId, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, "a town for another player"},
      {"another player's hero placed", 1060, 1, {6, 10, 0x28, 0, 1, 0, 0, 0}, "another player's hero"},
      {"a hero placed for another player", 1060, 1, {7, 10, 0x28, 0, 0, 0, 0, 0}, "a hero for another player"},
      {"a mine for another player", 1052, 1, {1, 0, 0, 0, 0, 0, 0, 0}, "a mine for another player"},
      {"a gift out of the giver's turn", 1074, 0, words({0, 6, 1000000}), "not in the giver's turn"},
  };
  for (const Case& each : cases) {
    const std::string said = handle(message(each.type, each.sender, each.payload));
    EXPECT_NE(said.find(std::to_string(each.type)), std::string::npos) << each.what << ": " << said;
    EXPECT_NE(said.find(each.cause), std::string::npos) << each.what << ": " << said;
  }
  EXPECT_EQ(at(*walker), std::make_pair(10, 10));
  EXPECT_EQ(at(own), std::make_pair(20, 20));
  EXPECT_EQ(own.owner, 0);
  EXPECT_EQ(home.owner, 0);
  EXPECT_EQ(g().mines[1].owner, -1);
  EXPECT_EQ(g().players[0].resources[6], gold);
  EXPECT_EQ(gNetTurnPlayer, 1);
}

// A turn is told by the machine that drives it for a computer, and by the
// human's own machine once the game handed over makes that human the next:
// never in this machine's own turn, never for another human.
TEST_F(HeroMessages, ATurnIsToldOnlyByTheMachineWhoseTurnComesNext) {
  for (int colour : {1, 2}) {
    g().players[colour].human = 1;
    g().eliminated[colour] = 0;
  }
  g().eliminated[3] = 0;
  g().players[3].human = 0;
  // This machine's own turn.
  gNetTurnPlayer = 0;
  g().SetCurrentPlayer(0);
  struct Case {
    const char* what;
    int sender;
    int named;
    const char* cause;
  };
  const Case refused[] = {
      {"a machine naming itself in another's turn", 2, 2, "not the player whose turn comes next"},
      {"a machine naming another human", 2, 1, "not the player whose turn it is"},
      {"a computer's turn told by another machine", 2, 3, "not the player whose turn it is"},
  };
  for (const Case& each : refused) {
    const std::string said = handle(message(1016, each.sender, words({each.named})));
    EXPECT_NE(said.find(each.cause), std::string::npos) << each.what << ": " << said;
    EXPECT_EQ(gTurn.currentPlayerIndex, 0) << each.what;
    EXPECT_EQ(gNetTurnPlayer, 0) << each.what;
  }
  // Player 0's turn ended and its game made player 1 the next: only
  // player 1's machine tells it.
  g().SetCurrentPlayer(1);
  EXPECT_NE(handle(message(1016, 2, words({2}))).find("not the player whose turn comes next"), std::string::npos);
  EXPECT_EQ(handle(message(1016, 1, words({1}))), "");
  EXPECT_EQ(gNetTurnPlayer, 1);
  EXPECT_EQ(handle(message(1016, 1, words({3}))), "") << "the turn's machine plays the computer";
  EXPECT_EQ(gTurn.currentPlayerIndex, 3);
  EXPECT_EQ(gNetTurnPlayer, 1);
}

// A computer's gift and a request come only from an ally of this machine's
// player, in the computer's turn.
TEST_F(HeroMessages, AComputersGiftComesOnlyFromAnAlly) {
  int32_t& gold = g().players[0].resources[6];
  gold = 100;
  ASSERT_FALSE(g().IsHumanPlayer(1));
  ASSERT_FALSE(g().AreAllies(1, 0));
  EXPECT_NE(handle(message(1074, 1, words({1, 6, 1000}))).find("not from an ally"), std::string::npos);
  EXPECT_NE(handle(message(1075, 1, words({1, 6}))).find("not from an ally"), std::string::npos);
  EXPECT_EQ(gold, 100);
  EXPECT_EQ(texts().size(), 0u) << "nothing shown";
}

// Who may send the turn's and the game's ends: a removal, a victory, a
// loss and an ally's end only from the machine whose turn it is (a removal
// also from the removed player's own), the election only from the game's
// host.
TEST_F(HeroMessages, TheGamesEndsComeOnlyFromTheTurnsMachineAndTheElectionFromTheHost) {
  struct Case {
    const char* what;
    int type;
    int sender;
    std::vector<uint8_t> payload;
    const char* cause;
  };
  const Case cases[] = {
      {"player 0 removed by player 2", 1018, 2, words({0}), "not the player whose turn it is"},
      {"player 9 removed", 1018, 1, words({9}), "bad player"},
      {"a victory out of turn", 1019, 2, std::vector<uint8_t>(8), "not the player whose turn it is"},
      {"a loss out of turn", 1020, 2, std::vector<uint8_t>(8), "not the player whose turn it is"},
      {"an ally's end out of turn", 1078, 2, words({0}), "not the player whose turn it is"},
      {"player 9's ally's end", 1078, 1, words({9}), "bad player"},
      {"an election with no host", 1017, 1, words({2}), "not the host"},
  };
  g().eliminated[2] = 0;  // a third player in the game
  const std::vector<uint8_t> out(std::begin(g().eliminated), std::end(g().eliminated));
  ASSERT_EQ(out[0] + out[2], 0);
  for (const Case& each : cases) {
    const std::string said = handle(message(each.type, each.sender, each.payload));
    EXPECT_NE(said.find(std::to_string(each.type)), std::string::npos) << each.what << ": " << said;
    EXPECT_NE(said.find(each.cause), std::string::npos) << each.what << ": " << said;
  }
  EXPECT_EQ(std::vector<uint8_t>(std::begin(g().eliminated), std::end(g().eliminated)), out);
  EXPECT_EQ(gNetTurnPlayer, 1);
  EXPECT_EQ(texts().size(), 0u) << "nothing shown";

  // Its own removal, from the removed player's machine out of turn, is
  // taken.
  answer();
  EXPECT_EQ(handle(message(1018, 2, words({2}))), "");
  EXPECT_EQ(g().eliminated[2], 1);
}

// While the map holds its messages (a walk or a window under way), the drop
// of the player whose turn it is waits with them, whatever colour its
// header names; another player's drop is taken at once.
TEST_F(HeroMessages, TheTurnDriversDropWaitsWhileTheMapHoldsAndAnothersDoesNot) {
  for (int colour : {1, 2}) {
    g().players[colour].human = 1;
    g().players[colour].netId = 500 + colour;
  }
  g().eliminated[2] = 0;
  handler.SetHold(true);
  EXPECT_EQ(handle(message(1014, -1, words({501}))), "");
  ASSERT_TRUE(handler.GetPendingMessage());
  EXPECT_EQ(handler.GetPendingMessage()->type, 1014);
  EXPECT_TRUE(g().players[1].IsHuman()) << "held, not yet handled";
  EXPECT_EQ(gNetTurnPlayer, 1);

  netMessagePtr held = handler.TakePendingMessage();
  EXPECT_EQ(handle(message(1014, -1, words({502}))), "");
  EXPECT_FALSE(handler.GetPendingMessage());
  EXPECT_FALSE(g().players[2].IsHuman()) << "turned computer at once";
  EXPECT_EQ(gNetTurnPlayer, 1);
  handler.SetHold(false);
}

TEST_F(HeroMessages, AMeetingTakesBothHeroesAndOpensTheExchange) {
  ExchangeProbe exchange;
  hero& guest = g().heroes[5];
  guest.id = 5;
  guest.owner = 1;
  auto meeting = [&](int sender, int visitorOwner, int visitedOwner) {
    auto made = std::make_unique<heroMeetingMessage>();
    made->visitor = guest;
    made->visitor.owner = static_cast<int8_t>(visitorOwner);
    made->visitor.experience = 1234;
    made->visited = *walker;
    made->visited.owner = static_cast<int8_t>(visitedOwner);
    ByteWriter writer;
    made->write(writer);
    return message(1064, sender, writer.data());
  };
  struct Case {
    int sender, visitorOwner, visitedOwner;
    const char* cause;
  };
  const Case refused[] = {
      {2, 2, 0, "not the player whose turn it is"},
      {1, 0, 0, "the visitor is not the sender's"},
      {1, 1, 1, "the visited hero is not of a player here"},
  };
  for (const Case& each : refused) {
    const std::string said = handle(meeting(each.sender, each.visitorOwner, each.visitedOwner));
    EXPECT_NE(said.find(each.cause), std::string::npos) << said;
  }
  netMessagePtr cut = meeting(1, 1, 0);
  cut->payload.pop_back();
  EXPECT_NE(handle(std::move(cut)).find("wrong length"), std::string::npos);
  EXPECT_TRUE(exchange.opened.empty());
  EXPECT_NE(g().heroes[5].experience, 1234);

  exchange.expect(screen);
  EXPECT_EQ(handle(meeting(1, 1, 0)), "");
  EXPECT_EQ(g().heroes[5].experience, 1234);
  EXPECT_EQ(exchange.opened, (std::vector<std::pair<int, int>>{{5, walker->id}}));
  EXPECT_EQ(screen.Pending(), 0u) << "OK ended the exchange";
  EXPECT_EQ(gSwapManager, nullptr);
}

TEST_F(HeroMessages, TheQuickCombatChoiceIsTheSenders) {
  EXPECT_EQ(handle(message(1009, 2, words({1}))), "");
  EXPECT_EQ(g().players[2].quickCombat, 1);
  EXPECT_NE(handle(message(1009, 2, words({1, 2}))).find("wrong length"), std::string::npos);
}

}  // namespace

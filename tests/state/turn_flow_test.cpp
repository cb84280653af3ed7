// The turn order and what the end and the start of a turn bring: humans in
// colour order, then computers, then a new day; the town-loss notices, the
// new month's announcement, autosaves, the solo-play question, the hot-seat
// hand-over, the computer's shield, the hand-over to another machine
// when a player drops out during it, and a dropped player's turn taken
// over by a machine whose own turn is over.
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_session.h"
#include "game/net/sk_net_play.h"
#include "game/shell/preferences.h"
#include "game/state/game.h"
#include "game/state/player_drop.h"
#include "game/state/turn_flow.h"
#include "game/state/turn_state.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/window_manager.h"
#include "tests/net/hosted_game.h"
#include "tests/state/turn_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace state_testing;

namespace {

std::vector<std::string> gRollOver;

InclusiveRect gMapView{8, 8, 599, 551};
bool gShieldUp = false;

// The adventure screen as the turn flow tells it: the roll-over line is
// kept, and a test may give it a map view with the computer's shield.
class TurnEvents : public turnDisplayEvents {
 public:
  bool hasMapView = false;
  void ShowRollOverText(const char* text) override { gRollOver.push_back(text); }
  bool MapViewArea(InclusiveRect* area) override {
    if (hasMapView) *area = gMapView;
    return hasMapView;
  }
  bool ShieldShown() override { return hasMapView && gShieldUp; }
  void SetShieldShown(bool shown) override {
    if (hasMapView) gShieldUp = shown;
  }
};

class TurnFlowTest : public ScreenTurnWorld {
 public:
  void SetUp() override {
    ScreenTurnWorld::SetUp();
    preferences_ = gPreferences;
    gRollOver.clear();
    SetGameEvents(&events);
    g().day = 2;  // no week starts
    gWeekKind = kWeekNamed;
  }
  void TearDown() override {
    gPreferences = preferences_;
    SetTurnGameSender(nullptr);
    ScreenTurnWorld::TearDown();
  }
  TurnEvents events;
  // The colours whose turns come, ending each turn in order.
  std::vector<int> order(int turns) {
    std::vector<int> seen;
    for (int i = 0; i < turns; ++i) {
      g().EndPlayerTurn();
      seen.push_back(gTurn.currentPlayerIndex);
    }
    return seen;
  }

 private:
  preferences preferences_;
};

TEST_F(TurnFlowTest, HumansThenComputersThenANewDay) {
  onlyPlayers({0, 1, 2});
  makeHuman(2);
  EXPECT_EQ(order(2), (std::vector<int>{2, 1}));
  EXPECT_EQ(g().day, 2);
  EXPECT_EQ(order(1), (std::vector<int>{0}));
  EXPECT_EQ(g().day, 3);
  EXPECT_EQ(g().players[0].townLossCountdown, 255) << "255 is no count to run down";
  EXPECT_EQ(gTurn.currentPlayer, &g().players[0]);
  EXPECT_EQ(gTurn.currentPlayerBit, 1);
  EXPECT_EQ(gTurn.localPlayerBit, 1);

  // An eliminated human is skipped, its count untouched.
  g().eliminated[2] = 1;
  g().players[2].townLossCountdown = 3;
  EXPECT_EQ(order(2), (std::vector<int>{1, 0}));
  EXPECT_EQ(g().players[2].townLossCountdown, 3);
  EXPECT_EQ(screen.Pending(), 0u);
}

TEST_F(TurnFlowTest, TheNewTurnsHeroesMoveAfresh) {
  onlyPlayers({0, 1});
  hero& walker = addHero(7, 1);
  walker.movementLeft = 0;
  g().players[1].tavernHeroes[0] = 8;
  g().heroes[8].movementLeft = 0;
  town& guarded = g().towns[1];
  guarded.garrisonHero = 9;
  g().heroes[9].isAsleep = 1;
  g().EndPlayerTurn();
  ASSERT_EQ(gTurn.currentPlayerIndex, 1);
  for (int id : {7, 8, 9}) {
    EXPECT_EQ(g().heroes[id].movementLeft, g().heroes[id].GetMaxMovementNow()) << id;
    EXPECT_EQ(g().heroes[id].maxMovement, g().heroes[id].GetMaxMovementNow()) << id;
  }
  EXPECT_EQ(g().heroes[9].isAsleep, 0);
}

TEST_F(TurnFlowTest, TheTownLossCountShowsEachTurn) {
  onlyPlayers({0, 1});
  addHero(3, 0);
  g().players[0].townCount = 0;
  g().players[0].townLossCountdown = 3;
  answer();
  order(2);  // to the computer and back
  answer();
  order(2);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Ann, you have 2 days left to take a town.",
                                               "Ann, this is your last day to take a town!"}));
  EXPECT_EQ(shown[0].pictureKind, kPictureCrest);
  EXPECT_EQ(shown[0].pictureValue, 0);
}

TEST_F(TurnFlowTest, TheNewMonthIsAnnouncedButNotTheFirstDay) {
  onlyPlayers({0, 1});
  g().day = g().week = g().month = 1;
  gWeekKind = kNoWeekKind;
  g().StartPlayerTurn();
  EXPECT_TRUE(shown.empty());

  g().day = 7;
  g().week = 4;
  answer();
  order(2);
  EXPECT_EQ(screen.Pending(), 0u);
  ASSERT_EQ(shown.size(), 1u);
  std::string expected;
  if (gMonthKind == kMonthNamed) {
    expected = "A new month begins: the month of the " + std::string(gArrayText[32 + gMonthSubject]) + ".";
  } else if (gMonthKind == kMonthOfCreature) {
    const std::string name = CreatureName(gMonthSubject, false);
    expected = "The month of the " + name + "! " + name + " numbers double.";
  } else {
    expected = "A plague sweeps the land!";
  }
  EXPECT_EQ(shown[0].text, expected);
}

TEST_F(TurnFlowTest, AWeekOfACreatureOutsideTheTableNamesNone) {
  onlyPlayers({0, 1});
  g().day = 1;
  g().week = 2;
  gWeekKind = kWeekOfCreature;
  gWeekSubject = 122;  // one past the table, as a saved game may hold
  answer();
  g().StartPlayerTurn();
  EXPECT_EQ(texts(), (std::vector<std::string>{"The week of the !  numbers grow by five."}));

  gWeekSubject = 4;
  answer();
  g().StartPlayerTurn();
  const std::string name = CreatureName(4, false);
  EXPECT_EQ(shown.back().text, "The week of the " + name + "! " + name + " numbers grow by five.");
}

TEST_F(TurnFlowTest, AutosaveAfterEachLocalHumansTurn) {
  onlyPlayers({0, 1});
  gPreferences.autoSave = 1;
  g().EndPlayerTurn();
  EXPECT_EQ(gRollOver, (std::vector<std::string>{"Saving the game...", ""}));
  g().EndPlayerTurn();  // the computer's turn: no save
  EXPECT_EQ(gRollOver.size(), 2u);
}

// The computer plays player 0's turns (the adventure map takes its flags
// away for the turn and gives them back before it ends).
class SoloPlayTest : public TurnFlowTest {
 public:
  void SetUp() override {
    TurnFlowTest::SetUp();
    onlyPlayers({0, 1});
    gPreferences.autoSave = 1;
    gTurn.soloPlay = 1;
    gTurn.soloPlayPlayer = 0;
    gTurn.localPlayerBit = 0;
  }
};

TEST_F(SoloPlayTest, OKKeepsSoloPlayAndTheQuestionComesOnceARound) {
  g().EndPlayerTurn();  // 0 to 1: no round completed
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(gRollOver.size(), 2u) << "the human's turn is saved";
  answer(kKeyReturn);
  g().EndPlayerTurn();  // 1 to the new day and 0
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Let the computer go on playing for you?"}));
  EXPECT_EQ(gTurn.soloPlay, 1);
  EXPECT_EQ(gTurn.currentPlayerIndex, 0);
  EXPECT_EQ(gRollOver.size(), 4u) << "and once more as the round ends";
}

TEST_F(SoloPlayTest, CancelGivesThePlayerBack) {
  g().EndPlayerTurn();
  answer(kKeyEscape);
  g().EndPlayerTurn();
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(gTurn.soloPlay, 0);
  EXPECT_TRUE(g().players[0].IsLocalHuman());
  EXPECT_EQ(gTurn.localPlayerBit, 1);
}

TEST_F(SoloPlayTest, NoAnswerInTwoSecondsIsCancel) {
  g().EndPlayerTurn();
  waitOut(2000);
  g().EndPlayerTurn();
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Let the computer go on playing for you?"}));
  EXPECT_EQ(gTurn.soloPlay, 0);
  EXPECT_EQ(gTurn.localPlayerBit, 1);
  EXPECT_EQ(gNetGameActive, 0) << "the network flag is put back";
}

TEST_F(TurnFlowTest, AHotSeatHandOverNeedsTwoHumans) {
  onlyPlayers({0, 2});
  makeHuman(2);
  gTurn.hotSeatGame = 1;
  gNetPlayerCount = 1;
  g().EndPlayerTurn();
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(gTurn.currentPlayerIndex, 2);

  gNetPlayerCount = 2;
  std::string golden;
  screen.Then([&] { golden = screen.CompareWithGolden("hot_seat_hand_over.png"); });
  answer();
  g().EndPlayerTurn();
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Ann, it is your turn."}));
  EXPECT_EQ(shown[0].pictureKind, kPictureCrest);
  EXPECT_EQ(shown[0].pictureValue, 0);
  EXPECT_EQ(golden, "");
}

TEST_F(TurnFlowTest, TheComputersShieldCoversTheMapViewOnce) {
  onlyPlayers({0, 1});
  events.hasMapView = true;
  gShieldUp = false;
  screen.FillBack(0);
  g().EndPlayerTurn();
  ASSERT_EQ(gTurn.currentPlayerIndex, 1);
  EXPECT_TRUE(gShieldUp);
  EXPECT_EQ(gMapAnimationOn, 0);
  // The combat set's first pointer stands for the computer's turn.
  ASSERT_NE(gMouseManager, nullptr);
  EXPECT_EQ(gMouseManager->GetSet(), kPointerCombat);
  EXPECT_EQ(gMouseManager->GetFrame(), 0);
  EXPECT_EQ(screen.CompareWithGolden("computer_turn_shield.png"), "");
  EXPECT_EQ(screen.BackPixel(4, 4), 0) << "nothing outside the map view";

  // Up already: not drawn again.
  screen.FillBack(0);
  const uint64_t black = screen.Checksum();
  ShowComputerTurnShield();
  EXPECT_EQ(screen.Checksum(), black);
}

std::vector<int> gSentTo;
int gTransfers = 0;

// A transfer that fails the first time: player 2 drops out meanwhile.
bool dropPlayerTwoOnce(int target) {
  gSentTo.push_back(target);
  if (gTransfers++ > 0) return true;
  gGame->players[2].SetComputer();
  gSendSaveToAll = 1;
  return false;
}

class HandOverTest : public TurnFlowTest {
 public:
  void SetUp() override {
    TurnFlowTest::SetUp();
    gSentTo.clear();
    gTransfers = 0;
    SetTurnGameSender(dropPlayerTwoOnce);
    gPreferences.autoSave = 1;
    gNetGameActive = 1;
  }
};

TEST_F(HandOverTest, ADropDuringTheTransferSendsToThePlayerWhoseTurnItNowIs) {
  onlyPlayers({0, 1, 2, 3});
  makeHuman(2, false);
  makeHuman(3, false);
  g().EndPlayerTurn();
  EXPECT_EQ(gSentTo, (std::vector<int>{127, 127})) << "a hand-over goes to every machine";
  EXPECT_EQ(gTurn.currentPlayerIndex, 3);
  EXPECT_EQ(gNetTurnPlayer, 3);
  EXPECT_EQ(gSendSaveToAll, 0);
  EXPECT_EQ(gMoveBroadcast, 0) << "another machine acts now";
  // The turn's end ran once.
  EXPECT_EQ(gRollOver, (std::vector<std::string>{"Saving the game...", ""}));
  EXPECT_EQ(g().day, 2);
}

TEST_F(HandOverTest, AnEarlierDropSendsTheNextGameToEveryPlayerOnce) {
  onlyPlayers({0, 2, 3});
  makeHuman(2, false);
  makeHuman(3, false);
  gTransfers = 1;  // every transfer arrives
  gSendSaveToAll = 1;
  g().EndPlayerTurn();
  EXPECT_EQ(gSentTo, (std::vector<int>{127}));
  EXPECT_EQ(gSendSaveToAll, 0);
  EXPECT_EQ(gTurn.currentPlayerIndex, 2);
}

TEST_F(HandOverTest, TheDroppedPlayersTurnIsPlayedHereWithoutASecondNewDay) {
  onlyPlayers({0, 1, 2});
  makeHuman(2, false);
  g().EndPlayerTurn();
  EXPECT_EQ(gSentTo, (std::vector<int>{127}));
  EXPECT_EQ(gTurn.currentPlayerIndex, 1) << "the computers of the round";
  EXPECT_EQ(order(2), (std::vector<int>{2, 0}));
  EXPECT_EQ(g().day, 3);
}

std::vector<int> gTakenOverSentTo;

bool sendToAll(int target) {
  gTakenOverSentTo.push_back(target);
  return true;
}

// Who plays where, and whose turn follows the take-over.
struct TakeOverCase {
  int own;
  int other;
  int dropped;  // whose previous human is this machine's
  int next;
  bool nextHuman;
  std::vector<int> sentTo;
  bool ownTurnPlayed = true;  // this machine has played a turn of the game
};

// This machine hosts a network game with one other machine; a third
// player, whose machine is gone, drove the turn.
class TakeOverTest : public TurnFlowTest {
 public:
  void SetUp() override {
    TurnFlowTest::SetUp();
    gTakenOverSentTo.clear();
    SetTurnGameSender(sendToAll);
    gPreferences.autoSave = 1;
    std::filesystem::create_directories(zanthe_getpreffile("data"));
  }
  void TearDown() override {
    if (gNetMessenger) gNetMessenger->turnStarted = false;
    TurnFlowTest::TearDown();
  }
  void takeOver(const TakeOverCase& each);
};

// The elected machine's own turn ended before the dropped player's began:
// it takes the turn over from the game it handed on, the day goes on from
// the dropped player's turn (its colour played on as a computer, or the
// next human's turn, the day unchanged), and its own turn does not end a
// second time: no second autosave or count of its days without a town.
void TakeOverTest::takeOver(const TakeOverCase& each) {
  net_testing::HostedGame hosted;
  ASSERT_TRUE(hosted.ready());
  skPlayerInfo peer;
  ASSERT_EQ(gNetPlay->GetPlayerInfo(static_cast<skSlot>(1), peer), 0);
  constexpr int32_t kGoneId = 900;
  onlyPlayers({0, 1, 2});
  makeHuman(each.own);
  makeHuman(each.other, false);
  makeHuman(each.dropped, false);
  g().players[each.own].netId = gOwnNetId.load();
  g().players[each.other].netId = static_cast<int32_t>(peer.id);
  g().players[each.dropped].netId = kGoneId;
  // This machine's player has lost its town and counts the days.
  g().players[each.own].townCount = 0;
  g().towns[each.own].owner = -1;
  addHero(3, each.own);
  g().players[each.own].townLossCountdown = 5;
  gOwnPlayerIndex = each.own;
  gTurn.localPlayerBit = 1 << each.own;
  gNetTurnPlayer = each.dropped;
  selectPlayer(each.dropped);
  // The game as this machine handed it on at its turn's end.
  std::strcpy(gPreferences.sentGameName, "rmtxsc.bin");
  ASSERT_TRUE(g().SaveGame("rmtxsc.bin", {.toDataFolder = true}));
  gNetMessenger->turnStarted = each.ownTurnPlayed;
  gRollOver.clear();

  HandlePlayerDrop(kGoneId);

  EXPECT_FALSE(g().players[each.dropped].IsHuman());
  EXPECT_EQ(gTurn.currentPlayerIndex, each.next);
  EXPECT_EQ(g().players[each.next].IsHuman(), each.nextHuman);
  EXPECT_EQ(gTakenOverSentTo, each.sentTo);
  EXPECT_EQ(g().day, 2) << "no day passed";
  EXPECT_EQ(g().players[each.own].townLossCountdown, 5) << "this machine's turn ended once";
  EXPECT_TRUE(gRollOver.empty()) << "no second autosave";
  EXPECT_EQ(gTurn.viewPlayerIndex, each.own);
  EXPECT_EQ(gTurn.localPlayerBit, 1 << each.own);
}

// The last human drops: its colour plays among the computers, here.
TEST_F(TakeOverTest, TheLastHumansTurnIsPlayedOnHereAndThisMachinesTurnEndsOnce) {
  takeOver({1, 0, 2, 2, false, {}});
}

// The first human drops: the other machine's turn comes, the same day.
TEST_F(TakeOverTest, TheFirstHumansDropPassesTheTurnToTheNextHumanAndThisMachinesTurnEndsOnce) {
  takeOver({2, 1, 0, 1, true, {127}});
}

// A machine that has not played yet takes over from the first human: the
// human between them plays first, the same day, rather than losing its
// turn.
TEST_F(TakeOverTest, AMachineThatHasNotPlayedYetLetsTheHumanBeforeItPlayFirst) {
  takeOver({2, 1, 0, 1, true, {127}, false});
}

TEST_F(TurnFlowTest, WithNobodyLeftTheGameIsLostNotSearchedForever) {
  onlyPlayers({0});
  g().eliminated[0] = 1;
  EXPECT_EQ(g().FindNextPlayer(0, true), -1);
  EXPECT_EQ(gGameEnd.over, 1);
  EXPECT_EQ(gGameEnd.result, 0);
}

}  // namespace

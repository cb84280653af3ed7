// The end of a game: players who lose their last town count down and
// leave, the normal victory of allies left alone, the scenario's decided
// conditions with their messages for this side and from another machine,
// what leaving the game frees, what the other machines are sent, and the
// score.
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/net/net_globals.h"
#include "game/state/end_of_game.h"
#include "game/state/game.h"
#include "game/state/game_end_state.h"
#include "game/state/turn_state.h"
#include "game/state/turn_messages.h"
#include "tests/net/hosted_game.h"
#include "tests/state/turn_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace state_testing;

namespace {

// The tests build a position from heroes, towns and player flags, run the end-of-game code on it,
// and read the outcome from gGameEnd, the player records and the texts in shown. answer() comes
// before a call that is expected to show a message, and a screen.Pending() of 0 afterwards shows
// that no prepared answer was left unused.
class EndOfGameTest : public ScreenTurnWorld {
 public:
  // Every player but those given is out of the game.
  void onlyPlayersLeft(std::initializer_list<int> left) {
    // Everyone goes out first and the listed players come back second, so no flag from an earlier
    // state survives. The given indices must lie below kPlayerCount.
    for (int i = 0; i < kPlayerCount; ++i) g().eliminated[i] = 1;
    for (int i : left) g().eliminated[i] = 0;
  }
};

TEST_F(EndOfGameTest, APlayerWithoutTownsIsWarnedOnceCountsDownAndLeaves) {
  onlyPlayersLeft({0, 1});
  // The hero matters here: with a hero but no town a player only starts the count, while one with
  // neither is out at once, as the next test shows.
  addHero(10, 0);
  addTown(0, 1, 30, 30);
  // One answer serves both calls below, because the second call must not open a message again.
  answer();
  CheckGameOver(0);
  CheckGameOver(0);  // warned once only
  EXPECT_EQ(texts(), (std::vector<std::string>{"Ann has no town left and is out of the game in seven days without one."}));
  EXPECT_EQ(shown[0].pictureKind, kPictureCrest);
  EXPECT_EQ(shown[0].pictureValue, 0);
  // Still 7 after two checks: CheckGameOver starts the count but does not lower it each time it
  // runs.
  EXPECT_EQ(g().players[0].townLossCountdown, 7);
  EXPECT_FALSE(g().eliminated[0]);

  // A town stops the count.
  addTown(0, 0, 20, 20);
  CheckGameOver(0);
  // 255 stands for no count running. It has to differ from 0, which means the days are used up.
  EXPECT_EQ(g().players[0].townLossCountdown, 255);
  EXPECT_EQ(gGameEnd.over, 0);

  // Without it again, and the count run out: out of the game, and with
  // nobody left at this machine the game is lost.
  g().players[0].townCount = 0;
  // Setting 0 directly skips the seven days. The town total is cleared by hand as well, since a
  // player who holds a town would have the count stopped instead.
  g().players[0].townLossCountdown = 0;
  answer();
  CheckGameOver(0);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(shown.back().text, "Ann, without a town for seven days, you are out of the game.");
  EXPECT_TRUE(g().eliminated[0]);
  // The hero added at the start of the test is gone too; leaving the game takes a player's heroes
  // along.
  EXPECT_EQ(g().players[0].heroCount, 0);
  EXPECT_EQ(gGameEnd.over, 1);
  EXPECT_EQ(gGameEnd.result, 0);
}

TEST_F(EndOfGameTest, APlayerWithNothingLeftIsOutAtOnce) {
  onlyPlayersLeft({0, 1, 2});
  addTown(0, 0, 5, 5);
  addTown(0, 2, 30, 30);
  // Player 1 has neither hero nor town: the notice closes by itself (a
  // network-style time-out) or on a key.
  answer();
  CheckGameOver(0);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Bo has been defeated."}));
  EXPECT_EQ(shown[0].pictureKind, kPictureCrest);
  // The crest is that of the defeated player 1, not of player 0, whose turn it is.
  EXPECT_EQ(shown[0].pictureValue, 1);
  EXPECT_TRUE(g().eliminated[1]);
  // Players 0 and 2 remain on different teams and both hold towns, so one player's defeat does not
  // end the game.
  EXPECT_EQ(gGameEnd.over, 0);
}

TEST_F(EndOfGameTest, AlliesLeftAloneWinUnlessTheConditionForbidsIt) {
  onlyPlayersLeft({0, 2});
  // With player 2 in player 0's team no enemy is left, which is all the normal victory needs.
  g().header.teams[2] = 0;
  addTown(0, 0, 5, 5);
  addTown(0, 2, 30, 30);

  // A special condition that forbids the normal victory: the game goes on.
  g().header.victory.kind = 2;
  g().header.victory.resource = 6;
  // The amount is set far out of reach so that the special condition is not met itself and only
  // its ban on the normal victory is tested.
  g().header.victory.amount = 1000000;
  g().header.victory.allowNormalVictory = 0;
  CheckGameOver(0);
  EXPECT_EQ(gGameEnd.over, 0);

  // Nothing else in the position changes between the two checks, so this flag alone decides
  // between playing on and winning.
  g().header.victory.allowNormalVictory = 1;
  answer();
  CheckGameOver(0);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Your team has defeated every enemy. You win!"}));
  EXPECT_EQ(gGameEnd.over, 1);
  EXPECT_EQ(gGameEnd.result, 1);
  // This is kept apart from the result because the base score reads it as well.
  EXPECT_EQ(gGameEnd.allEnemiesDefeated, 1);
}

TEST_F(EndOfGameTest, NothingIsCheckedOffTurnDuringSetUpOrOnceOver) {
  onlyPlayersLeft({0});
  addTown(0, 0, 5, 5);
  // Each pass has one reason to do nothing: in pass 0 gMoveBroadcast is off, in pass 1 a new game
  // is being set up, in pass 2 the game is already over. gMoveBroadcast is on in passes 1 and 2 so
  // that it cannot hide the other two reasons.
  for (int which = 0; which < 3; ++which) {
    gMoveBroadcast = which != 0;
    gSettingUpNewGame = which == 1;
    gGameEnd.over = which == 2;
    // 7 is neither the 0 of a loss nor the 1 of a win, so a check that ran in spite of the flags
    // would show by overwriting it.
    gGameEnd.result = 7;
    CheckGameOver(0);
    EXPECT_EQ(gGameEnd.result, 7) << which;
  }
}

TEST_F(EndOfGameTest, ForcedWinsAndLosses) {
  onlyPlayersLeft({0, 1});
  addTown(0, 0, 5, 5);
  addTown(0, 1, 30, 30);
  // An argument of 1 forces a win and 2 a loss, where 0 judges the position. Both players hold a
  // town here, so the position alone would settle nothing.
  CheckGameOver(1);
  EXPECT_EQ(gGameEnd.over, 1);
  EXPECT_EQ(gGameEnd.result, 1);
  // The flag must be cleared first, since a finished game is not checked again. The result is
  // still 1 from the forced win, so the 0 below can only come from the second call.
  gGameEnd.over = 0;
  CheckGameOver(2);
  EXPECT_EQ(gGameEnd.result, 0);
}

TEST_F(EndOfGameTest, SoloPlayCountsTheHumanAsPlayingHere) {
  onlyPlayersLeft({0, 1});
  addTown(0, 0, 5, 5);
  addTown(0, 1, 30, 30);
  // The computer plays player 0's turn: its flags are off for the turn.
  g().players[0].human = 0;
  g().players[0].playsHere = 0;
  gTurn.soloPlay = 1;
  gTurn.soloPlayPlayer = 0;
  CheckGameOver(0);
  EXPECT_EQ(gGameEnd.over, 0) << "the human at this machine is still in the game";
  EXPECT_EQ(g().players[0].human, 0) << "its flags are put back";
}

TEST_F(EndOfGameTest, TeamNamesAndTheNextActivePlayer) {
  // Players 0, 3 and 5 now share a team. The first argument may be any member: asking for 3 below
  // lists the same team as asking for 0.
  g().header.teams[3] = g().header.teams[5] = 0;
  std::string names;
  EXPECT_TRUE(ListTeamPlayerNames(0, names));
  EXPECT_EQ(names, "Ann, Di, & Flo");
  g().eliminated[5] = 1;
  EXPECT_TRUE(ListTeamPlayerNames(3, names));
  EXPECT_EQ(names, "Ann & Di");
  g().eliminated[3] = 1;
  // The return value tells several names from a single one, not success from failure: with only
  // Ann left it is false, yet the name is still filled in.
  EXPECT_FALSE(ListTeamPlayerNames(0, names));
  EXPECT_EQ(names, "Ann");

  makeHuman(2);
  makeHuman(6, false);
  g().eliminated[2] = 1;
  // From 0 the search passes computer player 1, eliminated player 2 and computers 3 to 5, and
  // stops at 6, a human who is not at this machine.
  EXPECT_EQ(NextActivePlayer(0), 6) << "computers and the eliminated are skipped";
  // The search wraps round: after 6 it passes 7 and starts again at 0.
  EXPECT_EQ(NextActivePlayer(6), 0);
  g().eliminated[6] = 1;
  // Player 0 is the only active human left, and the answer is -1 rather than the player who asked.
  EXPECT_EQ(NextActivePlayer(0), -1);
}

TEST_F(EndOfGameTest, CountEnemyPlayers) {
  // Of the eight players the count leaves out player 0 himself, player 4 as his ally and player 7
  // as eliminated.
  g().header.teams[4] = 0;
  g().eliminated[7] = 1;
  EXPECT_EQ(CountEnemyPlayers(), 5);  // 1, 2, 3, 5, 6
}

TEST_F(EndOfGameTest, Score) {
  // The first row gives 200 - (1 + 10) / 5 + 1 town = 199. In the third, month 2, week 2, day 3 is
  // day 28 + 7 + 3 = 38. The final score does not use the whole percentage: 129 percent of 199
  // would be 256, but 258 is expected, which fits a factor of about 1.3 with the fraction dropped.
  struct Case {
    int day, week, month, towns, difficulty;
    bool allDefeated, grail;
    int base, final, percentage;
  } cases[] = {
      {1, 1, 1, 1, 2, false, false, 199, 258, 129},
      {1, 1, 1, 1, 0, false, false, 199, 159, 80},
      {3, 2, 2, 0, 4, true, true, 241, 482, 200},  // 200 - (38 + 10) / 5 + 50
      {1, 1, 1, 1, 3, false, false, 199, 318, 160},
      {1, 1, 1, 1, 1, false, false, 199, 199, 100},
  };
  for (const Case& c : cases) {
    g().day = static_cast<int16_t>(c.day);
    g().week = static_cast<int16_t>(c.week);
    g().month = static_cast<int16_t>(c.month);
    g().players[0].townCount = static_cast<uint8_t>(c.towns);
    g().setup.difficulty = static_cast<uint8_t>(c.difficulty);
    gGameEnd.allEnemiesDefeated = c.allDefeated;
    // 0 names the local player as the finder, and -1 means nobody has found it.
    gGameEnd.grailFinder = c.grail ? 0 : -1;
    EXPECT_EQ(ComputeBaseScore(g()), c.base);
    EXPECT_EQ(ComputeFinalScore(g()), c.final);
    EXPECT_EQ(DifficultyPercentage(c.difficulty), c.percentage);
  }

  // Without a local player nobody has found the grail.
  const int own = gOwnPlayerIndex;
  // Now the local player and the grail's finder are both -1. A bare comparison of the two would
  // award the grail, so the expected 198 holds neither that bonus nor any towns.
  gOwnPlayerIndex = -1;
  gGameEnd.allEnemiesDefeated = 0;
  gGameEnd.grailFinder = -1;
  g().day = g().week = g().month = 1;
  EXPECT_EQ(ComputeBaseScore(g()), 200 - 11 / 5);
  gOwnPlayerIndex = own;
}

TEST_F(EndOfGameTest, LeavingTheGameFreesWhatThePlayerHeld) {
  g().mines.resize(2);
  g().mines[0].owner = 3;
  // Player 4's mine is there to show that only the leaving player's property is released.
  g().mines[1].owner = 4;
  g().dwellings.resize(1);
  g().dwellings[0].kind = 17;
  g().dwellings[0].owner = 3;
  g().garrisons.resize(1);
  g().garrisons[0].owner = 3;
  mapCell* shipyard = g().map.CellAt(12, 12, 0);
  shipyard->kind = 87;
  shipyard->SetFlag(kCellEntrance, true);
  shipyard->value = 3;
  // The shipyard's owner is kept in its map cell and its position in the player's own list, so the
  // test fills in both sides.
  g().players[3].shipyards.push_back(mapPoint::Pack(12, 12, 0));
  addHero(20, 3);
  addHero(21, 3);
  // Its tavern: an empty slot and a hero it holds back.
  g().players[3].tavernHeroes[0] = -1;
  g().players[3].tavernHeroes[1] = 30;
  g().heroOwner[30] = kHeroInTavern;

  EliminatePlayer(3);
  EXPECT_TRUE(g().eliminated[3]);
  EXPECT_EQ(g().mines[0].owner, -1);
  EXPECT_EQ(g().mines[1].owner, 4);
  EXPECT_EQ(g().dwellings[0].owner, -1);
  EXPECT_EQ(g().garrisons[0].owner, -1);
  // Only the low byte is compared, as that is where the owner is; 0xFF is -1, no owner, in a
  // single byte.
  EXPECT_EQ(shipyard->value & 0xFF, 0xFFu);
  EXPECT_EQ(g().players[3].heroCount, 0);
  EXPECT_EQ(g().heroOwner[20], kHeroFree);
  EXPECT_EQ(g().heroOwner[21], kHeroFree);
  EXPECT_EQ(g().heroOwner[30], kHeroFree);
}

TEST_F(EndOfGameTest, TheVictoryMessagesOfEachSide) {
  // The kit's names of artifact 20 and of creature 0.
  const std::string artifact = ArtifactName(20);
  const std::string creatures = CreatureName(0, true);
  struct Case {
    const char* name;
    uint8_t kind;
    int winner;
    // The won and lost columns are seen from player 0's side, so an ally's success counts as won.
    // An empty text means the call returns false, shows nothing and sets neither.
    bool remote;
    int won, lost;
    std::string text;
  } cases[] = {
      {"an artifact found here", 0, 0, false, 1, 0, "You have found the " + artifact + "!"},
      {"an artifact found by the enemy", 0, 1, false, 0, 1, "The enemy has found the " + artifact + "."},
      {"creatures of another machine's team", 1, 4, true, 0, 1, "Ed & Flo have gathered 3 " + creatures + "."},
      {"resources of one enemy elsewhere", 2, 1, true, 0, 1, "Bo has amassed 5000 Gold."},
      {"an ally's upgrade elsewhere", 3, 2, true, 1, 0, "Cy has upgraded the town for your team!"},
      {"a hero defeated by the enemy", 5, 1, false, 0, 0, ""},
      {"a hero defeated here", 5, 0, false, 1, 0, "You have defeated Hero 40!"},
      {"a town captured", 6, 0, false, 1, 0, "You have captured Fortress!"},
  };
  // Player 2 becomes an ally, for the row won by Cy, and players 4 and 5 become one enemy team,
  // which gives the plural "Ed & Flo have".
  g().header.teams[2] = 0;
  g().header.teams[5] = 4;
  std::strcpy(g().heroes[40].name, "Hero 40");
  town& fortress = addTown(0, 0, 10, 10);
  std::strcpy(fortress.name, "Fortress");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row fills in the details for all kinds, and the kind picks those that matter. The town
    // is given only by its position, which must match the (10, 10) of Fortress for its name to
    // appear.
    victoryCondition record;
    record.kind = c.kind;
    record.achieved = 1;
    record.winner = static_cast<uint8_t>(c.winner);
    record.artifact = 20;
    record.creatureType = 0;
    record.creatureCount = 3;
    record.resource = 6;
    record.amount = 5000;
    record.hero = 40;
    record.townX = 10;
    record.townY = 10;
    // Messages pile up in shown over the rows, so each row checks for exactly one more than
    // before.
    const size_t before = shown.size();
    if (!c.text.empty()) answer();
    int won = 0, lost = 0;
    EXPECT_EQ(CheckVictoryCondition(record, &won, &lost, c.remote), !c.text.empty());
    EXPECT_EQ(won, c.won);
    EXPECT_EQ(lost, c.lost);
    if (!c.text.empty()) {
      ASSERT_EQ(shown.size(), before + 1);
      EXPECT_EQ(shown.back().text, c.text);
    }
  }
  EXPECT_EQ(screen.Pending(), 0u);
}

TEST_F(EndOfGameTest, TheLossMessages) {
  // Player 2 as an ally makes his fallen hero this side's loss, while the same loss by player 3 is
  // not. When time runs out the side loses even with player 3 as the loser.
  g().header.teams[2] = 0;
  std::strcpy(g().heroes[17].name, "Hero 17");
  std::strcpy(addTown(0, 0, 10, 10).name, "Keep");
  struct Case {
    uint8_t kind;
    int loser;
    std::string text;  // empty: not this side's loss
  } cases[] = {
      {0, 0, "You have lost the town of Keep."},
      {1, 0, "Your hero Hero 17 has fallen."},
      {1, 2, "Cy has lost the hero Hero 17."},
      {1, 3, ""},
      {2, 3, "Time has run out."},
  };
  for (const Case& c : cases) {
    // The trace packs kind and loser into one number: 13 is kind 1 with loser 3.
    SCOPED_TRACE(int{c.kind} * 10 + c.loser);
    lossCondition record;
    record.kind = c.kind;
    record.lost = 1;
    record.loser = static_cast<uint8_t>(c.loser);
    record.townX = 10;
    record.townY = 10;
    record.hero = 17;
    if (!c.text.empty()) answer();
    int won = 0, lost = 0;
    EXPECT_EQ(CheckLossCondition(record, &won, &lost, false), !c.text.empty());
    EXPECT_EQ(lost, c.text.empty() ? 0 : 1);
    if (!c.text.empty()) {
      EXPECT_EQ(shown.back().text, c.text);
    }
  }
  EXPECT_EQ(screen.Pending(), 0u);
}

TEST_F(EndOfGameTest, TheOtherMachinesAreToldOfTheEnd) {
  net_testing::HostedGame hosted;
  ASSERT_TRUE(hosted.ready());
  onlyPlayersLeft({0, 1, 2});
  addTown(0, 0, 5, 5);
  addTown(0, 2, 6, 6);
  // A computer player with nothing left, and this machine's victory.
  g().header.victory.kind = 2;
  g().header.victory.appliesToComputers = 1;
  g().header.victory.resource = 0;
  g().header.victory.amount = 10;
  g().header.victory.allowNormalVictory = 1;
  // Exactly the amount asked for: reaching 10 is enough, it need not be passed.
  g().players[0].resources[0] = 10;
  ASSERT_TRUE(g().header.victory.TestResources());
  answer();  // player 1 is out
  answer();  // the victory
  CheckGameOver(0);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(gGameEnd.over, 1);
  EXPECT_EQ(gGameEnd.result, 1);

  const std::vector<netMessage> sent = hosted.Take();
  // The order counts: player 1's elimination is sent before the victory.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].type, kMessagePlayerEliminated);
  EXPECT_EQ(ReadColourMessage(sent[0]), 1);
  EXPECT_EQ(sent[1].type, kMessageVictory);
  EXPECT_EQ(sent[1].TotalLength(), 96u);
  const std::optional<victoryMessage> victory = ReadVictoryMessage(sent[1]);
  ASSERT_TRUE(victory.has_value());
  EXPECT_EQ(victory->winner, 0);
  EXPECT_EQ(victory->record.kind, 2);
  // The test never sets this, so the check marked the record as achieved before sending it.
  EXPECT_EQ(victory->record.achieved, 1);
}

TEST_F(EndOfGameTest, AHumanElsewhereLeavingIsBroadcast) {
  net_testing::HostedGame hosted;
  ASSERT_TRUE(hosted.ready());
  makeHuman(4, false);
  EliminatePlayer(4);
  const std::vector<netMessage> sent = hosted.Take();
  ASSERT_EQ(sent.size(), 1u);
  // A human leaving from another machine is sent as removed, where the beaten computer player of
  // the test above is sent as eliminated. Both messages carry just the player's number.
  EXPECT_EQ(sent[0].type, kMessagePlayerRemoved);
  EXPECT_EQ(ReadColourMessage(sent[0]), 4);
}

}  // namespace

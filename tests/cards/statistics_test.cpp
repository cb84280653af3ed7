// Statistics: what each ended game adds to the player's record, the runs,
// the records and the verdict, the short and long game limits, and the
// texts of the statistics figures.
#include "cards/app/players.h"
#include "cards/app/statistics.h"
#include "cards/game/card_game.h"
#include "cards/game/game_timer.h"
#include "cards/game/player_fields.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"
#include "tests/cards/cards_test_support.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Index of one game in the per-game arrays. Both fixtures select it, and at() reads nothing else,
// so a count filed under another index shows up as a missing one.
constexpr int16_t kChoice = 12;

// A game whose score the test sets.
class ScoredGame : public CGame {
 public:
  int16_t Score() override { return score; }
  // end() sets this before each count: 52 for a win, which equals the numberOfCards set in SetUp,
  // and 20 for a loss.
  int16_t score = 0;
};

// UpdateStats works on globals, so the fixture builds a whole started game around it: an open
// database, a blank current player, a game and table flags that say a card was moved. A test
// changes one of these, lets a game end through end(), and reads the outcome from the player's
// record and from gStatistics. Nothing is reset between two end() calls in one test, so runs and
// best times carry over.
class Statistics : public ::testing::Test {
 protected:
  void SetUp() override {
    // If the file can't be opened, the fatal assertion ends SetUp; gtest then skips the test body
    // but still runs TearDown.
    ASSERT_EQ(gDatabaseFile.Open(dir.path() + "/prefs", GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
    gPlayers[0] = CPlayer{};
    // player() dereferences gPlayer, so it must point at a slot before any helper is used.
    gPlayer = &gPlayers[0];
    gTableState.gameChoice = kChoice;
    gTableState.gameStarted = 1;
    gTableState.movedACard = 1;
    gTableState.gameWon = 0;
    // One object under two pointers: game reaches the score field, while gGame is the one TearDown
    // deletes. A test must not delete game as well.
    game = new ScoredGame;
    game->numberOfCards = 52;
    gGame = game;
    // No timer running: the game's time is the player's elapsed time.
    gTimer.on = 0;
  }
  void TearDown() override {
    delete gGame;
    gGame = nullptr;
    gDatabaseFile.Close();
    gPlayers = {};
    gPlayer = nullptr;
    gTimer = CTimer{};
    gTableState.Reset();
    gWonPokerSquare = 0;
    PlayerFields().winnableGamesOn = 0;
    gStatistics.Reset();
  }

  // One game of t seconds ends, won or lost.
  void end(bool won, int32_t seconds) {
    // The result, the score and the time must all be in place before UpdateStats, which takes no
    // details of the game as arguments.
    gTableState.gameWon = won ? 1 : 0;
    game->score = won ? 52 : 20;
    player().elapsedTime = seconds;
    UpdateStats(1);
  }
  CPlayer& player() { return *gPlayer; }
  template <class Array>
  static auto at(const Array& values) {
    // Returns a copy, since plain auto drops the reference. Tests that prepare a record therefore
    // write to the array with kChoice directly.
    return values[kChoice];
  }

  // TearDown closes the database before this member is destroyed with the fixture.
  testing_support::TempDir dir;
  ScoredGame* game = nullptr;
};

TEST_F(Statistics, ANewDealWithoutAMoveOnlyEndsTheGame) {
  // Overrides the 1 from SetUp. Without a move the game is ended but not played, so time, run and
  // verdict flags stay untouched.
  gTableState.movedACard = 0;
  UpdateStats(1);
  EXPECT_EQ(at(player().gamesEnded), 1);
  EXPECT_EQ(at(player().gamesPlayed), 0);
  EXPECT_EQ(at(player().totalTime), 0u);
  EXPECT_EQ(at(player().currentStreak), 0);
  EXPECT_EQ(gStatistics.gameStatus, kVerdictLost);
  EXPECT_EQ(gStatistics.statsTime, -1);
  // The list holds copies of the flags, so a failure reports a value but not which flag it came
  // from.
  for (uint8_t flag : {gStatistics.postGame.brokeOldWinningStreak, gStatistics.postGame.tiedOldWinningStreak,
                       gStatistics.postGame.extendedWinningStreak, gStatistics.postGame.endedLongLosingStreak,
                       gStatistics.postGame.extendedLosingStreak, gStatistics.postGame.brokeOldLosingStreak,
                       gStatistics.postGame.tiedOldLosingStreak, gStatistics.postGame.longGame,
                       gStatistics.postGame.shortGame, gStatistics.postGame.newFastTime}) {
    EXPECT_EQ(flag, 0);
  }
}

TEST_F(Statistics, TheFirstWinSetsTheBestTime) {
  end(true, 95);
  EXPECT_EQ(at(player().gamesWon), 1);
  EXPECT_EQ(at(player().gamesPlayed), 1);
  EXPECT_EQ(at(player().gamesEnded), 1);
  // The record held 0 before this game. With no earlier win that 0 is not a time to beat, or 95
  // could never replace it.
  EXPECT_EQ(at(player().bestTime), 95u);
  EXPECT_EQ(at(player().totalTime), 95u);
  EXPECT_EQ(at(player().totalScore), 52);
  EXPECT_EQ(at(player().currentStreak), 1);
  EXPECT_EQ(gStatistics.records.fastestWin, 1);
  // A first win sets the fastest win record, yet it is not a new fast time because there was no
  // older time to improve on.
  EXPECT_EQ(gStatistics.postGame.newFastTime, 0);
  EXPECT_EQ(gStatistics.gameStatus, kVerdictWonWell);
  EXPECT_EQ(gStatistics.statsTime, 95);

  // A faster second win is a new fast time; a slower one is not.
  end(true, 60);
  EXPECT_EQ(at(player().bestTime), 60u);
  EXPECT_EQ(gStatistics.postGame.newFastTime, 1);
  end(true, 80);
  EXPECT_EQ(at(player().bestTime), 60u);
  EXPECT_EQ(gStatistics.postGame.newFastTime, 0);
  // Back to 0 after the 60 s win had beaten 95: the flags describe the latest game and are not
  // kept from the one before.
  EXPECT_EQ(gStatistics.records.fastestWin, 0);
}

TEST_F(Statistics, AWinEndsALongLosingRunFromFiveLosses) {
  const struct {
    int32_t streak;
    uint8_t ended;
    int16_t verdict;
  } cases[] = {{-4, 0, kVerdictWon}, {-5, 1, kVerdictWonWell}, {-9, 1, kVerdictWonWell}};
  for (const auto& c : cases) {
    player() = CPlayer{};
    // Earlier wins, a best time of 10 s and a best run of 4 keep this 50 s win from setting any
    // record, so only the length of the losing run can lift the verdict to won well.
    player().gamesWon[kChoice] = 3;
    player().bestTime[kChoice] = 10;
    player().bestWinStreak[kChoice] = 4;
    player().currentStreak[kChoice] = c.streak;
    end(true, 50);
    EXPECT_EQ(gStatistics.postGame.endedLongLosingStreak, c.ended) << c.streak;
    EXPECT_EQ(gStatistics.gameStatus, c.verdict) << c.streak;
    // A win after losses starts a new run at 1; it does not count up from the negative value,
    // which would give -3 for the first case.
    EXPECT_EQ(at(player().currentStreak), 1);
  }
}

TEST_F(Statistics, LossesAfterAWinningRun) {
  // Runs are signed: 3 is three wins in a row, and the first loss turns it into -1. That equals
  // the worst run of 1, so it is a tie with a plain loss as verdict. The second loss makes -2,
  // which beats 1 and gives lost badly.
  player().currentStreak[kChoice] = 3;
  player().bestWinStreak[kChoice] = 3;
  player().worstLossStreak[kChoice] = 1;
  player().streakRecordSet[kChoice] = 1;
  end(false, 30);
  EXPECT_EQ(at(player().currentStreak), -1);
  // The mark belongs to the winning run, so the loss that ends that run has to clear it.
  EXPECT_EQ(at(player().streakRecordSet), 0);
  EXPECT_EQ(gStatistics.postGame.tiedOldLosingStreak, 1);
  EXPECT_EQ(gStatistics.gameStatus, kVerdictLost);
  end(false, 30);
  EXPECT_EQ(at(player().currentStreak), -2);
  EXPECT_EQ(gStatistics.postGame.extendedLosingStreak, 1);
  EXPECT_EQ(gStatistics.postGame.brokeOldLosingStreak, 1);
  EXPECT_EQ(gStatistics.records.mostGamesLostInARow, 1);
  EXPECT_EQ(at(player().worstLossStreak), 2u);
  EXPECT_EQ(gStatistics.gameStatus, kVerdictLostBadly);
  EXPECT_EQ(at(player().gamesPlayed), 2);
  EXPECT_EQ(at(player().gamesWon), 0);
}

TEST_F(Statistics, ARecordRunIsBrokenOncePerRun) {
  player().gamesWon[kChoice] = 5;
  // A best time of 1 s keeps the 40 s wins from counting as fast ones.
  player().bestTime[kChoice] = 1;
  player().currentStreak[kChoice] = 2;
  player().bestWinStreak[kChoice] = 2;
  // The run goes from 2 to 3 and passes the best of 2. The next win makes 4 and raises the best
  // again, but the old record was already broken in this run, so brokeOldWinningStreak stays 0
  // while the run still holds the record.
  end(true, 40);
  EXPECT_EQ(at(player().bestWinStreak), 3u);
  EXPECT_EQ(gStatistics.postGame.brokeOldWinningStreak, 1);
  EXPECT_EQ(gStatistics.postGame.extendedWinningStreak, 1);
  EXPECT_EQ(gStatistics.records.mostGamesWonInARow, 1);
  end(true, 40);
  EXPECT_EQ(at(player().bestWinStreak), 4u);
  EXPECT_EQ(gStatistics.postGame.brokeOldWinningStreak, 0);
  EXPECT_EQ(gStatistics.records.mostGamesWonInARow, 1);
  // A later run that ties the record.
  player().currentStreak[kChoice] = 3;
  // The run goes from 3 to 4 and meets the best of 4 left by the wins above.
  end(true, 40);
  EXPECT_EQ(gStatistics.postGame.tiedOldWinningStreak, 1);
}

TEST_F(Statistics, AWinnableDealLeavesRunsAndBestTime) {
  game->winnableDeal = 1;
  // A losing run is set up so that the win would show: an ordinary win would turn -2 into 1.
  player().currentStreak[kChoice] = -2;
  end(true, 20);
  EXPECT_EQ(at(player().winnableGamesPlayed), 1);
  EXPECT_EQ(at(player().winnableGamesWon), 1);
  EXPECT_EQ(at(player().gamesPlayed), 0);
  EXPECT_EQ(at(player().gamesWon), 0);
  EXPECT_EQ(at(player().currentStreak), -2);
  // The 20 s win is not taken as a best time although none is stored yet.
  EXPECT_EQ(at(player().bestTime), 0u);
  EXPECT_EQ(gStatistics.records.alwaysWinnable, 1);
  EXPECT_EQ(gStatistics.records.fastestWin, 0);
}

TEST_F(Statistics, ACheatedWinCountsAsACheatAndALoss) {
  game->cheated = 1;
  game->cheatCount = -1;  // counted as 65,535
  // Differs from the 52 that end() puts in game->score, so the total shows which of the two was
  // added.
  player().currentScore = 7;
  player().currentStreak[kChoice] = 2;
  end(true, 20);
  EXPECT_EQ(at(player().cheatWins), 1);
  EXPECT_EQ(at(player().totalCheats), 65535);
  EXPECT_EQ(at(player().gamesWon), 0);
  EXPECT_EQ(at(player().totalScore), 7);  // the score before the cheat
  EXPECT_EQ(at(player().currentStreak), -1);
  EXPECT_EQ(gStatistics.records.cheatWin, 1);
  EXPECT_EQ(gStatistics.gameStatus, kVerdictCheated);
}

TEST_F(Statistics, ShortAndLongGamesAgainstTheAverage) {
  // Nine games before this one; the average is 100 s with this one.
  const struct {
    int32_t seconds;
    uint8_t shortGame;
    uint8_t longGame;
  } cases[] = {{74, 1, 0}, {75, 0, 0}, {150, 0, 0}, {151, 0, 1}};
  for (const auto& c : cases) {
    player() = CPlayer{};
    player().gamesPlayed[kChoice] = 9;
    // Chosen so that the total comes to 1000 s over ten games. For 74 s it is 926 + 74, average
    // 100. Short means below three quarters of that (74, not 75) and long means above one and a
    // half times it (151, not 150).
    player().totalTime[kChoice] = 1000u - static_cast<uint32_t>(c.seconds);
    end(false, c.seconds);
    EXPECT_EQ(gStatistics.postGame.shortGame, c.shortGame) << c.seconds;
    EXPECT_EQ(gStatistics.postGame.longGame, c.longGame) << c.seconds;
  }
}

TEST_F(Statistics, ARunningTimerAddsTheTimeSinceTheStart) {
  gTimer.on = 1;
  // Started 30 s ago with 10 s already on the player's clock makes 40 s. The upper bound of 42
  // leaves room for the clock to tick during the test.
  game->startTime = SecondsNow() - 30;
  player().elapsedTime = 10;
  gTableState.gameWon = 1;
  game->score = 52;
  UpdateStats(1);
  EXPECT_GE(gStatistics.statsTime, 40);
  EXPECT_LE(gStatistics.statsTime, 42);
  EXPECT_GE(player().elapsedTime, 40);  // a won game keeps its time
}

TEST_F(Statistics, HostileCountersAndChoicesDoNotBreakTheCount) {
  // The counters sit at their limits, where one more step would overflow a signed value. They must
  // stay there instead of wrapping.
  player().gamesPlayed[kChoice] = std::numeric_limits<int32_t>::max();
  player().currentStreak[kChoice] = std::numeric_limits<int32_t>::min();
  player().totalScore[kChoice] = std::numeric_limits<int32_t>::max();
  end(false, 10);
  EXPECT_EQ(at(player().gamesPlayed), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(at(player().currentStreak), std::numeric_limits<int32_t>::min());
  // The length of a run of -2147483648 is 2147483648, one more than int32_t can hold, which is why
  // the worst run is compared as unsigned.
  EXPECT_EQ(at(player().worstLossStreak), 0x80000000u);
  // A game choice outside the list counts nothing.
  const CPlayer before = player();
  gTableState.gameChoice = 40;
  end(true, 10);
  // Compares the counts of all games, not just kChoice, so a count filed under some other index
  // would show too.
  EXPECT_EQ(player().gamesEnded, before.gamesEnded);
  // No player: nothing to count or write.
  gTableState.gameChoice = kChoice;
  // From here on player() would dereference null, so the outcome is read from gStatistics only.
  gPlayer = nullptr;
  UpdateStats(1);
  EXPECT_EQ(gStatistics.statsTime, -1);
}

// ---------------------------------------------------------------------------
// Texts

class StatisticsTexts : public ::testing::Test {
 protected:
  // The text functions receive the player but take the game to show from this global, so it has to
  // be set before any of them is called.
  void SetUp() override { gStatistics.gameNumStatsToView = kChoice; }
  void TearDown() override {
    gStatistics.Reset();
    gTableState.Reset();
  }
  cards_test::KitData kit;
  CPlayer player;
};

TEST_F(StatisticsTexts, TimeStrings) {
  // 3725 is 3600 + 2 x 60 + 5.
  EXPECT_EQ(MakeTimeString(3725), "01:02:05");
  EXPECT_EQ(MakeTimeString(0), "00:00:00");
  // The largest time that fits two digits of hours: 99 x 3600 + 59 x 60 + 59.
  EXPECT_EQ(MakeTimeString(359999), "99:59:59");
}

TEST_F(StatisticsTexts, WinsAndLosses) {
  player.gamesWon[kChoice] = 3;
  player.gamesPlayed[kChoice] = 4;
  // Losses are not stored but derived: 4 played less 3 won is 1, and 3 of 4 is 75.0%. With no
  // games played the share is given as 0.0% instead of dividing by zero.
  EXPECT_EQ(CreateWinLossString(player), "Won: 3   Lost: 1 (75.0%)");
  player.gamesWon[kChoice] = 0;
  player.gamesPlayed[kChoice] = 0;
  EXPECT_EQ(CreateWinLossString(player), "Won: 0   Lost: 0 (0.0%)");
}

TEST_F(StatisticsTexts, Runs) {
  const struct {
    int32_t streak;
    const char* text;
  } cases[] = {{0, "none"}, {1, "1 win"}, {4, "4 wins"}, {-1, "1 loss"}, {-3, "3 losses"}};
  for (const auto& c : cases) {
    // The sign picks the word, the magnitude the number and the plural.
    player.currentStreak[kChoice] = c.streak;
    EXPECT_EQ(CreateStreakString(player), c.text) << c.streak;
  }
  player.bestWinStreak[kChoice] = 1;
  // Unlike the current run, the worst losing run is stored as a positive length.
  player.worstLossStreak[kChoice] = 6;
  EXPECT_EQ(CreateBestStreakString(player), "1 win");
  EXPECT_EQ(CreateWorstStreakString(player), "6 losses");
  player.worstLossStreak[kChoice] = 0;
  EXPECT_EQ(CreateWorstStreakString(player), "none");
}

TEST_F(StatisticsTexts, BestTimeAverageAndScore) {
  EXPECT_EQ(CreateTimeString(player), "no wins yet");
  player.gamesWon[kChoice] = 1;
  player.bestTime[kChoice] = 3725;
  EXPECT_EQ(CreateTimeString(player), "01:02:05");
  // For this one index the best figure is shown as a plain number: 120 stays "120" and does not
  // become "00:02:00".
  gStatistics.gameNumStatsToView = gTableState.pokerSquareIndex;
  player.gamesWon[gTableState.pokerSquareIndex] = 1;
  player.bestTime[gTableState.pokerSquareIndex] = 120;
  EXPECT_EQ(CreateTimeString(player), "120");
  gStatistics.gameNumStatsToView = kChoice;

  EXPECT_EQ(CreateAverageTimeString(player), "00:00:00");
  player.totalTime[kChoice] = 600;
  player.gamesPlayed[kChoice] = 3;
  player.winnableGamesPlayed[kChoice] = 1;
  // The time is shared among ordinary and winnable games: 600 / (3 + 1) = 150 s.
  EXPECT_EQ(CreateAverageTimeString(player), "00:02:30");
  player.totalScore[kChoice] = -31;
  // The score is divided by the ordinary games alone and cut towards zero: -31 / 3 gives -10,
  // where rounding down would give -11 and counting the winnable game would give -7 or -8.
  EXPECT_EQ(CreateScoreString(player), "-10");
  player.gamesPlayed[kChoice] = 0;
  EXPECT_EQ(CreateScoreString(player), "0");
}

TEST_F(StatisticsTexts, TotalTime) {
  const struct {
    uint32_t seconds;
    const char* text;
  } cases[] = {{0, "less than 1 hour"}, {3599, "less than 1 hour"}, {3600, "1 hour"}, {7300, "2 hours"}};
  for (const auto& c : cases) {
    player.totalTime = {};
    // Filed under a game other than the one being viewed, because this text covers the time of all
    // games. Only full hours count: 7300 s is 2 hours and 100 s, shown as "2 hours".
    player.totalTime[3] = c.seconds;
    EXPECT_EQ(CreateTotalTimeString(player, false), c.text) << c.seconds;
  }
  // The game being shown counts while it is not won.
  player.totalTime = {};
  player.totalTime[3] = 3000;
  gTableState.gameChoice = kChoice;
  gStatistics.statsTime = 700;
  // 3000 + 700 = 3700 s passes the hour only when the current game is included.
  EXPECT_EQ(CreateTotalTimeString(player, true), "1 hour");
  EXPECT_EQ(CreateTotalTimeString(player, false), "less than 1 hour");
  gStatistics.statsTime = -1;
  EXPECT_EQ(CreateTotalTimeString(player, true), "less than 1 hour");
}

TEST_F(StatisticsTexts, AChoiceOutsideTheListGivesNoText) {
  // The index is refused rather than moved to a nearby game.
  gStatistics.gameNumStatsToView = 23;
  EXPECT_EQ(CreateWinLossString(player), "");
  EXPECT_EQ(CreateTimeString(player), "");
  EXPECT_EQ(CreateAverageTimeString(player), "");
}

}  // namespace

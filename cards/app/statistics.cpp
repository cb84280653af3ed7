// Counting ended games, the verdict, and the statistics texts.
#include "cards/app/statistics.h"

#include "cards/app/image_dialog.h"
#include "cards/app/players.h"
#include "cards/app/statistics_dialogs.h"
#include "cards/game/application.h"
#include "cards/game/card_game.h"
#include "cards/game/dialogs.h"
#include "cards/game/game_start.h"
#include "cards/game/game_timer.h"
#include "cards/game/player_fields.h"
#include "cards/game/challenge_game.h"
#include "cards/game/table_buttons.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>

// Counts an ended game into the player's per-game counters and turns the outcome into a verdict,
// sound flags and texts. UpdateStats does the counting and fills gStatistics; the functions that
// show a finished game then play the sound, open the dialog if wanted and clear the record flags,
// so UpdateStats has to run before them. The text builders change nothing: they format the numbers
// of the player they are given.
KVLStatisticsState gStatistics;

namespace {

constexpr int16_t kWonText = 703;
constexpr int16_t kLostText = 706;
constexpr int16_t kHourText = 717;
constexpr int16_t kHoursText = 718;
constexpr int16_t kLessThanText = 720;
constexpr int16_t kNoneText = 809;
constexpr int16_t kWinText = 810;
constexpr int16_t kWinsText = 811;
constexpr int16_t kLossText = 812;
constexpr int16_t kLossesText = 813;
constexpr int16_t kNoWinsText = 816;
constexpr int16_t kViewingSounds = 13700;
constexpr int16_t kViewingSoundCount = 3;

bool validChoice(int16_t choice) { return choice >= 0 && choice < kNumberOfGameChoices; }

// Counters come from a file: they saturate instead of overflowing.
int32_t saturated(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}
// The amount is 64 bits wide, so the sum is formed without overflow and then clamped: 2147483647
// plus 1 stays 2147483647.
void add(int32_t& counter, int64_t amount) { counter = saturated(counter + amount); }

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
  // Longer results are cut at 511 characters. Resource texts are passed as %s arguments, never as
  // the pattern, so a percent sign in one is printed as it stands.
  char buffer[512];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(buffer, sizeof buffer, pattern, args);
  va_end(args);
  return buffer;
}

const char* text(int16_t id) { return StringOrEmpty(id); }


// The counting of step 3: the game is gGame, choice c.
int32_t countGame(CPlayer& player, CGame& game, size_t c) {
  const bool pokerSquare = static_cast<int16_t>(c) == gTableState.pokerSquareIndex;
  // Winnable deals have their own played and won counters and stay out of the total scores, best
  // times and streaks.
  const bool winnable = game.winnableDeal != 0;
  const bool cheated = game.cheated != 0;
  if (winnable) {
    add(player.winnableGamesPlayed[c], 1);
    if (pokerSquare && gWonPokerSquare) gTableState.gameWon = 1;
    if (gTableState.gameWon && !cheated) add(player.winnableGamesWon[c], 1);
  } else {
    add(player.gamesPlayed[c], 1);
    // In this game the score decides the win: reaching the number of cards is enough. gameWon is
    // set here, before the won counter is raised and before UpdateStats reads it for the verdict.
    if (pokerSquare && game.Score() >= game.numberOfCards) {
      gTableState.gameWon = 1;
      const auto seed = static_cast<int32_t>(game.randSeed);
      if (!IsOn(PlayerFields().winnableGamesOn) && SeedNotThere(static_cast<int16_t>(c), seed)) AppendRandSeed(seed);
    }
    if (gTableState.gameWon && !cheated) add(player.gamesWon[c], 1);
    add(player.totalScore[c], cheated ? player.currentScore : game.Score());
  }

  const int32_t now = SecondsNow();
  gStatistics.statsTime = now;
  const bool running = gTimer.IsItOn();
  // elapsedTime lacks the stretch still running, which is added from startTime: started at 1000,
  // now 1090, with 30 already elapsed gives 120. A negative sum counts as 0.
  int64_t elapsed = running ? int64_t{now} - game.startTime + player.elapsedTime : int64_t{player.elapsedTime};
  const int32_t t = elapsed < 0 ? 0 : saturated(elapsed);
  const bool cleanWin = gTableState.gameWon && !cheated;
  const auto seconds = static_cast<uint32_t>(t);

  if (winnable) {
    gStatistics.records.alwaysWinnable = 1;
  } else if (cleanWin) {
    // gamesWon was raised above, so 1 means this is the first win, and the result is stored
    // without comparing it with whatever bestTime held.
    if (player.gamesWon[c] == 1) {
      player.bestTime[c] = pokerSquare ? static_cast<uint32_t>(game.Score()) : seconds;
      gStatistics.records.fastestWin = 1;
    } else if (!pokerSquare) {
      if (seconds < player.bestTime[c]) {
        player.bestTime[c] = seconds;
        gStatistics.records.fastestWin = 1;
        gStatistics.postGame.newFastTime = 1;
      }
    } else if (static_cast<uint32_t>(game.Score()) > player.bestTime[c] && game.Score() >= 0) {
      // For this game bestTime holds the highest score instead. The test against 0 is needed
      // because a score of -1 turns into 4294967295 when cast and would pass as a record.
      player.bestTime[c] = static_cast<uint32_t>(game.Score());
      gStatistics.records.fastestWin = 1;
    }
  }

  player.totalTime[c] += seconds;
  if (t > 0 && player.gamesPlayed[c] != 0) {
    // This game is already in the total. With an average of 200 seconds, less than 150 makes a
    // short game and more than 300 a long one; when this is the only game counted, the average
    // equals t and neither flag is set.
    const uint32_t average = player.totalTime[c] / static_cast<uint32_t>(player.gamesPlayed[c]);
    if (0.75 * average > t) {
      gStatistics.postGame.shortGame = 1;
    } else if (1.5 * average < t) {
      gStatistics.postGame.longGame = 1;
    }
  }

  if (!winnable && cleanWin && running) player.elapsedTime = saturated(int64_t{player.elapsedTime} + now - game.startTime);
  add(player.totalUndos[c], player.undosThisGame);

  if (!winnable) {
    // One signed number holds both kinds of run: wins count up from 1, losses down from -1. After
    // -3 a loss gives -4 and a clean win gives 1; a win with cheating counts as a loss.
    int32_t& streak = player.currentStreak[c];
    if (!cleanWin) {
      player.streakRecordSet[c] = 0;
      if (streak < 0) {
        add(streak, -1);
        gStatistics.postGame.extendedLosingStreak = 1;
      } else {
        streak = -1;
      }
      // Negating as unsigned also works for the lowest value, -2147483648, which has no positive
      // int32_t counterpart.
      const uint32_t n = 0u - static_cast<uint32_t>(streak);
      if (n > player.worstLossStreak[c]) {
        if (player.worstLossStreak[c] != 0) gStatistics.postGame.brokeOldLosingStreak = 1;
        player.worstLossStreak[c] = n;
        gStatistics.records.mostGamesLostInARow = 1;
      } else if (n == player.worstLossStreak[c]) {
        gStatistics.postGame.tiedOldLosingStreak = 1;
      }
    } else {
      if (streak > 0) {
        add(streak, 1);
        gStatistics.postGame.extendedWinningStreak = 1;
      } else {
        // True from five losses in a row: -5 counts, -4 does not. It must be tested before the
        // streak is reset to 1.
        if (streak < -4) gStatistics.postGame.endedLongLosingStreak = 1;
        streak = 1;
      }
      const auto run = static_cast<uint32_t>(streak);
      if (run > player.bestWinStreak[c]) {
        player.bestWinStreak[c] = run;
        gStatistics.records.mostGamesWonInARow = 1;
        // Reports a broken record once per run: with a best of 3, the fourth win sets the flag and
        // the fifth only raises the best. A loss clears streakRecordSet, so a later run can report
        // again.
        if (player.streakRecordSet[c] == 0) {
          player.streakRecordSet[c] = 1;
          gStatistics.postGame.brokeOldWinningStreak = 1;
        }
      } else if (run == player.bestWinStreak[c] && run != 0) {
        gStatistics.postGame.tiedOldWinningStreak = 1;
      }
    }
  }
  return t;
}

void viewAfterGame(int16_t phrase) {
  if (gPlayingChallengeGame) gStatistics.finishedChallengeGame = 1;
  PlayPostGameSound();
  gStatistics.gameNumStatsToView = gTableState.gameChoice;
  gStatistics.whichPhrase = phrase;
  if (IsOn(PlayerFields().showStatsAfterGame)) ViewStatistics();
  InitStats();
}

// The counter array element of the game being shown, or null.
template <class Array>
auto shown(const Array& values) -> const typename Array::value_type* {
  // A pointer, not a value, so that callers can tell an index outside the game list from a counter
  // of 0. It points into the player passed in.
  return validChoice(gStatistics.gameNumStatsToView) ? &values[static_cast<size_t>(gStatistics.gameNumStatsToView)]
                                                     : nullptr;
}

}  // namespace

void InitStats() { gStatistics.records = KVLStatisticsState::RecordFlags{}; }

void ClearPostGameSoundFlags() { gStatistics.postGame = KVLStatisticsState::PostGameFlags{}; }

void UpdateStats(unsigned char countGameFlag) {
  ClearPostGameSoundFlags();
  int32_t t = -1;
  const int16_t choice = gTableState.gameChoice;
  const bool counted = gPlayer && validChoice(choice);
  if (gPlayingChallengeGame) {
    gChallengeGame.UpdateChallengeStats();
  } else {
    InitStats();
    const auto c = static_cast<size_t>(choice);
    if (counted && gGame && gTableState.gameStarted && countGameFlag && gTableState.movedACard)
      t = countGame(*gPlayer, *gGame, c);
    const bool cheated = gGame && gGame->cheated;
    if (counted && cheated) {
      if (gTableState.gameWon) {
        add(gPlayer->cheatWins[c], 1);
        gStatistics.records.cheatWin = 1;
      }
      add(gPlayer->totalCheats[c], static_cast<uint16_t>(gGame->cheatCount));
    }
    // Cheating outranks a win. Otherwise the flags set by countGame grade the result: outside
    // winnable deals, a second win in a row is already won well and a second loss in a row lost
    // badly.
    if (cheated) {
      gStatistics.gameStatus = kVerdictCheated;
    } else if (gTableState.gameWon) {
      const bool well = gStatistics.records.fastestWin || gStatistics.postGame.endedLongLosingStreak ||
                        gStatistics.postGame.extendedWinningStreak || gStatistics.postGame.brokeOldWinningStreak;
      gStatistics.gameStatus = well ? kVerdictWonWell : kVerdictWon;
    } else {
      gStatistics.gameStatus = gStatistics.postGame.extendedLosingStreak || gStatistics.postGame.brokeOldLosingStreak
                                   ? kVerdictLostBadly
                                   : kVerdictLost;
    }
  }
  // Needs no moved card, unlike countGame, but a flag of exactly 1: another nonzero value can
  // count the game and still leave gamesEnded alone.
  if (counted && countGameFlag == 1 && !gPlayingChallengeGame) add(gPlayer->gamesEnded[static_cast<size_t>(choice)], 1);
  gStatistics.statsTime = t;
  if (gPlayer) gPlayer->SaveStatsToPrefs();
}

void ViewStatisticsAfterWin() {
  viewAfterGame(1);
  CheckForAdAfterWin();
}

void ViewStatisticsAfterGivingUp() { viewAfterGame(-1); }

void JustViewStatistics(int16_t gameChoice) {
  gTimer.Stop();
  // elapsedTime leaves out a stretch still running, so the timer is stopped before it is read.
  gStatistics.statsTime = gPlayer ? gPlayer->elapsedTime : 0;
  gStatistics.finishedChallengeGame = 0;
  InitStats();
  gStatistics.gameNumStatsToView = gameChoice;
  gStatistics.gameStatus = kVerdictNone;
  gStatistics.whichPhrase = 0;
  if (IsOn(PlayerFields().useWeaselVoice)) Application().PlaySound(GetRandomSoundID(kViewingSounds, kViewingSoundCount));
  ViewStatistics();
}

void ViewStatistics() {
  MyShowArrowCursor();
  MyCheckError();
  if (gPlayingChallengeGame) {
    ViewChallengeStatistics();
  } else {
    ShowStatisticsDialog(1);
  }
  MyCheckError();
  // Keeps the time just shown from being added to the total in a later view.
  gStatistics.statsTime = -1;
}

// ---------------------------------------------------------------------------
// Texts

std::string MakeTimeString(long seconds) {
  // A negative time shows as zero, and hours are not wrapped into days: 3725 becomes 01:02:05 and
  // 360000 becomes 100:00:00.
  const unsigned long s = seconds < 0 ? 0 : static_cast<unsigned long>(seconds);
  return format("%02lu:%02lu:%02lu", s / 3600, (s / 60) % 60, s % 60);
}

std::string CreateWinLossString(const CPlayer& player) {
  const int32_t* won = shown(player.gamesWon);
  const int32_t* played = shown(player.gamesPlayed);
  if (!won || !played) return "";
  const int32_t w = *won;
  const int32_t p = *played;
  // No games played gives 0 instead of a division by zero; 3 wins in 8 games show 5 losses and
  // 37.5%.
  const float percentage = p == 0 ? 0.0f : 100.0f * (static_cast<float>(w) / static_cast<float>(p));
  return format("%s%d%s%lld (%.1f%%)", text(kWonText), w, text(kLostText), static_cast<long long>(p) - w,
                static_cast<double>(percentage));
}

namespace {
std::string runString(int64_t n, int16_t one, int16_t many) {
  if (n == 0) return format("%s", text(kNoneText));
  return format("%lld %s", static_cast<long long>(n), text(n == 1 ? one : many));
}
}  // namespace

std::string CreateStreakString(const CPlayer& player) {
  const int32_t* streak = shown(player.currentStreak);
  if (!streak) return "";
  const int64_t s = *streak;
  return s >= 0 ? runString(s, kWinText, kWinsText) : runString(-s, kLossText, kLossesText);
}

std::string CreateBestStreakString(const CPlayer& player) {
  const uint32_t* best = shown(player.bestWinStreak);
  return best ? runString(*best, kWinText, kWinsText) : "";
}

std::string CreateWorstStreakString(const CPlayer& player) {
  const uint32_t* worst = shown(player.worstLossStreak);
  return worst ? runString(*worst, kLossText, kLossesText) : "";
}

std::string CreateTimeString(const CPlayer& player) {
  const int32_t* won = shown(player.gamesWon);
  const uint32_t* best = shown(player.bestTime);
  if (!won || !best) return "";
  if (*won == 0) return format("%s", text(kNoWinsText));
  if (gStatistics.gameNumStatsToView == gTableState.pokerSquareIndex) return format("%d", static_cast<int32_t>(*best));
  return MakeTimeString(static_cast<long>(*best));
}

std::string CreateScoreString(const CPlayer& player) {
  const int32_t* total = shown(player.totalScore);
  const int32_t* played = shown(player.gamesPlayed);
  if (!total || !played) return "";
  // Whole-number average, cut towards zero: 250 points in 4 games give 62.
  const int64_t average = *played < 1 ? 0 : int64_t{*total} / *played;
  return format("%lld", static_cast<long long>(average));
}

std::string CreateAverageTimeString(const CPlayer& player) {
  const uint32_t* total = shown(player.totalTime);
  const int32_t* winnable = shown(player.winnableGamesPlayed);
  const int32_t* played = shown(player.gamesPlayed);
  if (!total || !winnable || !played) return "";
  // totalTime gathers winnable and ordinary games, so both counts divide it. Added as unsigned,
  // two full counters make 4294967294 and still fit.
  const auto games = static_cast<uint32_t>(*winnable) + static_cast<uint32_t>(*played);
  return MakeTimeString(games == 0 ? 0 : static_cast<long>(*total / games));
}

std::string CreateTotalTimeString(const CPlayer& player, bool withCurrent) {
  uint32_t sum = 0;
  for (uint32_t seconds : player.totalTime) sum += seconds;
  // -1 (not yet computed) adds nothing.
  if (withCurrent && gStatistics.gameNumStatsToView == gTableState.gameChoice && !gTableState.gameWon &&
      gStatistics.statsTime > 0) {
    sum += static_cast<uint32_t>(gStatistics.statsTime);
  }
  const uint32_t hours = sum / 3600;
  // Only whole hours are shown: 7199 seconds give 1, and 3599 fall through to the less-than text.
  if (hours >= 1) return format("%u %s", hours, text(hours == 1 ? kHourText : kHoursText));
  return format("%s%d %s", text(kLessThanText), 1, text(kHourText));
}


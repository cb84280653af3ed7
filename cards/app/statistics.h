// Statistics: counting each ended game into the current player's record,
// the verdict on the game and the record flags the statistics dialog and
// the post-game comment read, and the texts of the statistics figures.
#pragma once

#include <cstdint>
#include <string>

class CPlayer;

enum : int16_t {
  kVerdictLostBadly = 24000,  // the losing run grew or set a new worst
  kVerdictLost = 24001,
  kVerdictNone = 24002,       // only viewing
  kVerdictWon = 24003,
  kVerdictWonWell = 24004,    // a record, a longer run, or a long losing run ended
  kVerdictCheated = 24005,
};

// Everything the statistics keep between a game's end and the windows
// that show it, as the program starts it; Reset puts it all back so (tests
// start from it).
struct KVLStatisticsState {
  // Post-game verdict flags (ClearPostGameSoundFlags clears them).
  struct PostGameFlags {
    uint8_t brokeOldWinningStreak = 0;
    uint8_t tiedOldWinningStreak = 0;
    uint8_t extendedWinningStreak = 0;
    uint8_t endedLongLosingStreak = 0;
    uint8_t extendedLosingStreak = 0;
    uint8_t brokeOldLosingStreak = 0;
    uint8_t tiedOldLosingStreak = 0;
    uint8_t longGame = 0;
    uint8_t shortGame = 0;
    uint8_t newFastTime = 0;
  };
  // Record flags for the statistics dialog (InitStats clears them).
  struct RecordFlags {
    uint8_t mostGamesWonInARow = 0;
    uint8_t mostGamesLostInARow = 0;
    uint8_t fastestWin = 0;
    uint8_t alwaysWinnable = 0;
    uint8_t cheatWin = 0;
  };

  // Seconds of the game being shown; -1 outside the statistics display.
  int32_t statsTime = -1;
  // Verdict picture: one of the kVerdict ids.
  int16_t gameStatus = kVerdictNone;
  // The game choice whose figures are shown.
  int16_t gameNumStatsToView = 0;
  // 1 after a win, -1 after giving up, 0 when only viewing.
  int16_t whichPhrase = 0;
  uint8_t finishedChallengeGame = 0;
  PostGameFlags postGame;
  RecordFlags records;

  void Reset() { *this = KVLStatisticsState{}; }
};
extern KVLStatisticsState gStatistics;

// Counts the game that ends (countGame is 1 for every caller) and writes
// the player. Skipped, apart from the flags, without a player or with a
// game choice outside the game list.
void UpdateStats(unsigned char countGame);
void ViewStatisticsAfterWin();
void ViewStatisticsAfterGivingUp();
// The statistics of a game choice, asked for by the player.
void JustViewStatistics(int16_t gameChoice);
void ViewStatistics();
void InitStats();
void ClearPostGameSoundFlags();

// The figures of gStatistics.gameNumStatsToView as the dialog shows them.
std::string CreateWinLossString(const CPlayer& player);
std::string CreateStreakString(const CPlayer& player);
std::string CreateBestStreakString(const CPlayer& player);
std::string CreateWorstStreakString(const CPlayer& player);
std::string CreateTimeString(const CPlayer& player);
std::string CreateScoreString(const CPlayer& player);
std::string CreateAverageTimeString(const CPlayer& player);
// Over every game choice; withCurrent adds the game being shown.
std::string CreateTotalTimeString(const CPlayer& player, bool withCurrent);
// "hh:mm:ss".
std::string MakeTimeString(long seconds);


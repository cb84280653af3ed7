// Statistics: counting each ended game into the current player's record,
// the verdict on the game and the record flags the statistics dialog and
// the post-game comment read, and the texts of the statistics figures.
#pragma once

#include <cstdint>
#include <string>

class CPlayer;

// Seconds of the game being shown; -1 outside the statistics display.
extern int32_t gStatsTime;
// Verdict picture: one of the kVerdict ids.
extern int16_t gGameStatus;
// The game choice whose figures are shown.
extern int16_t gGameNumStatsToView;
// 1 after a win, -1 after giving up, 0 when only viewing.
extern int16_t gWhichPhrase;
extern uint8_t gFinishedChallengeGame;

// Post-game verdict flags.
extern uint8_t gBrokeOldWinningStreak;
extern uint8_t gTiedOldWinningStreak;
extern uint8_t gExtendedWinningStreak;
extern uint8_t gEndedLongLosingStreak;
extern uint8_t gExtendedLosingStreak;
extern uint8_t gBrokeOldLosingStreak;
extern uint8_t gTiedOldLosingStreak;
extern uint8_t gLongGame;
extern uint8_t gShortGame;
extern uint8_t gNewFastTime;
// Record flags for the statistics dialog.
extern uint8_t hiliteMostGamesWonInARow;
extern uint8_t hiliteMostGamesLostInARow;
extern uint8_t hiliteFastestWin;
extern uint8_t hiliteAlwaysWinnable;
extern uint8_t hiliteCheatWin;

enum : int16_t {
  kVerdictLostBadly = 24000,  // the losing run grew or set a new worst
  kVerdictLost = 24001,
  kVerdictNone = 24002,       // only viewing
  kVerdictWon = 24003,
  kVerdictWonWell = 24004,    // a record, a longer run, or a long losing run ended
  kVerdictCheated = 24005,
};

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

// The figures of gGameNumStatsToView as the dialog shows them.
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


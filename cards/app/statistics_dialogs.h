// The two statistics windows: the player's figures for a game choice
// after a game or on request, and the results table of a challenge game
// with the time and score of the game just played in digit pictures. Both
// are modal, rebuilt each time they open, and closed by their OK button,
// Return or the close box.
#pragma once

#include <cstdint>

typedef struct _GtkWidget GtkWidget;

// Builds, runs and destroys the statistics window (mode is not used).
void ShowStatisticsDialog(int16_t mode);
// Builds, runs and destroys the challenge statistics window.
void ViewChallengeStatistics();
// One row of the challenge list per result of gChallengeGame, the last
// one selected.
void DrawStats();
// The digit pictures of gStatistics.statsTime (hours, minutes and seconds) and of
// the game's score, put into the top row of the window's table.
void CreateTimeImage(GtkWidget* window, GtkWidget* table);
void CreateScoreImage(GtkWidget* window, GtkWidget* table);

// The challenge list while its window lives, else null.
extern GtkWidget* gChallengeList;

// Widget names of the windows, by which tests and styles find them.
inline constexpr const char kStatsWindowName[] = "StatsWindow";
inline constexpr const char kChallengeStatsName[] = "ChallengeStatsDlg";

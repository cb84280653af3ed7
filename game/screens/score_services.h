// What the score screen asks of the high-score list and the campaigns:
// the title a score earns, the list the result is offered to, and a won
// campaign's totals. Least forms until the high-score list and the
// campaign screens arrive (stand_ins.cpp).
#pragma once

#include <string>

// The creature whose name is the title of the score.
int ScoreTitleIndex(int score, bool singleScenario);
// Offers a result to the high-score lists (highScoreManager::EnterScore).
void EnterHighScore(int score, int days, int difficultyPercentage, bool singleScenario, const std::string& name);
// A won campaign's score (the average over its scenarios), its days in
// all, and its name.
int CampaignAverageScore();
int CampaignTotalDays();
std::string GetCampaignName();

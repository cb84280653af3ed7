// Stand-ins for what the score screen asks of parts not built yet (the
// high-score list and the campaign screens), each with what it answers
// until its own rule is built.
#include "game/screens/score_services.h"

// Creature 0: every score has the first title until the ranking arrives.
int ScoreTitleIndex(int, bool) { return 0; }

// Nothing: there is no high-score list to enter yet.
void EnterHighScore(int, int, int, bool, const std::string&) {}

// No campaign is played to its end yet.
int CampaignAverageScore() { return 0; }
int CampaignTotalDays() { return 0; }
std::string GetCampaignName() { return {}; }

// Stand-ins for what the score screen asks of parts not built yet (the
// campaign screens), each with what it answers until its own rule is built.
#include "game/screens/score_services.h"

// No campaign is played to its end yet.
int CampaignAverageScore() { return 0; }
int CampaignTotalDays() { return 0; }
std::string GetCampaignName() { return {}; }

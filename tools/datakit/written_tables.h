// The small text tables written from the kit's own words: the victory and
// loss conditions, the mines, the campaigns' bonuses, regions, narrations
// and high scores, and the credits.
#pragma once

#include <string>
#include <vector>

namespace datakit {

std::vector<std::string> VictoryConditionLines();
std::vector<std::string> LossConditionLines();
std::vector<std::string> MineNameLines();
std::vector<std::string> MineEventLines();
std::vector<std::string> CampaignBonusLines(int count);
std::vector<std::string> RegionRows(int count);
std::vector<std::string> CampaignDialogueRows(int count);
std::vector<std::string> CampaignHighScoreRows();
std::vector<std::string> CreditsLines();

}  // namespace datakit

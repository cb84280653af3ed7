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

// What a campaign scenario's bonus picture shows: a short caption and the
// kind of gift (0 artifact, 1 scroll, 2 creatures, 3 skill, 4 building,
// 5 gold or resources, 6 hero or town type, 7 nothing).
struct CampaignBonusLook {
  std::string caption;
  int kind = 7;
};
CampaignBonusLook CampaignBonusPicture(int campaign, int scenario, int bonus);

}  // namespace datakit

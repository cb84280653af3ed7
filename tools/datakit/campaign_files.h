// The kit's seven campaign files, built with the game's own campaign file
// writer around the kit's campaign maps.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace datakit {

// Each campaign's entry name ("Good1.qzc"...) and bytes. The maps are
// packed as the scenario loader reads them, through a file in the scratch
// folder.
std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildKitCampaigns(const std::string& scratchFolder);

// Campaign id 0-6's name and description, and its scenarios with a name.
std::string KitCampaignName(int id);
std::string KitCampaignDescription(int id);
int KitCampaignNamedScenarios(int id);
// The name a campaign's scenario 0-6 carries: "First of ...".
std::string KitCampaignScenarioName(int id, int scenario);

}  // namespace datakit

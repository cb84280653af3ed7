// What the score screen asks of the campaigns: a won campaign's totals.
// Least forms until the campaign screens arrive (stand_ins.cpp).
#pragma once

#include <string>

// A won campaign's score (the average over its scenarios), its days in
// all, and its name.
int CampaignAverageScore();
int CampaignTotalDays();
std::string GetCampaignName();

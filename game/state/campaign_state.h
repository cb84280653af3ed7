// The campaign's progress record at its start, the fixed table of each
// campaign scenario's rules, the seven campaigns' files and picture codes,
// and the totals a won campaign is scored by.
#pragma once

#include "game/state/scenario_records.h"

class game;

// Campaigns 0-6; the record has room for an eighth that no campaign uses.
inline constexpr int kCampaignCount = 7;

// Campaign c's file in the bitmap archive ("Good1.qzc"...) and the code its
// picture names start with ("g1"...); nullptr past the seven.
const char* CampaignFileName(int campaignId);
const char* CampaignCode(int campaignId);

// The start of a campaign series: counts, flags, wins, days and scores
// cleared, no bonus chosen (-1), the rules table afresh, no carried
// artifact, both carry-over blocks empty.
void InitCampaignState(campaignState& state);
// Every scenario's rules record at its start, then the campaigns' own rows.
void InitCampaignScenarioTable(campaignState& state);
// No experience cap, counts and blocks 0, no key artifacts (-1, colour 0),
// human colours 0, difficulty 0.
void InitCampaignScenarioRecord(campaignScenarioRecord& record);
void SetCampaignScenarioRecord(campaignScenarioRecord& record, int32_t experienceCap, int carryInCount,
                               int carryOutCount, int32_t carryInBlock, int32_t carryOutBlock, int32_t keyArtifact1,
                               int keyColour1, int32_t keyArtifact2, int keyColour2, int humanColour0,
                               int humanColour1, int difficulty);

// The current campaign's score: the scores of its scenarios (won or not)
// averaged, rounded half up, times 5; 0 while it counts no scenario.
int CampaignAverageScore(const campaignState& state);
// The days of the current campaign's won scenarios added up.
int CampaignTotalDays(const campaignState& state);

// Whether every scenario of the current campaign (its scenario count) is
// won; false while it counts none.
bool AllCampaignScenariosWon(const campaignState& state);
// A won campaign scenario: its days, won flag and score recorded, the
// campaign marked won once all its scenarios are, and the hand-over to the
// next scenario taken at once (a later save takes it again).
void RecordCampaignVictory(game& world);

// The current campaign's and scenario's rules record; nullptr when the
// numbers name none.
const campaignScenarioRecord* CurrentCampaignRules(const campaignState& state);
campaignScenarioRecord* CurrentCampaignRules(campaignState& state);

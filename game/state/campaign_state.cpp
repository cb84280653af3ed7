// The campaign record's start, its rules table and a campaign's totals.
#include "game/state/campaign_state.h"

#include "game/state/game.h"

#include <cstring>

namespace {

// The largest int32_t, so no 32-bit experience total can exceed a cap of this value.
constexpr int32_t kNoExperienceCap = 2147483647;
// Marks both an unused key artifact in a rules record and an empty carriedArtifact in the campaign
// state.
constexpr int32_t kNoArtifact = -1;

struct CampaignName {
  const char* file;
  const char* code;
};

// The position in this table is the campaign id, so the order matters: Neutral1 sits at 2 and
// Good3 at 3. Reordering rows would also detach the campaigns from their rows in kRulesRows, which
// refer to them by the same id.
constexpr CampaignName kCampaigns[kCampaignCount] = {
    {"Good1.qzc", "g1"}, {"Good2.qzc", "g2"}, {"Neutral1.qzc", "n1"}, {"Good3.qzc", "g3"},
    {"Evil1.qzc", "e1"}, {"Evil2.qzc", "e2"}, {"Secret1.qzc", "s1"},
};

// One row of the campaigns' own rules; the cells a row leaves at the start
// value carry it.
struct RulesRow {
  // The first two cells pick the record in scenarioRules; the rest are passed on in the order
  // SetCampaignScenarioRecord takes them.
  int campaign;
  int scenario;
  int32_t experienceCap;
  int carryIn;
  int carryOut;
  int32_t carryInBlock;
  int32_t carryOutBlock;
  int32_t key1;
  int keyColour1;
  int32_t key2;
  int keyColour2;
  int human0;
  int human1;
  int difficulty;
};

constexpr int32_t kCap = kNoExperienceCap;
constexpr int32_t kNone = kNoArtifact;

// Each campaign and scenario pair appears once, so the order of rows has no effect. Rows of one
// campaign belong together, though: in campaign 0 the first scenario carries out 4, the second
// carries in 4 and out 8, and the third carries in 8. Changing one count means checking its
// neighbour. Both indices must stay inside scenarioRules, as nothing checks them when the rows are
// applied.
constexpr RulesRow kRulesRows[] = {
    {0, 0, 6200, 0, 4, 0, 0, kNone, 0, kNone, 0, 0, 0, 0},
    {0, 1, 20600, 4, 8, 0, 0, kNone, 0, kNone, 0, 0, 0, 1},
    {0, 2, kCap, 8, 0, 0, 3, kNone, 0, kNone, 0, 0, 0, 1},
    {1, 0, kCap, 0, 0, 0, 0, 49, 0, kNone, 0, 0, 0, 1},
    {1, 1, kCap, 0, 0, 0, 0, 73, 2, 53, 3, 0, 0, 1},
    {1, 2, kCap, 0, 0, 0, 0, 103, 1, 52, 4, 0, 0, 1},
    {1, 3, kCap, 0, 0, 0, 0, kNone, 0, kNone, 0, 0, 0, 2},
    {2, 0, 20600, 0, 8, 0, 0, kNone, 0, kNone, 0, 1, 1, 0},
    {2, 1, 20600, 0, 8, 1, 1, kNone, 0, kNone, 0, 5, 5, 0},
    {2, 2, kCap, 8, 0, 2, 3, kNone, 0, kNone, 0, 1, 5, 1},
    {3, 0, kCap, 0, 7, 0, 0, kNone, 0, kNone, 0, 0, 0, 2},
    {3, 1, kCap, 7, 6, 0, 0, kNone, 0, kNone, 0, 0, 0, 2},
    {3, 2, kCap, 6, 0, 0, 3, kNone, 0, kNone, 0, 0, 0, 2},
    {4, 0, 20600, 0, 8, 0, 0, kNone, 0, kNone, 0, 2, 2, 0},
    {4, 1, 20600, 0, 8, 1, 1, kNone, 0, kNone, 0, 2, 2, 0},
    {4, 2, kCap, 8, 0, 2, 3, kNone, 0, kNone, 0, 2, 2, 1},
    {5, 0, kCap, 0, 0, 0, 0, 84, 0, kNone, 0, 5, 5, 1},
    {5, 1, kCap, 0, 0, 0, 0, 76, 2, 53, 3, 5, 5, 1},
    {5, 2, kCap, 0, 0, 0, 0, 104, 1, 52, 4, 5, 5, 1},
    {5, 3, kCap, 0, 0, 0, 0, kNone, 0, kNone, 0, 5, 5, 2},
    {6, 0, kCap, 0, 0, 0, 0, kNone, 0, kNone, 0, 6, 6, 1},
    {6, 1, kCap, 0, 0, 0, 0, kNone, 0, kNone, 0, 6, 6, 1},
    {6, 2, kCap, 0, 0, 0, 0, kNone, 0, kNone, 0, 6, 6, 1},
};

// Fills c and s even when it returns false, so callers must test the result before indexing with
// them. The bounds are those of the record's arrays, not kCampaignCount, so the spare campaign
// slot is accepted too.
bool currentIndices(const campaignState& state, int& c, int& s) {
  c = state.campaignId;
  s = state.scenarioIndex;
  return c >= 0 && c < campaignState::kCampaigns && s >= 0 && s < campaignState::kScenarios;
}

}  // namespace

// Checks against the seven named campaigns rather than the record's room, so the spare slot gives
// nullptr. The pointer refers to a string literal and is never freed.
const char* CampaignFileName(int campaignId) {
  return campaignId >= 0 && campaignId < kCampaignCount ? kCampaigns[campaignId].file : nullptr;
}

const char* CampaignCode(int campaignId) {
  return campaignId >= 0 && campaignId < kCampaignCount ? kCampaigns[campaignId].code : nullptr;
}

void InitCampaignScenarioRecord(campaignScenarioRecord& record) {
  SetCampaignScenarioRecord(record, kNoExperienceCap, 0, 0, 0, 0, kNoArtifact, 0, kNoArtifact, 0, 0, 0, 0);
}

// The counts, colours and difficulty are narrowed to int8_t and must fit in -128 to 127; the cap,
// blocks and artifacts keep 32 bits. Most parameters are plain integers, so the compiler won't
// notice two swapped arguments.
void SetCampaignScenarioRecord(campaignScenarioRecord& record, int32_t experienceCap, int carryInCount,
                               int carryOutCount, int32_t carryInBlock, int32_t carryOutBlock, int32_t keyArtifact1,
                               int keyColour1, int32_t keyArtifact2, int keyColour2, int humanColour0,
                               int humanColour1, int difficulty) {
  record.experienceCap = experienceCap;
  record.carryInCount = static_cast<int8_t>(carryInCount);
  record.carryOutCount = static_cast<int8_t>(carryOutCount);
  record.carryInBlock = carryInBlock;
  record.carryOutBlock = carryOutBlock;
  record.keyArtifact1 = keyArtifact1;
  record.keyColour1 = static_cast<int8_t>(keyColour1);
  record.keyArtifact2 = keyArtifact2;
  record.keyColour2 = static_cast<int8_t>(keyColour2);
  record.humanColour[0] = static_cast<int8_t>(humanColour0);
  record.humanColour[1] = static_cast<int8_t>(humanColour1);
  record.difficulty = static_cast<int8_t>(difficulty);
}

// Resets every record first and then lays the rows over them. A scenario without a row, such as
// campaign 0's fourth, therefore keeps the start values instead of those of an earlier game.
void InitCampaignScenarioTable(campaignState& state) {
  for (auto& campaign : state.scenarioRules) {
    for (campaignScenarioRecord& record : campaign) InitCampaignScenarioRecord(record);
  }
  for (const RulesRow& row : kRulesRows) {
    SetCampaignScenarioRecord(state.scenarioRules[row.campaign][row.scenario], row.experienceCap, row.carryIn,
                              row.carryOut, row.carryInBlock, row.carryOutBlock, row.key1, row.keyColour1, row.key2,
                              row.keyColour2, row.human0, row.human1, row.difficulty);
  }
}

void InitCampaignState(campaignState& state) {
  state.scenarioIndex = 0;
  state.campaignId = 0;
  state.cheatUsed = 0;
  state.secretCampaignOpen = 0;
  state.fileNameFixed = 0;
  state.scenarioCount = 0;
  // The sizeof covers a whole member only because these are arrays inside the record; a pointer
  // member would be cleared only by its own size.
  std::memset(state.campaignFileName, 0, sizeof state.campaignFileName);
  std::memset(state.campaignOpen, 0, sizeof state.campaignOpen);
  std::memset(state.scenarioSelectable, 0, sizeof state.scenarioSelectable);
  std::memset(state.scenarioWon, 0, sizeof state.scenarioWon);
  std::memset(state.scenarioDays, 0, sizeof state.scenarioDays);
  std::memset(state.scenarioScore, 0, sizeof state.scenarioScore);
  std::memset(state.campaignWon, 0, sizeof state.campaignWon);
  state.bonusChoice = -1;
  InitCampaignScenarioTable(state);
  state.carriedArtifact = kNoArtifact;
  state.carriedKeyColour = 0;
  ClearCampaignCarryOver(state, 0);
  ClearCampaignCarryOver(state, 1);
}

// Scores of scenarios not yet won count as they stand, unlike in CampaignTotalDays.
int CampaignAverageScore(const campaignState& state) {
  const int n = state.scenarioCount;
  const int c = state.campaignId;
  // Without a scenario there is nothing to average.
  if (n < 1 || c < 0 || c >= campaignState::kCampaigns) return 0;
  // Keeps the loop inside the score array even if the scenario count is larger than the record has
  // room for.
  const int counted = n < campaignState::kScenarios ? n : campaignState::kScenarios;
  int sum = 0;
  for (int i = 0; i < counted; ++i) sum += state.scenarioScore[c][i];
  // Adding half of n before the integer division rounds to the nearest whole average, and only
  // then is it multiplied, so the result is a multiple of 5. Scores 90, 85 and 81 sum to 256; (256
  // + 1) / 3 gives 85, and the result is 425.
  return (sum + n / 2) / n * 5;
}

int CampaignTotalDays(const campaignState& state) {
  const int c = state.campaignId;
  if (state.scenarioCount <= 0 || c < 0 || c >= campaignState::kCampaigns) return 0;
  const int counted = state.scenarioCount < campaignState::kScenarios ? state.scenarioCount : campaignState::kScenarios;
  int days = 0;
  for (int i = 0; i < counted; ++i) {
    // Days stored for a scenario that is not won are left out: 10, 20 and 30 days with the second
    // not won give 40.
    if (state.scenarioWon[c][i]) days += state.scenarioDays[c][i];
  }
  return days;
}

const campaignScenarioRecord* CurrentCampaignRules(const campaignState& state) {
  int c = 0, s = 0;
  return currentIndices(state, c, s) ? &state.scenarioRules[c][s] : nullptr;
}

// Gives write access to the same record; changes made through it last until
// InitCampaignScenarioTable rebuilds the table.
campaignScenarioRecord* CurrentCampaignRules(campaignState& state) {
  int c = 0, s = 0;
  return currentIndices(state, c, s) ? &state.scenarioRules[c][s] : nullptr;
}

bool AllCampaignScenariosWon(const campaignState& state) {
  const int c = state.campaignId;
  // Without the count test the loop would run zero times and report an empty campaign as won.
  if (state.scenarioCount <= 0 || c < 0 || c >= campaignState::kCampaigns) return false;
  const int counted = state.scenarioCount < campaignState::kScenarios ? state.scenarioCount : campaignState::kScenarios;
  for (int i = 0; i < counted; ++i) {
    if (!state.scenarioWon[c][i]) return false;
  }
  return true;
}

// The result must be recorded first, because the check that follows reads the won flags, including
// the one just set.
void RecordCampaignVictory(game& world) {
  world.RecordCampaignScenarioResult();
  campaignState& state = world.campaign;
  // A true answer also proves that campaignId is within the record's range, so it can be used as
  // an index here.
  if (AllCampaignScenariosWon(state)) state.campaignWon[state.campaignId] = 1;
  world.CarryCampaignHeroesOver();
}

// The campaign record: its start, the rules table against the campaigns'
// rows, a won campaign's score and days, and saved records whose values
// index nothing.
#include "game/state/campaign_file.h"
#include "game/state/campaign_state.h"
#include "game/state/game.h"
#include "tests/state/state_fixtures.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace state_testing;

namespace {

// One row of expected values, filled by position from the braces in kRows, so the order of these
// members must match the order of the numbers there. The values in and out are compared with the
// carry-in and carry-out counts, inBlock and outBlock with the carry blocks. A key artifact of -1
// means no key, and its colour is then 0.
struct ExpectedRules {
  int campaign, scenario;
  int32_t cap;
  int in, out, inBlock, outBlock, key1, colour1, key2, colour2, human0, human1, difficulty;
};

// The largest int32_t, so a comparison with the cap can stay the same for scenarios that have no
// limit.
constexpr int32_t kNoCap = 2147483647;

// The campaigns' own rows, as the rules table must hold them.
const ExpectedRules kRows[] = {
    {0, 0, 6200, 0, 4, 0, 0, -1, 0, -1, 0, 0, 0, 0},    {0, 1, 20600, 4, 8, 0, 0, -1, 0, -1, 0, 0, 0, 1},
    {0, 2, kNoCap, 8, 0, 0, 3, -1, 0, -1, 0, 0, 0, 1},  {1, 0, kNoCap, 0, 0, 0, 0, 49, 0, -1, 0, 0, 0, 1},
    {1, 1, kNoCap, 0, 0, 0, 0, 73, 2, 53, 3, 0, 0, 1},  {1, 2, kNoCap, 0, 0, 0, 0, 103, 1, 52, 4, 0, 0, 1},
    {1, 3, kNoCap, 0, 0, 0, 0, -1, 0, -1, 0, 0, 0, 2},  {2, 0, 20600, 0, 8, 0, 0, -1, 0, -1, 0, 1, 1, 0},
    {2, 1, 20600, 0, 8, 1, 1, -1, 0, -1, 0, 5, 5, 0},   {2, 2, kNoCap, 8, 0, 2, 3, -1, 0, -1, 0, 1, 5, 1},
    {3, 0, kNoCap, 0, 7, 0, 0, -1, 0, -1, 0, 0, 0, 2},  {3, 1, kNoCap, 7, 6, 0, 0, -1, 0, -1, 0, 0, 0, 2},
    {3, 2, kNoCap, 6, 0, 0, 3, -1, 0, -1, 0, 0, 0, 2},  {4, 0, 20600, 0, 8, 0, 0, -1, 0, -1, 0, 2, 2, 0},
    {4, 1, 20600, 0, 8, 1, 1, -1, 0, -1, 0, 2, 2, 0},   {4, 2, kNoCap, 8, 0, 2, 3, -1, 0, -1, 0, 2, 2, 1},
    {5, 0, kNoCap, 0, 0, 0, 0, 84, 0, -1, 0, 5, 5, 1},  {5, 1, kNoCap, 0, 0, 0, 0, 76, 2, 53, 3, 5, 5, 1},
    {5, 2, kNoCap, 0, 0, 0, 0, 104, 1, 52, 4, 5, 5, 1}, {5, 3, kNoCap, 0, 0, 0, 0, -1, 0, -1, 0, 5, 5, 2},
    {6, 0, kNoCap, 0, 0, 0, 0, -1, 0, -1, 0, 6, 6, 1},  {6, 1, kNoCap, 0, 0, 0, 0, -1, 0, -1, 0, 6, 6, 1},
    {6, 2, kNoCap, 0, 0, 0, 0, -1, 0, -1, 0, 6, 6, 1},
};

// Searches the rows in order and returns null when the pair has none, which is normal: campaign 0
// has rows for scenarios 0 to 2, so 0/3 gives null and the caller compares with its defaults
// instead.
const ExpectedRules* rowFor(int campaign, int scenario) {
  for (const ExpectedRules& row : kRows) {
    if (row.campaign == campaign && row.scenario == scenario) return &row;
  }
  return nullptr;
}

// Returns the record as its saved bytes. The tests use them both to check the layout and as a
// valid base whose single fields are then overwritten by offset.
std::vector<uint8_t> image(const campaignState& state) {
  ByteWriter writer;
  state.write(writer);
  EXPECT_TRUE(writer.ok());
  return writer.take();
}

TEST(CampaignState, AFreshRecordHoldsTheRulesTableAndEmptyBlocks) {
  auto state = std::make_unique<campaignState>();
  // These three fields are made dirty first, so the checks below show that InitCampaignState
  // resets a used record and does not merely rely on a newly made one.
  state->bonusChoice = 2;
  state->scenarioWon[3][4] = 1;
  state->scenarioRules[6][9].difficulty = 4;
  InitCampaignState(*state);
  EXPECT_EQ(state->bonusChoice, -1);
  EXPECT_EQ(state->scenarioWon[3][4], 0);
  EXPECT_EQ(state->carriedArtifact, -1);
  for (int campaign = 0; campaign < campaignState::kCampaigns; ++campaign) {
    for (int scenario = 0; scenario < campaignState::kScenarios; ++scenario) {
      SCOPED_TRACE(testing::Message() << campaign << "/" << scenario);
      // What a scenario without a row must hold: no cap, nobody carried, both keys -1 and
      // everything else 0. The walk covers the whole table, so a stray value in an unused place is
      // found too.
      const ExpectedRules fallback{campaign, scenario, kNoCap, 0, 0, 0, 0, -1, 0, -1, 0, 0, 0, 0};
      const ExpectedRules* row = rowFor(campaign, scenario);
      const ExpectedRules& want = row ? *row : fallback;
      const campaignScenarioRecord& got = state->scenarioRules[campaign][scenario];
      EXPECT_EQ(got.experienceCap, want.cap);
      EXPECT_EQ(got.carryInCount, want.in);
      EXPECT_EQ(got.carryOutCount, want.out);
      EXPECT_EQ(got.carryInBlock, want.inBlock);
      EXPECT_EQ(got.carryOutBlock, want.outBlock);
      EXPECT_EQ(got.keyArtifact1, want.key1);
      EXPECT_EQ(got.keyColour1, want.colour1);
      EXPECT_EQ(got.keyArtifact2, want.key2);
      EXPECT_EQ(got.keyColour2, want.colour2);
      EXPECT_EQ(got.humanColour[0], want.human0);
      EXPECT_EQ(got.humanColour[1], want.human1);
      EXPECT_EQ(got.difficulty, want.difficulty);
    }
  }
  const std::vector<uint8_t> bytes = image(*state);
  // The offsets below and in the refusal test count from the start of this image, so a field
  // added, removed or resized in the saved form means working all of them out again.
  ASSERT_EQ(bytes.size(), 26281u);
  // ASSERT stops at the first wrong byte; EXPECT would print a line for each of the 17,952 bytes
  // in this range.
  for (size_t i = 8319; i < 26271; ++i) ASSERT_EQ(bytes[i], 0xFF) << i;
  EXPECT_EQ(bytes[26271], 0);
  EXPECT_EQ(bytes[26272], 0);
  // The last eight bytes are the placed heroes, one signed byte each, so 0xFF is -1.
  for (size_t i = 26273; i < 26281; ++i) EXPECT_EQ(bytes[i], 0xFF) << i;
}

TEST(CampaignState, TheCampaignTableNamesSevenFilesAndCodes) {
  EXPECT_STREQ(CampaignFileName(0), "Good1.qzc");
  EXPECT_STREQ(CampaignFileName(2), "Neutral1.qzc");
  EXPECT_STREQ(CampaignFileName(6), "Secret1.qzc");
  EXPECT_STREQ(CampaignCode(3), "g3");
  EXPECT_STREQ(CampaignCode(5), "e2");
  // The valid campaigns are 0 to 6, so -1 and 7 are the nearest values on either side, and both
  // lookups must answer null for them.
  for (int outside : {-1, 7, 8}) {
    EXPECT_EQ(CampaignFileName(outside), nullptr);
    EXPECT_EQ(CampaignCode(outside), nullptr);
  }
}

TEST(CampaignState, TheAverageRoundsHalfUpOverEveryScenarioTimesFive) {
  auto state = std::make_unique<campaignState>();
  InitCampaignState(*state);
  state->campaignId = 4;
  state->scenarioScore[4][0] = 301;
  state->scenarioScore[4][1] = 250;
  state->scenarioScore[4][5] = 999;  // past the count
  struct Case {
    int count;
    int average;
  };
  // The average is rounded before it is multiplied by five. With three scenarios 551 / 3 = 183.67
  // becomes 184 and gives 920, where multiplying first would give 918. With two, 275.5 goes up to
  // 276 and gives 1380. A count of 0 or less gives 0, with no division.
  for (const Case& c : {Case{3, 920}, Case{2, 1380}, Case{1, 1505}, Case{0, 0}, Case{-2, 0}}) {
    state->scenarioCount = c.count;
    EXPECT_EQ(CampaignAverageScore(*state), c.average) << c.count;
  }
}

TEST(CampaignState, TotalDaysCountOnlyWonScenarios) {
  auto state = std::make_unique<campaignState>();
  InitCampaignState(*state);
  state->campaignId = 1;
  state->scenarioCount = 4;
  const int days[] = {12, 30, 7, 44};
  const int won[] = {1, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    state->scenarioDays[1][i] = static_cast<int16_t>(days[i]);
    state->scenarioWon[1][i] = static_cast<uint8_t>(won[i]);
  }
  state->scenarioDays[1][4] = 100;
  state->scenarioWon[1][4] = 1;  // past the count
  // 12 + 7 + 44 = 63: the 30 days belong to a scenario not won, and the 100 lie past the count of
  // four although that place is marked as won.
  EXPECT_EQ(CampaignTotalDays(*state), 63);
  state->scenarioCount = 0;
  EXPECT_EQ(CampaignTotalDays(*state), 0);
}

TEST(CampaignState, SavedValuesThatIndexNothingAreRefused) {
  auto fresh = std::make_unique<campaignState>();
  InitCampaignState(*fresh);
  const std::vector<uint8_t> good = image(*fresh);
  {
    // The unchanged image must load first; otherwise the refusals below could come from something
    // other than the patched field.
    auto back = std::make_unique<campaignState>();
    ByteReader reader(good);
    ASSERT_TRUE(back->read(reader));
  }
  // The start of one rules record in the image. A record takes 27 bytes and a campaign's 32
  // records take 864, so this is campaign 3, scenario 5, at offset 4129. The cases add the field's
  // place within the record, such as 26 for the difficulty, its last byte.
  constexpr size_t kRules = 1402 + 864 * 3 + 27 * 5;
  struct Hostile {
    const char* what;
    size_t offset;
    std::vector<uint8_t> bytes;
  };
  // Each case changes one field to a value just outside its range, or to a negative one, with the
  // wider fields in little-endian order. The carry-out block is the uneven one: 2 and 4 are
  // refused but 3 is accepted, as the table uses it in rows that carry nobody out.
  const Hostile cases[] = {
      {"campaign 7", 1, {7}},
      {"campaign -1", 1, {0xFF}},
      {"scenario 32", 0, {32}},
      {"scenario -1", 0, {0xFF}},
      {"count 33", 5, {33, 0, 0, 0}},
      {"count -1", 5, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"bonus 3", 1398, {3, 0, 0, 0}},
      {"bonus -2", 1398, {0xFE, 0xFF, 0xFF, 0xFF}},
      {"carried key colour 8", 8318, {8}},
      {"key colour 1 of 8", kRules + 18, {8}},
      {"key colour 2 of -1", kRules + 23, {0xFF}},
      {"human colour 9", kRules + 24, {9}},
      {"second human colour 8", kRules + 25, {8}},
      {"carry-in block 3", kRules + 6, {3, 0, 0, 0}},
      {"carry-in block -1", kRules + 6, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"carry-out block 2", kRules + 10, {2, 0, 0, 0}},
      {"carry-out block 4", kRules + 10, {4, 0, 0, 0}},
      {"difficulty 5", kRules + 26, {5}},
      {"placed hero 128", 26273 + 3, {128}},
      {"placed hero -2", 26273, {0xFE}},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    for (size_t i = 0; i < c.bytes.size(); ++i) bytes[c.offset + i] = c.bytes[i];
    auto loaded = std::make_unique<campaignState>(*fresh);
    // A campaign number that differs from the image's, so that a read which stores some fields
    // before it finds the bad one shows up here.
    loaded->campaignId = 5;
    ByteReader reader(bytes);
    EXPECT_FALSE(loaded->read(reader));
    EXPECT_FALSE(reader.ok());
    EXPECT_EQ(loaded->campaignId, 5) << "a refused record changes nothing";
  }
  // What the values may be is still read.
  struct Edge {
    size_t offset;
    std::vector<uint8_t> value;
  };
  // The highest accepted value of each field. A single byte is enough where the fresh field is 0,
  // as its upper bytes are 0 already. The bonus starts as -1, so all four bytes must be written,
  // or its upper 0xFF bytes would stay.
  const Edge edges[] = {{1, {6}},           {0, {31}},           {5, {32}},          {1398, {2, 0, 0, 0}},
                        {kRules + 10, {3}},  {kRules + 6, {2}},   {kRules + 26, {4}}, {kRules + 24, {7}},
                        {26273, {127}},      {8318, {7}}};
  for (const Edge& edge : edges) {
    std::vector<uint8_t> bytes = good;
    for (size_t i = 0; i < edge.value.size(); ++i) bytes[edge.offset + i] = edge.value[i];
    auto loaded = std::make_unique<campaignState>();
    ByteReader reader(bytes);
    EXPECT_TRUE(loaded->read(reader)) << edge.offset;
  }
}

TEST_F(GameTest, AVictoryRecordsTheScenarioAndTakesTheHandOverWithoutASave) {
  gIsCampaignGame = true;
  campaignState& state = g().campaign;
  state.campaignId = 0;
  state.scenarioIndex = 2;
  state.scenarioCount = 3;
  // With the first two scenarios already won, the victory in scenario 2 completes the count of
  // three and so wins the campaign as well.
  state.scenarioWon[0][0] = state.scenarioWon[0][1] = 1;
  // An older save's heroes wait in the block the scenario fills.
  state.scenarioRules[0][2].carryOutCount = 2;
  state.scenarioRules[0][2].carryOutBlock = 1;
  // Hero 50 and the count of 1 must be replaced, not added to: the count ends at 2 and neither
  // place still holds 50.
  state.carryHeroes[1][0].Init(50);
  state.carryHeroCount[1] = 1;
  for (int id : {3, 4}) {
    g().heroes[id].Init(id);
    g().heroOwner[id] = 0;
  }
  g().day = 2;
  g().week = 1;
  g().month = 1;
  RecordCampaignVictory(g());
  EXPECT_EQ(state.scenarioWon[0][2], 1);
  EXPECT_EQ(state.scenarioDays[0][2], 2);
  EXPECT_EQ(state.campaignWon[0], 1) << "its last scenario";
  ASSERT_EQ(state.carryHeroCount[1], 2);
  for (int i = 0; i < 2; ++i) EXPECT_NE(state.carryHeroes[1][i].id, 50);
  // With a scenario left the campaign is not yet won.
  state.campaignWon[0] = 0;
  // Taking back one earlier win shows that the campaign's flag depends on all its scenarios, not
  // on winning the last one.
  state.scenarioWon[0][1] = 0;
  RecordCampaignVictory(g());
  EXPECT_EQ(state.campaignWon[0], 0);
  EXPECT_FALSE(AllCampaignScenariosWon(state));
  // With no scenarios at all the answer is false, though a plain loop over none of them would find
  // nothing unwon.
  state.scenarioCount = 0;
  EXPECT_FALSE(AllCampaignScenariosWon(state));
  gIsCampaignGame = false;
}

TEST(CampaignState, TheBriefingOffersScenariosWhoseNeedsAreWon) {
  auto state = std::make_unique<campaignState>();
  InitCampaignState(*state);
  state->campaignId = 4;
  campaignFile file;
  file.kind = 4;
  file.scenarioCount = 7;
  file.scenarios.resize(7);
  const char* names[7] = {"a", "b", "c", "d", "", "", ""};
  // Each need is a bit mask of scenario indexes. 0x06 has bits 1 and 2 set, so scenario 3 opens
  // only when scenarios 1 and 2 are both won.
  const uint8_t needs[7] = {0, 0, 0, 0x06, 0, 0, 0};
  for (size_t i = 0; i < 7; ++i) {
    file.scenarios[i].entryName = names[i];
    file.scenarios[i].prerequisites = {needs[i]};
  }
  // A leftover mark on an unnamed place, which the call must clear, as it works out each place
  // anew.
  state->scenarioSelectable[6] = 1;
  MarkSelectableCampaignScenarios(*state, file);
  const uint8_t atStart[7] = {1, 1, 1, 0, 0, 0, 0};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(state->scenarioSelectable[i], atStart[i]) << i;
  for (int i = 4; i < 7; ++i) EXPECT_EQ(state->scenarioWon[4][i], 1) << "an unnamed place counts as won";
  state->scenarioWon[4][1] = 1;
  MarkSelectableCampaignScenarios(*state, file);
  EXPECT_EQ(state->scenarioSelectable[3], 0) << "scenario 2 is still needed";
  EXPECT_EQ(state->scenarioSelectable[1], 0) << "a won scenario is not offered again";
  // Now both bits of 0x06 are met, so scenario 3 is offered. Scenario 0 stays on offer because it
  // has no needs and is not yet won.
  state->scenarioWon[4][2] = 1;
  MarkSelectableCampaignScenarios(*state, file);
  const uint8_t later[7] = {1, 0, 0, 1, 0, 0, 0};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(state->scenarioSelectable[i], later[i]) << i;
}

}  // namespace

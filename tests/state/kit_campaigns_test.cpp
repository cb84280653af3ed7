// The data kit's campaign files: each of the seven is in the bitmap
// archive with its kind's headers, every named scenario needs the one
// before, its maps are the kit's campaign maps, and the first campaign's
// two scenarios are laid out as its process test plays them.
#include "game/state/campaign_file.h"
#include "game/state/campaign_state.h"
#include "game/state/map_cell.h"
#include "game/state/scenario_map.h"
#include "tests/state/state_fixtures.h"
#include "tools/datakit/scenario_builder.h"
#include "zanthe/byte_io.h"
#include "zanthe/compression.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace state_testing;

namespace {

// Reads the kit's campaigns through ReadCampaignFile and checks what that leaves behind: the
// global gCampaignFile and one packed map per named scenario at CampaignScenarioMapPath. The
// campaignId in the fixture's state picks the file, so it is set before a read. The map files lie
// outside the fixture and outlive a read, so they are removed between campaigns and after each
// test. The remaining checks compare those files with maps the data kit builds in memory, or look
// up the campaign texts.
class KitCampaigns : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure inside openKit returns only from openKit; the wrapper ends SetUp as well,
    // and the test body is then skipped.
    ASSERT_NO_FATAL_FAILURE(archive.openKit(true));
    state = std::make_unique<campaignState>();
    InitCampaignState(*state);
  }
  void TearDown() override {
    // Covers every slot, written or not: removing a file that does not exist just returns false.
    for (int i = 0; i < kMostCampaignScenarios; ++i) std::filesystem::remove(CampaignScenarioMapPath(i));
    archive.close();
  }
  // The map written for the scenario, unpacked.
  static std::vector<uint8_t> unpacked(const std::string& path) {
    std::vector<uint8_t> bytes;
    // ASSERT needs a void function, so a failed read is only recorded here and the caller still
    // compares whatever bytes holds.
    EXPECT_TRUE(gzipReadFile(path, bytes, size_t{64} << 20)) << path;
    return bytes;
  }
  static std::vector<uint8_t> kitMap(const std::string& name) {
    ByteWriter writer;
    // Written without packing, hence the comparison with unpacked() rather than with the raw file.
    datakit::BuildKitMap(name).write(writer);
    return writer.take();
  }

  SpriteArchive archive;
  std::unique_ptr<campaignState> state;
};

TEST_F(KitCampaigns, EveryCampaignHasItsKindsHeadersAndAChainOfScenarios) {
  // Indexed by campaign id, and not simply id + 1: id 2 is kind 6 and id 3 is kind 3.
  const int kinds[kCampaignCount] = {1, 2, 6, 3, 4, 5, 7};
  // How many leading scenarios are filled; later slots must have no entry name, no map size and no
  // file.
  const int named[kCampaignCount] = {3, 4, 3, 3, 3, 4, 3};
  for (int id = 0; id < kCampaignCount; ++id) {
    SCOPED_TRACE(CampaignFileName(id));
    state->campaignId = static_cast<int8_t>(id);
    // Campaign 1 writes four maps and campaign 2 three, so a leftover fourth file could pass for
    // one of campaign 2's.
    for (int i = 0; i < kMostCampaignScenarios; ++i) std::filesystem::remove(CampaignScenarioMapPath(i));
    int prerequisiteBytes = 0;
    ASSERT_TRUE(ReadCampaignFile(*state, &prerequisiteBytes, false, true));
    EXPECT_EQ(gCampaignFile.kind, kinds[id]);
    EXPECT_FALSE(gCampaignFile.name.empty());
    EXPECT_FALSE(gCampaignFile.description.empty());
    EXPECT_EQ(prerequisiteBytes, 1);
    ASSERT_EQ(gCampaignFile.scenarioCount, CampaignKind(kinds[id])->scenarioCount);
    for (int i = 0; i < gCampaignFile.scenarioCount; ++i) {
      const campaignFileScenario& scenario = gCampaignFile.scenarios[static_cast<size_t>(i)];
      EXPECT_EQ(!scenario.entryName.empty(), i < named[id]) << i;
      EXPECT_EQ(scenario.mapSize != 0, i < named[id]) << i;
      for (int other = 0; other < gCampaignFile.scenarioCount; ++other) {
        // Only the direct predecessor counts: with three named, Needs(1, 0) and Needs(2, 1) hold,
        // but Needs(2, 0) and Needs(3, 2) do not.
        EXPECT_EQ(gCampaignFile.Needs(i, other), i < named[id] && other == i - 1) << i << " " << other;
      }
      EXPECT_EQ(std::filesystem::exists(CampaignScenarioMapPath(i)), i < named[id]) << i;
    }
  }
}

TEST_F(KitCampaigns, TheFirstCampaignOpensOneStepFromItsTownAndCarriesIntoPlaceholders) {
  state->campaignId = 0;
  ASSERT_TRUE(ReadCampaignFile(*state, nullptr, false, true));
  EXPECT_EQ(unpacked(CampaignScenarioMapPath(0)), kitMap("campaign-first.qzm"));
  EXPECT_EQ(unpacked(CampaignScenarioMapPath(1)), kitMap("campaign-second.qzm"));

  const scenarioMap first = datakit::BuildKitMap("campaign-first.qzm");
  EXPECT_EQ(first.header.mapSize, 72);
  ASSERT_EQ(first.header.victory.kind, 6);
  bool heroThere = false;
  for (const scenarioObject& object : first.objects) {
    if (first.templates[object.templateIndex].kind != kObjectHero) continue;
    if (object.x == 64 && object.y == 57 && object.level == 0) heroThere = object.hero.owner == 0;
  }
  EXPECT_TRUE(heroThere);
  // One step may be diagonal: a town at 65, 56 passes, one at 66, 57 does not.
  EXPECT_LE(std::abs(first.header.victory.townX - 64), 1);
  EXPECT_LE(std::abs(first.header.victory.townY - 57), 1);

  const scenarioMap second = datakit::BuildKitMap("campaign-second.qzm");
  std::vector<int> numbers;
  for (const scenarioObject& object : second.objects) {
    if (first.templates.empty() || second.templates[object.templateIndex].kind != kObjectHeroPlaceholder) continue;
    // A placeholder's number is read from the experience field, and the numbers must come in
    // object order.
    if (object.hero.owner == 0) numbers.push_back(object.hero.experience);
  }
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(KitCampaigns, TheCampaignTextsNameTheKindsAndTheirRegions) {
  EXPECT_STREQ(CampaignKindName(1), "") << "nothing before the table is read";
  ASSERT_TRUE(LoadCampaignTexts());
  EXPECT_STREQ(CampaignKindName(0), "The Free Map");
  EXPECT_STREQ(CampaignKindName(7), "The Hidden Choir");
  // Each region is named: a land of its own, never its picture's stem.
  for (const auto& [kind, region] : {std::pair{0, 30}, std::pair{4, 6}, std::pair{7, 2}}) {
    const std::string text = CampaignRegionText(kind, region);
    // Searching back from position 0 can match only at the very start.
    EXPECT_EQ(text.rfind("The lands of ", 0), 0u) << text;
    EXPECT_GT(text.size(), std::string("The lands of ").size()) << text;
    EXPECT_EQ(text.find_first_of("0123456789"), std::string::npos) << text;
  }
  // Both results are held at once and compared by content, so two calls sharing one buffer would
  // fail here.
  EXPECT_STRNE(CampaignRegionText(4, 6), CampaignRegionText(4, 5));
  // Past the last region, and for unknown kinds, the answer is an empty string; a null pointer
  // would fail.
  EXPECT_STREQ(CampaignRegionText(7, 3), "");
  EXPECT_STREQ(CampaignRegionText(8, 0), "");
  EXPECT_STREQ(CampaignKindName(-1), "");
}

TEST_F(KitCampaigns, TheCampaignMapsAreNotAmongTheScenarios) {
  // BuildKitMap accepts the campaign maps by name, yet the list must leave them out.
  for (const std::string& name : datakit::KitMapNames()) EXPECT_EQ(name.find("campaign-"), std::string::npos) << name;
}

}  // namespace

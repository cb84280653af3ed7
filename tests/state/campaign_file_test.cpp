// Campaign files: the kind table, the record's bytes and its reader from
// the bitmap archive, the maps it writes for the scenario loader, and
// files that are damaged.
#include "game/resources/lod_file.h"
#include "game/resources/lod_writer.h"
#include "game/resources/resource_manager.h"
#include "game/state/campaign_file.h"
#include "game/state/campaign_state.h"
#include "tests/state/state_fixtures.h"
#include "tests/support/test_support.h"
#include "zanthe/byte_io.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace state_testing;

namespace {

// Checks campaign files from the raw record up to the map files written for the scenario loader.
// Test campaigns are built in memory and serialized; the record tests read those bytes directly,
// while the archive tests pack them into a bitmap archive inside a temporary installation and go
// through ReadCampaignFile. Map contents follow a pattern that starts at a different value for
// each scenario, so a swapped or shifted map is noticed. The archive tests work on process-wide
// paths, archives and the global gCampaignFile, which the fixture sets up and clears around each
// test.
std::vector<uint8_t> mapBytes(int scenario, size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(scenario * 31 + i);
  return bytes;
}

// A campaign of the kind whose named scenarios each hold a map of their
// own (scenario i: 40 + i bytes) and need the one before.
struct BuiltCampaign {
  campaignFile file;
  // Runs parallel to file.scenarios, with an empty entry for an unnamed scenario; each size must
  // equal that scenario's mapSize, since write takes both.
  std::vector<std::vector<uint8_t>> maps;
};

// The kind must be 0 to 7: CampaignKind gives null for others and its result is used unchecked
// here. The places from `named` up to the kind's scenario count stay unnamed, without a map.
BuiltCampaign buildCampaign(int kind, int named) {
  BuiltCampaign built;
  built.file.tag = 0x1234;
  built.file.kind = static_cast<int8_t>(kind);
  built.file.name = "Harrowing of the Fens";
  built.file.description = "Three marches north.";
  built.file.scenarioCount = CampaignKind(kind)->scenarioCount;
  for (int i = 0; i < built.file.scenarioCount; ++i) {
    campaignFileScenario scenario;
    scenario.prerequisites.assign(static_cast<size_t>(built.file.PrerequisiteBytes()), 0);
    if (i < named) {
      scenario.entryName = "Step " + std::to_string(i);
      built.maps.push_back(mapBytes(i, 40 + static_cast<size_t>(i)));
      scenario.mapSize = static_cast<int32_t>(built.maps.back().size());
      // Prerequisites are a bit mask, lowest bit first: scenario 3 needs scenario 2, which is bit
      // 2 of byte 0, while scenario 9 would need bit 0 of byte 1.
      if (i > 0) scenario.prerequisites[static_cast<size_t>(i - 1) / 8] |= static_cast<uint8_t>(1 << ((i - 1) % 8));
    } else {
      built.maps.emplace_back();
    }
    built.file.scenarios.push_back(scenario);
  }
  return built;
}

std::vector<uint8_t> bytesOf(const BuiltCampaign& built) {
  ByteWriter writer;
  built.file.write(writer, built.maps);
  EXPECT_TRUE(writer.ok());
  return writer.take();
}

TEST(CampaignKinds, TheTableGivesBackgroundsCountsAndRegions) {
  struct Row {
    int kind;
    const char* background;
    int count;
    int last;  // the last region's x, y, stem
    int lastY;
    const char* lastStem;
  };
  const Row rows[] = {
      {0, "FM_bg.pcx", 31, 441, 275, "FMBE"}, {1, "G1_bg.pcx", 3, 46, 159, "G1C"},
      {2, "G2_bg.pcx", 4, 152, 126, "G2D"},   {3, "G3_bg.pcx", 3, 132, 202, "G3C"},
      {4, "E1_bg.pcx", 7, 45, 163, "E1P4"},   {5, "E2_bg.pcx", 4, 93, 261, "E2C"},
      {6, "N1_bg.pcx", 3, 189, 202, "N1CD"},  {7, "S1_bg.pcx", 3, 183, 210, "S1B"},
  };
  for (const Row& row : rows) {
    const campaignKind* kind = CampaignKind(row.kind);
    ASSERT_NE(kind, nullptr);
    EXPECT_STREQ(kind->background, row.background);
    // Must stop the test on a mismatch, because the count is the index of the last region on the
    // next line.
    ASSERT_EQ(kind->scenarioCount, row.count);
    const campaignRegion& last = kind->regions[row.count - 1];
    EXPECT_EQ(last.x, row.last);
    EXPECT_EQ(last.y, row.lastY);
    EXPECT_STREQ(last.stem, row.lastStem);
  }
  EXPECT_STREQ(CampaignKind(0)->regions[25].stem, "FMAZ");
  EXPECT_EQ(CampaignKind(-1), nullptr);
  EXPECT_EQ(CampaignKind(8), nullptr);
}

TEST(CampaignFileRecord, AKindFourFileHasSevenHeadersAndOnePrerequisiteByte) {
  BuiltCampaign built = buildCampaign(4, 3);
  built.file.scenarios[3].entryName = "Both roads";
  // 0x06 sets bits 1 and 2, so scenario 3 needs both 1 and 2 but not 0, which the Needs checks
  // below confirm.
  built.file.scenarios[3].prerequisites = {0x06};
  built.maps[3] = mapBytes(3, 12);
  built.file.scenarios[3].mapSize = 12;
  const std::vector<uint8_t> bytes = bytesOf(built);
  // Tag, kind, the name and description with their lengths, seven headers.
  ASSERT_EQ(bytes[4], 4);
  campaignFile read;
  // Spans own nothing, so `bytes` has to outlive every use of these maps.
  std::vector<std::span<const uint8_t>> maps;
  ByteReader reader(bytes);
  ASSERT_TRUE(read.read(reader, &maps));
  EXPECT_TRUE(reader.atEnd());
  EXPECT_EQ(read.tag, 0x1234);
  EXPECT_EQ(read.name, "Harrowing of the Fens");
  EXPECT_EQ(read.description, "Three marches north.");
  EXPECT_EQ(read.scenarioCount, 7);
  EXPECT_EQ(read.PrerequisiteBytes(), 1);
  ASSERT_EQ(read.scenarios.size(), 7u);
  EXPECT_TRUE(read.Needs(3, 1));
  EXPECT_TRUE(read.Needs(3, 2));
  EXPECT_FALSE(read.Needs(3, 0));
  EXPECT_FALSE(read.Needs(3, 3));
  EXPECT_TRUE(read.Needs(1, 0));
  // Bit 40 would lie in a sixth prerequisite byte, but the record has one; an index past the mask
  // means not needed.
  EXPECT_FALSE(read.Needs(3, 40));
  ASSERT_EQ(maps.size(), 7u);
  EXPECT_EQ(std::vector<uint8_t>(maps[2].begin(), maps[2].end()), mapBytes(2, 42));
  EXPECT_EQ(std::vector<uint8_t>(maps[3].begin(), maps[3].end()), mapBytes(3, 12));
  // An unnamed header holds no map: none is read for it.
  EXPECT_TRUE(read.scenarios[5].entryName.empty());
  EXPECT_EQ(read.scenarios[5].mapSize, 0);
  EXPECT_TRUE(maps[5].empty());
  ByteWriter again;
  read.write(again, std::vector<std::vector<uint8_t>>{built.maps});
  EXPECT_EQ(again.take(), bytes);
}

TEST(CampaignFileRecord, DamagedFilesAreRefusedAndChangeNothing) {
  const std::vector<uint8_t> good = bytesOf(buildCampaign(1, 3));
  // The offsets follow from the texts in buildCampaign and must change with them. Tag and kind
  // take 4 + 1 bytes, so the name's length is at 5; its 4 bytes and the 21 of the name put the
  // description's length at 30; 4 + 20 more put the first header at 54. That header opens with a
  // 4-byte length and the 6 characters of "Step 0", so the map size is at 64.
  const size_t nameLength = 5;
  const size_t descriptionLength = 9 + 21;
  const size_t firstHeader = descriptionLength + 4 + 20;
  const size_t firstMapSize = firstHeader + 4 + 6;
  struct Damage {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  auto patched = [&](size_t at, std::vector<uint8_t> value) {
    std::vector<uint8_t> bytes = good;
    for (size_t i = 0; i < value.size(); ++i) bytes[at + i] = value[i];
    return bytes;
  };
  const Damage cases[] = {
      {"kind 8", patched(4, {8})},
      {"kind -1", patched(4, {0xFF})},
      {"a name longer than the file", patched(nameLength, {0xFF, 0xFF, 0, 0})},
      {"a negative name length", patched(nameLength, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"a description longer than the file", patched(descriptionLength, {0, 0, 1, 0})},
      {"a negative map size", patched(firstMapSize, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"a map longer than the file", patched(firstMapSize, {0, 0, 0, 1})},
      {"cut in a header", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(firstHeader + 3))},
      {"cut in the last map", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"empty", {}},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    campaignFile read;
    // A marker that must survive: a failed read leaves the target as it was.
    read.name = "before";
    std::vector<std::span<const uint8_t>> maps;
    ByteReader reader(c.bytes);
    EXPECT_FALSE(read.read(reader, &maps));
    EXPECT_EQ(read.name, "before");
  }
  // Without its maps the headers alone are read.
  std::vector<uint8_t> headersOnly(good.begin(), good.end() - 1);
  // The missing byte belongs to the last map, the same cut that was refused above when the maps
  // were asked for.
  campaignFile read;
  ByteReader reader(headersOnly);
  EXPECT_TRUE(read.read(reader));
}

// An installation whose bitmap archive holds the given campaign files,
// and a home whose folders' names have capitals.
class CampaignArchive : public ::testing::Test {
 protected:
  // Each test has fresh temporary folders, so the environment is changed and the old state reset
  // before zanthe_initpaths works out the paths.
  void SetUp() override {
    home_ = root_.file("Home Of Players");
    std::filesystem::create_directories(home_);
    setenv("HOME", home_.c_str(), 1);
    setenv("VALDREMOOR_DATA", install_.path().c_str(), 1);
    zanthe_resetstate();
    zanthe_setgamename("ValdreMoor");
    zanthe_initpaths("state_tests");
    state_ = std::make_unique<campaignState>();
    InitCampaignState(*state_);
  }
  // The archive and the campaign are globals; left open or filled, they would carry over into the
  // next test.
  void TearDown() override {
    ResourceManager::Shutdown();
    gBitmapArchive.LodClose();
    gCampaignFile = campaignFile{};
  }
  void open(const std::map<std::string, std::vector<uint8_t>>& entries) {
    LodWriter bitmaps;
    for (const auto& [name, bytes] : entries) ASSERT_TRUE(bitmaps.Add(name, LodEntry::kTypeData, bytes, true));
    std::filesystem::create_directories(install_.file("data"));
    ASSERT_TRUE(bitmaps.WriteFile(install_.file("data/qzbitmap.lod")));
    ResourceManager::SetResourcePath("data/");
    ASSERT_TRUE(ResourceManager::OpenArchives(false, true));
  }
  std::string mapsFolder() const { return std::string(zanthe_getprefpath()) + "/maps"; }
  std::vector<std::string> mapsFiles() const {
    std::vector<std::string> names;
    // The folder may not exist when nothing was written, and iterating a missing directory would
    // throw.
    if (!std::filesystem::exists(mapsFolder())) return names;
    for (const auto& entry : std::filesystem::directory_iterator(mapsFolder())) {
      names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting allows comparison with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::vector<uint8_t> contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  testing_support::TempDir root_;
  testing_support::TempDir install_;
  std::string home_;
  std::unique_ptr<campaignState> state_;
};

TEST_F(CampaignArchive, EveryMapGoesToItsNumberedFileInAPreferencesFolderWithCapitals) {
  const BuiltCampaign built = buildCampaign(2, 3);  // four places, three scenarios
  open({{"Good2.qzc", bytesOf(built)}});
  ASSERT_NE(std::string(zanthe_getprefpath()).find("ValdreMoor"), std::string::npos);
  // Campaign ids count from 0 while the file names count from 1: id 1 reads Good2.qzc.
  state_->campaignId = 1;
  // The name in the record plays no part: the table's file is read.
  std::strcpy(state_->campaignFileName, "../../elsewhere.qzc");
  int prerequisiteBytes = -1;
  // With the third argument false every named scenario's map is written; the fourth place is
  // unnamed, so no camp03.tmp appears. With true, as in the next test, only the map of
  // scenarioIndex is written.
  ASSERT_TRUE(ReadCampaignFile(*state_, &prerequisiteBytes, false, true));
  EXPECT_EQ(prerequisiteBytes, 1);
  EXPECT_EQ(gCampaignFile.name, "Harrowing of the Fens");
  EXPECT_EQ(gCampaignFile.scenarioCount, 4);
  EXPECT_EQ(mapsFiles(), (std::vector<std::string>{"camp00.tmp", "camp01.tmp", "camp02.tmp"}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(contents(CampaignScenarioMapPath(i)), built.maps[static_cast<size_t>(i)]);
  EXPECT_EQ(CampaignScenarioMapPath(2), mapsFolder() + "/camp02.tmp");
}

TEST_F(CampaignArchive, OnlyTheCurrentMapGoesToCampaignTmp) {
  const BuiltCampaign built = buildCampaign(1, 3);
  open({{"Good1.qzc", bytesOf(built)}});
  state_->campaignId = 0;
  state_->scenarioIndex = 2;
  ASSERT_TRUE(ReadCampaignFile(*state_, nullptr, true, true));
  EXPECT_EQ(mapsFiles(), std::vector<std::string>{"campaign.tmp"});
  EXPECT_EQ(contents(CampaignCurrentMapPath()), built.maps[2]);
  // The name alone writes nothing.
  std::filesystem::remove(CampaignCurrentMapPath());
  EXPECT_EQ(GetCampaignName(*state_), "Harrowing of the Fens");
  EXPECT_TRUE(mapsFiles().empty());
}

TEST_F(CampaignArchive, AMissingOrDamagedFileGivesAnEmptyCampaign) {
  std::vector<uint8_t> damaged = bytesOf(buildCampaign(1, 3));
  damaged[4] = 9;
  open({{"Good1.qzc", damaged}});
  // Stale content to be cleared: unlike the record's own read, a failed ReadCampaignFile empties
  // the global campaign and sets the prerequisite byte count to 0.
  gCampaignFile.name = "earlier";
  state_->campaignId = 0;
  testing::internal::CaptureStderr();
  int prerequisiteBytes = -1;
  EXPECT_FALSE(ReadCampaignFile(*state_, &prerequisiteBytes, false, true));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Good1.qzc"), std::string::npos) << said;
  EXPECT_EQ(prerequisiteBytes, 0);
  EXPECT_TRUE(gCampaignFile.name.empty());
  EXPECT_TRUE(gCampaignFile.scenarios.empty());
  EXPECT_TRUE(mapsFiles().empty());
  // Without its table the campaign texts stay as they were.
  EXPECT_FALSE(LoadCampaignTexts());
  EXPECT_STREQ(CampaignKindName(1), "");
  // No file for campaign 3, and no campaign 7 at all.
  for (int campaign : {3, 7, -1}) {
    // A missing file and an id outside the table end alike, with a failed read and an empty name.
    state_->campaignId = static_cast<int8_t>(campaign);
    EXPECT_FALSE(ReadCampaignFile(*state_, nullptr, false, true));
    EXPECT_EQ(GetCampaignName(*state_), "");
  }
}

}  // namespace

// The kit's campaigns: each of the seven campaign table's files with its
// kind's scenario headers, every named scenario needing the one before,
// and maps on which the colour the campaign's rules make human may be
// human.
#include "tools/datakit/campaign_files.h"

#include "game/state/campaign_file.h"
#include "game/state/campaign_state.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/lod_archives.h"
#include "tools/datakit/scenario_builder.h"
#include "zanthe/byte_io.h"
#include "zanthe/file_io.h"

#include <filesystem>
#include <stdexcept>

namespace datakit {

namespace {

// Turns a table of seven campaigns into finished campaign files and adds them to the bitmap
// archive. For each row, BuildKitCampaigns takes the scenario count from the campaign's kind,
// gives the leading named scenarios a title and a packed map, and writes the rest without either.
// Each map passes through one scratch file that is written, read back and removed, so two builds
// must not share a scratch folder at the same time. Failures surface as exceptions, not as return
// values.
struct KitCampaign {
  // Passed to CampaignKind, and not the same as the campaign id: id 2 has kind 6, for instance.
  int kind;
  const char* name;
  const char* description;
  // The maps list must hold at least this many entries, because the build loop indexes it by
  // scenario number.
  int named;                       // scenarios with a name, from the first
  std::vector<const char*> maps;   // per named scenario
};

// Campaign ids 0-6 in order.
const KitCampaign kCampaigns[] = {
    {1, "Dawn of the Lanterns", "The river lords call their banners against the marsh raiders.", 3,
     {"campaign-first.qzm", "campaign-second.qzm", "test.qzm"}},
    {2, "The Salt Crown", "Four keeps stand between the coast and the crown of salt.", 4,
     {"test.qzm", "test.qzm", "test.qzm", "test.qzm"}},
    {6, "Between Two Fires", "A free company sells its swords to both banks of the river.", 3,
     {"test.qzm", "campaign-eight.qzm", "campaign-eight.qzm"}},
    {3, "Last Watch", "The watchers of the pass hold the road one winter more.", 3,
     {"test.qzm", "test.qzm", "test.qzm"}},
    {4, "Ash Harvest", "The ash lords gather the harvest of the burned valleys.", 3,
     {"campaign-eight.qzm", "campaign-eight.qzm", "campaign-eight.qzm"}},
    {5, "Iron Tithe", "The tithe of iron is due, and the mountain towns refuse it.", 4,
     {"campaign-eight.qzm", "campaign-eight.qzm", "campaign-eight.qzm", "campaign-eight.qzm"}},
    {7, "The Hidden Choir", "Under the old temple a choir sings for the last map.", 3,
     {"campaign-eight.qzm", "campaign-eight.qzm", "campaign-eight.qzm"}},
};

const char* const kScenarioWords[] = {"First", "Second", "Third", "Fourth", "Fifth", "Sixth", "Seventh"};

std::vector<uint8_t> packedMap(const std::string& mapName, const std::string& scratch) {
  std::string error;
  if (!WriteScenarioFile(scratch, BuildKitMap(mapName), &error)) throw std::runtime_error(error);
  std::vector<uint8_t> bytes;
  if (!readWholeFile(scratch, bytes, size_t{64} << 20, &error)) throw std::runtime_error(error);
  std::filesystem::remove(scratch);
  return bytes;
}

}  // namespace

// The id wraps round the table, so 7 gives campaign 0 again; a negative id would stay negative and
// must not be passed.
std::string KitCampaignName(int id) { return kCampaigns[id % kCampaignCount].name; }
std::string KitCampaignDescription(int id) { return kCampaigns[id % kCampaignCount].description; }
int KitCampaignNamedScenarios(int id) { return kCampaigns[id % kCampaignCount].named; }
// Campaign 1 with scenario 2 gives "Third of The Salt Crown".
std::string KitCampaignScenarioName(int id, int scenario) {
  return std::string(kScenarioWords[scenario % 7]) + " of " + KitCampaignName(id);
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildKitCampaigns(const std::string& scratchFolder) {
  const std::string scratch = scratchFolder + "/campaign-map.scratch";
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  for (int id = 0; id < kCampaignCount; ++id) {
    const KitCampaign& spec = kCampaigns[id];
    campaignFile file;
    file.tag = 0x43414D50;
    file.kind = static_cast<int8_t>(spec.kind);
    file.name = spec.name;
    file.description = spec.description;
    // This count may be larger than the number of named scenarios; the loop below still writes a
    // header for each one.
    file.scenarioCount = CampaignKind(spec.kind)->scenarioCount;
    std::vector<std::vector<uint8_t>> maps;
    for (int i = 0; i < file.scenarioCount; ++i) {
      campaignFileScenario scenario;
      scenario.prerequisites.assign(static_cast<size_t>(file.PrerequisiteBytes()), 0);
      std::vector<uint8_t> map;
      if (i < spec.named) {
        scenario.entryName = KitCampaignScenarioName(id, i);
        map = packedMap(spec.maps[static_cast<size_t>(i)], scratch);
        scenario.mapSize = static_cast<int32_t>(map.size());
        // The prerequisites are a bit set with one bit per scenario, eight to a byte. Scenario 3
        // sets bit 2 of byte 0, the value 4, and so needs scenario 2; scenario 0 needs nothing.
        if (i > 0) scenario.prerequisites[static_cast<size_t>(i - 1) / 8] |= static_cast<uint8_t>(1 << ((i - 1) % 8));
      }
      // Unnamed scenarios add an empty map too, so that maps and scenarios keep matching indexes.
      maps.push_back(std::move(map));
      file.scenarios.push_back(std::move(scenario));
    }
    ByteWriter writer;
    file.write(writer, maps);
    if (!writer.ok()) throw std::runtime_error(std::string(CampaignFileName(id)) + ": the campaign does not fit");
    files.emplace_back(CampaignFileName(id), writer.take());
  }
  return files;
}

namespace {

void addCampaignFiles(Kit& kit) {
  // The kit's root doubles as the scratch folder, so it has to exist before the first map is
  // written.
  std::filesystem::create_directories(kit.root);
  for (const auto& [name, bytes] : BuildKitCampaigns(kit.root.string())) addEntry(bitmapArchive(), name, bytes);
}
DATAKIT_STEP(520, addCampaignFiles);

}  // namespace

}  // namespace datakit

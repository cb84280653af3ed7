// The campaign kinds, the campaign file's record and its reader.
#include "game/state/campaign_file.h"

#include "game/resources/resource_manager.h"
#include "game/resources/text_resource.h"
#include "game/shell/format.h"
#include "game/state/campaign_state.h"
#include "zanthe/byte_io.h"
#include "zanthe/file_io.h"
#include "zanthe/zanthe.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>

// Reads campaign files into this one shared record and looks after the texts and map files that go
// with them. ReadCampaignFile fetches the file from the archive, has campaignFile::read check and
// parse it, and then, if asked, writes the embedded maps to the preferences folder. The scenario
// count is not stored in the file; it comes from the kind table. LoadCampaignTexts follows the
// same table. MarkSelectableCampaignScenarios works from a record already read, and
// GetCampaignName replaces the shared one.
campaignFile gCampaignFile;

namespace {

constexpr campaignRegion kFreeMapRegions[] = {
    {195, 28, "FMAA"},  {162, 46, "FMAB"},  {207, 155, "FMAC"}, {314, 259, "FMAD"}, {177, 192, "FMAE"},
    {205, 213, "FMAF"}, {191, 232, "FMAG"}, {226, 245, "FMAH"}, {238, 278, "FMAI"}, {256, 250, "FMAJ"},
    {264, 275, "FMAK"}, {266, 283, "FMAL"}, {299, 294, "FMAM"}, {285, 294, "FMAN"}, {198, 279, "FMAO"},
    {240, 295, "FMAP"}, {284, 302, "FMAQ"}, {294, 376, "FMAR"}, {211, 371, "FMAS"}, {239, 366, "FMAT"},
    {204, 313, "FMAU"}, {117, 184, "FMAV"}, {129, 322, "FMAW"}, {52, 263, "FMAX"},  {92, 295, "FMAY"},
    {42, 213, "FMAZ"},  {104, 311, "FMBA"}, {117, 362, "FMBB"}, {257, 457, "FMBC"}, {349, 307, "FMBD"},
    {441, 275, "FMBE"},
};
constexpr campaignRegion kGood1Regions[] = {{59, 310, "G1A"}, {139, 306, "G1B"}, {46, 159, "G1C"}};
constexpr campaignRegion kGood2Regions[] = {{57, 90, "G2A"}, {317, 49, "G2B"}, {55, 378, "G2C"}, {152, 126, "G2D"}};
constexpr campaignRegion kGood3Regions[] = {{290, 376, "G3A"}, {61, 147, "G3B"}, {132, 202, "G3C"}};
constexpr campaignRegion kEvil1Regions[] = {{271, 332, "E1A"}, {139, 113, "E1B"}, {27, 70, "E1C"},
                                            {257, 127, "E1P1"}, {58, 314, "E1P2"}, {138, 310, "E1P3"},
                                            {45, 163, "E1P4"}};
// Entries are found by position, and their order is not alphabetical: E2D stands before E2C here,
// as S1C does before S1B below.
constexpr campaignRegion kEvil2Regions[] = {{132, 202, "E2A"}, {61, 145, "E2B"}, {219, 307, "E2D"}, {93, 261, "E2C"}};
constexpr campaignRegion kNeutral1Regions[] = {{43, 94, "N1A"}, {310, 290, "N1B"}, {189, 202, "N1CD"}};
constexpr campaignRegion kSecret1Regions[] = {{264, 199, "S1A"}, {83, 152, "S1C"}, {183, 210, "S1B"}};

// Indexed by the kind byte of the campaign file. The number beside each region list must equal its
// length: read() takes that many scenario records and LoadCampaignTexts that many lines, so a
// wrong count would shift what follows.
constexpr campaignKind kKinds[kCampaignKindCount] = {
    {"FM_bg.pcx", 31, kFreeMapRegions}, {"G1_bg.pcx", 3, kGood1Regions},    {"G2_bg.pcx", 4, kGood2Regions},
    {"G3_bg.pcx", 3, kGood3Regions},    {"E1_bg.pcx", 7, kEvil1Regions},    {"E2_bg.pcx", 4, kEvil2Regions},
    {"N1_bg.pcx", 3, kNeutral1Regions}, {"S1_bg.pcx", 3, kSecret1Regions},
};

// A 32-bit length and that many bytes, the length checked against the
// bytes left.
std::string readText(ByteReader& reader) { return reader.string32(reader.remaining()); }

void report(const char* fileName, const char* what) {
  std::fprintf(stderr, "%s: %s\n", fileName, what);
  std::fflush(stderr);
}

bool ensureMapsFolder() {
  const std::string folder = zanthe_getpreffile("maps");
  // A folder left from an earlier run counts as success.
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

const campaignKind* CampaignKind(int kind) { return kind >= 0 && kind < kCampaignKindCount ? &kKinds[kind] : nullptr; }

namespace {

// The texts "camptext.txt" gives the kinds and their regions, kept for the
// run.
struct KindTexts {
  std::string name;
  std::vector<std::string> regions;
};
// Empty until LoadCampaignTexts succeeds; until then the two lookups below answer an empty text.
std::vector<KindTexts> gKindTexts;

}  // namespace

bool LoadCampaignTexts() {
  TTextResource* table = ResourceManager::GetTextResource("camptext.txt");
  if (!table) return false;
  const int count = table->GetLineCount();
  // A line past the end reads as empty, so a short table gives empty texts instead of a failure.
  const auto line = [&](int index) -> std::string {
    const char* text = index >= 0 && index < count ? table->GetLine(index) : nullptr;
    return text ? text : "";
  };
  std::vector<KindTexts> texts(kCampaignKindCount);
  int next = 1;
  for (KindTexts& kind : texts) kind.name = line(next++);
  for (int kind = 0; kind < kCampaignKindCount; ++kind) {
    while (next < count && line(next).empty()) ++next;
    // The heading is the first line that is not blank, and it is stepped over without being kept.
    ++next;  // the kind's heading
    for (int i = 0; i < kKinds[kind].scenarioCount; ++i) texts[static_cast<size_t>(kind)].regions.push_back(line(next++));
  }
  // Can be released here because the lines were copied into strings. The shared texts are replaced
  // only after the whole table is read, so a missing table leaves the earlier ones.
  ResourceManager::Release(table);
  gKindTexts = std::move(texts);
  return true;
}

// The pointer belongs to gKindTexts and holds only until the texts are loaded again.
const char* CampaignKindName(int kind) {
  return kind >= 0 && kind < static_cast<int>(gKindTexts.size()) ? gKindTexts[static_cast<size_t>(kind)].name.c_str()
                                                                  : "";
}

const char* CampaignRegionText(int kind, int scenario) {
  if (kind < 0 || kind >= static_cast<int>(gKindTexts.size())) return "";
  const std::vector<std::string>& regions = gKindTexts[static_cast<size_t>(kind)].regions;
  return scenario >= 0 && scenario < static_cast<int>(regions.size()) ? regions[static_cast<size_t>(scenario)].c_str()
                                                                      : "";
}

// One bit per scenario, lowest bit first: scenario 10 is bit 2 of byte 1. A scenario outside the
// record, or a bit past the stored bytes, counts as not needed.
bool campaignFile::Needs(int scenario, int other) const {
  if (scenario < 0 || scenario >= static_cast<int>(scenarios.size()) || other < 0) return false;
  const std::vector<uint8_t>& bits = scenarios[static_cast<size_t>(scenario)].prerequisites;
  const size_t byte = static_cast<size_t>(other) / 8;
  return byte < bits.size() && (bits[byte] >> (other % 8) & 1) != 0;
}

// Parses into a local record and hands it over at the very end, so on failure both this record and
// the maps stay as they were. The views point into the reader's bytes and copy nothing, so those
// bytes must outlive them. Without maps the data after the scenario records is not looked at.
bool campaignFile::read(ByteReader& reader, std::vector<std::span<const uint8_t>>* maps) {
  campaignFile loaded;
  loaded.tag = reader.i32();
  loaded.kind = reader.i8();
  loaded.name = readText(reader);
  loaded.description = readText(reader);
  const campaignKind* row = CampaignKind(loaded.kind);
  // The kind has to be known before going on, since it decides how many scenario records follow.
  if (!reader.ok() || !row) {
    reader.fail();
    return false;
  }
  loaded.scenarioCount = row->scenarioCount;
  const size_t prerequisiteBytes = static_cast<size_t>(loaded.PrerequisiteBytes());
  loaded.scenarios.resize(static_cast<size_t>(loaded.scenarioCount));
  for (campaignFileScenario& scenario : loaded.scenarios) {
    scenario.entryName = readText(reader);
    scenario.mapSize = reader.i32();
    scenario.prerequisites.resize(prerequisiteBytes);
    reader.bytes(scenario.prerequisites.data(), prerequisiteBytes);
    // A negative size is refused here, because the later cast to size_t would turn it into a huge
    // number.
    if (!reader.ok() || scenario.mapSize < 0) {
      reader.fail();
      return false;
    }
  }
  std::vector<std::span<const uint8_t>> views;
  if (maps) {
    for (const campaignFileScenario& scenario : loaded.scenarios) {
      const size_t size = static_cast<size_t>(scenario.mapSize);
      if (size > reader.remaining()) {
        reader.fail();
        return false;
      }
      // A scenario of size 0 adds an empty view, which keeps maps[i] in step with scenarios[i].
      views.push_back(reader.take(size));
    }
    if (!reader.ok()) return false;
    *maps = std::move(views);
  }
  *this = std::move(loaded);
  return true;
}

// Writes the layout read() expects: the header, the scenario records, then the maps in the same
// order. A mismatch marks the writer as failed but does not stop the writing, so the caller has to
// check the writer afterwards.
void campaignFile::write(ByteWriter& writer, std::span<const std::vector<uint8_t>> maps) const {
  writer.i32(tag);
  writer.i8(kind);
  writer.string32(name);
  writer.string32(description);
  const size_t prerequisiteBytes = static_cast<size_t>(PrerequisiteBytes());
  if (scenarios.size() != static_cast<size_t>(scenarioCount)) writer.fail();
  for (const campaignFileScenario& scenario : scenarios) {
    writer.string32(scenario.entryName);
    writer.i32(scenario.mapSize);
    if (scenario.prerequisites.size() != prerequisiteBytes) writer.fail();
    for (size_t i = 0; i < prerequisiteBytes; ++i) {
      // Missing bytes are written as 0, so the record keeps its fixed width even after a failure
      // was marked.
      writer.u8(i < scenario.prerequisites.size() ? scenario.prerequisites[i] : 0);
    }
  }
  for (size_t i = 0; i < scenarios.size(); ++i) {
    if (scenarios[i].mapSize == 0) continue;
    // The map's length must equal the size written in its scenario record, as the reader uses that
    // size to find where the next map begins.
    if (i >= maps.size() || maps[i].size() != static_cast<size_t>(scenarios[i].mapSize)) {
      writer.fail();
      continue;
    }
    writer.bytes(maps[i]);
  }
}

std::string CampaignScenarioMapPath(int scenario) {
  // Two digits at least: scenario 3 gives maps/camp03.tmp.
  return zanthe_getpreffile(FormatString("maps/camp%02d.tmp", scenario));
}

std::string CampaignCurrentMapPath() { return zanthe_getpreffile(std::string("maps/") + kCampaignCurrentMapName); }

// Clears the shared record first, so after a failure it is empty and not that of another campaign.
// True means the record was read; it does not promise that the maps were written.
bool ReadCampaignFile(const campaignState& state, int* prerequisiteBytes, bool onlyCurrent, bool extractMaps) {
  gCampaignFile = campaignFile{};
  if (prerequisiteBytes) *prerequisiteBytes = 0;
  // The file is the campaign table's, whatever name a saved game holds.
  const char* fileName = CampaignFileName(state.campaignId);
  if (!fileName) return false;
  std::vector<uint8_t> bytes;
  if (!ResourceManager::ReadBitmapArchiveEntry(fileName, bytes)) return false;
  // The map views taken below point into this buffer, which therefore has to live until the maps
  // are written.
  ByteReader reader(bytes);
  std::vector<std::span<const uint8_t>> maps;
  campaignFile read;
  if (!read.read(reader, extractMaps ? &maps : nullptr)) {
    report(fileName, "damaged campaign file");
    return false;
  }
  gCampaignFile = std::move(read);
  if (prerequisiteBytes) *prerequisiteBytes = gCampaignFile.PrerequisiteBytes();
  if (!extractMaps) return true;
  // A map that cannot be written is left out; the briefing then finds no
  // file for it.
  if (!ensureMapsFolder()) return true;
  for (size_t i = 0; i < maps.size(); ++i) {
    if (maps[i].empty()) continue;
    const int scenario = static_cast<int>(i);
    if (onlyCurrent && scenario != state.scenarioIndex) continue;
    // With onlyCurrent the one map goes under a fixed name, whatever its scenario number;
    // otherwise each scenario has its own file.
    const std::string path = onlyCurrent ? CampaignCurrentMapPath() : CampaignScenarioMapPath(scenario);
    writeFileAtomically(path, maps[i]);
  }
  return true;
}

// Works out afresh which scenarios can be chosen: those not yet won whose needed scenarios are
// won. Besides the selectable marks it can change the won marks. A campaign id outside the table
// changes nothing.
void MarkSelectableCampaignScenarios(campaignState& state, const campaignFile& file) {
  const int c = state.campaignId;
  if (c < 0 || c >= campaignState::kCampaigns) return;
  std::memset(state.scenarioSelectable, 0, sizeof state.scenarioSelectable);
  const int count = std::min<int>(file.scenarioCount, campaignState::kScenarios);
  for (int i = 0; i < count; ++i) {
    if (file.scenarios[static_cast<size_t>(i)].entryName.empty()) {
      // A scenario without a map name cannot be played. Counted as won, it is not offered, and a
      // later scenario that needs it is not held back by it.
      state.scenarioWon[c][i] = 1;
      continue;
    }
    if (state.scenarioWon[c][i]) continue;
    bool open = true;
    // Stops at the first needed scenario not yet won. If scenario 2 needs 0 and 1 and only 0 is
    // won, it stays closed.
    for (int other = 0; other < count && open; ++other) open = !file.Needs(i, other) || state.scenarioWon[c][other];
    state.scenarioSelectable[i] = open ? 1 : 0;
  }
}

std::string GetCampaignName(const campaignState& state) {
  // Replaces the shared record as a side effect, without writing maps. The result is not tested
  // because a failed read leaves the name empty.
  ReadCampaignFile(state, nullptr, false, false);
  return gCampaignFile.name;
}

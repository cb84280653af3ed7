// Campaign files (".qzc", entries of the bitmap archive): the campaign's
// name, description, scenarios with their prerequisites and embedded maps;
// the built-in table of campaign kinds (the briefing's background, scenario
// count and regions); the reader that fills the process-wide record and
// writes the maps out for the scenario loader.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class ByteReader;
class ByteWriter;
struct campaignState;

inline constexpr int kCampaignKindCount = 8;
inline constexpr int kMostCampaignScenarios = 32;

// One scenario's place on a kind's briefing map: its position and the
// stem of its three pictures ("_en", "_se", "_co").
struct campaignRegion {
  int x = 0;
  int y = 0;
  const char* stem = "";
};

struct campaignKind {
  const char* background;
  int scenarioCount;
  const campaignRegion* regions;  // scenarioCount of them
};

// The kind's row; nullptr outside 0-7.
const campaignKind* CampaignKind(int kind);

// Reads "camptext.txt" once: after a skipped first line, the names of
// kinds 0-7; then for each kind, past empty lines and a heading, one text
// for each of its regions. False, with nothing changed, without the table.
bool LoadCampaignTexts();
// The kind's name and its region's text ("" until loaded or outside the
// table).
const char* CampaignKindName(int kind);
const char* CampaignRegionText(int kind, int scenario);

struct campaignFileScenario {
  std::string entryName;  // empty: the position holds no scenario
  int32_t mapSize = 0;    // 0: no embedded map
  std::vector<uint8_t> prerequisites;  // bit k of byte j: scenario 8j + k
};

// A campaign file, little-endian: a 32-bit tag, the kind byte, the name
// and the description (32-bit length and bytes), then one header per
// scenario of the kind (entry name, 32-bit map size, (count + 7) / 8
// prerequisite bytes), then the maps of the scenarios with a map size, in
// order.
struct campaignFile {
  int32_t tag = 0;
  int8_t kind = 0;
  std::string name;
  std::string description;
  int scenarioCount = 0;  // from the kind table
  std::vector<campaignFileScenario> scenarios;

  // Bytes of the prerequisite sets.
  int PrerequisiteBytes() const { return (scenarioCount + 7) / 8; }
  // Whether scenario needs scenario other won first.
  bool Needs(int scenario, int other) const;

  // Reads the headers; with maps, also every embedded map (as views into
  // the reader's bytes, an empty view for a scenario without one). Every
  // length is checked against the bytes left and the kind against the
  // table; false (the record unchanged) for a damaged file.
  bool read(ByteReader& reader, std::vector<std::span<const uint8_t>>* maps = nullptr);
  // The headers, then maps[i] for each scenario whose map size is not 0
  // (the map sizes must match the maps given).
  void write(ByteWriter& writer, std::span<const std::vector<uint8_t>> maps) const;
};

// The campaign file read last.
extern campaignFile gCampaignFile;

// Reads the file of the state's campaign (the campaign table's file of
// campaignId; never a name taken from the record) from the bitmap archive
// into gCampaignFile and stores its prerequisite byte count. With
// extractMaps, also writes the maps into "maps" of the preferences folder
// (made when missing): every map as "camp%02d.tmp", or with onlyCurrent
// only the current scenario's, as "campaign.tmp". A missing or damaged file
// leaves an empty campaign (and, when damaged, a line on standard error):
// false.
bool ReadCampaignFile(const campaignState& state, int* prerequisiteBytes, bool onlyCurrent, bool extractMaps);
// What the briefing offers: a scenario without a name counts as won; the
// others may be chosen once every scenario they need is won (and are not
// won themselves).
void MarkSelectableCampaignScenarios(campaignState& state, const campaignFile& file);
// The name of the state's campaign, read without its maps.
std::string GetCampaignName(const campaignState& state);

// Where the campaign's maps go: "maps/camp%02d.tmp" and "maps/campaign.tmp"
// in the preferences folder.
std::string CampaignScenarioMapPath(int scenario);
std::string CampaignCurrentMapPath();
inline constexpr const char* kCampaignCurrentMapName = "campaign.tmp";

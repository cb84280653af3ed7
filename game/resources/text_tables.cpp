// The loaders of the global text tables.
#include "game/resources/text_tables.h"

#include "game/resources/resource_manager.h"
#include "game/resources/text_resource.h"
#include "game/shell/seam.h"

#include <cctype>
#include <string_view>

// Loads the global text tables by pointing arrays at strings inside cached archive entries,
// without copying them. Each loader fetches its entry through loadText or loadSheet, which look up
// the smallest acceptable size in kTextTableFiles, and then stores line or cell pointers by fixed
// offsets. The entries therefore have to outlive every use of the arrays. The morale and luck
// texts come from no entry of their own: LoadArrayText derives them from gArrayText once that is
// filled. The general texts stay in their resource and are read through GetGeneralText.
TTextResource* gGeneralText = nullptr;
const char* gCampaignButtonText[67];
const char* gMineEventText[8];
const char* gRegionText[23];
const char* gCampaignHighScoreText[2][11][4];
const char* gTerrainNames[10];
const char* gObjectNames[165];
const char* gResourceNames[8];
const char* gMineNames[8];
const char* gPlayerColorNames[8];
const char* gPrimarySkillNames[4];
const char* gSkillLevelNames[6];
std::vector<HelpTextPair> gHelpText[kHelpSectionCount];
NeutralBuildingText gNeutralBuildingText;
SpecialBuildingText gSpecialBuildingText;
DwellingText gDwellingText;
const char* gTownNames[8][16];
const char* gHeroBiographies[130];
const char* gCastleInfoText[7];
const char* gTavernInfoText[8];
const char* gHallInfoText[10];
const char* gTownCommandText[35];
const char* gOverviewText[16];
const char* gHeroScreenText[33];
const char* gCampaignDialogText[24];
const char* gCreditsText[2];
const char* gVictoryTexts[12];
const char* gTurnDurationNames[11];
const char* gLossTexts[4];
const char* gArrayText[kArrayTextEntries];
const char* gHeroMoraleTexts[kHeroMoraleTextCount];
const char* gHeroLuckTexts[kHeroLuckTextCount];
MoraleLuckTexts gMoraleLuckTexts;
void (*gResetHighScoreTables)() = nullptr;

// The general texts reach up to line 709 (the save window's "no space").
constexpr int kGeneralTextLines = 710;

const std::vector<TextTableInfo> kTextTableFiles = {
    {"genrltxt.txt", false, kGeneralTextLines, LoadGeneralText},
    {"campbttn.txt", false, 68, LoadCampaignButtonText},
    {"mineevnt.txt", false, 8, LoadMineEventText},
    {"regions.txt", true, 24, LoadRegionText},
    {"CampHigh.txt", true, 24, LoadCampaignHighScoreText},
    {"terrname.txt", false, 10, LoadTerrainNames},
    {"objnames.txt", false, 165, LoadObjectNames},
    {"restypes.txt", false, 8, LoadResourceNames},
    {"minename.txt", false, 8, LoadMineNames},
    {"plcolors.txt", false, 8, LoadPlayerColorNames},
    {"priskill.txt", false, 4, LoadPrimarySkillNames},
    {"skilllev.txt", false, 6, LoadSkillLevelNames},
    {"Help.txt", true, 566, LoadHelpText},
    {"bldgneut.txt", true, 28, LoadNeutralBuildingText},
    {"bldgspec.txt", true, 99, LoadSpecialBuildingText},
    {"dwelling.txt", true, 126, LoadDwellingText},
    {"townname.txt", true, 128, LoadTownNames},
    {"HeroBios.txt", false, 130, LoadHeroBiographies},
    {"CastInfo.txt", false, 7, LoadCastleInfoText},
    {"TvrnInfo.txt", false, 8, LoadTavernInfoText},
    {"HallInfo.txt", false, 10, LoadHallInfoText},
    {"TCommand.txt", false, 35, LoadTownCommandText},
    {"Overview.txt", false, 16, LoadOverviewText},
    {"HeroScrn.txt", false, 33, LoadHeroScreenText},
    {"CampDiag.txt", true, 24, LoadCampaignDialogText},
    {"Credits.txt", false, 3, LoadCreditsText},
    {"Arraytxt.txt", false, kArrayTextLines, LoadArrayText},
    {"vcdesc.txt", false, 12, LoadVictoryConditionTexts},
    {"lcdesc.txt", false, 4, LoadLossConditionTexts},
    {"turndur.txt", false, 11, LoadTurnDurationTexts},
};


// The resources the arrays point into are never released, so the strings
// stay valid until the cache is emptied at termination.
namespace {

// The name must match the table's spelling exactly, including case. A file that is not listed
// gives 0, so the size check would then let even an empty entry through.
int requiredCount(const char* file) {
  for (const TextTableInfo& info : kTextTableFiles) {
    if (std::string_view(info.file) == file) return info.required;
  }
  return 0;
}

bool enoughLines(const char* file, int have) { return TableHasLines(file, have, requiredCount(file)); }

// Null covers both a missing entry and one that is too short, so loaders need only one test before
// they index lines.
TTextResource* loadText(const char* file) {
  TTextResource* text = ResourceManager::GetTextResource(file);
  if (!text || !enoughLines(file, text->GetLineCount())) return nullptr;
  return text;
}

// The spreadsheet counterpart of loadText: here the required count is compared with rows, not with
// cells. A short row still passes and is dealt with when its cells are read.
TSpreadsheetResource* loadSheet(const char* file) {
  TSpreadsheetResource* sheet = ResourceManager::GetSpreadsheetResource(file);
  if (!sheet || !enoughLines(file, sheet->GetRowCount())) return nullptr;
  return sheet;
}

// Lines first .. first + count - 1 of the file into out.
template <size_t N>
bool loadLines(const char* file, const char* (&out)[N], int first = 0) {
  // N comes from the array's own size, so changing the array's declaration changes how many lines
  // are read. When the load fails, the array keeps its earlier contents.
  TTextResource* text = loadText(file);
  if (!text) return false;
  for (size_t i = 0; i < N; ++i) out[i] = text->GetLine(first + static_cast<int>(i));
  return true;
}

// Cell column of rows first .. first + count - 1 into out.
void copyColumn(const TSpreadsheetResource& sheet, int column, int first, int count, const char** out) {
  // Nothing here checks the size of out, so the caller must supply room for count pointers. A row
  // without that column yields the empty text, never null.
  for (int i = 0; i < count; ++i) out[i] = sheet.GetCell(first + i, column);
}

// A row with fewer cells than the table reads gives empty texts for both
// its name and its description.
void copyNameAndDescription(const TSpreadsheetResource& sheet, int row, int minimumCells, const char*& name,
                            const char*& description) {
  bool complete = sheet.GetCellCount(row) >= minimumCells;
  name = complete ? sheet.GetCell(row, 0) : "";
  description = complete ? sheet.GetCell(row, 1) : "";
}

// Both ends are included: {3, 7} stands for five rows.
struct RowRange {
  int first;
  int last;
};
// The ranges are joined in order into one list, so a pair's index counts loaded rows and is not an
// offset from the first row.
struct HelpSection {
  std::vector<RowRange> rows;
};
// Rows between the ranges, such as 8 and 9, are not loaded. The sixth section joins 258-305 (48
// rows) and 308-314 (7 rows) into 55 pairs, so row 308 becomes pair 48. Moving a row in "Help.txt"
// means adjusting these ranges.
const HelpSection kHelpSections[kHelpSectionCount] = {
    {{{3, 7}}},     {{{10, 14}}},   {{{17, 199}}},  {{{202, 226}}},
    {{{229, 255}}}, {{{258, 305}, {308, 314}}},     {{{317, 327}}},
    {{{330, 368}}}, {{{371, 385}}}, {{{388, 398}}}, {{{401, 462}}},
    {{{465, 481}, {484, 486}, {489, 496}, {499, 518}, {521, 523}}},
    {{{526, 531}}}, {{{534, 538}}}, {{{541, 545}}}, {{{548, 552}}},
    {{{555, 559}}}, {{{562, 565}}},
};

// The morale and luck lines, taken from the array text just read; a line
// the table lacks reads as empty.
constexpr int kHeroLuckFirstLine = 63;
constexpr int kHeroMoraleFirstLine = 88;

// Does not check the range, so line must lie within gArrayText. The null test covers entries that
// have not been loaded yet.
const char* arrayLine(int line) { return gArrayText[line] ? gArrayText[line] : ""; }

// Reads gArrayText only, so it has to run after that array is filled; earlier, every text would
// come out empty.
void fillMoraleLuckTexts() {
  for (int i = 0; i < kHeroMoraleTextCount; ++i) gHeroMoraleTexts[i] = arrayLine(kHeroMoraleFirstLine + i);
  for (int i = 0; i < kHeroLuckTextCount; ++i) gHeroLuckTexts[i] = arrayLine(kHeroLuckFirstLine + i);
  MoraleLuckTexts& t = gMoraleLuckTexts;
  t.noLuckText = arrayLine(81);
  t.luckArtifactText = arrayLine(82);
  const char** army[] = {&t.noMoraleText,       &t.neverMoraleText,    &t.factionsText,       &t.oneFactionText,
                         &t.undeadText,         &t.moraleCreatureText, &t.enemyCreatureText,  &t.moraleArtifactText,
                         &t.minimumMoraleText,  &t.otherModifiersText};
  for (int i = 0; i < 10; ++i) *army[i] = arrayLine(111 + i);
}

}  // namespace

const char* GetGeneralText(int index) {
  // GetLine answers an index outside the table with the empty text. Testing the range here lets
  // callers tell a missing line (null) from a blank one.
  if (!gGeneralText || index < 0 || index >= gGeneralText->GetLineCount()) return nullptr;
  return gGeneralText->GetLine(index);
}

std::string GeneralTextOrEmpty(int index) {
  const char* text = GetGeneralText(index);
  // A std::string must not be built from a null pointer, so a missing text is replaced first.
  return text ? text : "";
}

std::string ArrayTextOrEmpty(int line) {
  // The range is tested before the array is read; an entry inside the range is still null until
  // LoadArrayText has run.
  const char* text = line >= 0 && line < kArrayTextEntries ? gArrayText[line] : nullptr;
  return text ? text : "";
}

bool LoadGeneralText() {
  // A failed load leaves the pointer null, and GetGeneralText then answers null for every index.
  gGeneralText = loadText("genrltxt.txt");
  return gGeneralText != nullptr;
}

bool LoadCampaignButtonText() { return loadLines("campbttn.txt", gCampaignButtonText, 1); }
bool LoadMineEventText() { return loadLines("mineevnt.txt", gMineEventText); }

bool LoadRegionText() {
  TSpreadsheetResource* sheet = loadSheet("regions.txt");
  if (!sheet) return false;
  // Row 0 is skipped: element i comes from row i + 1, up to row 23 for element 22.
  copyColumn(*sheet, 0, 1, 23, gRegionText);
  return true;
}

bool LoadCampaignHighScoreText() {
  TSpreadsheetResource* sheet = loadSheet("CampHigh.txt");
  if (!sheet) return false;
  // Rows 0 and 12 are headings; cell 0 of each row is not used.
  for (int block = 0; block < 2; ++block) {
    for (int entry = 0; entry < 11; ++entry) {
      for (int cell = 0; cell < 4; ++cell) {
        // The second block's first entry is row 1 + 12 + 0 = 13 and its last is 1 + 12 + 10 = 23.
        // Cells 1-4 land in elements 0-3.
        gCampaignHighScoreText[block][entry][cell] = sheet->GetCell(1 + block * 12 + entry, 1 + cell);
      }
    }
  }
  // Called only after all pointers are stored, because the hook builds its tables from them.
  CallHook(gResetHighScoreTables);
  return true;
}

bool LoadTerrainNames() { return loadLines("terrname.txt", gTerrainNames); }
bool LoadObjectNames() { return loadLines("objnames.txt", gObjectNames); }
bool LoadResourceNames() { return loadLines("restypes.txt", gResourceNames); }
bool LoadMineNames() { return loadLines("minename.txt", gMineNames); }

bool LoadPlayerColorNames() {
  constexpr const char* kFile = "plcolors.txt";
  TTextResource* text = loadText(kFile);
  if (!text) return false;
  for (int i = 0; i < 8; ++i) {
    char* name = text->GetMutableLine(i);
    // Changes the letter inside the resource itself, so other readers of this entry see it too.
    // The cast matters because toupper is undefined for negative char values, and the test leaves
    // an empty name's terminator alone.
    if (name[0]) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    gPlayerColorNames[i] = name;
  }
  return true;
}

bool LoadPrimarySkillNames() { return loadLines("priskill.txt", gPrimarySkillNames); }
bool LoadSkillLevelNames() { return loadLines("skilllev.txt", gSkillLevelNames); }

bool LoadHelpText() {
  TSpreadsheetResource* sheet = loadSheet("Help.txt");
  if (!sheet) return false;
  for (int section = 0; section < kHelpSectionCount; ++section) {
    std::vector<HelpTextPair>& pairs = gHelpText[section];
    // Without this a second load would append to the old pairs and double each section.
    pairs.clear();
    for (const RowRange& range : kHelpSections[section].rows) {
      for (int row = range.first; row <= range.last; ++row) {
        pairs.push_back({sheet->GetCell(row, 0), sheet->GetCell(row, 1)});
      }
    }
  }
  return true;
}

bool LoadNeutralBuildingText() {
  TSpreadsheetResource* sheet = loadSheet("bldgneut.txt");
  if (!sheet) return false;
  for (int row = 0; row < 28; ++row) {
    const char* name;
    copyNameAndDescription(*sheet, row, 2, name, gNeutralBuildingText.descriptions[row]);
    // Only the first 19 rows have a place for a name; rows 19-27 store just their description, so
    // the name goes through a local first.
    if (row < 19) gNeutralBuildingText.names[row] = name;
  }
  return true;
}

bool LoadSpecialBuildingText() {
  TSpreadsheetResource* sheet = loadSheet("bldgspec.txt");
  if (!sheet) return false;
  for (int type = 0; type < kBuildingTownTypes; ++type) {
    for (int i = 0; i < 11; ++i) {
      // Eleven rows per town type: type 8, entry 10 reads row 98, the last of the 99 required.
      copyNameAndDescription(*sheet, type * 11 + i, 2, gSpecialBuildingText.names[type][i],
                             gSpecialBuildingText.descriptions[type][i]);
    }
  }
  return true;
}

bool LoadDwellingText() {
  TSpreadsheetResource* sheet = loadSheet("dwelling.txt");
  if (!sheet) return false;
  // A row with one cell is a name without a description.
  for (int type = 0; type < kBuildingTownTypes; ++type) {
    for (int i = 0; i < 14; ++i) {
      int row = type * 14 + i;
      // Reads the cells directly instead of through copyNameAndDescription, which would blank the
      // name as well when the description is missing. The last row read is 8 * 14 + 13 = 125.
      gDwellingText.names[type][i] = sheet->GetCell(row, 0);
      gDwellingText.descriptions[type][i] = sheet->GetCell(row, 1);
    }
  }
  return true;
}

bool LoadTownNames() {
  TSpreadsheetResource* sheet = loadSheet("townname.txt");
  if (!sheet) return false;
  // Each type owns 16 consecutive rows; type 7 reads 112-127.
  for (int type = 0; type < 8; ++type) copyColumn(*sheet, 0, type * 16, 16, gTownNames[type]);
  return true;
}

bool LoadHeroBiographies() { return loadLines("HeroBios.txt", gHeroBiographies); }
bool LoadCastleInfoText() { return loadLines("CastInfo.txt", gCastleInfoText); }
bool LoadTavernInfoText() { return loadLines("TvrnInfo.txt", gTavernInfoText); }
bool LoadHallInfoText() { return loadLines("HallInfo.txt", gHallInfoText); }
bool LoadTownCommandText() { return loadLines("TCommand.txt", gTownCommandText); }
bool LoadOverviewText() { return loadLines("Overview.txt", gOverviewText); }
bool LoadHeroScreenText() { return loadLines("HeroScrn.txt", gHeroScreenText); }

bool LoadCampaignDialogText() {
  TSpreadsheetResource* sheet = loadSheet("CampDiag.txt");
  if (!sheet) return false;
  // The text is in column 1, and unlike the region texts these start at row 0.
  copyColumn(*sheet, 1, 0, 24, gCampaignDialogText);
  return true;
}

bool LoadCreditsText() { return loadLines("Credits.txt", gCreditsText, 1); }
bool LoadArrayText() {
  // The array has 352 entries but the file needs only 262 lines. GetLine fills the entries past
  // the file's end with the empty text, so they are not null after a successful load.
  if (!loadLines("Arraytxt.txt", gArrayText)) return false;
  fillMoraleLuckTexts();
  return true;
}
bool LoadVictoryConditionTexts() { return loadLines("vcdesc.txt", gVictoryTexts); }
bool LoadLossConditionTexts() { return loadLines("lcdesc.txt", gLossTexts); }
bool LoadTurnDurationTexts() { return loadLines("turndur.txt", gTurnDurationNames); }

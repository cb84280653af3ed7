// The global text tables: most player-visible texts, held as arrays of
// string pointers into text and spreadsheet entries that are loaded once
// at start-up and kept until the resource cache is emptied at the end.
// Other subsystems index the arrays directly.
//
// Each loader returns false when its entry is missing, is not a text entry,
// or has fewer lines (rows) than its table needs; it then names the table
// and the shortfall on standard error, and start-up stops. A missing cell
// of a row that is there reads as the empty text.
#pragma once

#include <string>
#include <vector>

class TTextResource;

// The general texts: line n of "genrltxt.txt" is general text n.
extern TTextResource* gGeneralText;
// General text n; null when the table is not loaded or has no such line.
const char* GetGeneralText(int index);
// General text n, or empty where GetGeneralText has none.
std::string GeneralTextOrEmpty(int index);

extern const char* gCampaignButtonText[67];         // "campbttn.txt" L1-L67
extern const char* gMineEventText[8];               // "mineevnt.txt"
extern const char* gRegionText[23];                 // "regions.txt" R1-R23 c0
extern const char* gCampaignHighScoreText[2][11][4];  // "CampHigh.txt"
extern const char* gTerrainNames[10];               // "terrname.txt"
extern const char* gObjectNames[165];               // "objnames.txt"
extern const char* gResourceNames[8];               // "restypes.txt"
extern const char* gMineNames[8];                   // "minename.txt"
extern const char* gPlayerColorNames[8];            // "plcolors.txt", first letter upper case
extern const char* gPrimarySkillNames[4];           // "priskill.txt"
extern const char* gSkillLevelNames[6];             // "skilllev.txt"

// "Help.txt": 18 sections of (name, help text) pairs; section n is
// gHelpText[n - 1].
struct HelpTextPair {
  const char* name = "";
  const char* text = "";
};
inline constexpr int kHelpSectionCount = 18;
extern std::vector<HelpTextPair> gHelpText[kHelpSectionCount];

// The building tables have rows for nine town types.
inline constexpr int kBuildingTownTypes = 9;
struct NeutralBuildingText {  // "bldgneut.txt"
  const char* names[19];
  const char* descriptions[28];
};
extern NeutralBuildingText gNeutralBuildingText;
struct SpecialBuildingText {  // "bldgspec.txt": 11 rows per town type
  const char* names[kBuildingTownTypes][11];
  const char* descriptions[kBuildingTownTypes][11];
};
extern SpecialBuildingText gSpecialBuildingText;
struct DwellingText {  // "dwelling.txt": 14 rows per town type
  const char* names[kBuildingTownTypes][14];
  const char* descriptions[kBuildingTownTypes][14];
};
extern DwellingText gDwellingText;
extern const char* gTownNames[8][16];  // "townname.txt": 16 per town type 0-7

extern const char* gHeroBiographies[130];     // "HeroBios.txt"
extern const char* gCastleInfoText[7];        // "CastInfo.txt"
extern const char* gTavernInfoText[8];        // "TvrnInfo.txt"
extern const char* gHallInfoText[10];         // "HallInfo.txt"
extern const char* gTownCommandText[35];      // "TCommand.txt"
extern const char* gOverviewText[16];         // "Overview.txt"
extern const char* gHeroScreenText[33];       // "HeroScrn.txt"
extern const char* gCampaignDialogText[24];   // "CampDiag.txt" R0-R23 c1
extern const char* gCreditsText[2];           // "Credits.txt" L1-L2
// The scenario conditions' descriptions: index 0 the standard victory
// (loss), then one per kind.
extern const char* gVictoryTexts[12];         // "vcdesc.txt"
extern const char* gLossTexts[4];             // "lcdesc.txt"
// The names of the set-up's turn durations, by the slider's position.
extern const char* gTurnDurationNames[11];    // "turndur.txt"
// "Arraytxt.txt" line by line: blocks of texts with a heading line before
// each, which the readers skip; readers index by line number.
inline constexpr int kArrayTextLines = 262;
// After the blocks: the empty doll slot (347), the spell book (350) and the
// pattern of an artifact's name (351); a table that ends before them gives
// them empty.
inline constexpr int kArrayTextEmptySlot = 347;
inline constexpr int kArrayTextSpellBook = 350;
inline constexpr int kArrayTextArtifactName = 351;
inline constexpr int kArrayTextEntries = 352;
// The first lines of blocks that several screens show: the difficulties'
// names (137-141), the player kinds, handicaps, town types (the random
// town's name stands before town type 0's) and bonus kinds.
inline constexpr int kArrayDifficultyNames = 137;
inline constexpr int kArrayPlayerKinds = 205;
inline constexpr int kArrayHandicaps = 209;
inline constexpr int kArrayTownTypes = 214;
inline constexpr int kArrayBonusKinds = 223;
extern const char* gArrayText[kArrayTextEntries];
// Arraytxt line n, or empty where the line is missing or out of range.
std::string ArrayTextOrEmpty(int line);

// The morale and luck explanations' lines of "Arraytxt.txt", filled by
// LoadArrayText. The hero's two lists, in their order: the morale list
// (lines 88-110) names artifacts 45, 49, 50, 51, flag bits 25, 2, 7, 8,
// 26, 10, 9, 6, 11, 16, 14, 21, skill 6 at levels 1-3, a spare line, the
// negative and the positive remainder (%d), artifact 108; the luck list
// (lines 63-80) artifacts 45-48, flag bits 3 and 4, the amount line (%s),
// bits 12, 13, 15, 16, skill 9 at levels 1-3, a spare line, the two
// remainders, artifact 108.
inline constexpr int kHeroMoraleTextCount = 23;
inline constexpr int kHeroLuckTextCount = 18;
extern const char* gHeroMoraleTexts[kHeroMoraleTextCount];
extern const char* gHeroLuckTexts[kHeroLuckTextCount];
// The army's lines: whole answers, or patterns of the arguments named.
struct MoraleLuckTexts {
  const char* noMoraleText = "";        // 111: morale does not apply
  const char* neverMoraleText = "";     // 112: a creature without morale
  const char* factionsText = "";        // 113: %d factions, %d the term
  const char* oneFactionText = "";      // 114
  const char* undeadText = "";          // 115
  const char* moraleCreatureText = "";  // 116: %s a creature's plural name
  const char* enemyCreatureText = "";   // 117: %s the enemy creature's
  const char* moraleArtifactText = "";  // 118: %s an artifact's name
  const char* minimumMoraleText = "";   // 119: %s a creature's plural name
  const char* otherModifiersText = "";  // 120: %d the difference
  const char* noLuckText = "";          // 81: luck does not apply
  const char* luckArtifactText = "";    // 82: %s an artifact's name
};
extern MoraleLuckTexts gMoraleLuckTexts;

// Run once "CampHigh.txt" is loaded: fills the high-score tables from it.
// Installed by the high-score code; null does nothing.
extern void (*gResetHighScoreTables)();

bool LoadGeneralText();
bool LoadCampaignButtonText();
bool LoadMineEventText();
bool LoadRegionText();
bool LoadCampaignHighScoreText();
bool LoadTerrainNames();
bool LoadObjectNames();
bool LoadResourceNames();
bool LoadMineNames();
bool LoadPlayerColorNames();
bool LoadPrimarySkillNames();
bool LoadSkillLevelNames();
bool LoadHelpText();
bool LoadNeutralBuildingText();
bool LoadSpecialBuildingText();
bool LoadDwellingText();
bool LoadTownNames();
bool LoadHeroBiographies();
bool LoadCastleInfoText();
bool LoadTavernInfoText();
bool LoadHallInfoText();
bool LoadTownCommandText();
bool LoadOverviewText();
bool LoadHeroScreenText();
bool LoadCampaignDialogText();
bool LoadCreditsText();
bool LoadArrayText();
bool LoadVictoryConditionTexts();
bool LoadLossConditionTexts();
bool LoadTurnDurationTexts();

// Every table of this file with its entry name, the lines (rows) it needs
// and its loader, in loading order; the data kit writes them from this list.
struct TextTableInfo {
  const char* file;
  bool spreadsheet;
  int required;
  bool (*load)();
};
extern const std::vector<TextTableInfo> kTextTableFiles;

// The town screen's per-type tables and the loader of its geometry file.
#include "game/town/town_view_tables.h"

#include "game/heroes/table_cells.h"
#include "game/resources/resource_manager.h"
#include "game/resources/text_resource.h"

#include <cstdio>

// Keeps parallel tables indexed by town type and building number, the functions that look names up
// in them, and the loader that reads the geometry of all the types from a text file. The tables
// share one numbering, so a type or building inserted in one must be inserted at the same place in
// the others. Indices are tested by validType and validBuilding before a table is read.
// gTownViewGeometry is the one table that changes: it starts with built-in places for the first
// type, and LoadTownViewTable replaces it as a whole.
const std::array<townViewPlace, kBuildingCount> kFirstTypeViewGeometry = {{
    {0, 707, 166}, {0, 707, 135}, {11, 704, 107}, {11, 704, 76}, {0, 707, 166}, {0, 0, 230},   {2, 478, 134},
    {0, 595, 66},  {0, 478, 66},  {0, 478, 37},   {10, 0, 218},  {10, 0, 176},  {10, 0, 164},  {10, 0, 154},
    {0, 413, 264}, {0, 488, 228}, {0, 213, 251},  {20, 533, 71}, {0, 76, 53},   {0, 76, 35},   {2, 478, 134},
    {0, 384, 193}, {0, 0, 198},   {10, 46, 119},  {0, 0, 0},     {0, 0, 0},     {0, 456, 109}, {0, 0, 0},
    {0, 0, 0},     {0, 0, 0},     {0, 304, 92},   {0, 360, 130}, {0, 76, 57},   {0, 176, 101}, {0, 563, 211},
    {10, 174, 190}, {0, 303, 0},  {0, 304, 65},   {0, 360, 115}, {0, 76, 35},   {0, 176, 85},  {0, 563, 173},
    {10, 160, 190}, {0, 303, 0},
}};

// Gives type 0 its built-in places before the file is read. The other types start with kind 0 at
// 0, 0 for each building until LoadTownViewTable succeeds. The table copied here must stay defined
// above this one.
std::array<std::array<townViewPlace, kBuildingCount>, kTownTypes> gTownViewGeometry = [] {
  std::array<std::array<townViewPlace, kBuildingCount>, kTownTypes> all{};
  all[0] = kFirstTypeViewGeometry;
  return all;
}();

namespace {

// TownBuildingSpriteName appends a code from kCodes and TownBackgroundName appends "Back.pcx", so
// type 0 gives "TBCsmage" and "TBCsBack.pcx".
constexpr const char* kPrefixes[kTownTypes] = {"TBCs", "TBRm", "TBTw", "TBIn", "TBNc", "TBDn", "TBSt", "TBFr"};
constexpr const char* kMusic[kTownTypes] = {"CstleTown", "Rampart", "TowerTown", "InfernoTown",
                                            "necroTown", "dungeon", "StrongHold", "FortressTown"};
// The position in this list is the building number. Numbers 30 to 36 are "dw_0" to "dw_6" and 37
// to 43 are "up_0" to "up_6", so adding 7 to a "dw_" number gives the "up_" code with the same
// digit: 32 is "dw_2" and 39 is "up_2".
constexpr const char* kCodes[kBuildingCount] = {
    "mage", "mag2", "mag3", "mag4", "mag5", "tvrn", "dock", "cstl", "cas2", "cas3", "hall",
    "hal2", "hal3", "hal4", "mark", "silo", "blak", "spec", "hrd1", "hrd2", "boat", "ext0",
    "ext1", "ext2", "hrd3", "hrd4", "holy", "ext3", "ext4", "ext5", "dw_0", "dw_1", "dw_2",
    "dw_3", "dw_4", "dw_5", "dw_6", "up_0", "up_1", "up_2", "up_3", "up_4", "up_5", "up_6"};

// Null marks a building without an outline. Numbers 27 to 29 are null in every row; others depend
// on the type, as 6 and 20, which have names only for types 0, 4 and 7. The names are written out
// whole because their endings and letter case follow no rule, as in "TOTCas1" and "TOtcas2".
constexpr const char* kOutlines[kTownTypes][kBuildingCount] = {
    {"TOCsMag1", "TOCsMag2", "TOCsM301", "TOCsM401", nullptr,    "TOCsTav1", "TOCsDkNN", "TOCsCas1", "TOCsCas2",
     "TOCsCas3", "TOCsH101", "TOCsH201", "TOCsH301", "TOCsH401", "TOCsMrk1", "TOCsMrk2", "TOCsBlak", "TOCsLt01",
     "TOCsGr1H", "TOCsGr2H", "TOCsDkNS", "TOCsCavM", "TOCsTav2", nullptr,    nullptr,    nullptr,    "TOCsHoly",
     nullptr,    nullptr,    nullptr,    "TOCsPik1", "TOCsCrs1", "TOCsGr1N", "TOCsSwd1", "TOCsMon1", "TOCsCav1",
     "TOCsAng1", "TOCsPik2", "TOCsCrs2", "TOCsGr2N", "TOCsSwd2", "TOCsMon2", "TOCsCav2", "TOCsAng2"},
    {"TOrmag1",  "TOrmag2",  "TOrmag3",  "TOrmag4",  "TOrmag5",  "TOrtav",   nullptr,    "TOrcas1",  "TOrcas2",
     "TOrcas3",  "TOrhal1",  "TOrhal2",  "TOrhal3",  "TOrhal4",  "TOrmrk1",  "TOrmrk2",  "TOraid",   "TOrgar1a",
     "TOrdwf1h", "TOrdwf2h", nullptr,    "TOrgar2a", "TOrdwft",  nullptr,    "TOrtre1h", "TOrtre2h", "TOrholy",
     nullptr,    nullptr,    nullptr,    "TOrcen1a", "TOrdwf1",  "TOrelf1",  "TOrpeg1a", "TOrtre1",  "TOruni1",
     "TOrdr1aa", "TOrcen2a", "TOrdwf2",  "TOrelf2",  "TOrpeg2a", "TOrtre2",  "TOruni2",  "TOrdr2aa"},
    {"TOTGld1",  "TOTGld2",  "TOTGld3",  "TOTGld4",  "TOTGld5",  "TOTTav",   nullptr,    "TOTCas1",  "TOtcas2",
     "TOTCas3",  "TOTHal1",  "TOTHal2",  "TOTHal3",  "TOTHal4",  "TOTMrk",   "TOTMrkS",  "TOTBlkA",  "TOTMrkA",
     "TOTGar1H", "TOTGar2H", nullptr,    "TOTCasW",  "TOTGldL",  "TOTGldW",  nullptr,    nullptr,    "TOTHolyA",
     nullptr,    nullptr,    nullptr,    "TOTGrm1A", "TOTGar1",  "TOTGol1A", "TOTMag1",  "TOTGen1",  "TOTNag1",
     "TOTTit1",  "TOTGrm2A", "TOTGar2",  "TOTGol2A", "TOTMag2",  "TOTGen2",  "TOTNag2",  "TOTTit2"},
    {"TOimag1a", "TOimag2a", "TOimag3a", "TOimag4a", "TOimag5a", "TOitav",   nullptr,    "TOicas1a", "TOicas2a",
     "TOicas3a", "TOihal1",  "TOihal2",  "TOihal3",  "TOihal4",  "TOimar1",  "TOimar2",  "TOiblka",  nullptr,
     "TOimp1ha", "TOimp2ha", nullptr,    "TOicab1a", "TOicasga", "TOipain",  "TOihnd1h", "TOihnd2h", "TOiholy",
     nullptr,    nullptr,    nullptr,    "TOimp1a",  "TOigog1a", "TOihnd1",  "TOidmn1",  "TOipit1",  "TOiefr1",
     "TOidvl1",  "TOimp2a",  "TOigog2a", "TOihnd2",  "TOidmn2",  "TOipit2",  "TOiefr2",  "TOidvl2"},
    {"TONMag1",  "TONMag2",  "TONMag3",  "TONMag4",  "TONMag5",  "TONTav",   "TONshpNa", "TONCas1",  "TONCas2",
     "TONCas3",  "TONHal1",  "TONHal2",  "TONHal3",  "TONHal4",  "TONMrk1",  "TOnmrk2",  "TONsmita", "TOnshrda",
     "TONSke1H", "TONSke2H", "TONshpBa", "TOnnecra", "TONSkelT", nullptr,    nullptr,    nullptr,    "TONholya",
     nullptr,    nullptr,    nullptr,    "TONSkel1", "TONzomb1", "TONwigh1", "TONVam1",  "TONLich1", "TONBkn1",
     "TONBon1",  "TONSkel2", "TONzomb2", "TONwigh2", "TONVam2",  "TONLich2", "TOnbkn2",  "TONBon2"},
    {"TODmag1",  "TODmag2",  "TODmag3",  "TODmag4",  "TODmag5",  "TODtav",   nullptr,    "TODcas1",  "TODcas2",
     "TODcas3",  "TODhall1", "TODhall2", "TODhall3", "TODhall4", "TODmark",  "TODsilo",  "TODsmith", "TODart",
     "TODtr1Ha", "TODtr2Ha", nullptr,    "TODvor1a", "TODportA", "TODacad",  nullptr,    nullptr,    "TODHoly",
     nullptr,    nullptr,    nullptr,    "TODtrg1a", "TODhar1",  "TODbeh1a", "TODMed1",  "TODmin1",  "TODman1",
     "TODdra1a", "TODtrg2a", "TODhar2",  "TODbeh2a", "TODMed2",  "TODmin2",  "TODman2",  "TODdra2a"},
    {"TOSMag1",  "TOSMag2",  "TOSMag3",  nullptr,    nullptr,    "TOSTav",   nullptr,    "TOSCa1",   "TOSCa2",
     "TOSCa3",   "TOSHal1a", "TOSHal2a", "TOSHal3a", "TOSHal4a", "TOSMrk1",  "TOSMrk2",  "TOSBlk1",  "TOSCa1Ea",
     "TOSGob1H", "TOSGob2H", nullptr,    "TOSMrk1C", "TOSBlk2",  "TOSVah",   nullptr,    nullptr,    "TOSHolya",
     nullptr,    nullptr,    nullptr,    "TOSGob1",  "TOSWol1",  "TOSOrc1",  "TOSOgr1",  "TOSRoc1",  "TOSCyc1",
     "TOSBeh1a", "TOSGob2",  "TOSWol2",  "TOSOrc2",  "TOSOgr2",  "TOSRoc2",  "TOSCyc2a", "TOSBeh2a"},
    {"TOFMag1A", "TOFMag2A", "TOFMag3A", nullptr,    nullptr,    "TOFTavA",  "TOFDck2",  "TOFCas1",  "TOFCas2",
     "TOFCas3",  "TOFHal1",  "TOFHal2",  "TOFHal3",  "TOFHal4",  "TOFMrkAA", "TOFMrk2A", "TOFAidA",  "TOFCage",
     "TOFGnl1H", "TOFGnl2H", "TOFDck1",  "TOFCasD",  "TOFCasA",  nullptr,    nullptr,    nullptr,    "TOFHlyAA",
     nullptr,    nullptr,    nullptr,    "TOFGnl1",  "TOFLiz1",  "TOFFly1a", "TOFBas1",  "TOFGor1",  "TOFWyv1",
     "TOFHyd1A", "TOFGnl2",  "TOFLiz2",  "TOFFly2a", "TOFBas2",  "TOFGor2",  "TOFWyv2",  "TOFHyd2A"},
};

// Moving an entry changes which picture covers which where two overlap. Being drawn and having an
// outline are separate matters: 23 is listed here although its outline for this type is null.
constexpr int8_t kOrder0[] = {26, 23, 7,  8,  9,  0,  1,  2,  3,  14, 15, 36, 43, 30, 37, 31, 38, 32, 39,
                              18, 19, 33, 40, 21, 35, 42, 6,  20, 34, 41, 17, 10, 11, 12, 13, 5,  16, 22};
// The lists differ in length: this one holds 42 numbers, all but 6 and 20, while kOrder0 holds 38.
constexpr int8_t kOrder1[] = {7,  8,  9,  36, 43, 26, 16, 32, 39, 35, 42, 33, 40, 31, 38, 18, 19, 22, 34, 41, 24,
                              25, 0,  1,  2,  3,  4,  10, 11, 12, 13, 28, 5,  30, 37, 23, 27, 29, 14, 15, 17, 21};
constexpr int8_t kOrder2[] = {7,  8,  9,  26, 30, 37, 31, 38, 18, 19, 21, 36, 43, 32, 39, 34, 41, 0,  1,
                              2,  3,  4,  22, 33, 40, 23, 35, 42, 10, 11, 12, 13, 16, 5,  14, 15, 17};
// Here 24 stands between 32 and 39, so "hrd3" is painted over "dw_2" and under "up_2". The run 30,
// 18, 37, 19 interleaves its pairs in the same way.
constexpr int8_t kOrder3[] = {26, 10, 11, 12, 13, 32, 24, 39, 25, 36, 43, 0,  1,  2,  3,  4,  23, 21, 7,
                              8,  9,  22, 33, 40, 34, 41, 31, 38, 35, 42, 5,  14, 15, 30, 18, 37, 19, 16};
constexpr int8_t kOrder4[] = {35, 42, 21, 0,  1,  2,  3,  4,  17, 7,  8,  9,  36, 43, 10, 11, 12, 13, 26, 15, 14,
                              5,  33, 40, 34, 41, 31, 38, 30, 18, 37, 19, 22, 6,  20, 29, 28, 16, 27, 23, 32, 39};
constexpr int8_t kOrder5[] = {35, 42, 33, 40, 41, 7,  8,  9,  34, 5,  16, 14, 15, 17, 0,  1,  2,  3,  4,
                              21, 10, 11, 12, 13, 36, 43, 32, 39, 30, 18, 37, 19, 31, 38, 22, 23, 26};
constexpr int8_t kOrder6[] = {34, 41, 36, 43, 35, 42, 27, 23, 0,  1,  2,  7,  8,  9,  17, 10, 11, 12,
                              13, 33, 40, 30, 37, 18, 19, 32, 39, 31, 38, 14, 15, 21, 5,  16, 22, 26};
constexpr int8_t kOrder7[] = {23, 22, 7,  8,  9,  21, 16, 15, 14, 30, 18, 37, 19, 34, 41, 0,  1,  2,  32,
                              39, 35, 42, 17, 31, 38, 10, 11, 12, 13, 33, 40, 5,  26, 36, 43, 6,  20};
// A span carries its own length, which lets the lists differ in size. The arrays have static
// storage, so a span handed out by TownDrawOrder stays valid for the whole run.
constexpr std::span<const int8_t> kOrders[kTownTypes] = {kOrder0, kOrder1, kOrder2, kOrder3,
                                                         kOrder4, kOrder5, kOrder6, kOrder7};

// The lower bound matters because the index is a signed int: -1 would read before the first row.
bool validType(int townType) { return townType >= 0 && townType < kTownTypes; }
bool validBuilding(int building) { return building >= 0 && building < kBuildingCount; }

}  // namespace

// The tests run on the 64-bit values before they are narrowed; otherwise a kind of 256 would turn
// into 0. Accepted are kinds 0 to 255, x from 0 to 799 and y from 0 to 373. On failure the place
// is left untouched. Only the point is tested, not the size of the picture drawn from it.
bool ParseTownViewPlace(int64_t kind, int64_t x, int64_t y, townViewPlace* place) {
  if (kind < 0 || kind > 255 || x < 0 || x >= kTownViewWidth || y < 0 || y >= kTownViewHeight) return false;
  place->kind = static_cast<uint8_t>(kind);
  place->x = static_cast<int16_t>(x);
  place->y = static_cast<int16_t>(y);
  return true;
}

// All or nothing: rows go into a local copy, and the shared table is assigned only when each of
// them passed. After false the geometry is the same as before the call.
bool LoadTownViewTable() {
  TSpreadsheetResource* sheet = ResourceManager::GetSpreadsheetWithRows("townview.txt", kTownViewRows);
  if (!sheet) return false;
  std::array<std::array<townViewPlace, kBuildingCount>, kTownTypes> loaded{};
  bool valid = true;
  // Testing valid in the loop condition stops at the first bad row, so at most one row is
  // reported.
  for (int row = 0; row < kTownViewRows && valid; ++row) {
    // The file lists all buildings of one type before the next type. With 44 buildings, row 50
    // belongs to type 50 / 44 = 1 and building 50 % 44 = 6.
    townViewPlace& place = loaded[row / kBuildingCount][row % kBuildingCount];
    valid = ParseTownViewPlace(sheet->GetCellInteger(row, 0), sheet->GetCellInteger(row, 1),
                               sheet->GetCellInteger(row, 2), &place);
    // Reported rows count from 1, so index 50 is printed as row 51.
    if (!valid) std::fprintf(stderr, "townview.txt: row %d is out of range\n", row + 1);
  }
  // Reached on success and on a bad row alike, after the last cell has been read.
  ResourceManager::Release(sheet);
  if (valid) gTownViewGeometry = loaded;
  return valid;
}

// A bad type gives an empty string and not null, because callers build a std::string from the
// result and that is undefined for null.
const char* TownViewPrefix(int townType) { return validType(townType) ? kPrefixes[townType] : ""; }

const char* TownBuildingCode(int building) { return validBuilding(building) ? kCodes[building] : ""; }

// A half with a bad index is left out: type 0 with building 50 gives "TBCs", and type -1 with
// building 0 gives "mage".
std::string TownBuildingSpriteName(int townType, int building) {
  return std::string(TownViewPrefix(townType)) + TownBuildingCode(building);
}

// Null stands for a bad index as well as for a building without an outline; the caller cannot tell
// the two apart.
const char* TownOutlineName(int townType, int building) {
  return validType(townType) && validBuilding(building) ? kOutlines[townType][building] : nullptr;
}

std::string TownZoneName(int townType, int building) {
  const char* outline = TownOutlineName(townType, building);
  if (!outline) return {};
  std::string zone = outline;
  // Changes the copy, since the table's strings are constant: "TOCsMag1" becomes "TZCsMag1". Names
  // in kOutlines need at least two letters for this index.
  zone[1] = 'Z';
  return zone;
}

// A bad type gives an empty span, so a loop over the result runs zero times.
std::span<const int8_t> TownDrawOrder(int townType) {
  return validType(townType) ? kOrders[townType] : std::span<const int8_t>{};
}

// A bad type still gives "Back.pcx", so an empty result cannot serve as the error test here.
std::string TownBackgroundName(int townType) { return std::string(TownViewPrefix(townType)) + "Back.pcx"; }

const char* TownMusicTrack(int townType) { return validType(townType) ? kMusic[townType] : ""; }

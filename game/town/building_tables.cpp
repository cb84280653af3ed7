// The stored building lists of the eight town types and the masks built
// from them at start-up.
#include "game/town/building_tables.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using E = buildingListEntry;

// Prerequisites, in the order the closure walks them.
constexpr E kType0Needs[] = {
    {0},          {1, {0}},     {2, {1}},      {3, {2}},      {6},         {5},          {22, {5}},
    {14},         {15, {14}},   {16},          {17, {6}},     {7},         {8, {7}},     {9, {8}},
    {11, {5}},    {12, {11, 16, 0, 14}},       {13, {12, 9}}, {30, {7}},   {37, {30}},   {31, {30}},
    {38, {31}},   {33, {30, 16}},              {40, {33}},    {32, {33}},  {18, {32}},   {39, {32}},
    {19, {39}},   {21, {33}},   {35, {21}},    {42, {35}},    {34, {33, 0}},             {41, {34}},
    {36, {34}},   {43, {36}},   {26},
};
// An entry names a building and what it directly needs. The order of entries matters: closeOver
// walks a list once and takes what a named building has gathered so far, so each building must
// stand after those it names. The order inside the inner braces has no effect, as the names are
// kept as bits of a mask. A building without needs still has an entry, such as {7}, because
// workOutBuildingTables takes the type's set of buildings from the list.
constexpr E kType1Needs[] = {
    {7},          {8, {7}},     {9, {8}},      {5},           {16},        {14},         {15, {14}},
    {0},          {1, {0}},     {2, {1}},      {3, {2}},      {4, {3}},    {17},         {21, {17}},
    {11, {5}},    {12, {11, 0, 16, 14}},       {13, {12, 9}}, {30, {7}},   {37, {30}},   {31, {30}},
    {18, {31}},   {22, {18}},   {38, {31}},    {19, {38}},    {32, {30}},  {39, {32}},   {34, {32}},
    {24, {34}},   {41, {34}},   {25, {41}},    {33, {32}},    {40, {33}},  {35, {33, 34}},
    {42, {35}},   {36, {35, 1}},               {43, {36, 2}}, {26},
};
constexpr E kType2Needs[] = {
    {7},          {21, {7}},    {8, {7}},      {9, {8}},      {0},         {22, {0}},    {23, {0}},
    {1, {0}},     {2, {1}},     {3, {2}},      {4, {3}},      {5},         {16},         {14},
    {15, {14}},   {17, {14}},   {11, {5}},     {12, {11, 14, 16, 0}},      {13, {12, 9}},
    {30, {7}},    {37, {30}},   {31, {30}},    {18, {31}},    {38, {31}},  {19, {38}},   {32, {30}},
    {39, {32}},   {33, {31, 32, 0}},           {40, {33, 22}},             {34, {33}},   {41, {34}},
    {35, {33}},   {42, {35}},   {36, {34, 35}},               {43, {36}},  {26},
};
constexpr E kType3Needs[] = {
    {7},          {21, {7}},    {8, {7}},      {22, {8}},     {9, {8}},    {5},          {16},
    {14},         {15, {14}},   {0},           {23, {0}},     {1, {0}},    {2, {1}},     {3, {2}},
    {4, {3}},     {11, {5}},    {12, {11, 16, 14, 0}},        {13, {12, 9}},             {30, {7}},
    {18, {30}},   {37, {30}},   {19, {37}},    {32, {30}},    {24, {32}},  {39, {32}},   {25, {39}},
    {31, {30}},   {38, {31}},   {33, {31}},    {40, {33}},    {35, {33, 0}},             {42, {35}},
    {34, {33}},   {41, {34, 1}},               {36, {34, 35}},             {43, {36}},   {26},
};
// Building 19 names 37 and 22; both lead back to 30, and that to 7, so it gathers 7, 22, 30 and
// 37.
constexpr E kType4Needs[] = {
    {7},          {17, {7}},    {8, {7}},      {9, {8}},      {5},         {16},         {14},
    {15, {14}},   {6},          {0},           {21, {0}},     {1, {0}},    {2, {1}},     {3, {2}},
    {4, {3}},     {11, {5}},    {12, {11, 14, 16, 0}},        {13, {12, 9}},             {30, {7}},
    {22, {30}},   {18, {22}},   {37, {30}},    {19, {37, 22}},             {32, {30}},   {39, {32}},
    {31, {30}},   {38, {31}},   {33, {31}},    {40, {33, 21}},             {34, {31, 0}},
    {41, {34}},   {35, {33, 34}},              {42, {35}},    {36, {35}},  {43, {36}},   {26},
};
constexpr E kType5Needs[] = {
    {7},          {8, {7}},     {9, {8}},      {22},          {23},        {5},          {16},
    {14},         {15, {14}},   {17, {14}},    {0},           {21, {0}},   {1, {0}},     {2, {1}},
    {3, {2}},     {4, {3}},     {11, {5}},     {12, {11, 16, 14, 0}},      {13, {12, 9}},
    {30, {7}},    {18, {30}},   {37, {30}},    {19, {37}},    {32, {30}},  {39, {32}},   {31, {30}},
    {38, {31}},   {33, {32, 31}},              {40, {33}},    {34, {33}},  {41, {34}},   {35, {33}},
    {42, {35}},   {36, {34, 35, 1}},           {43, {36, 2}}, {26},
};
// There is no entry for 3 or 4, so the type's building set lacks them. Building 36 leads back
// through 34, 31 and 30 to 7, which is why it may stand before 32, 33 and 35.
constexpr E kType6Needs[] = {
    {7},          {17, {7}},    {23, {7}},     {8, {7}},      {9, {8}},    {5},          {16},
    {22, {16}},   {14},         {15, {14}},    {21, {14}},    {0},         {1, {0}},     {2, {1}},
    {11, {5}},    {12, {11, 0, 14, 16}},       {13, {12, 9}}, {30, {7}},   {18, {30}},   {37, {30}},
    {19, {37}},   {31, {30}},   {38, {31, 37}},               {34, {31}},  {41, {34}},   {36, {34}},
    {43, {36}},   {32, {30}},   {39, {32, 16}},               {33, {32}},  {40, {33, 0}},
    {35, {33}},   {42, {35}},   {26},
};
// Building 41 names 15 besides 34 and so gathers 14 as well, through 15.
constexpr E kType7Needs[] = {
    {7},          {21, {7}},    {22, {21}},    {8, {7}},      {9, {8}},    {5},          {16},
    {14},         {15, {14}},   {0},           {1, {0}},      {2, {1}},    {11, {5}},    {17, {11, 21}},
    {12, {11, 14, 16, 0}},      {6},           {13, {12, 9}}, {30, {7}},   {18, {30}},   {37, {30, 5}},
    {19, {37}},   {31, {30}},   {38, {31}},    {35, {31}},    {42, {35}},  {32, {30}},   {39, {32}},
    {33, {32}},   {40, {33}},   {34, {32, 31}},               {41, {34, 15}},            {36, {35, 33}},
    {43, {36}},   {26},
};

// Replacements: every type's, then each type's own.
constexpr E kCommonReplaces[] = {
    {1, {0}},   {2, {1}},   {3, {2}},   {4, {3}},   {8, {7}},   {9, {8}},   {11, {10}}, {12, {11}}, {13, {12}},
    {19, {18}}, {25, {24}}, {37, {30}}, {38, {31}}, {39, {32}}, {40, {33}}, {41, {34}}, {42, {35}}, {43, {36}},
};
// Walked after the common list, on the same masks. For 19 the common list gave 18; here 39 brings
// 32 along, and 19 ends with 18, 32 and 39.
constexpr E kType0Replaces[] = {{22, {5}}, {18, {32}}, {19, {39, 18}}};
// The dwellings named for 18 and 24 have to agree with kStoredHordes: for this type creature 16
// lives in slot 1, building 31, and creature 22 in slot 4, building 34.
constexpr E kType1Replaces[] = {{18, {31}}, {19, {38, 18}}, {24, {34}}, {25, {41, 24}}, {21, {17}}};
constexpr E kType2Replaces[] = {{18, {31}}, {19, {38, 18}}};
constexpr E kType3Replaces[] = {{18, {30}}, {19, {37, 18}}, {24, {32}}, {25, {39, 24}}};
constexpr E kHordeOverFirstDwelling[] = {{18, {30}}, {19, {37, 18}}};  // types 4-7

// The stored horde entries 0 and 2 (buildings 18 and 24): creature and
// weekly bonus; entries 1 and 3 are derived from them.
struct storedHorde {
  // -1 in a type's second entry means it has no such horde; no dwelling holds creature -1, so the
  // search in workOutBuildingTables finds no slot for it.
  int32_t creature;
  int16_t bonus;
};
constexpr storedHorde kStoredHordes[kTownTypes][2] = {
    {{4, 3}, {-1, 0}},  {{16, 4}, {22, 2}}, {{30, 4}, {-1, 0}}, {{42, 8}, {46, 3}},
    {{56, 6}, {-1, 0}}, {{70, 7}, {-1, 0}}, {{84, 8}, {-1, 0}}, {{98, 6}, {-1, 0}},
};

// Slots 0-6 hold the basic creatures and slots 7-13 their upgrades, each numbered one higher. Type
// 1, slot 4 gives 14 + 8 = 22, and slot 11 gives 23.
constexpr std::array<std::array<int32_t, town::kDwellingSlots>, kTownTypes> dwellingCreatures() {
  std::array<std::array<int32_t, town::kDwellingSlots>, kTownTypes> table{};
  for (int type = 0; type < 7; ++type) {
    for (int slot = 0; slot < 7; ++slot) {
      table[type][slot] = 14 * type + 2 * slot;
      table[type][slot + 7] = 14 * type + 2 * slot + 1;
    }
  }
  // The last type's dwellings do not follow its creatures' order.
  constexpr int32_t kLastType[7] = {98, 100, 104, 106, 102, 108, 110};
  for (int slot = 0; slot < 7; ++slot) {
    // Slot 2 gets 104 and slot 9 gets 105, where the formula above would give 102 and 103.
    table[7][slot] = kLastType[slot];
    table[7][slot + 7] = kLastType[slot] + 1;
  }
  return table;
}
constexpr auto kDwellingCreatures = dwellingCreatures();

// Scenario bits that mean the same building in every type; 44 marks the
// bits whose building depends on the type.
constexpr uint8_t kCommonMapBits[kMapBuildingBits] = {
    11, 12, 13, 7,  8,  9,  5,  16, 14, 15,  // 0-9
    44, 0,  1,  2,  3,  4,  6,  26, 44, 44,  // 10-19
    44, 44, 30, 37, 44, 31, 38, 44, 32, 39,  // 20-29
    44, 33, 40, 44, 34, 41, 44, 35, 42, 36,  // 30-39
    43,                                      // 40
};
// The ten bits that kCommonMapBits leaves at 44. Column i of kTypeMapBuildings belongs to entry i
// here, so the two must change together. In that table 44 is final and means the type has no
// building for the bit: bit 10 is building 17 for type 2 and nothing for type 0.
constexpr int kTypeMapBits[10] = {10, 18, 19, 20, 21, 24, 27, 30, 33, 36};
constexpr uint8_t kTypeMapBuildings[kTownTypes][10] = {
    {44, 17, 22, 21, 44, 44, 44, 18, 44, 44}, {44, 17, 21, 22, 44, 44, 18, 44, 44, 24},
    {17, 22, 23, 21, 44, 44, 18, 44, 44, 44}, {44, 21, 22, 23, 44, 18, 44, 24, 44, 44},
    {44, 17, 21, 22, 44, 18, 44, 44, 44, 44}, {17, 21, 22, 23, 44, 18, 44, 44, 44, 44},
    {44, 17, 21, 22, 23, 18, 44, 44, 44, 44}, {44, 17, 21, 22, 44, 18, 44, 44, 44, 44},
};

constexpr std::array<std::array<uint8_t, kMapBuildingBits>, kTownTypes> mapBuildingIndex() {
  std::array<std::array<uint8_t, kMapBuildingBits>, kTownTypes> table{};
  for (int type = 0; type < kTownTypes; ++type) {
    // The common row goes in first, so that the type's ten bits can then replace its 44s.
    for (int bit = 0; bit < kMapBuildingBits; ++bit) table[type][bit] = kCommonMapBits[bit];
    for (int i = 0; i < 10; ++i) table[type][kTypeMapBits[i]] = kTypeMapBuildings[type][i];
  }
  return table;
}
constexpr auto kMapBuildingIndex = mapBuildingIndex();

// Walks a list in its order: each building's mask gains the buildings it
// names and, through them, what those have gathered so far.
void closeOver(std::span<const buildingListEntry> list, uint64_t (&masks)[kBuildingCount], bool clearFirst) {
  for (const buildingListEntry& entry : list) {
    uint64_t& mask = masks[entry.building];
    // Drops what an earlier walk left. The replacement walks pass false, so that the type's list
    // adds to what the common list gathered.
    if (clearFirst) mask = 0;
    for (int named = 0; named < kBuildingCount; ++named) {
      // For type 0, 12 gathers 0, 11, 14 and 16 and, through 11, also 5; 9 gathers 8 and 7.
      // Building 13, which names 12 and 9, then ends with 0, 5, 7, 8, 9, 11, 12, 14 and 16. Its
      // own bit is not in its mask.
      if (entry.direct & BuildingBit(named)) mask |= BuildingBit(named) | masks[named];
    }
  }
}

}  // namespace

// The spans own nothing: they point at the constant arrays above and carry each one's length,
// which differs between types.
const std::span<const buildingListEntry> kBuildingPrerequisiteLists[kTownTypes] = {
    kType0Needs, kType1Needs, kType2Needs, kType3Needs, kType4Needs, kType5Needs, kType6Needs, kType7Needs,
};
const std::span<const buildingListEntry> kCommonReplacementList = kCommonReplaces;
const std::span<const buildingListEntry> kReplacementLists[kTownTypes] = {
    kType0Replaces,          kType1Replaces,          kType2Replaces,          kType3Replaces,
    kHordeOverFirstDwelling, kHordeOverFirstDwelling, kHordeOverFirstDwelling, kHordeOverFirstDwelling,
};

// The masks are indexed by type, then building, and hold needs both direct and indirect. They are
// 0 until the first call of InitBuildingPrerequisites fills them.
uint64_t gBuildingPrerequisites[kTownTypes][kBuildingCount];
uint64_t gTownBuildingSet[kTownTypes];
uint64_t gReplacedBuildings[kTownTypes][kBuildingCount];
hordeEntry gHordeBuildings[kTownTypes][4];

// Copied from a constexpr table, so unlike the four tables above it does not wait for
// InitBuildingPrerequisites.
const std::array<std::array<int32_t, town::kDwellingSlots>, kTownTypes> gTownDwellingCreatures = kDwellingCreatures;
const std::array<std::array<uint8_t, kMapBuildingBits>, kTownTypes> gMapBuildingIndex = kMapBuildingIndex;

// Scenario bits and building bits are numbered differently: for type 0, bit 0 becomes building 11,
// bit 18 becomes building 17, and bit 10 is dropped. Bits from kMapBuildingBits up are ignored,
// and a type out of range gives an empty mask.
uint64_t TranslateMapBuildings(int townType, uint64_t scenarioMask) {
  uint64_t buildings = 0;
  if (townType < 0 || townType >= kTownTypes) return 0;
  for (int bit = 0; bit < kMapBuildingBits; ++bit) {
    if (!(scenarioMask & (uint64_t{1} << bit))) continue;
    const int building = gMapBuildingIndex[townType][bit];
    // Without this test, 44 would set a bit beyond that of the last building, 43.
    if (building != kNoBuilding) buildings |= BuildingBit(building);
  }
  return buildings;
}

namespace {

// The tables from the constant lists, into the globals.
void workOutBuildingTables() {
  for (int type = 0; type < kTownTypes; ++type) {
    uint64_t set = 0;
    for (const buildingListEntry& entry : kBuildingPrerequisiteLists[type]) set |= BuildingBit(entry.building);
    gTownBuildingSet[type] = set;
    closeOver(kBuildingPrerequisiteLists[type], gBuildingPrerequisites[type], true);

    // The replacement lists do not mention every building, so all the masks are zeroed here. The
    // common list has to be walked first because the type's list builds on it: 19 gets the basic
    // dwelling through the upgraded one it names.
    for (uint64_t& mask : gReplacedBuildings[type]) mask = 0;
    closeOver(kCommonReplacementList, gReplacedBuildings[type], false);
    closeOver(kReplacementLists[type], gReplacedBuildings[type], false);

    for (int stored = 0; stored < 2; ++stored) {
      hordeEntry& basic = gHordeBuildings[type][2 * stored];
      hordeEntry& upgraded = gHordeBuildings[type][2 * stored + 1];
      // The slot stays -1 unless the search below finds the creature's dwelling.
      basic = {kStoredHordes[type][stored].creature, kStoredHordes[type][stored].bonus, -1};
      upgraded = hordeEntry{};
      // Only the basic dwellings are searched: a match among the upgraded
      // ones would name a slot seven beyond the last.
      for (int slot = 0; slot < 7; ++slot) {
        if (gTownDwellingCreatures[type][slot] != basic.creature) continue;
        basic.slot = static_cast<int16_t>(slot);
        // For type 1, creature 16 is found in slot 1, so the upgraded entry becomes creature 17
        // with the same bonus of 4 in slot 8.
        upgraded = {gTownDwellingCreatures[type][slot + 7], basic.bonus, static_cast<int16_t>(slot + 7)};
        break;
      }
    }
  }
}

}  // namespace

void InitBuildingPrerequisites() {
  // Every game object asks for the tables: they are worked out once and
  // put back as they were made on each later call.
  struct madeTables {
    uint64_t prerequisites[kTownTypes][kBuildingCount];
    uint64_t townSets[kTownTypes];
    uint64_t replaced[kTownTypes][kBuildingCount];
    hordeEntry hordes[kTownTypes][4];
  };
  // A function-local static is initialised on the first call only, and C++ makes other threads
  // wait for it. The lambda works the tables out in the globals and then copies them from there.
  static const madeTables made = [] {
    workOutBuildingTables();
    madeTables tables;
    std::memcpy(tables.prerequisites, gBuildingPrerequisites, sizeof tables.prerequisites);
    std::memcpy(tables.townSets, gTownBuildingSet, sizeof tables.townSets);
    std::memcpy(tables.replaced, gReplacedBuildings, sizeof tables.replaced);
    // Horde entries are copied by assignment, the masks as raw bytes; the two-dimensional array is
    // walked as one run of kTownTypes * 4 entries.
    std::copy(&gHordeBuildings[0][0], &gHordeBuildings[0][0] + kTownTypes * 4, &tables.hordes[0][0]);
    return tables;
  }();
  // Overwrites changes made to the globals since the last call; on the first call it writes back
  // the values they already hold.
  std::memcpy(gBuildingPrerequisites, made.prerequisites, sizeof made.prerequisites);
  std::memcpy(gTownBuildingSet, made.townSets, sizeof made.townSets);
  std::memcpy(gReplacedBuildings, made.replaced, sizeof made.replaced);
  std::copy(&made.hordes[0][0], &made.hordes[0][0] + kTownTypes * 4, &gHordeBuildings[0][0]);
}

// Expects 18, 24 or a basic dwelling, 30-36: the upgraded dwellings follow seven numbers later, so
// 30 gives 37 and 36 gives 43, while a horde's upgrade is the next number.
int GetUpgradedBuilding(int building) {
  if (building == kBuildingHorde1) return kBuildingHorde1Upgraded;
  if (building == kBuildingHorde2) return kBuildingHorde2Upgraded;
  return building + 7;
}

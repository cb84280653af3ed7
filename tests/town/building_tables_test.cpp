// The building tables built at start-up: prerequisite and replacement
// masks against closures computed apart, each type's set against the
// buildings it lacks, the horde table, the scenario bit translation, and
// the cost table loaded from the kit.
#include "game/town/building_costs.h"
#include "game/town/building_tables.h"
#include "tests/resources/resources_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The closure of the direct lists by repetition until nothing changes, in
// whatever order the lists come.
void closeByRepetition(std::vector<std::span<const buildingListEntry>> lists, uint64_t (&masks)[kBuildingCount]) {
  // A building may have entries in more than one list, so direct masks are merged with OR: the
  // result does not depend on the order of lists or entries.
  uint64_t direct[kBuildingCount] = {};
  for (auto list : lists) {
    for (const buildingListEntry& entry : list) direct[entry.building] |= entry.direct;
  }
  for (int b = 0; b < kBuildingCount; ++b) masks[b] = direct[b];
  // Each pass adds to a building's mask the masks of the buildings already in it. If a names b and
  // b names c, then a gains c; whatever c names comes in this pass or a later one. Masks only gain
  // bits, so the loop ends even if the lists hold a cycle. The updates are made in place, which
  // affects the number of passes but not the result.
  for (bool changed = true; changed;) {
    changed = false;
    for (int b = 0; b < kBuildingCount; ++b) {
      uint64_t grown = masks[b];
      for (int n = 0; n < kBuildingCount; ++n) {
        if (masks[b] & BuildingBit(n)) grown |= masks[n];
      }
      if (grown != masks[b]) {
        masks[b] = grown;
        changed = true;
      }
    }
  }
}

// Compares the table with a closure worked out by a different method from the same lists, then
// with masks written out by hand, which would also catch a changed list.
TEST(BuildingTables, PrerequisitesAreTheClosureOfTheLists) {
  InitBuildingPrerequisites();
  for (int type = 0; type < kTownTypes; ++type) {
    uint64_t closure[kBuildingCount];
    closeByRepetition({kBuildingPrerequisiteLists[type]}, closure);
    for (int b = 0; b < kBuildingCount; ++b) {
      EXPECT_EQ(gBuildingPrerequisites[type][b], closure[b]) << "type " << type << " building " << b;
      // A prerequisite outside the type's own set could not be met in a town of that type, so the
      // building needing it would stay out of reach.
      EXPECT_EQ(closure[b] & ~gTownBuildingSet[type], 0u) << "a prerequisite the type lacks";
    }
  }
  // Spot checks against the lists as written.
  EXPECT_EQ(gBuildingPrerequisites[0][13], BuildingBit(12) | BuildingBit(11) | BuildingBit(5) | BuildingBit(16) |
                                               BuildingBit(0) | BuildingBit(14) | BuildingBit(9) | BuildingBit(8) |
                                               BuildingBit(7));
  // Masked to three bits, so this spot check ignores the other prerequisites of 43; the loop above
  // compares the full mask.
  EXPECT_EQ(gBuildingPrerequisites[1][43] & (BuildingBit(2) | BuildingBit(1) | BuildingBit(0)),
            BuildingBit(2) | BuildingBit(1) | BuildingBit(0));
}

// Replacement masks draw on two sources, a list common to the types and one for the type, so the
// closure has to run over both together: a chain may start in one and go on in the other.
TEST(BuildingTables, ReplacementsAreTheClosureOfBothLists) {
  InitBuildingPrerequisites();
  for (int type = 0; type < kTownTypes; ++type) {
    uint64_t closure[kBuildingCount];
    closeByRepetition({kCommonReplacementList, kReplacementLists[type]}, closure);
    for (int b = 0; b < kBuildingCount; ++b) {
      EXPECT_EQ(gReplacedBuildings[type][b], closure[b]) << "type " << type << " building " << b;
    }
  }
  EXPECT_EQ(gReplacedBuildings[0][19], BuildingBit(18) | BuildingBit(39) | BuildingBit(32));
  // The whole chain below 4 is expected, not just its direct predecessor 3.
  EXPECT_EQ(gReplacedBuildings[2][4], BuildingBit(3) | BuildingBit(2) | BuildingBit(1) | BuildingBit(0));
  EXPECT_EQ(gReplacedBuildings[5][13], BuildingBit(12) | BuildingBit(11) | BuildingBit(10));
}

// Rows of lacks are indexed by town type, so the order matters and each type needs its row. For
// type 3 the expected set is kAllBuildings without 10, 20, 27, 28 and 29, and without its own 6
// and 17.
TEST(BuildingTables, EachTypeHasEverythingButWhatItLacks) {
  InitBuildingPrerequisites();
  // Besides 10, 20 and 27-29, which no list holds.
  const std::vector<std::vector<int>> lacks = {
      {4, 23, 24, 25}, {6, 23},        {6, 24, 25},       {6, 17},
      {23, 24, 25},    {6, 24, 25},    {3, 4, 6, 24, 25}, {3, 4, 23, 24, 25},
  };
  for (int type = 0; type < kTownTypes; ++type) {
    uint64_t expected = kAllBuildings;
    for (int b : {10, 20, 27, 28, 29}) expected &= ~BuildingBit(b);
    for (int b : lacks[static_cast<size_t>(type)]) expected &= ~BuildingBit(b);
    EXPECT_EQ(gTownBuildingSet[type], expected) << "type " << type;
  }
}

// Entries of a type come in pairs, plain then upgraded: 0 and 1 for the first horde, 2 and 3 for
// the second. The upgraded slot lies 7 above the plain one, as 2 and 9 do here.
TEST(BuildingTables, HordesNameTheirDwellingSlots) {
  InitBuildingPrerequisites();
  const hordeEntry& upgraded = gHordeBuildings[0][1];
  EXPECT_EQ(upgraded.creature, 5);
  EXPECT_EQ(upgraded.bonus, 3);
  EXPECT_EQ(upgraded.slot, 9);
  EXPECT_EQ(gHordeBuildings[0][0].slot, 2);
  EXPECT_EQ(gHordeBuildings[0][2].slot, -1) << "type 0 has no second horde";
  EXPECT_EQ(gHordeBuildings[3][2].creature, 46);
  EXPECT_EQ(gHordeBuildings[3][2].slot, 2);
  EXPECT_EQ(gHordeBuildings[3][3].slot, 9);
  EXPECT_EQ(gHordeBuildings[1][3].creature, 23);
  for (int type = 0; type < kTownTypes; ++type) {
    for (const hordeEntry& entry : gHordeBuildings[type]) {
      // A negative slot marks a horde the type does not have and must not be used as an index. For
      // the others, the creature has to agree with the one in the dwelling table.
      if (entry.slot < 0) continue;
      EXPECT_LT(entry.slot, 14);
      EXPECT_EQ(gTownDwellingCreatures[type][entry.slot], entry.creature);
    }
  }
}

TEST(BuildingTables, DwellingsAndScenarioBits) {
  EXPECT_EQ(gTownDwellingCreatures[2][3], 34);
  EXPECT_EQ(gTownDwellingCreatures[2][10], 35);
  EXPECT_EQ(gTownDwellingCreatures[7][4], 102);
  EXPECT_EQ(gTownDwellingCreatures[7][11], 103);
  // The index is the town type, then the scenario's bit number; the value is the building. The
  // same bit can differ by type: bit 10 is building 17 for type 2 and nothing for type 4.
  EXPECT_EQ(gMapBuildingIndex[0][30], 18);
  EXPECT_EQ(gMapBuildingIndex[1][36], 24);
  EXPECT_EQ(gMapBuildingIndex[2][10], 17);
  EXPECT_EQ(gMapBuildingIndex[4][10], kNoBuilding);
  EXPECT_EQ(gMapBuildingIndex[6][21], 23);
  EXPECT_EQ(gMapBuildingIndex[3][40], 43);
  // Bits naming nothing for the type, and bits above 40, give nothing.
  EXPECT_EQ(TranslateMapBuildings(0, uint64_t{1} << 10 | uint64_t{1} << 41 | uint64_t{1} << 47), 0u);
  EXPECT_EQ(TranslateMapBuildings(0, 0x7), BuildingBit(11) | BuildingBit(12) | BuildingBit(13));
  // The upgrade is not simply the next number: 18 leads to 19, but 33 leads to 40.
  EXPECT_EQ(GetUpgradedBuilding(18), 19);
  EXPECT_EQ(GetUpgradedBuilding(24), 25);
  EXPECT_EQ(GetUpgradedBuilding(33), 40);
}

// The cost tables are globals that outlive a test, so they are zeroed before and after each one;
// otherwise costs loaded by one test could satisfy the checks of another.
class BuildingCostTable : public resources_testing::ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    clear();
  }
  void TearDown() override {
    clear();
    ArchiveTest::TearDown();
  }
  static void clear() {
    std::fill(std::begin(gCommonBuildingCosts), std::end(gCommonBuildingCosts), resourceAmounts{});
    for (auto& type : gTypeBuildingCosts) std::fill(std::begin(type), std::end(type), resourceAmounts{});
    for (auto& type : gDwellingCosts) std::fill(std::begin(type), std::end(type), resourceAmounts{});
  }
  // A table of count rows; row r holds r, r + 1000, ... in its seven cells
  // where it is a cost row of the layout, a title elsewhere.
  static std::string table(int count) {
    // The layout is taken from BuildingCostRow itself, where a negative result means the building
    // has no row. count must not exceed kBuildingTableRows, since each row number indexes this
    // vector.
    std::vector<bool> costRow(kBuildingTableRows, false);
    for (int type = 0; type < kTownTypes; ++type) {
      for (int b = 0; b < kBuildingCount; ++b) {
        if (BuildingCostRow(type, b) >= 0) costRow[static_cast<size_t>(BuildingCostRow(type, b))] = true;
      }
    }
    std::string text;
    for (int row = 0; row < count; ++row) {
      std::string line = "Title " + std::to_string(row);
      if (costRow[static_cast<size_t>(row)]) {
        line.clear();
        // Row 4 becomes 4, 1004, 2004 and so on to 6004, so a loaded value tells both the row and
        // the column it came from.
        for (int r = 0; r < 7; ++r) line += std::to_string(row + 1000 * r) + "\t";
        line += "name";
      }
      text += line + "\r\n";
    }
    return text;
  }
};

TEST_F(BuildingCostTable, RowsMapToTheirBuildings) {
  addText("building.txt", table(kBuildingTableRows));
  open();
  ASSERT_TRUE(LoadBuildingTable());
  struct Case {
    int type;
    int building;
    int row;
  } cases[] = {
      {0, 17, 4}, {0, 25, 12}, {1, 17, 15}, {7, 25, 89}, {3, 0, 93}, {6, 16, 109},
      {0, 30, 114}, {0, 43, 127}, {1, 30, 130}, {7, 43, 239},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildingCostRow(c.type, c.building), c.row);
    const resourceAmounts& cost = BuildingCostOf(c.type, c.building);
    EXPECT_EQ(cost[0], c.row) << "type " << c.type << " building " << c.building;
    EXPECT_EQ(cost[6], c.row + 6000);
  }
  EXPECT_EQ(BuildingCostOf(2, 14), BuildingCostOf(5, 14)) << "shared by every type";
  for (int b = 26; b <= 29; ++b) EXPECT_EQ(BuildingCostOf(4, b), resourceAmounts{}) << b;
  // Building 44 and type 8 are each one past the end, and must give zero costs.
  EXPECT_EQ(BuildingCostOf(4, 44), resourceAmounts{});
  EXPECT_EQ(BuildingCostOf(8, 0), resourceAmounts{});
}

TEST_F(BuildingCostTable, AShortOrMissingTableFailsAndKeepsTheCosts) {
  // Building 5 has row 98, which the short table still holds. A loader that stored rows as it read
  // them would overwrite this marker before finding the end too early.
  gCommonBuildingCosts[5] = {1, 2, 3, 4, 5, 6, 7};
  addText("building.txt", table(kBuildingTableRows - 1));
  open();
  EXPECT_FALSE(LoadBuildingTable());
  EXPECT_EQ(gCommonBuildingCosts[5], (resourceAmounts{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(BuildingCostTable, TheKitsTablePricesWhatStartingResourcesBuy) {
  ASSERT_NO_FATAL_FAILURE(openKit());
  ASSERT_TRUE(LoadBuildingTable());
  for (int type = 0; type < kTownTypes; ++type) {
    for (int b = 0; b < kBuildingCount; ++b) {
      const resourceAmounts& cost = BuildingCostOf(type, b);
      // The loop also covers buildings a type lacks, such as 4 for type 0, so those must carry a
      // price in the kit too.
      const bool free = b == 10 || (b >= 26 && b <= 29);
      EXPECT_EQ(cost[6] == 0, free) << "type " << type << " building " << b;
      for (int32_t amount : cost) EXPECT_GE(amount, 0);
    }
  }
  // A human's starting resources on the middle difficulty buy a fort, a
  // guild and a first dwelling, but not a capitol.
  const resourceAmounts start = {15, 7, 15, 7, 7, 7, 15000};
  // Every one of the seven amounts must be covered; an exact match is enough.
  auto affords = [&](int type, int b) {
    for (int r = 0; r < 7; ++r) {
      if (BuildingCostOf(type, b)[r] > start[r]) return false;
    }
    return true;
  };
  EXPECT_TRUE(affords(0, kBuildingFort));
  EXPECT_TRUE(affords(3, kBuildingFirstDwelling));
  EXPECT_TRUE(affords(5, kBuildingMageGuild));
  EXPECT_FALSE(affords(0, kBuildingCapitol));
}

}  // namespace

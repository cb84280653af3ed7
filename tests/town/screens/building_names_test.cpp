// The name and description of every building of every town type, as the
// kit's building tables give them: each special building reads its own
// type's row of the special table.
#include "game/town/building_texts.h"
#include "game/town/town_record.h"
#include "tests/support/screen_harness.h"
#include "tools/datakit/kit_words.h"
#include "tools/datakit/names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Row n of one of the kit's building tables "<stem>", as the kit writes
// it: the neutral table names buildings 0-16 by index (the rest is "Town
// building"), the special table a type's buildings 17-26 and then its
// silo in eleven rows per type, the dwelling table a type's buildings
// 30-43 in fourteen rows; each description says what its building allows
// (the kit's BuildingDescription), the two spare neutral rows a building
// of the town.
struct kitRow {
  std::string stem;
  int row;
  std::string name() const {
    if (stem == "bldgneut") return row < 17 ? datakit::BuildingName(0, row) : "Town building";
    if (stem == "bldgspec") return datakit::BuildingName(row / 11, row % 11 == 10 ? 15 : 17 + row % 11);
    return datakit::BuildingName(row / 14, 30 + row % 14);
  }
  std::string description() const {
    if (stem == "bldgneut") {
      if (row < 17) return datakit::BuildingDescription(0, row);
      return row < 19 ? "A building of the town." : datakit::BuildingDescription(row - 19, 16);
    }
    if (stem == "bldgspec") return datakit::BuildingDescription(row / 11, row % 11 == 10 ? 15 : 17 + row % 11);
    return datakit::BuildingDescription(row / 14, 30 + row % 14);
  }
};

// Where the kit's tables keep building b of town type t: the neutral
// table for the common buildings (a blacksmith's description per type),
// the type's eleven rows of the special table for the silo, the special
// buildings and their companions (27-29 share the silo's row, the last),
// and the type's fourteen dwelling rows.
kitRow nameRow(int type, int building) {
  if (building <= 16 && building != 15) return {"bldgneut", building};
  if (building < 30) {
    const int entry = building == 15 || building >= 27 ? 10 : building - 17;
    return {"bldgspec", type * 11 + entry};
  }
  return {"dwelling", type * 14 + building - 30};
}

kitRow descriptionRow(int type, int building) {
  if (building == 16) return {"bldgneut", 19 + type};
  return nameRow(type, building);
}

TEST(BuildingNames, EveryBuildingOfEveryTypeTakesItsOwnRow) {
  testing_support::ScreenHarness screen;
  for (int type = 0; type < 8; ++type) {
    town place;
    place.type = static_cast<uint8_t>(type);
    for (int building = 0; building < kBuildingCount; ++building) {
      SCOPED_TRACE(testing::Message() << "type " << type << ", building " << building);
      const kitRow row = nameRow(type, building);
      ASSERT_NE(GetBuildingName(type, building), nullptr);
      EXPECT_EQ(GetBuildingName(type, building), row.name());
      if (row.stem == "bldgspec") {
        EXPECT_EQ(row.row / 11, type) << "the type's own row";
      }
      EXPECT_EQ(GetBuildingDescription(place, building, false, false), descriptionRow(type, building).description());
    }
  }
}

}  // namespace

// The name and description of every building of every town type, as the
// kit's building tables give them: each special building reads its own
// type's row of the special table.
#include "game/town/building_texts.h"
#include "game/town/town_record.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The kit writes row n of a table "<stem>" as "<stem> n" with the
// description "<stem> n description".
struct kitRow {
  std::string stem;
  int row;
  std::string name() const { return stem + " " + std::to_string(row); }
  std::string description() const { return name() + " description"; }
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

// The cost records and their loader.
#include "game/town/building_costs.h"

#include "game/heroes/table_cells.h"
#include "game/resources/resource_manager.h"
#include "game/resources/text_resource.h"

resourceAmounts gCommonBuildingCosts[17];
resourceAmounts gTypeBuildingCosts[kTownTypes][9];
resourceAmounts gDwellingCosts[kTownTypes][14];

namespace {

// Buildings 26-29 lie beyond the nine records of a type: they are never
// bought, and cost nothing.
const resourceAmounts kNoCost = {};

// Building 20 is entry 3 of the type's nine, building 31 entry 1 of its dwellings. A townType out
// of range gives null even for buildings 0-16, which all types share.
resourceAmounts* costRecord(int townType, int building) {
  if (townType < 0 || townType >= kTownTypes) return nullptr;
  if (building >= 0 && building <= 16) return &gCommonBuildingCosts[building];
  if (building >= 17 && building <= 25) return &gTypeBuildingCosts[townType][building - 17];
  if (building >= 30 && building <= 43) return &gDwellingCosts[townType][building - 30];
  return nullptr;
}

}  // namespace

bool LoadBuildingTable() {
  TSpreadsheetResource* sheet = ResourceManager::GetSpreadsheetWithRows("building.txt", kBuildingTableRows);
  if (!sheet) return false;
  for (int type = 0; type < kTownTypes; ++type) {
    for (int building = 0; building < kBuildingCount; ++building) {
      resourceAmounts* record = costRecord(type, building);
      // Type 1, building 31 reads row 114 + 16 + 1 = 131; type 7, building 43 reads row 239, the
      // last of the 240. Rows for buildings 0-16 do not depend on the type, so each type's pass
      // writes the same amounts again.
      const int row = BuildingCostRow(type, building);
      if (!record || row < 0) continue;
      for (int resource = 0; resource < 7; ++resource) (*record)[resource] = CellInt32(*sheet, row, resource);
    }
  }
  ResourceManager::Release(sheet);
  return true;
}

// The reference is to the global record or to the static kNoCost, so it outlives the call.
const resourceAmounts& BuildingCostOf(int townType, int building) {
  const resourceAmounts* record = costRecord(townType, building);
  return record ? *record : kNoCost;
}

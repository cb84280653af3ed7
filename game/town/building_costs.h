// What every building costs, read from "building.txt" at start-up: one
// record of seven amounts (resources 0-6, 6 gold) for each of buildings
// 0-16, shared by every town type, and per type for buildings 17-25 and
// the dwellings 30-43. The data kit writes the table from the same layout.
#pragma once

#include "game/town/town_record.h"

#include <cstdint>

extern resourceAmounts gCommonBuildingCosts[17];
extern resourceAmounts gTypeBuildingCosts[kTownTypes][9];
extern resourceAmounts gDwellingCosts[kTownTypes][14];

// The table's rows counted from 0: titles and blank rows lie between the
// blocks and are not read.
inline constexpr int kBuildingTableRows = 240;
// The row holding the building's costs for the type; -1 for buildings the
// table has no row for (26-29, whose costs are all zero).
constexpr int BuildingCostRow(int townType, int building) {
  if (building >= 0 && building <= 16) return 93 + building;
  if (building >= 17 && building <= 25) return 4 + 11 * townType + (building - 17);
  if (building >= 30 && building <= 43) return 114 + 16 * townType + (building - 30);
  return -1;
}

// Reads the costs; false, with the records as they were, when the table is
// missing or shorter than its last row.
bool LoadBuildingTable();

// The seven amounts of the building for the type: zero for buildings with
// no record (26-29) and for numbers outside 0-43.
const resourceAmounts& BuildingCostOf(int townType, int building);

// The building cost table "building.txt": seven amounts (wood, mercury, ore,
// sulfur, crystal, gems, gold) on the row of each building the game reads,
// with the building's name after them, and titles or blank rows between
// the blocks. Prices are such that a player's starting resources buy the
// first buildings and dwellings but not the great ones.
#include "game/town/building_costs.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/kit_words.h"
#include "tools/datakit/lod_archives.h"
#include "tools/datakit/names.h"

#include <string>
#include <vector>

namespace datakit {
namespace {

constexpr int kWood = 0;
constexpr int kOre = 2;
constexpr int kGold = 6;

// The buildings every town type shares.
resourceAmounts commonCost(int building) {
  resourceAmounts cost{};
  switch (building) {
    case 0: cost = {5, 0, 5, 0, 0, 0, 2000}; break;
    case 1: cost = {5, 4, 5, 4, 4, 4, 1000}; break;
    case 2: cost = {5, 6, 5, 6, 6, 6, 1000}; break;
    case 3: cost = {5, 8, 5, 8, 8, 8, 1000}; break;
    case 4: cost = {5, 10, 5, 10, 10, 10, 1000}; break;
    case 5: cost = {5, 0, 0, 0, 0, 0, 500}; break;
    case 6: cost = {20, 0, 0, 0, 0, 0, 2000}; break;
    case 7: cost = {5, 0, 5, 0, 0, 0, 5000}; break;
    case 8: cost = {0, 0, 5, 0, 0, 0, 2500}; break;
    case 9: cost = {10, 0, 10, 0, 0, 0, 5000}; break;
    case 10: break;  // every town has it
    case 11: cost = {0, 0, 0, 0, 0, 0, 2500}; break;
    case 12: cost = {0, 0, 0, 0, 0, 0, 5000}; break;
    case 13: cost = {0, 0, 0, 0, 0, 0, 20000}; break;
    case 14: cost = {5, 0, 0, 0, 0, 0, 500}; break;
    case 15: cost = {0, 0, 5, 0, 0, 0, 5000}; break;
    case 16: cost = {5, 0, 0, 0, 0, 0, 1000}; break;
    default: break;
  }
  return cost;
}

// The special buildings 17-25 of a type, each asking some of the type's
// own rare resource.
resourceAmounts specialCost(int townType, int building) {
  resourceAmounts cost{};
  const int rare = 1 + townType % 5;
  const int step = building - 17;
  cost[kWood] = 5;
  cost[kOre] = step % 2 == 0 ? 5 : 0;
  cost[rare] = step % 3 == 2 ? 5 : 0;
  cost[kGold] = 1000 + 500 * step;
  return cost;
}

// Dwellings rise in price with their level; an upgrade costs more again.
resourceAmounts dwellingCost(int townType, int building) {
  resourceAmounts cost{};
  const int slot = building - 30;
  const int tier = slot % 7;
  const bool upgraded = slot >= 7;
  const int rare = 1 + (townType + tier) % 5;
  cost[kWood] = 5 + tier;
  cost[kOre] = tier;
  if (tier >= 3) cost[rare] = tier - 2 + (upgraded ? 2 : 0);
  cost[kGold] = 500 + 750 * tier + (upgraded ? 500 + 250 * tier : 0);
  return cost;
}

std::string costRow(const resourceAmounts& cost, const std::string& label) {
  std::vector<std::string> cells;
  for (int32_t amount : cost) cells.push_back(std::to_string(amount));
  cells.push_back(label);
  return tabRow(cells);
}

void addBuildingTable(Kit&) {
  std::vector<std::string> rows(kBuildingTableRows);
  rows[0] = "Building costs\tWood, mercury, ore, sulfur, crystal, gems, gold";
  rows[1] = "Special buildings of each town type";
  for (int type = 0; type < kTownTypes; ++type) {
    rows[static_cast<size_t>(BuildingCostRow(type, 17) - 1)] = TownTypeName(type) + " town";
    for (int building = 17; building <= 25; ++building) {
      rows[static_cast<size_t>(BuildingCostRow(type, building))] =
          costRow(specialCost(type, building), BuildingName(type, building));
    }
  }
  rows[static_cast<size_t>(BuildingCostRow(0, 0) - 1)] = "Buildings of every town";
  for (int building = 0; building <= 16; ++building) {
    rows[static_cast<size_t>(BuildingCostRow(0, building))] =
        costRow(commonCost(building), BuildingName(0, building));
  }
  rows[static_cast<size_t>(BuildingCostRow(0, 30) - 2)] = "Dwellings of each town type";
  for (int type = 0; type < kTownTypes; ++type) {
    rows[static_cast<size_t>(BuildingCostRow(type, 30) - 1)] = TownTypeName(type) + " town";
    for (int building = 30; building <= 43; ++building) {
      rows[static_cast<size_t>(BuildingCostRow(type, building))] =
          costRow(dwellingCost(type, building), BuildingName(type, building));
    }
  }
  addTextTable("building.txt", rows);
}
DATAKIT_STEP(124, addBuildingTable);

}  // namespace
}  // namespace datakit

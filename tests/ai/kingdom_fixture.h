// The turn tests' small world for the computer kingdom's plans: building
// costs, prerequisites and growth buildings cleared (each test sets the
// ones it reads) and put back afterwards, player 1 the computer whose turn
// it is, and creatures with plain values and prices.
#pragma once

#include "game/ai/kingdom_planning.h"
#include "game/heroes/creature_table.h"
#include "game/town/building_costs.h"
#include "game/town/building_tables.h"
#include "tests/state/turn_fixture.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace ai_testing {

class KingdomWorld : public state_testing::TurnWorld {
 public:
  void SetUp() override {
    TurnWorld::SetUp();
    std::memcpy(common_, gCommonBuildingCosts, sizeof common_);
    std::memcpy(typed_, gTypeBuildingCosts, sizeof typed_);
    std::memcpy(dwellings_, gDwellingCosts, sizeof dwellings_);
    std::memcpy(prerequisites_, gBuildingPrerequisites, sizeof prerequisites_);
    std::memcpy(hordes_, gHordeBuildings, sizeof hordes_);
    std::memset(gCommonBuildingCosts, 0, sizeof common_);
    std::memset(gTypeBuildingCosts, 0, sizeof typed_);
    std::memset(gDwellingCosts, 0, sizeof dwellings_);
    std::memset(gBuildingPrerequisites, 0, sizeof prerequisites_);
    for (auto& type : gHordeBuildings) {
      for (hordeEntry& entry : type) entry = hordeEntry{};
    }
    for (creatureTraits& traits : gCreatureTraits) {
      std::fill(std::begin(traits.cost), std::end(traits.cost), 0);
      traits.aiValue = 0;
      traits.growth = 0;
      traits.level = 0;
    }
    g().setup.difficulty = 1;
    // The records outlive a game: each test starts from fresh ones.
    for (aiKingdom& record : gAIKingdoms) record = aiKingdom{};
    AINumberKingdoms();
    selectPlayer(kComputer);
  }
  void TearDown() override {
    std::memcpy(gCommonBuildingCosts, common_, sizeof common_);
    std::memcpy(gTypeBuildingCosts, typed_, sizeof typed_);
    std::memcpy(gDwellingCosts, dwellings_, sizeof dwellings_);
    std::memcpy(gBuildingPrerequisites, prerequisites_, sizeof prerequisites_);
    std::memcpy(gHordeBuildings, hordes_, sizeof hordes_);
    TurnWorld::TearDown();
  }

  static constexpr int kComputer = 1;
  static constexpr int kGold = 6;

  aiKingdom& kingdom() { return gAIKingdoms[kComputer]; }
  player& computer() { return g().players[kComputer]; }
  // A creature's value, growth and price in one resource.
  static void creature(int id, int value, int growth, int resource, int price, int level = 0) {
    creatureTraits& traits = gCreatureTraits[id];
    traits.aiValue = static_cast<int16_t>(value);
    traits.growth = growth;
    traits.level = level;
    traits.cost[resource] = static_cast<int16_t>(price);
  }
  // A town of the computer allowing only the buildings of the mask.
  town& computerTown(uint64_t allowed, int type = 0, int x = 10, int y = 10) {
    town& t = addTown(type, kComputer, x, y);
    t.allowedBuildings = allowed | BuildingBit(kBuildingBasicHall);
    return t;
  }

 private:
  resourceAmounts common_[17];
  resourceAmounts typed_[kTownTypes][9];
  resourceAmounts dwellings_[kTownTypes][14];
  uint64_t prerequisites_[kTownTypes][kBuildingCount];
  hordeEntry hordes_[kTownTypes][4];
};

}  // namespace ai_testing

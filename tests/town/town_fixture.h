// A fresh game for each town test, as the game state's tests have it, on a
// small map, with the tables the town rules read put back afterwards: the
// creature growths, the spell table's guild rows, the building costs and
// the movement bonus. Towns are added on the map for an owner, with every
// building of their type allowed; a seam records the town list's refresh.
#pragma once

#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/state/game_events.h"
#include "game/town/building_costs.h"
#include "game/town/building_tables.h"
#include "game/heroes/movement_tables.h"
#include "game/town/town_record.h"
#include "tests/state/state_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace town_testing {

inline std::vector<std::string> gTownSeamLog;

// Logs what the town rules tell the adventure map.
class TownListLog : public gameEvents {
 public:
  void UpdateTownList() override { gTownSeamLog.push_back("town list"); }
};

// Creature c grows by 1 + its level a week (1-7).
inline int fixtureGrowth(int creature) { return 1 + GetCreatureTraits(creature)->level; }

class TownTest : public state_testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    savedCreatures_ = gCreatureTraits;
    std::copy(std::begin(gSpellTraits), std::end(gSpellTraits), savedSpells_.begin());
    for (int c = 0; c < kCreatureCount; ++c) gCreatureTraits[c].growth = fixtureGrowth(c);
    std::fill(std::begin(gSpellTraits), std::end(gSpellTraits), spellTraits{});
    clearCosts();
    gVisitMovementBonus = 0;
    gTownSeamLog.clear();
    SetGameEvents(&townListLog_);
    makeMap(36, false);
    for (int i = 0; i < kPlayerCount; ++i) g().players[i].Reset();
    // Tests keep references to the towns they add.
    g().towns.reserve(16);
  }
  void TearDown() override {
    gCreatureTraits = savedCreatures_;
    std::copy(savedSpells_.begin(), savedSpells_.end(), std::begin(gSpellTraits));
    clearCosts();
    gVisitMovementBonus = 0;
    GameTest::TearDown();
  }

  static void clearCosts() {
    std::fill(std::begin(gCommonBuildingCosts), std::end(gCommonBuildingCosts), resourceAmounts{});
    for (auto& type : gTypeBuildingCosts) std::fill(std::begin(type), std::end(type), resourceAmounts{});
    for (auto& type : gDwellingCosts) std::fill(std::begin(type), std::end(type), resourceAmounts{});
  }

  // A town of the type at (x, y) on level 0, standing on its cell, owned by
  // the player (-1 none, else appended to its list), allowed every
  // building of its type, without water.
  town& addTown(int type, int owner, int x = 10, int y = 10) {
    const int index = static_cast<int>(g().towns.size());
    town& placed = g().towns.emplace_back();
    placed.id = static_cast<uint8_t>(index);
    placed.type = static_cast<uint8_t>(type);
    placed.x = static_cast<uint8_t>(x);
    placed.y = static_cast<uint8_t>(y);
    placed.boatX = 255;
    placed.boatY = 255;
    placed.SetAllowedBuildings(0);
    mapCell& cell = *g().map.CellAt(x, y, 0);
    cell.kind = kObjectTown;
    cell.value = static_cast<uint32_t>(index);
    cell.SetFlag(kCellEntrance, true);
    g().SetTownOwner(index, owner, false, false);
    return g().towns[static_cast<size_t>(index)];
  }

  // Builds each building in turn as an event would (no day used, no
  // bonuses), and answers the building last shown.
  static int build(town& place, std::initializer_list<int> buildings) {
    int shown = -1;
    for (int building : buildings) shown = place.BuildBuilding(building, false, false);
    return shown;
  }

  // A hero set up as id for the player, standing in the town's gate.
  hero& heroInGate(town& place, int id, int owner) {
    hero& record = g().heroes[id];
    record.Init(id);
    EXPECT_TRUE(record.JoinPlayer(owner, mapPoint::Pack(place.x, place.y, place.level), true));
    return record;
  }

  // Spells of a level each town type draws with weight weight.
  static void guildSpell(int spell, int level, int weight = 1) {
    gSpellTraits[spell].level = level;
    std::fill(std::begin(gSpellTraits[spell].chance), std::end(gSpellTraits[spell].chance), weight);
  }

  static std::vector<int> buildingsOf(uint64_t mask) {
    std::vector<int> list;
    for (int b = 0; b < kBuildingCount; ++b) {
      if (mask & BuildingBit(b)) list.push_back(b);
    }
    return list;
  }

  static uint64_t maskOf(std::initializer_list<int> buildings) {
    uint64_t mask = 0;
    for (int b : buildings) mask |= BuildingBit(b);
    return mask;
  }

 private:
  TownListLog townListLog_;
  std::array<creatureTraits, kCreatureCount> savedCreatures_;
  std::array<spellTraits, kSpellTraitCount> savedSpells_;
};

}  // namespace town_testing

// A fresh game for each test, as the game state's tests have it, with the
// hero rules' own globals and the rules tables put back afterwards, and a
// seam that records what the hero rules hand to the layers above (what
// they send to the other players arrives at a hosted game's peer). Each test
// starts with empty hero and class rows and the other tables as the
// program starts with them.
#pragma once

#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_bank_table.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_specialties.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/movement_tables.h"
#include "game/heroes/spell_table.h"
#include "game/state/game_events.h"
#include "tests/state/state_fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace heroes_testing {

// Everything the hero rules did through the seam, in order.
struct SeamLog {
  std::vector<std::string> calls;
};
inline SeamLog gSeamLog;

// Logs what the hero rules tell the adventure map.
class LoggedGameEvents : public gameEvents {
 public:
  void ReselectCurrent() override { gSeamLog.calls.push_back("reselect"); }
  void ClearRoute() override { gSeamLog.calls.push_back("clear route"); }
  void ClearLiftedHero() override { gSeamLog.calls.push_back("unlift"); }
  void UpdateHeroList() override { gSeamLog.calls.push_back("hero list"); }
  void UpdateResourceBar() override { gSeamLog.calls.push_back("resource bar"); }
};

// The tables as the program starts, taken before any test runs.
inline const std::array<heroTraits, kHeroTraitCount> kBuiltInHeroTraits = gHeroTraits;
inline const std::array<heroClassTraits, kHeroClassCount> kBuiltInClassTraits = gHeroClassTraits;
inline const std::array<spellTraits, kSpellTraitCount> kBuiltInSpellTraits = gSpellTraits;
inline const std::array<heroSpecialty, 128> kBuiltInSpecialties = gHeroSpecialties;

inline void resetMovementTables() {
  std::fill(std::begin(gLandMovementBySpeed), std::end(gLandMovementBySpeed), 0);
  std::fill(std::begin(gSeaMovementBySkill), std::end(gSeaMovementBySkill), 0);
  gArtifact70LandBonus = gArtifact98LandBonus = gArtifact71SeaBonus = gUnusedMovementAmount = 0;
  gVisitMovementBonus = gSeaObjectBonus = 0;
}

// Every rules table as the program starts with it.
inline void restoreBuiltInTables() {
  gHeroTraits = kBuiltInHeroTraits;
  gHeroClassTraits = kBuiltInClassTraits;
  gSpellTraits = kBuiltInSpellTraits;
  gHeroSpecialties = kBuiltInSpecialties;
  gSecondarySkills = {};
  gCreatureBanks = {};
  std::fill(std::begin(gArtifactTraits), std::end(gArtifactTraits), artifactTraits{});
  resetMovementTables();
}

inline void resetHeroGlobals() {
  gHeroHirePrice = 2500;
  gBattleLoserFled = false;
  gBattleLoserKeptArmy = false;
  restoreBuiltInTables();
}

// Hero and class rows with nothing in them.
inline void blankHeroRows() {
  std::fill(std::begin(gHeroTraits), std::end(gHeroTraits), heroTraits{});
  std::fill(std::begin(gHeroClassTraits), std::end(gHeroClassTraits), heroClassTraits{});
}

class HeroGameTest : public state_testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    resetHeroGlobals();
    blankHeroRows();
    savedCreatures_ = gCreatureTraits;
    gSeamLog = SeamLog{};
    SetGameEvents(&loggedEvents_);
  }
  void TearDown() override {
    gCreatureTraits = savedCreatures_;
    resetHeroGlobals();
    GameTest::TearDown();
    SetGameEvents(nullptr);
  }

  // A map with a town (index 0) standing at (x, y) on level 0.
  void addTownAt(int x, int y) {
    mapCell& cell = *g().map.CellAt(x, y, 0);
    cell.kind = kObjectTown;
    cell.value = static_cast<uint32_t>(g().towns.size());
    cell.SetFlag(kCellEntrance, true);
    town& placed = g().towns.emplace_back();
    placed.x = static_cast<uint8_t>(x);
    placed.y = static_cast<uint8_t>(y);
    placed.level = 0;
  }

 private:
  LoggedGameEvents loggedEvents_;
  std::array<creatureTraits, kCreatureCount> savedCreatures_;
};

}  // namespace heroes_testing

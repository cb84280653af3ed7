// A game started on one of the kit's scenarios as its first (human) player
// plays it: the tables loaded, the first player's first hero current on
// the open adventure map, the real path finder answering, steps not
// animated, and the route walked at once unless a test shows it first.
#pragma once

#include "game/adventure/adventure_map_window.h"
#include "game/adventure/map_view.h"
#include "game/pathfind/path_finder.h"
#include "tests/adventure/step_costs.h"
#include "game/heroes/creature_bank_table.h"
#include "game/heroes/hero_specialties.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/movement_tables.h"
#include "game/heroes/spell_table.h"
#include "game/resources/sample.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/state/tavern_rumours.h"
#include "game/town/building_costs.h"
#include "game/ui/resource_display.h"
#include "tests/adventure/visit_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace adventure_testing {

class KitGame : public VisitWorld {
 public:
  // With bothHuman the second colour is a person too, at another machine.
  explicit KitGame(const char* scenario, bool bothHuman = false) : scenario_(scenario), bothHuman_(bothHuman) {}
  // Colours 0 to humans - 1 are human players.
  KitGame(const char* scenario, int humans) : scenario_(scenario), bothHuman_(humans > 1), humans_(humans) {}

  void SetUp() override {
    VisitWorld::SetUp();
    ASSERT_TRUE(OpenSoundArchives());
    for (bool (*load)() : {LoadTavernRumours, LoadCreatureBanks, LoadSpellTraits, LoadHeroTraits,
                           LoadHeroClassTraits, LoadBallistics, LoadSecondarySkillTraits, LoadBuildingTable,
                           LoadHeroSpecialties}) {
      ASSERT_TRUE(load());
    }
    // Seeded before the heroes draw their factors: the same seed gives
    // the same game however many games the process played before.
    SeedRandom(1);
    for (int id = 0; id < hero::kIds; ++id) g().heroes[id].Init(id);
    for (int i = 0; i < kPlayerCount; ++i) {
      g().players[i].Reset();
      g().setup.townType[i] = static_cast<uint8_t>(i % 8);
      g().setup.startingHero[i] = 255;
      g().setup.startingBonus[i] = 255;
      gStartingBonusChoice[i] = 1;
    }
    makeHuman(0);
    if (bothHuman_) makeHuman(1, false);
    for (int colour = 2; colour < humans_ && colour < kPlayerCount; ++colour) makeHuman(colour, false);
    g().setup.difficulty = 2;
    gMapDimensionsSet = false;
    SeedRandom(1);
    std::string problem;
    ASSERT_TRUE(g().SetupNewGame(scenario_, nullptr, &problem)) << problem;
    g().SelectFirstHumanPlayer();
    gResourceBarSource.localPlayer = [] { return 0; };
    gResourceBarSource.viewPlayer = [] { return 0; };
    gResourceBarSource.amounts = [](int player, int32_t amounts[kResourceKinds]) {
      for (int r = 0; r < kResourceKinds; ++r) amounts[r] = gGame->players[player].resources[r];
      return true;
    };
    gResourceBarSource.date = [](int* month, int* week, int* day) {
      *month = gGame->month;
      *week = gGame->week;
      *day = gGame->day;
      return true;
    };
    ASSERT_GT(g().players[0].heroCount, 0);
    heroId = g().players[0].heroes[0];
    g().players[0].selectedHero = static_cast<int8_t>(heroId);
    visitor = &g().heroes[heroId];
    manager->mapData = &g().map;
    savedFinder_ = gPathFinder;
    gPathFinder = &finder;
    SetGameEvents(&stepCosts_);
    gPreferences.ownMoveSpeed = 4;
    gPreferences.showRouteFirst = 0;
    ASSERT_EQ(manager->Open(-1), 0);
    manager->SetCurrentHero(heroId, false, false, true);
  }
  void TearDown() override {
    gResourceBarSource = ResourceBarSource{};
    SetGameEvents(nullptr);
    gPathFinder = savedFinder_;
    VisitWorld::TearDown();
    CloseSoundArchives();
  }

  // A click on the cell in the map view: walks the current hero there, or
  // with the route shown first paints the route (a second click walks).
  void walkTo(mapPoint where) {
    manager->HandleMouseMove(kMapViewLeft + (where.x() - manager->viewPos.x()) * 32 + 16,
                             kMapViewTop + (where.y() - manager->viewPos.y()) * 32 + 16);
    uiEvent press = MakeCommand(kCommandPressed, kAdvItemMapView);
    bool stop = false;
    manager->HandleClick(&press, &stop);
  }

  int heroId = -1;
  pathFinder finder;
  adventure_testing::PathFinderStepCosts stepCosts_;

 private:
  const char* scenario_;
  bool bothHuman_ = false;
  int humans_ = 0;
  pathFinder* savedFinder_ = nullptr;
};

}  // namespace adventure_testing

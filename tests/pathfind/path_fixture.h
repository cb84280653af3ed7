// A fresh game with a small hand-built map for the path finder's tests: a
// path finder of the test's own, every cell explored by player 0, and the
// computer player's seams put back after each test.
#pragma once

#include "game/pathfind/path_finder.h"
#include "game/state/computer_player.h"
#include "tests/pathfind/route_maps.h"
#include "tests/state/state_fixtures.h"

#include <gtest/gtest.h>

namespace path_testing {

inline constexpr int kGrass = 2;

class PathFinderTest : public state_testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetComputerPlayer(nullptr);
  }
  void TearDown() override {
    SetComputerPlayer(nullptr);
    GameTest::TearDown();
  }

  // Every cell grass on which a hero may stand, seen by player 0.
  void grassMap(int size, bool twoLevels = false) {
    makeMap(size, twoLevels);
    finder.FreeMapArrays();
    for (int level = 0; level < g().map.LevelCount(); ++level) {
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
          mapCell& c = cell(x, y, level);
          c.terrain = kGrass;
          c.SetFlag(kCellStandable, true);
          *GetShroudCell(x, y, level) |= 1;
        }
      }
    }
  }
  mapCell& cell(int x, int y, int level = 0) { return *g().map.CellAt(x, y, level); }
  void rock(int x, int y, int level = 0) {
    cell(x, y, level).terrain = kTerrainRock;
    cell(x, y, level).SetFlag(kCellStandable, false);
  }
  void water(int x, int y, int level = 0) { cell(x, y, level).terrain = kTerrainWater; }
  // An object's entrance of the kind on the cell.
  void entrance(int x, int y, int kind, int objectIndex = 0, int level = 0) {
    mapCell& c = cell(x, y, level);
    c.kind = kind;
    c.objectIndex = static_cast<int16_t>(objectIndex);
    c.SetFlag(kCellEntrance, true);
  }
  hero& heroAt(int x, int y, int level = 0) { return route_maps::placeSearchHero(g(), x, y, level); }
  // The whole search by the rules from the hero's cell.
  void searchAll(hero& h, const routeStepRules& rules, int movementLeft, int maxCost = kUnlimitedMapCost) {
    finder.SearchFromHero(h, here(h), mapPoint::None(0), maxCost, false, rules, movementLeft, false);
  }
  static mapPoint here(const hero& h) {
    return mapPoint::Pack(h.placement.x, h.placement.y, h.placement.level);
  }
  searchRecord& at(int x, int y, int layer = 0, int level = 0) { return *finder.RecordAt(x, y, level, layer); }
  bool reached(int x, int y, int layer = 0, int level = 0) {
    return at(x, y, layer, level).Has(searchRecord::kReached);
  }
  static void setDestination(hero& h, int x, int y, int level = 0) {
    h.destX = x;
    h.destY = y;
    h.destLevel = static_cast<int16_t>(level);
  }

  pathFinder finder;
  // The computer's kinds of search, weighing nothing of their own (a
  // boat's price is still the computer player's).
  const routeStepRules reachRules{routeKind::reach};
  const routeStepRules enemyReachRules{routeKind::enemyReach};
  const routeStepRules travelRules{routeKind::travel};
};

}  // namespace path_testing

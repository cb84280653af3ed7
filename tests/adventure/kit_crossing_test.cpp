// The kit's crossing map as its player walks it with the mouse: a click on
// a cell across the map paints a route of more than a day (the arrows past
// today's points in the later-day frames), a second click walks today's
// part of it and the hero stops where its points run out; the next-hero
// button then picks the player's second hero.
#include "game/adventure/adv_manager.h"
#include "game/ui/widget.h"
#include "tests/adventure/kit_game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

using namespace adventure_testing;

namespace {

constexpr int kLastTodayFrame = 25;
constexpr int kLastRouteFrame = 50;

class KitCrossing : public KitGame {
 public:
  KitCrossing() : KitGame("crossing.qzm") {}

  // The cells of level 0 whose route arrow is in the frames first..last.
  std::set<std::pair<int, int>> arrows(int first, int last) {
    std::set<std::pair<int, int>> cells;
    for (int y = 0; y < g().map.size; ++y) {
      for (int x = 0; x < g().map.size; ++x) {
        const int frame = manager->GetRouteFrame(x, y, 0);
        if (frame >= first && frame <= last) cells.insert({x, y});
      }
    }
    return cells;
  }
  // The view scrolled to put the hero in its east column; the free land
  // cell of the westmost column of the view that has one, in the rows
  // nearest the hero's.
  mapPoint farWestInView() {
    manager->viewPos = mapPoint::Pack(std::max(0, visitor->placement.x - (kMapViewColumns - 1)), manager->viewPos.y(),
                                      manager->viewPos.level());
    manager->RedrawMapView(true);
    const int size = g().map.size;
    for (int x = manager->viewPos.x(); x < visitor->placement.x; ++x) {
      for (int offset = 0; offset < size; ++offset) {
        for (int y : {visitor->placement.y - offset, visitor->placement.y + offset}) {
          if (y < manager->viewPos.y() || y >= manager->viewPos.y() + kMapViewRows) continue;
          const mapCell* cell = g().map.CellAt(x, y, 0);
          if (cell && cell->IsFreeLand() && cell->objectRefs.empty()) return mapPoint::Pack(x, y, 0);
        }
      }
    }
    return mapPoint::None();
  }
  void button(int itemId) {
    uiEvent event = MakeCommand(kCommandClicked, itemId);
    bool stop = false;
    manager->HandleButton(&event, &stop);
  }
};

TEST_F(KitCrossing, ARouteAcrossTakesMoreThanADayAndTheWalkStopsWhereThePointsRunOut) {
  ASSERT_EQ(g().players[0].heroCount, 2) << "the first player has two heroes";
  EXPECT_GE(g().players[0].townCount, 1);
  gPreferences.showRouteFirst = 1;
  // The player knows the land across: a route leads only over explored cells.
  for (int y = 0; y < g().map.size; ++y) {
    for (int x = 0; x < g().map.size; ++x) *GetShroudCell(x, y, 0) |= 1;
  }
  const std::pair<int, int> start = {visitor->placement.x, visitor->placement.y};
  const mapPoint target = farWestInView();
  ASSERT_FALSE(target.IsNone());

  walkTo(target);
  ASSERT_EQ(manager->routeShown, 1);
  EXPECT_EQ(visitor->placement.x, start.first) << "the first click only paints";
  const std::set<std::pair<int, int>> today = arrows(1, kLastTodayFrame);
  const std::set<std::pair<int, int>> later = arrows(kLastTodayFrame + 1, kLastRouteFrame);
  EXPECT_FALSE(today.empty());
  EXPECT_FALSE(later.empty()) << "the way across takes more than a day";
  EXPECT_TRUE(later.count({target.x(), target.y()})) << "the destination is reached on a later day";
  EXPECT_TRUE(arrows(kLastRouteFrame + 1, 0xFFFF).empty());

  walkTo(target);
  const std::pair<int, int> stopped = {visitor->placement.x, visitor->placement.y};
  EXPECT_NE(stopped, start);
  EXPECT_TRUE(today.count(stopped)) << "the hero walks today's part of the route";
  EXPECT_FALSE(later.count(stopped));
  EXPECT_EQ(visitor->destX, target.x()) << "the rest of the route stays";
  EXPECT_TRUE(arrows(1, kLastTodayFrame).empty()) << "no step is left for today";

  // The hero that cannot move is passed over for the second.
  button(kAdvItemNextHero);
  const int second = g().players[0].heroes[1];
  EXPECT_EQ(g().players[0].selectedHero, second);
  EXPECT_NE(second, heroId);
}

}  // namespace

// The route search and route building: against a textbook Dijkstra on
// generated maps, across day changes on a small map, a resumed search, and
// the rules of objects, guards, bounds and the computer's travel options.
#include "game/adventure/adv_manager.h"
#include "game/heroes/spell_table.h"
#include "tests/pathfind/path_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <random>

namespace {

using path_testing::PathFinderTest;
using route_maps::kUnreached;

// Given to BuildRoute as the limit when the route must not be cut short.
constexpr int kAnyLimit = std::numeric_limits<int>::max();
// A cost limit no generated route reaches.
constexpr int kNoLimit = 100000000;

// The first cell from the middle outwards a hero may stand on.
std::pair<int, int> passableNearMiddle(const mapData& map) {
  // Only the middle row is scanned, rightwards from the centre and wrapping round: with size 72 x
  // runs 36 to 71, then 0 to 35.
  for (int offset = 0; offset < map.size; ++offset) {
    const int x = (map.size / 2 + offset) % map.size;
    const mapCell& cell = *map.CellAt(x, map.size / 2, 0);
    if (route_maps::textbookPassable(cell)) return {x, map.size / 2};
  }
  return {0, 0};
}

// pathfindingLevel goes both to the hero's skill and to the textbook's cost table, so the two
// sides price terrain by the same column.
struct dijkstraCase {
  int size;
  uint32_t seed;
  int pathfindingLevel;
};

TEST_F(PathFinderTest, FullSearchMatchesTextbookDijkstraAndRoutesAddUp) {
  constexpr dijkstraCase kCases[] = {{72, 1, 0}, {72, 2, 1}, {72, 3, 3}, {144, 4, 0}, {144, 5, 2}};
  for (const dijkstraCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.size << " x " << c.size << ", seed " << c.seed);
    // The finder outlives each pass while the map is replaced, and grows from 72 to 144 cells a
    // side, so its arrays are dropped before the next map is made.
    renewGame();
    finder.FreeMapArrays();
    route_maps::generateMap(g(), c.size, false, c.seed);
    const auto [sx, sy] = passableNearMiddle(g().map);
    hero& h = heroAt(sx, sy);
    h.skillLevel[0] = static_cast<int8_t>(c.pathfindingLevel);
    // With no destination the search covers everything reachable. The hero's unlimited movement
    // matters: the textbook charges every diagonal in full, so a diagonal made cheaper by a short
    // day would break the comparison.
    finder.SearchFromHero(h, here(h), mapPoint::None(0), kNoLimit, false, kPersonRoute, h.movementLeft, false);
    const std::vector<int64_t> expected = route_maps::textbookDijkstra(g().map, sx, sy, 0, c.pathfindingLevel);

    int mismatches = 0;
    std::vector<std::pair<int, int>> reachable;
    for (int y = 0; y < c.size; ++y) {
      for (int x = 0; x < c.size; ++x) {
        const int64_t want = expected[static_cast<size_t>(y) * c.size + x];
        const bool got = reached(x, y);
        // A cell fails if only one side reaches it, or if both do at different costs. Five
        // failures at most are printed; the rest are only counted, so that a broken search does
        // not flood the log.
        if (got != (want != kUnreached) || (got && at(x, y).movementUsed != want)) {
          if (++mismatches <= 5) ADD_FAILURE() << "cell " << x << "," << y << ": " << (got ? at(x, y).movementUsed : -1)
                                               << " against " << (want == kUnreached ? -1 : want);
        }
        if (got) reachable.emplace_back(x, y);
      }
    }
    EXPECT_EQ(mismatches, 0);
    // At least a third of the map, 1728 cells for size 72, must be reachable. Otherwise a
    // walled-in start could pass the comparison with hardly anything compared.
    ASSERT_GT(reachable.size(), static_cast<size_t>(c.size * c.size / 3));

    // Seeded by the case, so the same 25 destinations are drawn on every run.
    std::mt19937 pick(c.seed);
    for (int i = 0; i < 25; ++i) {
      const auto [dx, dy] = reachable[pick() % reachable.size()];
      if (dx == sx && dy == sy) continue;
      setDestination(h, dx, dy);
      const int count = finder.BuildRoute(h, kAnyLimit);
      ASSERT_GT(count, 0);
      const std::vector<searchRecord*>& route = finder.Route();
      EXPECT_EQ(route.front()->position, mapPoint::Pack(dx, dy, 0));
      int64_t total = 0;
      // A route is stored destination first and leaves out the hero's own cell. Walking from the
      // last entry to entry 0 follows the hero, and each entry's direction must lead from the cell
      // before it to its own.
      for (int step = count - 1; step >= 0; --step) {
        const mapPoint from = step + 1 < count ? route[step + 1]->position : here(h);
        const directionOffset offset = gDirectionOffsets[route[step]->direction];
        ASSERT_EQ(route[step]->position, mapPoint::Pack(from.x() + offset.dx, from.y() + offset.dy, 0));
        total += route_maps::textbookStepCost(*g().map.CellAt(from.x(), from.y(), 0),
                                              *g().map.CellAt(route[step]->position.x(), route[step]->position.y(), 0),
                                              (route[step]->direction & 1) != 0, c.pathfindingLevel);
      }
      // The steps are priced by the textbook's weights, not the finder's, so the sum checks the
      // recorded cost independently.
      EXPECT_EQ(total, at(dx, dy).movementUsed);
    }
  }
}

// Adds a live advManager behind the global pointer for the length of each test.
class RouteTest : public PathFinderTest {
 protected:
  void SetUp() override {
    PathFinderTest::SetUp();
    manager = std::make_unique<advManager>();
    gAdvManager = manager.get();
  }
  void TearDown() override {
    // The global is cleared before the manager is destroyed, so nothing can follow it to a dead
    // object, not even the base class's teardown.
    gAdvManager = nullptr;
    manager.reset();
    PathFinderTest::TearDown();
  }
  std::unique_ptr<advManager> manager;
};

TEST_F(RouteTest, RouteKeepsTodaysStepsOrTheWholeWay) {
  grassMap(10);
  hero& h = heroAt(1, 5);
  setDestination(h, 6, 5);
  finder.SearchFromHero(h, here(h), mapPoint::Pack(6, 5, 0), kUnlimitedMapCost, false, kPersonRoute, 250, false);
  // From x 1 to x 6 is five straight grass steps, 500 points. The search was told of 250 left, but
  // how much of the route is kept depends on the limit given here.
  ASSERT_EQ(finder.BuildRoute(h, kUnlimitedMapCost), 5);
  EXPECT_EQ(finder.Route().front()->position, mapPoint::Pack(6, 5, 0));
  // With 250 points left, only the first two steps are today's.
  ASSERT_EQ(finder.BuildRoute(h, 250), 2);
  // The steps end at 100 and 200 points, and the third would end at 300. What is kept is the near
  // end of the route, still furthest cell first, so x 3 comes before x 2.
  EXPECT_EQ(finder.Route()[0]->position, mapPoint::Pack(3, 5, 0));
  EXPECT_EQ(finder.Route()[1]->position, mapPoint::Pack(2, 5, 0));
  // The hero stands on its cell again.
  EXPECT_EQ(cell(1, 5).kind, kObjectHero);
}

TEST_F(RouteTest, OneGrassStepIsOneEntryWithItsDirection) {
  grassMap(6);
  hero& h = heroAt(2, 2);
  for (int direction = 0; direction < 8; ++direction) {
    SCOPED_TRACE(direction);
    const directionOffset step = gDirectionOffsets[direction];
    setDestination(h, 2 + step.dx, 2 + step.dy);
    finder.SearchFromHero(h, here(h), mapPoint::Pack(2 + step.dx, 2 + step.dy, 0), kUnlimitedMapCost, false,
                          kPersonRoute, 1000, false);
    // Neighbouring cells are joined by a single step, so the one entry must carry the very
    // direction that was used to place the destination.
    ASSERT_EQ(finder.BuildRoute(h, kUnlimitedMapCost), 1);
    EXPECT_EQ(finder.Route()[0]->direction, direction);
    EXPECT_EQ(finder.Route()[0]->movementUsed, direction & 1 ? 141 : 100);
  }
}

TEST_F(RouteTest, ComputerRouteBeyond65535Points) {
  // A winding corridor: every odd row is rock but for a gap at alternate
  // ends, so the way to the bottom row is long.
  grassMap(72);
  // Row 1 opens at x 71, row 3 at x 0, row 5 at x 71 again, so each open row must be crossed
  // almost end to end. Row 20 lies behind ten such walls: eleven crossings of about 70 steps at
  // 100 points each.
  for (int y = 1; y < 72; y += 2) {
    for (int x = 0; x < 72; ++x) {
      if (x != ((y / 2) % 2 == 0 ? 71 : 0)) rock(x, y);
    }
  }
  hero& h = heroAt(0, 0);
  // heroAt makes the owner human, so this has to come after it.
  g().players[0].human = 0;
  setDestination(h, 71, 20);
  finder.SearchFromHero(h, here(h), mapPoint::Pack(71, 20, 0), kComputerRouteLimit, false, reachRules, h.movementLeft,
                        false);
  const int count = finder.BuildRoute(h, kComputerRouteLimit);
  ASSERT_GT(count, 700);
  // The cost must not wrap at 16 bits: 65535 is the most an unsigned 16-bit field could hold.
  EXPECT_GT(at(71, 20).movementUsed, 65535);
  EXPECT_LE(at(71, 20).movementUsed, kComputerRouteLimit);
  // These rules add no weights of their own, so the cost that is compared equals the movement
  // spent.
  EXPECT_EQ(at(71, 20).routeCost, at(71, 20).movementUsed);
  // Beyond the limit nothing is recorded, and the search says so.
  EXPECT_FALSE(reached(71, 40));
  // Without a destination the search cannot end early on arrival, so it is the limit that stops
  // it.
  finder.SearchFromHero(h, here(h), mapPoint::None(0), kComputerRouteLimit, false, reachRules, h.movementLeft, false);
  EXPECT_TRUE(finder.limitReached);
  EXPECT_FALSE(reached(71, 40));
}

TEST_F(RouteTest, SearchToTheEndSetsCompleteAndAResumedSearchEqualsAFreshOne) {
  renewGame();
  route_maps::generateMap(g(), 36, false, 9);
  gAdvManager->mapData = &g().map;
  const auto [sx, sy] = passableNearMiddle(g().map);
  hero& h = heroAt(sx, sy);
  // A second finder keeps the full result for comparison while the fixture's own finder is stopped
  // and resumed. Both report through the one gRouteSearch, so its flags are checked right after
  // each search.
  pathFinder fresh;
  fresh.SearchFromHero(h, here(h), mapPoint::None(0), kUnlimitedMapCost, false, kPersonRoute, 500, false);
  EXPECT_EQ(gRouteSearch.valid, 1);
  EXPECT_EQ(gRouteSearch.complete, 1);
  // Also keeps the index 20 below in range, and makes sure that cell comes early enough for the
  // stopped search to leave many cells unreached.
  ASSERT_GT(fresh.ReachedCells().size(), 100u);
  const mapPoint near = fresh.ReachedCells()[20]->position;

  // Stopped at a destination close by: not complete, until resumed.
  finder.SearchFromHero(h, here(h), near, kUnlimitedMapCost, false, kPersonRoute, 500, false);
  EXPECT_EQ(gRouteSearch.complete, 0);
  EXPECT_LT(finder.ReachedCells().size(), fresh.ReachedCells().size());
  // The last argument resumes: the finder goes on from the records of the stopped search instead
  // of starting over.
  finder.SearchFromHero(h, here(h), mapPoint::None(0), kUnlimitedMapCost, false, kPersonRoute, 500, true);
  EXPECT_EQ(gRouteSearch.complete, 1);
  EXPECT_EQ(finder.ReachedCells().size(), fresh.ReachedCells().size());
  for (int y = 0; y < 36; ++y) {
    for (int x = 0; x < 36; ++x) {
      const searchRecord& resumed = at(x, y);
      const searchRecord& other = *fresh.RecordAt(x, y, 0, 0);
      // The costs below are compared for unreached cells too, so both finders must leave those
      // records alike.
      ASSERT_EQ(resumed.Has(searchRecord::kReached), other.Has(searchRecord::kReached)) << x << "," << y;
      EXPECT_EQ(resumed.movementUsed, other.movementUsed) << x << "," << y;
      EXPECT_EQ(resumed.routeCost, other.routeCost) << x << "," << y;
      EXPECT_EQ(resumed.movementLeft, other.movementLeft) << x << "," << y;
    }
  }
}

TEST_F(RouteTest, BrokenPredecessorChainGivesNoRoute) {
  grassMap(8);
  hero& h = heroAt(1, 1);
  searchAll(h, kPersonRoute, 1000);
  setDestination(h, 5, 1);
  ASSERT_EQ(finder.BuildRoute(h, kUnlimitedMapCost), 4);
  // Two records that name each other, with equal costs: the walk back
  // would go round for ever.
  searchRecord& a = at(4, 1);
  searchRecord& b = at(3, 1);
  a.predecessor = b.position;
  b.predecessor = a.position;
  a.routeCost = b.routeCost;
  // The result must be no route at all, not the part walked before the loop was noticed.
  EXPECT_EQ(finder.BuildRoute(h, kUnlimitedMapCost), 0);
  EXPECT_TRUE(finder.Route().empty());
  // A destination off the map, or never reached, gives no route either.
  setDestination(h, 200, 1);
  EXPECT_EQ(finder.BuildRoute(h, kUnlimitedMapCost), 0);
}

TEST_F(PathFinderTest, FromACellNextToAMonsterOnlyTheMonsterIsOffered) {
  grassMap(11);
  entrance(5, 5, 54);
  // Guard marks are made from the monsters already on the map, so the entrance has to be placed
  // first.
  g().MarkMonsterGuardedCells();
  hero& h = heroAt(5, 1);
  searchAll(h, kPersonRoute, 5000);
  ASSERT_TRUE(reached(5, 5));
  const mapPoint start = here(h);
  // Tells whether a cell carries the guard bit, 0x100 in the shroud. The start cell and the
  // monster's own cell are left out, since steps from those are not under test.
  auto guarded = [&](mapPoint p) {
    return !(p == start) && (GetShroudBits(p.x(), p.y(), p.level()) & 0x100) && !(p == mapPoint::Pack(5, 5, 0));
  };
  int fromGuarded = 0;
  for (searchRecord* record : finder.ReachedCells()) {
    // A record that names itself as predecessor was not stepped into from anywhere, so it is
    // passed over.
    if (record->position == record->predecessor || !guarded(record->predecessor)) continue;
    ++fromGuarded;
    EXPECT_EQ(record->position, mapPoint::Pack(5, 5, 0));
  }
  // Without this the loop could pass by never meeting a step out of a guarded cell.
  EXPECT_GT(fromGuarded, 0);
  // The cells beyond the monster are reached round it.
  EXPECT_TRUE(reached(5, 9));
  EXPECT_FALSE(guarded(at(5, 9).predecessor));

  // The start cell is never guarded: a hero next to the monster steps away.
  renewGame();
  grassMap(11);
  entrance(5, 5, 54);
  g().MarkMonsterGuardedCells();
  // (4, 4) touches the monster diagonally, so the hero starts on a guarded cell. Both neighbours
  // must still be entered straight from it.
  hero& next = heroAt(4, 4);
  searchAll(next, kPersonRoute, 5000);
  EXPECT_EQ(at(3, 4).predecessor, mapPoint::Pack(4, 4, 0));
  EXPECT_EQ(at(3, 3).predecessor, mapPoint::Pack(4, 4, 0));
}

TEST_F(PathFinderTest, HumanSearchStopsAtAMineAndAReachSearchPassesIt) {
  grassMap(10);
  // Rock along rows 3 and 5 leaves row 4 as a corridor one cell wide, so the mine at x 4 cannot be
  // walked round.
  for (int x = 0; x < 10; ++x) {
    for (int y : {3, 5}) rock(x, y);
  }
  entrance(4, 4, kObjectMine);
  hero& h = heroAt(1, 4);
  searchAll(h, kPersonRoute, 5000);
  EXPECT_TRUE(reached(4, 4));
  EXPECT_FALSE(reached(5, 4));
  searchAll(h, reachRules, 5000);
  EXPECT_TRUE(reached(8, 4));
  // Seven grass steps from x 1 to x 8: passing the mine adds nothing to the 700 points.
  EXPECT_EQ(at(8, 4).movementUsed, 700);
}

TEST_F(PathFinderTest, OneSidedEntranceIsNeverEnteredGoingSouth) {
  grassMap(9);
  entrance(4, 4, kObjectMine);
  // The hero stands due north of the mine, so the shortest way in would be the forbidden one, and
  // the search has to go round.
  hero& h = heroAt(4, 1);
  searchAll(h, reachRules, 5000);
  ASSERT_TRUE(reached(4, 4));
  const int direction = at(4, 4).direction;
  // Directions 3, 4 and 5 are the three steps that increase y; a record's direction is that of the
  // step into its cell.
  EXPECT_TRUE(direction != 3 && direction != 4 && direction != 5) << direction;
  // Nor left going north: the cell above is reached some other way.
  EXPECT_FALSE(at(4, 3).predecessor == mapPoint::Pack(4, 4, 0));
  EXPECT_FALSE(at(5, 3).predecessor == mapPoint::Pack(4, 4, 0));
}

TEST_F(PathFinderTest, NothingOutsideTheBoundsIsRecorded) {
  grassMap(12);
  hero& h = heroAt(0, 0);
  // grassMap freed the arrays, so they are allocated again before the bounds are narrowed by hand.
  // The search must then leave those bounds as they are.
  finder.AllocateMapArrays();
  finder.minX = 0;
  finder.minY = 0;
  // The upper bounds are exclusive: x runs 0 to 4 and y 0 to 3, which gives the 5 * 4 = 20 cells
  // counted below, the start included.
  finder.maxX = 5;
  finder.maxY = 4;
  searchAll(h, kPersonRoute, 5000);
  EXPECT_TRUE(reached(4, 3));
  for (searchRecord* record : finder.ReachedCells()) {
    EXPECT_LT(record->position.x(), 5);
    EXPECT_LT(record->position.y(), 4);
    EXPECT_GE(record->position.x(), 0);
    EXPECT_GE(record->position.y(), 0);
  }
  EXPECT_EQ(finder.ReachedCells().size(), 20u);
  EXPECT_FALSE(reached(5, 0));
  EXPECT_FALSE(reached(0, 4));
}

// A computer hero of player 0 who may cast dimension door.
class TravelTest : public PathFinderTest {
 protected:
  hero& travellerAt(int x, int y) {
    hero& h = heroAt(x, y);
    // Set after heroAt, which makes the owner human. The spell's price is fixed at 10 so that the
    // tests do not depend on the table's contents.
    g().players[0].human = 0;
    gSpellTraits[8].cost[0] = 10;
    return h;
  }
  void allowDimensionDoor(hero& h) {
    h.castable[8] = 1;
    h.spellPoints = 100;
  }
  void TearDown() override {
    // The spell table is global and would carry the changed price into later tests.
    gSpellTraits[8].cost[0] = savedCost;
    PathFinderTest::TearDown();
  }
  // Read when the fixture is constructed, before travellerAt can change the price.
  int savedCost = gSpellTraits[8].cost[0];
};

TEST_F(TravelTest, DimensionDoorSpansNineColumnsAndEightRows) {
  struct bandCase {
    bool columns;
    int width;
    bool reachable;
  };
  // The widths sit on both sides of the spell's reach. From x 2, a band of 8 columns fills x 3 to
  // 10 and needs a jump of 9, while 9 columns need 10. For rows, 7 need a jump of 8 and 8 need 9.
  for (const bandCase c : {bandCase{true, 8, true}, bandCase{true, 9, false}, bandCase{false, 7, true},
                           bandCase{false, 8, false}}) {
    SCOPED_TRACE(testing::Message() << (c.columns ? "columns " : "rows ") << c.width);
    renewGame();
    grassMap(24);
    // A band of rock the width given, beginning next to the hero.
    for (int i = 0; i < 24; ++i) {
      for (int j = 3; j < 3 + c.width; ++j) c.columns ? rock(j, i) : rock(i, j);
    }
    hero& h = travellerAt(2, 2);
    allowDimensionDoor(h);
    searchAll(h, travelRules, 5000);
    const int far = 3 + c.width;
    EXPECT_EQ(c.columns ? reached(far, 2) : reached(2, far), c.reachable);
    if (c.reachable) {
      const searchRecord& landing = c.columns ? at(far, 2) : at(2, far);
      EXPECT_EQ(landing.predecessor, mapPoint::Pack(2, 2, 0));
      // The landing record keeps the whole jump, 9 columns or 8 rows, not a single step's offset.
      EXPECT_EQ(c.columns ? landing.offsetX : landing.offsetY, far - 2);
    }
    // Without the spell the rock stops the hero.
    renewGame();
    // The same band with a hero who was not given the spell, to show that it was the spell that
    // crossed it.
    grassMap(24);
    for (int i = 0; i < 24; ++i) {
      for (int j = 3; j < 3 + c.width; ++j) c.columns ? rock(j, i) : rock(i, j);
    }
    hero& plain = travellerAt(2, 2);
    searchAll(plain, travelRules, 5000);
    EXPECT_FALSE(c.columns ? reached(far, 2) : reached(2, far));
  }
}

TEST_F(TravelTest, TeleporterExitsCostTheirIncrements) {
  grassMap(16);
  // The rock column cuts the map in two, so whatever is reached on the right came through a
  // teleporter.
  for (int y = 0; y < 16; ++y) rock(8, y);
  // Three two-way teleporters of subtype 1, and two kind-111 objects.
  for (const auto& [x, y, index] : {std::tuple{4, 4, 1}, std::tuple{12, 4, 2}, std::tuple{12, 10, 3}}) {
    entrance(x, y, 45, index);
    cell(x, y).subtype = 1;
    // A teleporter needs both its cell and an entry in the list for its subtype, here list 1.
    g().twoWayTeleports[1].push_back(mapPoint::Pack(x, y, 0));
  }
  hero& h = travellerAt(2, 4);
  searchAll(h, enemyReachRules, 5000);
  ASSERT_TRUE(reached(4, 4));
  for (const auto& [x, y] : {std::pair{12, 4}, std::pair{12, 10}}) {
    ASSERT_TRUE(reached(x, y));
    // Going through uses no movement. Only the compared cost rises, by 100 for each of the two
    // possible exits, and by the same 200 whichever exit is taken.
    EXPECT_EQ(at(x, y).movementUsed, at(4, 4).movementUsed);
    EXPECT_EQ(at(x, y).routeCost, at(4, 4).routeCost + 2 * 100);
    EXPECT_EQ(at(x, y).predecessor, mapPoint::Pack(4, 4, 0));
  }
  // The route through the teleporter runs from the exit back to its
  // entrance.
  setDestination(h, 13, 10);
  ASSERT_GT(finder.BuildRoute(h, kAnyLimit), 0);
  // The last entry is the hero's first step, from (2, 4) towards the entrance at (4, 4).
  EXPECT_EQ(finder.Route().back()->position, mapPoint::Pack(3, 4, 0));
  // A human search visits a teleporter but goes no further.
  g().players[0].human = 1;
  searchAll(h, kPersonRoute, 5000);
  EXPECT_TRUE(reached(4, 4));
  EXPECT_FALSE(reached(12, 10));

  // Kind-111 objects: 16 points a further object, and 500 of value.
  renewGame();
  grassMap(16);
  for (int y = 0; y < 16; ++y) rock(8, y);
  for (const auto& [x, y, index] : {std::tuple{4, 12, 4}, std::tuple{14, 14, 5}}) {
    entrance(x, y, 111, index);
    g().kind111Objects.push_back(mapPoint::Pack(x, y, 0));
  }
  hero& other = travellerAt(2, 4);
  searchAll(other, enemyReachRules, 5000);
  ASSERT_TRUE(reached(4, 12));
  ASSERT_TRUE(reached(14, 14));
  EXPECT_EQ(at(14, 14).movementUsed, at(4, 12).movementUsed);
  EXPECT_EQ(at(14, 14).routeCost, at(4, 12).routeCost + 16);
  EXPECT_EQ(at(14, 14).value, -500);
  // The value is handed on: a cell walked to from the exit carries the same -500.
  EXPECT_EQ(at(13, 14).value, -500);
}

TEST_F(TravelTest, BoardingAndLandingCostTheRestOfTheDay) {
  grassMap(12);
  for (int y = 0; y < 12; ++y) {
    for (int x = 4; x < 8; ++x) water(x, y);
  }
  cell(4, 5).SetFlag(kCellBoatSpot, true);
  entrance(8, 5, kObjectCoast);
  // entrance() set the flag along with the kind; the landing place needs only the kind.
  cell(8, 5).SetFlag(kCellEntrance, false);
  struct boatBuyer : computerPlayer {
    int32_t BoatPurchaseValue(const hero*, mapPoint) override { return -7; }
  };
  // Static, so the object is still alive when the fixture's teardown takes it out of the seam.
  static boatBuyer buyer;
  SetComputerPlayer(&buyer);
  hero& h = travellerAt(3, 5);
  // The hero's day at sea is unlimited: landing spends all of it.
  searchAll(h, travelRules, 300, kNoLimit);
  ASSERT_TRUE(reached(4, 5));
  const searchRecord& boat = at(4, 5);
  EXPECT_TRUE(boat.Has(searchRecord::kInBoat));
  // Boarding from the neighbouring cell uses up all 300 points left, not the price of one step. A
  // further 500 goes into the compared cost only, and the buyer's -7 arrives as the value.
  EXPECT_EQ(boat.movementUsed, 300);
  EXPECT_EQ(boat.routeCost, 300 + 500);
  EXPECT_EQ(boat.value, -7);
  EXPECT_EQ(boat.movementLeft, finder.seaMovement);
  ASSERT_TRUE(reached(8, 5));
  const searchRecord& landing = at(8, 5);
  EXPECT_FALSE(landing.Has(searchRecord::kInBoat));
  EXPECT_EQ(landing.movementLeft, finder.landMovement);
  const searchRecord& shore = *finder.RecordAt(landing.predecessor, 0);
  // Landing likewise spends whatever the last cell at sea had left, after which the hero goes on
  // with a land day's movement.
  EXPECT_EQ(landing.movementUsed, shore.movementUsed + shore.movementLeft);
  // Only a landing place takes the hero ashore: the rest of the shore is
  // reached on foot from there.
  ASSERT_TRUE(reached(8, 9));
  // The water ends at x 7, so a predecessor at x 8 or more is on land.
  EXPECT_GE(at(8, 9).predecessor.x(), 8);
}

TEST_F(TravelTest, SummonedBoatIsPlannedOnlyWithNoBoatAlongside) {
  // The whole entry is saved because each of its costs is changed; the fixture restores only spell
  // 8.
  const spellTraits savedBoatSpell = gSpellTraits[0];
  for (int& cost : gSpellTraits[0].cost) cost = 5;
  struct summonCase {
    const char* name;
    bool castable;
    int spellPoints;
    bool boatAlongside;
    bool expected;
  };
  // At a cost of 5, 5 points are just enough and 4 are one short. Each failing case changes one
  // condition of the first.
  for (const summonCase c : {summonCase{"castable with a boat to bring", true, 5, false, true},
                             summonCase{"spell not castable", false, 5, false, false},
                             summonCase{"too few spell points", true, 4, false, false},
                             summonCase{"a boat lies alongside", true, 5, true, false}}) {
    SCOPED_TRACE(c.name);
    renewGame();
    grassMap(12);
    for (int y = 0; y < 12; ++y) {
      for (int x = 4; x < 8; ++x) water(x, y);
    }
    hero& h = travellerAt(3, 5);
    h.castable[0] = c.castable;
    h.spellPoints = c.spellPoints;
    // A boat of nobody's far off, which the spell would bring.
    boat& far = g().boats.emplace_back();
    far.inUse = 1;
    far.placement.x = 6;
    far.placement.y = 11;
    if (c.boatAlongside) entrance(4, 6, kObjectBoat);
    EXPECT_EQ(AICanSummonBoat(h), c.expected);
    searchAll(h, travelRules, 300, kNoLimit);
    EXPECT_EQ(finder.canSummonBoat, c.expected);
    // With a boat alongside the water may be entered by that boat, so reaching (4, 1) would say
    // nothing about the spell.
    if (c.boatAlongside) continue;
    // With the spell any water cell off the shore is boarded, no boat spot
    // needed and nothing to pay.
    EXPECT_EQ(reached(4, 1), c.expected);
    if (c.expected) {
      EXPECT_TRUE(at(4, 1).Has(searchRecord::kInBoat));
      EXPECT_EQ(at(4, 1).value, 0);
    }
  }
  // The checks in the loop are EXPECTs, which do not leave the test on failure, so the entry is
  // restored even then.
  gSpellTraits[0] = savedBoatSpell;
}

}  // namespace

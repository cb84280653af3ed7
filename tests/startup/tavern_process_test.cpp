// The tavern as a new player meets it, with the real program on an X
// server of the test's own: the kit with only the market towns' map, begun
// through the menus; the player opens its town of the third type from the
// town list (nobody stands in its gate), hires a hero in the tavern, who
// steps out onto the map, and leaves the town. The saved games tell what
// changed.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/heroes/hero_record.h"
#include "game/town/screens/tavern_window.h"
#include "game/town/screens/town_building_view.h"
#include "game/town/town_view_tables.h"
#include "tests/startup/played_game.h"
#include "tests/support/screen_harness.h"

using namespace testing_support;

namespace {

// The first entry of the adventure screen's town list: the town of the
// third type, the first the player owns.
constexpr int kFirstTownX = 747 + 24, kFirstTownY = 212 + 16;
constexpr int kHireX = kTavernX + 272 + 48, kHireY = kTavernY + 355 + 27;

// A point of the town screen where a click reaches the building of the
// town type: its zone's pixel nearest the middle of the zone's foot.
std::pair<int, int> buildingPoint(int townType, int building) {
  ScreenHarness screen;
  if (!LoadTownViewTable()) return {-1, -1};
  townBuildingView view(townType, building, TownBuildingSpriteName(townType, building).c_str());
  std::vector<uint16_t> zone(800 * 600, 0);
  view.DrawZone(zone.data());
  const uint16_t mark = static_cast<uint16_t>(building + 1);
  long sumX = 0, count = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      if (zone[static_cast<size_t>(y * 800 + x)] != mark) continue;
      sumX += x;
      ++count;
    }
  }
  if (count == 0) return {-1, -1};
  // Buildings drawn later can cover the zone's middle (the third type's
  // transformer covers its tavern's upper half): the point is taken near
  // the foot of the zone instead.
  int bottom = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      if (zone[static_cast<size_t>(y * 800 + x)] == mark) bottom = y;
    }
  }
  const long middleX = sumX / count, middleY = bottom - 6;
  std::pair<int, int> best{-1, -1};
  long bestDistance = -1;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      if (zone[static_cast<size_t>(y * 800 + x)] != mark) continue;
      const long distance = (x - middleX) * (x - middleX) + (y - middleY) * (y - middleY);
      if (bestDistance < 0 || distance < bestDistance) {
        bestDistance = distance;
        best = {x, y};
      }
    }
  }
  return best;
}

std::vector<const hero*> heroesOf(const std::vector<hero>& heroes, int owner) {
  std::vector<const hero*> owned;
  for (const hero& h : heroes) {
    if (h.owner == owner) owned.push_back(&h);
  }
  return owned;
}

TEST(TavernProcess, AHeroHiredInTheTavernStandsOnTheMap) {
  const std::pair<int, int> tavern = buildingPoint(2, 5);
  ASSERT_GE(tavern.first, 0) << "the third type's tavern has a zone";
  playedGame game("market.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Tamsin", true);
  ASSERT_TRUE(game.start(300));
  const std::string games = game.savedGames();
  auto strip = [&] { return game.pixels(300, 300, 200, 12); };
  auto cameOver = [&](const std::vector<uint32_t>& seen, int seconds) {
    return waitFor([&] {
      const std::vector<uint32_t> now = strip();
      if (now == seen) return false;
      settle(700);
      return now == strip();
    }, seconds);
  };

  game.toTheGameTypes();
  ASSERT_TRUE(game.beginTheOnlyScenario()) << "the market towns' map begins";
  settle(1500);
  game.typeKey(XK_Return);  // the first day's message
  settle(1500);
  ASSERT_TRUE(game.onTheMap());
  ASSERT_TRUE(game.saveGame("before"));
  ASSERT_TRUE(waitFor([&] { return game.onTheMap(); }, 10));

  // The town list's first town, chosen, then entered.
  game.click(kFirstTownX, kFirstTownY);
  settle(1000);
  game.click(kFirstTownX, kFirstTownY);
  ASSERT_TRUE(game.waitFor([&] { return !game.onTheMap(); }, 20)) << "the town screen opens";
  settle(1500);

  // The tavern: its window comes over the town, and the first offer is
  // hired.
  std::vector<uint32_t> town = strip();
  game.movePointer(tavern.first, tavern.second);
  settle(500);
  game.click(tavern.first, tavern.second);
  ASSERT_TRUE(cameOver(town, 20)) << "the tavern opens";
  settle(1000);
  game.click(kHireX, kHireY);
  settle(3000);
  // Whatever the town's buildings tell the new hero is answered.
  for (int i = 0; i < 4; ++i) {
    game.typeKey(XK_Return);
    settle(1000);
  }
  game.click(744 + 24, 544 + 15);  // the town screen's leave button
  ASSERT_TRUE(game.waitFor([&] { return game.onTheMap(); }, 20)) << "back on the map";
  settle(1500);
  ASSERT_TRUE(game.saveGame("hired"));
  ASSERT_TRUE(waitFor([&] { return game.onTheMap(); }, 10));

  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::vector<hero> before = savedHeroes(games + "before.gm1");
  const std::vector<hero> hired = savedHeroes(games + "hired.gm1");
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(hired.empty());
  const std::vector<const hero*> first = heroesOf(before, 0);
  ASSERT_EQ(first.size(), 1u);
  const std::vector<const hero*> now = heroesOf(hired, 0);
  ASSERT_EQ(now.size(), 2u) << "one hero hired";
  const hero* newcomer = now[0]->id == first[0]->id ? now[1] : now[0];
  // The town of the list is not the first hero's: the newcomer stands on
  // the map, apart from it.
  EXPECT_GE(newcomer->placement.x, 0) << "the new hero stands on the map";
  EXPECT_GE(newcomer->placement.y, 0);
  EXPECT_FALSE(newcomer->placement.x == first[0]->placement.x && newcomer->placement.y == first[0]->placement.y);
}

}  // namespace

// The town's shipyard as a new player meets it, with the real program on an
// X server of the test's own: the kit with only the market towns' map,
// begun through the menus; the player finds its town of the first type on
// the radar, chooses and opens it with clicks on its walls and buys a boat
// at its shipyard. Back on the map the boat lies on the water beside the
// town, and a saved game has the dock showing it.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/town/town_record.h"
#include "tests/startup/played_game.h"
#include "tests/startup/town_points.h"

using namespace testing_support;

namespace {

constexpr int cellX(int column) { return 8 + column * 32 + 16; }
constexpr int cellY(int row) { return 8 + row * 32 + 16; }
// The radar at (630, 26) shows the market towns' 36 cells a side four
// pixels each; a click there puts that cell in the view's middle (column
// 9, row 8).
constexpr int kRadarX = 630, kRadarY = 26, kRadarCell = 4;
constexpr int kMiddleColumn = 9, kMiddleRow = 8;
// The shipyard's window and its Buy button; the town screen's leave
// button.
constexpr int kShipWindowX = 235, kShipWindowY = 106;
constexpr int kBuyX = kShipWindowX + 42 + 32, kBuyY = kShipWindowY + 312 + 15;
constexpr int kLeaveX = 744 + 24, kLeaveY = 544 + 15;
// Where the pointer rests while the screen is compared: the town screen's
// empty panel; on the map, a point of the side panel, away from the edges
// where the pointer scrolls the map.
constexpr int kRestX = 400, kRestY = 590;
constexpr int kMapRestX = 700, kMapRestY = 480;

TEST(ShipyardProcess, ABoatBoughtInTheTownLiesOnTheWaterBesideIt) {
  playedGame game("market.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Oda", true);
  ASSERT_TRUE(game.start(240));
  const std::string games = game.savedGames();
  auto onTheMap = [&] { return game.onTheMap(); };
  auto changedAndStill = [&](const std::function<std::vector<uint32_t>()>& look, const std::vector<uint32_t>& before) {
    return game.waitFor([&] {
      const std::vector<uint32_t> seen = look();
      if (seen.empty() || seen == before) return false;
      settle(500);
      return seen == look();
    }, 20);
  };

  game.toTheGameTypes();
  ASSERT_TRUE(game.beginTheOnlyScenario()) << "the market towns' map begins";
  settle(1500);
  game.typeKey(XK_Return);  // the first day's message
  settle(1500);
  ASSERT_TRUE(game.onTheMap());
  ASSERT_TRUE(game.saveGame("before"));
  ASSERT_TRUE(waitFor(onTheMap, 10));
  const std::vector<town> before = savedTowns(games + "before.gm1");
  const town* dock = nullptr;
  for (const town& each : before) {
    if (each.owner == 0 && each.type == 0) dock = &each;
  }
  ASSERT_NE(dock, nullptr) << "the player's town of the first type";
  ASSERT_NE(dock->boatX, 255) << "water for its shipyard";
  EXPECT_FALSE(dock->IsStanding(kBuildingBoatInDock));
  const std::pair<int, int> shipyard = townBuildingPoint(*dock, kBuildingShipyard);
  ASSERT_GE(shipyard.first, 0) << "the shipyard shows";
  // The boat's cell, counted from the view's middle once the town's gate
  // is there.
  const int boatColumn = kMiddleColumn + dock->boatX - dock->x, boatRow = kMiddleRow + dock->boatY - dock->y;
  auto boatCell = [&] { return game.pixels(8 + boatColumn * 32, 8 + boatRow * 32, 32, 32); };

  // The town on the radar: the view comes over it.
  auto view = [&] { return game.pixels(8, 8, 600, 540); };
  const std::vector<uint32_t> home = view();
  const int radarX = kRadarX + dock->x * kRadarCell + kRadarCell / 2;
  const int radarY = kRadarY + dock->y * kRadarCell + kRadarCell / 2;
  game.movePointer(radarX, radarY);
  settle(300);
  game.click(radarX, radarY);
  game.movePointer(kMapRestX, kMapRestY);
  ASSERT_TRUE(changedAndStill(view, home)) << "the view shows the town";
  const std::vector<uint32_t> water = boatCell();

  // Its wall above the gate: a first click chooses the town, a second
  // opens it.
  game.movePointer(cellX(kMiddleColumn), cellY(kMiddleRow - 1));
  settle(500);
  game.click(cellX(kMiddleColumn), cellY(kMiddleRow - 1));
  settle(1500);
  game.click(cellX(kMiddleColumn), cellY(kMiddleRow - 1));
  ASSERT_TRUE(game.waitFor([&] { return !game.onTheMap(); }, 20)) << "the town screen opens";
  settle(1500);
  game.movePointer(kRestX, kRestY);
  settle(500);

  // The shipyard's window, and Buy.
  auto shipWindow = [&] { return game.pixels(kShipWindowX, kShipWindowY, 329, 60); };
  const std::vector<uint32_t> townThere = shipWindow();
  game.movePointer(shipyard.first, shipyard.second);
  settle(500);
  game.click(shipyard.first, shipyard.second);
  ASSERT_TRUE(changedAndStill(shipWindow, townThere)) << "the shipyard's window opens";
  game.click(kBuyX, kBuyY);
  game.movePointer(kRestX, kRestY);
  // The window closes and the dock's boat rises.
  settle(3000);

  game.click(kLeaveX, kLeaveY);
  ASSERT_TRUE(game.waitFor(onTheMap, 20)) << "back on the map";
  game.movePointer(kMapRestX, kMapRestY);
  settle(1500);
  EXPECT_NE(boatCell(), water) << "the boat lies on the water by the town";
  ASSERT_TRUE(game.saveGame("after"));
  ASSERT_TRUE(waitFor(onTheMap, 10));

  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::vector<town> after = savedTowns(games + "after.gm1");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_TRUE(after[dock->id].IsStanding(kBuildingBoatInDock)) << "the dock shows the boat";
}

}  // namespace

// The town's shipyard as a new player meets it, with the real program on
// an X server of the test's own and the kit's market towns begun through
// the menus: the map's town key steps through the player's towns to the
// one of the first type, whose dock opens the shipyard's window; Buy
// launches a boat. A saved game has the boat on the water of the town's
// boat cell in the player's colour, the dock showing it, and 1000 gold and
// 10 wood paid.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <utility>

#include <functional>
#include <string>
#include <vector>

#include "game/state/owned_objects.h"
#include "game/state/player.h"
#include "game/town/town_record.h"
#include "tests/startup/played_game.h"
#include "tests/startup/town_view_points.h"

using namespace testing_support;

namespace {

// The shipyard window's lower part: the costs, the buttons and the status
// line, below the boat's animation.
constexpr int kShipX = 235, kShipY = 106 + 280, kShipWidth = 329, kShipHeight = 100;
// Where the pointer rests while the screen is compared: the town panel's
// empty middle; on the map, a point of the side panel, away from the edges
// where the pointer scrolls the map.
constexpr int kRestX = 400, kRestY = 590;
constexpr int kMapRestX = 700, kMapRestY = 480;
constexpr int kGold = 6, kWood = 0;

TEST(ShipyardProcess, ABoatBoughtInTheFirstTypesTownLiesOnTheWater) {
  // Where the first type's shipyard is drawn and answers, from the installation's own town view.
  const std::pair<int, int> dockPoint = TownBuildingPoint(0, 6);
  const int dockX = dockPoint.first, dockY = dockPoint.second;
  playedGame game("market.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Edda", true);
  ASSERT_TRUE(game.start(240));
  ASSERT_TRUE(game.beginTheOnlyScenarioPastTheFirstDay()) << "the market towns' map begins";
  ASSERT_TRUE(game.onTheMap());
  const std::string games = game.savedGames();
  ASSERT_TRUE(game.saveGame("before"));
  ASSERT_TRUE(game.waitFor([&] { return game.onTheMap(); }, 10));

  // The first type's town: its place in the player's list of towns.
  const std::vector<town> towns = savedTowns(games + "before.gm1");
  const std::vector<player> players = savedPlayers(games + "before.gm1");
  const std::vector<boat> boatsBefore = savedBoats(games + "before.gm1");
  ASSERT_FALSE(towns.empty());
  ASSERT_FALSE(players.empty());
  int listed = -1;
  for (int i = 0; i < players[0].townCount; ++i) {
    const int id = players[0].towns[i];
    if (id >= 0 && static_cast<size_t>(id) < towns.size() && towns[static_cast<size_t>(id)].type == 0) listed = i;
  }
  ASSERT_GE(listed, 0) << "the first player owns a town of the first type";
  const town& dock = towns[static_cast<size_t>(players[0].towns[listed])];

  auto changedAndStill = [&](const std::function<std::vector<uint32_t>()>& look, const std::vector<uint32_t>& before) {
    return game.waitFor([&] {
      const std::vector<uint32_t> seen = look();
      if (seen.empty() || seen == before) return false;
      settle(500);
      return seen == look();
    }, 30);
  };
  auto shipWindow = [&] { return game.pixels(kShipX, kShipY, kShipWidth, kShipHeight); };

  // The town key picks the list's towns in turn, from its first; Return
  // enters the one picked.
  game.movePointer(kMapRestX, kMapRestY);
  settle(500);
  for (int i = 0; i <= listed; ++i) {
    game.typeKey(XK_t);
    settle(1000);
  }
  game.typeKey(XK_Return);
  ASSERT_TRUE(game.waitFor([&] { return !game.onTheMap(); }, 20)) << "the town screen opens";
  settle(1500);
  game.movePointer(kRestX, kRestY);
  settle(1000);

  // The dock opens the shipyard's window; Return buys the boat, which the
  // dock then shows rising.
  const std::vector<uint32_t> under = shipWindow();
  game.movePointer(dockX, dockY);
  settle(500);
  game.click(dockX, dockY);
  settle(500);
  game.movePointer(kRestX, kRestY);
  ASSERT_TRUE(changedAndStill(shipWindow, under)) << "the shipyard's window opens";
  const std::vector<uint32_t> opened = shipWindow();
  game.typeKey(XK_Return);
  ASSERT_TRUE(changedAndStill(shipWindow, opened)) << "the window closes on the town";
  settle(3000);

  game.typeKey(XK_Escape);
  ASSERT_TRUE(game.waitFor([&] { return game.onTheMap(); }, 20)) << "back on the map";
  game.movePointer(kMapRestX, kMapRestY);
  settle(1500);
  ASSERT_TRUE(game.saveGame("bought"));
  ASSERT_TRUE(game.waitFor([&] { return game.onTheMap(); }, 10));
  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::vector<boat> boats = savedBoats(games + "bought.gm1");
  const std::vector<town> townsAfter = savedTowns(games + "bought.gm1");
  const std::vector<player> playersAfter = savedPlayers(games + "bought.gm1");
  ASSERT_EQ(townsAfter.size(), towns.size());
  ASSERT_FALSE(playersAfter.empty());
  // The boats in use on the town's boat cell: none before, one of the
  // player's after.
  auto atTheDock = [&](const std::vector<boat>& all) {
    std::vector<boat> found;
    for (const boat& each : all) {
      if (each.inUse && each.placement.x == dock.boatX && each.placement.y == dock.boatY) found.push_back(each);
    }
    return found;
  };
  EXPECT_TRUE(atTheDock(boatsBefore).empty());
  const std::vector<boat> launched = atTheDock(boats);
  ASSERT_EQ(launched.size(), 1u) << "a boat on the town's boat cell";
  EXPECT_EQ(launched[0].owner, 0) << "in the player's colour";
  EXPECT_EQ(launched[0].placement.isPlaced, 1) << "the boat stands on the map";
  EXPECT_TRUE(townsAfter[dock.id].IsBuilt(kBuildingBoatInDock)) << "the dock shows the boat";
  EXPECT_EQ(players[0].resources[kGold] - playersAfter[0].resources[kGold], 1000);
  EXPECT_EQ(players[0].resources[kWood] - playersAfter[0].resources[kWood], 10);
}

}  // namespace

// The town gate as a new player meets it, with the real program on an X
// server of the test's own and the kit's market towns begun through the
// menus: the second hero walks into the town of the fourth type beside
// it, takes the gate to the other such town and arrives there (the screen
// names another town). Back on the map the traveller stands in the view's
// middle, and a saved game has it in the other town's gate.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <utility>

#include <functional>
#include <string>
#include <vector>

#include "game/heroes/hero_record.h"
#include "game/town/town_record.h"
#include "tests/startup/played_game.h"
#include "tests/startup/town_view_points.h"

using namespace testing_support;

namespace {

constexpr int cellX(int column) { return 8 + column * 32 + 16; }
constexpr int cellY(int row) { return 8 + row * 32 + 16; }
// The selected hero stands in view column 9, row 8; the gate of the town
// beside the second hero is one column west and one row north of it.
constexpr int kGateColumn = 8, kGateRow = 7;
// The gate window's first row and the town's name on the panel.
constexpr int kFirstRowX = 247 + 14 + 131, kFirstRowY = 65 + 155 + 10;
constexpr int kNameX = 85, kNameY = 387, kNameWidth = 147, kNameHeight = 20;
// Where the pointer rests while the town screen is compared: the panel's
// empty middle; on the map, a point of the side panel, away from the
// edges where the pointer scrolls the map.
constexpr int kRestX = 400, kRestY = 590;
constexpr int kMapRestX = 700, kMapRestY = 480;

TEST(GateProcess, TheSecondHeroTakesTheGateToTheOtherTownOfItsKind) {
  // Where the fourth type's town gate is drawn and answers, from the installation's own town view.
  const std::pair<int, int> gateBuildingPoint = TownBuildingPoint(3, 22);
  const int gateBuildingX = gateBuildingPoint.first, gateBuildingY = gateBuildingPoint.second;
  playedGame game("market.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Ilse", true);
  ASSERT_TRUE(game.start(240));
  ASSERT_TRUE(game.beginTheOnlyScenarioPastTheFirstDay()) << "the market towns' map begins";
  ASSERT_TRUE(game.onTheMap());
  const std::string games = game.savedGames();
  ASSERT_TRUE(game.saveGame("before"));
  ASSERT_TRUE(game.waitFor([&] { return game.onTheMap(); }, 10));

  auto changedAndStill = [&](const std::function<std::vector<uint32_t>()>& look, const std::vector<uint32_t>& before) {
    return game.waitFor([&] {
      const std::vector<uint32_t> seen = look();
      if (seen.empty() || seen == before) return false;
      settle(500);
      return seen == look();
    }, 20);
  };
  auto name = [&] { return game.pixels(kNameX, kNameY, kNameWidth, kNameHeight); };
  auto gateWindow = [&] { return game.pixels(247, 65 + 150, 306, 120); };

  // The next hero: the second one, beside its gate.
  game.typeKey(XK_h);
  settle(1500);
  game.movePointer(cellX(kGateColumn), cellY(kGateRow));
  settle(500);
  game.click(cellX(kGateColumn), cellY(kGateRow));
  ASSERT_TRUE(game.waitFor([&] { return !game.onTheMap(); }, 20)) << "the town screen opens";
  settle(1500);
  game.movePointer(kRestX, kRestY);
  settle(500);
  // The town's tower greets a hero on its first visit: its message closes
  // with Return.
  auto middle = [&] { return game.pixels(250, 150, 300, 300); };
  const std::vector<uint32_t> greeted = middle();
  game.typeKey(XK_Return);
  ASSERT_TRUE(changedAndStill(middle, greeted)) << "the tower's message closes";
  const std::vector<uint32_t> firstName = name();

  // The gate: its window lists the other town; its row, then OK.
  const std::vector<uint32_t> under = gateWindow();
  game.movePointer(gateBuildingX, gateBuildingY);
  settle(500);
  game.click(gateBuildingX, gateBuildingY);
  ASSERT_TRUE(changedAndStill(gateWindow, under)) << "the gate's window opens";
  // The row shows as chosen (its bar, OK enabled) once it takes the press.
  auto rows = [&] { return game.pixels(247, 65 + 150, 306, 300); };
  game.movePointer(kFirstRowX, kFirstRowY);
  settle(500);
  const std::vector<uint32_t> unchosen = rows();
  game.click(kFirstRowX, kFirstRowY);
  ASSERT_TRUE(changedAndStill(rows, unchosen)) << "the other town's row is chosen";
  game.typeKey(XK_Return);
  settle(2500);
  game.movePointer(kRestX, kRestY);
  ASSERT_TRUE(changedAndStill(name, firstName)) << "the screen shows the other town";
  game.typeKey(XK_Return);  // what the arrival tells
  settle(1500);

  game.typeKey(XK_Escape);
  ASSERT_TRUE(game.waitFor([&] { return game.onTheMap(); }, 20)) << "back on the map";
  game.movePointer(kMapRestX, kMapRestY);
  settle(1500);
  ASSERT_TRUE(game.saveGame("arrived"));
  ASSERT_TRUE(game.waitFor([&] { return game.onTheMap(); }, 10));
  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  // The traveller: the hero that stood south-east of a gate town's gate.
  const std::vector<hero> before = savedHeroes(games + "before.gm1");
  const std::vector<town> towns = savedTowns(games + "before.gm1");
  const std::vector<hero> arrived = savedHeroes(games + "arrived.gm1");
  const std::vector<town> townsAfter = savedTowns(games + "arrived.gm1");
  ASSERT_EQ(before.size(), size_t{hero::kIds});
  ASSERT_EQ(arrived.size(), size_t{hero::kIds});
  ASSERT_EQ(townsAfter.size(), towns.size());
  int traveller = -1, near = -1, far = -1;
  for (const town& t : towns) {
    if (t.owner != 0 || t.type != 3) continue;
    for (const hero& each : before) {
      if (each.owner == 0 && each.placement.x == t.x + 1 && each.placement.y == t.y + 1) {
        traveller = each.id;
        near = t.id;
      }
    }
  }
  for (const town& t : towns) {
    if (t.owner == 0 && t.type == 3 && t.id != near) far = t.id;
  }
  ASSERT_GE(traveller, 0) << "a hero beside a gate town";
  ASSERT_GE(far, 0) << "the other gate town";
  EXPECT_EQ(arrived[traveller].placement.x, towns[far].x);
  EXPECT_EQ(arrived[traveller].placement.y, towns[far].y);
  EXPECT_EQ(townsAfter[far].visitingHero, traveller);
  EXPECT_EQ(townsAfter[near].visitingHero, -1);
}

}  // namespace

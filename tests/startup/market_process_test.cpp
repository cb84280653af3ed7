// The marketplace as a new player meets it, with the real program on an X
// server of the test's own: the kit with only the market towns' map, begun
// through the menus; the hero walks into its town of the third type,
// whose library greets it, opens the marketplace there, trades wood for
// ore at the most it can and leaves; the town screen's resource bar shows
// the new amounts.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <utility>

#include <string>
#include <vector>

#include "tests/startup/played_game.h"
#include "tests/startup/town_view_points.h"

using namespace testing_support;

namespace {

// The hero stands in view column 9, row 8; its town's gate is one column
// east and one row north of it.
constexpr int cellX(int column) { return 8 + column * 32 + 16; }
constexpr int cellY(int row) { return 8 + row * 32 + 16; }
// The marketplace's window at (100, 3): the left frame of wood, the right
// frame of ore, the maximum and the deal buttons.
constexpr int kWindowX = 100, kWindowY = 3;
constexpr int kWoodX = kWindowX + 37 + 37, kWoodY = kWindowY + 180 + 35;
constexpr int kOreX = kWindowX + 491 + 37, kOreY = kWindowY + 180 + 35;
constexpr int kMaximumX = kWindowX + 228 + 32, kMaximumY = kWindowY + 520 + 16;
constexpr int kDealX = kWindowX + 306 + 32, kDealY = kWindowY + 520 + 16;

TEST(MarketProcess, AHeroTradesAtItsTownsMarketplace) {
  // Where the third type's marketplace is drawn and answers, from the installation's own town view.
  const std::pair<int, int> marketplacePoint = TownBuildingPoint(2, 14);
  const int marketplaceX = marketplacePoint.first, marketplaceY = marketplacePoint.second;
  playedGame game("market.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Mira", true);
  ASSERT_TRUE(game.start(240));
  // Across the middle of the screen: the map, the town or a window over it.
  auto strip = [&] { return game.pixels(300, 300, 200, 12); };
  // The town screen's resource bar.
  auto resources = [&] { return game.pixels(0, 578, 800, 20); };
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

  // Into the town; its library's lesson is answered.
  game.click(cellX(10), cellY(7));
  ASSERT_TRUE(game.waitFor([&] { return !game.onTheMap(); }, 20)) << "the town screen opens";
  settle(1500);
  game.typeKey(XK_Return);
  settle(1500);
  const std::vector<uint32_t> town = strip();
  const std::vector<uint32_t> before = resources();

  // The marketplace: wood for ore, the most there is, then OK.
  game.movePointer(marketplaceX, marketplaceY);
  settle(500);
  game.click(marketplaceX, marketplaceY);
  ASSERT_TRUE(cameOver(town, 20)) << "the marketplace opens";
  for (const auto& [x, y] : {std::pair{kWoodX, kWoodY}, {kOreX, kOreY}, {kMaximumX, kMaximumY}, {kDealX, kDealY}}) {
    game.click(x, y);
    settle(500);
  }
  game.typeKey(XK_Return);
  ASSERT_TRUE(game.waitFor([&] { return strip() == town; }, 20)) << "back in the town";
  settle(1000);
  EXPECT_NE(resources(), before) << "the resource bar shows the trade";

  game.typeKey(XK_Escape);
  ASSERT_TRUE(game.waitFor([&] { return game.onTheMap(); }, 20)) << "back on the map";
  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace

// The castle as a new player meets it, with the real program on an X
// server of the test's own: the kit with only the market towns' map, begun
// through the menus; the hero walks into its town of the third type, all
// built, opens the castle from its fort and recruits from the first panel's
// dwelling: the recruit window opens over the castle, Max and Buy take the
// creatures, and the castle's resource bar shows the gold spent.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <utility>

#include <functional>
#include <vector>

#include "tests/startup/played_game.h"
#include "tests/startup/town_view_points.h"

using namespace testing_support;

namespace {

constexpr int cellX(int column) { return 8 + column * 32 + 16; }
constexpr int cellY(int row) { return 8 + row * 32 + 16; }
// The castle window's first panel.
constexpr int kPanelX = 10, kPanelY = 22;

TEST(CastleProcess, TheCastleRecruitsFromABuiltDwelling) {
  // Where the third type's castle is drawn and answers, from the installation's own town view.
  const std::pair<int, int> castlePoint = TownBuildingPoint(2, 9);
  const int castleX = castlePoint.first, castleY = castlePoint.second;
  playedGame game("market.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Ansa", true);
  ASSERT_TRUE(game.start(240));
  ASSERT_TRUE(game.beginTheOnlyScenarioPastTheFirstDay()) << "the market towns' map begins";
  ASSERT_TRUE(game.onTheMap());

  // The hero stands in view column 9, row 8; its town's gate is one
  // column east and one row north of it.
  game.click(cellX(10), cellY(7));
  ASSERT_TRUE(game.waitFor([&] { return !game.onTheMap(); }, 20)) << "the town screen opens";
  settle(1500);
  game.typeKey(XK_Return);
  settle(1500);
  auto title = [&] { return game.pixels(200, 0, 400, 30); };
  auto middle = [&] { return game.pixels(250, 250, 300, 100); };
  auto panelCount = [&] { return game.pixels(kPanelX + 4, kPanelY + 111, 150, 20); };
  auto resources = [&] { return game.pixels(0, 578, 800, 20); };
  auto changedAndStill = [&](const std::function<std::vector<uint32_t>()>& look, const std::vector<uint32_t>& before) {
    return game.waitFor([&] {
      const std::vector<uint32_t> seen = look();
      if (seen.empty() || seen == before) return false;
      settle(500);
      return seen == look();
    }, 20);
  };

  // The fort opens the castle.
  const std::vector<uint32_t> town = title();
  game.movePointer(castleX, castleY);
  settle(500);
  game.click(castleX, castleY);
  ASSERT_TRUE(changedAndStill(title, town)) << "the castle opens";
  settle(1000);
  const std::vector<uint32_t> countBefore = panelCount();
  const std::vector<uint32_t> barBefore = resources();
  const std::vector<uint32_t> castleMiddle = middle();

  // The first panel recruits: the most there are, bought.
  game.click(kPanelX + 80, kPanelY + 60);
  ASSERT_TRUE(game.waitFor([&] { return middle() != castleMiddle; }, 20)) << "the recruit window opens";
  settle(1000);
  game.typeKey(XK_m);
  settle(500);
  game.typeKey(XK_Return);
  settle(1500);
  if (middle() != castleMiddle) {
    game.typeKey(XK_Escape);
    settle(1500);
  }
  EXPECT_NE(panelCount(), countBefore) << "the panel's count shows the recruits gone";
  EXPECT_NE(resources(), barBefore) << "the castle's resource bar shows the gold spent";

  // Out of the castle, then out of the town.
  game.typeKey(XK_Escape);
  settle(1500);
  game.typeKey(XK_Escape);
  ASSERT_TRUE(game.waitFor([&] { return game.onTheMap(); }, 20)) << "back on the map";
  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace

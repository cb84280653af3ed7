// The kingdom overview and the view world tried as a new player would, with
// the real program on an X server of the test's own and the kit's kingdom
// map begun through the menus: the overview's button opens the overview,
// its towns tab the towns, and a click on the first town's picture opens
// that town's screen, which Escape leaves for the map; then "v" shows the
// world, its zoom buttons change the zoom, OK closes it and the map is as
// it was.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/startup/played_game.h"

using namespace testing_support;

namespace {

// The first town row's picture and the towns tab in the overview; the
// adventure screen's kingdom-overview button; the view world's nearest and
// farthest zoom buttons and its OK button.
constexpr int kTownPictureX = 27 + 29, kTownPictureY = 30 + 32;
constexpr int kTownsTabX = 748 + 24, kTownsTabY = 528 + 16;
constexpr int kZoom16X = 735 + 30, kZoom7X = 608 + 30, kZoomY = 218 + 16;
constexpr int kOkX = 726 + 33, kOkY = 538 + 16;
constexpr int kOverviewButtonX = 679 + 16, kOverviewButtonY = 196 + 16;

TEST(KingdomProcess, TheOverviewOpensATownAndTheWorldViewZooms) {
  playedGame game("kingdom.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Ada", true);
  ASSERT_TRUE(game.start(300));
  auto onTheMap = [&] { return game.onTheMap(); };
  // A part of the map area, and a strip of it where nothing moves.
  auto view = [&] { return game.pixels(100, 100, 300, 200); };
  auto strip = [&] { return game.pixels(430, 300, 100, 10); };
  // Whether the picture changes from the one given and then stays.
  auto changesFrom = [&](const std::vector<uint32_t>& before, int seconds) {
    return game.waitFor([&] {
      const std::vector<uint32_t> seen = view();
      if (seen == before) return false;
      settle(600);
      return seen == view();
    }, seconds);
  };

  game.toTheGameTypes();
  ASSERT_TRUE(game.beginTheOnlyScenario()) << "the kingdom's map begins";
  settle(1500);
  game.typeKey(XK_Return);  // the first day's message
  settle(1500);
  ASSERT_TRUE(waitFor(onTheMap, 10));
  settle(1000);
  const std::vector<uint32_t> map = view();
  const std::vector<uint32_t> still = strip();

  game.click(kOverviewButtonX, kOverviewButtonY);
  ASSERT_TRUE(game.waitFor([&] { return !game.onTheMap(); }, 20)) << "the kingdom overview";
  settle(2000);
  const std::vector<uint32_t> heroes = view();
  game.click(kTownsTabX, kTownsTabY);
  EXPECT_TRUE(changesFrom(heroes, 10)) << "the towns";
  game.click(kTownPictureX, kTownPictureY);
  settle(3000);
  ASSERT_FALSE(game.onTheMap()) << "the town's screen";
  game.typeKey(XK_Escape);
  ASSERT_TRUE(waitFor(onTheMap, 20)) << "back on the map";
  settle(1000);
  ASSERT_TRUE(game.waitFor([&] { return strip() == still; }, 20)) << "the map as it was";

  game.typeKey(XK_v);
  ASSERT_TRUE(changesFrom(map, 20)) << "the world view";
  const std::vector<uint32_t> middle = view();
  game.click(kZoom16X, kZoomY);
  EXPECT_TRUE(changesFrom(middle, 10)) << "the nearest zoom";
  const std::vector<uint32_t> near = view();
  game.click(kZoom7X, kZoomY);
  EXPECT_TRUE(changesFrom(near, 10)) << "the farthest zoom";
  game.click(kOkX, kOkY);
  ASSERT_TRUE(game.waitFor([&] { return strip() == still; }, 20)) << "the map as it was";
  settle(1000);

  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace

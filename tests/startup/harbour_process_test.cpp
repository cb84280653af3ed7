// Boats and dwellings as a new player meets them, with the real program on
// an X server of the test's own: the kit with only the harbour's map, begun
// through the menus; the hero buys a boat at the shipyard beside it and
// boards it; the next day it sails across the lake and steps ashore; the
// day after it buys the most griffins it can at the dwelling beside the
// landing, with the window's maximum button. The saved games before and
// after tell where the hero went and what joined it.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/heroes/hero_record.h"
#include "tests/startup/played_game.h"

using namespace testing_support;

namespace {

// The view follows the current hero, which stands in view column 9, row 8.
constexpr int cellX(int column) { return 8 + column * 32 + 16; }
constexpr int cellY(int row) { return 8 + row * 32 + 16; }
// On the kit's harbour map the first hero is hero 10; counted from its
// first cell: the shipyard's gate at (1, -1), its launch cell at (3, 0),
// the landing across the lake at (9, 0) and the griffins' dwelling gate at
// (10, -1), beside it.
constexpr int kHarbourHero = 10;
constexpr int kLaunchX = 3, kLaunchY = 0;
constexpr int kLandingX = 9, kLandingY = 0;
constexpr int kDwellingX = 10, kDwellingY = -1;
constexpr int kGriffins = 4;
// The hero list's first portrait, the harbour's hero.
constexpr int kFirstPortraitX = 619 + 22, kFirstPortraitY = 214 + 14;

TEST(HarbourProcess, AHeroBuysABoatSailsAcrossLandsAndBuysTheMostGriffinsItCan) {
  playedGame game("harbour.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Maren", true);
  ASSERT_TRUE(game.start(280));
  auto onTheMap = [&] { return game.onTheMap(); };
  const std::string games = game.savedGames();
  // Where the harbour's hero stands in a saved game.
  auto heroIn = [&](const std::string& name) {
    const std::vector<hero> heroes = savedHeroes(games + name + ".gm1");
    return heroes.size() == size_t{hero::kIds} ? heroes[kHarbourHero] : hero{};
  };
  // A click on the map cell (dx, dy) from the hero's first cell, the hero
  // now standing at (x, y) in the middle of the view.
  auto clickCell = [&](const hero& start, int x, int y, int dx, int dy) {
    const int column = 9 + start.placement.x + dx - x, row = 8 + start.placement.y + dy - y;
    game.movePointer(cellX(column), cellY(row));
    settle(300);
    game.click(cellX(column), cellY(row));
  };

  ASSERT_TRUE(game.beginTheOnlyScenarioStepByStep());
  ASSERT_TRUE(game.saveGame("before"));
  ASSERT_TRUE(waitFor(onTheMap, 10));
  const hero start = heroIn("before");
  ASSERT_EQ(start.owner, 0);
  const int sx = start.placement.x, sy = start.placement.y;

  // The shipyard beside the hero: the boat's price leaves the resource bar.
  auto resources = [&] { return game.pixels(0, 576, 600, 20); };
  const std::vector<uint32_t> held = resources();
  // The shipyard's window (at 235, 106) shows over the map; Buy takes the
  // boat.
  auto yardWindow = [&] { return game.pixels(235, 106, 329, 40); };
  const std::vector<uint32_t> mapThere = yardWindow();
  clickCell(start, sx, sy, 1, -1);
  ASSERT_TRUE(waitFor([&] { return yardWindow() != mapThere; }, 20)) << "the shipyard's window opens";
  settle(300);
  game.click(235 + 42 + 32, 106 + 312 + 15);
  ASSERT_TRUE(waitFor([&] { return resources() != held; }, 20)) << "the boat is paid for";
  settle(1500);
  ASSERT_TRUE(game.saveGame("yard"));
  ASSERT_TRUE(waitFor(onTheMap, 10));
  const hero atYard = heroIn("yard");
  // A walk has ended once the first hero's movement bar beside its
  // portrait has changed and then stays as it is.
  auto movementBar = [&] { return game.pixels(kFirstPortraitX - 32, kFirstPortraitY - 16, 8, 34); };
  auto walked = [&](const std::vector<uint32_t>& was) {
    if (!waitFor([&] { return movementBar() != was; }, 30)) return false;
    return waitFor([&] {
      const std::vector<uint32_t> now = movementBar();
      settle(1500);
      return now == movementBar();
    }, 30);
  };
  // Aboard the new boat on the launch cell; boarding ends the day's walking.
  const std::vector<uint32_t> ashoreBar = movementBar();
  clickCell(start, atYard.placement.x, atYard.placement.y, kLaunchX, kLaunchY);
  ASSERT_TRUE(walked(ashoreBar)) << "the hero walks aboard";

  // "e" ends each day; the next begins once the date at the foot has
  // changed. The harbour's hero is chosen again from the hero list, which
  // puts it in the middle of the view; a message of the new day is closed
  // with Return first.
  auto date = [&] { return game.pixels(610, 576, 190, 20); };
  auto nextDay = [&](const char* which) {
    const std::vector<uint32_t> was = date();
    game.typeKey(XK_e);
    EXPECT_TRUE(game.waitFor([&] { return date() != was; }, 90)) << which << " begins";
    for (int look = 0; look < 3 && !game.ended(); ++look) {
      settle(2000);
      game.click(kFirstPortraitX, kFirstPortraitY);
      settle(1500);
      if (!game.messageUp()) break;
      game.typeKey(XK_Return);
    }
    EXPECT_TRUE(waitFor(onTheMap, 10));
  };
  nextDay("the second day");

  // Across the lake and ashore.
  const std::vector<uint32_t> aboardBar = movementBar();
  clickCell(start, sx + kLaunchX, sy + kLaunchY, kLandingX, kLandingY);
  ASSERT_TRUE(walked(aboardBar)) << "the hero sails and lands";
  ASSERT_TRUE(game.saveGame("ashore"));
  nextDay("the third day");

  // The dwelling beside the landing: its offer, then the recruit window,
  // whose maximum button ("m") takes all the gold allows and Return buys.
  auto middle = [&] { return game.pixels(300, 200, 200, 100); };
  const std::vector<uint32_t> map = middle();
  clickCell(start, sx + kLandingX, sy + kLandingY, kDwellingX, kDwellingY);
  ASSERT_TRUE(waitFor([&] { return middle() != map; }, 20)) << "the dwelling's offer";
  settle(1000);
  const std::vector<uint32_t> offer = middle();
  game.typeKey(XK_Return);
  ASSERT_TRUE(waitFor([&] { return middle() != offer; }, 10)) << "the recruit window";
  settle(1500);
  game.typeKey(XK_m);
  settle(800);
  game.typeKey(XK_Return);
  ASSERT_TRUE(waitFor(onTheMap, 10)) << "a single kind's purchase closes the window";
  settle(1000);
  ASSERT_TRUE(game.saveGame("after"));

  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const hero landed = heroIn("ashore");
  const hero is = heroIn("after");
  EXPECT_EQ(landed.placement.x, sx + kLandingX) << "across the lake";
  EXPECT_EQ(landed.placement.y, sy + kLandingY);
  EXPECT_FALSE(landed.flags & kHeroInBoat) << "ashore";
  EXPECT_GT(is.army.CountOfType(kGriffins), start.army.CountOfType(kGriffins)) << "griffins joined";
}

}  // namespace

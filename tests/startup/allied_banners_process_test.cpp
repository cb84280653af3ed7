// An ally's gift as a new player meets it, with the real program on an X
// server of the test's own: the kit with only "Allied banners", begun
// through the menus, where raiders empty the person's stores on the first
// day and the computer's second colour, an ally with a marketplace and a
// full treasury, plays next. The person ends the first day: the ally's gift
// shows in a message during its turn, and on the second day the person
// holds every material the ally gave and far more gold, and the resource
// bar shows it.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/resources/palette.h"
#include "game/state/player.h"
#include "tests/startup/played_game.h"

using namespace testing_support;

namespace {

constexpr int kPerson = 0;
constexpr int kAlly = 1;
constexpr int kGold = 6;
constexpr int kMaterials = 6;

TEST(AlliedBannersProcess, TheAllysGiftShowsAsTheFirstDayEnds) {
  playedGame game("banners.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Ilse", true);
  ASSERT_TRUE(game.start(240));
  const std::string games = game.savedGames();
  auto onTheMap = [&] { return game.onTheMap(); };
  auto date = [&] { return game.pixels(610, 576, 190, 20); };
  auto resources = [&] { return game.pixels(0, 576, 600, 20); };
  // Closes the messages that are up, one Return each (on the bare map
  // Return would open the hero's screen, so it is typed only over paper).
  auto closeMessages = [&] {
    for (int look = 0; look < 4 && !game.ended(); ++look) {
      settle(1500);
      if (!game.messageUp()) break;
      game.typeKey(XK_Return);
    }
  };

  // The map begins with the raid's and the day's messages.
  ASSERT_TRUE(game.beginTheOnlyScenarioStepByStep());
  closeMessages();
  ASSERT_TRUE(waitFor(onTheMap, 10));
  ASSERT_FALSE(game.messageUp());
  ASSERT_TRUE(game.saveGame("before"));
  ASSERT_TRUE(waitFor(onTheMap, 10));
  settle(1000);
  const std::vector<uint32_t> barBefore = resources();
  const std::vector<uint32_t> dayOne = date();

  // "e" ends the day; while the ally plays its turn its gift shows.
  game.typeKey(XK_e);
  ASSERT_TRUE(game.waitFor([&] { return game.messageUp(); }, 60)) << "the ally's gift shows";
  // Return closes it once it takes keys; the computers' turns then go on
  // to the second day.
  bool dayTwo = false;
  for (int look = 0; look < 40 && !dayTwo && !game.ended(); ++look) {
    settle(1500);
    if (game.messageUp()) game.typeKey(XK_Return);
    dayTwo = game.waitFor([&] { return date() != dayOne; }, 2);
  }
  ASSERT_TRUE(dayTwo) << "the second day begins";
  closeMessages();
  ASSERT_TRUE(waitFor(onTheMap, 10));
  settle(1000);
  EXPECT_NE(resources(), barBefore) << "the resource bar shows the gift";
  ASSERT_TRUE(game.saveGame("after"));

  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::vector<player> before = savedPlayers(games + "before.gm1");
  const std::vector<player> after = savedPlayers(games + "after.gm1");
  ASSERT_EQ(before.size(), size_t{kPlayerCount});
  ASSERT_EQ(after.size(), size_t{kPlayerCount});
  // The raid left the person no materials and the day's 1,000 gold; the
  // person's town yields no materials, so what it holds now was given.
  for (int r = 0; r < kMaterials; ++r) {
    EXPECT_EQ(before[kPerson].resources[r], 0) << "resource " << r;
    EXPECT_GE(after[kPerson].resources[r], 5) << "the ally gives resource " << r;
  }
  EXPECT_LE(before[kPerson].resources[kGold], 1000);
  EXPECT_GE(after[kPerson].resources[kGold], before[kPerson].resources[kGold] + 5000) << "the ally gives gold";
  // The giver keeps what it must: never below 20 of a material nor below
  // 10,000 gold.
  for (int r = 0; r < kMaterials; ++r) EXPECT_GE(after[kAlly].resources[r], 20) << "resource " << r;
  EXPECT_GE(after[kAlly].resources[kGold], 10000);
}

}  // namespace

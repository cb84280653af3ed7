// A won battle raises a hero a level, played as a new player would with
// the real program on an X server of the test's own: the kit with only its
// veteran's map, begun through the menus; the hero, a little short of
// level 2, attacks the monster beside it and wins by automatic combat. A
// game saved from the options window before the battle and one saved
// after it hold the hero at level 1 and then at level 2 with one primary
// skill a point higher.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/heroes/hero_record.h"
#include "tests/startup/played_game.h"

using namespace testing_support;

namespace {

// The hero stands in view column 9, row 8; the monster east of it.
constexpr int kMonsterX = 10 * 32 + 16, kMonsterY = 8 + 8 * 32 + 16;

TEST(VeteranProcess, AHeroWhoWinsByAutomaticCombatIsSavedAtLevelTwo) {
  playedGame game("veteran.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Vera", false);
  ASSERT_TRUE(game.start(240));
  auto onTheMap = [&] { return game.onTheMap(); };
  const std::string games = game.savedGames();

  game.toTheGameTypes();
  ASSERT_TRUE(game.beginTheOnlyScenario()) << "the veteran's map begins";
  // The first day's message.
  settle(1500);
  game.typeKey(XK_Return);
  settle(1500);

  ASSERT_TRUE(game.saveGame("before")) << "the game before the battle is saved";
  ASSERT_TRUE(waitFor(onTheMap, 10));

  // The hero attacks the monster; the battle takes the screen; automatic
  // combat fights it out and its results window closes with Return.
  game.click(kMonsterX, kMonsterY);
  ASSERT_TRUE(waitFor([&] { return !onTheMap(); }, 30)) << "the battle begins";
  // Automatic combat is on once the status line tells of a stack's action
  // (the pointer is put over the sky, where it names nothing); a key typed
  // while it fights would hand the battle back, so Return waits for a
  // still status line: the results window over it, or a stack awaiting
  // orders, where "a" is typed again.
  game.movePointer(700, 20);
  auto statusLine = [&] { return game.pixels(220, 560, 390, 32); };
  bool automatic = false;
  for (int i = 0; i < 10 && !game.ended() && !automatic; ++i) {
    settle(1500);
    const std::vector<uint32_t> before = statusLine();
    game.typeKey(XK_a);
    automatic = waitFor([&] { return statusLine() != before; }, 5);
  }
  ASSERT_TRUE(automatic) << "automatic combat fights the battle";
  bool back = false;
  for (int i = 0; i < 40 && !game.ended() && !back; ++i) {
    const std::vector<uint32_t> seen = statusLine();
    settle(3000);
    if (back = onTheMap(); back || statusLine() != seen) continue;
    game.typeKey(XK_Return);
    settle(2000);
    if (back = onTheMap(); back || statusLine() != seen) continue;
    game.typeKey(XK_a);
  }
  ASSERT_TRUE(back) << "the map shows again after the battle";
  // The new level's window over the map: the first offered skill, OK.
  settle(1500);
  game.typeKey(XK_1);
  settle(800);
  game.typeKey(XK_Return);
  settle(1500);
  ASSERT_TRUE(game.saveGame("after")) << "the game after the battle is saved";

  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::vector<hero> before = savedHeroes(games + "before.gm1");
  const std::vector<hero> after = savedHeroes(games + "after.gm1");
  ASSERT_EQ(before.size(), size_t{hero::kIds});
  ASSERT_EQ(after.size(), size_t{hero::kIds});
  int veteran = -1;
  for (int id = 0; id < hero::kIds; ++id) {
    if (before[id].owner == 0) veteran = id;
  }
  ASSERT_GE(veteran, 0);
  const hero& was = before[veteran];
  const hero& is = after[veteran];
  EXPECT_LT(was.experience, 1000);
  EXPECT_EQ(was.level, 1);
  EXPECT_EQ(is.owner, 0) << "the veteran won";
  EXPECT_GE(is.experience, 1000);
  EXPECT_EQ(is.level, 2);
  int raised = 0;
  for (int i = 0; i < 4; ++i) {
    EXPECT_GE(is.primarySkills[i], was.primarySkills[i]) << i;
    raised += is.primarySkills[i] - was.primarySkills[i];
  }
  EXPECT_EQ(raised, 1) << "one primary skill rose";
}

}  // namespace

// A duel with a computer hero who casts, played as a new player would with
// the real program on an X server of the test's own: the kit with only
// "Caster's duel", begun through the menus; a click on the computer's hero
// beside the player's starts the battle, automatic combat fights it out,
// the results window ends it and the map shows again. The game saved
// before it holds the caster with its spell book and spell points.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/heroes/hero_record.h"
#include "tests/startup/played_game.h"

using namespace testing_support;

namespace {

// The player's hero stands in view column 9, row 8; the caster east of it.
constexpr int kCasterX = 10 * 32 + 16, kCasterY = 8 + 8 * 32 + 16;
constexpr int kCasterHero = 9;

TEST(CastersProcess, ABattleWithTheCasterRunsToItsResults) {
  playedGame game("casters.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Duelist", false);
  ASSERT_TRUE(game.start(300));
  auto onTheMap = [&] { return game.onTheMap(); };
  const std::string games = game.savedGames();

  game.toTheGameTypes();
  ASSERT_TRUE(game.beginTheOnlyScenario()) << "the caster's duel begins";
  settle(1500);
  game.typeKey(XK_Return);
  settle(1500);
  ASSERT_TRUE(game.saveGame("before")) << "the game before the battle is saved";
  ASSERT_TRUE(waitFor(onTheMap, 10));

  game.click(kCasterX, kCasterY);
  ASSERT_TRUE(waitFor([&] { return !onTheMap(); }, 30)) << "the battle begins";
  // Automatic combat ("a") once the status line moves; Return only on a
  // still status line, where the results window waits over the field.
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
  for (int i = 0; i < 60 && !game.ended() && !back; ++i) {
    const std::vector<uint32_t> seen = statusLine();
    settle(3000);
    if (back = onTheMap(); back || statusLine() != seen) continue;
    game.typeKey(XK_Return);
    settle(2000);
    if (back = onTheMap(); back || statusLine() != seen) continue;
    game.typeKey(XK_a);
  }
  ASSERT_TRUE(back) << "the results window closes onto the map";

  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::vector<hero> before = savedHeroes(games + "before.gm1");
  ASSERT_EQ(before.size(), size_t{hero::kIds});
  int own = -1;
  for (int id = 0; id < hero::kIds; ++id) {
    if (before[id].owner == 0) own = id;
  }
  ASSERT_GE(own, 0);
  ASSERT_EQ(before[kCasterHero].owner, 1) << "the caster is the computer's";
  EXPECT_GT(before[kCasterHero].spellPoints, 0) << "the caster has spell points";
  EXPECT_NE(before[kCasterHero].doll[hero::kSpellBookSlot].id, -1) << "and its spell book";
}

}  // namespace

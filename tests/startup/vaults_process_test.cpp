// Guarded treasure won as a new player would win it, with the real program
// on an X server of the test's own: the kit with only its vaults' map,
// begun through the menus with quick combat on; the hero walks to the
// creature bank east of it, answers OK, wins unseen and closes the
// treasure's summary; a second visit tells that the bank is empty and
// starts no battle.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/heroes/hero_record.h"
#include "tests/startup/played_game.h"

using namespace testing_support;

namespace {

// The hero stands in view column 9, row 8; the bank's entrance three
// columns east of it.
constexpr int kBankX = 8 + 12 * 32 + 16, kBankY = 8 + 8 * 32 + 16;

TEST(VaultsProcess, AHeroWinsABanksTreasureAndTheBankIsThenEmpty) {
  playedGame game("vaults.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Bram", true);
  ASSERT_TRUE(game.start(240));
  auto onTheMap = [&] { return game.onTheMap(); };
  // A strip of the map east of the hero's way, which a requester over the
  // middle of the screen covers.
  auto strip = [&] { return game.pixels(440, 250, 80, 12); };
  const std::string games = game.savedGames();

  // Through the menus, as the veteran's test goes: "n" past the videos to
  // the game types, "s" the single scenarios, "b" begins the only one.
  game.toTheGameTypes();
  ASSERT_TRUE(game.beginTheOnlyScenario()) << "the vaults' map begins";
  settle(1500);
  game.typeKey(XK_Return);  // the first day's message
  settle(1500);

  ASSERT_TRUE(game.saveGame("before"));
  ASSERT_TRUE(waitFor(onTheMap, 10));

  // A requester or window is up while a strip of the map east of the
  // hero's way stays still and differs from the map; it then takes Return.
  // Gold rises once the treasure's summary is closed.
  auto goldBar = [&] { return game.pixels(500, 578, 90, 18); };
  auto coveredFrom = [&](const std::vector<uint32_t>& map) {
    const std::vector<uint32_t> first = strip();
    settle(700);
    return first == strip() && first != map;
  };
  const std::vector<uint32_t> quiet = strip();
  const std::vector<uint32_t> goldBefore = goldBar();
  game.click(kBankX, kBankY);
  // Each window in turn: it covers the strip, stays, takes Return and goes.
  int answered = 0;
  std::vector<uint32_t> last = quiet;
  // A level-up window may follow the summary: its first offer ("1") is
  // chosen before Return, which the other windows ignore.
  for (int n = 0; n < 4 && !game.ended(); ++n) {
    const bool up = waitFor([&] {
      const std::vector<uint32_t> seen = strip();
      if (seen == last || seen == quiet) return false;
      settle(700);
      return seen == strip();
    }, n < 3 ? 60 : 10);
    if (!up) break;
    last = strip();
    game.typeKey(XK_1);
    settle(300);
    game.typeKey(XK_Return);
    ++answered;
    waitFor([&] { return strip() != last; }, 10);
  }
  EXPECT_GE(answered, 3) << "the question, the battle's results and the summary";
  ASSERT_TRUE(waitFor(onTheMap, 10));
  settle(1500);
  ASSERT_NE(goldBar(), goldBefore) << "the treasure's gold is paid";
  ASSERT_TRUE(game.saveGame("after"));

  // The view follows the hero onto the bank's entrance, and a step south,
  // after which the entrance is the cell north of it: the step back visits
  // the bank again. It says it is empty; no battle comes.
  const std::vector<uint32_t> goldAfter = goldBar();
  const std::vector<uint32_t> atBank = strip();
  game.click(8 + 9 * 32 + 16, 8 + 9 * 32 + 16);
  settle(3000);
  const std::vector<uint32_t> beside = strip();
  game.click(8 + 9 * 32 + 16, 8 + 7 * 32 + 16);
  const bool told = waitFor([&] { return coveredFrom(beside); }, 15);
  EXPECT_TRUE(told) << "the emptied bank says so";
  if (told) game.typeKey(XK_Return);
  settle(2000);
  EXPECT_TRUE(waitFor([&] { return strip() == atBank; }, 10)) << "one message, no question: the map as it was";
  EXPECT_EQ(goldBar(), goldAfter);
  ASSERT_TRUE(game.saveGame("again"));

  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::vector<hero> before = savedHeroes(games + "before.gm1");
  const std::vector<hero> won = savedHeroes(games + "after.gm1");
  const std::vector<hero> again = savedHeroes(games + "again.gm1");
  ASSERT_EQ(before.size(), size_t{hero::kIds});
  ASSERT_EQ(won.size(), size_t{hero::kIds});
  ASSERT_EQ(again.size(), size_t{hero::kIds});
  int leader = -1;
  for (int id = 0; id < hero::kIds; ++id) {
    if (before[id].owner == 0) leader = id;
  }
  ASSERT_GE(leader, 0);
  EXPECT_EQ(won[leader].owner, 0) << "the hero won";
  EXPECT_GT(won[leader].experience, before[leader].experience) << "the guards were beaten";
  EXPECT_EQ(again[leader].experience, won[leader].experience) << "no second battle";
}

}  // namespace

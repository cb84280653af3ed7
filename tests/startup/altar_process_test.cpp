// The altar of sacrifice and the hill fort as a new player meets them, with
// the real program on an X server of the test's own: the kit with only the
// altar's map, begun through the menus; the hero walks onto the altar,
// takes an artifact off its body, lays it on the altar and sacrifices it
// (answering the level-ups that follow), leaves, walks onto the hill fort
// and upgrades everything there. The saved games before and after tell
// what changed.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/heroes/hero_record.h"
#include "tests/startup/played_game.h"

using namespace testing_support;

namespace {

// The hero stands in view column 9, row 8; the altar's entrance three
// columns east of it; from there the fort's entrance two columns west and
// three rows south.
constexpr int cellX(int column) { return 8 + column * 32 + 16; }
constexpr int cellY(int row) { return 8 + row * 32 + 16; }
// The altar's window, centred: 600 x 593 at (100, 3).
constexpr int kAltarX = 100, kAltarY = 3;

TEST(AltarProcess, AHeroSacrificesAnArtifactAndUpgradesAtTheHillFort) {
  playedGame game("altar.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Bram", true);
  ASSERT_TRUE(game.start(240));
  auto onTheMap = [&] { return game.onTheMap(); };
  const std::string games = game.savedGames();
  // A strip across the middle of the screen: the map, the altar's offering
  // places or a window over them.
  auto strip = [&] { return game.pixels(300, 300, 200, 12); };
  // Something new has come up over what was seen and stays.
  auto cameOver = [&](const std::vector<uint32_t>& seen, int seconds) {
    return waitFor([&] {
      const std::vector<uint32_t> now = strip();
      if (now == seen) return false;
      settle(700);
      return now == strip();
    }, seconds);
  };

  game.toTheGameTypes();
  ASSERT_TRUE(game.beginTheOnlyScenario()) << "the altar's map begins";
  settle(1500);
  game.typeKey(XK_Return);  // the first day's message
  settle(1500);
  ASSERT_TRUE(game.saveGame("before"));
  ASSERT_TRUE(waitFor(onTheMap, 10));

  // Onto the altar: its window covers the map.
  const std::vector<uint32_t> map = strip();
  game.click(cellX(12), cellY(8));
  ASSERT_TRUE(cameOver(map, 30)) << "the altar's window opens";
  // The artifact of body slot 0 onto offering place 0, then the sacrifice.
  game.click(kAltarX + 143 + 22, kAltarY + 18 + 22);
  settle(500);
  game.click(kAltarX + 314 + 22, kAltarY + 50 + 22);
  settle(500);
  const std::vector<uint32_t> altar = strip();
  game.click(kAltarX + 269 + 32, kAltarY + 520 + 16);
  // Each level-up window: its first offer, then Return.
  for (int n = 0; n < 4 && cameOver(altar, n == 0 ? 10 : 5); ++n) {
    const std::vector<uint32_t> window = strip();
    game.typeKey(XK_1);
    settle(300);
    game.typeKey(XK_Return);
    waitFor([&] { return strip() != window; }, 10);
  }
  // OK leaves the altar.
  game.click(kAltarX + 515 + 32, kAltarY + 520 + 15);
  ASSERT_TRUE(waitFor(onTheMap, 10)) << "back on the map";
  settle(1500);

  // Onto the hill fort; "a" upgrades everything, Return leaves.
  const std::vector<uint32_t> beside = strip();
  game.click(cellX(7), cellY(11));
  ASSERT_TRUE(cameOver(beside, 30)) << "the hill fort's window opens";
  game.typeKey(XK_a);
  settle(800);
  game.typeKey(XK_Return);
  ASSERT_TRUE(waitFor(onTheMap, 10));
  settle(1000);
  ASSERT_TRUE(game.saveGame("after"));

  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::vector<hero> before = savedHeroes(games + "before.gm1");
  const std::vector<hero> after = savedHeroes(games + "after.gm1");
  ASSERT_EQ(before.size(), size_t{hero::kIds});
  ASSERT_EQ(after.size(), size_t{hero::kIds});
  const hero& was = before[96];
  const hero& is = after[96];
  ASSERT_EQ(was.owner, 0);
  EXPECT_NE(was.doll[0].id, -1);
  EXPECT_EQ(is.doll[0].id, -1) << "the artifact was sacrificed";
  EXPECT_EQ(is.backpackCount, was.backpackCount);
  EXPECT_GT(is.experience, was.experience);
  // Every unupgraded town creature is upgraded; the upgraded one stays.
  for (int slot = 0; slot < 7; ++slot) {
    const int type = was.army.type[slot];
    if (type < 0) continue;
    const bool base = type < 112 && type % 2 == 0;
    EXPECT_EQ(is.army.type[slot], base ? type + 1 : type) << slot;
    EXPECT_EQ(is.army.count[slot], was.army.count[slot]) << slot;
  }
}

}  // namespace

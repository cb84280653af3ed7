// The curios as a new player meets them, with the real program on an X
// server of the test's own: the kit with only the curios' map, begun
// through the menus; the hero walks into the one-way teleporter two
// columns east and comes out at its exit, then walks to the artifact two
// columns east of the exit, reads the note beside it and takes it. The
// games saved before, between and after tell where the hero stood and
// what it carries.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/heroes/hero_record.h"
#include "tests/startup/played_game.h"

using namespace testing_support;

namespace {

// The hero stands in view column 9, row 8, also after the teleport, which
// brings the view along; the teleporter and the artifact each lie two
// columns east of where it stands.
constexpr int cellX(int column) { return 8 + column * 32 + 16; }
constexpr int cellY(int row) { return 8 + row * 32 + 16; }
constexpr int kNotedArtifact = 12;

// How many of the artifact the hero wears and carries.
int copiesOf(const hero& h, int artifact) {
  int copies = 0;
  for (const artifactEntry& worn : h.doll) copies += worn.id == artifact ? 1 : 0;
  for (int i = 0; i < h.backpackCount && i < hero::kBackpackSlots; ++i) {
    copies += h.backpack[i].id == artifact ? 1 : 0;
  }
  return copies;
}

TEST(CuriosProcess, TheHeroPassesTheTeleporterAndTakesTheArtifactBesideItsExit) {
  playedGame game("curios.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Oda", true);
  ASSERT_TRUE(game.start(240));
  auto onTheMap = [&] { return game.onTheMap(); };
  const std::string games = game.savedGames();

  ASSERT_TRUE(game.beginTheOnlyScenarioStepByStep());
  ASSERT_TRUE(game.saveGame("before"));
  ASSERT_TRUE(waitFor(onTheMap, 10));

  // Into the teleporter: the hero comes out at the exit.
  game.click(cellX(11), cellY(8));
  settle(4000);
  ASSERT_TRUE(waitFor(onTheMap, 10));
  ASSERT_TRUE(game.saveGame("through"));
  ASSERT_TRUE(waitFor(onTheMap, 10));

  // To the artifact: its note comes up over the map, Return takes it.
  auto strip = [&] { return game.pixels(300, 300, 200, 12); };
  const std::vector<uint32_t> beside = strip();
  game.click(cellX(11), cellY(8));
  EXPECT_TRUE(waitFor([&] { return strip() != beside; }, 20)) << "the note shows";
  settle(1000);
  game.typeKey(XK_Return);
  settle(2000);
  ASSERT_TRUE(waitFor(onTheMap, 10));
  ASSERT_TRUE(game.saveGame("after"));

  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::vector<hero> before = savedHeroes(games + "before.gm1");
  const std::vector<hero> through = savedHeroes(games + "through.gm1");
  const std::vector<hero> after = savedHeroes(games + "after.gm1");
  ASSERT_EQ(before.size(), size_t{hero::kIds});
  ASSERT_EQ(through.size(), size_t{hero::kIds});
  ASSERT_EQ(after.size(), size_t{hero::kIds});
  // The first player's hero that moved.
  int walker = -1;
  for (int id = 0; id < hero::kIds; ++id) {
    if (before[id].owner == 0 && through[id].placement.x != before[id].placement.x) walker = id;
  }
  ASSERT_GE(walker, 0) << "a hero of the first player moved";
  EXPECT_EQ(through[walker].placement.x, before[walker].placement.x + 8) << "at the teleporter's exit";
  EXPECT_EQ(through[walker].placement.y, before[walker].placement.y);
  EXPECT_EQ(copiesOf(after[walker], kNotedArtifact), copiesOf(before[walker], kNotedArtifact) + 1)
      << "on its doll or in its backpack";
  EXPECT_EQ(after[walker].placement.x, through[walker].placement.x + 1) << "one step toward it";
}

}  // namespace

// The spell book and the dimension door used as a new player would, with
// the real program on an X server of the test's own: the kit with only its
// spells map, begun through the menus; the spell button's key opens the
// book, the keys show the battle spells, turn a page and back, show the
// adventure spells, a school's tab and all schools again; a click on the
// dimension door and then on a cell two columns west of the hero jumps it
// there. Games saved before and after hold the hero at both places.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/popups/spellbook_window.h"
#include "tests/startup/played_game.h"
#include "tests/startup/spell_book_slots.h"
#include "tests/support/screen_harness.h"

using namespace testing_support;

namespace {

// The hero stands in view column 9, row 8; the jump's cell two columns west.
constexpr int kTargetX = 7 * 32 + 16, kTargetY = 8 + 8 * 32 + 16;
constexpr int kDimensionDoor = 8;

TEST(SpellsProcess, TheBooksKeysTurnItsPagesAndTheDimensionDoorJumpsTheHero) {
  // The slot of the dimension door on the first page of the adventure
  // spells of every school, for the map's hero, who casts all of them.
  const auto [doorX, doorY] = FirstPageSlotPoint(kBookFromMap, kDimensionDoor, [](int spell) { return spell < 10; });
  ASSERT_GE(doorX, 0);
  playedGame game("spells.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Ilse", true);
  ASSERT_TRUE(game.start(240));
  auto onTheMap = [&] { return game.onTheMap(); };
  const std::string games = game.savedGames();

  // The map begins; the first day's message closes.
  ASSERT_TRUE(game.beginTheOnlyScenarioStepByStep());
  ASSERT_TRUE(game.saveGame("before"));
  ASSERT_TRUE(waitFor(onTheMap, 10));

  // The book over the map: the map's right-hand panel is covered.
  auto panel = [&] { return game.pixels(640, 120, 60, 60); };
  const std::vector<uint32_t> map = panel();
  game.typeKey(XK_c);
  ASSERT_TRUE(waitFor([&] { return panel() != map; }, 10)) << "the spell button's key opens the book";
  settle(800);
  game.stillFor(600, 20, 200, 90, 400, 300);
  const std::vector<uint32_t> pages = game.pixels(200, 90, 400, 300);
  // A page turn may play its film, which a key would cut short: each key
  // waits until the book has stood still after the one before.
  auto press = [&](std::initializer_list<unsigned long> keys) {
    for (unsigned long key : keys) {
      game.typeKey(key);
      settle();
      game.stillFor(600, 20, 200, 90, 400, 300);
    }
  };
  press({XK_c, XK_Right});
  EXPECT_TRUE(waitFor([&] { return game.pixels(200, 90, 400, 300) != pages; }, 10)) << "battle spells, page 2";
  press({XK_Left, XK_a, XK_Down, XK_Up});
  EXPECT_TRUE(waitFor([&] { return game.pixels(200, 90, 400, 300) == pages; }, 10))
      << "back on the first page of the adventure spells of every school";

  game.click(doorX, doorY);
  ASSERT_TRUE(waitFor([&] { return panel() == map || onTheMap(); }, 10)) << "the book closes for the target";
  settle(800);
  game.movePointer(kTargetX - 8, kTargetY - 8);
  settle(300);
  game.movePointer(kTargetX, kTargetY);
  settle(300);
  game.click(kTargetX, kTargetY);
  settle(3000);
  ASSERT_TRUE(waitFor(onTheMap, 10));
  ASSERT_TRUE(game.saveGame("after"));

  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::vector<hero> before = savedHeroes(games + "before.gm1");
  const std::vector<hero> after = savedHeroes(games + "after.gm1");
  ASSERT_EQ(before.size(), size_t{hero::kIds});
  ASSERT_EQ(after.size(), size_t{hero::kIds});
  int caster = -1;
  for (int id = 0; id < hero::kIds; ++id) {
    if (before[id].owner == 0 && before[id].skillLevel[14] == 3) caster = id;
  }
  ASSERT_GE(caster, 0);
  EXPECT_EQ(after[caster].placement.x, before[caster].placement.x - 2) << "the hero jumped two columns west";
  EXPECT_EQ(after[caster].placement.y, before[caster].placement.y);
  EXPECT_LT(after[caster].spellPoints, before[caster].spellPoints);
  EXPECT_EQ(after[caster].dimensionDoorCasts, 1);
}

}  // namespace

// Two heroes meeting as a new player meets them, with the real program on
// an X server of the test's own: the kit with only the meeting's map, begun
// through the menus; the first hero walks into its companion east of it,
// the exchange opens, a stack and a backpack artifact go across and OK
// closes it; a held right button on the enemy hero shows its quick view
// until the button is let go. The saved games before and after tell what
// moved.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/heroes/hero_record.h"
#include "tests/startup/played_game.h"

using namespace testing_support;

namespace {

// The first hero stands in view column 9, row 8; its companion one column
// east, the enemy hero four east and one south.
constexpr int cellX(int column) { return 8 + column * 32 + 16; }
constexpr int cellY(int row) { return 8 + row * 32 + 16; }
// The exchange's army slots and backpack entries, by side.
constexpr int armySlotX(int side, int slot) { return (side == 0 ? 69 : 487) + 36 * slot + 16; }
constexpr int kArmyY = 131 + 16;
constexpr int backpackX(int side, int entry) { return (side == 0 ? 68 : 500) + 46 * entry + 22; }
constexpr int kBackpackY = 515 + 22;
constexpr int kOkX = 732 + 32, kOkY = 567 + 15;
constexpr int kMovedSlot = 3;

// The player's hero with the most backpack artifacts, and the other one.
struct MeetingHeroes {
  const hero* first = nullptr;
  const hero* second = nullptr;
};
MeetingHeroes meetingHeroes(const std::vector<hero>& heroes, int firstId = -1) {
  MeetingHeroes found;
  for (const hero& h : heroes) {
    if (h.owner != 0) continue;
    if (firstId >= 0 ? h.id == firstId : (!found.first || h.backpackCount > found.first->backpackCount)) {
      found.first = &h;
    }
  }
  for (const hero& h : heroes) {
    if (h.owner == 0 && &h != found.first && h.army.CountStacks() == 1) found.second = &h;
  }
  return found;
}

TEST(MeetingProcess, TwoHeroesExchangeAStackAndAnArtifactAndTheEnemyHeroShowsItsQuickView) {
  playedGame game("meeting.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Wenna", true);
  ASSERT_TRUE(game.start(240));
  auto onTheMap = [&] { return game.onTheMap(); };
  const std::string games = game.savedGames();

  ASSERT_TRUE(game.beginTheOnlyScenarioStepByStep());
  ASSERT_TRUE(game.saveGame("before"));
  ASSERT_TRUE(waitFor(onTheMap, 10));

  // Into the companion: the exchange covers the whole screen.
  game.movePointer(cellX(10), cellY(8));
  settle(300);
  game.click(cellX(10), cellY(8));
  if (!waitFor([&] { return !game.onTheMap(); }, 5)) {
    // The first click showed the route; the second walks it.
    game.click(cellX(10), cellY(8));
  }
  ASSERT_TRUE(waitFor([&] { return !game.onTheMap(); }, 20)) << "the exchange opens";
  settle(1000);
  const std::vector<uint32_t> army = game.pixels(487, 131, 252, 32);
  game.click(armySlotX(0, kMovedSlot), kArmyY);
  settle(400);
  game.click(armySlotX(1, kMovedSlot), kArmyY);
  EXPECT_TRUE(waitFor([&] { return game.pixels(487, 131, 252, 32) != army; }, 5)) << "the stack shows on the right";
  settle(400);
  const std::vector<uint32_t> backpack = game.pixels(500, 515, 226, 44);
  game.click(backpackX(0, 0), kBackpackY);
  settle(400);
  game.click(backpackX(1, 0), kBackpackY);
  EXPECT_TRUE(waitFor([&] { return game.pixels(500, 515, 226, 44) != backpack; }, 5))
      << "the artifact shows in the right backpack";
  settle(400);
  game.click(kOkX, kOkY);
  ASSERT_TRUE(waitFor(onTheMap, 10)) << "OK closes the exchange and the whole map shows again";
  settle(1000);

  // The enemy hero's quick view while the right button is held.
  auto overEnemy = [&] { return game.pixels(cellX(13) - 60, cellY(9) - 40, 120, 20); };
  const std::vector<uint32_t> map = overEnemy();
  game.movePointer(cellX(13), cellY(9));
  settle(300);
  game.watcher().setButton(3, true);
  EXPECT_TRUE(waitFor([&] { return overEnemy() != map; }, 5)) << "the quick view shows";
  settle(500);
  EXPECT_NE(overEnemy(), map) << "and stays while the button is held";
  game.watcher().setButton(3, false);
  EXPECT_TRUE(waitFor([&] { return overEnemy() == map; }, 5)) << "the release closes it";
  settle(500);

  ASSERT_TRUE(game.saveGame("after"));
  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::vector<hero> before = savedHeroes(games + "before.gm1");
  const std::vector<hero> after = savedHeroes(games + "after.gm1");
  ASSERT_EQ(before.size(), size_t{hero::kIds});
  ASSERT_EQ(after.size(), size_t{hero::kIds});
  const MeetingHeroes was = meetingHeroes(before);
  ASSERT_NE(was.first, nullptr);
  ASSERT_NE(was.second, nullptr);
  const MeetingHeroes is = meetingHeroes(after, was.first->id);
  ASSERT_NE(is.first, nullptr);
  const hero& second = after[static_cast<size_t>(was.second->id)];
  EXPECT_EQ(was.first->backpackCount, 12);
  ASSERT_GE(was.first->army.type[kMovedSlot], 0);
  ASSERT_LT(was.second->army.type[kMovedSlot], 0);
  EXPECT_LT(is.first->army.type[kMovedSlot], 0) << "the stack left the first hero";
  EXPECT_EQ(second.army.type[kMovedSlot], was.first->army.type[kMovedSlot]);
  EXPECT_EQ(second.army.count[kMovedSlot], was.first->army.count[kMovedSlot]);
  EXPECT_EQ(is.first->backpackCount, 11);
  EXPECT_EQ(second.backpackCount, was.second->backpackCount + 1);
  EXPECT_EQ(second.backpack[0].id, was.first->backpack[0].id) << "the first backpack artifact went across";
}

}  // namespace

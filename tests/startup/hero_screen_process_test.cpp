// The hero screen as a new player meets it, with the real program on an X
// server of the test's own and the kit's gate map begun through the menus:
// a click on the hero opens its screen, two clicks there swap two stacks,
// a stack clicked twice opens the creature window, Escape closes both; the
// hero then walks into its town beside it, where a split in the army rows
// opens the split window and OK divides the stack.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/town/screens/town_screen_window.h"
#include "tests/startup/played_game.h"

using namespace testing_support;

namespace {

// The hero stands in view column 9, row 8; its town's gate is one column
// east and two rows north of it.
constexpr int kHeroX = 9 * 32 + 16, kHeroY = 8 + 8 * 32 + 16;
constexpr int kGateX = 10 * 32 + 16, kGateY = 8 + 6 * 32 + 16;
// The hero screen's army slots, at its place on the screen.
constexpr int kScreenX = 64, kScreenY = 7;
constexpr int kSlotWidth = 58, kSlotHeight = 64;
int heroScreenSlotX(int slot) { return kScreenX + 15 + 66 * slot; }
constexpr int kHeroScreenSlotY = kScreenY + 485;
// The split window covers the middle of the screen, and the creature
// window its values right of the middle (its creature moves).
constexpr int kMiddleX = 300, kMiddleY = 200, kMiddleWidth = 200, kMiddleHeight = 60;
constexpr int kValuesX = 410, kValuesY = 200, kValuesWidth = 110, kValuesHeight = 50;
// The town screen's army rows (0 the garrison, 1 the gate) and its split
// button.
int townSlotX(int slot) { return kTownStripX + 64 + 62 * slot; }
int townRowY(int row) { return row == 0 ? kTownTopStripY : kTownBottomStripY; }
constexpr int kTownSplitX = 744 + 24, kTownSplitY = 382 + 15;
// Where the pointer waits while the test looks: over no slot of either
// screen.
constexpr int kAsideX = 400, kAsideY = 30;

TEST(HeroScreenProcess, TheHeroScreenRearrangesTheArmyAndTheTownSplitsAStack) {
  playedGame game("gate.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Ida", true);
  ASSERT_TRUE(game.start(180));
  ASSERT_TRUE(game.beginTheOnlyScenarioPastTheFirstDay()) << "the gate map begins";
  ASSERT_TRUE(game.waitFor([&] { return game.onTheMap(); }, 10));

  auto slot = [&](int k) { return game.pixels(heroScreenSlotX(k), kHeroScreenSlotY, kSlotWidth, kSlotHeight); };
  auto middle = [&] { return game.pixels(kMiddleX, kMiddleY, kMiddleWidth, kMiddleHeight); };
  auto values = [&] { return game.pixels(kValuesX, kValuesY, kValuesWidth, kValuesHeight); };
  // What shows there has changed from before and stays for a while.
  auto changedAndStill = [&](const std::function<std::vector<uint32_t>()>& look, const std::vector<uint32_t>& before) {
    return game.waitFor([&] {
      const std::vector<uint32_t> seen = look();
      if (seen.empty() || seen == before) return false;
      settle(500);
      return seen == look();
    }, 15);
  };

  // A click on the hero opens its screen over the map.
  const std::vector<uint32_t> mapUnderSlot = slot(0);
  game.movePointer(kHeroX, kHeroY);
  settle(500);
  game.click(kHeroX, kHeroY);
  ASSERT_TRUE(changedAndStill([&] { return slot(0); }, mapUnderSlot)) << "the hero screen opens";
  settle();

  // Two clicks swap the first two stacks.
  const std::vector<uint32_t> first = slot(0), second = slot(1), empty = slot(5);
  ASSERT_NE(first, empty);
  ASSERT_NE(second, empty);
  ASSERT_NE(first, second);
  game.click(heroScreenSlotX(0) + 29, kHeroScreenSlotY + 32);
  settle();
  game.click(heroScreenSlotX(1) + 29, kHeroScreenSlotY + 32);
  game.movePointer(kAsideX, kAsideY);
  EXPECT_TRUE(game.waitFor([&] { return slot(0) == second && slot(1) == first; }, 10)) << "the stacks swapped";

  // A stack clicked twice opens the creature window; Escape closes it, and
  // again the hero screen.
  const std::vector<uint32_t> screenValues = values();
  game.click(heroScreenSlotX(2) + 29, kHeroScreenSlotY + 32);
  settle();
  game.click(heroScreenSlotX(2) + 29, kHeroScreenSlotY + 32);
  game.movePointer(kAsideX, kAsideY);
  EXPECT_TRUE(changedAndStill(values, screenValues)) << "the creature window opens";
  game.typeKey(XK_Escape);
  EXPECT_TRUE(game.waitFor([&] { return values() == screenValues; }, 10)) << "the creature window closes";
  settle();
  game.typeKey(XK_Escape);
  EXPECT_TRUE(game.waitFor([&] { return slot(0) == mapUnderSlot; }, 10)) << "the hero screen closes";
  ASSERT_TRUE(game.onTheMap());
  settle();

  // The hero walks to its town's gate and the town screen opens, the hero
  // at the gate.
  game.click(kGateX, kGateY);
  ASSERT_TRUE(game.waitFor([&] { return !game.onTheMap(); }, 20)) << "the town screen opens";
  settle(1500);
  auto townSlot = [&](int row, int k) { return game.pixels(townSlotX(k), townRowY(row), kSlotWidth, kSlotHeight); };
  const std::vector<uint32_t> garrisonBefore = townSlot(0, 0), heroStack = townSlot(1, 0), heroEmpty = townSlot(1, 5);
  ASSERT_NE(heroStack, heroEmpty) << "the hero's first stack stands at the gate";

  // The hero's first stack, split, into the garrison's first slot: the
  // split window opens; five go over and OK divides the stack.
  const std::vector<uint32_t> townMiddle = middle();
  game.click(townSlotX(0) + 29, townRowY(1) + 24);
  settle();
  game.click(kTownSplitX, kTownSplitY);
  settle();
  game.click(townSlotX(0) + 29, townRowY(0) + 24);
  game.movePointer(kAsideX, kAsideY);
  EXPECT_TRUE(changedAndStill(middle, townMiddle)) << "the split window opens";
  // The town's view moves behind it: the window is gone once its middle
  // is.
  const std::vector<uint32_t> splitWindow = middle();
  game.type({XK_5});
  game.typeKey(XK_Return);
  EXPECT_TRUE(game.waitFor([&] { return middle() != splitWindow; }, 10)) << "the split window closes";
  settle();
  EXPECT_NE(townSlot(0, 0), garrisonBefore) << "the garrison holds the stack's part";
  EXPECT_NE(townSlot(1, 0), heroEmpty) << "the hero keeps the rest";

  game.typeKey(XK_Escape);  // back to the map
  settle(1500);
  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace

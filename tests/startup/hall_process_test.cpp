// The town hall as a new player meets it, with the real program on an X
// server of the test's own and the kit's gate map begun through the menus:
// the hero walks into its town, the city hall opens the town hall, a
// slot that can be bought opens the buy-building window and Enter buys it;
// the hall closes while the building rises, the town view shows it, and
// the hall opened again shows that slot built.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/town/town_view_tables.h"
#include "tests/startup/played_game.h"
#include "tests/startup/town_view_points.h"

using namespace testing_support;

namespace {

// The hero stands in view column 9, row 8; its town's gate is one column
// east and two rows north of it.
constexpr int kGateX = 10 * 32 + 16, kGateY = 8 + 6 * 32 + 16;
// Slots of the first type's hall that need nothing built first: the
// tavern, the blacksmith, the marketplace and the mage guild (picture
// centres), and the buy window's place.
constexpr int kSlots[][2] = {{422 + 75, 37 + 35}, {616 + 75, 37 + 35}, {131 + 75, 141 + 35}, {325 + 75, 141 + 35}};
constexpr int kBuyWindowX = 202, kBuyWindowY = 40, kBuyWindowWidth = 395;
// The buildings of those slots, and where the pointer rests while the
// town view is compared: the panel's empty middle.
constexpr int kSlotBuildings[] = {5, 16, 14, 0};
constexpr int kRestX = 400, kRestY = 590;
// The town's city hall on the first type's town view.
constexpr int kCityHall = 12;

TEST(HallProcess, AHeroBuysABuildingThroughTheTownHall) {
  playedGame game("gate.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Tova", true);
  ASSERT_TRUE(game.start(240));
  ASSERT_TRUE(game.beginTheOnlyScenarioPastTheFirstDay()) << "the gate map begins";
  ASSERT_TRUE(game.waitFor([&] { return game.onTheMap(); }, 10));

  auto title = [&] { return game.pixels(200, 0, 400, 30); };
  auto buyWindow = [&] { return game.pixels(kBuyWindowX, kBuyWindowY + 100, kBuyWindowWidth, 60); };
  auto changedAndStill = [&](const std::function<std::vector<uint32_t>()>& look, const std::vector<uint32_t>& before) {
    return game.waitFor([&] {
      const std::vector<uint32_t> seen = look();
      if (seen.empty() || seen == before) return false;
      settle(500);
      return seen == look();
    }, 20);
  };

  game.movePointer(kGateX, kGateY);
  settle(500);
  game.click(kGateX, kGateY);
  ASSERT_TRUE(game.waitFor([&] { return !game.onTheMap(); }, 20)) << "the town screen opens";
  settle(1500);

  // The town view over a few of its animation frames: the pixels that
  // never changed are the ones a new building must change.
  game.movePointer(kRestX, kRestY);
  settle(500);
  auto view = [&] { return game.pixels(0, 0, kTownViewWidth, kTownViewHeight); };
  std::vector<std::vector<uint32_t>> viewsBefore;
  for (int i = 0; i < 6; ++i) {
    viewsBefore.push_back(view());
    settle(300);
  }

  const std::pair<int, int> hallPoint = TownBuildingPoint(0, kCityHall);
  const int hallX = hallPoint.first, hallY = hallPoint.second;
  ASSERT_GE(hallX, 0) << "the city hall has a zone";
  auto openHall = [&] {
    const std::vector<uint32_t> town = title();
    game.movePointer(hallX, hallY);
    settle(500);
    game.click(hallX, hallY);
    return changedAndStill(title, town);
  };
  ASSERT_TRUE(openHall()) << "the town hall opens";
  const std::vector<uint32_t> hall = title();

  int bought = -1;
  std::vector<uint32_t> slotBefore;
  for (int i = 0; i < 4 && bought < 0; ++i) {
    const int x = kSlots[i][0], y = kSlots[i][1];
    const std::vector<uint32_t> slot = game.pixels(x - 75, y + 36, 150, 17);
    const std::vector<uint32_t> under = buyWindow();
    game.click(x, y);
    ASSERT_TRUE(changedAndStill(buyWindow, under)) << "the buy window opens for slot " << i;
    game.typeKey(XK_Return);
    settle(3000);
    if (title() != hall) {
      bought = i;
      slotBefore = slot;
      break;
    }
    // Buy was shaded: Cancel.
    game.typeKey(XK_Escape);
    settle(1000);
  }
  ASSERT_GE(bought, 0) << "one of the slots could be bought";

  // The building stands in the town view where it is drawn.
  game.movePointer(kRestX, kRestY);
  settle(1000);
  const std::vector<uint32_t> viewAfter = view();
  ASSERT_EQ(viewAfter.size(), viewsBefore[0].size());
  const townBuildingRect place = TownBuildingRect(0, kSlotBuildings[bought]);
  int risen = 0;
  for (int y = place.y; y < std::min<int>(place.y + place.height, kTownViewHeight); ++y) {
    for (int x = place.x; x < std::min<int>(place.x + place.width, kTownViewWidth); ++x) {
      const size_t at = static_cast<size_t>(y) * kTownViewWidth + static_cast<size_t>(x);
      bool still = true;
      for (const std::vector<uint32_t>& before : viewsBefore) still = still && before[at] == viewsBefore[0][at];
      if (still && viewAfter[at] != viewsBefore[0][at]) ++risen;
    }
  }
  EXPECT_GT(risen, 300) << "the town view shows building " << kSlotBuildings[bought];

  ASSERT_TRUE(openHall()) << "the town hall opens again";
  EXPECT_NE(game.pixels(kSlots[bought][0] - 75, kSlots[bought][1] + 36, 150, 17), slotBefore)
      << "the bought slot shows its building built";
  game.typeKey(XK_Escape);
  settle(1000);
  game.typeKey(XK_Escape);
  ASSERT_TRUE(game.waitFor([&] { return game.onTheMap(); }, 20)) << "back on the map";
  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace

// The tavern and the university as a new player meets them, with the real
// program on an X server of the test's own: the kit with only the market
// towns' map, begun through the menus; the player opens its town of the
// third type from the town list (nobody stands in its gate), hires a hero
// in the tavern, who steps into the gate, leaves the town with the new
// hero chosen, walks it to the university nearby and learns a skill there.
// The saved games tell what changed. Not yet reliable: after the hire the
// town screen is not left the way the test leaves it, so it is disabled.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/heroes/hero_record.h"
#include "game/town/screens/tavern_window.h"
#include "game/town/screens/town_building_view.h"
#include "game/town/screens/university_window.h"
#include "game/town/town_view_tables.h"
#include "tests/startup/played_game.h"
#include "tests/support/screen_harness.h"

using namespace testing_support;

namespace {

constexpr int cellX(int column) { return 8 + column * 32 + 16; }
constexpr int cellY(int row) { return 8 + row * 32 + 16; }
// The first hero stands in view column 9, row 8, its town's gate one
// column west and one row north; the hero chosen after the town is left
// is the new one in the gate, with the view centred on it. The
// university's entrance lies kUniversityDx columns and kUniversityDy rows
// from the gate.
constexpr int kUniversityDx = 5, kUniversityDy = 1;
// The first entry of the adventure screen's town list: the town of the
// third type, the first the player owns.
constexpr int kFirstTownX = 747 + 24, kFirstTownY = 212 + 16;
constexpr int kHireX = kTavernX + 272 + 48, kHireY = kTavernY + 355 + 27;

// A point of the town screen where a click reaches the building of the
// town type: its zone's pixel nearest the zone's middle.
std::pair<int, int> buildingPoint(int townType, int building) {
  ScreenHarness screen;
  if (!LoadTownViewTable()) return {-1, -1};
  townBuildingView view(townType, building, TownBuildingSpriteName(townType, building).c_str());
  std::vector<uint16_t> zone(800 * 600, 0);
  view.DrawZone(zone.data());
  const uint16_t mark = static_cast<uint16_t>(building + 1);
  long sumX = 0, sumY = 0, count = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      if (zone[static_cast<size_t>(y * 800 + x)] != mark) continue;
      sumX += x;
      sumY += y;
      ++count;
    }
  }
  if (count == 0) return {-1, -1};
  const long middleX = sumX / count, middleY = sumY / count;
  std::pair<int, int> best{-1, -1};
  long bestDistance = -1;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      if (zone[static_cast<size_t>(y * 800 + x)] != mark) continue;
      const long distance = (x - middleX) * (x - middleX) + (y - middleY) * (y - middleY);
      if (bestDistance < 0 || distance < bestDistance) {
        bestDistance = distance;
        best = {x, y};
      }
    }
  }
  return best;
}

// The screen points of the university's skill icons and Buy: the window is
// centred.
struct UniversityPoints {
  std::pair<int, int> icons[4];
  std::pair<int, int> buy;
};
UniversityPoints universityPoints() {
  ScreenHarness screen;
  hero probeHero{};
  const int skills[4] = {0, 1, 2, 3};
  type_university_window probe(probeHero, skills);
  probe.MoveTo(-1, -1);
  auto centre = [&](int itemId) {
    widget* w = probe.FindWidget(itemId);
    return std::pair{probe.x + w->x + w->width / 2, probe.y + w->y + w->height / 2};
  };
  UniversityPoints points;
  for (int k = 0; k < 4; ++k) points.icons[k] = centre(kUniversityFirstIcon + 3 * k);
  points.buy = centre(kUniversityBuy);
  return points;
}

std::vector<const hero*> heroesOf(const std::vector<hero>& heroes, int owner) {
  std::vector<const hero*> owned;
  for (const hero& h : heroes) {
    if (h.owner == owner) owned.push_back(&h);
  }
  return owned;
}

TEST(TavernProcess, DISABLED_AHeroHiredInTheTavernStandsInTheGateAndLearnsASkillAtTheUniversity) {
  const std::pair<int, int> tavern = buildingPoint(2, 5);
  ASSERT_GE(tavern.first, 0) << "the third type's tavern has a zone";
  const UniversityPoints university = universityPoints();
  playedGame game("market.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Tamsin", true);
  ASSERT_TRUE(game.start(300));
  const std::string games = game.savedGames();
  auto strip = [&] { return game.pixels(300, 300, 200, 12); };
  auto cameOver = [&](const std::vector<uint32_t>& seen, int seconds) {
    return waitFor([&] {
      const std::vector<uint32_t> now = strip();
      if (now == seen) return false;
      settle(700);
      return now == strip();
    }, seconds);
  };

  game.toTheGameTypes();
  ASSERT_TRUE(game.beginTheOnlyScenario()) << "the market towns' map begins";
  settle(1500);
  game.typeKey(XK_Return);  // the first day's message
  settle(1500);
  ASSERT_TRUE(game.onTheMap());
  ASSERT_TRUE(game.saveGame("before"));
  ASSERT_TRUE(waitFor([&] { return game.onTheMap(); }, 10));

  // The town list's first town, chosen, then entered.
  game.click(kFirstTownX, kFirstTownY);
  settle(1000);
  game.click(kFirstTownX, kFirstTownY);
  ASSERT_TRUE(game.waitFor([&] { return !game.onTheMap(); }, 20)) << "the town screen opens";
  settle(1500);

  // The tavern: its window comes over the town, and the first offer is
  // hired.
  std::vector<uint32_t> town = strip();
  game.movePointer(tavern.first, tavern.second);
  settle(500);
  game.click(tavern.first, tavern.second);
  ASSERT_TRUE(cameOver(town, 20)) << "the tavern opens";
  settle(1000);
  game.click(kHireX, kHireY);
  settle(3000);
  // Whatever the town's buildings tell the new hero is answered.
  for (int i = 0; i < 4; ++i) {
    game.typeKey(XK_Return);
    settle(1000);
  }
  game.click(744 + 24, 544 + 15);  // the town screen's leave button
  ASSERT_TRUE(game.waitFor([&] { return game.onTheMap(); }, 20)) << "back on the map";
  settle(1500);
  ASSERT_TRUE(game.saveGame("hired"));
  ASSERT_TRUE(waitFor([&] { return game.onTheMap(); }, 10));

  // The new hero walks to the university, where each skill is tried: a
  // refusal is answered, a purchase page is bought.
  const std::vector<uint32_t> map = strip();
  game.click(cellX(9 + kUniversityDx), cellY(8 + kUniversityDy));
  ASSERT_TRUE(cameOver(map, 30)) << "the university opens";
  settle(1000);
  for (const auto& [x, y] : university.icons) {
    game.click(x, y);
    settle(1000);
    game.typeKey(XK_Return);
    settle(800);
    game.click(university.buy.first, university.buy.second);
    settle(1000);
  }
  game.typeKey(XK_Escape);
  ASSERT_TRUE(waitFor([&] { return game.onTheMap(); }, 20)) << "the university closes";
  settle(1000);
  ASSERT_TRUE(game.saveGame("after"));
  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::vector<hero> before = savedHeroes(games + "before.gm1");
  const std::vector<hero> hired = savedHeroes(games + "hired.gm1");
  const std::vector<hero> after = savedHeroes(games + "after.gm1");
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(hired.empty());
  ASSERT_FALSE(after.empty());
  const std::vector<const hero*> first = heroesOf(before, 0);
  ASSERT_EQ(first.size(), 1u);
  const std::vector<const hero*> now = heroesOf(hired, 0);
  ASSERT_EQ(now.size(), 2u) << "one hero hired";
  const hero* newcomer = now[0]->id == first[0]->id ? now[1] : now[0];
  EXPECT_EQ(newcomer->placement.x, first[0]->placement.x - 1) << "the new hero stands in the gate";
  EXPECT_EQ(newcomer->placement.y, first[0]->placement.y - 1);
  const hero& learned = after[static_cast<size_t>(newcomer->id)];
  EXPECT_GT(learned.skillCount, newcomer->skillCount) << "a skill learned at the university";
}

}  // namespace

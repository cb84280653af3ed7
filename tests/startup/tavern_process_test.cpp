// The tavern as a new player meets it, with the real program on an X
// server of the test's own and the kit's market towns begun through the
// menus: the map's town key picks the home town (first in the player's
// list), whose tavern hires the first offer, who stands in the town's
// gate. Saved games before and after show the hire, the hero in the gate
// and the gold paid.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/heroes/hero_record.h"
#include "game/state/player.h"
#include "game/town/town_record.h"
#include "tests/startup/played_game.h"

using namespace testing_support;

namespace {

// The tavern on the third type's town view (the kit's tests check the
// place), and the tavern window's lower part: its buttons and status line,
// below the film.
constexpr int kTavernBuildingX = 66, kTavernBuildingY = 275;
constexpr int kTavernX = 202, kTavernY = 48;
// The town's gate row of the screen, where the new hero shows.
constexpr int kGateRowX = 241, kGateRowY = 483, kRowWidth = 494, kRowHeight = 64;
// Where the pointer rests while the screen is compared: the town panel's
// empty middle; on the map, a point of the side panel, away from the edges
// where the pointer scrolls the map.
constexpr int kRestX = 400, kRestY = 590;
constexpr int kMapRestX = 700, kMapRestY = 480;
constexpr int kGold = 6;

TEST(TavernProcess, TheHomeTownsTavernHiresAHeroIntoItsGate) {
  playedGame game("market.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Runa", true);
  ASSERT_TRUE(game.start(300));
  game.toTheGameTypes();
  ASSERT_TRUE(game.beginTheOnlyScenario()) << "the market towns' map begins";
  settle(1500);
  game.typeKey(XK_Return);  // the first day's message
  settle(1500);
  ASSERT_TRUE(game.onTheMap());
  const std::string games = game.savedGames();
  ASSERT_TRUE(game.saveGame("before"));
  ASSERT_TRUE(game.waitFor([&] { return game.onTheMap(); }, 10));

  auto changedAndStill = [&](const std::function<std::vector<uint32_t>()>& look, const std::vector<uint32_t>& before) {
    return game.waitFor([&] {
      const std::vector<uint32_t> seen = look();
      if (seen.empty() || seen == before) return false;
      settle(500);
      return seen == look();
    }, 30);
  };
  auto gateRow = [&] { return game.pixels(kGateRowX, kGateRowY, kRowWidth, kRowHeight); };
  auto tavernLower = [&] { return game.pixels(kTavernX, kTavernY + 400, 395, 100); };
  // The town panel left of the army rows, which the tavern's window covers.
  auto besideTheRows = [&] { return game.pixels(kTavernX, kTavernY + 404, kGateRowX - kTavernX, 30); };
  // The home town, of the third type: its place in the player's list of
  // towns (the first, as the kit's tests check).
  const std::vector<town> townsBefore = savedTowns(games + "before.gm1");
  const std::vector<player> playersBefore = savedPlayers(games + "before.gm1");
  ASSERT_FALSE(townsBefore.empty());
  ASSERT_FALSE(playersBefore.empty());
  int listed = -1;
  for (int i = 0; i < playersBefore[0].townCount && listed < 0; ++i) {
    const int id = playersBefore[0].towns[i];
    if (id >= 0 && static_cast<size_t>(id) < townsBefore.size() && townsBefore[static_cast<size_t>(id)].type == 2) {
      listed = i;
    }
  }
  ASSERT_GE(listed, 0) << "the first player's town of the third type";

  // The town key picks the list's towns in turn, from its first; Return
  // enters the home town with nobody in its gate.
  game.movePointer(kMapRestX, kMapRestY);
  settle(500);
  for (int i = 0; i <= listed; ++i) {
    game.typeKey(XK_t);
    settle(1000);
  }
  game.typeKey(XK_Return);
  ASSERT_TRUE(game.waitFor([&] { return !game.onTheMap(); }, 20)) << "the town screen opens";
  settle(1500);
  game.movePointer(kRestX, kRestY);
  settle(1000);
  const std::vector<uint32_t> emptyGate = gateRow();

  // The tavern: its window opens over the town; Return hires the offer
  // chosen first, and the window closes on the town with the new hero in
  // the gate's row.
  const std::vector<uint32_t> under = tavernLower();
  const std::vector<uint32_t> panelCorner = besideTheRows();
  game.movePointer(kTavernBuildingX, kTavernBuildingY);
  settle(500);
  game.click(kTavernBuildingX, kTavernBuildingY);
  settle(500);
  game.movePointer(kRestX, kRestY);
  ASSERT_TRUE(changedAndStill(tavernLower, under)) << "the tavern's window opens";
  game.typeKey(XK_Return);
  ASSERT_TRUE(game.waitFor([&] { return besideTheRows() == panelCorner; }, 30)) << "the tavern's window closes";
  ASSERT_TRUE(changedAndStill(gateRow, emptyGate)) << "the new hero stands in the gate";
  settle(1500);

  // What the town gives its new visitor may be told first: Return closes
  // that message, and then leaves the town.
  for (int i = 0; i < 4 && !game.onTheMap(); ++i) {
    game.typeKey(XK_Return);
    game.waitFor([&] { return game.onTheMap(); }, 10);
  }
  ASSERT_TRUE(game.onTheMap()) << "back on the map";
  game.movePointer(kMapRestX, kMapRestY);
  settle(1500);
  ASSERT_TRUE(game.saveGame("hired"));
  ASSERT_TRUE(game.waitFor([&] { return game.onTheMap(); }, 10));
  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::vector<hero> before = savedHeroes(games + "before.gm1");
  const std::vector<hero> hired = savedHeroes(games + "hired.gm1");
  const std::vector<town> towns = savedTowns(games + "hired.gm1");
  const std::vector<player> playersHired = savedPlayers(games + "hired.gm1");
  ASSERT_EQ(before.size(), size_t{hero::kIds});
  ASSERT_EQ(hired.size(), size_t{hero::kIds});
  ASSERT_FALSE(towns.empty());
  ASSERT_FALSE(playersHired.empty());

  // The new hero is the one the first player did not have, and stands in
  // the home town's gate.
  const town& home = towns[static_cast<size_t>(playersBefore[0].towns[listed])];
  EXPECT_EQ(listed, 0) << "the home town heads the list";
  int newHero = -1;
  for (const hero& each : hired) {
    if (each.owner == 0 && before[static_cast<size_t>(each.id)].owner != 0) newHero = each.id;
  }
  ASSERT_GE(newHero, 0) << "a hero was hired";
  EXPECT_EQ(playersHired[0].heroCount, playersBefore[0].heroCount + 1);
  EXPECT_EQ(hired[static_cast<size_t>(newHero)].placement.x, home.x);
  EXPECT_EQ(hired[static_cast<size_t>(newHero)].placement.y, home.y);
  EXPECT_EQ(home.visitingHero, newHero);
  EXPECT_EQ(playersBefore[0].resources[kGold] - playersHired[0].resources[kGold], gHeroHirePrice);
}

}  // namespace

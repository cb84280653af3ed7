// The tavern and the university as a new player meets them, with the real
// program on an X server of the test's own and the kit's market towns
// begun through the menus: the map's town key picks the home town (first
// in the player's list), whose tavern hires the first offer, who stands in
// the town's gate; back on the map the new hero walks to the university
// beside the town and learns a skill there. Saved games before and after
// show the hire, the hero in the gate, the skill and the gold paid.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <utility>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/heroes/hero_record.h"
#include "game/state/player.h"
#include "game/town/screens/university_window.h"
#include "game/town/town_record.h"
#include "tests/startup/played_game.h"
#include "tests/startup/town_view_points.h"

using namespace testing_support;

namespace {

constexpr int cellX(int column) { return 8 + column * 32 + 16; }
constexpr int cellY(int row) { return 8 + row * 32 + 16; }
// The map's list of heroes: its first portrait's middle and the portraits
// shown. The hero the map centres on stands in view column 9, row 8; the university's entrance lies this many columns and
// rows from the gate (the kit's tests check it).
constexpr int kPortraitX = 641, kPortraitY = 228, kListSlots = 5;
constexpr int kHeroColumn = 9, kHeroRow = 8;
constexpr int kUniversityColumns = 5, kUniversityRows = 1;
// The tavern window's lower part: its buttons and status line, below the
// film.
constexpr int kTavernX = 202, kTavernY = 48;
// The town's gate row of the screen, where the new hero shows.
constexpr int kGateRowX = 241, kGateRowY = 483, kRowWidth = 494, kRowHeight = 64;
// The university window, centred: its heading (which the purchase page
// changes), its skills' icons and the bars of their states, and the
// purchase page's Buy.
constexpr int kUniversityX = (800 - 465) / 2, kUniversityY = (600 - 388) / 2;
constexpr int kIconXs[4] = {54, 158, 261, 365};
constexpr int kStateXs[4] = {26, 130, 234, 338};
constexpr int kIconY = 234 + 22;
constexpr int kNameBarY = 212, kLevelBarY = 282;
constexpr int kBuyX = kUniversityX + 148 + 32, kBuyY = kUniversityY + 300 + 16;
// Where the pointer rests while the screen is compared: the town panel's
// empty middle; on the map, a point of the side panel, away from the edges
// where the pointer scrolls the map.
constexpr int kRestX = 400, kRestY = 590;
constexpr int kMapRestX = 700, kMapRestY = 480;
constexpr int kGold = 6;

TEST(TavernProcess, TheHomeTownsTavernHiresAndTheNewHeroLearnsAtTheUniversity) {
  // Where the third type's tavern is drawn and answers, from the installation's own town view.
  const std::pair<int, int> tavernBuildingPoint = TownBuildingPoint(2, 5);
  const int tavernBuildingX = tavernBuildingPoint.first, tavernBuildingY = tavernBuildingPoint.second;
  playedGame game("market.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Runa", true);
  ASSERT_TRUE(game.start(300));
  ASSERT_TRUE(game.beginTheOnlyScenarioPastTheFirstDay()) << "the market towns' map begins";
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
  auto heading = [&] { return game.pixels(kUniversityX, kUniversityY, 465, 40); };
  // Whether two looks agree in nine pixels of ten: the palette's cycling
  // colours may change a few of them while a window stands still.
  auto alike = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.empty() || a.size() != b.size()) return false;
    size_t same = 0;
    for (size_t i = 0; i < a.size(); ++i) same += a[i] == b[i];
    return same * 10 >= a.size() * 9;
  };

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
  game.movePointer(tavernBuildingX, tavernBuildingY);
  settle(500);
  game.click(tavernBuildingX, tavernBuildingY);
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

  // The new hero, last in the player's list of heroes, walks to the
  // university. Picking another hero's portrait and then its own centres
  // the map on it in the gate (its own while selected would open its
  // screen).
  const std::vector<player> afterHire = savedPlayers(games + "hired.gm1");
  ASSERT_FALSE(afterHire.empty());
  const int newSlot = afterHire[0].heroCount - 1;
  ASSERT_GE(newSlot, 1) << "the new hero follows another in the list";
  ASSERT_LT(newSlot, kListSlots) << "the new hero's portrait shows without scrolling";
  for (const int slot : {0, newSlot}) {
    game.movePointer(kPortraitX, kPortraitY + 32 * slot);
    settle(500);
    game.click(kPortraitX, kPortraitY + 32 * slot);
    settle(1500);
  }
  game.movePointer(kMapRestX, kMapRestY);
  settle(1500);
  ASSERT_TRUE(game.onTheMap());
  const int universityX = cellX(kHeroColumn + kUniversityColumns);
  const int universityY = cellY(kHeroRow + kUniversityRows);
  game.movePointer(universityX, universityY);
  settle(500);
  game.click(universityX, universityY);
  settle(500);
  game.movePointer(kMapRestX, kMapRestY);
  // The window shows when each skill's two state bars, above and below
  // its icon, are of one state's plain colour (blue known, green
  // learnable, red not), as nothing on the map is; the walk may scroll
  // the map meanwhile.
  auto barState = [&](int k, int y) {
    const std::vector<uint32_t> bar = game.pixels(kUniversityX + kStateXs[k] + 2, kUniversityY + y + 2, 12, 14);
    long red = 0, green = 0, blue = 0;
    for (uint32_t p : bar) {
      red += (p >> 16) & 255;
      green += (p >> 8) & 255;
      blue += p & 255;
    }
    const long margin = 12 * static_cast<long>(bar.size());
    if (bar.empty()) return -1;
    if (blue > red + margin && blue > green + margin) return kUniversityKnownFrame;
    if (green > red + margin && green > blue + margin) return kUniversityLearnableFrame;
    if (red > green + margin && red > blue + margin) return kUniversityRefusedFrame;
    return -1;
  };
  auto states = [&] {
    std::vector<int> seen;
    for (int k = 0; k < 4; ++k) {
      const int name = barState(k, kNameBarY), level = barState(k, kLevelBarY);
      if (name < 0 || name != level) return std::vector<int>{};
      seen.push_back(name);
    }
    return seen;
  };
  // The bars' mean colours, told when the window does not show.
  auto barColours = [&] {
    std::string out;
    for (int k = 0; k < 4; ++k) {
      for (int y : {kNameBarY, kLevelBarY}) {
        const std::vector<uint32_t> bar = game.pixels(kUniversityX + kStateXs[k] + 2, kUniversityY + y + 2, 12, 14);
        long r = 0, g = 0, b = 0;
        for (uint32_t p : bar) {
          r += (p >> 16) & 255;
          g += (p >> 8) & 255;
          b += p & 255;
        }
        const long n = std::max<long>(1, static_cast<long>(bar.size()));
        out += " " + std::to_string(r / n) + "/" + std::to_string(g / n) + "/" + std::to_string(b / n);
      }
    }
    return out;
  };
  std::vector<int> listStates;
  ASSERT_TRUE(game.waitFor([&] {
    listStates = states();
    if (listStates.empty()) return false;
    settle(700);
    return states() == listStates;
  }, 30)) << "the university's window opens" << barColours();
  settle(500);
  const std::vector<uint32_t> listHeading = heading();

  // A skill the new hero can learn: its icon opens the purchase page,
  // where Buy learns it and the list comes back.
  int learnable = -1;
  for (int k = 0; k < 4 && learnable < 0; ++k) {
    if (listStates[static_cast<size_t>(k)] == kUniversityLearnableFrame) learnable = k;
  }
  ASSERT_GE(learnable, 0) << "a skill the new hero can learn";
  const int iconX = kUniversityX + kIconXs[learnable] + 22, iconY = kUniversityY + kIconY;
  game.movePointer(iconX, iconY);
  settle(500);
  game.click(iconX, iconY);
  settle(500);
  game.movePointer(kMapRestX, kMapRestY);
  ASSERT_TRUE(game.waitFor([&] { return !alike(heading(), listHeading); }, 20)) << "the purchase page opens";
  settle(1000);
  game.movePointer(kBuyX, kBuyY);
  settle(500);
  game.click(kBuyX, kBuyY);
  settle(500);
  game.movePointer(kMapRestX, kMapRestY);
  ASSERT_TRUE(game.waitFor([&] { return alike(heading(), listHeading); }, 20)) << "the list shows again";
  ASSERT_TRUE(game.waitFor([&] {
    const std::vector<int> seen = states();
    return !seen.empty() && seen[static_cast<size_t>(learnable)] == kUniversityKnownFrame;
  }, 20)) << "the bought skill shows as known";
  game.typeKey(XK_Return);
  ASSERT_TRUE(game.waitFor([&] { return game.onTheMap(); }, 20)) << "the university's window closes";
  settle(1500);
  ASSERT_TRUE(game.saveGame("learned"));
  ASSERT_TRUE(game.waitFor([&] { return game.onTheMap(); }, 10));
  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::vector<hero> before = savedHeroes(games + "before.gm1");
  const std::vector<hero> hired = savedHeroes(games + "hired.gm1");
  const std::vector<hero> learned = savedHeroes(games + "learned.gm1");
  const std::vector<town> towns = savedTowns(games + "hired.gm1");
  const std::vector<player> playersHired = savedPlayers(games + "hired.gm1");
  const std::vector<player> playersLearned = savedPlayers(games + "learned.gm1");
  ASSERT_EQ(before.size(), size_t{hero::kIds});
  ASSERT_EQ(hired.size(), size_t{hero::kIds});
  ASSERT_EQ(learned.size(), size_t{hero::kIds});
  ASSERT_FALSE(towns.empty());
  ASSERT_FALSE(playersHired.empty());
  ASSERT_FALSE(playersLearned.empty());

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

  // At the university it learnt a skill for 2000 gold.
  const hero& atUniversity = learned[static_cast<size_t>(newHero)];
  const hero& atHire = hired[static_cast<size_t>(newHero)];
  EXPECT_EQ(atUniversity.skillCount, atHire.skillCount + 1);
  int newSkills = 0;
  for (int skill = 0; skill < hero::kSecondarySkills; ++skill) {
    if (atHire.skillLevel[skill] == 0 && atUniversity.skillLevel[skill] == 1) {
      ++newSkills;
    } else {
      EXPECT_EQ(atUniversity.skillLevel[skill], atHire.skillLevel[skill]) << "skill " << skill;
    }
  }
  EXPECT_EQ(newSkills, 1) << "one new secondary skill, at its first level";
  EXPECT_EQ(playersHired[0].resources[kGold] - playersLearned[0].resources[kGold], kUniversitySkillPrice);
}

}  // namespace

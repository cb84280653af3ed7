// The mage guild, the university and the tavern as a new player meets them,
// with the real program on an X server of the test's own: the kit with only
// the market towns' map, begun through the menus; the first hero, without
// the spell book, walks into its town of the third type and buys the book
// the mage guild offers, leaves and learns a skill at the university beside
// the town; then the player opens the town from the town list and hires a
// hero in its tavern, who stands in the gate. The saved games before and
// after tell what changed.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/heroes/artifact_rules.h"
#include "game/heroes/hero_record.h"
#include "game/town/screens/tavern_window.h"
#include "game/town/town_record.h"
#include "tests/startup/played_game.h"
#include "tests/startup/town_points.h"

using namespace testing_support;

namespace {

// The selected hero stands in view column 9, row 8; its town's gate is one
// column west and one row north of it. The university's entrance lies five
// columns east of the gate and a row below it (the kit's tests check the
// place).
constexpr int cellX(int column) { return 8 + column * 32 + 16; }
constexpr int cellY(int row) { return 8 + row * 32 + 16; }
constexpr int kGateColumn = 8, kGateRow = 7;
constexpr int kUniversityColumn = kGateColumn + 5, kUniversityRow = kGateRow + 1;
// The adventure screen's town list: its first entry is the hero's town.
constexpr int kFirstTownX = 747 + 24, kFirstTownY = 212 + 16;
// The town screen's leave button and the mage guild's close button.
constexpr int kLeaveX = 744 + 24, kLeaveY = 544 + 15;
constexpr int kGuildCloseX = 747 + 24, kGuildCloseY = 556 + 20;
// The university's window, centred on the screen: its skills' name bars
// and icons, the purchase page's Buy and the list's OK.
constexpr int kUniversityX = (800 - 465) / 2, kUniversityY = (600 - 388) / 2;
constexpr int kSkillBarX[4] = {26, 130, 234, 338};
constexpr int kSkillIconX[4] = {54, 158, 261, 365};
constexpr int kSkillBarY = 212, kSkillIconY = 234;
constexpr int kUniversityBuyX = kUniversityX + 148 + 32, kUniversityBuyY = kUniversityY + 300 + 16;
constexpr int kUniversityOkX = kUniversityX + 200 + 32, kUniversityOkY = kUniversityY + 313 + 15;
// The tavern's hire button.
constexpr int kHireX = kTavernX + 272 + 48, kHireY = kTavernY + 355 + 27;
// Where the pointer rests while the screen is compared: the town screen's
// empty panel at the foot; on the map, a point of the side panel, away from
// the edges where the pointer scrolls the map.
constexpr int kRestX = 400, kRestY = 590;
constexpr int kMapRestX = 700, kMapRestY = 480;

// Whether the picture is mostly green: a skill's name bar while the hero
// can learn it (known skills are blue, refused ones red).
bool greenBar(const std::vector<uint32_t>& pixels) {
  if (pixels.empty()) return false;
  long r = 0, g = 0, b = 0;
  for (uint32_t p : pixels) {
    r += (p >> 16) & 255;
    g += (p >> 8) & 255;
    b += p & 255;
  }
  return g > r + 20 * static_cast<long>(pixels.size()) && g > b + 20 * static_cast<long>(pixels.size());
}

TEST(TavernProcess, AHeroBuysABookLearnsASkillAndTheTownHiresAnother) {
  playedGame game("market.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Tamsin", true);
  ASSERT_TRUE(game.start(300));
  const std::string games = game.savedGames();
  auto onTheMap = [&] { return game.onTheMap(); };
  auto changedAndStill = [&](const std::function<std::vector<uint32_t>()>& look, const std::vector<uint32_t>& before) {
    return game.waitFor([&] {
      const std::vector<uint32_t> seen = look();
      if (seen.empty() || seen == before) return false;
      settle(500);
      return seen == look();
    }, 20);
  };
  // Whatever message is up is answered with Return until none is.
  auto answerMessages = [&] {
    for (int i = 0; i < 4 && game.messageUp(); ++i) {
      game.typeKey(XK_Return);
      game.waitFor([&] { return !game.messageUp(); }, 5);
      settle(800);
    }
  };
  auto middle = [&] { return game.pixels(250, 150, 300, 300); };

  game.toTheGameTypes();
  ASSERT_TRUE(game.beginTheOnlyScenario()) << "the market towns' map begins";
  settle(1500);
  game.typeKey(XK_Return);  // the first day's message
  settle(1500);
  ASSERT_TRUE(game.onTheMap());
  ASSERT_TRUE(game.saveGame("before"));
  ASSERT_TRUE(waitFor(onTheMap, 10));

  const std::vector<hero> heroesBefore = savedHeroes(games + "before.gm1");
  const std::vector<town> townsBefore = savedTowns(games + "before.gm1");
  ASSERT_EQ(heroesBefore.size(), size_t{hero::kIds});
  ASSERT_FALSE(townsBefore.empty());
  std::vector<int> ownedBefore;
  for (const hero& each : heroesBefore) {
    if (each.owner == 0) ownedBefore.push_back(each.id);
  }
  ASSERT_FALSE(ownedBefore.empty());
  // The first hero stands south-east of its town's gate.
  const hero* first = nullptr;
  const town* home = nullptr;
  for (const hero& each : heroesBefore) {
    for (const town& t : townsBefore) {
      if (each.owner == 0 && t.owner == 0 && t.type == 2 && each.placement.x == t.x + 1 &&
          each.placement.y == t.y + 1) {
        first = &each;
        home = &t;
      }
    }
  }
  ASSERT_NE(first, nullptr) << "the first hero beside its town's gate";
  EXPECT_FALSE(first->HasArtifact(kSpellBookArtifact)) << "no spell book yet";
  std::pair<int, int> guild{-1, -1};
  for (int level = 4; level >= 0 && guild.first < 0; --level) {
    if (home->IsStanding(level)) guild = townBuildingPoint(*home, level);
  }
  const std::pair<int, int> tavern = townBuildingPoint(*home, kBuildingTavern);
  ASSERT_GE(guild.first, 0) << "the mage guild shows";
  ASSERT_GE(tavern.first, 0) << "the tavern shows";

  // Into the town; its library's lesson is answered.
  game.movePointer(cellX(kGateColumn), cellY(kGateRow));
  settle(300);
  game.click(cellX(kGateColumn), cellY(kGateRow));
  ASSERT_TRUE(game.waitFor([&] { return !game.onTheMap(); }, 20)) << "the town screen opens";
  settle(1500);
  game.movePointer(kRestX, kRestY);
  ASSERT_TRUE(game.waitFor([&] { return game.messageUp(); }, 10)) << "the library's lesson";
  answerMessages();

  // The mage guild: its offer of the book, taken with Return, then its
  // window, closed with its button.
  const std::vector<uint32_t> townShown = middle();
  game.movePointer(guild.first, guild.second);
  settle(500);
  game.click(guild.first, guild.second);
  ASSERT_TRUE(game.waitFor([&] { return game.messageUp(); }, 20)) << "the guild offers the book";
  settle(500);
  game.typeKey(XK_Return);
  ASSERT_TRUE(game.waitFor([&] { return !game.messageUp(); }, 10));
  ASSERT_TRUE(changedAndStill(middle, townShown)) << "the guild's window";
  game.click(kGuildCloseX, kGuildCloseY);
  settle(1500);

  // Out of the town, and along to the university beside it.
  game.click(kLeaveX, kLeaveY);
  ASSERT_TRUE(game.waitFor(onTheMap, 20)) << "back on the map";
  game.movePointer(kMapRestX, kMapRestY);
  settle(1500);
  auto universityWindow = [&] { return game.pixels(kUniversityX, kUniversityY, 465, 120); };
  const std::vector<uint32_t> mapThere = universityWindow();
  game.movePointer(cellX(kUniversityColumn), cellY(kUniversityRow));
  settle(300);
  game.click(cellX(kUniversityColumn), cellY(kUniversityRow));
  game.movePointer(kMapRestX, kMapRestY);
  ASSERT_TRUE(changedAndStill(universityWindow, mapThere)) << "the university's window opens";
  settle(1000);
  // The first skill the hero can learn, by the colour of its name bar.
  int learnable = -1;
  for (int k = 0; k < 4 && learnable < 0; ++k) {
    if (greenBar(game.pixels(kUniversityX + kSkillBarX[k] + 3, kUniversityY + kSkillBarY + 3, 4, 12))) learnable = k;
  }
  ASSERT_GE(learnable, 0) << "the university teaches a skill the hero lacks";
  auto purchase = [&] { return game.pixels(kUniversityX, kUniversityY + 200, 465, 150); };
  const std::vector<uint32_t> list = purchase();
  game.click(kUniversityX + kSkillIconX[learnable] + 22, kUniversityY + kSkillIconY + 22);
  ASSERT_TRUE(changedAndStill(purchase, list)) << "the purchase page";
  game.click(kUniversityBuyX, kUniversityBuyY);
  settle(1500);
  game.click(kUniversityOkX, kUniversityOkY);
  ASSERT_TRUE(game.waitFor(onTheMap, 20)) << "the university's window closes";
  settle(1000);
  ASSERT_TRUE(game.saveGame("learned"));
  ASSERT_TRUE(waitFor(onTheMap, 10));

  // The town from the list (chosen, then opened): nobody stands in its
  // gate, so its tavern hires; the first offer is taken.
  game.click(kFirstTownX, kFirstTownY);
  settle(1000);
  game.click(kFirstTownX, kFirstTownY);
  ASSERT_TRUE(game.waitFor([&] { return !game.onTheMap(); }, 20)) << "the town screen opens";
  settle(1500);
  game.movePointer(kRestX, kRestY);
  settle(500);
  auto tavernWindow = [&] { return game.pixels(kTavernX, kTavernY, 395, 120); };
  const std::vector<uint32_t> townThere = tavernWindow();
  game.movePointer(tavern.first, tavern.second);
  settle(500);
  game.click(tavern.first, tavern.second);
  ASSERT_TRUE(changedAndStill(tavernWindow, townThere)) << "the tavern opens";
  settle(1000);
  game.click(kHireX, kHireY);
  // The newcomer's first visit: the library's lesson.
  ASSERT_TRUE(game.waitFor([&] { return game.messageUp(); }, 20)) << "the newcomer's lesson";
  answerMessages();
  game.click(kLeaveX, kLeaveY);
  ASSERT_TRUE(game.waitFor(onTheMap, 20)) << "back on the map";
  settle(1500);
  ASSERT_TRUE(game.saveGame("after"));
  ASSERT_TRUE(waitFor(onTheMap, 10));

  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::vector<hero> learned = savedHeroes(games + "learned.gm1");
  const std::vector<hero> after = savedHeroes(games + "after.gm1");
  const std::vector<town> townsAfter = savedTowns(games + "after.gm1");
  ASSERT_EQ(learned.size(), size_t{hero::kIds});
  ASSERT_EQ(after.size(), size_t{hero::kIds});
  ASSERT_EQ(townsAfter.size(), townsBefore.size());
  const hero& scholar = learned[first->id];
  EXPECT_TRUE(scholar.HasArtifact(kSpellBookArtifact)) << "the guild sold the book";
  EXPECT_EQ(scholar.skillCount, first->skillCount + 1) << "the university taught a skill";
  // One hero more for the player, standing in the town's gate as its
  // visitor.
  std::vector<const hero*> newcomers;
  for (const hero& each : after) {
    if (each.owner == 0 && std::find(ownedBefore.begin(), ownedBefore.end(), each.id) == ownedBefore.end()) {
      newcomers.push_back(&each);
    }
  }
  ASSERT_EQ(newcomers.size(), 1u) << "one hero hired";
  EXPECT_EQ(newcomers[0]->placement.x, home->x);
  EXPECT_EQ(newcomers[0]->placement.y, home->y);
  EXPECT_EQ(townsAfter[home->id].visitingHero, newcomers[0]->id);
}

}  // namespace

// valdremoor played as a player would on the kit's arena, the real program
// on an X server of the test's own: in the battle 'o' opens the combat
// options, whose grid box and return button draw the grid and keep it in
// the preferences file; F5 turns the pop-ups on, and pointing at the
// monster's stack shows its pop-up at the right and the strike with its
// damage range in the status line, as the program's own rules word and
// figure it for the hero's first stack against the monster's; a right
// click on it shows its information window while the button is held.
#include "game/combat/combat_manager.h"
#include "game/combat/status_texts.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_specialties.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/spell_table.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/preferences.h"
#include "tests/startup/combat_status_line.h"
#include "tests/startup/played_game.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_support.h"
#include "zanthe/byte_io.h"
#include "zanthe/file_io.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// The monster's cell east of the hero, and the point of the monster's
// first stack on the battlefield (as the arena's own process test finds
// them).
constexpr int kMonsterX = 10 * 32 + 16, kMonsterY = 8 + 8 * 32 + 16;
constexpr int kEnemyX = 14 + 44 * 15 + 22 + 22 - 14, kEnemyY = 112;
// The options window and its grid box and return button.
constexpr int kOptionsX = 159, kOptionsY = 84, kOptionsWidth = 481, kOptionsHeight = 431;
constexpr int kGridBoxX = kOptionsX + 24 + 16, kGridBoxY = kOptionsY + 55 + 12;
constexpr int kReturnX = kOptionsX + 357 + 50, kReturnY = kOptionsY + 359 + 24;
// The right creature pop-up, and the status line.
constexpr int kPopupX = 721, kPopupY = 267, kPopupWidth = 78, kPopupHeight = 288;
constexpr int kStatusX = 214, kStatusY = 563, kStatusWidth = 400, kStatusHeight = 32;

std::string prefsPath(const std::string& home) { return home + "/.zanthe/valdremoor/qzprefs"; }

void writePreferences(const std::string& home) {
  preferences chosen;
  std::snprintf(chosen.playerName, sizeof chosen.playerName, "Arena");
  chosen.confirmEndTurn = 0;
  chosen.quickCombat = 0;
  chosen.combatSpeed = 0;
  chosen.showHexGrid = 0;
  chosen.combatInfoLevel = 0;
  ByteWriter writer;
  chosen.write(writer);
  std::filesystem::create_directories(home + "/.zanthe/valdremoor");
  writeBytes(prefsPath(home), writer.data());
}

bool readPreferences(const std::string& home, preferences& out) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(prefsPath(home), bytes, 4096)) return false;
  ByteReader reader(bytes);
  return out.read(reader);
}

// The share of the pixels that differ: a window or pop-up over the field
// changes most of its area, the creatures' idle motions little of it.
double changed(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after) {
  if (before.size() != after.size() || before.empty()) return 0;
  size_t differing = 0;
  for (size_t i = 0; i < before.size(); ++i) differing += before[i] != after[i];
  return static_cast<double>(differing) / static_cast<double>(before.size());
}

// The strike's hover text of the stack that acts first, the hero's
// creatures 13 (two of them), on the monster's creatures 55, with the
// hero as the saved game holds it: worded and figured by the program's own
// rules on a battle of those two stacks.
std::string strikeText(const hero& leader) {
  ScreenHarness screen;
  for (const TextTableInfo& table : kTextTableFiles) table.load();
  for (bool (*load)() : {LoadCreatureTraits, LoadSpellTraits, LoadHeroTraits, LoadHeroClassTraits,
                         LoadSecondarySkillTraits, LoadHeroSpecialties}) {
    if (!load()) return {};
  }
  combatManager battle;
  gCombatManager = &battle;
  battle.SetupHexGeometry();
  hero h = leader;
  battle.heroes[0] = &h;
  combatStack& striker = battle.stacks[0][0];
  striker.SetupOnField(leader.army.type[0], leader.army.count[0], &h, 0, 0, 14, 0);
  combatStack& struck = battle.stacks[1][0];
  struck.SetupOnField(55, 5, nullptr, 1, 0, 15, 0);
  battle.stackCount[0] = battle.stackCount[1] = 1;
  const std::string range = FormatDamageRange(striker, struck, false, 0);
  const std::string text = FormatString(GetGeneralText(37), struck.Name(), range.c_str());
  gCombatManager = nullptr;
  return text;
}

TEST(CombatInfoProcess, OptionsGridPopUpsAndTheStrikesDamage) {
  playedGame game("arena.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePreferences(game.home());
  ASSERT_TRUE(game.start(180));
  ASSERT_GT(game.pid(), 0);
  struct ender {
    playedGame& game;
    ~ender() { game.terminate(); }
  };
  const ender guard{game};
  auto pixels = [&](int x, int y, int width, int height) { return game.pixels(x, y, width, height); };
  auto click = [&](int x, int y) {
    game.movePointer(x, y);
    settle(200);
    game.click(x, y);
  };
  auto waitFor = [&](const std::function<bool()>& condition, int seconds) {
    return game.waitFor(condition, seconds, 20);
  };

  ASSERT_TRUE(game.beginTheOnlyScenarioStepByStep());
  // The hero as it walks into the battle, and the strike's text the status
  // line will show.
  ASSERT_TRUE(game.saveGame("before"));
  const std::vector<hero> heroes = savedHeroes(game.savedGames() + "before.gm1");
  const auto leader = std::find_if(heroes.begin(), heroes.end(), [](const hero& h) { return h.owner == 0; });
  ASSERT_NE(leader, heroes.end());
  ASSERT_EQ(leader->army.type[0], 13);
  const std::string strike = strikeText(*leader);
  ASSERT_NE(strike.find('-'), std::string::npos) << strike;
  const statusArea strikeLook = drawnStatusLines({strike}).front();
  ASSERT_EQ(strikeLook.looks.size(), 3u);
  ASSERT_TRUE(game.walkIntoBattleAt(kMonsterX, kMonsterY)) << "the battle's screen shows";
  settle(3000);

  // 'o' opens the options; the grid box and return draw the grid and keep
  // it in the preferences file.
  game.movePointer(400, 20);
  settle(500);
  const std::vector<uint32_t> field = pixels(kOptionsX, kOptionsY, kOptionsWidth, kOptionsHeight);
  game.typeKey(XK_o);
  ASSERT_TRUE(waitFor(
      [&] { return changed(field, pixels(kOptionsX, kOptionsY, kOptionsWidth, kOptionsHeight)) > 0.6; }, 20))
      << "the options window shows";
  settle(500);
  click(kGridBoxX, kGridBoxY);
  settle(500);
  click(kReturnX, kReturnY);
  preferences saved;
  EXPECT_TRUE(waitFor([&] { return readPreferences(game.home(), saved) && saved.showHexGrid == 1; }, 20))
      << "the grid is kept in the preferences file";
  settle(1000);
  EXPECT_LT(changed(field, pixels(kOptionsX, kOptionsY, kOptionsWidth, kOptionsHeight)), 0.6)
      << "the window is gone";
  EXPECT_GT(changed(field, pixels(kOptionsX, kOptionsY, kOptionsWidth, kOptionsHeight)), 0.0)
      << "the grid is drawn";

  // F5: the pop-ups; pointing at the monster's stack shows its pop-up at
  // the right and the strike in the status line.
  game.typeKey(XK_F5);
  EXPECT_TRUE(waitFor([&] { return readPreferences(game.home(), saved) && saved.combatInfoLevel == 1; }, 20));
  settle(500);
  const std::vector<uint32_t> side = pixels(kPopupX, kPopupY, kPopupWidth, kPopupHeight);
  const std::vector<uint32_t> status = pixels(kStatusX, kStatusY, kStatusWidth, kStatusHeight);
  game.movePointer(kEnemyX - 20, kEnemyY + 40);
  settle(300);
  game.movePointer(kEnemyX, kEnemyY);
  EXPECT_TRUE(waitFor(
      [&] { return changed(side, pixels(kPopupX, kPopupY, kPopupWidth, kPopupHeight)) > 0.6; }, 20))
      << "the stack's pop-up shows";
  EXPECT_TRUE(waitFor([&] { return pixels(kStatusX, kStatusY, kStatusWidth, kStatusHeight) != status; }, 10))
      << "the status line tells of the strike";
  EXPECT_TRUE(waitFor(
      [&] {
        return showsStatusLine(pixels(strikeLook.x, strikeLook.y, strikeLook.width, strikeLook.height), strikeLook);
      },
      10))
      << "the status line shows \"" << strike << "\"";

  // A right click: the stack's information window while the button is
  // held.
  settle(500);
  const std::vector<uint32_t> around = pixels(502, 0, 298, 300);
  game.watcher().setButton(3, true);
  EXPECT_TRUE(waitFor([&] { return changed(around, pixels(502, 0, 298, 300)) > 0.3; }, 20))
      << "the information window shows";
  game.watcher().setButton(3, false);
  settle(1000);

  game.terminate();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace

// A duel with a computer hero who casts, played as a new player would with
// the real program on an X server of the test's own: the kit with only
// "Caster's duel", begun through the menus; a click on the computer's hero
// beside the player's starts the battle, automatic combat fights it out
// (the player's own hero casting nothing), the status line shows the
// computer's spell, the results window ends it and the map shows again.
// The game saved before it holds the caster with its spell book and spell
// points.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "tests/startup/combat_status_line.h"
#include "tests/startup/played_game.h"
#include "tests/support/screen_harness.h"

using namespace testing_support;

namespace {

// The player's hero stands in view column 9, row 8; the caster east of it.
constexpr int kCasterX = 10 * 32 + 16, kCasterY = 8 + 8 * 32 + 16;
constexpr int kCasterHero = 9;
// The log's lines of a hero's cast and of a spell's damage.
constexpr int kCastOnStackText = 196;
constexpr int kCastText = 197;
constexpr int kDamageText = 377;
constexpr int kMostSpellDamage = 150;
// Both armies of the duel.
constexpr int kDuelCreatures[] = {6, 7, 10, 4};

// The lines the log may show for the caster's spells: "<caster> casts
// <spell>." with or without "on the <creatures>" for each creature of the
// duel, and "<spell> does <damage> damage." for its damage spells.
std::vector<std::string> castLines(const hero& caster) {
  ScreenHarness screen;
  for (const TextTableInfo& table : kTextTableFiles) table.load();
  if (!LoadSpellTraits() || !LoadCreatureTraits()) return {};
  std::vector<std::string> lines;
  for (int spell = 10; spell < 70; ++spell) {
    if (!caster.spellBook[spell] && !caster.castable[spell]) continue;
    const spellTraits* traits = GetSpellTraits(spell);
    if (!traits || !(traits->flags & kSpellBattle)) continue;
    lines.push_back(FormatString(GetGeneralText(kCastText), caster.name, traits->name));
    std::set<std::string> names;
    for (const int creature : kDuelCreatures) {
      for (const bool plural : {false, true}) names.insert(CreatureNameOrEmpty(creature, plural));
    }
    for (const std::string& name : names) {
      lines.push_back(FormatString(GetGeneralText(kCastOnStackText), caster.name, traits->name, name.c_str()));
    }
    if (!(traits->flags & kSpellDamage)) continue;
    for (int damage = 1; damage <= kMostSpellDamage; ++damage) {
      lines.push_back(FormatString(GetGeneralText(kDamageText), traits->name, damage));
    }
  }
  return lines;
}

TEST(CastersProcess, ABattleWithTheCasterRunsToItsResults) {
  playedGame game("casters.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Duelist", false, false);
  ASSERT_TRUE(game.start(300));
  auto onTheMap = [&] { return game.onTheMap(); };
  const std::string games = game.savedGames();

  game.toTheGameTypes();
  ASSERT_TRUE(game.beginTheOnlyScenario()) << "the caster's duel begins";
  settle(1500);
  game.typeKey(XK_Return);
  settle(1500);
  ASSERT_TRUE(game.saveGame("before")) << "the game before the battle is saved";
  ASSERT_TRUE(waitFor(onTheMap, 10));

  // How the caster's spells would show on the status line.
  const std::vector<hero> saved = savedHeroes(games + "before.gm1");
  ASSERT_EQ(saved.size(), size_t{hero::kIds});
  const std::vector<statusArea> spellLines = drawnStatusLines(castLines(saved[kCasterHero]));
  ASSERT_FALSE(spellLines.empty()) << "the caster knows battle spells";
  bool spellShown = false;
  auto lookForSpell = [&] {
    if (spellShown) return;
    const statusArea& area = spellLines.front();
    const std::vector<uint32_t> seen = game.pixels(area.x, area.y, area.width, area.height);
    for (const statusArea& line : spellLines) {
      if (showsStatusLine(seen, line)) {
        spellShown = true;
        return;
      }
    }
  };
  // Waits the seconds, looking at the status line all the while.
  auto watch = [&](int seconds) {
    waitFor([&] {
      lookForSpell();
      return game.ended();
    }, seconds);
  };

  game.click(kCasterX, kCasterY);
  ASSERT_TRUE(waitFor([&] { return !onTheMap(); }, 30)) << "the battle begins";
  // Automatic combat ("a") once the status line moves; Return only on a
  // still status line, where the results window waits over the field.
  game.movePointer(700, 20);
  auto statusLine = [&] { return game.pixels(220, 560, 390, 32); };
  bool automatic = false;
  for (int i = 0; i < 10 && !game.ended() && !automatic; ++i) {
    watch(2);
    const std::vector<uint32_t> before = statusLine();
    game.typeKey(XK_a);
    automatic = waitFor([&] {
      lookForSpell();
      return statusLine() != before;
    }, 5);
  }
  ASSERT_TRUE(automatic) << "automatic combat fights the battle";
  bool back = false;
  for (int i = 0; i < 60 && !game.ended() && !back; ++i) {
    const std::vector<uint32_t> seen = statusLine();
    watch(3);
    if (back = onTheMap(); back || statusLine() != seen) continue;
    game.typeKey(XK_Return);
    watch(2);
    if (back = onTheMap(); back || statusLine() != seen) continue;
    game.typeKey(XK_a);
  }
  EXPECT_TRUE(spellShown) << "the status line shows the computer's spell";
  ASSERT_TRUE(back) << "the results window closes onto the map";

  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::vector<hero> before = savedHeroes(games + "before.gm1");
  ASSERT_EQ(before.size(), size_t{hero::kIds});
  int own = -1;
  for (int id = 0; id < hero::kIds; ++id) {
    if (before[id].owner == 0) own = id;
  }
  ASSERT_GE(own, 0);
  ASSERT_EQ(before[kCasterHero].owner, 1) << "the caster is the computer's";
  EXPECT_GT(before[kCasterHero].spellPoints, 0) << "the caster has spell points";
  EXPECT_NE(before[kCasterHero].doll[hero::kSpellBookSlot].id, -1) << "and its spell book";
}

}  // namespace

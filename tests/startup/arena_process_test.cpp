// valdremoor played as a player would on the kit's arena, the real program
// on an X server of the test's own: through the menus to "The arena", the
// hero walks into the monster beside it, and in the battle its creatures 13
// strike the monster's creatures 55, which they hate; in another battle
// its creatures 91 cast bloodlust on a stack of their own side; in a third
// its creatures 13 raise a creature of theirs that the monster felled; in
// a fourth the hero opens its spell book with the cast button's key, picks
// the magic arrow by its place on the page and aims it at the monster. The
// combat log's line saying so shows in the status line. What that line
// looks like is drawn here with the program's own combat window on the
// dummy driver, and looked for in the program's window.
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/popups/spellbook.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/preferences.h"
#include "tests/startup/combat_status_line.h"
#include "tests/startup/played_game.h"
#include "tests/startup/spell_book_slots.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_support.h"
#include "zanthe/byte_io.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// The monster's cell east of the hero (view column 10, row 8), and the
// battlefield point just left of hex 15's middle, where the monster's
// first stack stands whether its creatures take four, six or seven stacks
// (the hero's creatures 13 stand on hexes 1 and 2 and reach hex 13).
constexpr int kMonsterX = 10 * 32 + 16, kMonsterY = 8 + 8 * 32 + 16;
constexpr int kStrikeX = 14 + 44 * 15 + 22 + 22 - 14, kStrikeY = 112;

void writePreferences(const std::string& home, int combatSpeed) {
  preferences chosen;
  std::snprintf(chosen.playerName, sizeof chosen.playerName, "Arena");
  chosen.confirmEndTurn = 0;
  chosen.quickCombat = 0;
  chosen.combatSpeed = combatSpeed;
  ByteWriter writer;
  chosen.write(writer);
  const std::string folder = home + "/.zanthe/valdremoor";
  std::filesystem::create_directories(folder);
  writeBytes(folder + "/qzprefs", writer.data());
}

// The line as the combat window shows it: alone, or as the first or the
// second of the two lines the log shows.
statusArea drawnStatusLine(const std::string& line) { return drawnStatusLines({line}).front(); }

void clickAt(playedGame& game, int x, int y) {
  game.movePointer(x, y);
  settle(200);
  game.click(x, y);
}

// The real program through the menus into the arena's battle: "n" ends
// each video and opens the game types, "s" the scenario window and its
// list, "b" begins the only map; two clicks on the monster beside the hero
// start the battle, which moves at the combat speed setting 0-2.
void playIntoTheBattle(playedGame& game, int combatSpeed) {
  writePreferences(game.home(), combatSpeed);
  ASSERT_TRUE(game.start(150));
  ASSERT_GT(game.pid(), 0);
  // The arena, the only map, is chosen; the day's message, if any, closes.
  ASSERT_TRUE(game.beginTheOnlyScenarioStepByStep());
  // Two clicks on the monster: the route, then the walk into it, which
  // starts the battle.
  ASSERT_TRUE(game.walkIntoBattleAt(kMonsterX, kMonsterY)) << "the battle's screen shows";
  settle(3000);
}

TEST(ArenaProcess, TheAngelsStrikeTheDevilsTheyHateAndTheLogSaysSo) {
  // The names the kit gives: two creatures 13 strike a stack of creatures
  // 55 (the monster's thirty over six or seven stacks).
  std::string line;
  {
    ScreenHarness screen;
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    ASSERT_TRUE(LoadCreatureTraits());
    line = FormatString(GetGeneralText(370), CreatureName(13, true), CreatureName(55, true));
  }
  const statusArea status = drawnStatusLine(line);
  ASSERT_EQ(status.looks.size(), 3u);
  for (const statusLook& look : status.looks) ASSERT_FALSE(look.rows.empty()) << "the line shows";

  playedGame game("arena.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  // However the test ends, SIGTERM ends the program as a quit does,
  // wherever it is.
  struct ender {
    playedGame& game;
    ~ender() { game.terminate(); }
  };
  const ender guard{game};
  playIntoTheBattle(game, 0);
  if (HasFatalFailure()) return;

  // The creatures 13 act first (the attacker's side at equal speed); the
  // click strikes from the left. Each click that comes while another stack
  // acts is let go, so it is repeated until the line shows.
  bool seen = false;
  for (int attempt = 0; attempt < 12 && !game.ended() && !seen; ++attempt) {
    clickAt(game, kStrikeX, kStrikeY);
    seen = game.waitFor(
        [&] { return showsStatusLine(game.pixels(status.x, status.y, status.width, status.height), status); }, 5, 20);
  }
  EXPECT_TRUE(seen) << "the log shows \"" << line << "\"";

  game.terminate();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

// The creatures 91 cast bloodlust on a stack of their own side that a
// click names when they act, and the log names casters, spell and target.
// Until they act, every other stack of the hero's defends.
TEST(ArenaProcess, TheBloodlustersCastOnAFriendlyStackAndTheLogSaysSo) {
  // The creatures 63 stand on hex 103 (row 6, column 1).
  constexpr int kTargetX = 14 + 44 * 1 + 22 + 22, kTargetY = 112 + 42 * 6;
  std::string line;
  {
    ScreenHarness screen;
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    ASSERT_TRUE(LoadCreatureTraits());
    ASSERT_TRUE(LoadSpellTraits());
    line = FormatString(GetGeneralText(567), CreatureName(91, true), SpellName(43)) +
           FormatString(GetGeneralText(568), CreatureName(63, true));
  }
  const statusArea status = drawnStatusLine(line);
  ASSERT_EQ(status.looks.size(), 3u);
  for (const statusLook& look : status.looks) ASSERT_FALSE(look.rows.empty()) << "the line shows";

  playedGame game("arena.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  struct ender {
    playedGame& game;
    ~ender() { game.terminate(); }
  };
  const ender guard{game};
  playIntoTheBattle(game, 2);
  if (HasFatalFailure()) return;

  // A click on the creatures 63 casts when the creatures 91 act; while
  // another stack acts it opens the creature window, which Escape closes,
  // and that stack defends.
  bool seen = false;
  for (int attempt = 0; attempt < 24 && !game.ended() && !seen; ++attempt) {
    // A new turn looks at the pointer's hex afresh once the pointer moves.
    game.movePointer(kTargetX + 150, kTargetY);
    settle(200);
    clickAt(game, kTargetX, kTargetY);
    auto shown = [&] { return showsStatusLine(game.pixels(status.x, status.y, status.width, status.height), status); };
    seen = game.waitFor(shown, 3, 20);
    // On a busy machine the spell's film may outlast that look: once the
    // program has caught up, the line stays while the next stack waits.
    if (!seen) {
      settle(500);
      seen = shown();
    }
    if (seen) break;
    game.typeKey(XK_Escape);
    settle(300);
    game.typeKey(XK_space);
    settle(800);
  }
  EXPECT_TRUE(seen) << "the log shows \"" << line << "\"";

  game.terminate();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

// The monster's creatures 55 strike first (at equal speed with the
// creatures 13, after them) and fell a creature of the hero's creatures 24
// on hex 69 (row 4, column 1). A click on that hex when the creatures 13
// act next raises it, and the log says how many rose. Until then every
// stack of the hero's defends.
TEST(ArenaProcess, AfterTheMonstersBlowTheRaiserBringsTheStruckStackBack) {
  constexpr int kTargetX = 14 + 44 * 1 + 22 + 22, kTargetY = 112 + 42 * 4;
  // However many of the five rose, the line says so.
  std::vector<statusArea> raised;
  {
    std::vector<std::string> lines;
    {
      ScreenHarness screen;
      for (const TextTableInfo& table : kTextTableFiles) table.load();
      ASSERT_TRUE(LoadCreatureTraits());
      for (int n = 1; n <= 5; ++n) {
        lines.push_back(FormatString(GetGeneralText(n == 1 ? 118 : 117), n, CreatureName(24, n != 1)));
      }
    }
    for (const std::string& line : lines) {
      raised.push_back(drawnStatusLine(line));
      ASSERT_EQ(raised.back().looks.size(), 3u);
    }
  }
  const statusArea& area = raised.front();
  auto showsRaise = [&](const std::vector<uint32_t>& seen) {
    for (const statusArea& status : raised) {
      if (showsStatusLine(seen, status)) return true;
    }
    return false;
  };

  playedGame game("arena.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  struct ender {
    playedGame& game;
    ~ender() { game.terminate(); }
  };
  const ender guard{game};
  playIntoTheBattle(game, 2);
  if (HasFatalFailure()) return;

  // A click on the creatures 24 raises once the creatures 13 act after the
  // blow; while another stack of the hero's acts it opens the creature
  // window, which Escape closes, and that stack defends (the creatures 37
  // and 91 cast their spells on the creatures 24 instead).
  bool seen = false;
  for (int attempt = 0; attempt < 24 && !game.ended() && !seen; ++attempt) {
    game.movePointer(kTargetX + 150, kTargetY);
    settle(200);
    clickAt(game, kTargetX, kTargetY);
    seen = game.waitFor([&] { return showsRaise(game.pixels(area.x, area.y, area.width, area.height)); }, 3, 20);
    if (seen) break;
    game.typeKey(XK_Escape);
    settle(300);
    game.typeKey(XK_d);
    settle(800);
  }
  EXPECT_TRUE(seen) << "the log tells of creatures 24 that rose";

  game.terminate();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

// The player opens the hero's spell book on the battle screen with the
// cast button's key, picks the magic arrow on the book's first page of
// battle spells, and aims it at the monster's first stack: the log tells
// the arrow's damage (and what it fells).
TEST(ArenaProcess, TheHeroCastsTheSpellPickedInItsBookOnTheMonster) {
  constexpr int kMagicArrow = 15;
  // The arena's hero is an expert of every school with the four school
  // books: it casts every spell of a school.
  const auto [slotX, slotY] =
      FirstPageSlotPoint(kBookFromBattle, kMagicArrow, [](int spell) { return gSpellTraits[spell].schools != 0; });
  ASSERT_GE(slotX, 0) << "the magic arrow is on the book's first page";

  playedGame game("arena.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  struct ender {
    playedGame& game;
    ~ender() { game.terminate(); }
  };
  const ender guard{game};
  writePreferences(game.home(), 2);
  ASSERT_TRUE(game.start(150));
  ASSERT_TRUE(game.beginTheOnlyScenarioStepByStep());
  // The hero's name, as the game saved before the battle holds it.
  ASSERT_TRUE(game.saveGame("before"));
  ASSERT_TRUE(game.waitFor([&] { return game.onTheMap(); }, 10));
  const std::vector<hero> saved = savedHeroes(game.savedGames() + "before.gm1");
  const hero* caster = nullptr;
  for (const hero& each : saved) {
    if (each.owner == 0) caster = &each;
  }
  ASSERT_NE(caster, nullptr);
  ASSERT_NE(caster->doll[hero::kSpellBookSlot].id, -1) << "the hero wears its spell book";
  std::vector<std::string> lines;
  {
    ScreenHarness screen;
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    ASSERT_TRUE(LoadCreatureTraits());
    ASSERT_TRUE(LoadSpellTraits());
    // The magic arrow's line is its damage (a damage spell names no
    // caster): its power a point of the hero's spell power and its expert
    // effect, and the creatures 55 it fells, if any, of the stack's four
    // or five.
    const spellTraits& arrow = gSpellTraits[kMagicArrow];
    const int damage = arrow.power * caster->primarySkills[2] + arrow.effect[3];
    const std::string struck = FormatString(GetGeneralText(377), SpellName(kMagicArrow), damage);
    lines.push_back(struck);
    const int hitPoints = std::max(1, static_cast<int>(gCreatureTraits[55].hitPoints));
    for (int felled = 1; felled <= std::min(5, damage / hitPoints); ++felled) {
      lines.push_back(struck + (felled == 1 ? FormatString(GetGeneralText(379), CreatureName(55, false))
                                            : FormatString(GetGeneralText(380), felled, CreatureName(55, true))));
    }
  }
  // Drawn by a screen of its own, once the one above is gone.
  const std::vector<statusArea> castLines = drawnStatusLines(lines);
  const statusArea& area = castLines.front();
  auto showsCast = [&] {
    const std::vector<uint32_t> seen = game.pixels(area.x, area.y, area.width, area.height);
    for (const statusArea& line : castLines) {
      if (showsStatusLine(seen, line)) return true;
    }
    return false;
  };

  ASSERT_TRUE(game.walkIntoBattleAt(kMonsterX, kMonsterY)) << "the battle's screen shows";
  settle(3000);
  // The book over the field: the field's middle is covered. A key that
  // comes while the battle is busy is let go, so it is pressed again.
  auto middle = [&] { return game.pixels(300, 200, 200, 150); };
  bool cast = false;
  for (int attempt = 0; attempt < 10 && !game.ended() && !cast; ++attempt) {
    game.movePointer(700, 20);
    settle(300);
    const std::vector<uint32_t> field = middle();
    game.typeKey(XK_c);
    if (!game.waitFor([&] { return middle() != field; }, 5)) continue;
    settle(800);
    // The spell's slot on the page closes the book; the monster's stack is
    // the target.
    clickAt(game, slotX, slotY);
    settle(800);
    clickAt(game, kStrikeX, kStrikeY);
    cast = game.waitFor(showsCast, 10, 20);
    if (!cast) game.typeKey(XK_Escape);
  }
  EXPECT_TRUE(cast) << "the log tells of the magic arrow's damage to the monster";

  game.terminate();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace

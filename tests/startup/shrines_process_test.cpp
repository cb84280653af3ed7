// The skill and shrine objects tried as a new player would, with the real
// program on an X server of the test's own: the kit with only its shrines'
// map, begun through the menus. The hero with the spell book walks to a
// shrine, which teaches it the shrine's spell, and to the spring, which
// tells it its spell points are full; the next day it walks to the
// warrior's choice and takes the attack with a click on its picture. Each
// message is looked for in the program's window as the program's own
// requester draws it on the dummy driver; games saved before and after
// hold the learned spell and the raised attack.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/adventure/visit_texts.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/ui/hero_window.h"
#include "game/ui/requester.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"
#include "tests/startup/played_game.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

// Where the program's screen shows a map cell: the view's column and row
// (the current hero stands in column 9, row 8).
constexpr int cellX(int column) { return 8 + column * 32 + 16; }
constexpr int cellY(int row) { return 8 + row * 32 + 16; }
// On the kit's shrines map the hero with the spell book, current at the
// start, stands at 57,46; the first shrine's entrance (spell 10) is at
// 53,42, the spring's at 55,46 and the warrior's choice's at 63,43. The
// view follows the hero: each walk's target is counted from where the last
// one ended.
constexpr int kShrineColumn = 9 + 53 - 57, kShrineRow = 8 + 42 - 46;
constexpr int kSpringColumn = 9 + 55 - 53, kSpringRow = 8 + 46 - 42;
constexpr int kChoiceColumn = 9 + 63 - 55, kChoiceRow = 8 + 43 - 46;
constexpr int kShrineSpell = 10;
// The hero list's first portrait.
constexpr int kFirstPortraitX = 619 + 22, kFirstPortraitY = 214 + 14;

// A requester as the program shows it: the inside of its box (a margin
// within the frame and shadow) in 5-6-5, and where its first picture is.
struct requesterLook {
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<uint16_t> pixels;
  int firstPictureX = 0, firstPictureY = 0;
};

requesterLook drawnRequester(ScreenHarness& screen, const std::string& text, int style, int kind1, int value1,
                             int kind2 = kPictureNone, int value2 = 0) {
  RequesterDescription d;
  d.text = text;
  d.style = style;
  if (kind1 != kPictureNone) AddRequesterPicture(d, kind1, value1);
  if (kind2 != kPictureNone) AddRequesterPicture(d, kind2, value2);
  LayoutRequester(d);
  constexpr int kMargin = 24;
  requesterLook look{d.x + kMargin, d.y + kMargin, d.width - 2 * kMargin, d.height - 2 * kMargin, {}, 0, 0};
  screen.FillBack(0);
  screen.Then([&] {
    for (int y = 0; y < look.height; ++y) {
      for (int x = 0; x < look.width; ++x) look.pixels.push_back(screen.BackPixel(look.x + x, look.y + y));
    }
    const heroWindow* window = GetRequesterWindow();
    const widget* picture = window ? window->FindWidget(kRequesterAnswerFirstPicture) : nullptr;
    if (picture) {
      look.firstPictureX = picture->ScreenX() + picture->width / 2;
      look.firstPictureY = picture->ScreenY() + picture->height / 2;
    }
    const int key = style == kRequesterOk ? kKeyReturn : kKeyEscape;
    screen.Key(key);
    screen.KeyUp(key);
  });
  RunRequester(d);
  return look;
}

uint16_t to565(uint32_t p) {
  const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// The program's window shows the requester (all but a few pixels alike).
bool shows(playedGame& game, const requesterLook& look) {
  const std::vector<uint32_t> seen = game.pixels(look.x, look.y, look.width, look.height);
  if (seen.size() != look.pixels.size() || seen.empty()) return false;
  size_t differing = 0;
  for (size_t i = 0; i < seen.size(); ++i) differing += to565(seen[i]) != look.pixels[i];
  return differing * 200 <= seen.size();
}

TEST(ShrinesProcess, TheShrineTeachesItsSpellTheSpringSaysFullAndTheChoiceRaisesTheAttack) {
  // The three requesters, drawn with the kit's texts.
  requesterLook choice, spring, shrine;
  {
    ScreenHarness screen;
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    ASSERT_TRUE(LoadAdventureEventTexts());
    ASSERT_TRUE(LoadSpellTraits());
    // The spell's caption under its picture, as the program names it.
    const auto spellName = gRequesterHooks.spellName;
    gRequesterHooks.spellName = SpellName;
    const std::string choiceText = AdventureEventText(0);
    const std::string springText = AdventureEventText(79);
    const std::string shrineText = FormatString("%s'%s'.", AdventureEventText(127).c_str(), SpellName(kShrineSpell));
    choice = drawnRequester(screen, choiceText, kRequesterChoiceCancel, kPictureAttack, 2, kPictureAttack + 1, 2);
    spring = drawnRequester(screen, springText, kRequesterOk, kPictureNone, 0);
    shrine = drawnRequester(screen, shrineText, kRequesterOk, kPictureSpell, kShrineSpell);
    gRequesterHooks.spellName = spellName;
  }
  ASSERT_GT(choice.firstPictureX, 0) << "the choice has its first picture";

  playedGame game("shrines.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Sage", false);
  ASSERT_TRUE(game.start(240));
  game.toTheGameTypes();
  ASSERT_TRUE(game.beginTheOnlyScenario()) << "the shrines' map begins";
  // The first day's message.
  settle(1500);
  game.typeKey(XK_Return);
  settle(1500);
  ASSERT_TRUE(game.waitFor([&] { return game.onTheMap(); }, 10));
  ASSERT_TRUE(game.saveGame("before"));

  // The shrine, then the spring.
  game.click(cellX(kShrineColumn), cellY(kShrineRow));
  EXPECT_TRUE(game.waitFor([&] { return shows(game, shrine); }, 30)) << "the shrine names its spell";
  game.typeKey(XK_Return);
  settle(2000);
  game.click(cellX(kSpringColumn), cellY(kSpringRow));
  EXPECT_TRUE(game.waitFor([&] { return shows(game, spring); }, 30)) << "the spring says the points are full";
  game.typeKey(XK_Return);
  settle(2000);

  // The next day (the computer plays between), with the day's movement
  // whole: the warrior's choice, its first picture, the attack, then OK.
  const std::vector<uint32_t> date = game.pixels(610, 576, 190, 20);
  game.typeKey(XK_e);
  ASSERT_TRUE(game.waitFor([&] { return game.pixels(610, 576, 190, 20) != date && game.onTheMap(); }, 90))
      << "the second day begins";
  settle(2000);
  // The new day may begin with another hero current: the book's hero, the
  // first in the hero list, is chosen again, and the view goes to it.
  game.click(kFirstPortraitX, kFirstPortraitY);
  settle(2000);
  game.click(cellX(kChoiceColumn), cellY(kChoiceRow));
  ASSERT_TRUE(game.waitFor([&] { return shows(game, choice); }, 30)) << "the choice of attack or defence";
  game.click(choice.firstPictureX, choice.firstPictureY);
  settle(600);
  game.typeKey(XK_Return);
  ASSERT_TRUE(game.waitFor([&] { return !shows(game, choice); }, 10));
  settle(1500);
  ASSERT_TRUE(game.saveGame("after"));

  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::vector<hero> before = savedHeroes(game.savedGames() + "before.gm1");
  const std::vector<hero> after = savedHeroes(game.savedGames() + "after.gm1");
  ASSERT_EQ(before.size(), size_t{hero::kIds});
  ASSERT_EQ(after.size(), size_t{hero::kIds});
  int sage = -1;
  for (int id = 0; id < hero::kIds; ++id) {
    const hero& h = before[id];
    if (h.owner == 0 && h.army.type[0] == 10 && h.army.count[0] == 4 && h.army.type[1] == 0) sage = id;
  }
  ASSERT_GE(sage, 0) << "the hero with the book and a stack of creatures 10";
  ASSERT_TRUE(before[sage].IsWearingArtifact(0));
  EXPECT_EQ(after[sage].primarySkills[0], before[sage].primarySkills[0] + 2) << "the attack rose by 2";
  EXPECT_EQ(after[sage].primarySkills[1], before[sage].primarySkills[1]) << "not the defence";
  EXPECT_NE(after[sage].visitedMasks[7], 0u) << "the choice is used";
  EXPECT_FALSE(before[sage].spellBook[kShrineSpell]);
  EXPECT_TRUE(after[sage].spellBook[kShrineSpell]) << "the shrine taught its spell";
  EXPECT_EQ(after[sage].spellPoints, before[sage].spellPoints) << "full points stay as they were";
  EXPECT_EQ(after[sage].flags & 1u, 0u) << "a spring that gave nothing is not marked used";
}

}  // namespace


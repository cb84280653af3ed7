// The creature information window of a battle stack: the values of its
// battle form, the last three spells and what hovering them says, where
// it stands beside the stack, and the right click on a stack that shows
// it until the button is let go.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/combat/combat_window.h"
#include "game/combat/stack_info.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/spell_table.h"
#include "game/popups/view_army_window.h"
#include "game/resources/bitmap8.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/ui/icon_widget.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/combat/shown_battle.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using testing_support::ScreenHarness;

// Builds the information window from a battle stack's facts and compares its texts, icons, place
// and life on screen with the stack. The tests on the fixture first call open(), which starts the
// battle and waits for the human's turn, then change a stack and build a TViewArmyWindow from
// StackInfoFacts. Two of them also queue mouse, key or check steps on the screen harness before
// entering a call that runs those steps. The creature table is shared by the whole program, so the
// fixture copies it before each test and puts it back after, whatever a test wrote there. The
// placing test needs no battle and stands outside the fixture.
class StackInfoTest : public testing_support::ShownBattleTest {
 protected:
  StackInfoTest() { savedCreatures_ = gCreatureTraits; }
  ~StackInfoTest() override { gCreatureTraits = savedCreatures_; }

  // The battle opened and the human's first turn come.
  void open() {
    // ASSERT macros can only be used in a function returning void, which is why this helper hands
    // nothing back. Side 0 is the human's, and the tests take their own stacks from it.
    ASSERT_EQ(battle.Open(-1), 0);
    untilHumanTurn();
    ASSERT_EQ(battle.activeSide, 0);
  }
  // The item must be a text widget, since the cast is not checked. A missing item gives "(none)",
  // so the comparison fails with a readable text.
  static std::string text(const TViewArmyWindow& window, int item) {
    auto* shown = static_cast<textWidget*>(window.FindWidget(item));
    return shown ? shown->GetText() : "(none)";
  }
  // The window of the stack, built as the battle builds it.
  std::string shownAttack(const combatStack& stack) {
    // The window is only filled and read here. It is never run, so no input is needed.
    TViewArmyWindow window(0, 0);
    window.InitForCombatStack(StackInfoFacts(stack), false);
    return text(window, kViewArmyAttack);
  }

 private:
  std::array<creatureTraits, kCreatureCount> savedCreatures_;
};

TEST_F(StackInfoTest, TheBetterAttackOnlyWhileTheStackCanShoot) {
  open();
  combatStack& shooter = battle.stacks[0][0];
  // The table's attack is also written into the stack, so any difference in the row comes from a
  // spell's bonus alone.
  const int base = gCreatureTraits[static_cast<size_t>(shooter.creatureType)].attack;
  shooter.creature.attack = base;
  shooter.creature.flags |= kStackShoots;
  struct Case {
    const char* name;
    int shots;
    int precision, bloodlust;
    int shown;
  } cases[] = {
      {"ranged higher", 5, 4, 0, base + 4},
      {"ranged lower: melee", 5, 0, 3, base + 3},
      {"no shots left: melee", 0, 4, 0, base},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one stack, so the spells of the case before must go first.
    shooter.RemoveAllSpells();
    shooter.creature.shots = c.shots;
    if (c.precision) {
      shooter.ApplySpell(44, 3, 0, nullptr);
      // Written after ApplySpell, so that the case's number counts and not the one the spell table
      // gives.
      shooter.precisionBonus = c.precision;
    }
    if (c.bloodlust) {
      shooter.ApplySpell(43, 3, 0, nullptr);
      shooter.bloodlustBonus = c.bloodlust;
    }
    // One number when the battle value equals the table's, otherwise the table's with the battle
    // value in brackets: with a base of 6 and a bonus of 4 the row reads "6(10)".
    const std::string expected =
        base == c.shown ? FormatString("%d", base) : FormatString("%d(%d)", base, c.shown);
    EXPECT_EQ(shownAttack(shooter), expected);
  }
  // An enemy beside it blocks the shot: melee again.
  shooter.RemoveAllSpells();
  shooter.creature.shots = 5;
  shooter.ApplySpell(44, 3, 0, nullptr);
  shooter.precisionBonus = 4;
  combatStack& enemy = battle.stacks[1][0];
  int beside = -1;
  // Takes the first free neighbour. The hex is tested for being valid before it is used as an
  // index, as a direction may lead off the grid.
  for (int direction = 0; direction < 6 && beside < 0; ++direction) {
    const int hex = GetNeighbourHex(shooter.hex, direction);
    if (IsValidHex(hex) && !battle.hexes[hex].GetStack()) beside = hex;
  }
  ASSERT_GE(beside, 0);
  // The old hex is emptied before the enemy is placed anew, so that it is not left standing there
  // as well.
  battle.hexes[enemy.hex].ClearOccupant();
  battle.PlaceStackOnHexes(enemy, beside);
  // The stack still has 5 shots and a precision bonus of 4, yet the row shows the base alone: the
  // bonus counts only while CanShoot() holds.
  EXPECT_FALSE(shooter.CanShoot());
  EXPECT_EQ(shownAttack(shooter), FormatString("%d", base));
  battle.Close();
}

TEST_F(StackInfoTest, BattleFormRows) {
  open();
  combatStack& stack = battle.stacks[0][1];
  creatureTraits& table = gCreatureTraits[static_cast<size_t>(stack.creatureType)];
  table.speed = 21;
  table.minDamage = table.maxDamage = 2;
  stack.creature.speed = 25;
  stack.creature.minDamage = stack.creature.maxDamage = 2;
  // With 10 in the table the stack has 13, so the health row reads "10(13)". The 2 points of
  // damage on the top creature leave 11, which is the table's value + 1.
  stack.creature.hitPoints = table.hitPoints + 3;
  stack.damageOnTop = 2;
  stack.count = 1;
  for (int spell : {41, 43, 44, 45, 46}) stack.ApplySpell(spell, 4, 0, nullptr);
  TViewArmyWindow window(0, 0);
  window.InitForCombatStack(StackInfoFacts(stack), true);
  EXPECT_EQ(text(window, kViewArmyName), CreatureNameOrEmpty(stack.creatureType, false)) << "one creature: singular";
  // The raw speeds differ, but there is no second number in brackets because both come out the
  // same once rounded for show.
  EXPECT_EQ(text(window, kViewArmySpeed), "20") << "21 and 25 both shown as 20";
  EXPECT_EQ(text(window, kViewArmyDamage), "2");
  EXPECT_EQ(text(window, kViewArmyHealth), FormatString("%d(%d)", table.hitPoints, table.hitPoints + 3));
  EXPECT_EQ(text(window, kViewArmyHealthLeft), FormatString("%d", table.hitPoints + 1));
  EXPECT_EQ(text(window, kViewArmyCount), "1");
  // Five spells: the last three, frame spell + 1.
  const int expected[] = {44, 45, 46};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(window.iconSpells[i], expected[i]);
    // The cast gives null both for a missing widget and for one of another kind, so the check
    // below covers the two.
    auto* icon = dynamic_cast<iconWidget*>(window.FindWidget(kViewArmyFirstSpell + i));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->frame, expected[i] + 1);
  }
  // Neither button belongs to a stack in battle, even in the window that has an OK button.
  EXPECT_EQ(window.FindWidget(kViewArmyUpgrade), nullptr);
  EXPECT_EQ(window.FindWidget(kViewArmyDismiss), nullptr);
  EXPECT_NE(window.FindWidget(kViewArmyOk), nullptr);
  // Two spells: the third icon is absent.
  stack.RemoveAllSpells();
  stack.count = 20;
  for (int spell : {41, 47}) stack.ApplySpell(spell, 4, 0, nullptr);
  TViewArmyWindow two(0, 0);
  two.InitForCombatStack(StackInfoFacts(stack), true);
  EXPECT_EQ(text(two, kViewArmyName), CreatureNameOrEmpty(stack.creatureType, true));
  // An empty place holds -1 and gets no widget at all, rather than an icon with a blank frame.
  EXPECT_EQ(two.iconSpells[2], -1);
  EXPECT_EQ(two.FindWidget(kViewArmyFirstSpell + 2), nullptr);
  battle.Close();
}

TEST_F(StackInfoTest, HoveringTheSpellsSaysHowLongTheyLast) {
  open();
  combatStack& stack = battle.stacks[0][1];
  stack.ApplySpell(41, 4, 0, nullptr);
  stack.ApplySpell(47, 4, 0, nullptr);
  // Placed away from the corner, so that hovering works only if the window's own position is added
  // to that of its widgets.
  TViewArmyWindow window(100, 50);
  window.InitForCombatStack(StackInfoFacts(stack), true);
  auto centre = [&](int item) {
    widget* w = window.FindWidget(item);
    return std::pair{window.x + w->x + w->width / 2, window.y + w->y + w->height / 2};
  };
  std::string statuses[3];
  const auto [bx, by] = centre(kViewArmyFirstSpell);
  const auto [rx, ry] = centre(kViewArmyFirstSpell + 1);
  auto status = [&](std::string* into) {
    // The read is queued between the mouse moves and runs inside RunViewArmyWindow. The window and
    // the strings must therefore outlive that call.
    screen.Then([&window, into] { *into = text(window, kViewArmyStatus); });
  };
  screen.MoveTo(bx, by);
  status(&statuses[0]);
  screen.MoveTo(rx, ry);
  status(&statuses[1]);
  screen.MoveTo(rx + 52, ry);  // where a third spell would be
  status(&statuses[2]);
  // Escape ends the window's loop. It has to be queued before the run, which returns kViewArmyOk
  // as the button would.
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  EXPECT_EQ(RunViewArmyWindow(window), kViewArmyOk);
  EXPECT_EQ(statuses[0], FormatString(GeneralTextOrEmpty(611).c_str(), SpellName(41), 4));
  // Spell 47 was also put on for 4 rounds, but its text takes entry 683 in the place where the
  // other has the number of rounds.
  EXPECT_EQ(statuses[1],
            FormatString(GeneralTextOrEmpty(680).c_str(), SpellName(47), GeneralTextOrEmpty(683).c_str()));
  // Empty again, so leaving an icon clears the text it had brought up.
  EXPECT_EQ(statuses[2], "");
  battle.Close();
}

TEST_F(StackInfoTest, TheKitHasTheWindowsPictures) {
  // The second number is the count of frames in group 0. With frame = spell + 1, 81 frames reach
  // up to frame 80, which is spell 79.
  const std::pair<const char*, int> sprites[] = {
      {"spellint.def", 81}, {"imrl42.def", 7}, {"ilck42.def", 7}, {"imrlb.def", 7}, {"ilckb.def", 7}};
  for (const auto& [name, frames] : sprites) {
    CSprite* sprite = ResourceManager::GetSprite(name);
    ASSERT_NE(sprite, nullptr) << name;
    EXPECT_EQ(sprite->FrameCount(0), frames) << name;
    ResourceManager::ReleaseSprite(sprite);
  }
  auto widthOf = [](const char* name) {
    Bitmap816* picture = ResourceManager::GetBitmap8(name);
    // A missing picture gives -1, which no expected width equals, and is not released.
    const int width = picture ? picture->GetWidth() : -1;
    if (picture) ResourceManager::Release(picture);
    return width;
  };
  for (const char* name : gCreatureBackgrounds) EXPECT_EQ(widthOf(name), 100) << name;
  EXPECT_EQ(widthOf("VARBack.pcx"), 284);
  EXPECT_EQ(widthOf("CrStkPU.pcx"), 298);
  // Every creature's portrait stands in its combat sprite's group 2.
  for (int creature = 0; creature < kCreatureCount; ++creature) {
    const char* name = gCreatureTraits[static_cast<size_t>(creature)].spriteName;
    // Rows with a null or empty sprite name have nothing to load and are passed over.
    if (!name || !*name) continue;
    CSprite* sprite = ResourceManager::GetSprite(name);
    ASSERT_NE(sprite, nullptr) << name;
    EXPECT_GT(sprite->FrameCount(2), 0) << name;
    ResourceManager::ReleaseSprite(sprite);
  }
}

TEST(StackInfoPlace, BesideTheStackAndOnTheScreen) {
  struct Case {
    int hexX, hexY, x, y;
  } cases[] = {{400, 300, 251, 160}, {100, 100, 0, 0}, {790, 560, 502, 275}, {149, 140, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(StackInfoPlace(c.hexX, c.hexY), std::make_pair(c.x, c.y)) << c.hexX << "," << c.hexY;
  }
}

TEST_F(StackInfoTest, ARightClickOnAStackShowsItUntilTheButtonIsLetGo) {
  open();
  combatStack& enemy = battle.stacks[1][0];
  enemy.ApplySpell(42, 3, 0, nullptr);
  const auto [px, py] = pointOf(enemy.hex);
  const auto [wx, wy] = StackInfoPlace(battle.hexes[enemy.hex].x, battle.hexes[enemy.hex].y);
  std::string name, golden;
  int shownX = -1, shownY = -1;
  // The numbers start at -1 and this at true, so the test fails if the queued check never runs.
  bool hasOk = true;
  // HandleHumanInput below does not return while the pop-up is up, so the look at the window is
  // queued ahead of it, and ahead of the release that ends it.
  screen.Then([&] {
    auto* view = dynamic_cast<TViewArmyWindow*>(gWindowManager->topWindow);
    ASSERT_NE(view, nullptr);
    name = text(*view, kViewArmyName);
    shownX = view->x;
    shownY = view->y;
    hasOk = view->FindWidget(kViewArmyOk) != nullptr;
    golden = screen.CompareWithGolden("stack_info_battle.png", view->x, view->y, view->width, view->height);
  });
  screen.RightUp(px, py);
  // No mouse move is played, so the hovered hex is set by hand for the press to find the enemy.
  battle.hoveredHex = enemy.hex;
  uiEvent press{};
  press.type = kEventCommand;
  press.subtype = kCommandPressed;
  press.itemId = kCombatItemField;
  press.flags = kEventFromRightButton;
  battle.HandleHumanInput(&press);
  // Nothing is left in the queue, so the check and the release were both taken while the pop-up
  // was shown.
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(name, CreatureNameOrEmpty(enemy.creatureType, enemy.count != 1));
  EXPECT_EQ(shownX, wx);
  EXPECT_EQ(shownY, wy);
  EXPECT_FALSE(hasOk) << "a pop-up has no buttons";
  EXPECT_EQ(golden, "");
  EXPECT_EQ(dynamic_cast<TViewArmyWindow*>(gWindowManager->topWindow), nullptr) << "gone with the release";
  battle.Close();
}

}  // namespace

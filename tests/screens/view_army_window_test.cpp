// The creature information window on the kit's screen: the values of its
// army-slot and creature-type forms, the upgrade button's lock, help that
// only explains, and the army slot view's upgrade and dismiss.
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_specialties.h"
#include "game/popups/view_army_window.h"
#include "game/shell/key_symbols.h"
#include "game/state/army_group.h"
#include "game/town/building_tables.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/ui/icon_widget.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/state/turn_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace state_testing;

namespace {

// Checks the creature information window by playing a script at it: a test builds an army or a set
// of stack facts, fills a TViewArmyWindow, queues clicks, keys and callbacks on the kit's screen,
// and only then calls the function that runs the window and works through that queue. Anything
// that must be seen while the window is open is therefore read in a queued callback placed before
// the closing key. Prices, specialties and player resources are globals, which the tests set
// before the window is filled. The plain tests among them check the help rows and the cost and
// bonus arithmetic without a screen.
class ViewArmyWindow : public ScreenTurnWorld {
 protected:
  void SetUp() override {
    ScreenTurnWorld::SetUp();
    // ArmySlotValues overwrites an entry of this global table, so the whole table is copied here
    // and put back in TearDown.
    specialties_ = gHeroSpecialties;
    // The 9 is also the index ArmySlotValues writes in gHeroSpecialties, which is what ties the
    // specialty to this hero.
    commander_ = &addHero(9, 0);
  }
  void TearDown() override {
    gHeroSpecialties = specialties_;
    ScreenTurnWorld::TearDown();
  }
  // The cast is unchecked, so the item must be a text widget. A missing widget gives "(none)",
  // which fails the comparison instead of crashing the test.
  static std::string text(TViewArmyWindow& window, int item) {
    auto* shown = static_cast<textWidget*>(window.FindWidget(item));
    return shown ? shown->GetText() : "(none)";
  }
  // A missing widget counts as not enabled, so a false result alone does not prove that the button
  // exists.
  static bool enabled(TViewArmyWindow& window, int item) {
    widget* w = window.FindWidget(item);
    return w && (w->flags & kWidgetDisabled) == 0;
  }
  // Widget positions are relative to the window, so the window's corner is added before aiming at
  // the middle. The assertion leaves only this helper; the calling test goes on.
  void clickItem(TViewArmyWindow& window, int item, bool right = false) {
    widget* w = window.FindWidget(item);
    ASSERT_NE(w, nullptr) << item;
    const int px = window.x + w->x + w->width / 2, py = window.y + w->y + w->height / 2;
    if (right) {
      screen.RightDown(px, py);
      screen.RightUp(px, py);
    } else {
      screen.Click(px, py);
    }
  }
  void key(int symbol) {
    screen.Key(symbol, symbol);
    screen.KeyUp(symbol, symbol);
  }
  // Only slot 0 is filled; the other slots keep what armyGroup sets up by itself.
  static armyGroup armyOf(int creature, int count) {
    armyGroup army;
    army.type[0] = creature;
    army.count[0] = count;
    return army;
  }
  hero& commander() { return *commander_; }

 private:
  std::array<heroSpecialty, 128> specialties_;
  // Points into the world's own hero; the fixture does not own it.
  hero* commander_ = nullptr;
};

// Each row sets one creature's traits and one hero, then reads the shown strings. A changed value
// reads as base(total): base 5 with a skill of 150 adds the cap of 99 and shows 5(104), while a
// skill of -5 adds nothing and shows a bare 5. For creature 119 a skill of 4 turns damage 2 - 3
// into 10 - 15, five times each end.
TEST_F(ViewArmyWindow, ArmySlotValues) {
  struct Case {
    const char* name;
    int attackSkill;
    int heroLevel;
    int creatureLevel;
    bool specialist;
    int baseAttack, baseSpeed, minDamage, maxDamage;
    int creature;
    std::string attack, speed, damage;
  } cases[] = {
      {"a skill above 99 adds 99", 150, 1, 0, false, 5, 4, 1, 3, 0, "5(104)", "4", "1 - 3"},
      {"a negative skill adds nothing", -5, 1, 0, false, 5, 4, 2, 2, 0, "5", "4", "2"},
      {"speed is shown up to 20", 0, 1, 0, false, 5, 25, 2, 2, 0, "5", "20", "2"},
      {"a specialty at n = 0 still speeds", 0, 1, 6, true, 5, 4, 2, 2, 0, "5", "4(5)", "2"},
      {"a specialty at level 20 on base 10", 0, 20, 0, true, 10, 4, 2, 2, 0, "10(20)", "4(5)", "2"},
      {"a specialty at n 3 on base 20", 0, 3, 0, true, 20, 4, 2, 2, 0, "20(23)", "4(5)", "2"},
      {"119's damage grows with attack", 4, 1, 0, false, 5, 4, 2, 3, 119, "5(9)", "4", "10 - 15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    creatureTraits& traits = gCreatureTraits[static_cast<size_t>(c.creature)];
    traits.attack = c.baseAttack;
    traits.speed = c.baseSpeed;
    traits.minDamage = c.minDamage;
    traits.maxDamage = c.maxDamage;
    traits.level = c.creatureLevel;
    // The skill is stored in eight bits, so 150 is held at 127 here. That is still above 99, so
    // the window's own cap is what the row measures.
    commander().primarySkills[0] = static_cast<int8_t>(std::clamp(c.attackSkill, -128, 127));
    commander().level = static_cast<int16_t>(c.heroLevel);
    // Cleared for every case, or the specialty of an earlier row would carry over into the next.
    gHeroSpecialties[9] = heroSpecialty{};
    if (c.specialist) {
      // With hero level 20, creature level 0 and base attack 10 the bonus is 10, shown as 10(20).
      // With hero level 1 and creature level 6 the attack gains nothing, yet speed still goes from
      // 4 to 5.
      gHeroSpecialties[9].kind = kSpecialtyCreature;
      gHeroSpecialties[9].subject = c.creature;
    }
    // A count of three makes the window use the plural name checked below.
    armyGroup army = armyOf(c.creature, 3);
    TViewArmyWindow window(100, 100);
    ASSERT_TRUE(window.InitForArmySlot(&army, 0, &commander(), nullptr, -1, false, true));
    EXPECT_EQ(text(window, kViewArmyAttack), c.attack);
    EXPECT_EQ(text(window, kViewArmySpeed), c.speed);
    EXPECT_EQ(text(window, kViewArmyDamage), c.damage);
    EXPECT_EQ(text(window, kViewArmyName), CreatureNameOrEmpty(c.creature, true)) << "plural";
  }
}

// Slots run from 0 to 6, so -1 and 7 are the nearest values outside on either side. A null army is
// refused too.
TEST_F(ViewArmyWindow, RefusedSlotsAndArmies) {
  armyGroup army = armyOf(0, 3);
  TViewArmyWindow window(100, 100);
  EXPECT_FALSE(window.InitForArmySlot(nullptr, 0, nullptr, nullptr, -1, false, true));
  EXPECT_FALSE(window.InitForArmySlot(&army, -1, nullptr, nullptr, -1, false, true));
  EXPECT_FALSE(window.InitForArmySlot(&army, 7, nullptr, nullptr, -1, false, true));
  // The same window took all three refusals, and none of them left a background widget behind.
  EXPECT_EQ(window.FindWidget(kViewArmyBackground), nullptr);
}

// The price is the difference between the two creatures times the count: (150 - 100) * 10 = 500
// gold. Exactly 500 unlocks the button and 499 does not; player 1 stays locked out even with 5000.
TEST_F(ViewArmyWindow, UpgradeNeedsTheWholeCostAndThisMachinesTurn) {
  gCreatureTraits[0].cost[6] = 100;
  gCreatureTraits[1].cost[6] = 150;
  struct Case {
    int gold;
    int player;
    bool enabled;
  } cases[] = {{500, 0, true}, {499, 0, false}, {5000, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gold << " " << c.player);
    selectPlayer(c.player);
    // Written after selectPlayer, because the gold goes to whichever player is current at this
    // point.
    gTurn.currentPlayer->resources[6] = c.gold;
    armyGroup army = armyOf(0, 10);
    TViewArmyWindow window(100, 100);
    window.InitForArmySlot(&army, 0, nullptr, nullptr, 1, true, true);
    bool upgradeEnabled = false, dismissEnabled = false;
    // Queued ahead of Escape, so the flags are read while the window runs and not before or after
    // it.
    screen.Then([&] {
      upgradeEnabled = enabled(window, kViewArmyUpgrade);
      dismissEnabled = enabled(window, kViewArmyDismiss);
    });
    key(kKeyEscape);
    EXPECT_EQ(RunViewArmyWindow(window), kViewArmyOk);
    EXPECT_EQ(upgradeEnabled, c.enabled);
    // Dismissing costs nothing, so the row with 499 gold still expects this button enabled; only
    // the player matters.
    EXPECT_EQ(dismissEnabled, c.player == 0);
  }
}

TEST_F(ViewArmyWindow, RightClicksOnTheButtonsOnlyExplain) {
  // Enough gold that the upgrade button is not locked for its price when it is right-clicked.
  gTurn.currentPlayer->resources[6] = 100000;
  for (int item : {kViewArmyOk, kViewArmyUpgrade, kViewArmyDismiss}) {
    SCOPED_TRACE(item);
    armyGroup army = armyOf(0, 10);
    TViewArmyWindow window(100, 100);
    window.InitForArmySlot(&army, 0, nullptr, nullptr, 1, true, true);
    clickItem(window, item, true);
    // Runs after the right click and before Escape, which shows that the click itself did not
    // close the window.
    screen.Then([&] { EXPECT_TRUE(window.IsOpen()); });
    key(kKeyEscape);
    EXPECT_EQ(RunViewArmyWindow(window), kViewArmyOk);
    EXPECT_EQ(army.type[0], 0);
  }
}

// Runs the whole path through ShowArmySlot, which makes its own window. Ten upgrades cost (150 -
// 100) * 10 = 500 gold and 1 * 10 = 10 of resource 3, so 1000 and 20 fall to 500 and 10.
TEST_F(ViewArmyWindow, ArmySlotUpgradesAndDismisses) {
  // All seven prices are zeroed first, so only the ones set below can enter the cost.
  for (int r = 0; r < 7; ++r) gCreatureTraits[0].cost[r] = gCreatureTraits[1].cost[r] = 0;
  gCreatureTraits[0].cost[6] = 100;
  gCreatureTraits[1].cost[6] = 150;
  gCreatureTraits[1].cost[3] = 1;
  // The index counts from zero. The upgraded first dwelling built for this row does not serve this
  // creature, so no upgrade may be offered.
  const int levelThree = gTownDwellingCreatures[0][3];
  struct Case {
    const char* name;
    int creature;
    bool inTown;
    int built;  // an upgraded dwelling, -1 none
    int button; // pressed and confirmed; -1: OK
    int typeAfter;
    int gold, resource3;
  } cases[] = {
      {"no town, no upgrade", 0, false, -1, -1, 0, 1000, 20},
      {"a level-3 creature without its dwelling", levelThree, true, GetUpgradedBuilding(kBuildingFirstDwelling),
       -1, levelThree, 1000, 20},
      {"a confirmed upgrade pays", 0, true, GetUpgradedBuilding(kBuildingFirstDwelling), kViewArmyUpgrade, 1, 500,
       10},
      {"a confirmed dismiss empties the slot", 0, true, -1, kViewArmyDismiss, -1, 1000, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g().players[0].resources[6] = 1000;
    g().players[0].resources[3] = 20;
    // Towns from earlier cases stay in the world, so the column moves by 3 with each one: with one
    // town present, the next stands at 6.
    town& place = addTown(0, 0, 3 + static_cast<int>(g().towns.size()) * 3, 3);
    if (c.built >= 0) build(place, c.built);
    armyGroup army = armyOf(c.creature, 10);
    // A second stack keeps the army from being empty when slot 0 is dismissed.
    army.type[1] = 5;
    army.count[1] = 1;
    // Stays -2 if the callback never runs and becomes -3 if the top window is another kind.
    // Neither can pass for a real target or for -1, no upgrade.
    int offered = -2;
    screen.Then([&] {
      auto* view = dynamic_cast<TViewArmyWindow*>(gWindowManager->topWindow);
      offered = view ? view->upgradeTarget : -3;
    });
    if (c.button >= 0) {
      const int bx = c.button == kViewArmyUpgrade ? 75 : 20;
      // ShowArmySlot keeps its window to itself, so the click is worked out from the corner at
      // (100, 100): the upgrade button is hit at (198, 353), the dismiss button at (143, 353).
      screen.Click(100 + bx + 23, 100 + 237 + 16);
      key(kKeyReturn);  // the question
    } else {
      key(kKeyEscape);
    }
    ShowArmySlot(&army, 0, nullptr, c.inTown ? &place : nullptr, 100, 100, true, false);
    EXPECT_EQ(offered, c.button == kViewArmyUpgrade ? 1 : -1);
    EXPECT_EQ(army.type[0], c.typeAfter);
    // An emptied slot has type -1 and count 0 together.
    EXPECT_EQ(army.count[0], c.typeAfter == -1 ? 0 : 10);
    EXPECT_EQ(g().players[0].resources[6], c.gold);
    EXPECT_EQ(g().players[0].resources[3], c.resource3);
  }
}

// The upgrade is affordable and its dwelling is built, so an unchanged army and purse can only
// come from the forced close.
TEST_F(ViewArmyWindow, ANetworkCloseAppliesNothing) {
  for (int r = 0; r < 7; ++r) gCreatureTraits[0].cost[r] = gCreatureTraits[1].cost[r] = 0;
  gCreatureTraits[0].cost[6] = 100;
  gCreatureTraits[1].cost[6] = 150;
  g().players[0].resources[6] = 1000;
  town& place = addTown(0, 0, 6, 3);
  build(place, GetUpgradedBuilding(kBuildingFirstDwelling));
  // The hooks are global; they are put back before the final checks.
  const auto savedHooks = gRequesterHooks;
  gRequesterHooks.turnTimerExpired = [] { return true; };
  armyGroup army = armyOf(0, 10);
  TViewArmyWindow window(100, 100);
  window.InitForArmySlot(&army, 0, nullptr, &place, 1, true, true);
  // Only a pointer move is queued, with no key or click, so the close comes from the expired turn
  // timer.
  screen.MoveTo(2, 2);
  EXPECT_EQ(RunViewArmyWindow(window), kViewArmyClosedForNetwork);
  // Through the army slot view: the upgrade offered, nothing applied.
  screen.MoveTo(3, 3);
  ShowArmySlot(&army, 0, nullptr, &place, 100, 100, true, false);
  gRequesterHooks = savedHooks;
  EXPECT_EQ(army.type[0], 0);
  EXPECT_EQ(army.count[0], 10);
  EXPECT_EQ(g().players[0].resources[6], 1000);
}

TEST_F(ViewArmyWindow, TheArmySlotViewRefusesSlotsAndArmiesItCannotShow) {
  armyGroup army = armyOf(0, 10);
  const armyGroup before = army;
  // Nothing is queued for these calls, so each must return by itself without waiting for input.
  for (int slot : {-1, 7, 1000}) ShowArmySlot(&army, slot, nullptr, nullptr, 100, 100, true, false);
  ShowArmySlot(nullptr, 0, nullptr, nullptr, 100, 100, true, false);
  ShowArmySlot(nullptr, 0, nullptr, nullptr, 100, 100, true, true);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(army.type[0], before.type[0]);
  EXPECT_EQ(army.count[0], before.count[0]);
}

// The frame is the value held to -3..3 plus 3: morale 5 gives 3 + 3 = 6 and luck -4 gives -3 + 3 =
// 0.
TEST_F(ViewArmyWindow, MoraleAndLuckBeyondThreeShowTheEndFramesAndTheirWording) {
  battleStackFacts stack;
  stack.creature = 4;
  stack.count = 6;
  stack.morale = 5;
  stack.luck = -4;
  stack.luckText = "Cursed ground.";
  TViewArmyWindow window(100, 100);
  window.InitForCombatStack(stack, true);
  auto* moraleIcon = dynamic_cast<iconWidget*>(window.FindWidget(kViewArmyMorale));
  auto* luckIcon = dynamic_cast<iconWidget*>(window.FindWidget(kViewArmyLuck));
  ASSERT_NE(moraleIcon, nullptr);
  ASSERT_NE(luckIcon, nullptr);
  EXPECT_EQ(moraleIcon->frame, 6);
  EXPECT_EQ(luckIcon->frame, 0);
  std::string said[2];
  for (int i = 0; i < 2; ++i) {
    const int item = i == 0 ? kViewArmyMorale : kViewArmyLuck;
    widget* w = window.FindWidget(item);
    const int px = window.x + w->x + w->width / 2, py = window.y + w->y + w->height / 2;
    screen.MoveTo(px, py);
    screen.RightDown(px, py);
    // The callback runs long after this loop pass, so i is copied while said is shared. It sits
    // between press and release because the explanation is on screen only while the right button
    // is held.
    screen.Then([&said, i] {
      heroWindow* requester = GetRequesterWindow();
      auto* text = requester ? dynamic_cast<textWidget*>(requester->FindWidget(1)) : nullptr;
      said[i] = text ? text->GetText() : "(none)";
    });
    screen.RightUp(px, py);
  }
  key(kKeyEscape);
  EXPECT_EQ(RunViewArmyWindow(window), kViewArmyOk);
  // The stack has no morale text of its own, so the standard explanation, text 107, follows the
  // wording. The luck line below ends with the stack's own text instead.
  EXPECT_EQ(said[0], FormatString(ArrayTextOrEmpty(87).c_str(), ArrayTextOrEmpty(84).c_str()) + ArrayTextOrEmpty(107))
      << "good morale's wording, and the default explanation";
  EXPECT_EQ(said[1], FormatString(ArrayTextOrEmpty(62).c_str(), ArrayTextOrEmpty(61).c_str()) + "Cursed ground.");
}

TEST_F(ViewArmyWindow, ThePortraitMovesOnlyWhileTheWindowRuns) {
  armyGroup army = armyOf(4, 12);
  // Returns how many times the portrait's group and frame changed, counting the first sighting, so
  // 1 means it never moved.
  auto portraitStates = [&](bool run) {
    TViewArmyWindow window(100, 100);
    window.InitForArmySlot(&army, 0, nullptr, nullptr, -1, false, run);
    auto* portrait = dynamic_cast<iconWidget*>(window.FindWidget(kViewArmyPortrait));
    std::vector<std::pair<int, int>> states;
    for (int step = 0; step < 40; ++step) {
      // The captures are references to this call's locals, so the script has to be used up or
      // cleared before the call returns.
      screen.Then([&] {
        // Forty steps of 100 ms give the portrait four seconds of clock time in which to move.
        testing_support::ScreenHarness::Advance(100);
        if (states.empty() || states.back() != std::pair{portrait->group, portrait->frame}) {
          states.emplace_back(portrait->group, portrait->frame);
        }
      });
      screen.MoveTo(2 + step % 2, 2);
    }
    if (run) {
      key(kKeyEscape);
      RunViewArmyWindow(window);
    } else {
      screen.Click(2, 2);
      ShowViewArmyWindowUntilClick(window);
      // Callbacks left over would still refer to the window and states of this call.
      screen.ClearScript();
    }
    return states.size();
  };
  EXPECT_GT(portraitStates(true), 1u);
  EXPECT_EQ(portraitStates(false), 1u) << "the pop-up's portrait stands still";
}

// A label and its value share a row, such as 205 and 206 on row 2. Items without help give -1.
TEST(ViewArmyHelp, EachControlHasItsRowOfTheBlock) {
  const std::pair<int, int> rows[] = {
      {203, 0},  {204, 1},  {205, 2},  {206, 2},  {207, 3},  {208, 3},  {209, 4},           {210, 4},
      {211, 5},  {212, 5},  {213, 6},  {214, 6},  {215, 7},  {216, 7},  {217, 8},           {218, 8},
      {219, 9},  {220, 10}, {221, 11}, {222, 11}, {223, 11}, {30723, 12}, {300, 13},        {30722, 14},
      {200, -1}, {201, -1}, {202, -1}, {224, -1}, {225, -1}, {-1, -1},    {30721, -1},      {0, -1}};
  for (const auto& [item, row] : rows) EXPECT_EQ(TViewArmyWindow::GetHelpRow(item), row) << item;
}

// With ten creatures the gold is (30000 - 100) * 10 = 299000. With INT32_MAX of them the product
// leaves the 32-bit range and is held at its nearest end, on the negative side as well.
TEST(UpgradeCost, WorkedInSixtyFourBitsAndHeld) {
  // No fixture stands behind this test, so it saves and restores the global table itself.
  auto saved = gCreatureTraits;
  for (int r = 0; r < 7; ++r) gCreatureTraits[0].cost[r] = gCreatureTraits[1].cost[r] = 0;
  gCreatureTraits[0].cost[6] = 100;
  gCreatureTraits[1].cost[6] = 30000;
  gCreatureTraits[1].cost[3] = 1;
  gCreatureTraits[0].cost[2] = 5;
  int32_t cost[7];
  GetUpgradeCost(0, 10, cost);
  EXPECT_EQ(cost[6], 299000);
  EXPECT_EQ(cost[3], 10);
  EXPECT_EQ(cost[2], -50) << "cheaper in that resource";
  GetUpgradeCost(0, INT32_MAX, cost);
  EXPECT_EQ(cost[6], INT32_MAX);
  EXPECT_EQ(cost[2], INT32_MIN);
  // The array still holds the extreme values from the call before, so the zero shows that the
  // function writes it.
  GetUpgradeCost(kCreatureCount - 1, 10, cost);
  EXPECT_EQ(cost[6], 0) << "no creature after the last";
  gCreatureTraits = saved;
}

// The rows fit n * base / 20 rounded up: 3 * 10 / 20 = 1.5 gives 2, 1 * 1 / 20 gives 1, and a zero
// on either side gives 0.
TEST(CreatureSpecialty, TheBonusIsWorkedInIntegers) {
  struct Case {
    int n, base, bonus;
  } cases[] = {{20, 10, 10}, {3, 10, 2}, {3, 20, 3}, {0, 10, 0}, {1, 0, 0}, {1, 1, 1}, {21, 20, 21}};
  for (const Case& c : cases) EXPECT_EQ(CreatureSpecialtyBonus(c.n, c.base), c.bonus) << c.n << " " << c.base;
}

TEST_F(ViewArmyWindow, TheArmySlotAndCreatureForms) {
  struct Case {
    bool slot;
    const char* golden;
  } cases[] = {{true, "view_army_slot.png"}, {false, "view_army_creature.png"}};
  // Enough for the upgrade: the kit's level-2 upgrade takes mercury too.
  gTurn.currentPlayer->resources[6] = 100000;
  gTurn.currentPlayer->resources[1] = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    armyGroup army = armyOf(4, 12);
    TViewArmyWindow window(251, 144);
    if (c.slot) {
      window.InitForArmySlot(&army, 0, &commander(), nullptr, 5, true, true);
    } else {
      window.InitForCreatureType(4, true);
    }
    std::string golden;
    // Keeps the pointer in the corner, well away from the window, before the picture is compared.
    screen.MoveTo(2, 2);
    screen.Then([&] { golden = screen.CompareWithGolden(c.golden); });
    key(kKeyEscape);
    RunViewArmyWindow(window);
    EXPECT_EQ(golden, "");
  }
}

}  // namespace

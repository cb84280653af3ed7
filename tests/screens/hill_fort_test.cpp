// The hill fort's window on the kit's screen: the costs it shows by
// creature level, the upgrades it makes and what it says when they cannot
// be had, its keys, and its picture.
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_tables.h"
#include "game/popups/view_army_window.h"
#include "game/resources/text_tables.h"
#include "game/resources/sprite.h"
#include "game/screens/hill_fort_window.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/state/turn_state.h"
#include "game/ui/button.h"
#include "game/ui/icon_widget.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/state/turn_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace state_testing;

namespace {

constexpr int kLevelTwo = 4;    // upgrades to 5
constexpr int kLevelOne = 2;    // upgrades to 3
constexpr int kLevelZero = 0;   // upgrades to 1
constexpr int kUpgraded = 7;

// Steps such as clicks, keys and Then blocks are only queued on the screen; window.Run() plays
// them in order, so a test queues its whole script first and Run comes last. Then blocks hold
// references to the window and to locals of the test, which must live until Run returns.
class HillFort : public ScreenTurnWorld {
 protected:
  // The base is set up first because the hero is added to its world. The window's constructor
  // takes no hero, so the visitor is made the current player's selected hero, under the same id 9.
  // The empty army and zeroed resources leave each test with just the stacks and money it gives
  // itself.
  void SetUp() override {
    ScreenTurnWorld::SetUp();
    selectPlayer(0);
    visitor_ = &addHero(9, 0);
    gTurn.currentPlayer->selectedHero = 9;
    visitor_->army.Clear();
    for (int r = 0; r < 7; ++r) gTurn.currentPlayer->resources[r] = 0;
    // The kit's creatures: the level-2 upgrade costs 200 gold and 1 mercury
    // more per creature, the level-1 one 30 gold.
  }
  hero& visitor() { return *visitor_; }
  // A missing item or one that is no text gives "(none)", which keeps it apart from a text widget
  // that is there but empty.
  static std::string text(THillFortWindow& window, int item) {
    auto* shown = dynamic_cast<textWidget*>(window.FindWidget(item));
    return shown ? shown->GetText() : "(none)";
  }
  // The item must exist in the window, since its flags are read directly.
  static bool visible(THillFortWindow& window, int item) {
    return (window.FindWidget(item)->flags & kWidgetVisible) != 0;
  }
  static std::string sprite(THillFortWindow& window, int item) {
    auto* shown = dynamic_cast<button*>(window.FindWidget(item));
    return shown && shown->sprite ? shown->sprite->GetName() : "(none)";
  }
  // The widget's centre is worked out when the click is queued, not when it is played, so a test
  // that moves the window has to do so before calling this.
  void clickItem(THillFortWindow& window, int item) {
    widget* w = window.FindWidget(item);
    screen.Click(w->ScreenX() + w->width / 2, w->ScreenY() + w->height / 2);
  }
  void key(int symbol) {
    screen.Key(symbol, symbol);
    screen.KeyUp(symbol, symbol);
  }

 private:
  hero* visitor_ = nullptr;
};

// The kit prices the upgrades so that the fort's discounts show: five
// creatures of level 2 for 1,000 gold and 5 mercury, one of level 1 for 30
// gold, one of level 0 for a little gold that the fort forgives.
TEST_F(HillFort, TheKitsCreaturesUpgradeAtTheseCosts) {
  // The costs are for the whole stack: 5 x 200 gold and 5 x 1 mercury for the first, 3 x 15 gold
  // for the last. These are the full prices, before the fort's discounts.
  const struct {
    int creature;
    int level;
    int count;
    int gold;
    int mercury;
  } cases[] = {{kLevelTwo, 2, 5, 1000, 5}, {kLevelOne, 1, 1, 30, 0}, {kLevelZero, 0, 3, 45, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.creature);
    EXPECT_EQ(gCreatureTraits[static_cast<size_t>(c.creature)].level, c.level);
    // An upgrade is the next entry in the creature table and keeps the level of the creature it
    // comes from.
    EXPECT_EQ(gCreatureTraits[static_cast<size_t>(c.creature) + 1].level, c.level);
    int32_t cost[7];
    // Index 6 of the cost is gold and index 1 mercury; the other five have to be zero, or the fort
    // would have a different second resource to show.
    GetUpgradeCost(c.creature, c.count, cost);
    EXPECT_EQ(cost[6], c.gold);
    EXPECT_EQ(cost[1], c.mercury);
    for (int r : {0, 2, 3, 4, 5}) EXPECT_EQ(cost[r], 0) << r;
  }
}

TEST_F(HillFort, TheGoldCostFollowsTheCreaturesLevel) {
  struct Case {
    int creature;
    int count;
    std::string gold;
    int shownResource;
    std::string other;
  };
  const Case cases[] = {
      {kLevelTwo, 5, "500", 1, "5"},                       // 1,000 gold halved, mercury in full
      {kLevelOne, 1, "7", -1, ""},                         // trunc(30 x 0.25)
      {kLevelZero, 3, GeneralTextOrEmpty(345), -1, ""},    // free
      {kUpgraded, 4, GeneralTextOrEmpty(346), -1, ""},     // nothing to upgrade to
  };
  // More than any case costs, so a slot's state depends only on whether its creature has an
  // upgrade.
  gTurn.currentPlayer->resources[6] = 10000;
  gTurn.currentPlayer->resources[1] = 10;
  for (const Case& each : cases) {
    SCOPED_TRACE(each.creature);
    visitor().army.Clear();
    // The third argument is the army slot. A widget's item number is the first of its group plus
    // that slot, hence the + 2 in the checks.
    visitor().army.Add(each.creature, each.count, 2);
    THillFortWindow window;
    window.Refresh(false);
    EXPECT_EQ(text(window, kHillFortGoldFirst + 2), each.gold);
    // -1 stands for no second resource; the icon beside the cost is then hidden and its text
    // empty.
    EXPECT_EQ(window.slots[2].shownResource, each.shownResource);
    EXPECT_EQ(text(window, kHillFortOtherFirst + 2), each.other);
    EXPECT_EQ(visible(window, kHillFortOtherIconFirst + 2), each.shownResource >= 0);
    EXPECT_EQ(text(window, kHillFortCountFirst + 2), std::to_string(each.count));
    const bool upgradable = each.creature != kUpgraded;
    EXPECT_EQ(window.slots[2].state, upgradable ? THillFortWindow::kAffordable : THillFortWindow::kCannot);
    EXPECT_EQ(sprite(window, kHillFortUpgradeFirst + 2), upgradable ? "aphlf1g.def" : "aphlf1y.def");
    // Slot 0 holds no stack, so its portrait is hidden.
    EXPECT_FALSE(visible(window, kHillFortPortraitFirst + 0));
  }
}

TEST_F(HillFort, AnUpgradedStackPaysAndShowsItCannotGoFurther) {
  gTurn.currentPlayer->resources[6] = 2000;
  gTurn.currentPlayer->resources[1] = 7;
  visitor().army.Add(kLevelTwo, 5, 0);
  visitor().army.Add(kLevelOne, 1, 1);
  THillFortWindow window;
  screen.Then([&] {
    // The totals add up the slots: 500 + 7 gold, and the 5 mercury of the first stack alone.
    EXPECT_EQ(text(window, kHillFortTotalFirst + 6), "507");
    EXPECT_EQ(text(window, kHillFortTotalFirst + 1), "5");
  });
  clickItem(window, kHillFortUpgradeFirst + 0);
  screen.Then([&] {
    EXPECT_EQ(visitor().army.type[0], kLevelTwo + 1);
    EXPECT_EQ(visitor().army.count[0], 5);
    // 2000 - 500 gold and 7 - 5 mercury are left. The total then counts only the second stack, 7
    // gold, and a resource no longer needed shows an empty text instead of "0".
    EXPECT_EQ(gTurn.currentPlayer->resources[6], 1500);
    EXPECT_EQ(gTurn.currentPlayer->resources[1], 2);
    EXPECT_EQ(text(window, kHillFortGoldFirst + 0), GeneralTextOrEmpty(346));
    EXPECT_EQ(sprite(window, kHillFortUpgradeFirst + 0), "aphlf1y.def");
    EXPECT_FALSE(visible(window, kHillFortOtherIconFirst + 0));
    EXPECT_EQ(text(window, kHillFortOtherFirst + 0), "");
    EXPECT_EQ(text(window, kHillFortTotalFirst + 6), "7");
    EXPECT_EQ(text(window, kHillFortTotalFirst + 1), "");
    EXPECT_FALSE(visible(window, kHillFortTotalIconFirst + 1));
  });
  // The upgraded stack's button now only explains.
  clickItem(window, kHillFortUpgradeFirst + 0);
  // The reply is queued straight after the click that brings up the message, ahead of the Return
  // meant for the fort's window.
  answer();
  key(kKeyReturn);
  window.Run();
  // Nothing may be left in the queue: a window that closed early would leave later Then blocks,
  // and their checks, unplayed.
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(texts(), std::vector<std::string>{GeneralTextOrEmpty(314)});
  EXPECT_EQ(gWindowManager->modalResult, kHillFortOk);
}

TEST_F(HillFort, EverythingTooDearIsRefusedAsAWhole) {
  // Each stack alone is affordable, both together are not.
  gTurn.currentPlayer->resources[6] = 600;
  // The three stacks together need 500 + 60 + 100 = 660 gold and 5 + 1 = 6 mercury, so both
  // resources fall short, though each stack's own cost is covered.
  gTurn.currentPlayer->resources[1] = 5;
  visitor().army.Add(kLevelTwo, 5, 0);
  visitor().army.Add(kLevelOne, 8, 1);  // 240 x 0.25 = 60
  visitor().army.Add(kLevelTwo, 1, 3);  // 100 gold, 1 mercury
  THillFortWindow window;
  screen.Then([&] {
    EXPECT_EQ(window.upgradeAllState, THillFortWindow::kTooDear);
    EXPECT_EQ(sprite(window, kHillFortUpgradeAll), "aphlf4r.def");
    EXPECT_EQ(window.slots[1].state, THillFortWindow::kAffordable);
  });
  clickItem(window, kHillFortUpgradeAll);
  answer();
  key(kKeyEscape);
  window.Run();
  EXPECT_EQ(texts(), std::vector<std::string>{GeneralTextOrEmpty(317)});
  // No part of the army is upgraded and no gold taken, even though the money would do for the
  // first stack.
  EXPECT_EQ(visitor().army.type[0], kLevelTwo);
  EXPECT_EQ(gTurn.currentPlayer->resources[6], 600);
}

TEST_F(HillFort, KeysUpgradeASlotOrEverythingAndClose) {
  gTurn.currentPlayer->resources[6] = 5000;
  gTurn.currentPlayer->resources[1] = 50;
  visitor().army.Add(kLevelZero, 4, 0);
  visitor().army.Add(kLevelOne, 2, 1);
  visitor().army.Add(kLevelTwo, 5, 4);
  THillFortWindow window;
  // The digit keys count from 1, so '2' is slot 1: 2 x 30 gold at a quarter is 15.
  key('2');
  screen.Then([&] {
    EXPECT_EQ(visitor().army.type[1], kLevelOne + 1);
    EXPECT_EQ(gTurn.currentPlayer->resources[6], 5000 - 15);
    EXPECT_EQ(visitor().army.type[0], kLevelZero);
  });
  // Upgrades what is left, passing over the empty slots 2 and 3 and the stack already upgraded:
  // slot 0 is free, slot 4 costs 500 gold and 5 mercury.
  key('a');
  screen.Then([&] {
    EXPECT_EQ(visitor().army.type[0], kLevelZero + 1);
    EXPECT_EQ(visitor().army.type[4], kLevelTwo + 1);
    EXPECT_EQ(gTurn.currentPlayer->resources[6], 5000 - 15 - 500);
    EXPECT_EQ(gTurn.currentPlayer->resources[1], 45);
    EXPECT_EQ(window.upgradeAllState, THillFortWindow::kCannot);
  });
  // With no stack left to upgrade, the same key only brings up a message.
  key('a');
  answer();
  key(kKeyEscape);
  window.Run();
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(texts(), std::vector<std::string>{GeneralTextOrEmpty(316)});
}

TEST_F(HillFort, TheEmptySlotsButtonsAreShadedAndSayNothing) {
  visitor().army.Add(kLevelOne, 2, 0);
  THillFortWindow window;
  const auto moveOver = [&](int item) {
    widget* w = window.FindWidget(item);
    screen.MoveTo(w->ScreenX() + 5, w->ScreenY() + 5);
  };
  // The starting value tells a status line that was never read from one that was read and found
  // empty.
  std::string heroLine = "(unread)", overShaded = "(unread)";
  // The hero comes first to put a text in the status line; the empty line over the shaded button
  // then shows that the old text was cleared.
  moveOver(kHillFortHero);
  screen.Then([&] { heroLine = text(window, kHillFortStatus); });
  moveOver(kHillFortUpgradeFirst + 5);
  screen.Then([&] {
    overShaded = text(window, kHillFortStatus);
    EXPECT_NE(window.FindWidget(kHillFortUpgradeFirst + 5)->flags & kWidgetShaded, 0);
  });
  key(kKeyReturn);
  window.Run();
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(heroLine, FormatString(GeneralTextOrEmpty(16).c_str(), visitor().name,
                                   gHeroClassTraits[static_cast<size_t>(visitor().heroClass)].name));
  EXPECT_EQ(overShaded, "");
}

TEST_F(HillFort, LooksAsDrawn) {
  // Enough for everything: 500 for the first stack and 600 x 0.25 = 150 for the last, 650 in all.
  // The picture thus has a paid, a free and a finished stack beside empty slots.
  gTurn.currentPlayer->resources[6] = 700;
  gTurn.currentPlayer->resources[1] = 10;
  visitor().army.Add(kLevelTwo, 5, 0);
  visitor().army.Add(kLevelZero, 12, 1);
  visitor().army.Add(kUpgraded, 3, 2);
  visitor().army.Add(kLevelOne, 20, 5);
  THillFortWindow window;
  window.MoveTo(-1, -1);
  std::string golden;
  // Puts the pointer at a fixed place before the picture is taken, so that it cannot vary with
  // where the pointer was.
  screen.MoveTo(2, 2);
  screen.Then([&] { golden = screen.CompareWithGolden("hill_fort.png"); });
  key(kKeyReturn);
  window.Run();
  EXPECT_EQ(golden, "");
}

// A left press on a stack's portrait runs the creature's window to deal
// with (its buttons live), centred, until it is closed; the fort is then
// on top again.
TEST_F(HillFort, ALeftPressOnACreatureRunsItsWindow) {
  visitor().army.Add(kLevelTwo, 5, 3);
  THillFortWindow window;
  window.MoveTo(-1, -1);
  // -1 means the check never ran, -2 that the top window was not a creature's window.
  int shown = -1;
  bool interactive = false, centred = false;
  clickItem(window, kHillFortPortraitFirst + 3);
  screen.Then([&] {
    auto* view = dynamic_cast<TViewArmyWindow*>(gWindowManager->GetTopWindow());
    shown = view ? view->creatureType : -2;
    interactive = view && view->interactive;
    // Centred on the 800 x 600 screen, with the halves rounded as integer division does.
    centred = view && view->x == (800 - view->width) / 2 && view->y == (600 - view->height) / 2;
  });
  // This Return goes to the creature's window on top; the fort stays open until the Escape further
  // down.
  screen.Key(kKeyReturn);
  screen.KeyUp(kKeyReturn);
  screen.Then([&] { EXPECT_EQ(gWindowManager->GetTopWindow(), &window); });
  key(kKeyEscape);
  window.Run();
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(shown, kLevelTwo);
  EXPECT_TRUE(interactive);
  EXPECT_TRUE(centred);
}

}  // namespace

// The results window on the kit's screen: its look for a winner with a
// hero and a loser without one, the cap on casualty icons, the outcome's
// text, video and music, and the deadline that closes it by itself on a
// machine that only watches a network turn and in solo play.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_results_window.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/net/net_globals.h"
#include "game/resources/text_tables.h"
#include "game/shell/preferences.h"
#include "game/state/turn_state.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"
#include "tests/combat/bare_battle.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The window stands centred on the 800 x 600 screen.
constexpr int kLeft = 165;
// The window is 470 by 561, so centring gives (800 - 470) / 2 = 165 across and (600 - 561) / 2 =
// 19 down, the half pixel dropped.
constexpr int kTop = 19;
// A point on the OK button, given from the window's corner; on the screen it is 582, 541.
constexpr int kOkX = kLeft + 417;
constexpr int kOkY = kTop + 522;

// Prepares finished battles for the results window: lost() sets the stacks' losses, and the
// globals say how the battle ended and what kind of game it is. The retreat and surrender flags
// are cleared before each test, the network, solo and deadline globals after it, so that no test
// inherits them.
class CombatResultsWindowTest : public ::testing::Test {
 protected:
  CombatResultsWindowTest() {
    savedPreferences_ = gPreferences;
    gPreferences.quickCombat = 1;
    LoadCreatureTraits();
    // The outcome's text uses this name, so the expected sentences depend on it.
    std::strcpy(winner.name, "Adela");
    winner.id = 3;
    gLastBattleRetreat = 0;
    gLastBattleSurrender = 0;
  }
  ~CombatResultsWindowTest() override {
    gPreferences = savedPreferences_;
    gNetGameActive = 0;
    gMoveBroadcast = 0;
    gTurn.soloPlay = 0;
    gTimedDialogDeadline = 0;
  }

  // Stack index of the side, of the creature, with count of initial left.
  void lost(int side, int index, int creature, int count, int initial) {
    // Steps of 17 for each index and 10 for the side give every stack used here a hex of its own:
    // side 1, index 2 stands on 20 + 34 + 10 = 64.
    combatStack& stack = bare.place(side, index, 20 + 17 * index + side * 10, 5, 0, side == 0);
    stack.creatureType = creature;
    // The losses are the initial count less what is left, so 8 of 10 means 2 lost.
    stack.count = count;
    stack.initialCount = initial;
  }

  testing_support::ScreenHarness screen;
  testing_support::bareBattle bare;
  hero winner;
  preferences savedPreferences_;
};

TEST_F(CombatResultsWindowTest, WonWithAHero) {
  // Side 0 loses 2 and 3 of creature 6 and 2 of creature 20, which makes two icons. Side 1 loses
  // three different types and gets three.
  lost(0, 0, 6, 8, 10);
  lost(0, 1, 6, 1, 4);  // the same type: merged into one icon of 5
  lost(0, 2, 20, 1, 3);
  lost(1, 0, 30, 0, 12);
  lost(1, 1, 31, 0, 7);
  lost(1, 2, 44, 0, 2);
  // After the battle come the heroes of both sides, the side that looks at the result, the side
  // that won, whether it was a siege, and the experience gained.
  TCombatResultsWindow window(bare.manager(), &winner, nullptr, 0, 0, false, 600);
  EXPECT_EQ(gCombatResultsWindow, &window);
  EXPECT_EQ(window.CasualtyIcons(0), 2);
  EXPECT_EQ(window.CasualtyIcons(1), 3);
  EXPECT_EQ(window.OutcomeText(), "A glorious victory! For valour in combat, Adela gains 600 experience.");
  EXPECT_EQ(window.VideoId(), 0);
  EXPECT_STREQ(window.MusicName(), "win battle");
  // Starts as a text that can't pass the check at the end, so a comparison that never ran fails
  // the test.
  std::string golden = "not compared";
  screen.Then([&] { golden = screen.CompareWithGolden("results_won_with_hero.png", kLeft, kTop, 470, 561); });
  screen.Click(kOkX, kOkY);
  EXPECT_EQ(window.Run(), kRequesterAnswerOk);
  EXPECT_EQ(golden, "");
}

TEST_F(CombatResultsWindowTest, LostWithoutAHero) {
  // All 10 are left, so this side has no losses and no icon.
  lost(0, 0, 6, 10, 10);
  lost(1, 0, 30, 0, 12);
  lost(1, 1, 32, 0, 5);
  gLastBattleRetreat = 0;
  {
    // The inner block ends the window's life before the check that the global pointer is null
    // again.
    TCombatResultsWindow window(bare.manager(), &winner, nullptr, 1, 0, true, 0);
    EXPECT_EQ(window.CasualtyIcons(0), 0);
    EXPECT_EQ(window.OutcomeText(), "Your forces have been defeated.");
    EXPECT_EQ(window.VideoId(), 1) << "a siege lost";
    EXPECT_STREQ(window.MusicName(), "losecastle");
    std::string golden = "not compared";
    screen.Then([&] { golden = screen.CompareWithGolden("results_lost_without_hero.png", kLeft, kTop, 470, 561); });
    // 27 is the Escape key, which must give the same answer as the OK button.
    screen.Key(27);
    screen.KeyUp(27);
    EXPECT_EQ(window.Run(), kRequesterAnswerOk);
    EXPECT_EQ(golden, "");
  }
  EXPECT_EQ(gCombatResultsWindow, nullptr);
  // The outcome by the way the battle ended.
  struct Case {
    int viewer;
    bool siege;
    uint8_t retreat, surrender;
    const char* text;
    int video;
    const char* music;
  };
  // The winner's text changes with the way the battle ended, while video and music stay the same.
  // For the loser all three change, and no experience is mentioned.
  const Case cases[] = {
      {0, false, 1, 0, "The enemy has fled. For valour in combat, Adela gains 7 experience.", 0, "win battle"},
      {0, false, 0, 1, "The enemy has surrendered. For valour in combat, Adela gains 7 experience.", 0, "win battle"},
      {1, false, 1, 0, "Your forces have fled.", 2, "retreat battle"},
      {1, false, 0, 1, "Your forces have surrendered.", 3, "surrender battle"},
      {1, false, 0, 0, "Your forces have been defeated.", 5, "losecombat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    gLastBattleRetreat = c.retreat;
    gLastBattleSurrender = c.surrender;
    // These windows are never run: text, video and music are already settled once the window is
    // built.
    TCombatResultsWindow window(bare.manager(), &winner, nullptr, c.viewer, 0, c.siege, 7);
    EXPECT_EQ(window.OutcomeText(), c.text);
    EXPECT_EQ(window.VideoId(), c.video);
    EXPECT_STREQ(window.MusicName(), c.music);
  }
  // A hero that lost its town, and one that held it.
  hero defender;
  std::strcpy(defender.name, "Bron");
  gLastBattleRetreat = 0;
  gLastBattleSurrender = 0;
  // With a hero on the losing side the sentence names him instead of speaking of the player's
  // forces.
  TCombatResultsWindow lostTown(bare.manager(), &winner, &defender, 1, 0, true, 0);
  EXPECT_EQ(lostTown.OutcomeText(), "Bron has been defeated.");
  EXPECT_STREQ(lostTown.MusicName(), "losecastle");
  // Now the viewing side, 1, is also the winning side, so the same siege counts as a town held.
  TCombatResultsWindow heldTown(bare.manager(), &winner, &defender, 1, 1, true, 9);
  EXPECT_EQ(heldTown.VideoId(), 4);
  EXPECT_STREQ(heldTown.MusicName(), "defend castle");
}

TEST_F(CombatResultsWindowTest, AtMostSevenIconsASide) {
  // Types 10, 12 and so on up to 26 are all different, so nothing is merged and nine icons would
  // be due.
  for (int i = 0; i < 9; ++i) lost(1, i, 10 + 2 * i, 0, 3);
  TCombatResultsWindow window(bare.manager(), &winner, nullptr, 0, 0, false, 0);
  EXPECT_EQ(window.CasualtyIcons(1), 7);
}

// The end of a battle this machine's human won shows the window; the
// deadline closes it on the fake clock.
TEST_F(CombatResultsWindowTest, ClosesItselfAfterItsDeadline) {
  struct Case {
    const char* what;
    int network, broadcast, solo;
    uint32_t closesAfter;
  };
  const Case cases[] = {
      {"a network machine that does not broadcast", 1, 0, 0, 15000},
      {"solo play", 0, 0, 1, 2000},
  };
  combatManager& battle = bare.manager();
  battle.heroes[0] = &winner;
  // The results window is for a human at this machine, so side 0 is marked as one.
  battle.isLocalHuman[0] = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gNetGameActive = c.network;
    gMoveBroadcast = c.broadcast;
    gTurn.soloPlay = c.solo;
    // The stacks and the battle-over mark are set again in each round, because the round before
    // has already ended this battle.
    lost(0, 0, 6, 5, 5);
    lost(1, 0, 30, 0, 5);
    battle.battleOver = 0;
    bool openBeforeDeadline = false;
    const uint32_t start = testing_support::ScreenHarness::Now();
    // The clock stops one millisecond short of the deadline, at 14999 or 1999. The pointer's move
    // gives the loop an event to handle there, the next step sees the window still open, and the
    // last millisecond then closes it.
    screen.Then([&] { testing_support::ScreenHarness::Advance(c.closesAfter - 1); });
    screen.MoveTo(300, 300);
    screen.Then([&] {
      openBeforeDeadline = gCombatResultsWindow != nullptr;
      testing_support::ScreenHarness::Advance(1);
    });
    screen.MoveTo(301, 300);
    uiEvent event{};
    EXPECT_TRUE(battle.CheckBattleEnd(&event));
    EXPECT_TRUE(openBeforeDeadline);
    EXPECT_EQ(gCombatResultsWindow, nullptr);
    // The clock moves only by the two steps above, so the sum is exact: 14999 + 1 = 15000.
    EXPECT_EQ(testing_support::ScreenHarness::Now() - start, c.closesAfter);
    EXPECT_EQ(gTimedDialogDeadline, 0);
    EXPECT_EQ(screen.Pending(), 0u);
  }
  // The winner is destroyed before the battle, so the battle must not keep its pointer.
  battle.heroes[0] = nullptr;
}

}  // namespace

// Morale in a battle shown on the kit's screen, run as the program runs
// it: a hero's one-faction army fights with good morale, the player hands
// its stacks to the computer, and from a fixed seed one of them gets a
// good-morale turn, which the combat log announces.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_window.h"
#include "game/heroes/creature_table.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/ui/window_manager.h"
#include "tests/combat/shown_battle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using BattleMoraleTest = testing_support::ShownBattleTest;

// A seed with which, after the obstacles are placed, a stack of the hero's
// rolls its good morale before the battle ends.
constexpr int kSeed = 7;

void pressKey(int keySymbol, combatManager& battle) {
  uiEvent down{};
  down.type = kEventKeyDown;
  down.subtype = keySymbol;
  gWindowManager->SendEvent(&down);
  uiEvent up{};
  up.type = kEventKeyUp;
  up.subtype = keySymbol;
  gWindowManager->SendEvent(&up);
  ASSERT_EQ(up.type, kEventCommand);
  battle.HandleHumanInput(&up);
}

TEST_F(BattleMoraleTest, AOneFactionArmyGetsAGoodMoraleTurn) {
  gPreferences.autoCombatCreatures = 1;
  SeedRandom(kSeed);
  ASSERT_EQ(battle.Open(-1), 0);
  // One faction and a hero with no morale of its own: +1 for every stack
  // of both sides.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(battle.stacks[0][i].morale, 1) << i;
  EXPECT_EQ(battle.stacks[1][0].morale, 1);
  untilHumanTurn();
  ASSERT_EQ(battle.activeSide, 0);
  pressKey('a', battle);
  ASSERT_TRUE(battle.autoCombat);

  const std::string expected = std::string("High morale: the ") + CreatureName(kStrongCreature, true) + " act again.";
  const combatStack* actor = nullptr;
  bool announced = false;
  for (int calls = 0; calls < 50 && !announced && !battle.battleOver; ++calls) {
    uiEvent none{};
    actor = battle.GetActiveStack();
    battle.Main(&none);
    const std::vector<std::string>& log = battle.combatWindow->LogLines();
    announced = std::find(log.begin(), log.end(), expected) != log.end();
  }
  ASSERT_TRUE(announced);
  ASSERT_NE(actor, nullptr);
  EXPECT_EQ(actor->side, 0);
  EXPECT_TRUE(actor->TestFlags(kStackGoodMoralePending));
  EXPECT_EQ(battle.GetActiveStack(), actor) << "the stack that acted acts again";
  EXPECT_FALSE(battle.battleOver);
  battle.Close();
}

}  // namespace

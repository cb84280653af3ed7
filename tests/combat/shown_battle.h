// A battle shown on the kit's screen, as a new player meets it: a human
// hero's three stacks against two weak computer stacks, the grid on, the
// shadows off, set up on the screen harness with its fake clock.
#pragma once

#include "game/combat/combat_manager.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/text_tables.h"
#include "game/shell/preferences.h"
#include "game/state/army_group.h"
#include "game/state/game.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace testing_support {

class ShownBattleTest : public ::testing::Test {
 protected:
  static constexpr int kStrongCreature = 6;
  static constexpr int kWeakCreature = 0;

  ShownBattleTest() {
    savedPreferences_ = gPreferences;
    gPreferences.quickCombat = 0;
    gPreferences.showHexGrid = 1;
    gPreferences.showMoveShadow = 0;
    gPreferences.showCursorShadow = 0;
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    LoadCreatureTraits();
    LoadCreatureAnimations();
    gGame = world.get();
    gGame->players[0].human = 1;
    gGame->players[0].playsHere = 1;
    gPathFinder = &finder;
    gCombatManager = &battle;
    leader.owner = 0;
    leader.id = 0;
    leader.heroClass = 0;
    for (int slot = 0; slot < 3; ++slot) armies[0].Add(kStrongCreature, 20, slot);
    for (int slot = 0; slot < 2; ++slot) armies[1].Add(kWeakCreature, 1, slot);
    battle.SetupBattle(mapPoint::Pack(5, 5, 0), &leader, &armies[0], -1, nullptr, nullptr, &armies[1], 5, 5, false);
  }
  ~ShownBattleTest() override {
    gCombatManager = nullptr;
    gPathFinder = nullptr;
    gGame = nullptr;
    gPreferences = savedPreferences_;
  }

  // Runs the loop with empty events until a stack of the human acts.
  void untilHumanTurn() {
    for (int call = 0; call < 200 && battle.activeSide != 0 && !battle.battleOver; ++call) {
      uiEvent event{};
      battle.Main(&event);
    }
  }

  // The middle of the hex picture on the screen.
  static std::pair<int, int> pointOf(int hex) {
    return {14 + 44 * ColumnOfHex(hex) + 22 + (IsOddRow(RowOfHex(hex)) ? 0 : 22), 112 + 42 * RowOfHex(hex)};
  }

  ScreenHarness screen;
  std::unique_ptr<game> world = std::make_unique<game>();
  pathFinder finder;
  combatManager battle;
  hero leader;
  armyGroup armies[2];

 private:
  preferences savedPreferences_;
};

}  // namespace testing_support

// A battle shown on the kit's screen, played as a new player would: a human
// hero's three stacks against two weak computer stacks. The pointer tells
// what a click does, clicks walk and strike, keys wait and defend, and the
// battlefield with its grid and panel is compared with a stored picture.
#include "game/adventure/path_finder.h"
#include "game/combat/combat_manager.h"
#include "game/combat/combat_window.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/resources/text_tables.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "game/state/army_group.h"
#include "game/state/game.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

constexpr int kStrongCreature = 6;
constexpr int kWeakCreature = 0;

class BattleScreenTest : public ::testing::Test {
 protected:
  BattleScreenTest() {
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
    for (int slot = 0; slot < 3; ++slot) armies[0].Add(kStrongCreature, 20, slot);
    for (int slot = 0; slot < 2; ++slot) armies[1].Add(kWeakCreature, 1, slot);
    battle.SetupBattle(mapPoint::Pack(5, 5, 0), &leader, &armies[0], -1, nullptr, nullptr, &armies[1], 5, 5, false);
  }
  ~BattleScreenTest() override {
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
  static std::pair<int, int> pointOf(int hex) { return {14 + 44 * ColumnOfHex(hex) + 22 + (IsOddRow(RowOfHex(hex)) ? 0 : 22), 112 + 42 * RowOfHex(hex)}; }

  testing_support::ScreenHarness screen;
  std::unique_ptr<game> world = std::make_unique<game>();
  pathFinder finder;
  combatManager battle;
  hero leader;
  armyGroup armies[2];

 private:
  preferences savedPreferences_;
};

TEST_F(BattleScreenTest, HoverClickWaitAndDefend) {
  ASSERT_EQ(battle.Open(-1), 0);
  ASSERT_NE(battle.combatWindow, nullptr);
  EXPECT_EQ(gCombatWindow, battle.combatWindow);
  untilHumanTurn();
  ASSERT_EQ(battle.activeSide, 0);
  combatStack& active = *battle.GetActiveStack();
  EXPECT_NE(active.sprite, nullptr);
  EXPECT_NE(battle.stacks[1][0].sprite, nullptr);
  EXPECT_EQ(battle.stacks[1][0].animGroup, 2);
  EXPECT_EQ(screen.CompareWithGolden("battle_grid_panel.png"), "");

  // An empty hex one step ahead: a walk, with its pointer.
  const int ahead = active.GetAdjacentHex(active.hex, kDirectionRight);
  ASSERT_TRUE(battle.hexes[ahead].GetStack() == nullptr);
  auto [x, y] = pointOf(ahead);
  battle.HoverAt(x, y);
  EXPECT_EQ(battle.hoveredHex, ahead);
  EXPECT_EQ(battle.hoverAction, 1);
  EXPECT_EQ(gMouseManager->GetFrame(), 1);
  battle.ClickHex(battle.hoverAction);
  EXPECT_EQ(battle.action.kind, kActionMove);
  EXPECT_EQ(battle.action.b, ahead);
  uiEvent none{};
  battle.Main(&none);
  EXPECT_EQ(battle.stacks[0][active.index].hex, ahead);

  // "w" waits and space defends, through the panel's buttons.
  untilHumanTurn();
  for (const int keySymbol : {static_cast<int>('w'), static_cast<int>(kKeySpace)}) {
    ASSERT_EQ(battle.activeSide, 0);
    combatStack& acting = *battle.GetActiveStack();
    uiEvent down{};
    down.type = kEventKeyDown;
    down.subtype = keySymbol;
    gWindowManager->SendEvent(&down);
    uiEvent up{};
    up.type = kEventKeyUp;
    up.subtype = keySymbol;
    gWindowManager->SendEvent(&up);
    ASSERT_EQ(up.type, kEventCommand) << keySymbol;
    battle.HandleHumanInput(&up);
    EXPECT_EQ(battle.action.kind, keySymbol == 'w' ? kActionWait : kActionDefend);
    battle.Main(&none);
    EXPECT_TRUE(acting.TestFlags(keySymbol == 'w' ? kStackWaiting : kStackDefending));
    untilHumanTurn();
  }
  battle.Close();
  EXPECT_EQ(gCombatWindow, nullptr);
}

TEST_F(BattleScreenTest, ApproachesFromTwoSides) {
  ASSERT_EQ(battle.Open(-1), 0);
  untilHumanTurn();
  ASSERT_EQ(battle.activeSide, 0);
  combatStack& active = *battle.GetActiveStack();
  // An enemy put two steps ahead of the active stack.
  combatStack& enemy = battle.stacks[1][0];
  battle.RemoveStackFromHexes(enemy);
  const int target = active.GetAdjacentHex(active.GetAdjacentHex(active.hex, kDirectionRight), kDirectionRight);
  enemy.hex = target;
  battle.PlaceStackOnHexes(enemy, target);
  auto [x, y] = pointOf(target);
  battle.HoverAt(x - 12, y - 10);
  ASSERT_EQ(battle.hoverAction, 7);
  const int firstFrame = gMouseManager->GetFrame();
  const int firstHex = battle.approachHex;
  battle.HoverAt(x - 14, y + 10);
  const int secondFrame = gMouseManager->GetFrame();
  EXPECT_NE(firstFrame, secondFrame);
  EXPECT_GE(firstFrame, 7);
  EXPECT_LE(secondFrame, 12);
  battle.ClickHex(battle.hoverAction);
  EXPECT_EQ(battle.action.kind, kActionMoveAndMelee);
  EXPECT_EQ(battle.action.a, battle.approachHex);
  EXPECT_EQ(battle.action.b, target);
  EXPECT_NE(firstHex, -1);
  battle.action.Clear();
  battle.Close();
}

}  // namespace

// A shown battle between two humans of a network game, seen from either
// machine, with the attacker of either colour (so that in half the cases
// side 0 is not player 0's): every hex a stack covers names that stack,
// and the stacks of the side that plays here, each in its turn, find every
// enemy under the pointer at the middle of the hex it is drawn on, the
// shooter with a shot and the flier never with a flight, and the status
// line names that enemy, also when the pointer comes from another enemy
// that a click would strike the same way.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_window.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/net/net_globals.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/text_tables.h"
#include "game/shell/preferences.h"
#include "game/state/army_group.h"
#include "game/state/game.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

constexpr int kHoverFly = 2;
constexpr int kHoverShoot = 3;
constexpr int kHoverShootWithPenalty = 15;

// The first creature of the table with all the wanted flags and none of
// the avoided ones.
int firstCreature(uint32_t wanted, uint32_t avoided) {
  for (int type = 0; type < kCreatureCount; ++type) {
    const creatureTraits* traits = GetCreatureTraits(type);
    if (traits && (traits->flags & wanted) == wanted && !(traits->flags & avoided)) return type;
  }
  return -1;
}

struct Seat {
  int attackingColour;  // the defender is the other of colours 0 and 1
  int sideHere;         // the side whose player plays on this machine
  friend void PrintTo(const Seat& seat, std::ostream* out) {
    *out << "attacker colour " << seat.attackingColour << ", side " << seat.sideHere << " here";
  }
};

class NetworkBattleSides : public ::testing::TestWithParam<Seat> {
 protected:
  void SetUp() override {
    savedPreferences_ = gPreferences;
    gPreferences.quickCombat = 0;
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    LoadCreatureTraits();
    LoadCreatureAnimations();
    gGame = world_.get();
    gNetGameActive = 1;
    gPathFinder = &finder_;
    gCombatManager = &battle;
    const uint32_t machine = kCreatureWarMachine;
    shooter = firstCreature(kCreatureShoots, kCreatureTwoHexes | machine);
    flier = firstCreature(kCreatureFlies, kCreatureTwoHexes | kCreatureShoots | machine);
    wide = firstCreature(kCreatureTwoHexes, kCreatureFlies | kCreatureShoots | machine);
    ASSERT_GE(shooter, 0);
    ASSERT_GE(flier, 0);
    ASSERT_GE(wide, 0);
  }
  // The battle set up as the machine of the seat's side sets it up, with
  // the attacker of the colour (the other colour defends).
  void setUpBattle(int attackingColour) {
    const Seat seat = GetParam();
    const int colours[2] = {attackingColour, 1 - attackingColour};
    const int here = attackingColour == seat.attackingColour ? seat.sideHere : 1 - seat.sideHere;
    for (int side = 0; side < kCombatSides; ++side) {
      gGame->players[colours[side]].human = 1;
      gGame->players[colours[side]].playsHere = side == here;
      leaders_[side] = hero{};
      leaders_[side].owner = colours[side];
      leaders_[side].id = side;
      leaders_[side].heroClass = 0;
    }
    gOwnPlayerIndex = colours[here];
    for (armyGroup& army : armies_) {
      army = armyGroup{};
      army.Add(shooter, 30, 0);
      army.Add(flier, 20, 1);
      army.Add(wide, 10, 2);
    }
    battle.SetupBattle(mapPoint::Pack(5, 5, 0), &leaders_[0], &armies_[0], colours[1], nullptr, &leaders_[1],
                       &armies_[1], 5, 5, false);
  }
  void TearDown() override {
    if (opened_) battle.Close();
    gCombatManager = nullptr;
    gPathFinder = nullptr;
    gGame = nullptr;
    gNetGameActive = 0;
    gOwnPlayerIndex = 0;
    gPreferences = savedPreferences_;
  }

  void open() {
    ASSERT_EQ(battle.Open(-1), 0);
    opened_ = true;
  }
  void close() {
    battle.Close();
    opened_ = false;
  }
  // Every hex a stack covers names it; each stack of the side that plays
  // here, in its turn, finds every enemy under the pointer where it is
  // drawn, the shooter with a shot, the flier never with a flight, and
  // the status line names the enemy.
  void checkGridAndPointer();

  testing_support::ScreenHarness screen_;
  std::unique_ptr<game> world_ = std::make_unique<game>();
  pathFinder finder_;
  combatManager battle;
  hero leaders_[2];
  armyGroup armies_[2];
  int shooter = -1;
  int flier = -1;
  int wide = -1;
  bool opened_ = false;

 private:
  preferences savedPreferences_;
};

void NetworkBattleSides::checkGridAndPointer() {
  for (int side = 0; side < kCombatSides; ++side) {
    for (int i = 0; i < battle.stackCount[side]; ++i) {
      combatStack& stack = battle.stacks[side][i];
      ASSERT_TRUE(stack.IsInBattle());
      EXPECT_EQ(battle.hexes[stack.hex].GetStack(), &stack) << "side " << side << " stack " << i;
      EXPECT_EQ(battle.hexes[stack.GetSecondHex()].GetStack(), &stack) << "side " << side << " stack " << i;
    }
  }
  const int here = gGame->players[battle.owner[0]].playsHere ? 0 : 1;
  const int enemies = 1 - here;
  for (int i = 0; i < battle.stackCount[here]; ++i) {
    combatStack& mine = battle.stacks[here][i];
    battle.activeSide = battle.controllingSide = here;
    battle.activeStackIndex = i;
    battle.DecideWhoActs();
    ASSERT_EQ(battle.thisMachineActs, 1);
    for (int j = 0; j < battle.stackCount[enemies]; ++j) {
      const combatStack& enemy = battle.stacks[enemies][j];
      const combatHex& drawn = battle.hexes[enemy.hex];
      battle.hoveredHex = -1;
      battle.HoverAt(drawn.x, drawn.middle - 10);
      EXPECT_EQ(battle.hoveredHex, enemy.hex) << "stack " << i << " over enemy " << j;
      if (battle.hoverAction != 0) {
        ASSERT_NE(battle.combatWindow, nullptr);
        const char* name = CreatureName(enemy.creatureType, enemy.count != 1);
        ASSERT_NE(name, nullptr);
        EXPECT_NE(battle.combatWindow->StatusText().find(name), std::string::npos)
            << "stack " << i << " over enemy " << j << ": \"" << battle.combatWindow->StatusText() << "\"";
      }
      if (mine.creatureType == shooter) {
        EXPECT_TRUE(battle.hoverAction == kHoverShoot || battle.hoverAction == kHoverShootWithPenalty)
            << "enemy " << j << ": " << battle.hoverAction;
      }
      if (mine.creatureType == flier) {
        EXPECT_NE(battle.hoverAction, kHoverFly) << "enemy " << j;
      }
    }
  }
}

TEST_P(NetworkBattleSides, EveryStackIsOnItsGridHexesAndUnderThePointerWhereItIsDrawn) {
  setUpBattle(GetParam().attackingColour);
  open();
  checkGridAndPointer();
}

// The one combat manager of the program fights a battle that the other
// colour started, with the pointer over every stack in it, before the
// battle of the seat: nothing of the first is left in the second.
TEST_P(NetworkBattleSides, AfterABattleTheOtherColourStartedEveryStackIsWhereItIsDrawn) {
  setUpBattle(1 - GetParam().attackingColour);
  open();
  checkGridAndPointer();
  close();
  setUpBattle(GetParam().attackingColour);
  open();
  checkGridAndPointer();
}

INSTANTIATE_TEST_SUITE_P(Seats, NetworkBattleSides,
                         ::testing::Values(Seat{0, 0}, Seat{0, 1}, Seat{1, 0}, Seat{1, 1}));

}  // namespace

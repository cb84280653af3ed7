// The human's input over the battlefield: the action a click on each kind
// of hex would take, the melee approach's sector under the pointer and the
// striking hexes around a target, and the clicks that turn hover actions
// into pending actions.
#include "game/combat/combat_manager.h"
#include "game/heroes/hero_record.h"
#include "game/pathfind/path_finder.h"
#include "tests/combat/bare_battle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class CombatInputTest : public ::testing::Test {
 protected:
  CombatInputTest() {
    gPathFinder = &finder;
    battle().BuildNeighbourTable();
    battle().thisMachineActs = 1;
    battle().controllingSide = 0;
    battle().activeSide = 0;
    battle().activeStackIndex = 0;
  }
  ~CombatInputTest() override { gPathFinder = nullptr; }

  combatManager& battle() { return bare.manager(); }

  pathFinder finder;
  testing_support::bareBattle bare;
};

int at(int column, int row) { return HexFromColumnRow(column, row); }

TEST_F(CombatInputTest, HoverActionOfEachKindOfHex) {
  struct hoverCase {
    const char* what;
    int activeCreature;
    uint32_t activeFlags;
    int shots;
    int hovered;
    int expected;
  };
  // The active stack stands on (4, 5) with speed 3; an enemy waits on
  // (6, 5), another far off on (15, 5), a friend on (4, 7) with damage.
  const hoverCase cases[] = {
      {"empty reachable hex", 1, 0, 0, at(5, 4), 1},
      {"empty reachable hex of a flyer", 1, kStackFlies, 0, at(5, 4), 2},
      {"empty hex out of reach", 1, 0, 0, at(10, 2), 0},
      {"enemy in reach", 1, 0, 0, at(6, 5), 7},
      {"enemy out of reach", 1, 0, 0, at(15, 5), 0},
      {"shooter, near enemy (the only one beside it is not)", 1, kStackShoots, 10, at(6, 5), 3},
      {"shooter beyond ten hexes", 1, kStackShoots, 10, at(15, 5), 15},
      {"shooter without shots", 1, kStackShoots, 0, at(6, 5), 7},
      {"ballista", kCreatureBallista, kStackWarMachine, 0, at(6, 5), 3},
      {"ballista far off", kCreatureBallista, kStackWarMachine, 0, at(15, 5), 15},
      {"own stack", 1, 0, 0, at(4, 7), 5},
      {"itself", 1, 0, 0, at(4, 5), 5},
      {"first-aid tent on a damaged friend", kCreatureFirstAidTent, kStackWarMachine, 0, at(4, 7), 17},
      {"edge column", 1, 0, 0, at(0, 5), 0},
      {"edge column right", 1, 0, 0, at(16, 5), 0},
      {"no hex", 1, 0, 0, -1, 0},
  };
  for (const hoverCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::bareBattle fresh;
    gCombatManager = &fresh.manager();
    combatManager& b = fresh.manager();
    b.BuildNeighbourTable();
    b.thisMachineActs = 1;
    b.controllingSide = 0;
    b.activeSide = 0;
    b.activeStackIndex = 0;
    combatStack& active = fresh.place(0, 0, at(4, 5), c.activeCreature == kCreatureFirstAidTent ? 0 : 3,
                                      c.activeFlags, true);
    active.creatureType = c.activeCreature;
    active.creature.shots = c.shots;
    fresh.place(1, 0, at(6, 5), 3, 0, false);
    fresh.place(1, 1, at(15, 5), 3, 0, false);
    combatStack& friendStack = fresh.place(0, 1, at(4, 7), 3, 0, true);
    friendStack.damageOnTop = 3;
    EXPECT_EQ(b.GetHexAction(c.hovered), c.expected);
  }
  gCombatManager = &battle();
}

TEST_F(CombatInputTest, ShooterBesideAnotherEnemyStrikes) {
  combatStack& archer = bare.place(0, 0, at(4, 5), 3, kStackShoots, true);
  archer.creature.shots = 10;
  bare.place(1, 0, at(5, 5), 3, 0, false);
  // Shooting at the one beside it is a shot; at another while one stands
  // beside it, the archer must strike.
  EXPECT_EQ(battle().GetHexAction(at(5, 5)), 3);
  bare.place(1, 1, at(3, 5), 3, 0, false);
  EXPECT_EQ(battle().GetHexAction(at(5, 5)), 7);
  EXPECT_EQ(archer.targetSide, 1);
  EXPECT_EQ(archer.targetIndex, 0);
}

TEST_F(CombatInputTest, HeroesPlacementAndRemoteTurns) {
  bare.place(0, 0, at(4, 5), 3, 0, true);
  bare.place(1, 0, at(12, 5), 3, 0, false);
  EXPECT_EQ(battle().GetHexAction(kHexSideZeroHero), 0);
  hero leaders[2];
  battle().heroes[0] = &leaders[0];
  battle().heroes[1] = &leaders[1];
  EXPECT_EQ(battle().GetHexAction(kHexSideZeroHero), 4);
  EXPECT_EQ(battle().GetHexAction(kHexSideOneHero), 21);
  battle().controllingSide = 1;
  EXPECT_EQ(battle().GetHexAction(kHexSideZeroHero), 21);
  EXPECT_EQ(battle().GetHexAction(kHexSideOneHero), 4);
  battle().controllingSide = 0;

  // Placing: beyond the side's zone nothing, inside it a walk; a stack is
  // only shown.
  battle().placementPhase = 1;
  battle().extraPlacementColumns = 1;
  EXPECT_EQ(battle().GetHexAction(at(2, 3)), 1);
  EXPECT_EQ(battle().GetHexAction(at(8, 3)), 0);
  EXPECT_EQ(battle().GetHexAction(at(12, 5)), 5);
  battle().placementPhase = 0;
}

// The pointer's sector around a hex, at both sides of each boundary ratio
// in every quadrant, and straight across.
TEST_F(CombatInputTest, ApproachSectorByRatio) {
  struct sectorCase {
    double ratio;
    int sectors[4];  // up-right, down-right, down-left, up-left
  };
  const sectorCase cases[] = {
      {0.57, {0, 5, 6, 11}}, {0.59, {1, 4, 7, 10}}, {1.72, {1, 4, 7, 10}}, {1.74, {2, 3, 8, 9}}};
  const int signs[4][2] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
  for (const sectorCase& c : cases) {
    for (int q = 0; q < 4; ++q) {
      const int dy = 100 * signs[q][1];
      const int dx = static_cast<int>(std::lround(c.ratio * 100)) * signs[q][0];
      EXPECT_EQ(combatManager::ApproachSector(dx, dy), c.sectors[q]) << c.ratio << " quadrant " << q;
    }
  }
  EXPECT_EQ(combatManager::ApproachSector(30, 0), 3);
  EXPECT_EQ(combatManager::ApproachSector(-30, 0), 8);
  EXPECT_EQ(combatManager::ApproachSector(0, -30), 0);
}

TEST_F(CombatInputTest, ApproachesAroundATarget) {
  const int target = at(8, 5);
  bare.place(0, 0, at(5, 5), 5, 0, true);
  bare.place(1, 0, target, 3, 0, false);
  // The hex above-left of the target is blocked: its two sectors borrow
  // the nearest usable neighbours'.
  const int blocked = GetNeighbourHex(target, 5);
  battle().hexes[blocked].features |= kHexBlocked;
  battle().ComputeAttackApproaches(target);
  for (int sector = 0; sector < 12; ++sector) {
    const int d = sector / 2;
    SCOPED_TRACE(sector);
    if (d == 5) continue;
    EXPECT_EQ(battle().approachHexes[sector], GetNeighbourHex(target, d));
    EXPECT_EQ(battle().Drawn().approachCursor[sector], (d + 3) % 6 + 7);
  }
  // Sector 10 lies next to 9 (direction 4), sector 11 next to 0
  // (direction 0).
  EXPECT_EQ(battle().approachHexes[10], GetNeighbourHex(target, 4));
  EXPECT_EQ(battle().approachHexes[11], GetNeighbourHex(target, 0));

  // A click strikes from the hex chosen under the pointer.
  const int row = RowOfHex(target);
  const int centreX = 14 + 44 * ColumnOfHex(target) + 22 + (IsOddRow(row) ? 0 : 22);
  const int centreY = 112 + 42 * row;
  battle().hoveredHex = target;
  battle().ChooseAttackApproach(centreX - 40, centreY + 1, target);
  EXPECT_EQ(battle().approachHex, GetNeighbourHex(target, 4));
  EXPECT_EQ(battle().Drawn().lastApproachCursor, 8);
  battle().ClickHex(7);
  EXPECT_EQ(battle().action.kind, kActionMoveAndMelee);
  EXPECT_EQ(battle().action.a, GetNeighbourHex(target, 4));
  EXPECT_EQ(battle().action.b, target);
}

TEST_F(CombatInputTest, ClicksBecomeActions) {
  combatStack& big = bare.place(0, 0, at(4, 5), 4, kStackTwoHex, true);
  (void)big;
  struct clickCase {
    int code;
    int hovered;
    int kind;
    int a;
    int b;
  };
  const clickCase cases[] = {
      {3, at(9, 5), kActionShoot, -1, at(9, 5)},   {15, at(9, 5), kActionShoot, -1, at(9, 5)},
      {16, at(9, 5), kActionWallAttack, -1, at(9, 5)}, {17, at(9, 5), kActionFirstAid, -1, at(9, 5)},
      {20, at(9, 5), kActionSpecialAbility, -1, at(9, 5)},
  };
  for (const clickCase& c : cases) {
    battle().action.Clear();
    battle().hoveredHex = c.hovered;
    battle().ClickHex(c.code);
    EXPECT_EQ(battle().action.kind, c.kind) << c.code;
    EXPECT_EQ(battle().action.a, c.a) << c.code;
    EXPECT_EQ(battle().action.b, c.b) << c.code;
  }
  // A two-hex stack pointed at by its front cell walks to the hex behind it.
  battle().GetHexAction(at(6, 5));
  const int front = at(8, 5);
  ASSERT_EQ(battle().GetHexAction(front), 1);
  battle().hoveredHex = front;
  battle().ClickHex(1);
  EXPECT_EQ(battle().action.kind, kActionMove);
  EXPECT_EQ(battle().action.b, battle().hexes[front].reachable ? front : front - 1);
  // Nothing for the codes that only show things.
  battle().action.Clear();
  battle().ClickHex(0);
  battle().ClickHex(21);
  EXPECT_FALSE(battle().action.IsPending());
}

}  // namespace

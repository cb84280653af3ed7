// A computer stack's action on small fields where the right choice is
// plain: shots and their ties, the ballista, strikes on reachable and
// killable stacks, nothing to do at each difficulty, the siege attacker's
// walk to the wall, the wall segment shot at and the shooter's placement.
#include "game/ai/combat/combat_ai_context.h"
#include "game/ai/combat/stack_actions.h"
#include "game/shell/random.h"
#include "tests/ai/combat_ai_fixture.h"

#include <gtest/gtest.h>

namespace {

using combat_ai_testing::CombatAIField;
using combat_ai_testing::creatureSpec;

constexpr creatureSpec kArcher{.shots = 10, .flags = kStackShoots};

TEST_F(CombatAIField, AShooterPrefersAnEnemyThatCanStillAct) {
  combatStack& shooter = put(0, 0, 86, kArcher);
  put(1, 0, 63, {.count = 2});
  combatStack& strong = put(1, 1, 131, {.count = 100});
  strong.spellDuration[kSpellBlindness] = 2;
  activate(shooter);
  AIStackAction(battle(), 0);
  EXPECT_EQ(battle().action.kind, kActionShoot);
  EXPECT_EQ(battle().action.b, 63);
  // Without the blindness the larger stack is worth the shot.
  strong.spellDuration[kSpellBlindness] = 0;
  AIStackAction(battle(), 0);
  EXPECT_EQ(battle().action.b, 131);
}

TEST_F(CombatAIField, FullTiesGoToTheLaterEnemy) {
  // Two equal enemies mirrored about the shooter's row.
  combatStack& shooter = put(0, 0, 86, kArcher);
  put(1, 0, 63);
  put(1, 1, 131);
  activate(shooter);
  AIStackAction(battle(), 0);
  EXPECT_EQ(battle().action.kind, kActionShoot);
  EXPECT_EQ(battle().action.b, 131);
  // The same for a walker: a blind one, between two equal enemies that
  // are worth nothing to it, strikes the later.
  combatStack& walker = put(0, 0, 93);
  walker.spellDuration[kSpellBlindness] = 2;
  put(1, 0, 92);
  put(1, 1, 94);
  for (const int seed : {1, 2, 3}) {
    SeedRandom(seed);
    battle().action.Clear();
    AIMeleeTurn(battle(), walker, false, false, 0);
    ASSERT_EQ(battle().action.kind, kActionMoveAndMelee) << seed;
    EXPECT_EQ(battle().action.b, 94) << seed;
  }
}

TEST_F(CombatAIField, AWalkerPrefersAnEnemyThatCanStillActWhateverItIsWorth) {
  combatStack& walker = put(0, 0, 93);
  combatStack& easy = put(1, 0, 92, {.count = 2});
  put(1, 1, 94, {.minDamage = 60, .maxDamage = 80, .count = 15});
  easy.spellDuration[kSpellParalysis] = 2;
  activate(walker);
  for (const int seed : {1, 2, 3, 4}) {
    SeedRandom(seed);
    const uint64_t before = RandomDrawCount();
    AIStackAction(battle(), 0);
    ASSERT_EQ(battle().action.kind, kActionMoveAndMelee) << seed;
    EXPECT_EQ(battle().action.b, 94) << seed;
    // One draw for each enemy valued.
    EXPECT_EQ(RandomDrawCount() - before, 2u) << seed;
  }
  // With every enemy disabled it still strikes one.
  battle().stacks[1][1].spellDuration[kSpellBlindness] = 2;
  AIStackAction(battle(), 0);
  EXPECT_EQ(battle().action.kind, kActionMoveAndMelee);
}

TEST_F(CombatAIField, AnAreaShooterSkipsAHexOfNegativeValue) {
  combatStack& shooter = put(0, 0, 86, {.shots = 10, .flags = kStackShoots | kStackAreaShot, .type = 45});
  put(0, 1, 97, {.count = 50});
  put(1, 0, 98, {.count = 1});
  put(1, 1, 30, {.count = 1});
  activate(shooter);
  AIStackAction(battle(), 0);
  ASSERT_EQ(battle().action.kind, kActionShoot);
  EXPECT_EQ(battle().action.b, 30);
  // Without the own stack beside it the larger enemy is shot.
  battle().RemoveStackFromHexes(battle().stacks[0][1]);
  battle().stacks[0][1].count = 0;
  put(1, 0, 98, {.count = 40});
  AIStackAction(battle(), 0);
  EXPECT_EQ(battle().action.b, 98);
}

TEST_F(CombatAIField, SafeStrikersStandByAShooterRatherThanStrikeIt) {
  // A lone harpy against a large shooter: the strike costs it dearly,
  // while the hex beside the shooter keeps it from shooting.
  const creatureSpec shooter{.shots = 10, .flags = kStackShoots, .count = 30};
  put(1, 0, 96, shooter);
  for (const int type : {1, kCreatureSafeStrikerA, kCreatureSafeStrikerB}) {
    combatStack& flyer = put(0, 0, 87, {.speed = 9, .flags = kStackFlies, .type = type, .count = 1});
    activate(flyer);
    SetDifficulty(3);
    AIStackAction(battle(), 0);
    if (type == 1) {
      EXPECT_EQ(battle().action.kind, kActionMoveAndMelee);
    } else {
      ASSERT_EQ(battle().action.kind, kActionMove) << type;
      EXPECT_EQ(GetHexDistance(battle().action.b, 96), 1) << type;
    }
  }
}

TEST_F(CombatAIField, ABallistaWithoutShotsTakesTheShooterPath) {
  combatStack& ballista = put(0, 0, 86, {.speed = 0, .flags = kStackWarMachine | kStackShoots, .type = 119});
  put(1, 0, 98);
  activate(ballista);
  AIStackAction(battle(), 0);
  EXPECT_EQ(battle().action.kind, kActionShoot);
  EXPECT_EQ(battle().action.b, 98);
}

TEST_F(CombatAIField, AWalkerStrikesAnEnemyInReach) {
  combatStack& walker = put(0, 0, 87);
  put(1, 0, 91);
  activate(walker);
  AIStackAction(battle(), 0);
  ASSERT_EQ(battle().action.kind, kActionMoveAndMelee);
  EXPECT_EQ(battle().action.b, 91);
  EXPECT_EQ(GetHexDistance(battle().action.a, 91), 1);
  // Out of reach this turn it walks towards the enemy.
  put(1, 0, 98);
  AIStackAction(battle(), 0);
  ASSERT_EQ(battle().action.kind, kActionMove);
  EXPECT_LT(GetHexDistance(battle().action.b, 98), GetHexDistance(87, 98));
}

TEST_F(CombatAIField, AWalkerAttacksTheStackItCanKill) {
  combatStack& walker = put(0, 0, 87);
  put(1, 0, 72, {.count = 2});
  put(1, 1, 106, {.minDamage = 60, .maxDamage = 80, .count = 15});
  activate(walker);
  for (int seed = 1; seed <= 10; ++seed) {
    SeedRandom(seed);
    AIStackAction(battle(), 0);
    ASSERT_EQ(battle().action.kind, kActionMoveAndMelee) << seed;
    EXPECT_EQ(battle().action.b, 72) << seed;
  }
}

TEST_F(CombatAIField, NothingToDoDefendsOrWaits) {
  const struct {
    int difficulty;
    bool human, waitingPass;
    int kind;
  } cases[] = {{0, false, false, kActionDefend}, {0, true, false, kActionWait},  {1, false, false, kActionDefend},
               {2, false, false, kActionWait},   {2, false, true, kActionDefend}, {4, true, true, kActionDefend}};
  for (const auto& c : cases) {
    // A stack that cannot move, far from the enemy.
    combatStack& stuck = put(0, 0, 86, {.speed = 0});
    put(1, 0, 98);
    activate(stuck);
    SetDifficulty(c.difficulty);
    battle().isHuman[0] = c.human;
    battle().waitingPass = c.waitingPass;
    AIStackAction(battle(), 0);
    EXPECT_EQ(battle().action.kind, c.kind) << c.difficulty << " " << c.human << " " << c.waitingPass;
  }
}

TEST_F(CombatAIField, ASiegeAttackerWithNothingInReachWalksToItsWall) {
  battle().fortLevel = 1;
  combatStack& walker = put(0, 0, 87, {.speed = 3});
  activate(walker);
  // With no enemy to strike it heads for the wall line of its row.
  AIStackAction(battle(), 0);
  ASSERT_EQ(battle().action.kind, kActionMove);
  const int wall = gWallHexByRow[RowOfHex(87)];
  EXPECT_LT(GetHexDistance(battle().action.b, wall), GetHexDistance(87, wall));
  EXPECT_EQ(GetHexDistance(battle().action.b, 87), 3);

  // Walled in by its own side, it defends.
  for (int d = 0; d < 6; ++d) put(0, 1 + d, GetNeighbourHex(87, d), {.speed = 0});
  AIStackAction(battle(), 0);
  EXPECT_EQ(battle().action.kind, kActionDefend);
}

TEST_F(CombatAIField, AMoveStopsBeforeWorseHexesAndATacticalOneWaits) {
  combatStack& walker = put(0, 0, 87, {.speed = 3});
  put(1, 0, 98, {.speed = 0});
  activate(walker);
  // Everything beyond the first step is dangerous.
  int32_t values[kBattleHexes];
  for (int hex = 0; hex < kBattleHexes; ++hex) values[hex] = GetHexDistance(hex, 87) >= 2 ? -100 : 0;
  const int beside = GetNeighbourHex(98, kDirectionLeft);
  ASSERT_TRUE(AIMoveTowards(battle(), walker, beside, values, true));
  EXPECT_EQ(battle().action.kind, kActionWait);
  ASSERT_TRUE(AIMoveTowards(battle(), walker, beside, values, false));
  ASSERT_EQ(battle().action.kind, kActionMove);
  EXPECT_EQ(GetHexDistance(battle().action.b, 87), 1);
  ASSERT_TRUE(AIMoveTowards(battle(), walker, beside, nullptr, true));
  ASSERT_EQ(battle().action.kind, kActionMove);
  EXPECT_EQ(GetHexDistance(battle().action.b, 87), 3);
  // An easy computer side never waits tactically; bound by roots, the
  // stack cannot go at all.
  SetDifficulty(1);
  ASSERT_TRUE(AIMoveTowards(battle(), walker, beside, values, true));
  EXPECT_EQ(battle().action.kind, kActionMove);
  walker.spellDuration[kSpellBindingRoots] = 2;
  EXPECT_FALSE(AIMoveTowards(battle(), walker, beside, values, true));
}

TEST_F(CombatAIField, AShooterOfASiegeAttackerShootsTheWeakestWall) {
  battle().fortLevel = 1;
  combatStack& shooter = put(0, 0, 86, {.shots = 10, .flags = kStackShoots | kStackAttacksWalls});
  put(0, 1, 120, {.speed = 0, .count = 50});
  put(1, 0, 98, {.speed = 0, .count = 1});
  activate(shooter);
  battle().wallHitPoints[6] = 50;
  battle().wallHitPoints[8] = 30;
  battle().wallHitPoints[10] = 40;
  battle().wallHitPoints[12] = 0;
  AIStackAction(battle(), 0);
  EXPECT_EQ(battle().action.kind, kActionWallAttack);
  EXPECT_EQ(battle().action.a, -1);
  EXPECT_EQ(battle().action.b, 62);
  // A tie is drawn among the tied segments in wall order.
  battle().wallHitPoints[10] = 30;
  for (const int seed : {3, 4, 5, 6}) {
    SeedRandom(seed);
    const int pick = RandomBetween(1, 2);
    SeedRandom(seed);
    AIStackAction(battle(), 0);
    EXPECT_EQ(battle().action.b, pick == 1 ? 62 : 130) << seed;
  }
  // Segments above 100 are not worth it.
  for (const int piece : {6, 8, 10, 12}) battle().wallHitPoints[piece] = 150;
  AIStackAction(battle(), 0);
  EXPECT_EQ(battle().action.kind, kActionShoot);
}

TEST_F(CombatAIField, AShooterOfAnEasyComputerStaysPutInPlacement) {
  combatStack& shooter = put(0, 0, 86, kArcher);
  put(0, 1, 87, kArcher);
  put(1, 0, 98);
  activate(shooter);
  battle().placementPhase = 1;
  SetDifficulty(0);
  AIStackAction(battle(), 0);
  EXPECT_EQ(battle().action.kind, kActionWait);
  // Playing well, it leaves the other shooter's side.
  SetDifficulty(3);
  AIStackAction(battle(), 0);
  ASSERT_EQ(battle().action.kind, kActionMove);
  EXPECT_FALSE(battle().IsBeyondPlacementZone(0, battle().action.b));
  EXPECT_GT(GetHexDistance(battle().action.b, 87), 1);
}

}  // namespace

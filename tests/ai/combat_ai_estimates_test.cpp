// The combat AI's yardstick on small fields: the rounds estimate, the
// value of damage and fight values, the kill-count flag, retaliation at
// difficulty 0, the retaliation-use value, the turn order keys, the
// towers' target, the hex value map and the strike-hex search.
#include "game/ai/combat/combat_ai_context.h"
#include "game/ai/combat/hex_values.h"
#include "game/ai/combat/stack_actions.h"
#include "tests/ai/combat_ai_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using combat_ai_testing::CombatAIField;
using combat_ai_testing::creatureSpec;

// Each pair of neighbouring rows brackets one step of the ratio: 260 to 100 still gives 1 round
// and 259 gives 2, 190 gives 2 and 189 gives 3, and so on down to 113 and 112. A side worth 0
// gives 1 round, even against another 0.
TEST(CombatAIRounds, FollowTheRatioOfTheFightingValues) {
  const struct {
    int high, low, rounds;
  } cases[] = {{0, 0, 1},     {500, 0, 1},   {100, 100, 7}, {500, 100, 1}, {260, 100, 1}, {259, 100, 2},
               {190, 100, 2}, {189, 100, 3}, {150, 100, 3}, {149, 100, 4}, {131, 100, 4}, {130, 100, 5},
               {120, 100, 5}, {119, 100, 6}, {113, 100, 6}, {112, 100, 7}};
  for (const auto& c : cases) {
    EXPECT_EQ(AIEstimateRounds(c.high, c.low), c.rounds) << c.high << " / " << c.low;
    // The estimate takes the larger value over the smaller whichever comes first, so swapping the
    // arguments must not change it.
    EXPECT_EQ(AIEstimateRounds(c.low, c.high), c.rounds) << c.low << " / " << c.high;
  }
}

// A creature of fight value 100 with 10 hit points is worth 10 a point. With 6 wounds on the top
// creature a blow of 5 makes 11 and kills it, so the old wounds are credited too: 11 x 10 = 110.
// With 4 wounds the sum is 9, nobody dies, and the blow earns its own 5 x 10 = 50. The last flag
// raises the first result tenfold, to 1100.
TEST_F(CombatAIField, ValueOfDamageCreditsTheWoundedTopCreature) {
  combatStack& stack = put(1, 0, 93, {.fightValue = 100});
  const struct {
    int damageOnTop, damage;
    bool fixed;
    int value;
  } cases[] = {{6, 5, false, 110}, {4, 5, false, 50}, {0, 10, true, 1000}, {0, 20, true, 2000}, {6, 5, true, 1100}};
  for (const auto& c : cases) {
    stack.damageOnTop = c.damageOnTop;
    // Baselines equal to the stack's own bonuses: fight value = creature
    // value.
    const int a = stack.GetAttackBonus(nullptr, false);
    const int d = stack.GetDefenseBonus();
    EXPECT_EQ(stack.GetValueOfDamage(a, d, false, c.damage, c.fixed), c.value) << c.damageOnTop << " " << c.damage;
  }
}

TEST_F(CombatAIField, FightValueOfANegativeProductIsZero) {
  combatStack& stack = put(1, 0, 93, {.fightValue = 100});
  const int d = stack.GetDefenseBonus();
  EXPECT_DOUBLE_EQ(stack.GetFightValue(stack.GetAttackBonus(nullptr, false), d, false, nullptr), 100.0);
  // An attack 40 below the baseline: 1 + A x 0.05 = -1.
  EXPECT_EQ(stack.GetFightValue(stack.GetAttackBonus(nullptr, false) + 40, d, false, nullptr), 0.0);
  // The army value must stop at 0 as well; a negative one would make a stack of ten count against
  // its own side.
  EXPECT_EQ(stack.GetArmyValue(stack.GetAttackBonus(nullptr, false) + 40, d), 0);
}

// Two creatures against thirty of the same worth put side 0 far behind, which is what turns kill
// counting on. The leading side 1 does not count kills at any of the three difficulties.
TEST_F(CombatAIField, ContextCountsKillsOnlyForASideThatPlaysWell) {
  put(0, 0, 20, {.count = 2});
  put(1, 0, 30, {.count = 30});
  for (const int difficulty : {0, 1, 4}) {
    SetDifficulty(difficulty);
    const combatAIContext weak(battle(), 0);
    EXPECT_EQ(weak.killCount, difficulty > 0) << difficulty;
    EXPECT_FALSE(combatAIContext(battle(), 1).killCount);
    // Thirty to two is a ratio of 15, far past the 2.6 at which the estimate reaches one round.
    EXPECT_EQ(weak.rounds, 1);
  }
  // Difficulty 0 holds back only a computer's side: marked as human, the same weak side counts
  // kills.
  SetDifficulty(0);
  battle().isHuman[0] = 1;
  EXPECT_TRUE(combatAIContext(battle(), 0).killCount);
}

TEST_F(CombatAIField, EqualSidesLastSevenRoundsAndAnEmptySideOne) {
  put(0, 0, 20);
  combatStack& enemy = put(1, 0, 30);
  EXPECT_EQ(combatAIContext(battle(), 0).rounds, 7);
  // A blinded stack still stands on the field but adds nothing to the fighting value. The enemy
  // side then counts as 0, and the estimate drops from 7 rounds to 1.
  enemy.spellDuration[kSpellBlindness] = 1;
  EXPECT_EQ(combatAIContext(battle(), 0).enemyFighting, 0);
  EXPECT_EQ(combatAIContext(battle(), 0).rounds, 1);
}

// The stacks stand side by side on 92 and 93, and the same exchange is valued under different
// rules. The context is built anew after each change of difficulty, because the value follows what
// the context holds.
TEST_F(CombatAIField, RetaliationIsIgnoredAtDifficultyZeroByAComputerSide) {
  combatStack& attacker = put(0, 0, 92);
  combatStack& target = put(1, 0, 93);
  SetDifficulty(0);
  const int easy = AIExchangeValue(combatAIContext(battle(), 0), attacker, target, false, 0);
  SetDifficulty(2);
  const int normal = AIExchangeValue(combatAIContext(battle(), 0), attacker, target, false, 0);
  EXPECT_GT(easy, normal);
  // Without the answer the exchange is worth just the damage.
  const combatAIContext context(battle(), 0);
  // The expected value is rebuilt by hand: the damage of the attacker's full hit points, valued at
  // the context's own baselines. The sides are equal, so kills are not counted and the last flag
  // stays false.
  const int damage = EstimateDamageOfHitPoints(attacker, attacker.GetTotalHitPoints(false), target, false, 0);
  SetDifficulty(0);
  EXPECT_EQ(easy, target.GetValueOfDamage(context.attackBaseline, context.defenceBaseline, false, damage, false));
  // A stack that attacks without retaliation loses nothing either.
  SetDifficulty(2);
  attacker.creature.flags |= kStackNoRetaliation;
  EXPECT_EQ(AIExchangeValue(combatAIContext(battle(), 0), attacker, target, false, 0), easy);
}

// The value lies in the decider drawing the enemy's answer so that the helper can strike freely
// afterwards. That works only if one blow uses up the last retaliation.
TEST_F(CombatAIField, RetaliationUseNeedsExactlyOneRetaliationLeft) {
  combatStack& decider = put(0, 0, 92, {.count = 2});
  combatStack& helper = put(0, 1, 76, {.count = 20});
  combatStack& enemy = put(1, 0, 93, {.count = 20});
  const combatAIContext context(battle(), 0);
  // The helper must be able to reach the enemy, here bit 0 for enemy stack 0, and have no target
  // of its own yet, so whatever it gains comes from this enemy.
  helper.aiReachableMask = 1;
  helper.aiTarget = nullptr;
  helper.aiTargetValue = 0;
  // With 0 left there is no answer to draw; with 2 or 3 the enemy can still answer the helper
  // after the decider's blow.
  for (const int left : {0, 2, 3}) {
    enemy.retaliationsLeft = left;
    EXPECT_EQ(AIRetaliationUseValue(context, decider, enemy), 0) << left;
  }
  enemy.retaliationsLeft = 1;
  EXPECT_GT(AIRetaliationUseValue(context, decider, enemy), 0);
  // The one retaliation is still there, but a stack under stone gaze gives no gain from drawing
  // it.
  enemy.spellDuration[kSpellStoneGaze] = 2;
  EXPECT_EQ(AIRetaliationUseValue(context, decider, enemy), 0);
}

TEST_F(CombatAIField, EqualOrderKeysAlternateFromTheActiveSide) {
  for (const int active : {0, 1}) {
    put(0, 0, 20);
    put(0, 1, 37);
    put(0, 2, 54, {.speed = 7});
    put(1, 0, 30);
    put(1, 1, 47);
    battle().activeSide = active;
    std::vector<combatStack*> order;
    AISortStacksByOrder(battle(), &order);
    ASSERT_EQ(order.size(), 5u);
    // The fastest first, then the speed-5 stacks side by side from the
    // active side, each side in index order.
    EXPECT_EQ(order[0], &battle().stacks[0][2]);
    // Positions 1 to 4 hold the speed-5 stacks; the fast one at position 0 is left out, so the
    // lists show only how ties are broken.
    std::vector<int> sides;
    std::vector<int> indexes;
    for (size_t i = 1; i < order.size(); ++i) {
      sides.push_back(order[i]->side);
      indexes.push_back(order[i]->index);
    }
    // After the side-0 stack at the top the other side is due.
    EXPECT_EQ(sides, (std::vector<int>{1, 0, 1, 0})) << active;
    EXPECT_EQ(indexes, (std::vector<int>{0, 0, 1, 1})) << active;
    // Ranks run against the order: with five stacks the first to act gets 5 and the last gets 1.
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i]->aiRank, static_cast<int>(order.size() - i));
  }
  // Without a faster stack the active side leads.
  battle().stacks[0][2].count = 0;
  for (const int active : {0, 1}) {
    battle().activeSide = active;
    std::vector<combatStack*> order;
    AISortStacksByOrder(battle(), &order);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0]->side, active);
    EXPECT_EQ(order[1]->side, 1 - active);
    EXPECT_EQ(order[2]->side, active);
  }
}

TEST_F(CombatAIField, ATowerFacingStacksWorthNothingPicksTheLast) {
  put(0, 0, 20);
  put(0, 1, 37);
  put(0, 2, 54);
  // With nothing to gain from any stack all three tie at zero, and the tie goes to the highest
  // index, 2, not to "no target".
  EXPECT_EQ(AIChooseTarget(battle(), 0, 10, 0), 2);
  // A real shot goes to the stack it hurts most: the side far behind
  // counts the creatures it kills.
  put(0, 1, 37, {.hitPoints = 5});
  // Equal damage kills twice as many creatures of 5 hit points as of 10, so stack 1 now beats the
  // later stack 2.
  EXPECT_EQ(AIChooseTarget(battle(), 0, 10, 30), 1);
  // Side 1 has no stacks, and -1 says there is nothing to shoot at.
  EXPECT_EQ(AIChooseTarget(battle(), 1, 10, 30), -1);
}

TEST_F(CombatAIField, ASimulatedRoundPromisesTheStrikesAndTheirAnswers) {
  put(0, 0, 92, {.speed = 7});
  combatStack& target = put(1, 0, 93, {.speed = 4});
  combatStack& far = put(1, 1, 140, {.speed = 4});
  combatStack& attacker = battle().stacks[0][0];
  battle().activeSide = 0;
  AISimulateRound(battle(), 0, false);
  EXPECT_GT(target.pendingDamage, 0);
  EXPECT_GT(attacker.pendingDamage, 0) << "the answer";
  // The side's only stack spends its strike on the neighbour, so the second enemy is promised
  // nothing.
  EXPECT_EQ(far.pendingDamage, 0);
  const int oneSide = attacker.pendingDamage;
  // With both sides the target strikes back in its own turn too.
  AISimulateRound(battle(), 0, true);
  EXPECT_GT(attacker.pendingDamage, oneSide);
  // The promise never exceeds what the stack has: ten creatures of 10 hit points can lose at most
  // 100.
  EXPECT_LE(attacker.pendingDamage, attacker.GetTotalHitPoints(false));
  EXPECT_EQ(battle().action.kind, kActionNone) << "the pending action is left as it was";
}

// The shield returns a fifth of the blow, but only of the part that the last argument allows: 50
// against 100 gives 50 / 5 = 10, while 50 against 20 counts as 20 and gives 4.
TEST_F(CombatAIField, FireShieldAnswersAShareOfTheBlow) {
  combatStack& attacker = put(0, 0, 92);
  combatStack& target = put(1, 0, 93);
  EXPECT_EQ(EstimateFireShieldDamage(battle(), 50, attacker, target, 100), 0);
  target.creatureType = 53;
  EXPECT_EQ(EstimateFireShieldDamage(battle(), 50, attacker, target, 100), 10);
  EXPECT_EQ(EstimateFireShieldDamage(battle(), 50, attacker, target, 20), 4);
  // The attacker's flag cancels the answer although the target still has its shield.
  attacker.creature.flags |= kStackIgnoresFireShield;
  EXPECT_EQ(EstimateFireShieldDamage(battle(), 50, attacker, target, 100), 0);
}

TEST_F(CombatAIField, HexValueMapIsZeroAtDifficultyZeroAndNeverBelowTheFloor) {
  combatStack& stack = put(0, 0, 87, {.count = 3});
  put(0, 1, 121);
  put(1, 0, 93, {.count = 40});
  put(1, 1, 59, {.flags = kStackBreath, .count = 40});
  put(1, 2, 150, {.shots = 5, .flags = kStackShoots | kStackAreaShot});
  for (const int difficulty : {0, 2}) {
    SetDifficulty(difficulty);
    const combatAIContext context(battle(), 0);
    hexValueMap map;
    uint32_t mask = 0;
    // Both parts are off at difficulty 0 and on at difficulty 2, so one field serves the empty map
    // and the full one.
    AIBuildHexValueMap(battle(), stack, map, &mask, context,
                       hexValueParts{AISidePlaysAbove(battle(), 0, 0), AISidePlaysAbove(battle(), 0, 1)});
    const int32_t floor = AIHexValueFloor(stack, context);
    EXPECT_LT(floor, 0);
    // The lowest hex is enough to check both ends: 0 means no hex is penalised, and a value at or
    // above the floor means none is penalised too far.
    const int32_t lowest = *std::min_element(std::begin(map), std::end(map));
    if (difficulty == 0) {
      EXPECT_EQ(lowest, 0);
      EXPECT_EQ(mask, 0u);
    } else {
      EXPECT_LT(lowest, 0);
      EXPECT_GE(lowest, floor);
      // Bit 2 stands for enemy stack 2, the one with shots.
      EXPECT_TRUE(mask & 4u) << "the shooter threatens";
    }
  }
}

// From 93 the enemy at speed 5 already reaches the own stack on 91. It is recorded in the mask as
// bit 0 but lowers no hex.
TEST_F(CombatAIField, AWalkerThatAlreadyReachesAnOwnStackAddsNothing) {
  combatStack& stack = put(0, 0, 20, {.count = 3});
  put(0, 1, 91);
  put(1, 0, 93, {.count = 40});
  const combatAIContext context(battle(), 0);
  hexValueMap map;
  uint32_t mask = 0;
  AIBuildHexValueMap(battle(), stack, map, &mask, context, hexValueParts{true, false});
  EXPECT_EQ(*std::min_element(std::begin(map), std::end(map)), 0);
  EXPECT_EQ(mask, 1u);
  // Moved away from the own stack, it threatens the hexes it reaches.
  battle().RemoveStackFromHexes(battle().stacks[1][0]);
  battle().stacks[1][0].hex = 99;
  battle().PlaceStackOnHexes(battle().stacks[1][0], 99);
  AIBuildHexValueMap(battle(), stack, map, &mask, context, hexValueParts{true, false});
  EXPECT_LT(*std::min_element(std::begin(map), std::end(map)), 0);
  // The same variable held 1 before, so the map builder must start the mask afresh.
  EXPECT_EQ(mask, 0u);
}

TEST_F(CombatAIField, ChargersStrikeFromTheFartherOfEqualHexes) {
  const int targetHex = 93;
  put(1, 0, targetHex);
  int distances[2] = {};
  int farthest = 0;
  int nearest = 1000;
  for (const int type : {1, kCreatureChargerA}) {
    combatStack& attacker = put(0, 0, 87, {.speed = 12, .type = type});
    // The reach has to be marked first: the loop below reads the reachable flags and path
    // distances it leaves on the hexes.
    AIMarkReach(attacker, 127);
    for (int d = 0; d < 6; ++d) {
      const int cell = GetNeighbourHex(targetHex, d);
      // The check for a hex off the field must come first, since a negative cell would index
      // outside the array.
      if (cell < 0 || !battle().hexes[cell].reachable) continue;
      farthest = std::max(farthest, AIPathDistance(cell));
      nearest = std::min(nearest, AIPathDistance(cell));
    }
    const combatAIContext context(battle(), 0);
    strikeHexSearch search(attacker, battle().stacks[1][0], nullptr, context);
    ASSERT_TRUE(search.Search());
    EXPECT_EQ(search.bestTurns, 1);
    distances[type == 1 ? 0 : 1] = search.bestDistance;
    // The attacker leaves the field so that the second type starts from the same position and the
    // distances compare.
    battle().RemoveStackFromHexes(attacker);
  }
  // If all reachable neighbours were equally far, the last two checks could not tell a charger
  // from a walker.
  EXPECT_LT(nearest, farthest);
  EXPECT_EQ(distances[0], nearest);
  EXPECT_EQ(distances[1], farthest);
}

}  // namespace

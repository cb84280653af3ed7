// The abilities and the moves beside the attack on small fields: raising
// only where an own stack lies dead, the caster's skip draw, the guard
// beside a shooter, the step to safety, the approach on a two-hex target
// at the edge, the besieged side holding its walls, and what a caster's
// spell is worth on one stack or on the whole side.
#include "game/ai/combat/ai_abilities.h"
#include "game/ai/combat/ai_moves.h"
#include "game/ai/combat/ai_spellcaster.h"
#include "game/ai/combat/combat_ai_context.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/spell_table.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "tests/ai/combat_ai_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using combat_ai_testing::CombatAIField;
using combat_ai_testing::creatureSpec;

class AbilityField : public CombatAIField {
 protected:
  AbilityField() {
    savedPreferences_ = gPreferences;
    gPreferences.quickCombat = 1;
    savedCreatures_ = gCreatureTraits;
    savedSpells_ = gSpellTraits;
    battle().BuildNeighbourTable();
  }
  ~AbilityField() override {
    gPreferences = savedPreferences_;
    gCreatureTraits = savedCreatures_;
    gSpellTraits = savedSpells_;
  }

  // A stack of the creature type, living, with its ability uses.
  combatStack& creature(int side, int index, int hex, int type, int count = 10, int uses = 2) {
    combatStack& stack = put(side, index, hex, {.flags = kStackLiving, .type = type, .count = count});
    stack.baseHitPoints = stack.creature.hitPoints;
    stack.creature.shots = uses;
    gCreatureTraits[static_cast<size_t>(type)].flags = kStackLiving;
    return stack;
  }
  // How many draws the spell evaluator of the side makes on this field:
  // its round simulation weighs each stack's candidates.
  uint64_t evaluatorDraws(int side) {
    const uint64_t before = RandomDrawCount();
    { const type_AI_spellcaster evaluator(battle(), side, true); }
    return RandomDrawCount() - before;
  }
  // Seeds the generator so that its draw of 1-100 after the given number
  // of draws is at most (or above) the limit; answers the seed.
  static int seedWithDrawAfter(uint64_t drawsBefore, int limit, bool atMost) {
    for (int seed = 1;; ++seed) {
      SeedRandom(seed);
      for (uint64_t i = 0; i < drawsBefore; ++i) RandomInRange(1, 100);
      if ((RandomInRange(1, 100) <= limit) == atMost) {
        SeedRandom(seed);
        return seed;
      }
    }
  }

 private:
  preferences savedPreferences_;
  std::array<creatureTraits, kCreatureCount> savedCreatures_;
  std::array<spellTraits, kSpellTraitCount> savedSpells_;
};

TEST_F(AbilityField, ADemonRaiserActsOnlyWhereAnOwnStackLiesDead) {
  gCreatureTraits[48].hitPoints = 35;
  gCreatureTraits[48].fightValue = 300;
  combatStack& raiser = creature(0, 0, 52, 51);
  creature(0, 1, 54, 6);
  creature(1, 0, 98, 6);
  activate(raiser);
  const combatAIContext context(battle(), 0);
  int best = 0;
  EXPECT_FALSE(AIUseAbility(battle(), raiser, &best, context));
  EXPECT_EQ(best, 0);
  // An enemy lying dead is no candidate either.
  battle().stacks[1][0].Die();
  EXPECT_FALSE(AIUseAbility(battle(), raiser, &best, context));
  // An own stack lies dead on its hex: the demons rise there.
  battle().stacks[0][1].Die();
  ASSERT_TRUE(AIUseAbility(battle(), raiser, &best, context));
  EXPECT_EQ(battle().action.kind, kActionSpecialAbility);
  EXPECT_EQ(battle().action.b, 54);
  EXPECT_GT(best, 0);
  // Not when something else is worth more, nor without uses left.
  int better = best + 1;
  EXPECT_FALSE(AIUseAbility(battle(), raiser, &better, context));
  raiser.creature.shots = 0;
  int none = 0;
  EXPECT_FALSE(AIUseAbility(battle(), raiser, &none, context));
}

TEST_F(AbilityField, ACasterWithSomethingElseToDoSkipsOnThirtyInAHundred) {
  combatStack& ogre = creature(0, 0, 52, 91);
  creature(0, 1, 54, 6);
  creature(1, 0, 98, 6);
  activate(ogre);
  const combatAIContext context(battle(), 0);
  // The evaluator is made before the skip draw, whatever follows.
  const uint64_t made = evaluatorDraws(0);
  // Draws of 30 or less skip the ability.
  const int skip = seedWithDrawAfter(made, 30, true);
  int best = -5;
  EXPECT_FALSE(AIUseAbility(battle(), ogre, &best, context));
  EXPECT_EQ(best, -5);
  // Above 30 the ability is weighed against the incoming value.
  const int weigh = seedWithDrawAfter(made, 30, false);
  best = -5;
  EXPECT_TRUE(AIUseAbility(battle(), ogre, &best, context));
  EXPECT_EQ(battle().action.kind, kActionSpecialAbility);
  EXPECT_NE(skip, weigh);
  // With an incoming value of 0 nothing more is drawn than the evaluator's.
  const uint64_t again = evaluatorDraws(0);
  const uint64_t before = RandomDrawCount();
  best = 0;
  AIUseAbility(battle(), ogre, &best, context);
  EXPECT_EQ(RandomDrawCount() - before, again);
  best = -5;
  const uint64_t skipping = RandomDrawCount();
  AIUseAbility(battle(), ogre, &best, context);
  EXPECT_EQ(RandomDrawCount() - skipping, again + 1);
}

TEST_F(AbilityField, AStackOnTheBestGuardCellDefends) {
  // A shooter facing right with a guard already on its right.
  combatStack& archer = put(0, 1, 52, {.shots = 10, .flags = kStackShoots});
  const int front = GetNeighbourHex(52, kDirectionRight);
  combatStack& guard = put(0, 0, front, {.speed = 4});
  put(1, 0, 98, {.speed = 0});
  activate(guard);
  const combatAIContext context(battle(), 0);
  ASSERT_TRUE(AIGuardShooter(battle(), guard, context));
  EXPECT_EQ(battle().action.kind, kActionDefend);
  // From further away it walks to the cell in the shooter's facing.
  battle().RemoveStackFromHexes(guard);
  combatStack& walker = put(0, 0, 52 - 2 * 17, {.speed = 4});
  activate(walker);
  ASSERT_TRUE(AIGuardShooter(battle(), walker, combatAIContext(battle(), 0)));
  ASSERT_EQ(battle().action.kind, kActionMove);
  EXPECT_EQ(battle().action.b, front);
  // A shooter that fights as well in melee needs no guard.
  archer.creature.flags |= kStackFullMelee;
  EXPECT_FALSE(AIGuardShooter(battle(), walker, combatAIContext(battle(), 0)));
}

TEST_F(AbilityField, OnlyADangerousHexIsLeftForSafety) {
  combatStack& walker = put(0, 0, 87, {.speed = 3});
  put(1, 0, 98, {.speed = 0});
  activate(walker);
  int32_t values[kBattleHexes];
  // Not negative: it stays, whatever is better elsewhere.
  for (int hex = 0; hex < kBattleHexes; ++hex) values[hex] = hex == 87 ? 0 : 50;
  EXPECT_FALSE(AIMoveToSafety(battle(), walker, values));
  // Negative: the safest hex within its speed.
  for (int hex = 0; hex < kBattleHexes; ++hex) values[hex] = -100 + GetHexDistance(hex, 87);
  values[87] = -100;
  ASSERT_TRUE(AIMoveToSafety(battle(), walker, values));
  EXPECT_EQ(battle().action.kind, kActionMove);
  EXPECT_EQ(GetHexDistance(battle().action.b, 87), 3);
  // An easy computer side and a bound stack stay.
  SetDifficulty(1);
  EXPECT_FALSE(AIMoveToSafety(battle(), walker, values));
  battle().isHuman[0] = 1;
  EXPECT_TRUE(AIMoveToSafety(battle(), walker, values));
  walker.spellDuration[kSpellBindingRoots] = 2;
  EXPECT_FALSE(AIMoveToSafety(battle(), walker, values));
}

TEST_F(AbilityField, ATwoHexTargetAtTheEdgeIsApproachedThroughItsSecondHex) {
  // The target stands in column 16 facing left: its second cell is in
  // column 15.
  combatStack& target = put(1, 0, 2 * 17 + 16, {.speed = 0, .flags = kStackTwoHex});
  ASSERT_EQ(target.GetSecondHex(), 2 * 17 + 15);
  combatStack& berserk = put(0, 0, 2 * 17 + 10, {.speed = 8});
  activate(berserk);
  ASSERT_EQ(AIApproachAndAttack(battle(), berserk, target), kActionMoveAndMelee);
  EXPECT_EQ(battle().action.b, target.hex);
  EXPECT_EQ(berserk.targetSide, 1);
  EXPECT_EQ(berserk.targetIndex, 0);
  // The strike hex borders the second cell (column 15), not only the hex.
  EXPECT_TRUE(battle().AreHexesAdjacent(battle().action.a, target.GetSecondHex()));
  // Too slow to reach it this turn: it walks towards it; an own target
  // marks the side's hero.
  berserk.creature.speed = 1;
  EXPECT_EQ(AIApproachAndAttack(battle(), berserk, target), kActionMove);
  combatStack& friendStack = put(0, 1, 5 * 17 + 2, {.speed = 0});
  battle().roundFlags[0][0] = 0;
  AIApproachAndAttack(battle(), berserk, friendStack);
  EXPECT_EQ(battle().roundFlags[0][0], 1);
}

TEST_F(AbilityField, ABesiegedSideHoldsItsWallsOnlyWhenEveryBreachIsItsOwn) {
  battle().fortLevel = 1;
  for (const int piece : {6, 8, 9, 10, 12}) battle().wallHitPoints[piece] = 2;
  // The defenders shoot from behind the walls; the attackers walk.
  put(1, 0, 4 * 17 + 15, {.shots = 20, .flags = kStackShoots, .count = 50});
  put(1, 1, 6 * 17 + 15, {.count = 5});
  put(0, 0, 4 * 17 + 1, {.count = 5});
  const combatAIContext context(battle(), 1);
  EXPECT_TRUE(AIHoldInsideWalls(battle(), context));
  // The attacker never holds, nor outside a siege.
  EXPECT_FALSE(AIHoldInsideWalls(battle(), combatAIContext(battle(), 0)));
  // A defender standing outside the walls.
  put(1, 2, 6 * 17 + 4, {.count = 1});
  EXPECT_FALSE(AIHoldInsideWalls(battle(), context));
  battle().RemoveStackFromHexes(battle().stacks[1][2]);
  battle().stacks[1][2].count = 0;
  EXPECT_TRUE(AIHoldInsideWalls(battle(), context));
  // A fallen wall whose breach the defenders cannot step into.
  battle().wallHitPoints[8] = 0;
  EXPECT_TRUE(AIHoldInsideWalls(battle(), context));
  battle().hexes[gWallHexByRow[4]].features |= kHexBlocked;
  EXPECT_FALSE(AIHoldInsideWalls(battle(), context));
  battle().hexes[gWallHexByRow[4]].features &= ~kHexBlocked;
  battle().fortLevel = 0;
  EXPECT_FALSE(AIHoldInsideWalls(battle(), context));
}

TEST_F(AbilityField, ACastersSpellIsWorthItsRuleOnTheStackOrTheWholeSide) {
  constexpr int kMirth = 49;      // one stack below the expert level, the side at it
  constexpr int kTailwind = 53;   // the same
  constexpr int kSlayer = 55;     // one stack at every level
  constexpr int kPower = 6;
  constexpr int kDuration = 6;
  for (const int spell : {kMirth, kTailwind, kSlayer}) {
    spellTraits& traits = gSpellTraits[static_cast<size_t>(spell)];
    traits.power = 0;
    for (int level = 0; level < kSpellSchoolLevels; ++level) traits.effect[level] = level < 2 ? 1 : 2;
  }
  combatStack& ogre = creature(0, 0, 52, 91);
  combatStack& big = creature(0, 1, 54, 6, 30);
  combatStack& merry = creature(0, 2, 56, 6, 5);
  creature(1, 0, 98, 6);
  creature(1, 1, 100, 6, 40);
  activate(ogre);
  // Already merry: no part of the side's worth of mirth, but still valued
  // as the one stack a spell aims at.
  merry.spellDuration[kMirth] = 3;

  const struct {
    const char* what;
    int spell;
    int level;
    combatStack* target;
    bool wholeSide;
  } cases[] = {
      {"mirth on the big stack below the expert level", kMirth, 2, &big, false},
      {"mirth on the merry stack below the expert level", kMirth, 2, &merry, false},
      {"mirth at the expert level, whatever the target", kMirth, 3, &big, true},
      {"the same, aimed at the caster itself", kMirth, 3, &ogre, true},
      {"tailwind on one stack", kTailwind, 1, &big, false},
      {"tailwind on the whole side", kTailwind, 3, &merry, true},
      {"slayer, one stack at the expert level too", kSlayer, 3, &big, false},
  };
  for (const auto& each : cases) {
    type_AI_spellcaster evaluator(battle(), 0, true);
    const int64_t worth = AIAbilitySpellValue(evaluator, each.spell, *each.target, each.level);
    // The rules on a fresh evaluator of the same battle, with a creature's
    // power and duration.
    type_AI_spellcaster fresh(battle(), 0, true);
    int64_t expected = 0;
    if (each.wholeSide) {
      for (const combatStack& stack : battle().stacks[0]) {
        if (!stack.IsInBattle() || stack.HasSpell(each.spell) || fresh.Chance(each.spell, stack) <= 0) continue;
        expected += AISpellRuleValue(fresh, stack, each.spell, each.level, kPower, kDuration, true);
      }
    } else {
      expected = AISpellRuleValue(fresh, *each.target, each.spell, each.level, kPower, kDuration, true);
    }
    EXPECT_EQ(worth, expected) << each.what;
  }

  // The numbers behind the table: mirth is worth something on each stack,
  // the side's worth leaves out the merry one and holds both others, and
  // the enemy's stacks count for nothing.
  type_AI_spellcaster evaluator(battle(), 0, true);
  const int onBig = AISpellRuleValue(evaluator, big, kMirth, 3, kPower, kDuration, true);
  const int onOgre = AISpellRuleValue(evaluator, ogre, kMirth, 3, kPower, kDuration, true);
  ASSERT_GT(onBig, 0);
  ASSERT_GT(onOgre, 0);
  EXPECT_GT(AISpellRuleValue(evaluator, merry, kMirth, 3, kPower, kDuration, true), 0);
  EXPECT_EQ(AIAbilitySpellValue(evaluator, kMirth, big, 3), onBig + onOgre);
  // A longer spell is worth more while the battle lasts longer than it.
  if (evaluator.context.rounds > 2) {
    EXPECT_GT(AIAbilitySpellValue(evaluator, kMirth, big, 2),
              AISpellRuleValue(evaluator, big, kMirth, 2, 2, 2, true));
  }
}

}  // namespace

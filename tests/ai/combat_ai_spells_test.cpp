// The computer hero's spells in battle on small fields: the weight of the
// spell points, what a won battle and giving up leave to cast, the
// low-level artifact, the buffs that wait for a later stack, tailwind at
// once, area damage that costs the own side too much, the value rules
// that are worth nothing, the share an effect covers, the divisions by
// nothing, the threats of stack 20, one seed's same choice twice, when a
// human's side casts, and the enemy hero's area spells as a threat.
#include "game/ai/combat/ai_spellcaster.h"
#include "game/ai/combat/combat_ai_context.h"
#include "game/ai/hero_values.h"
#include "game/combat/spells/spell_effects.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/state/computer_player.h"
#include "tests/ai/combat_ai_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using combat_ai_testing::CombatAIField;
using combat_ai_testing::creatureSpec;

constexpr int kBolt = 15;
constexpr int kFrostRing = 20;
constexpr int kAirShield = 28;
constexpr int kResurrect = 38;
constexpr int kAnimateDead = 39;
constexpr int kBless = 41;
constexpr int kCurse = 42;
constexpr int kMirth = 49;
constexpr int kTailwind = 53;
constexpr int kLowSpellsArtifact = 83;
constexpr int kEarthquake = 14;
constexpr int kTeleport = 63;
constexpr int kSummonFirst = 66;
constexpr creatureSpec kArcher{.shots = 10, .flags = kStackShoots};

// A computer player whose side always gives up.
struct givingUpPlayer : computerPlayer {
  bool ConsiderRetreat(combatManager&) override { return true; }
};

class CombatAISpells : public CombatAIField {
 protected:
  CombatAISpells() : savedSpells_(gSpellTraits), savedPreferences_(gPreferences) {
    // Every battle spell a level-1 spell of one school costing 5, with an
    // effect of 10 a point of power and 10-40 by school level.
    for (int spell = 10; spell < kSpellTraitCount; ++spell) {
      spellTraits& traits = gSpellTraits[static_cast<size_t>(spell)];
      traits.level = 1;
      traits.schools = kSchoolBit1;
      traits.power = 10;
      for (int level = 0; level < kSpellSchoolLevels; ++level) {
        traits.cost[level] = 5;
        traits.effect[level] = 10 * (level + 1);
      }
    }
    own.id = 1;
    own.doll[hero::kSpellBookSlot].id = 0;
    own.spellPoints = 100;
    enemy.id = 2;
    battle().heroes[0] = &own;
    battle().heroes[1] = &enemy;
    battle().spellPower[0] = 2;
    battle().spellPower[1] = 2;
    gPreferences.quickCombat = 0;
  }
  ~CombatAISpells() override {
    battle().heroes[0] = battle().heroes[1] = nullptr;
    gSpellTraits = savedSpells_;
    gPreferences = savedPreferences_;
  }

  // The hero knows only these spells.
  void know(std::initializer_list<int> spells) {
    for (uint8_t& known : own.castable) known = 0;
    for (const int spell : spells) own.castable[spell] = 1;
  }
  // The casting step for the active stack's side; the spell stored or -1.
  int cast() {
    battle().action.Clear();
    return AICastSpell(battle()) && battle().action.kind == kActionHeroSpell ? battle().action.a : -1;
  }
  // One candidate valued by a fresh evaluator of side 0.
  AISpellChoice value(int spell, int level = 0, int power = 2, int duration = 2) {
    type_AI_spellcaster caster(battle(), 0, false);
    AISpellChoice choice;
    choice.spell = spell;
    choice.schoolLevel = level;
    choice.power = power;
    choice.duration = duration;
    caster.ValueSpell(choice);
    return choice;
  }

  hero own;
  hero enemy;

 private:
  std::array<spellTraits, kSpellTraitCount> savedSpells_;
  preferences savedPreferences_;
};

TEST(CombatAISpellWeights, SpellPointsWeighTheValueByTheCastsLeft) {
  const struct {
    int value, spellPoints, cost, expected;
  } cases[] = {
      {100, 70, 10, 250},                                     // seven casts or more: 5 / 2
      {100, 700, 10, 250},                                    //
      {100, 65, 10, static_cast<int>(std::sqrt(6.0) * 100)},  // 6.5 casts count as 6
      {100, 10, 10, 100},                                     // one cast
      {101, 29, 10, static_cast<int>(std::sqrt(2.0) * 101)},  //
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AIWeighBySpellPoints(c.value, c.spellPoints, c.cost), c.expected) << c.spellPoints << "/" << c.cost;
  }
}

TEST_F(CombatAISpells, AreaDamageMustCostTheEnemyTheLargerShare) {
  // The net value of damage costing the own side own and the enemy enemy,
  // with the sides worth 1000 and 4000.
  combatAIContext context(battle(), 0);
  context.ownValue = 1000;
  context.enemyValue = 4000;
  const struct {
    int own, enemy, expected;
  } cases[] = {
      {0, 500, 500},      // nothing of the own side
      {100, 500, 400},    // a tenth of the own side against an eighth of the enemy's
      {100, 400, 0},      // a tenth against a tenth
      {100, 300, 0},      // a tenth against less
      {600, 500, 0},      // more lost than taken
      {0, 0, 0},          // nothing taken
      {1000, 3000, 0},    // the whole own side
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AINetDamageValue(context, c.own, c.enemy), c.expected) << c.own << " " << c.enemy;
  }
  // On the field: an enemy stack ringed by small own stacks is never hit
  // alone, and every hit costs the ring more than it costs the enemy.
  know({kFrostRing});
  const int centre = 93;
  for (int d = 0; d < 6; ++d) put(0, d, GetNeighbourHex(centre, d), {.count = 1});
  put(1, 0, centre, {.hitPoints = 100, .count = 200});
  activate(battle().stacks[0][0]);
  EXPECT_EQ(value(kFrostRing).value, 0);
  EXPECT_EQ(cast(), -1);
  // Without the ring the enemy can be hit alone.
  for (int d = 1; d < 6; ++d) {
    battle().RemoveStackFromHexes(battle().stacks[0][d]);
    battle().stacks[0][d].count = 0;
  }
  battle().RemoveStackFromHexes(battle().stacks[0][0]);
  put(0, 0, 86, {.count = 1});
  const AISpellChoice open = value(kFrostRing);
  EXPECT_GT(open.value, 0);
  EXPECT_EQ(open.castNow, 1);
  EXPECT_EQ(cast(), kFrostRing);
}

TEST_F(CombatAISpells, AWonBattleOnlyRaises) {
  // Advanced in the school: the raised creatures stay.
  for (int skill = 14; skill <= 17; ++skill) own.skillLevel[skill] = 2;
  know({kMirth});
  combatStack& active = put(0, 0, 86, {.count = 20});
  combatStack& worn = put(0, 1, 103, {.flags = kStackLiving | kStackNoMorale, .count = 5});
  worn.initialCount = 10;
  combatStack& enemyStack = put(1, 0, 100);
  activate(active);
  EXPECT_EQ(cast(), kMirth);
  // The enemy has nothing left: mirth is no longer tried, raising is.
  battle().RemoveStackFromHexes(enemyStack);
  enemyStack.count = 0;
  EXPECT_EQ(cast(), -1);
  know({kMirth, kResurrect});
  EXPECT_EQ(cast(), kResurrect);
  EXPECT_EQ(battle().action.b, worn.hex);
}

TEST_F(CombatAISpells, AHeroGivingUpCastsOnlyDamage) {
  combatStack& active = put(0, 0, 86, {.count = 20});
  put(1, 0, 100, {.count = 20});
  activate(active);
  know({kMirth});
  ASSERT_EQ(cast(), kMirth);
  givingUpPlayer quitter;
  computerPlayer& installed = ComputerPlayer();
  SetComputerPlayer(&quitter);
  EXPECT_EQ(cast(), -1);
  know({kMirth, kBolt});
  EXPECT_EQ(cast(), kBolt);
  EXPECT_EQ(battle().action.b, 100);
  SetComputerPlayer(&installed);
}

TEST_F(CombatAISpells, TheLowSpellArtifactOnEitherHeroStopsSpellsAboveLevelTwo) {
  combatStack& active = put(0, 0, 86, {.count = 20});
  put(1, 0, 100, {.count = 20});
  activate(active);
  know({kBolt});
  gSpellTraits[kBolt].level = 3;
  EXPECT_EQ(cast(), kBolt);
  for (hero* wearer : {&own, &enemy}) {
    wearer->doll[1].id = kLowSpellsArtifact;
    EXPECT_EQ(cast(), -1) << wearer->id;
    wearer->doll[1].id = -1;
  }
  gSpellTraits[kBolt].level = 2;
  enemy.doll[1].id = kLowSpellsArtifact;
  EXPECT_EQ(cast(), kBolt);
}

TEST_F(CombatAISpells, ABuffForAnotherStackWaitsForThatStacksTurn) {
  // Mirth does nothing for the active stack; the other stack gains.
  combatStack& active = put(0, 0, 86, {.flags = kStackNoMorale, .count = 20});
  combatStack& other = put(0, 1, 103, {.count = 20});
  put(1, 0, 100, {.count = 20});
  activate(active);
  know({kMirth});
  AISpellChoice choice = value(kMirth);
  EXPECT_EQ(choice.target, other.hex);
  EXPECT_GT(choice.value, 0);
  EXPECT_EQ(choice.castNow, 0);
  EXPECT_EQ(cast(), -1);
  // Cast at once when no other stack can act this round any more...
  other.creature.flags |= kStackHadTurn;
  choice = value(kMirth);
  EXPECT_EQ(choice.target, other.hex);
  EXPECT_EQ(choice.castNow, 1);
  other.creature.flags &= ~kStackHadTurn;
  // ...or when the spell is one to cast at once.
  gSpellTraits[kMirth].flags |= 0x2000;
  EXPECT_EQ(value(kMirth).castNow, 1);
  EXPECT_EQ(cast(), kMirth);
  EXPECT_EQ(battle().action.b, other.hex);
}

TEST_F(CombatAISpells, TailwindIsCastAtOnceOnAnyStack) {
  // The active stack stands beside the enemy; the slow one needs three
  // turns and would need one.
  combatStack& active = put(0, 0, 99, {.speed = 5, .count = 20});
  combatStack& slow = put(0, 1, 86, {.speed = 3, .count = 20});
  put(1, 0, 100, {.speed = 1, .count = 20});
  activate(active);
  const AISpellChoice choice = value(kTailwind);
  EXPECT_EQ(choice.target, slow.hex);
  EXPECT_GT(choice.value, 0);
  EXPECT_EQ(choice.castNow, 1);
}

TEST_F(CombatAISpells, FactorSpellsAreWorthNothingAndPrayerOnlyItsSpeed) {
  combatStack& slow = put(0, 0, 86, {.speed = 3, .count = 20});
  combatStack& archer = put(0, 1, 35, kArcher);
  put(1, 0, 100, {.speed = 1, .count = 20});
  put(1, 1, 101, kArcher);
  activate(slow);
  type_AI_spellcaster caster(battle(), 0, false);
  for (const combatStack* stack : {&slow, &archer}) {
    for (const int spell : {43, 44, 46, 55}) {
      EXPECT_EQ(AISpellRuleValue(caster, *stack, spell, 3, 2, 10, true), 0) << spell << " on " << stack->index;
    }
  }
  // Prayer and tailwind have the same effect here.
  const int speed = AISpellRuleValue(caster, slow, kTailwind, 0, 2, 10, true);
  EXPECT_GT(speed, 0);
  EXPECT_EQ(AISpellRuleValue(caster, slow, 48, 0, 2, 10, true), speed);
}

TEST_F(CombatAISpells, ProtectionIsWorthNothingWhereNoCreatureWouldBeLost) {
  combatStack& guarded = put(0, 0, 86, {.hitPoints = 1000, .count = 5});
  put(1, 0, 101, {.minDamage = 1, .maxDamage = 1, .shots = 10, .flags = kStackShoots, .count = 1});
  activate(guarded);
  {
    type_AI_spellcaster caster(battle(), 0, false);
    EXPECT_EQ(AISpellRuleValue(caster, guarded, kAirShield, 0, 2, 10, true), 0);
  }
  // Creatures of 10 hit points against the same arrows can die.
  guarded.creature.hitPoints = 10;
  battle().stacks[1][0].count = 5;
  battle().stacks[1][0].initialCount = 5;
  type_AI_spellcaster caster(battle(), 0, false);
  EXPECT_GT(AISpellRuleValue(caster, guarded, kAirShield, 0, 2, 10, true), 0);
}

TEST_F(CombatAISpells, AnEffectCoveringTheBattleLosesARoundsShareOnceTheStackActed) {
  combatStack& stack = put(0, 0, 86, {.count = 100});
  put(1, 0, 100, {.count = 100});
  activate(stack);
  type_AI_spellcaster caster(battle(), 0, false);
  const int army = stack.GetArmyValue(caster.context.attackBaseline, caster.context.defenceBaseline);
  const int rounds = caster.context.rounds;
  const double step = AIMoraleStepValue(0, 10);
  ASSERT_GT(step, 0);
  // A duration longer than the rounds left covers them all.
  EXPECT_EQ(AISpellRuleValue(caster, stack, kMirth, 0, 2, rounds + 3, true), static_cast<int>(army * 1.0 * step));
  stack.creature.flags |= kStackHadTurn;
  EXPECT_EQ(AISpellRuleValue(caster, stack, kMirth, 0, 2, rounds + 3, true),
            static_cast<int>(army * (1.0 - 1.0 / rounds) * step));
}

TEST_F(CombatAISpells, DivisionsByNothingAreWorthNothing) {
  // No damage to bless or curse, no blows to shield from, no hit points
  // to raise.
  combatStack& harmless = put(0, 0, 86, {.minDamage = 0, .maxDamage = 0, .count = 20});
  combatStack& enemyHarmless = put(1, 0, 87, {.minDamage = 0, .maxDamage = 0, .count = 20});
  combatStack& ghost = put(0, 1, 120, {.hitPoints = 0, .flags = kStackUndead, .count = 2});
  ghost.initialCount = 10;
  activate(harmless);
  type_AI_spellcaster caster(battle(), 0, false);
  caster.threatMask = ~0u;
  EXPECT_EQ(AISpellRuleValue(caster, harmless, kBless, 0, 2, 10, true), 0);
  EXPECT_EQ(AISpellRuleValue(caster, enemyHarmless, kCurse, 0, 2, 10, true), 0);
  EXPECT_EQ(AISpellRuleValue(caster, harmless, 27, 0, 2, 10, true), 0);
  EXPECT_EQ(AISpellRuleValue(caster, harmless, kAirShield, 0, 2, 10, true), 0);
  EXPECT_EQ(value(kAnimateDead).value, 0);
  // A shot divided down to nothing on a stack it would kill: the blow
  // cannot be divided further, so the shield is worth nothing.
  combatStack& frail = put(0, 2, 35, {.hitPoints = 1, .count = 1});
  put(1, 1, 101, {.minDamage = 5, .maxDamage = 5, .shots = 10, .flags = kStackShoots, .count = 1});
  type_AI_spellcaster again(battle(), 0, false);
  EXPECT_EQ(AISpellRuleValue(again, frail, kAirShield, 0, 2, 10, true), 0);
}

TEST_F(CombatAISpells, StackTwentyHasItsThreats) {
  // Full sides, stacks 0 and 20 facing each other.
  for (int i = 0; i < kStacksPerSide; ++i) {
    put(0, i, HexFromColumnRow(1 + i / kBattleRows, i % kBattleRows), i == 20 ? kArcher : creatureSpec{});
    put(1, i, HexFromColumnRow(15 - i / kBattleRows, i % kBattleRows), i == 20 ? kArcher : creatureSpec{});
  }
  activate(battle().stacks[0][20]);
  for (uint8_t& known : own.castable) known = 1;
  cast();
  type_AI_spellcaster caster(battle(), 0, false);
  EXPECT_GT(caster.shooterThreats[20].attackers, 0);
  EXPECT_EQ(caster.shooterThreats[20].strongest, &battle().stacks[1][20]);
  EXPECT_NE(caster.threatMask & (1u << 20), 0u);
}

TEST_F(CombatAISpells, OneSeedGivesTheSameSpellAndDraws) {
  auto field = [&] {
    for (int i = 0; i < 6; ++i) {
      put(0, i, HexFromColumnRow(1 + i / 3, 2 + 3 * (i % 3)), i % 3 == 2 ? kArcher : creatureSpec{.count = 10 + i});
      put(1, i, HexFromColumnRow(15 - i / 3, 2 + 3 * (i % 3)), i % 3 == 2 ? kArcher : creatureSpec{.count = 12 - i});
    }
    activate(battle().stacks[0][0]);
  };
  for (uint8_t& known : own.castable) known = 1;
  std::vector<combatAction> actions;
  std::vector<uint64_t> draws;
  for (int run = 0; run < 2; ++run) {
    field();
    SeedRandom(1234);
    const uint64_t before = RandomDrawCount();
    cast();
    actions.push_back(battle().action);
    draws.push_back(RandomDrawCount() - before);
  }
  EXPECT_EQ(actions[0].kind, kActionHeroSpell);
  EXPECT_TRUE(actions[0].kind == actions[1].kind && actions[0].a == actions[1].a && actions[0].b == actions[1].b &&
              actions[0].c == actions[1].c);
  EXPECT_EQ(draws[0], draws[1]);
  EXPECT_GT(draws[0], 0u);
}

TEST_F(CombatAISpells, AHumansSideCastsOnlyOnAutomaticWithSpellsAllowed) {
  combatStack& active = put(0, 0, 86, {.count = 20});
  put(1, 0, 100, {.count = 20});
  activate(active);
  know({kBolt});
  const struct {
    bool human, hidden, machineActs, automatic, spellsAllowed, casts;
  } cases[] = {
      {false, false, false, false, false, true},  // a computer's side
      {true, false, true, false, true, false},    // the human chooses
      {true, false, true, true, false, false},    // automatic, spells not allowed
      {true, false, true, true, true, true},      // automatic with spells
      {true, false, false, true, true, false},    // another machine plays it
      {true, true, false, false, false, true},    // a hidden battle
  };
  for (const auto& c : cases) {
    battle().isHuman[0] = c.human;
    gPreferences.quickCombat = c.hidden;
    battle().thisMachineActs = c.machineActs;
    battle().autoCombat = c.automatic;
    gPreferences.autoCombatSpells = c.spellsAllowed;
    EXPECT_EQ(cast(), c.casts ? kBolt : -1) << c.human << c.hidden << c.machineActs << c.automatic
                                           << c.spellsAllowed;
  }
}

TEST_F(CombatAISpells, TheEnemyHerosAreaSpellsThreatenAStack) {
  combatStack& stack = put(0, 0, 86, {.count = 20});
  put(1, 0, 100);
  const combatAIContext context(battle(), 0);
  const int plain = AISplashThreat(context, stack, 0);
  enemy.doll[hero::kSpellBookSlot].id = 0;
  enemy.castable[kFrostRing] = 1;
  enemy.spellPoints = 4;
  EXPECT_EQ(AISplashThreat(context, stack, 0), plain) << "too few spell points";
  enemy.spellPoints = 5;
  EXPECT_GT(AISplashThreat(context, stack, 0), plain);
  battle().cursedGround = 1;
  EXPECT_EQ(AISplashThreat(context, stack, 0), plain) << "no spells here";
}

TEST_F(CombatAISpells, TeleportTakesAWalkerStraightToItsTarget) {
  combatStack& walker = put(0, 0, 86, {.speed = 3, .count = 20});
  combatStack& target = put(1, 0, 100, {.speed = 1, .count = 10});
  activate(walker);
  const AISpellChoice choice = value(kTeleport);
  EXPECT_GT(choice.value, 0);
  EXPECT_EQ(choice.target, walker.hex);
  ASSERT_TRUE(IsValidHex(choice.secondTarget));
  EXPECT_TRUE(battle().AreHexesAdjacent(choice.secondTarget, target.hex)) << choice.secondTarget;
  EXPECT_EQ(choice.castNow, 1);
  // The trial decisions leave the targets as the evaluator found them.
  EXPECT_EQ(walker.aiTarget, &target);
}

TEST_F(CombatAISpells, SummoningIsWorthItsCreaturesUnlessTheBattleIsWon) {
  combatStack& own = put(0, 0, 86, {.count = 20});
  combatStack& enemyStack = put(1, 0, 100, {.count = 20});
  activate(own);
  const int creature = GetSummonedCreature(kSummonFirst);
  ASSERT_GE(creature, 0);
  const int16_t savedValue = gCreatureTraits[static_cast<size_t>(creature)].aiValue;
  gCreatureTraits[static_cast<size_t>(creature)].aiValue = 7;
  EXPECT_EQ(value(kSummonFirst, 0, 3).value, 10 * 3 * 7);
  battle().RemoveStackFromHexes(enemyStack);
  enemyStack.count = 0;
  EXPECT_EQ(value(kSummonFirst, 0, 3).value, 0);
  gCreatureTraits[static_cast<size_t>(creature)].aiValue = savedValue;
}

TEST_F(CombatAISpells, TheEarthquakeHelpsAnAttackerHeldOutsideStandingWalls) {
  // A stack that reaches nobody outside, the defenders behind the walls.
  combatStack& held = put(0, 0, 86, {.speed = 0, .count = 20});
  put(1, 0, 101, {.count = 20});
  ASSERT_TRUE(IsHexInsideWalls(101));
  activate(held);
  battle().fortLevel = 1;
  for (int32_t& points : battle().wallHitPoints) points = 2;
  const combatAIContext context(battle(), 0);
  const int army = held.GetArmyValue(context.attackBaseline, context.defenceBaseline);
  EXPECT_EQ(value(kEarthquake).value, army);
  EXPECT_EQ(value(kEarthquake).castNow, 1);
  // A fallen piece: nothing more to gain for a stack without a target.
  battle().wallHitPoints[9] = 0;
  EXPECT_EQ(value(kEarthquake).value, 0);
  battle().wallHitPoints[9] = 2;
  // Outside a siege it does nothing.
  battle().fortLevel = 0;
  EXPECT_EQ(value(kEarthquake).value, 0);
}

}  // namespace

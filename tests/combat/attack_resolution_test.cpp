// Attack resolution on stacks laid straight onto a hidden battlefield: the
// damage formula and its bonuses and penalties, the base roll, luck on a
// breath attack, retaliation and second strikes, shots, taking damage,
// death with corpses and clones, hit points and cure.
#include "game/combat/combat_manager.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/town/town_record.h"
#include "tests/combat/bare_battle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kPlainCreature = 6;
constexpr int kBreathFlag = 1u << 3;

class AttackResolutionTest : public ::testing::Test {
 protected:
  AttackResolutionTest() {
    savedPreferences_ = gPreferences;
    gPreferences.quickCombat = 1;
    battle->BuildNeighbourTable();
  }
  ~AttackResolutionTest() override { gPreferences = savedPreferences_; }

  // A stack of the side on the hex with the numbers a case needs; the
  // damage range is fixed so that its rolls are known.
  combatStack& put(int side, int index, int hex, int attack, int defence, int damage, int hitPoints,
                   uint32_t flags = 0, int count = 10) {
    combatStack& stack = bare.place(side, index, hex, 5, flags, side == 0);
    stack.creatureType = kPlainCreature;
    stack.count = count;
    stack.initialCount = count;
    stack.creature.attack = attack;
    stack.creature.defence = defence;
    stack.creature.minDamage = damage;
    stack.creature.maxDamage = damage;
    stack.creature.hitPoints = hitPoints;
    stack.baseHitPoints = hitPoints;
    stack.creature.shots = 10;
    stack.diedNow = 0;
    stack.wasHit = 0;
    stack.ResetRetaliations();
    return stack;
  }

  int lostHitPoints(const combatStack& stack, int before) const { return before - stack.GetTotalHitPoints(false); }

  testing_support::bareBattle bare;
  combatManager* battle = &bare.manager();
  preferences savedPreferences_;
};

TEST_F(AttackResolutionTest, DamageTable) {
  struct Case {
    const char* what;
    int attack, defence;
    uint32_t attackerFlags;
    bool ranged;
    int targetHex;  // the attacker stands on 70
    int expected;   // for a base of 100
  };
  const Case cases[] = {
      {"attack 20 against 10 adds half the base", 20, 10, 0, false, 71, 150},
      {"attack 80 against 10 adds three times the base at most", 80, 10, 0, false, 71, 400},
      {"attack 10 against 40 is held to a factor of 0.3", 10, 40, 0, false, 71, 30},
      {"attack 10 against 30 gives 0.5", 10, 30, 0, false, 71, 50},
      {"a shooter in melee deals half", 10, 10, kStackShoots, false, 71, 50},
      {"a shooter with full melee deals all", 10, 10, kStackShoots | kStackFullMelee, false, 71, 100},
      {"a shot within 10 hexes is whole", 10, 10, kStackShoots, true, 80, 100},
      {"a shot over 11 hexes is halved", 10, 10, kStackShoots, true, 81, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    combatStack& attacker = put(0, 0, 70, c.attack, 0, 10, 10, c.attackerFlags);
    combatStack& target = put(1, 0, c.targetHex, 0, c.defence, 10, 10);
    EXPECT_EQ(attacker.ComputeDamage(&target, 100, c.ranged, true, 0, nullptr), c.expected);
    battle->RemoveStackFromHexes(target);
  }
  // The rounding of x and y: trunc(y x trunc(x x (base + bonus))), at
  // least 1.
  combatStack& attacker = put(0, 0, 70, 10, 0, 10, 10);
  combatStack& target = put(1, 0, 71, 0, 11, 10, 10);
  EXPECT_EQ(attacker.ComputeDamage(&target, 7, false, true, 0, nullptr), 6);  // 0.975 x 7 = 6.825
  target.creature.defence = 40;
  EXPECT_EQ(attacker.ComputeDamage(&target, 1, false, true, 0, nullptr), 1);  // 0.3, but at least 1
  target.ApplySpell(kSpellStoneGaze, 2, 1, nullptr);
  EXPECT_EQ(attacker.ComputeDamage(&target, 100, false, true, 0, nullptr), 15);  // 0.3 x 100, halved by stone
  EXPECT_EQ(attacker.ComputeDamage(nullptr, 100, false, true, 0, nullptr), 0);
}

TEST_F(AttackResolutionTest, BaseRollsTenAndScales) {
  combatStack& stack = put(0, 0, 70, 10, 10, 1, 10, 0, 25);
  stack.creature.maxDamage = 3;
  SeedRandom(4711);
  int sum = 0;
  for (int i = 0; i < 10; ++i) sum += RandomBetween(1, 3);
  const int next = RandomInRange(0, 1000000);
  SeedRandom(4711);
  EXPECT_EQ(stack.RollBaseDamage(false), 25 * sum / 10);
  EXPECT_EQ(RandomInRange(0, 1000000), next) << "exactly ten rolls";
  // Seven creatures roll seven times.
  stack.count = 7;
  SeedRandom(99);
  sum = 0;
  for (int i = 0; i < 7; ++i) sum += RandomBetween(1, 3);
  SeedRandom(99);
  EXPECT_EQ(stack.RollBaseDamage(false), sum);
  // The average draws nothing; bless and curse take the ends.
  stack.count = 25;
  EXPECT_EQ(stack.RollBaseDamage(true), 50);
  stack.ApplySpell(41, 1, 0, nullptr);
  stack.blessBonus = 1;
  EXPECT_EQ(stack.RollBaseDamage(false), 100);
  stack.RemoveSpell(41);
  stack.ApplySpell(42, 1, 0, nullptr);
  stack.curseMalus = 5;
  EXPECT_EQ(stack.RollBaseDamage(false), 25);
  stack.count = 0;
  stack.RemoveSpell(42);
  EXPECT_EQ(stack.RollBaseDamage(false), 0);
}

TEST_F(AttackResolutionTest, TakingDamage) {
  struct Case {
    int count, hitPoints, damageOnTop, amount;
    int kills, left, onTop;
  };
  const Case cases[] = {
      {10, 10, 0, 25, 2, 8, 5},
      {10, 10, 5, 25, 3, 7, 0},
      {10, 10, 0, 1000, 10, 0, 0},  // never more than the count
      {3, 10, 9, 0, 0, 3, 9},
      {5, 0, 0, 3, 3, 2, 0},        // a table row of 0 hit points counts 1
      {5, -4, 0, 2, 2, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " of " << c.hitPoints << " take " << c.amount);
    combatStack& stack = put(1, 0, 80, 0, 0, 1, c.hitPoints, 0, c.count);
    stack.damageOnTop = c.damageOnTop;
    EXPECT_EQ(stack.TakeDamage(c.amount), c.kills);
    EXPECT_EQ(stack.count, c.left);
    if (c.left > 0) {
      EXPECT_EQ(stack.damageOnTop, c.onTop);
    }
    EXPECT_LT(stack.damageOnTop, std::max(1, c.hitPoints));
    EXPECT_EQ(stack.diedNow, c.left == 0);
    EXPECT_TRUE(stack.wasHit);
  }
  // A clone hit for 1 loses all.
  combatStack& clone = put(0, 1, 90, 0, 0, 1, 100, kStackClone, 12);
  EXPECT_EQ(clone.TakeDamage(1), 12);
  EXPECT_EQ(clone.count, 0);
  EXPECT_EQ(clone.damageOnTop, 0);
  // Damage breaks blindness, stone and paralysis.
  combatStack& stone = put(0, 2, 100, 0, 0, 1, 10);
  for (int spell : {kSpellBlindness, kSpellStoneGaze, kSpellParalysis, kSpellBloodlust}) stone.ApplySpell(spell, 3, 1, nullptr);
  stone.TakeDamage(1);
  EXPECT_EQ(stone.activeSpells, std::vector<int32_t>{kSpellBloodlust});
}

TEST_F(AttackResolutionTest, HitPointsAndCure) {
  combatStack& stack = put(0, 0, 70, 0, 0, 1, 10);
  stack.hitPointFactor = 0.9f;
  stack.damageOnTop = 9;
  stack.RecomputeHitPoints();
  EXPECT_EQ(stack.creature.hitPoints, 9);  // 8.99999976 + 0.949999988
  EXPECT_EQ(stack.damageOnTop, 8);
  stack.baseHitPoints = 0;
  stack.RecomputeHitPoints();
  EXPECT_EQ(stack.creature.hitPoints, 1) << "never below 1";
  EXPECT_EQ(stack.damageOnTop, 0);
  // Cure restores the hit points, takes the harmful spells off and heals
  // the top creature only.
  stack.baseHitPoints = 10;
  stack.hitPointFactor = 0.5f;
  stack.RecomputeHitPoints();
  stack.damageOnTop = 4;
  stack.count = 3;
  for (int spell : {42, 59, 71, 43}) stack.ApplySpell(spell, 3, 1, nullptr);
  const spellTraits saved = gSpellTraits[37];
  gSpellTraits[37].power = 1;
  gSpellTraits[37].effect[2] = 2;
  stack.Cure(2, 1, nullptr);
  EXPECT_EQ(stack.creature.hitPoints, 10);
  EXPECT_EQ(stack.damageOnTop, 1);
  EXPECT_EQ(stack.activeSpells, std::vector<int32_t>{43});
  stack.Cure(2, 10, nullptr);
  EXPECT_EQ(stack.damageOnTop, 0);
  EXPECT_EQ(stack.count, 3);
  gSpellTraits[37] = saved;
}

// Seeds the generator so that the stack's next luck roll (one draw of
// 1-24) succeeds at luck 3.
void seedForLuck() {
  for (int seed = 1;; ++seed) {
    SeedRandom(seed);
    if (RandomBetween(1, 24) <= 3) {
      SeedRandom(seed);
      return;
    }
  }
}

TEST_F(AttackResolutionTest, LuckyBreathDoublesTheFirstVictimOnly) {
  hero h;
  battle->heroes[0] = &h;
  combatStack& dragon = put(0, 0, 70, 10, 10, 10, 1000, kBreathFlag);
  combatStack& first = put(1, 0, 71, 10, 10, 1, 1000);
  combatStack& second = put(1, 1, 72, 10, 10, 1, 1000);
  dragon.luck = 3;
  seedForLuck();
  EXPECT_FALSE(dragon.Strike(first, 1));
  EXPECT_EQ(first.damageOnTop, 200) << "lucky: base 100 doubled";
  EXPECT_EQ(second.damageOnTop, 100);
  EXPECT_EQ(dragon.lucky, 0);
  EXPECT_EQ(dragon.attackGroup, 18) << "a level breath attack";
  battle->heroes[0] = nullptr;
  // Without a hero there is no luck: no draw at all.
  SeedRandom(5);
  const int next = RandomInRange(0, 1000000);
  SeedRandom(5);
  dragon.RollLuck();
  EXPECT_EQ(dragon.lucky, 0);
  EXPECT_EQ(RandomInRange(0, 1000000), next);
}

TEST_F(AttackResolutionTest, Retaliation) {
  struct Case {
    const char* what;
    int targetCreature;
    uint32_t attackerFlags;
    float blindFactor;  // < 0: not blind
    int attacks;
    int retaliations;
  };
  const Case cases[] = {
      {"once a round", kPlainCreature, 0, -1, 3, 1},
      {"creature 4 twice", 4, 0, -1, 3, 2},
      {"creature 5 always", 5, 0, -1, 4, 4},
      {"none against flag 16", kPlainCreature, kStackNoRetaliation, -1, 2, 0},
      {"none by a blind stack with factor 0", kPlainCreature, 0, 0.0f, 1, 0},
      {"a blind stack with factor 0.5 strikes back", kPlainCreature, 0, 0.5f, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    combatStack& attacker = put(0, 0, 70, 10, 10, 1, 1000, c.attackerFlags);
    combatStack& target = put(1, 0, 71, 10, 10, 1, 1000);
    target.creatureType = c.targetCreature;
    target.ResetRetaliations();
    if (c.blindFactor >= 0) {
      target.ApplySpell(kSpellBlindness, 3, 1, nullptr);
      target.blindRetaliationFactor = c.blindFactor;
    }
    int retaliations = 0;
    for (int i = 0; i < c.attacks; ++i) {
      const int before = attacker.GetTotalHitPoints(false);
      EXPECT_TRUE(attacker.AttackHex(71, false));
      const int lost = lostHitPoints(attacker, before);
      if (lost > 0) {
        ++retaliations;
        EXPECT_EQ(lost, c.blindFactor > 0 ? 5 : 10);
      }
    }
    EXPECT_EQ(retaliations, c.retaliations);
    EXPECT_EQ(attacker.targetSide, -1);
    battle->RemoveStackFromHexes(target);
  }
}

TEST_F(AttackResolutionTest, DoubleStrikingShooter) {
  // Beside an enemy it strikes once, at half damage.
  combatStack& archer = put(0, 0, 70, 10, 10, 2, 1000, kStackShoots | kStackDoubleStrike);
  combatStack& near = put(1, 0, 71, 10, 10, 1, 1000);
  EXPECT_TRUE(archer.AttackHex(71, false));
  EXPECT_EQ(near.damageOnTop, 10);
  EXPECT_EQ(archer.creature.shots, 10);
  battle->RemoveStackFromHexes(near);
  // Free of enemies it shoots twice.
  combatStack& far = put(1, 1, 76, 10, 10, 1, 1000);
  EXPECT_TRUE(archer.AttackHex(76, false));
  EXPECT_EQ(far.damageOnTop, 40);
  EXPECT_EQ(archer.creature.shots, 8);
  // A plain melee stack strikes twice with the flag.
  combatStack& twice = put(0, 1, 90, 10, 10, 1, 1000, kStackDoubleStrike);
  combatStack& victim = put(1, 2, 91, 10, 10, 1, 1000);
  twice.AttackHex(91, false);
  EXPECT_EQ(victim.damageOnTop, 20);
  // Orders on an empty hex, on the stack itself or off the field do nothing.
  EXPECT_FALSE(twice.AttackHex(100, false));
  EXPECT_FALSE(twice.AttackHex(90, false));
  EXPECT_FALSE(twice.AttackHex(187, false));
  EXPECT_FALSE(twice.AttackHex(-1, false));
}

TEST_F(AttackResolutionTest, DeathLeavesCorpsesAndTakesClones) {
  combatStack& attacker = put(0, 0, 70, 10, 10, 100, 1000);
  combatStack& target = put(1, 0, 71, 10, 10, 1, 10, 0, 5);
  attacker.AttackHex(71, false);
  EXPECT_TRUE(target.IsGone());
  EXPECT_EQ(target.count, 0);
  EXPECT_EQ(battle->hexes[71].GetStack(), nullptr);
  ASSERT_EQ(battle->hexes[71].corpseCount, 1);
  EXPECT_EQ(battle->hexes[71].GetCorpseStack(0), &target);
  EXPECT_EQ(attacker.GetTotalHitPoints(false), 10000) << "the dead do not strike back";
  // A hex with 14 corpses takes no more.
  battle->hexes[80].corpseCount = 14;
  combatStack& late = put(1, 1, 80, 0, 0, 1, 10);
  late.Die();
  EXPECT_EQ(battle->hexes[80].corpseCount, 14);
  EXPECT_EQ(battle->hexes[80].GetStack(), nullptr);
  // A clone dies with its original, and a dead clone frees the original.
  combatStack& original = put(1, 2, 100, 0, 0, 1, 10);
  combatStack& copy = put(1, 3, 102, 0, 0, 1, 10, kStackClone | kStackSummoned);
  original.clone = 3;
  copy.cloneOf = 2;
  original.TakeDamage(1000);
  battle->PlayReactions(-1, true);
  EXPECT_TRUE(original.IsGone());
  EXPECT_TRUE(copy.IsGone());
  EXPECT_EQ(copy.count, 0);
  EXPECT_EQ(battle->hexes[102].GetStack(), nullptr);
  EXPECT_EQ(battle->hexes[102].corpseCount, 0) << "a summoned clone leaves no corpse";
  combatStack& second = put(1, 4, 110, 0, 0, 1, 10);
  combatStack& secondCopy = put(1, 5, 112, 0, 0, 1, 10, kStackClone | kStackSummoned);
  second.clone = 5;
  secondCopy.cloneOf = 4;
  secondCopy.TakeDamage(1);
  battle->PlayReactions(-1, true);
  EXPECT_TRUE(secondCopy.IsGone());
  EXPECT_FALSE(second.IsGone());
  EXPECT_EQ(second.clone, -1);
}

TEST_F(AttackResolutionTest, LostWarMachinesLeaveTheirHero) {
  hero h;
  h.doll[13].id = 4;  // worn as the hero's war machine
  battle->heroes[0] = &h;
  combatStack& machine = put(0, 0, 51, 0, 0, 1, 10, kStackWarMachine, 1);
  machine.creatureType = kCreatureBallista;
  machine.TakeDamage(100);
  battle->PlayReactions(-1, true);
  EXPECT_TRUE(machine.IsGone());
  EXPECT_FALSE(h.IsWearingArtifact(4));
  battle->heroes[0] = nullptr;
}

// The towers of a siege shoot the first stack of side 0: none at fort
// level 1, the keep with all its shots at level 2, two more towers with
// half the shots rounded up at level 3; each shot rolls 2-4.
TEST_F(AttackResolutionTest, TowersShoot) {
  struct Case {
    int fortLevel;
    int buildings;  // standing and allowed: 4 shots and one more each
    std::vector<int> shots;
  };
  const Case cases[] = {{1, 5, {}}, {2, 2, {6}}, {3, 5, {9, 5, 5}}};
  struct town t;
  battle->town = &t;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fortLevel);
    t.standingBuildings = t.allowedBuildings = (uint64_t{1} << c.buildings) - 1;
    battle->fortLevel = c.fortLevel;
    battle->towersFired = 0;
    for (int piece : {14, 13, 5}) battle->wallHitPoints[piece] = 2;
    combatStack& target = put(0, 0, 70, 0, 0, 1, 100000);
    put(1, 0, 90, 0, 0, 1, 10);
    battle->activeSide = 1;
    battle->activeStackIndex = 0;
    SeedRandom(321);
    int expected = 0;
    for (const int shots : c.shots) {
      int tower = 0;
      for (int i = 0; i < shots; ++i) tower += RandomBetween(2, 4);
      if (shots == 6) {
        EXPECT_GE(tower, 12);
        EXPECT_LE(tower, 24);
      }
      expected += tower;
    }
    SeedRandom(321);
    const int before = target.GetTotalHitPoints(false);
    battle->FireTowersIfDue();
    EXPECT_EQ(lostHitPoints(target, before), expected);
  }
  battle->town = nullptr;
}

}  // namespace

// Duration spells on a stack: what each puts on and gives back, and the
// cases where spells meet (bless and curse, re-casts, weakness, tailwind
// on a war machine, frenzy, anti-magic, poison, hypnotize and berserk).
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/combat/spells/spell_effects.h"
#include "game/shell/random.h"
#include "game/shell/preferences.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/spell_table.h"
#include "game/resources/sprite.h"
#include "tests/combat/bare_battle.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Puts duration spells on stacks of known numbers and checks what each changes, gives back and
// drives off. The first fixture works on the stack itself through ApplySpell and RemoveSpell;
// StackCastsTest, built on it, sends whole casts through CarryOutSpell. Both rest on a spell table
// rewritten so that a spell's value is its level + 1, which makes the expected numbers easy to
// work out. The spell and creature tables are shared by the program, so they are copied before the
// first write and put back at the end.
class StackSpellsTest : public ::testing::Test {
 protected:
  StackSpellsTest() {
    saved_ = gSpellTraits;
    savedCreatures_ = gCreatureTraits;
    // The spell rules read the creature's row.
    gCreatureTraits[1].maxDamage = 2;
    gCreatureTraits[1].flags = kStackLiving;
    // The aura test asks GetNeighbourHex for a hex, so the table must be built before a test body
    // runs.
    battle.BuildNeighbourTable();
    for (spellTraits& traits : gSpellTraits) {
      traits.level = 1;
      // Level 0 gives 1 and level 2 gives 3. The tests below count on this unless they write a
      // value of their own.
      for (int level = 0; level < kSpellSchoolLevels; ++level) traits.effect[level] = level + 1;
    }
  }
  ~StackSpellsTest() override {
    gSpellTraits = saved_;
    gCreatureTraits = savedCreatures_;
  }

  // Writes the same numbers each time, 6/5/4/20/100 in the order of describe(). A second call with
  // the same side and index fills the same slot, so references taken earlier stay good.
  combatStack& put(int side, int index, int hex, uint32_t flags = kStackLiving) {
    combatStack& stack = bare.place(side, index, hex, 5, flags, side == 0);
    stack.count = stack.initialCount = 10;
    stack.creature.attack = 6;
    stack.creature.defence = 5;
    stack.creature.speed = 4;
    stack.creature.hitPoints = stack.baseHitPoints = 20;
    // Both step times start equal, as the speed spells are checked against a base of 100.
    stack.baseMoveTime = stack.animation.time1 = 100;
    // Poison lowers this factor and does not give it back, so each new stack has to start from 1.
    stack.hitPointFactor = 1;
    return stack;
  }

  testing_support::bareBattle bare;
  // Declared after bare, because it is bound to that object's manager and members are built in the
  // order they are declared.
  combatManager& battle = bare.manager();

 private:
  std::array<spellTraits, kSpellTraitCount> saved_;
  std::array<creatureTraits, kCreatureCount> savedCreatures_;
};

struct shape {
  int attack, defence, speed, hitPoints, moveTime;
  bool operator==(const shape&) const = default;
};
shape shapeOf(const combatStack& s) {
  return {s.creature.attack, s.creature.defence, s.creature.speed, s.creature.hitPoints, s.animation.time1};
}
// The shapes are compared as text, so that a failure prints all five values of both.
std::string describe(const shape& s) {
  return std::to_string(s.attack) + "/" + std::to_string(s.defence) + "/" + std::to_string(s.speed) + "/" +
         std::to_string(s.hitPoints) + "/" + std::to_string(s.moveTime);
}

TEST_F(StackSpellsTest, EveryDurationSpellGivesBackWhatItChanged) {
  // Spell 47 is left out because it cannot be taken off, which is checked after the loops. Spell
  // 59 has its turn in the tests with hypnotize.
  const int spells[] = {27, 28, 29, 30, 31, 32, 33, 34, 36, 41, 42, 43, 44, 45, 46, 48, 49, 50,
                        51, 52, 53, 54, 55, 56, 58, 60, 61, 62, 70, 71, 72, 73, 74, 75};
  for (bool warMachine : {false, true}) {
    for (int spell : spells) {
      SCOPED_TRACE(std::to_string(spell) + (warMachine ? " on a war machine" : " on a creature"));
      // Put anew for every spell, so that one spell's leftovers, such as the hit points lost to
      // poison, do not reach the next.
      combatStack& stack = put(0, 0, 50, warMachine ? kStackWarMachine : kStackLiving);
      const shape before = shapeOf(stack);
      stack.ApplySpell(spell, 3, 2, nullptr);
      EXPECT_TRUE(stack.HasSpell(spell));
      EXPECT_EQ(stack.activeSpellCount, 1);
      stack.RemoveSpell(spell);
      EXPECT_FALSE(stack.HasSpell(spell));
      EXPECT_EQ(stack.activeSpellCount, 0);
      // HasSpell, the count and the list all tell of the same spells and must change together.
      EXPECT_TRUE(stack.activeSpells.empty());
      shape after = shapeOf(stack);
      // Poison's lost hit points stay: taking it off keeps the factor.
      if (spell == 71) after.hitPoints = before.hitPoints;
      EXPECT_EQ(describe(after), describe(before));
    }
  }
  combatStack& rayed = put(0, 0, 50);
  rayed.ApplySpell(47, 3, 0, nullptr);
  rayed.RemoveSpell(47);
  rayed.RemoveAllSpells();
  EXPECT_TRUE(rayed.HasSpell(47)) << "the disrupting ray stays";
  // Asked for 3 rounds, the ray is stored with 255 and outlasts both ways of removal. Spell 72 is
  // stored with 255 too, but the loops above show that RemoveSpell takes it off.
  EXPECT_EQ(rayed.spellDuration[47], 255);
  rayed.ApplySpell(72, 3, 0, nullptr);
  EXPECT_EQ(rayed.spellDuration[72], 255);
  EXPECT_EQ(rayed.activeSpellCount, 2);
}

TEST_F(StackSpellsTest, SpellsThatMeet) {
  combatStack& stack = put(0, 0, 50);
  // Bless over curse leaves one spell.
  stack.ApplySpell(42, 3, 0, nullptr);
  stack.ApplySpell(41, 3, 1, nullptr);
  EXPECT_FALSE(stack.HasSpell(42));
  EXPECT_EQ(stack.activeSpellCount, 1);
  EXPECT_EQ(stack.activeSpells, std::vector<int32_t>{41});
  // Level 1 gives a value of 2.
  EXPECT_EQ(stack.blessBonus, 2);
  // A shorter re-cast keeps the longer duration and the bonus once.
  stack = combatStack();
  // The slot was just cleared as a whole, which also drops the bless left from above. This call
  // fills it again, and stack still refers to it.
  put(0, 0, 50);
  stack.ApplySpell(46, 5, 0, nullptr);
  EXPECT_EQ(stack.creature.defence, 6);
  // The second cast brings 2 rounds at level 3, which would be worth 4. The longer 5 rounds stay
  // and the level becomes 3, but the defence keeps the 1 it had gained.
  stack.ApplySpell(46, 2, 3, nullptr);
  EXPECT_EQ(stack.spellDuration[46], 5);
  EXPECT_EQ(stack.spellLevel[46], 3);
  EXPECT_EQ(stack.creature.defence, 6) << "the bonus once";
  stack.RemoveSpell(46);
  // What is given back is the 1 that was added, not the value of the newer level.
  EXPECT_EQ(stack.creature.defence, 5);
  // Weakness 3 on attack 2.
  stack.creature.attack = 2;
  stack.ApplySpell(45, 3, 2, nullptr);
  // The value is 3, but the malus is cut to the 2 there are. Removing it then gives back 2, where
  // an uncut 3 would leave the attack higher than before.
  EXPECT_EQ(stack.weaknessMalus, 2);
  EXPECT_EQ(stack.creature.attack, 0);
  stack.RemoveSpell(45);
  EXPECT_EQ(stack.creature.attack, 2);
  // Tailwind puts muck mire off and speeds the step; muck mire the other way.
  put(0, 0, 50);
  stack.ApplySpell(54, 3, 0, nullptr);
  EXPECT_EQ(stack.animation.time1, 150);
  stack.ApplySpell(53, 3, 1, nullptr);
  EXPECT_FALSE(stack.HasSpell(54));
  // Level 1 adds 2 to the speed of 4.
  EXPECT_EQ(stack.creature.speed, 6);
  // Taken from the base time of 100, not from the 150 left by the other spell. In the same way the
  // 150 below does not build on this 65.
  EXPECT_EQ(stack.animation.time1, 65);
  stack.ApplySpell(54, 3, 0, nullptr);
  EXPECT_FALSE(stack.HasSpell(53));
  EXPECT_EQ(stack.creature.speed, 4);
  EXPECT_EQ(stack.animation.time1, 150);
  // On a war machine both set only the duration and level.
  combatStack& machine = put(1, 0, 60, kStackWarMachine);
  machine.ApplySpell(53, 3, 2, nullptr);
  machine.ApplySpell(54, 3, 1, nullptr);
  EXPECT_TRUE(machine.HasSpell(53));
  // Having changed nothing on the machine, the two spells do not push each other off either.
  EXPECT_TRUE(machine.HasSpell(54));
  EXPECT_EQ(machine.hasteBonus, 0);
  EXPECT_EQ(describe(shapeOf(machine)), "6/5/4/20/100");
}

TEST_F(StackSpellsTest, FrenzyLastsOneRoundOnTheActiveStack) {
  combatStack& active = put(0, 0, 50);
  combatStack& other = put(1, 0, 60);
  // Names the stack in slot 0 of side 0 as the active one. The length of frenzy depends on this,
  // so it is set before the spell is applied.
  battle.activeSide = 0;
  battle.activeStackIndex = 0;
  active.ApplySpell(56, 9, 0, nullptr);
  other.ApplySpell(56, 9, 0, nullptr);
  // The 9 rounds asked for are not used: the active stack gets 1 and any other 2.
  EXPECT_EQ(active.spellDuration[56], 1);
  EXPECT_EQ(other.spellDuration[56], 2);
  // The value of 1 is taken as a hundredth.
  EXPECT_FLOAT_EQ(other.frenzyFactor, 0.01f);
}

TEST_F(StackSpellsTest, AntiMagicTakesOffWeakerHostileSpellsButNotAbilities) {
  combatStack& stack = put(0, 0, 50);
  gSpellTraits[42].level = 1;
  gSpellTraits[52].level = 2;
  gSpellTraits[54].level = 3;
  gSpellTraits[74].level = 1;  // an ability: flag 0x8
  gSpellTraits[74].flags |= 0x8;
  for (int spell : {42, 52, 54, 74}) stack.ApplySpell(spell, 3, 0, nullptr);
  // Spells of levels 1 and 2 are below the value of 3 and go. Level 3 is not below it, so spell 54
  // stays, while spell 74 stays at level 1 because of its flag.
  stack.ApplySpell(34, 3, 2, nullptr);  // value 3
  EXPECT_EQ(stack.antiMagicLevel, 3);
  EXPECT_FALSE(stack.HasSpell(42));
  EXPECT_FALSE(stack.HasSpell(52));
  EXPECT_TRUE(stack.HasSpell(54));
  EXPECT_TRUE(stack.HasSpell(74));
}

TEST_F(StackSpellsTest, SixPoisoningsEndAtHalf) {
  combatStack& stack = put(0, 0, 50);
  stack.ApplySpell(71, 3, 0, nullptr);
  stack.ApplySpell(71, 3, 0, nullptr);
  EXPECT_FLOAT_EQ(stack.hitPointFactor, 0.9f) << "a poison that lasts is not put on again";
  // Each poisoning takes a tenth. From 0.9 the first four rounds of the loop reach 0.5 and the
  // last two change nothing, so 20 hit points end at 10. The spell is removed first each time,
  // since one that lasts would block the next.
  for (int i = 0; i < 6; ++i) {
    stack.RemoveSpell(71);
    stack.ApplySpell(71, 3, 0, nullptr);
  }
  EXPECT_FLOAT_EQ(stack.hitPointFactor, 0.5f);
  EXPECT_EQ(stack.creature.hitPoints, 10);
}

TEST_F(StackSpellsTest, HypnotizeAndBerserkTakeEachOtherOff) {
  combatStack& stack = put(1, 0, 60);
  stack.ApplySpell(59, 3, 0, nullptr);
  stack.ApplySpell(60, 3, 0, nullptr);
  EXPECT_FALSE(stack.HasSpell(59));
  // A stack of side 1 answers to side 0 while hypnotized. Once berserk removes hypnotize it
  // answers to its own side again.
  EXPECT_EQ(stack.GetControllingSide(), 0);
  stack.ApplySpell(59, 3, 0, nullptr);
  EXPECT_FALSE(stack.HasSpell(60));
  EXPECT_EQ(stack.GetControllingSide(), 1);
  EXPECT_EQ(stack.activeSpells, std::vector<int32_t>{59});
}

TEST_F(StackSpellsTest, HypnotizeLinksTheAurasAnew) {
  combatStack& protector = put(1, 0, 60);
  protector.creatureType = 24;  // a protecting creature
  const int beside = GetNeighbourHex(60, 0);
  ASSERT_GE(beside, 0);
  combatStack& neighbour = put(0, 0, beside);
  protector.AttachAuras();
  EXPECT_TRUE(protector.auraTargets.empty()) << "the other side's stack";
  // The stack now fights for side 0, so its neighbour there becomes a friend. The test does not
  // call AttachAuras again: the spell itself renews the links.
  protector.ApplySpell(60, 3, 0, nullptr);
  EXPECT_EQ(protector.auraTargets, std::vector<combatStack*>{&neighbour});
  // Each link is held at both ends, in the protector's targets and the neighbour's sources.
  // Removing the spell must clear the two together.
  EXPECT_EQ(neighbour.auraSources, std::vector<combatStack*>{&protector});
  protector.RemoveSpell(60);
  EXPECT_TRUE(protector.auraTargets.empty());
  EXPECT_TRUE(neighbour.auraSources.empty());
}

// The casts that only change spells, with a hidden battle.
class StackCastsTest : public StackSpellsTest {
 protected:
  StackCastsTest() {
    savedPreferences_ = gPreferences;
    // Quick combat hides the battle, so the casts run without a window. The preferences are shared
    // as well and are put back afterwards.
    gPreferences.quickCombat = 1;
  }
  ~StackCastsTest() override { gPreferences = savedPreferences_; }
  spellCast castOf(int spell, combatStack* target, int level = 0, int power = 3) {
    spellCast cast{battle};
    cast.spell = spell;
    cast.target = target;
    cast.level = level;
    cast.power = power;
    // A cast without a target also has no hex, unless the test writes one in.
    cast.hex = target ? target->hex : -1;
    return cast;
  }

 private:
  preferences savedPreferences_;
};

TEST_F(StackCastsTest, MassSpellSkipsHypnotizedStacksAndMarksTheRest) {
  combatStack& own = put(0, 0, 50);
  combatStack& enemy = put(1, 0, 60);
  combatStack& hypnotized = put(1, 1, 70);
  // Hypnotized before the draws are counted, so that only the mass cast's own rolls fall into the
  // difference.
  hypnotized.ApplySpell(60, 3, 0, nullptr);
  const uint64_t before = RandomDrawCount();
  CarryOutSpell(castOf(42, nullptr));
  // The caster's own stack uses up a roll although the curse cannot land on it. The hypnotized one
  // is passed over before any roll.
  EXPECT_EQ(RandomDrawCount() - before, 2u) << "one roll for each stack not hypnotized";
  EXPECT_FALSE(own.HasSpell(42)) << "the side rule";
  EXPECT_TRUE(enemy.HasSpell(42));
  EXPECT_FALSE(hypnotized.HasSpell(42));
  EXPECT_EQ(battle.spellMarks[1][0], 1);
  EXPECT_EQ(battle.spellMarks[0][0], 0);
  EXPECT_EQ(battle.spellMarks[1][1], 0);
}

TEST_F(StackCastsTest, MassDispelKeepsPoisonAndClearsTheSpellFeatures) {
  combatStack& own = put(0, 0, 50);
  combatStack& enemy = put(1, 0, 60);
  for (combatStack* stack : {&own, &enemy}) {
    stack->ApplySpell(71, 3, 0, nullptr);
    stack->ApplySpell(41, 3, 0, nullptr);
  }
  // A sprite of no file, held by the test: removing an obstacle releases
  // its sprite.
  CSprite shared;
  CSprite* sprite = &shared;
  const int32_t features[] = {kHexQuicksand, kHexLandMine, kHexFireWall, kHexForceField, kHexBlocked};
  const int hexesOf[] = {20, 21, 22, 23, 24};
  for (int i = 0; i < 5; ++i) {
    obstacleEntry& entry = battle.obstacles.emplace_back();
    entry.sprite = sprite;
    entry.hex = static_cast<uint8_t>(hexesOf[i]);
    battle.hexes[hexesOf[i]].features |= features[i];
    // The hex finds its obstacle by position in the list, so the index must equal the order in
    // which the entries were added.
    battle.hexes[hexesOf[i]].obstacleIndex = i;
  }
  battle.magicGround = 1;  // no hero: expert on magic ground
  CarryOutSpell(castOf(35, nullptr, 3));
  for (combatStack* stack : {&own, &enemy}) {
    EXPECT_TRUE(stack->HasSpell(71));
    EXPECT_FALSE(stack->HasSpell(41));
  }
  // Removing an obstacle empties its sprite but leaves the entry in the list, so the indexes held
  // by other hexes still fit.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(battle.obstacles[static_cast<size_t>(i)].sprite, nullptr) << i;
  EXPECT_EQ(battle.obstacles[4].sprite, sprite) << "a plain obstacle stays";
}

TEST_F(StackCastsTest, TwoRaysLowerDefenceTwice) {
  combatStack& enemy = put(1, 0, 60);
  gSpellTraits[47].effect[1] = 2;
  CarryOutSpell(castOf(47, &enemy, 1));
  // Each cast takes 2: 5 becomes 3, then 1, then 0 instead of -1. The spell is still counted once.
  EXPECT_EQ(enemy.creature.defence, 3);
  CarryOutSpell(castOf(47, &enemy, 1));
  EXPECT_EQ(enemy.creature.defence, 1);
  CarryOutSpell(castOf(47, &enemy, 1));
  EXPECT_EQ(enemy.creature.defence, 0) << "not below 0";
  EXPECT_EQ(enemy.spellDuration[47], 255);
  EXPECT_EQ(enemy.activeSpellCount, 1);
}

TEST_F(StackCastsTest, CreatureDispelAndCure) {
  combatStack& enemy = put(1, 0, 60);
  enemy.ApplySpell(41, 3, 0, nullptr);
  enemy.ApplySpell(42, 3, 0, nullptr);
  enemy.ApplySpell(43, 3, 0, nullptr);
  enemy.ApplySpell(52, 3, 0, nullptr);
  // Only the helpful spell 43 goes; the harmful 42 and 52 stay on the target.
  CarryOutSpell(castOf(78, &enemy));
  EXPECT_FALSE(enemy.HasSpell(43)) << "friendly";
  EXPECT_TRUE(enemy.HasSpell(42));
  EXPECT_TRUE(enemy.HasSpell(52));
  combatStack& own = put(0, 0, 50);
  own.ApplySpell(52, 3, 0, nullptr);
  enemy.damageOnTop = 0;
  // Without a target and at level 3 the cure reaches the whole side, but only the caster's: the
  // same spell 52 stays on the enemy.
  CarryOutSpell(castOf(37, nullptr, 3));
  EXPECT_FALSE(own.HasSpell(52)) << "mass cure on the caster's side";
  EXPECT_TRUE(enemy.HasSpell(52));
  EXPECT_EQ(battle.spellMarks[0][0], 1);
}

TEST_F(StackCastsTest, BerserkOnTheStackOfTheHex) {
  combatStack& enemy = put(1, 0, 60);
  enemy.ApplySpell(60, 3, 0, nullptr);
  spellCast cast = castOf(59, nullptr);
  // The cast carries no target, so the stack must be found from the hex alone.
  cast.hex = 60;
  CarryOutSpell(cast);
  EXPECT_TRUE(enemy.HasSpell(59));
  EXPECT_FALSE(enemy.HasSpell(60)) << "berserk takes hypnotize off";
  EXPECT_EQ(battle.spellMarks[1][0], 1);
}

}  // namespace

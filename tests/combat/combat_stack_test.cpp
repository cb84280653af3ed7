// The stack record: set-up bonuses from the hero, the specialty and the
// terrain; defence against the creatures that weaken it; retaliations,
// speed, hit points, enemies, shooting, luck and morale; the turn and round
// upkeep and the spell slots.
#include "game/combat/combat_manager.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_specialties.h"
#include "game/heroes/hero_tables.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Test creatures: plain ones of each faction's level-3 tier and the ones
// with rules of their own.
constexpr int kPlain = 6;       // town 0, tier 3, unupgraded
constexpr int kPlainUp = 7;     // its upgrade
constexpr int kShooter = 2;
// In the defence test this attacker takes two fifths of the defence and the next one four fifths,
// and what is left is cut down to a whole number.
constexpr int kDefenceBreakerA = 96;
constexpr int kDefenceBreakerB = 97;
constexpr int kHighMorale = 78;
// The fixture saves and restores only this hero's specialty record, so a test that rewrites
// another hero's record would leak the change into later tests.
constexpr int kTestHero = 5;

// Puts known figures into the global creature table and points gCombatManager at a fresh battle
// for each test, then undoes both. Some tests build a loose combatStack with Setup, which has the
// battle's terrain to read but no place in its stack arrays. Tests that depend on neighbours,
// hexes or sides go through field() instead.
class CombatStackTest : public ::testing::Test {
 protected:
  CombatStackTest() {
    // The copies must be taken before the loop below overwrites the table, or the destructor would
    // restore the test figures.
    savedCreatures_ = gCreatureTraits;
    savedSpecialty_ = gHeroSpecialties[kTestHero];
    gCombatManager = battle.get();
    battle->SetupHexGeometry();
    battle->terrain = kBattleTerrainShip;  // nobody's native terrain
    // Attack 12 and defence 10 are the base of nearly every expected number below. Only these five
    // fields are set; flags and faction keep what the table held, so tests that need them set them
    // themselves.
    for (int creature : {kPlain, kPlainUp, kShooter, kDefenceBreakerA, kDefenceBreakerB, kHighMorale, 4, 5, 118, 119}) {
      creatureTraits& traits = gCreatureTraits[creature];
      traits.attack = 12;
      traits.defence = 10;
      traits.speed = 5;
      traits.hitPoints = 20;
      traits.level = 3;
    }
    gCreatureTraits[kShooter].flags |= kStackShoots;
    gCreatureTraits[kShooter].shots = 12;
  }
  // The body runs before the members are destroyed, so the global pointer is cleared while the
  // battle still exists.
  ~CombatStackTest() override {
    gCombatManager = nullptr;
    gCreatureTraits = savedCreatures_;
    gHeroSpecialties[kTestHero] = savedSpecialty_;
  }

  // Puts ten creatures into the battle's own array and onto the hex. The stack count only ever
  // grows to cover the index, so indexes may be filled in any order and reused without shrinking
  // it. Creature traits must be changed before the call, since set-up takes its figures from the
  // table.
  combatStack& field(int side, int index, int creature, int hex, hero* h = nullptr) {
    combatStack& stack = battle->stacks[side][index];
    stack.SetupOnField(creature, 10, h, side, index, hex, index);
    battle->stackCount[side] = std::max(battle->stackCount[side], index + 1);
    return stack;
  }

  std::unique_ptr<combatManager> battle = std::make_unique<combatManager>();

 private:
  std::array<creatureTraits, kCreatureCount> savedCreatures_;
  heroSpecialty savedSpecialty_;
};

// The bonus is n x base / 20 rounded up, with n = hero level / (creature level + 1) in whole
// numbers. Here n is 12 / 4 = 3, so attack gains 60 / 20 = 3 exactly and defence 30 / 20 = 1.5,
// which becomes 2. A floating-point share slightly above 3 would round up to 4, which this test
// guards against.
TEST_F(CombatStackTest, TheSpecialtyBonusIsWorkedInIntegersAsTheWindowShowsIt) {
  gHeroSpecialties[kTestHero].kind = kSpecialtyCreature;
  gHeroSpecialties[kTestHero].subject = kPlain;
  gCreatureTraits[kPlain].attack = 20;  // n 3: 60 / 20 is 3, not 4
  gCreatureTraits[kPlain].defence = 10;
  hero h;
  h.id = kTestHero;
  h.level = 12;
  combatStack stack(battle.get());
  stack.Setup(kPlain, 10, &h, 0, 0, 40);
  EXPECT_EQ(stack.creature.attack, 20 + 3);
  EXPECT_EQ(stack.creature.defence, 10 + 2);
}

TEST_F(CombatStackTest, HeroSkillsAreHeldTo99) {
  struct Case {
    int attackSkill;
    int expectedAttack;
  };
  // The skill counts from 0 to 99: 120 adds 99, and -5 adds nothing instead of lowering the attack
  // to 7.
  for (const Case& c : {Case{120, 12 + 99}, Case{99, 12 + 99}, Case{7, 19}, Case{0, 12}, Case{-5, 12}}) {
    hero h;
    // All the values of the table fit in a signed byte, so the cast changes none of them.
    h.primarySkills[0] = static_cast<int8_t>(c.attackSkill);
    h.primarySkills[1] = static_cast<int8_t>(c.attackSkill);
    combatStack stack(battle.get());
    stack.Setup(kPlain, 10, &h, 0, 0, 40);
    EXPECT_EQ(stack.creature.attack, c.expectedAttack) << c.attackSkill;
    // Both skills are equal and the base defence is 2 below the base attack, so one expected
    // figure serves for both.
    EXPECT_EQ(stack.creature.defence, c.expectedAttack - 2) << c.attackSkill;
    EXPECT_EQ(stack.GetAttackBonus(nullptr, false), c.expectedAttack - 12);
  }
}

TEST_F(CombatStackTest, CreatureSpecialtyGrowsWithTheHerosLevel) {
  gHeroSpecialties[kTestHero].kind = kSpecialtyCreature;
  gHeroSpecialties[kTestHero].subject = kPlain;
  hero h;
  h.id = kTestHero;
  h.level = 9;  // 9 / (3 + 1) = 2: 10 % of the base values, rounded up
  // The specialty names the plain creature, yet its upgrade gets the same bonus.
  for (int creature : {kPlain, kPlainUp}) {
    combatStack stack(battle.get());
    stack.Setup(creature, 10, &h, 0, 0, 40);
    EXPECT_EQ(stack.creature.attack, 12 + 2) << creature;   // 1.2 -> 2
    EXPECT_EQ(stack.creature.defence, 10 + 1) << creature;  // exactly 1.0
    // The speed gain is a flat 1, not a share that grows with the level.
    EXPECT_EQ(stack.creature.speed, 6) << creature;
    // The speed kept as the initial one already includes the specialty's point.
    EXPECT_EQ(stack.initialSpeed, 6);
  }
  // Another creature gets nothing; a low level gets nothing but the speed.
  combatStack other(battle.get());
  other.Setup(kShooter, 10, &h, 0, 0, 40);
  EXPECT_EQ(other.creature.attack, 12);
  // 3 / (3 + 1) is 0 in whole numbers, so attack gains nothing while the flat point of speed
  // remains.
  h.level = 3;
  combatStack low(battle.get());
  low.Setup(kPlain, 10, &h, 0, 0, 40);
  EXPECT_EQ(low.creature.attack, 12);
  EXPECT_EQ(low.creature.speed, 6);
  // A war machine's specialty gives no speed.
  gHeroSpecialties[kTestHero].subject = kCreatureBallista;
  gCreatureTraits[kCreatureBallista].flags |= kStackWarMachine;
  h.level = 9;
  combatStack ballista(battle.get());
  ballista.Setup(kCreatureBallista, 1, &h, 0, 0, 51);
  EXPECT_EQ(ballista.creature.attack, 14);
  EXPECT_EQ(ballista.creature.speed, 5);
}

// Home ground gives 1 attack, 1 defence and 1 speed; a war machine gets the first two but not the
// speed.
TEST_F(CombatStackTest, NativeTerrain) {
  gCreatureTraits[kPlain].faction = 0;
  gCreatureTraits[kCreatureBallista].faction = 0;
  gCreatureTraits[kCreatureBallista].flags |= kStackWarMachine;
  // The terrain has to be set before Setup, which works out the bonus once and stores it in the
  // stack's figures.
  battle->terrain = 2;  // faction 0's
  combatStack stack(battle.get());
  stack.Setup(kPlain, 10, nullptr, 0, 0, 40);
  EXPECT_TRUE(stack.onNativeTerrain);
  EXPECT_EQ(stack.creature.attack, 13);
  EXPECT_EQ(stack.creature.defence, 11);
  EXPECT_EQ(stack.creature.speed, 6);
  combatStack machine(battle.get());
  machine.Setup(kCreatureBallista, 1, nullptr, 0, 0, 51);
  EXPECT_EQ(machine.creature.attack, 13);
  EXPECT_EQ(machine.creature.defence, 11);
  EXPECT_EQ(machine.creature.speed, 5);
  // Cursed ground takes the home advantage away.
  battle->cursedGround = 1;
  // A new stack is set up because the earlier one already carries its bonus.
  combatStack cursed(battle.get());
  cursed.Setup(kPlain, 10, nullptr, 0, 0, 40);
  EXPECT_FALSE(cursed.onNativeTerrain);
  EXPECT_EQ(cursed.creature.attack, 12);
}

TEST_F(CombatStackTest, DefenceAgainstTheWeakeningCreatures) {
  // Single-precision shares, products in double: 10 - 4.00000006 -> 5,
  // 10 - 8.0000001 -> 1, 5 - 2.00000003 -> 2.
  struct Case {
    int defence;
    int attacker;
    int expected;
  };
  // The plain attacker shows that an ordinary creature leaves defence alone, and the zero case
  // that the share never pushes it below 0.
  for (const Case& c : {Case{10, kDefenceBreakerA, 5}, Case{10, kDefenceBreakerB, 1}, Case{5, kDefenceBreakerA, 2},
                        Case{5, kPlain, 5}, Case{0, kDefenceBreakerB, 0}}) {
    combatStack defender(battle.get());
    defender.Setup(kPlain, 10, nullptr, 1, 0, 45);
    // Written after Setup so that the case's figure is used as it stands, with no set-up bonus on
    // top.
    defender.creature.defence = c.defence;
    combatStack attacker(battle.get());
    attacker.Setup(c.attacker, 10, nullptr, 0, 0, 44);
    EXPECT_EQ(defender.GetDefense(&attacker, false), c.expected) << c.defence << " against " << c.attacker;
  }
  // In the moat it loses 3 more.
  combatStack& wet = field(1, 0, kPlain, 44);
  battle->hasMoat = 1;
  EXPECT_EQ(wet.GetDefense(nullptr, false), 7);
  // Frenzied, it may count nothing.
  wet.ApplySpell(kSpellFrenzy, 2, 1, nullptr);
  // The stack is still in the moat, yet the result is 0 and not -3.
  EXPECT_EQ(wet.GetDefense(nullptr, true), 0);
}

TEST_F(CombatStackTest, RetaliationsSpeedAndHitPoints) {
  gCreatureTraits[kCreatureBallista].flags |= kStackWarMachine;
  struct Case {
    int creature;
    int retaliations;
  };
  // One retaliation is the ordinary allowance, creature 4 has two, 5000 stands for practically no
  // limit, and a war machine has none.
  for (const Case& c : {Case{kPlain, 1}, Case{4, 2}, Case{5, 5000}, Case{kCreatureBallista, 0}}) {
    combatStack stack(battle.get());
    stack.Setup(c.creature, 3, nullptr, 0, 0, 40);
    stack.ResetRetaliations();
    EXPECT_EQ(stack.retaliationsLeft, c.retaliations) << c.creature;
  }
  combatStack stack(battle.get());
  stack.Setup(kPlain, 3, nullptr, 0, 0, 40);
  stack.ApplySpell(kSpellCounterstrike, 2, 1, nullptr);
  // The bonus is written by hand after the spell is applied, so the result of 1 + 2 does not hang
  // on the spell's own strength. The other spell tests set their bonus fields in the same way.
  stack.counterstrikeBonus = 2;
  stack.ResetRetaliations();
  EXPECT_EQ(stack.retaliationsLeft, 3);
  // Slowed to nothing, it still moves a hex; a slowed machine stands.
  stack.ApplySpell(kSpellSlow, 2, 1, nullptr);
  // 5 x 0.1 is 0.5, which would cut down to 0 but is raised to 1; the next factor gives 2.5, cut
  // down to 2.
  stack.slowFactor = 0.1f;
  EXPECT_EQ(stack.GetSpeed(), 1);
  stack.slowFactor = 0.5f;
  EXPECT_EQ(stack.GetSpeed(), 2);
  combatStack machine(battle.get());
  machine.Setup(kCreatureBallista, 1, nullptr, 0, 0, 51);
  machine.ApplySpell(kSpellSlow, 2, 1, nullptr);
  // The minimum of one hex does not extend to war machines.
  EXPECT_EQ(machine.GetSpeed(), 0);
  // Hit points of the whole stack, less what is promised.
  stack.damageOnTop = 5;
  // Three creatures of 20 make 60, less the 5 already lost by the top one.
  EXPECT_EQ(stack.GetTotalHitPoints(false), 55);
  // A promise of 100 is held to the 55 that are left, so the total less the pending damage comes
  // to 0 and never below.
  stack.SetPendingDamage(100);
  EXPECT_EQ(stack.pendingDamage, 55);
  EXPECT_EQ(stack.GetTotalHitPoints(true), 0);
  // A clone counts as a single hit point, whatever its number and its creature's hit points.
  stack.creature.flags |= kStackClone;
  EXPECT_EQ(stack.GetTotalHitPoints(false), 1);
}

TEST_F(CombatStackTest, EnemiesFollowTheControllingSide) {
  hero attacker;
  hero defender;
  // The stacks below are set up without a hero, so the owner and controller found later come from
  // these entries, looked up by side.
  battle->heroes[0] = &attacker;
  battle->heroes[1] = &defender;
  combatStack& ours = field(0, 0, kPlain, 40);
  combatStack& theirs = field(1, 0, kPlain, 42);
  combatStack& friendOfOurs = field(0, 1, kPlain, 70);
  combatStack& friendOfTheirs = field(1, 1, kPlain, 100);
  EXPECT_TRUE(ours.IsEnemyOf(&theirs));
  EXPECT_FALSE(ours.IsEnemyOf(&friendOfOurs));
  EXPECT_FALSE(ours.IsEnemyOf(&ours));
  EXPECT_FALSE(ours.IsEnemyOf(nullptr));
  EXPECT_EQ(ours.GetOwnerHero(), &attacker);
  EXPECT_EQ(ours.GetControllingHero(), &attacker);
  // Hypnosis changes the controlling side only; the stack keeps its place in side 1's array and
  // its owner.
  theirs.ApplySpell(kSpellHypnotize, 2, 1, nullptr);
  EXPECT_EQ(theirs.GetControllingSide(), 0);
  EXPECT_EQ(theirs.GetControllingHero(), &attacker);
  EXPECT_EQ(theirs.GetOwnerHero(), &defender);
  EXPECT_FALSE(theirs.IsEnemyOf(&friendOfOurs));
  EXPECT_TRUE(theirs.IsEnemyOf(&friendOfTheirs));
  // The test reads the other stack's own side: to its old friends the
  // hypnotized stack is still one of theirs.
  EXPECT_FALSE(friendOfTheirs.IsEnemyOf(&theirs));
}

TEST_F(CombatStackTest, ShootingNextToEnemies) {
  gCreatureTraits[kCreatureBallista].flags |= kStackWarMachine;
  combatStack& archer = field(0, 0, kShooter, 40);
  combatStack& far = field(1, 0, kPlain, 100);
  EXPECT_TRUE(archer.CanShoot(nullptr));
  EXPECT_TRUE(archer.CanShoot(&far));
  // Hex 41 touches the archer's 40, so this enemy blocks both the general question, asked with no
  // target, and a shot at the distant stack.
  combatStack& near = field(1, 1, kPlain, 41);
  EXPECT_FALSE(archer.CanShoot(nullptr));
  EXPECT_FALSE(archer.CanShoot(&far));
  // The only enemy beside it is the one it shoots at.
  EXPECT_TRUE(archer.CanShoot(&near));
  // A ballista shoots whatever stands beside it.
  combatStack& ballista = field(0, 1, kCreatureBallista, 58);
  field(1, 2, kPlain, 59);
  EXPECT_TRUE(ballista.CanShoot(nullptr));
  // Forgetting from level 2 on, or without shots, it cannot.
  archer.ApplySpell(kSpellForgetfulness, 2, 1, nullptr);
  archer.forgetLevel = 1;
  EXPECT_TRUE(archer.CanShoot(&near));
  archer.forgetLevel = 2;
  EXPECT_FALSE(archer.CanShoot(&near));
  // With the spell gone, the empty quiver is the only thing left that can forbid the shot.
  archer.RemoveSpell(kSpellForgetfulness);
  archer.creature.shots = 0;
  EXPECT_FALSE(archer.CanShoot(&near));
}

TEST_F(CombatStackTest, LuckAndMorale) {
  hero h;
  hero enemy;
  armyGroup army;
  combatStack stack(battle.get());
  stack.Setup(kPlain, 10, &h, 0, 0, 40);
  stack.ApplySpell(kSpellFortune, 2, 1, nullptr);
  stack.fortuneBonus = 2;
  stack.SetupLuck(&h, &army, nullptr, &enemy, nullptr, false);
  EXPECT_EQ(stack.luck, 2);
  // With the last argument true, luck is 0 in spite of fortune's 2.
  stack.SetupLuck(&h, &army, nullptr, &enemy, nullptr, true);
  EXPECT_EQ(stack.luck, 0);
  // The enemy hero wears it, and it still cancels this side's luck. It stays on through the morale
  // checks and does not affect them.
  enemy.doll[0].id = 85;  // no luck for anybody
  stack.SetupLuck(&h, &army, nullptr, &enemy, nullptr, false);
  EXPECT_EQ(stack.luck, 0);

  stack.ApplySpell(kSpellMirth, 2, 1, nullptr);
  stack.mirthBonus = 2;
  stack.SetupMorale(&h, &army, nullptr, &enemy, nullptr, false);
  EXPECT_EQ(stack.morale, 4) << "an empty army's 2 and mirth's 2, not held to 3";
  h.doll[1].id = 84;  // no good morale
  stack.SetupMorale(&h, &army, nullptr, &enemy, nullptr, false);
  EXPECT_EQ(stack.morale, 0);
  // The slot is emptied again so that the next 0 can come only from the creature's flag.
  h.doll[1].id = -1;
  stack.creature.flags |= kStackNoMorale;
  stack.SetupMorale(&h, &army, nullptr, &enemy, nullptr, false);
  EXPECT_EQ(stack.morale, 0);
  combatStack cheerful(battle.get());
  cheerful.Setup(kHighMorale, 10, nullptr, 0, 0, 40);
  // Hero, army and enemy may all be missing; the 1 comes from the creature itself.
  cheerful.SetupMorale(nullptr, nullptr, nullptr, nullptr, nullptr, false);
  EXPECT_EQ(cheerful.morale, 1);
}

TEST_F(CombatStackTest, TurnAndRoundUpkeep) {
  combatStack& stack = field(0, 0, kPlain, 40);
  // Defending lasts until the stack's next turn begins.
  stack.creature.flags |= kStackDefending;
  stack.defendBonus = 2;
  stack.creature.defence += 2;
  stack.BeginTurn();
  EXPECT_FALSE(stack.TestFlags(kStackDefending));
  EXPECT_EQ(stack.creature.defence, 10);
  stack.BeginTurn();  // once a round
  EXPECT_EQ(stack.creature.defence, 10);
  // Frenzy counts down on the stack's own turn.
  stack.turnBegun = 0;
  stack.ApplySpell(kSpellFrenzy, 5, 1, nullptr);
  // Frenzy ignores the 5 rounds asked for and stores 2.
  EXPECT_EQ(stack.spellDuration[kSpellFrenzy], 2);
  stack.BeginTurn();
  EXPECT_EQ(stack.spellDuration[kSpellFrenzy], 1);
  stack.turnBegun = 0;
  stack.BeginTurn();
  EXPECT_FALSE(stack.HasSpell(kSpellFrenzy));

  // A round clears the round's flags and counts the spells down.
  stack.creature.flags |= kStackWaiting | kStackHadTurn | kStackGoodMoralePending;
  // Used up beforehand, so that the 1 found after BeginRound shows a refill.
  stack.retaliationsLeft = 0;
  stack.ApplySpell(kSpellPrecision, 2, 1, nullptr);
  stack.ApplySpell(kSpellBloodlust, 1, 1, nullptr);
  stack.BeginRound();
  EXPECT_FALSE(stack.TestFlags(kStackWaiting | kStackHadTurn | kStackGoodMoralePending));
  EXPECT_FALSE(stack.turnBegun);
  EXPECT_EQ(stack.retaliationsLeft, 1);
  EXPECT_EQ(stack.spellDuration[kSpellPrecision], 1);
  EXPECT_FALSE(stack.HasSpell(kSpellBloodlust));
  EXPECT_EQ(stack.activeSpells, std::vector<int32_t>{kSpellPrecision});
  // A temporary stack leaves the battle when its time is up.
  stack.lifetime = 1;
  stack.BeginRound();
  EXPECT_TRUE(stack.IsGone());
  EXPECT_EQ(stack.count, 0);
  EXPECT_EQ(battle->hexes[40].GetStack(), nullptr);
  // During the placement phase nothing counts down.
  combatStack& placed = field(0, 1, kPlain, 70);
  battle->placementPhase = 1;
  placed.ApplySpell(kSpellPrecision, 2, 1, nullptr);
  placed.BeginRound();
  EXPECT_EQ(placed.spellDuration[kSpellPrecision], 2);
}

TEST_F(CombatStackTest, SpellSlots) {
  combatStack& stack = field(0, 0, kPlain, 40);
  stack.ApplySpell(kSpellPrecision, 3, 1, nullptr);
  // A shorter cast does not cut the running 3 rounds, but its higher level is taken over, and the
  // spell still fills a single slot.
  stack.ApplySpell(kSpellPrecision, 2, 3, nullptr);
  EXPECT_EQ(stack.spellDuration[kSpellPrecision], 3);
  EXPECT_EQ(stack.spellLevel[kSpellPrecision], 3);
  EXPECT_EQ(stack.activeSpellCount, 1);
  // Frenzy on the stack whose turn it is lasts one round.
  battle->activeSide = 0;
  battle->activeStackIndex = 0;
  stack.ApplySpell(kSpellFrenzy, 9, 1, nullptr);
  EXPECT_EQ(stack.spellDuration[kSpellFrenzy], 1);
  // The disrupting ray is never taken off.
  stack.ApplySpell(47, 1, 1, nullptr);
  EXPECT_EQ(stack.spellDuration[47], 255);
  // Precision and frenzy go; spell 47, stored with 255 rounds, is left alone.
  stack.RemoveAllSpells();
  EXPECT_EQ(stack.activeSpellCount, 1);
  EXPECT_EQ(stack.activeSpells, std::vector<int32_t>{47});
  // Events break their spells; numbers outside 0-79 are ignored.
  for (int spell : {59, 62, 70, 74}) stack.ApplySpell(spell, 3, 1, nullptr);
  // Event 2 breaks 62, 70 and 74 but spares 59, which event 1 then breaks.
  stack.BreakSpellsOnEvent(2);
  EXPECT_TRUE(stack.HasSpell(59));
  EXPECT_FALSE(stack.HasSpell(62) || stack.HasSpell(70) || stack.HasSpell(74));
  stack.BreakSpellsOnEvent(1);
  EXPECT_FALSE(stack.HasSpell(59));
  stack.ApplySpell(-1, 3, 1, nullptr);
  stack.ApplySpell(80, 3, 1, nullptr);
  stack.RemoveSpell(-4);
  EXPECT_EQ(stack.activeSpellCount, 1);
}

TEST_F(CombatStackTest, AttackWithSpells) {
  combatStack& stack = field(0, 0, kPlain, 40);
  combatStack& target = field(1, 0, kPlain, 42);
  stack.ApplySpell(kSpellPrecision, 2, 1, nullptr);
  stack.precisionBonus = 3;
  stack.ApplySpell(kSpellBloodlust, 2, 1, nullptr);
  stack.bloodlustBonus = 5;
  // The second argument tells a shot from a blow: precision's 3 counts for the shot, 12 + 3, and
  // bloodlust's 5 for the blow, 12 + 5.
  EXPECT_EQ(stack.GetAttack(&target, true), 15);
  EXPECT_EQ(stack.GetAttack(&target, false), 17);
  // Slayer against the creature classes its level reaches.
  stack.RemoveSpell(kSpellBloodlust);
  stack.ApplySpell(kSpellSlayer, 2, 1, nullptr);
  target.creature.flags |= kStackSlayerClass2;
  // The target is of class 2, so level 1 falls short and adds nothing, while level 2 adds 8.
  // Without a target there is no class to match and the attack stays 12.
  stack.slayerLevel = 1;
  EXPECT_EQ(stack.GetAttack(&target, false), 12);
  stack.slayerLevel = 2;
  EXPECT_EQ(stack.GetAttack(&target, false), 20);
  EXPECT_EQ(stack.GetAttack(nullptr, false), 12);
  // Frenzy adds the stack's own defence.
  stack.RemoveSpell(kSpellSlayer);
  stack.ApplySpell(kSpellFrenzy, 2, 1, nullptr);
  stack.frenzyFactor = 1.0f;
  EXPECT_EQ(stack.GetAttack(&target, false), 22);
}

TEST_F(CombatStackTest, MediaAndHeroFigures) {
  gCreatureAnimations[kPlain].time1 = 350;
  combatStack stack(battle.get());
  stack.Setup(kPlain, 10, nullptr, 0, 0, 40);
  stack.LoadMedia();
  EXPECT_EQ(stack.baseMoveTime, 350);
  EXPECT_EQ(stack.animation.time1, 350);
  // The fixture does not look after this table, so the test clears the record it changed.
  gCreatureAnimations[kPlain] = creatureAnimation{};
  // Record 2 x faction + variant of the table.
  hero h;
  for (int heroClass = 0; heroClass < kHeroClassCount; ++heroClass) {
    h.heroClass = heroClass;
    for (int id : {0, 1, 64}) {
      h.id = id;
      const heroCombatSprite* figure = GetHeroCombatSprite(h);
      ASSERT_NE(figure, nullptr);
      // Each faction has two neighbouring records, so faction 2 with variant 0 is record 4, and
      // faction 7 with variant 1 is record 15.
      const int record = 2 * gHeroClassTraits[heroClass].faction + gHeroTraits[id].spriteVariant;
      EXPECT_EQ(figure, &gHeroCombatSprites[record]);
    }
  }
  h.id = -1;
  EXPECT_EQ(GetHeroCombatSprite(h), nullptr);
  // A valid id again, so that the null below can be due only to the class being out of range.
  h.id = 0;
  h.heroClass = 99;
  EXPECT_EQ(GetHeroCombatSprite(h), nullptr);
  EXPECT_STREQ(gHeroCombatSprites[4].spriteName, "CH05.DEF");
  EXPECT_EQ(gHeroCombatSprites[15].handX, 95);
}

}  // namespace

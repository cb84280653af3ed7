// The spells that add, bring back or move stacks on a hidden battle:
// raising hit points into a stack, the stacks a raise finds on a hex (the
// living that lost creatures, the corpses last to first with room for
// their second cell), sacrifice, summoned elementals at the caster's edge,
// the clone's place and the teleport rule past the moat and the walls.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/combat/spells/spell_effects.h"
#include "game/heroes/creature_spell_rules.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/shell/random.h"
#include "tests/combat/bare_battle.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Checks raising, sacrifice, summoning, cloning and teleporting by setting a small battle up by
// hand, calling one battle method and reading the stacks, the hexes and the corpse lists back. The
// fixture rewrites the global spell and creature tables with round numbers, so the expected counts
// can be worked out on paper, and puts both tables back afterwards. Tests place stacks through
// put, turn them into corpses through kill, and set the caster's skill through schoolLevel where
// the battle looks the level up itself. Counters such as stackCount are sometimes written directly
// to reach a limit without filling the field.
constexpr uint32_t kUndead = 1u << 18;
// The row of gCreatureTraits that the fixture marks undead; a stack placed with this type should
// get kUndead as its flags too, so that table and stack agree.
constexpr int kUndeadType = 2;
constexpr int kSchoolSkill = 15;  // the skill of kSchoolBit1

class SummoningTest : public ::testing::Test {
 protected:
  // Each listed spell gets power 50 and the values 10, 20, 30 and so on by level, from which the
  // tests work out their amounts: power 2 at level 0 gives 2 x 50 + 10 = 110 hit points. The seed
  // is fixed so that draws repeat from run to run.
  SummoningTest() {
    savedSpells_ = gSpellTraits;
    savedCreatures_ = gCreatureTraits;
    battle.BuildNeighbourTable();
    for (auto& traits : gSpellTraits) traits.level = 1;
    for (const int spell : {38, 39, 40, 63, 65}) {
      spellTraits& traits = gSpellTraits[static_cast<size_t>(spell)];
      traits.schools = kSchoolBit1;
      traits.power = 50;
      for (int level = 0; level < kSpellSchoolLevels; ++level) traits.effect[level] = 10 * (level + 1);
    }
    gCreatureTraits[1].flags = kStackLiving;
    gCreatureTraits[1].hitPoints = 10;
    gCreatureTraits[kUndeadType].flags = kUndead;
    gCreatureTraits[kUndeadType].hitPoints = 10;
    battle.heroes[0] = &caster;
    battle.spellPower[0] = 2;
    battle.controllingSide = 0;
    SeedRandom(7);
  }
  ~SummoningTest() override {
    gSpellTraits = savedSpells_;
    gCreatureTraits = savedCreatures_;
  }

  // A stack of the type for the side, ten creatures of 10 hit points.
  combatStack& put(int side, int index, int hex, int type = 1, uint32_t flags = kStackLiving) {
    combatStack& stack = bare.place(side, index, hex, 5, flags, side == 0);
    stack.creatureType = type;
    // The stack starts whole. A test that needs losses lowers count afterwards and leaves
    // initialCount at 10, the ceiling for raising.
    stack.count = stack.initialCount = 10;
    stack.creature.hitPoints = stack.baseHitPoints = 10;
    stack.creature.level = 1;
    // Some tests put the same record again in a loop, so what an earlier round left here has to be
    // cleared.
    stack.temporaryCount = stack.damageOnTop = 0;
    return stack;
  }
  // The stack lies dead on its hex, listed with the second-cell code.
  combatStack& kill(combatStack& stack, int cell = 255) {
    // The stack gives up its hexes before it is listed as a corpse. Otherwise the hex would hold
    // it as standing and dead at once, and a second stack could not be put there and killed after
    // it.
    battle.RemoveStackFromHexes(stack);
    stack.count = 0;
    stack.creature.flags |= kStackDead;
    battle.hexes[stack.hex].AddCorpse(stack.side, stack.index, cell);
    return stack;
  }
  // Works for the spells the fixture gives kSchoolBit1. It matters for calls that take no level,
  // such as CanTeleportStackTo; CastRaiseSpell is handed its level as an argument.
  void schoolLevel(int level) { caster.skillLevel[kSchoolSkill] = static_cast<int8_t>(level); }

  testing_support::bareBattle bare;
  // Bound to the manager inside bare, so bare must stay declared before it: members are
  // initialised in the order of declaration.
  combatManager& battle = bare.manager();
  hero caster;

 private:
  // Full copies, not references, since the constructor overwrites the global tables in place and
  // later tests need the old rows back.
  std::array<spellTraits, kSpellTraitCount> savedSpells_;
  std::array<creatureTraits, kCreatureCount> savedCreatures_;
};

TEST_F(SummoningTest, RaisingFillsTheStackUpToItsStartCount) {
  struct Case {
    int hitPoints, count, onTop, initial, amount, expectedCount, expectedOnTop;
  };
  // The total is count x hit points, less the damage on top, plus the amount; the new count is
  // that total rounded up to whole creatures. The last row expects 7 and not 9: the two creatures
  // present bring 2 x 0 hit points, and the 7 raised are then divided by one.
  const Case cases[] = {
      {10, 5, 3, 40, 250, 30, 3},  // 47 + 250 = 297: 30 creatures, 3 short
      {10, 5, 3, 25, 250, 25, 0},  // held at the start count
      {10, 5, 0, 40, 0, 5, 0},     // nothing brought
      {0, 2, 0, 40, 7, 7, 0},      // a creature of no hit points counts as one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " +" << c.amount << " of " << c.initial);
    combatStack& stack = put(0, 0, 59);
    stack.creature.hitPoints = c.hitPoints;
    stack.count = c.count;
    stack.damageOnTop = c.onTop;
    stack.initialCount = c.initial;
    // With false as the last argument the raised creatures are permanent, hence the temporary
    // count of 0 in each row.
    battle.RaiseStack(stack, c.amount, false);
    EXPECT_EQ(stack.count, c.expectedCount);
    EXPECT_EQ(stack.damageOnTop, c.expectedOnTop);
    EXPECT_EQ(stack.temporaryCount, 0);
  }
}

TEST_F(SummoningTest, ResurrectionAtBasicIsTemporaryAndAnimateDeadRaisesOnlyUndead) {
  for (int level = 0; level < kSpellSchoolLevels; ++level) {
    SCOPED_TRACE(level);
    schoolLevel(level);
    combatStack& stack = put(0, 0, 59);
    stack.count = 2;
    battle.CastRaiseSpell(38, 59, 2, level, &caster);
    // 2 x 50 + the level's value, in creatures of 10.
    EXPECT_EQ(stack.count, std::min(10, 2 + (100 + 10 * (level + 1)) / 10));
    // At level 0 the 110 hit points would bring 11 creatures, but the start count holds the stack
    // at 10, so 8 are temporary. Only creatures really added are counted, not the 11 paid for.
    EXPECT_EQ(stack.temporaryCount, level < 2 ? stack.count - 2 : 0);
  }
  combatStack& living = put(0, 0, 59);
  // The stack has losses, so its being left alone can come only from its kind and not from its
  // being whole.
  living.count = 2;
  battle.CastRaiseSpell(39, 59, 2, 0, &caster);
  EXPECT_EQ(living.count, 2) << "animate dead leaves the living";
  EXPECT_EQ(battle.FindRaisableStackForSpell(39, 59, 0, false), nullptr);
  combatStack& undead = put(0, 1, 70, kUndeadType, kUndead);
  undead.count = 3;
  EXPECT_EQ(battle.FindRaisableStackForSpell(39, 70, 0, false), &undead);
  EXPECT_EQ(battle.FindRaisableStackForSpell(38, 70, 0, false), nullptr);
  // 110 hit points would make 3 + 11 = 14, held at 10. Unlike spell 38, spell 39 raises for good
  // even at level 0.
  battle.CastRaiseSpell(39, 70, 2, 0, &caster);
  EXPECT_EQ(undead.count, 10);
  EXPECT_EQ(undead.temporaryCount, 0);
}

TEST_F(SummoningTest, RaisableStacksOnAHex) {
  combatStack& whole = put(0, 0, 59);
  EXPECT_EQ(battle.FindRaisableStack(0, 59, false), nullptr) << "a living stack that lost nobody";
  whole.count = 9;
  EXPECT_EQ(battle.FindRaisableStack(0, 59, false), &whole);
  EXPECT_EQ(battle.FindRaisableStack(1, 59, false), nullptr) << "another side's stack";
  // 187 names no hex, just as the sacrifice test passes it for a missing second hex, so the answer
  // must be null.
  EXPECT_EQ(battle.FindRaisableStack(0, 187, false), nullptr);

  // Two corpses on one hex: the last listed comes first.
  combatStack& first = kill(put(0, 1, 60));
  combatStack& second = kill(put(0, 2, 60));
  EXPECT_EQ(battle.FindRaisableStack(0, 60, false), &second);
  EXPECT_EQ(battle.FindDeadStackOnHex(0, 60), &second);
  // Takes just this stack's entry off the hex; the corpse listed before it stays and becomes the
  // one found.
  battle.RemoveCorpsesOf(second);
  EXPECT_EQ(battle.hexes[60].corpseCount, 1);
  EXPECT_EQ(battle.FindRaisableStack(0, 60, false), &first);

  // A dead two-hex stack listed with code 0 needs the hex to its right.
  combatStack& wide = kill(put(0, 3, 80, 1, kStackLiving | kStackTwoHex), 0);
  EXPECT_EQ(battle.FindRaisableStack(0, 80, false), &wide);
  put(1, 0, 81);
  EXPECT_EQ(battle.FindRaisableStack(0, 80, false), nullptr) << "the right hex is occupied";
  EXPECT_EQ(battle.FindDeadStackOnHex(0, 80), nullptr);
  // Each obstacle is cleared before the next is set, so every null below has a single cause.
  battle.RemoveStackFromHexes(battle.stacks[1][0]);
  battle.hexes[81].features |= kHexBlocked;
  EXPECT_EQ(battle.FindRaisableStack(0, 80, false), nullptr) << "the right hex is blocked";
  battle.hexes[81].features = 0;
  battle.hexes[80].features |= kHexBlocked;
  EXPECT_EQ(battle.FindRaisableStack(0, 80, false), nullptr) << "the hex itself is blocked";
}

TEST_F(SummoningTest, ADeadStackRisesOnItsHexesAndLeavesTheCorpseList) {
  combatStack& dead = kill(put(0, 0, 59));
  // Turned away on purpose, so that the check on facing shows the raise setting it and not a value
  // left by put.
  dead.facing = 0;
  battle.CastRaiseSpell(38, 59, 2, 2, &caster);
  EXPECT_EQ(dead.count, 10);
  EXPECT_FALSE(dead.TestFlags(kStackDead));
  EXPECT_EQ(battle.hexes[59].GetStack(), &dead);
  EXPECT_EQ(battle.hexes[59].corpseCount, 0);
  EXPECT_EQ(dead.facing, 1) << "it faces the enemy again";
}

TEST_F(SummoningTest, SacrificeNeedsALivingVictimApartFromARaisableTarget) {
  gCreatureTraits[1].hitPoints = 10;
  combatStack& target = put(0, 0, 59);
  target.count = 1;
  combatStack& victim = put(0, 1, 70);
  victim.count = 2;
  // Four calls that must change nothing. The first three have a good target on 59 and a bad victim
  // hex; the fourth has a good victim on 70 but no stack to raise on 60.
  battle.CastSacrifice(59, 187, 2, 0, false);
  battle.CastSacrifice(59, 90, 2, 0, false);
  battle.CastSacrifice(59, 59, 2, 0, false);
  battle.CastSacrifice(60, 70, 2, 0, false);
  EXPECT_EQ(victim.count, 2) << "no second hex, an empty one, the target itself, nothing to raise";
  EXPECT_EQ(target.count, 1);
  // (power 2 + value 10 + 10 hit points) x 2 victims = 44: 4 more and 6 short.
  battle.CastSacrifice(59, 70, 2, 0, false);
  EXPECT_EQ(victim.count, 0);
  EXPECT_TRUE(victim.TestFlags(kStackNoCorpse));
  // The target's 10 hit points and the 44 brought make 54, which takes 6 creatures; those would
  // have 60 when whole, so 6 are missing on top.
  EXPECT_EQ(target.count, 6);
  EXPECT_EQ(target.damageOnTop, 6);
}

TEST_F(SummoningTest, SummonedElementalsComeColumnByColumnFromTheCastersEdge) {
  gSpellTraits[66].effect[1] = 3;
  // Column 1 is full: the elementals stand in column 2.
  for (int row = 0; row < kBattleRows; ++row) battle.hexes[row * kBattleColumns + 1].features |= kHexBlocked;
  battle.controllingSide = 0;
  // Power 4 times the value 3 at level 1 makes the 12 creatures checked below. Column 0 is left
  // open, so landing in column 2 also shows that the search begins at column 1.
  battle.SummonElementals(66, 114, 4, 1);
  EXPECT_EQ(battle.summonedElemental[0], 114);
  ASSERT_EQ(battle.stackCount[0], 1);
  const combatStack& earth = battle.stacks[0][0];
  EXPECT_EQ(earth.creatureType, 114);
  EXPECT_EQ(earth.count, 12);
  EXPECT_EQ(ColumnOfHex(earth.hex), 2);
  EXPECT_TRUE(earth.TestFlags(kStackSummoned));
  EXPECT_TRUE(battle.CanCastSummon(66, 0));
  EXPECT_FALSE(battle.CanCastSummon(67, 0)) << "another kind after earth";
  EXPECT_TRUE(battle.CanCastSummon(67, 1));
  // Side 1 has just been allowed 67, so this refusal comes from the spell itself and not from the
  // side's state.
  EXPECT_FALSE(battle.CanCastSummon(42, 1));
  battle.stackCount[1] = 20;
  EXPECT_FALSE(battle.CanCastSummon(67, 1)) << "twenty stack records";

  // The defender's from the right edge.
  battle.controllingSide = 1;
  // Undoes the full count set above; the new stack then takes record 0, which is read below.
  battle.stackCount[1] = 0;
  battle.SummonElementals(68, 115, 1, 0);
  // With 17 columns numbered from 0, column 15 mirrors the attacker's column 1.
  EXPECT_EQ(ColumnOfHex(battle.stacks[1][0].hex), 15);
}

TEST_F(SummoningTest, SummoningWithoutRoomLeavesNoTraceOfIt) {
  for (combatHex& cell : battle.hexes) cell.features |= kHexBlocked;
  battle.controllingSide = 0;
  battle.SummonElementals(66, 114, 4, 1);
  // The kind must not stay noted when nobody arrived, or the side would be held to it and refused
  // spell 67.
  EXPECT_EQ(battle.summonedElemental[0], -1);
  EXPECT_EQ(battle.stackCount[0], 0);
  EXPECT_TRUE(battle.CanCastSummon(67, 0)) << "another kind may still come";
}

TEST_F(SummoningTest, AClonesPlaceIsNeverStraightBesideItAtFirst) {
  battle.controllingSide = 0;
  const combatStack& original = put(0, 0, 59);
  const int place = battle.FindClonePlace(original);
  EXPECT_NE(place, 58);
  EXPECT_NE(place, 60);
  EXPECT_TRUE(battle.AreHexesAdjacent(59, place)) << "a diagonal neighbour";
  // With every diagonal taken it goes farther, still never onto itself.
  for (int direction = 0; direction < 6; ++direction) {
    const int around = GetNeighbourHex(59, direction);
    // Leaves 58 and 60 open. The checks below accept any hex except 59, so they do not settle
    // whether a straight neighbour is taken at this stage.
    if (around != 58 && around != 60) battle.hexes[around].features |= kHexBlocked;
  }
  const int farther = battle.FindClonePlace(original);
  EXPECT_NE(farther, -1);
  EXPECT_NE(farther, 59);

  // A clone of a two-hex stack never covers its original.
  const combatStack& wide = put(0, 1, 110, 1, kStackLiving | kStackTwoHex);
  const int widePlace = battle.FindClonePlace(wide);
  ASSERT_NE(widePlace, -1);
  // The clone is two hexes wide as well, so both its cells are compared with both cells of the
  // original, 110 and 111.
  for (const int cell : {widePlace, widePlace + 1}) {
    EXPECT_NE(cell, 110);
    EXPECT_NE(cell, 111);
  }

  battle.CastClone(59);
  ASSERT_EQ(battle.stackCount[0], 3);
  const combatStack& clone = battle.stacks[0][2];
  EXPECT_TRUE(clone.TestFlags(kStackClone));
  EXPECT_TRUE(clone.TestFlags(kStackSummoned));
  EXPECT_EQ(clone.cloneOf, 0);
  // The pair is linked from both sides by index: the clone names record 0, the original names
  // record 2.
  EXPECT_EQ(battle.stacks[0][0].clone, 2);
  EXPECT_EQ(clone.lifetime, 2);
  EXPECT_EQ(battle.Drawn().stackSlide[clone.side][clone.index][0], 0);
}

TEST_F(SummoningTest, NoCloneWithoutRoom) {
  battle.controllingSide = 0;
  for (combatHex& cell : battle.hexes) cell.features |= kHexBlocked;
  // Only the original's own hex is open, so the cast fails for want of a place and not because of
  // where the original stands.
  battle.hexes[59].features = 0;
  put(0, 0, 59);
  battle.CastClone(59);
  EXPECT_EQ(battle.stackCount[0], 1);
  EXPECT_EQ(battle.stacks[0][0].clone, -1);
}

TEST_F(SummoningTest, TeleportPastTheMoatAndTheWalls) {
  battle.controllingSide = 0;
  battle.fortLevel = 1;
  battle.hasMoat = 1;
  battle.gateState = kGateRaised;
  // One wall hex in each row but row 5. In row 2 it is 45, which is 2 x 17 + 11, between the stack
  // in column 5 and the destinations in columns 13 and 14.
  for (const int wall : {12, 29, 45, 62, 78, 112, 130, 147, 165, 182}) battle.hexes[wall].features |= kHexBlocked;
  combatStack& stack = put(0, 0, 2 * 17 + 5);
  struct Case {
    int level, destination;
    bool allowed;
    const char* what;
  };
  // Levels 0 and 1 stop at the moat, level 2 passes the moat but not a standing wall, and level 3
  // passes both. Even at level 3 the destination itself must be free, so wall hex 12 is refused.
  const Case cases[] = {
      {0, 2 * 17 + 8, true, "in front of the moat"},
      {1, 2 * 17 + 13, false, "across the moat at 1"},
      {2, 0 * 17 + 13, false, "across the moat at 2, through the wall"},
      {2, 2 * 17 + 14, false, "across the moat at 2, through the wall of row 2"},
      {3, 2 * 17 + 14, true, "across the walls at 3"},
      {0, 2 * 17 + 5, false, "its own hex"},
      {3, 12, false, "onto the wall"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    schoolLevel(c.level);
    EXPECT_EQ(battle.CanTeleportStackTo(stack, c.destination), c.allowed);
  }
  // A destroyed wall section opens the line at 2.
  battle.hexes[45].features = 0;
  schoolLevel(2);
  EXPECT_TRUE(battle.CanTeleportStackTo(stack, 2 * 17 + 14));
  // The gap in the wall does not help at level 1, because the moat still lies in between.
  schoolLevel(1);
  EXPECT_FALSE(battle.CanTeleportStackTo(stack, 2 * 17 + 14));
  // The cast checks again: a refused place moves nothing.
  battle.TeleportStack(stack, 2 * 17 + 14);
  EXPECT_EQ(stack.hex, 2 * 17 + 5);
  schoolLevel(0);
  battle.TeleportStack(stack, 2 * 17 + 8);
  EXPECT_EQ(stack.hex, 2 * 17 + 8);
  EXPECT_EQ(battle.hexes[2 * 17 + 8].GetStack(), &stack);
  EXPECT_EQ(battle.hexes[2 * 17 + 5].GetStack(), nullptr);
}

}  // namespace

namespace {

// What the book's choice meets before aiming: nothing to raise, sacrifice,
// or clear refuses with 186, a clone with twenty stacks with 184,
// and a second kind of elemental with 539 while the same kind is allowed.
TEST_F(SummoningTest, TheSpellsPreconditions) {
  EXPECT_EQ(battle.CheckSpellPrecondition(40, 0, 0, false), 186) << "nothing to raise";
  EXPECT_EQ(battle.CheckSpellPrecondition(64, 0, 0, false), 186) << "no obstacle";
  combatStack& own = put(0, 0, 59);
  // This second stack is the possible victim: sacrifice needs one apart from the stack to be
  // raised, so the 0 expected once own has losses depends on it.
  put(0, 1, 61);
  EXPECT_EQ(battle.CheckSpellPrecondition(40, 0, 0, false), 186) << "nobody lost creatures";
  own.count = 4;
  EXPECT_EQ(battle.CheckSpellPrecondition(40, 0, 0, false), 0);
  EXPECT_EQ(battle.CheckSpellPrecondition(63, 0, 0, false), 0) << "a stack that may be sent away";
  battle.stackCount[0] = 20;
  EXPECT_EQ(battle.CheckSpellPrecondition(65, 0, 0, false), 184);
  // Back to the two stacks really placed; with twenty the elementals would be refused for want of
  // a record and not for their kind.
  battle.stackCount[0] = 2;
  battle.summonedElemental[0] = 114;
  EXPECT_EQ(battle.CheckSpellPrecondition(66, 0, 0, false), 0);
  for (const int other : {67, 68, 69}) EXPECT_EQ(battle.CheckSpellPrecondition(other, 0, 0, false), 539) << other;
  battle.stackCount[0] = 20;
  EXPECT_NE(battle.CheckSpellPrecondition(66, 0, 0, false), 0) << "twenty stack records";
}

}  // namespace

namespace {

// A new summoning takes the record of a dead summoned stack, whose corpse
// then leaves the field.
TEST_F(SummoningTest, ASummonedStacksRecordIsTakenWithoutItsCorpse) {
  combatStack& fallen = kill(put(0, 0, 59));
  // Added after kill with |=, so that the dead flag stays; the record is up for reuse because it
  // is both dead and summoned.
  fallen.creature.flags |= kStackSummoned;
  ASSERT_EQ(battle.hexes[59].corpseCount, 1);
  combatStack* added = battle.AddStack(0, 1, 5, 100, kStackSummoned, false);
  ASSERT_EQ(added, &battle.stacks[0][0]);
  // A corpse is listed by side and index, so an entry left here would now point at the living
  // newcomer on hex 100.
  EXPECT_EQ(battle.hexes[59].corpseCount, 0);
  EXPECT_EQ(battle.hexes[100].GetStack(), added);
  // The record was reused and not appended, so the count does not grow.
  EXPECT_EQ(battle.stackCount[0], 1);
}

}  // namespace

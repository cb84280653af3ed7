// The chance that a spell takes hold on a stack, rule by rule, and the
// roll that always draws one number.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/combat/spells/spell_effects.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/shell/random.h"
#include "tests/combat/bare_battle.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kUndead = 1u << 18;

// The tests write freely to the global tables gSpellTraits and gCreatureTraits, so the fixture
// copies both before touching them and puts them back on destruction; without that, a changed
// level or flag would leak into later tests in the same program. Most checks place stacks with
// put, change one condition and ask chance for a number from 0 to 1, with no random draw involved.
class SpellChanceTest : public ::testing::Test {
 protected:
  SpellChanceTest() {
    savedSpells_ = gSpellTraits;
    savedCreatures_ = gCreatureTraits;
    battle.BuildNeighbourTable();
    // Every spell starts at level 1, below the level 3 that artifact 83 bans, so a level rule
    // applies only where a case raises the level itself.
    for (int spell = 0; spell < kSpellTraitCount; ++spell) gSpellTraits[static_cast<size_t>(spell)].level = 1;
  }
  ~SpellChanceTest() override {
    gSpellTraits = savedSpells_;
    gCreatureTraits = savedCreatures_;
  }

  // A living stack of creature 1 (or the type given) for the side.
  combatStack& put(int side, int index, int hex, int type = 1, uint32_t flags = kStackLiving) {
    // Placing on a slot again gives the same stack record, which lets RulesInOrder keep its
    // references and pointers while it resets the stacks between cases. What a case may have
    // altered, such as losses, diedNow, the anti-magic level and aura sources, is therefore
    // written back here.
    combatStack& stack = bare.place(side, index, hex, 5, flags, side == 0);
    stack.creatureType = type;
    stack.count = stack.initialCount = 10;
    stack.creature.hitPoints = stack.baseHitPoints = 10;
    stack.creature.maxDamage = 2;
    stack.diedNow = 0;
    stack.antiMagicLevel = 0;
    stack.auraSources.clear();
    // The table row is shared by all stacks of a type, so the latest put decides its flags. Cases
    // that need a dead, undead or summoned stack set the bit on the stack's own creature record
    // instead.
    gCreatureTraits[static_cast<size_t>(type)].flags = flags;
    gCreatureTraits[static_cast<size_t>(type)].maxDamage = 2;
    return stack;
  }
  float chance(int spell, int side, const combatStack& stack, bool ignoreSide = false, bool raise = false,
               bool ability = false) {
    return battle.GetSpellEffectChance(spell, side, stack, ignoreSide, raise, ability);
  }

  testing_support::bareBattle bare;
  // A reference into bare, which must stay declared above it so that it is constructed first.
  combatManager& battle = bare.manager();
  hero attackerHero, defenderHero;

 private:
  std::array<spellTraits, kSpellTraitCount> savedSpells_;
  std::array<creatureTraits, kCreatureCount> savedCreatures_;
};

// Each set-up runs inside the loop, after the reset, not when the table is built. A case can thus
// rely on fresh stacks, no heroes, no magic ground and level 1 spells, whatever the case before it
// did.
TEST_F(SpellChanceTest, RulesInOrder) {
  combatStack& own = put(0, 0, 50);
  combatStack& enemy = put(1, 0, 60);
  struct Case {
    std::string name;
    std::function<void()> setUp;
    int spell, side;
    const combatStack* stack;
    float expected;
    bool ignoreSide = false, raise = false, ability = false;
  };
  const auto levelOf = [](int spell, int level) { gSpellTraits[static_cast<size_t>(spell)].level = level; };
  // Only in the backpack: the artifact is carried, not worn.
  const auto carry = [this](hero& h, int artifact) {
    // The side is found by comparing addresses, so h must be one of the fixture's two heroes;
    // anything but attackerHero lands on side 1. A failed assertion leaves only this lambda, with
    // the hero not yet attached.
    ASSERT_TRUE(h.AddToBackpack(artifactEntry{artifact, -1}, -1));
    battle.heroes[&h == &attackerHero ? 0 : 1] = &h;
  };
  const auto dispelAt = [this](int d) {
    battle.heroes[0] = &attackerHero;
    // The school and the skill are set together so that d becomes the hero's level for spell 35,
    // the D1 to D3 of the case names. The loop does not undo the school, but it does detach and
    // rebuild the heroes, so the skill is gone in the next case.
    gSpellTraits[35].schools = kSchoolBit1;
    attackerHero.skillLevel[15] = static_cast<int8_t>(d);
  };
  // After the set-up come the spell, the casting side, the target and the expected chance, then
  // optionally ignoreSide, raise and ability. Spell 41 serves as the friendly spell, 42 as the
  // hostile one and 64 as the neutral one; friendly and hostile are judged from the casting side,
  // so 41 cast by side 1 on enemy is a friendly cast.
  const Case cases[] = {
      {"83 bans level 3 for the wearer's foe", [&] { defenderHero.doll[0].id = 83; battle.heroes[1] = &defenderHero;
                                                     levelOf(42, 3); }, 42, 0, &enemy, 0},
      {"83 bans level 3 for the wearer too", [&] { defenderHero.doll[0].id = 83; battle.heroes[1] = &defenderHero;
                                                   levelOf(41, 3); }, 41, 1, &enemy, 0},
      {"83 spares level 2", [&] { defenderHero.doll[0].id = 83; battle.heroes[1] = &defenderHero; levelOf(42, 2); },
       42, 0, &enemy, 1},
      {"83 carried in the backpack bans nothing", [&] { carry(defenderHero, 83); levelOf(42, 3); }, 42, 0, &enemy, 1},
      {"dispel D1 on an own stack with a spell", [&] { dispelAt(1); own.ApplySpell(41, 3, 0, nullptr); }, 35, 0, &own, 1},
      {"dispel D1 on an own stack without spells", [&] { dispelAt(1); }, 35, 0, &own, 0},
      {"dispel D1 on an enemy stack with a spell", [&] { dispelAt(1); enemy.ApplySpell(41, 3, 0, nullptr); }, 35, 0,
       &enemy, 0},
      {"dispel D2 on an enemy stack with a spell", [&] { dispelAt(2); enemy.ApplySpell(42, 3, 0, nullptr); }, 35, 0,
       &enemy, 1},
      {"dispel D3 on a stack without spells", [&] { dispelAt(3); }, 35, 0, &enemy, 1},
      {"dispel against artifact 92", [&] { dispelAt(3); defenderHero.doll[0].id = 92; battle.heroes[1] = &defenderHero; },
       35, 0, &enemy, 0},
      {"dispel against artifact 92 in the backpack", [&] { dispelAt(3); carry(defenderHero, 92); }, 35, 0, &enemy, 1},
      {"no hero: dispel at 0 on an own stack", [&] { own.ApplySpell(41, 3, 0, nullptr); }, 35, 0, &own, 1},
      {"no hero on magic ground: dispel at 3", [&] { battle.magicGround = 1; }, 35, 0, &enemy, 1},
      {"creature dispel needs a friendly spell", [&] { enemy.ApplySpell(42, 3, 0, nullptr); }, 78, 0, &enemy, 0},
      {"creature dispel with one", [&] { enemy.ApplySpell(41, 3, 0, nullptr); }, 78, 0, &enemy, 1},
      {"anti-magic 3 stops level 2", [&] { enemy.ApplySpell(34, 3, 0, nullptr); enemy.antiMagicLevel = 3; levelOf(42, 2); },
       42, 0, &enemy, 0},
      {"anti-magic 3 lets level 3 through", [&] { enemy.ApplySpell(34, 3, 0, nullptr); enemy.antiMagicLevel = 3;
                                                  levelOf(42, 3); }, 42, 0, &enemy, 1},
      {"anti-magic lets an ability through", [&] { enemy.ApplySpell(34, 3, 0, nullptr); enemy.antiMagicLevel = 3; },
       42, 0, &enemy, 1, false, false, true},
      {"a dead stack", [&] { enemy.creature.flags |= kStackDead; }, 42, 0, &enemy, 0},
      {"a stack that died now", [&] { enemy.diedNow = 1; }, 42, 0, &enemy, 0},
      {"hostile on an own stack", nullptr, 42, 0, &own, 0},
      {"hostile on an own stack, side ignored", nullptr, 42, 0, &own, 1, true},
      {"friendly on an enemy stack", nullptr, 41, 0, &enemy, 0},
      {"friendly on a hypnotized enemy", [&] { enemy.ApplySpell(60, 3, 0, nullptr); }, 41, 0, &enemy, 0},
      {"berserk on an own stack", nullptr, 59, 0, &own, 1},
      {"neutral on either side", nullptr, 64, 1, &own, 1},
      {"sacrifice of an own stack hypnotized by the foe", [&] { own.ApplySpell(60, 3, 0, nullptr); }, 40, 0, &own, 0},
      {"sacrifice of a hypnotized enemy, side ignored", [&] { enemy.ApplySpell(60, 3, 0, nullptr); }, 40, 0, &enemy, 1,
       true},
      {"sacrifice of an own undead stack", [&] { own.creature.flags |= kUndead; }, 40, 0, &own, 0},
      {"sacrifice raising an own stack at full count", nullptr, 40, 0, &own, 0, false, true},
      {"sacrifice raising an own stack with losses", [&] { own.count = 4; }, 40, 0, &own, 1, false, true},
      {"sacrifice raising a summoned stack", [&] { own.count = 4; own.creature.flags |= kStackSummoned; }, 40, 0, &own,
       0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put(0, 0, 50);
    put(1, 0, 60);
    battle.heroes[0] = battle.heroes[1] = nullptr;
    // Fresh heroes drop the artifacts, backpack contents and skills that the last case gave them.
    attackerHero = defenderHero = hero();
    battle.magicGround = 0;
    for (int spell = 0; spell < kSpellTraitCount; ++spell) gSpellTraits[static_cast<size_t>(spell)].level = 1;
    // Cases with a null set-up test the plain starting state; calling an empty std::function would
    // throw.
    if (c.setUp) c.setUp();
    EXPECT_FLOAT_EQ(chance(c.spell, c.side, *c.stack, c.ignoreSide, c.raise, c.ability), c.expected);
  }
  // The last case altered only own, so enemy is still a plain living stack and these zeros come
  // from the bad numbers, not from a leftover condition.
  EXPECT_EQ(chance(80, 0, enemy), 0) << "a spell outside the table";
  EXPECT_EQ(chance(42, 2, enemy), 0) << "a side outside 0-1";
}

// The checks build on one another's state, so their order matters: each one usually changes a
// single value from a check that passed, to show which condition refuses.
TEST_F(SpellChanceTest, RaisingHypnotizeAndCloneConditions) {
  combatStack& own = put(0, 0, 50);
  combatStack& enemy = put(1, 0, 60);
  battle.spellPower[0] = 2;
  gSpellTraits[38].power = 3;  // amount 2 * 3 + effect at level 0
  gSpellTraits[38].effect[0] = 3;
  own.count = 5;
  EXPECT_EQ(chance(38, 0, own), 0) << "9 hit points raise not one creature of 10";
  // 2 * 3 + 4 gives 10 points, just enough for one creature of 10 hit points.
  gSpellTraits[38].effect[0] = 4;
  EXPECT_EQ(chance(38, 0, own), 1);
  own.creature.flags |= kStackDead;
  EXPECT_EQ(chance(38, 0, own), 1) << "a dead stack may be raised";
  // The dead flag is still set here, so having no losses refuses even a dead stack.
  own.count = own.initialCount;
  EXPECT_EQ(chance(38, 0, own), 0) << "at its start count";
  own.count = 5;
  own.creature.flags &= ~kStackDead;
  // 5 raisers give 500 points, enough for a creature of 400, while the spell's own 10 points would
  // not be. The active side and index must name this stack, because the ability's amount is taken
  // from the active one.
  combatStack& raiser = put(0, 1, 52, 13);  // the active stack raises by ability: 5 x 100
  raiser.count = 5;
  battle.activeSide = 0;
  battle.activeStackIndex = 1;
  own.creature.hitPoints = 400;
  EXPECT_EQ(chance(38, 0, own, false, false, true), 1);
  own.creature.hitPoints = 10;

  gSpellTraits[60].power = 10;  // H = 2 * 10 + 0
  battle.spellPower[0] = 2;
  enemy.count = 2;
  EXPECT_EQ(chance(60, 0, enemy), 1) << "20 points hold 2 creatures of 10";
  enemy.count = 3;
  EXPECT_EQ(chance(60, 0, enemy), 0);
  // Back to the count that passed, so that only spell 36 can explain the refusal.
  enemy.count = 2;
  enemy.ApplySpell(36, 3, 0, nullptr);
  EXPECT_EQ(chance(60, 0, enemy), 0) << "backlash";

  // With an effect of 3, level 2 may be cloned and level 3 is already refused.
  gSpellTraits[65].effect[0] = 3;
  own.creature.level = 2;
  EXPECT_EQ(chance(65, 0, own), 1);
  own.creature.level = 3;
  EXPECT_EQ(chance(65, 0, own), 0) << "the level is too high";
  own.creature.level = 2;
  own.clone = 5;
  EXPECT_EQ(chance(65, 0, own), 0) << "it has a clone";
  // -1 means no clone; it is restored so that the next refusal comes from the clone flag alone.
  own.clone = -1;
  own.creature.flags |= kStackClone;
  EXPECT_EQ(chance(65, 0, own), 0) << "it is a clone";
  EXPECT_EQ(chance(34, 0, own), 0) << "no anti-magic on a clone";
}

TEST_F(SpellChanceTest, AuraTakesAFifthOfHostileAndNeutralSpells) {
  combatStack& own = put(0, 0, 50);
  combatStack& enemy = put(1, 0, 60);
  // One source in the list is enough for the rule: 1.0 becomes 0.8. The stack pointed to is not
  // placed by this test.
  enemy.auraSources.push_back(&battle.stacks[1][1]);
  own.auraSources.push_back(&battle.stacks[0][1]);
  EXPECT_FLOAT_EQ(chance(42, 0, enemy), 0.8f);
  EXPECT_FLOAT_EQ(chance(64, 0, own), 0.8f) << "neutral";
  EXPECT_FLOAT_EQ(chance(41, 0, own), 1.0f) << "friendly";
}

// A seed whose first draw of 1-100 is the roll.
int seedForRoll(int roll) {
  // Seeds are tried from 1 upwards, and the search has no end for a roll outside 1 to 100. The
  // matching draw is already used up on return, so callers must seed again with the result.
  for (int seed = 1;; ++seed) {
    SeedRandom(seed);
    if (RandomBetween(1, 100) == roll) return seed;
  }
}

TEST_F(SpellChanceTest, TheRollTruncatesAndDrawsOnce) {
  put(0, 0, 50);
  combatStack& enemy = put(1, 0, 60, 17);  // takes 0.6 of a spell's effect
  enemy.auraSources.push_back(&battle.stacks[1][1]);  // 0.6 * 0.8 = 0.48
  struct Case {
    int roll;
    int spell;
    bool succeeds;
  };
  // The chance of 0.48 holds on a roll of 48 and fails on 49. Spell 41 is friendly and has no
  // chance on an enemy, so even a roll of 1 fails, yet a number must still be drawn.
  const Case cases[] = {{48, 42, true}, {49, 42, false}, {1, 41, false}, {100, 47, false}};
  for (const Case& c : cases) {
    SeedRandom(seedForRoll(c.roll));
    // Read only after seeding, since the search for the seed draws numbers too.
    const uint64_t before = RandomDrawCount();
    EXPECT_EQ(battle.RollSpellEffect(c.spell, 0, enemy, false, false), c.succeeds) << c.roll;
    EXPECT_EQ(RandomDrawCount() - before, 1u) << c.roll;
  }
  // With the aura gone and the type changed to an ordinary one, nothing reduces the chance, and
  // even the highest roll must succeed.
  enemy.auraSources.clear();
  gCreatureTraits[17] = gCreatureTraits[1];
  enemy.creatureType = 1;
  SeedRandom(seedForRoll(100));
  const uint64_t before = RandomDrawCount();
  EXPECT_TRUE(battle.RollSpellEffect(42, 0, enemy, false, false)) << "chance 1";
  EXPECT_EQ(RandomDrawCount() - before, 1u);
}

TEST(SpellRoll, ChancesAreCutToWholePercents) {
  struct Case {
    float chance;
    int roll;
    bool holds;
  };
  // 0.995 is cut to 99 percent and 0.009 to 0, so a roll of 1 fails there. As floats, 0.48 and
  // 0.01 lie slightly below their decimal values; a product kept in higher precision would be cut
  // to 47 and 0, and these rows would fail.
  const Case cases[] = {{0.995f, 99, true}, {0.995f, 100, false}, {1.0f, 100, true}, {0.0f, 1, false},
                        {0.48f, 48, true},  {0.48f, 49, false},   {0.01f, 1, true},  {0.009f, 1, false}};
  for (const Case& c : cases) EXPECT_EQ(RollTakesHold(c.roll, c.chance), c.holds) << c.chance << " " << c.roll;
}

TEST_F(SpellChanceTest, MassSpellsRefuseNumbersOutsideTheTable) {
  put(0, 0, 50);
  put(1, 0, 60);
  // Set beforehand so that the clearing can be seen: a refused spell number still wipes old marks,
  // but rolls nothing and applies nothing.
  battle.spellMarks[1][0] = 1;
  const uint64_t before = RandomDrawCount();
  for (int spell : {-1, 80}) battle.ApplySpellToAll(nullptr, spell, 0, 3, 0, false);
  EXPECT_EQ(RandomDrawCount(), before) << "nothing rolled";
  EXPECT_EQ(battle.spellMarks[1][0], 0) << "the marks cleared";
  EXPECT_EQ(battle.stacks[1][0].activeSpellCount, 0);
}

}  // namespace

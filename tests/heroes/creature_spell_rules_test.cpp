// How much of a spell reaches a creature type, and how creature types
// change a spell's damage: immunities, the artifacts of both heroes,
// resistance, and ids outside the tables.
#include "game/heroes/creature_spell_rules.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "tests/heroes/heroes_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

using namespace heroes_testing;

namespace {

// Checks, table by table, how much of a spell reaches a creature type and how that type changes
// spell damage. SetUp gives the spells one level and school, so a row changes just the property it
// is about. The factor tests take their heroes from wearing(), which clears a record in the shared
// game state, dresses it and hands it on as caster or target. The damage test needs no heroes:
// damage, spell and creature go in and one number comes out.
class CreatureSpellTest : public HeroGameTest {
 protected:
  void SetUp() override {
    HeroGameTest::SetUp();
    // Levels and schools come from the spell table's text; these tests
    // set their own.
    for (spellTraits& spell : gSpellTraits) {
      spell.level = 1;
      spell.schools = kSchoolBit1;
    }
  }
  // Writes the artifacts straight into doll slots 0, 1, 2 and so on, past the slot rules and skill
  // bonuses of EquipArtifact. The reference points into the game state, so a second call with the
  // same id wipes the first hero; a caster and a target need two ids.
  hero& wearing(int id, std::vector<int> artifacts) {
    hero& h = g().heroes[id];
    h = hero();
    h.id = id;
    int slot = 0;
    for (int artifact : artifacts) h.doll[slot++].id = artifact;
    return h;
  }
};

// Spells used: 15 and 16 harm (attitude -1), 27 helps (+1), 20 is
// neutral; 18 spares war machines (flag 0x1000); 57 works on the mind
// (0x400). Creatures: 16 and 17 resist, 26/82, 27 and 83 are immune by
// spell level, 32 is mindless, 52 fire-born, 118 a war machine.
TEST_F(CreatureSpellTest, FactorTable) {
  struct Case {
    const char* name;
    int spell, creature;
    std::vector<int> casterArtifacts, targetArtifacts;
    std::function<void()> prepare;
    float expected;
  };
  // Gives back a function that sets the level when its row runs, not when the table is built. It
  // keeps copies of both numbers, since the parameters are gone by then.
  const auto level = [](int spell, int value) {
    return [=] { gSpellTraits[static_cast<size_t>(spell)].level = value; };
  };
  // Neighbouring rows often differ in one point: creature 26 gets 0 at level 3 and 1 at level 4.
  // Creature 122 is the first id past the table.
  const Case cases[] = {
      {"spell 35: artifact 92 on the target stops it", 35, 0, {}, {92}, nullptr, 0},
      {"spell 35: nothing else applies, even to creature 83", 35, 83, {}, {}, nullptr, 1},
      {"creature 16: a friendly spell whole", 27, 16, {}, {}, nullptr, 1},
      {"creature 16: a hostile spell 0.8", 15, 16, {}, {}, nullptr, 0.8f},
      {"creature 17: a hostile spell 0.6", 15, 17, {}, {}, nullptr, 0.6f},
      {"creature 26: level 3 does not reach it", 15, 26, {}, {}, level(15, 3), 0},
      {"creature 26: level 4 does", 15, 26, {}, {}, level(15, 4), 1},
      {"creature 82: as 26", 15, 82, {}, {}, level(15, 3), 0},
      {"creature 27: level 4 does not reach it", 15, 27, {}, {}, level(15, 4), 0},
      {"creature 27: level 5 does", 15, 27, {}, {}, level(15, 5), 1},
      {"creature 83: immune to all", 27, 83, {}, {}, level(27, 5), 0},
      {"artifact 93 on the caster: past 83's immunity", 15, 83, {93}, {}, nullptr, 1},
      {"artifact 93 on the caster: past 16's resistance", 15, 16, {93}, {}, nullptr, 1},
      {"artifact 93 does not lift the spell's own rules", 24, 56, {93}, {}, nullptr, 0},
      {"a war machine and a spell that spares them", 18, 118, {}, {}, nullptr, 0},
      {"a war machine and another spell", 15, 118, {}, {}, nullptr, 1},
      {"a spell of the mind and a mindless creature", 57, 32, {}, {}, nullptr, 0},
      {"a spell of the mind and artifact 49 on the target", 57, 0, {}, {49}, nullptr, 0},
      {"a spell of the mind and a creature with a mind", 57, 0, {}, {}, nullptr, 1},
      {"fire-born creature and school bit 2", 15, 52, {}, {},
       [] { gSpellTraits[15].schools = kSchoolBit2; }, 0},
      {"fire-born creature and school bit 1", 15, 52, {}, {}, nullptr, 1},
      {"24 does not reach the undead", 24, 56, {}, {}, nullptr, 0},
      {"25 reaches only the undead", 25, 0, {}, {}, nullptr, 0},
      {"44 reaches only shooters", 44, 0, {}, {}, nullptr, 0},
      {"44 and a shooter", 44, 2, {}, {}, nullptr, 1},
      {"62 and creature 70", 62, 70, {}, {}, nullptr, 0},
      {"62 and artifact 101", 62, 0, {}, {101}, nullptr, 0},
      {"71 and a creature that is not alive", 71, 30, {}, {}, nullptr, 0},
      {"49 and a creature without morale", 49, 32, {}, {}, nullptr, 0},
      {"creature 112 and spell 23", 23, 112, {}, {}, nullptr, 0},
      {"creature 115 and spell 20", 20, 115, {}, {}, nullptr, 0},
      {"a spell outside the table", 80, 0, {}, {}, nullptr, 0},
      {"a negative spell", -1, 0, {}, {}, nullptr, 0},
      {"a creature outside the table", 15, 122, {}, {}, nullptr, 0},
      {"a negative creature", 15, -1, {}, {}, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.prepare) c.prepare();
    const hero& caster = wearing(1, c.casterArtifacts);
    const hero& target = wearing(2, c.targetArtifacts);
    EXPECT_FLOAT_EQ(GetCreatureSpellFactor(c.spell, c.creature, &caster, &target), c.expected);
    // Undoes what prepare changed. Without it the school bit 2 set for creature 52 would still
    // hold in the next row, which expects 1 for bit 1.
    for (spellTraits& spell : gSpellTraits) {
      spell.level = 1;
      spell.schools = kSchoolBit1;
    }
  }
}

// Resistance takes its share off what reaches the creature, never below
// 0; a friendly spell is whole whatever the resistance.
TEST_F(CreatureSpellTest, TheTargetHerosResistance) {
  hero& target = wearing(2, {});
  target.AddSecondarySkill(26, 3);  // 0.2 resisted
  EXPECT_FLOAT_EQ(GetCreatureSpellFactor(15, 0, nullptr, &target), 0.8f);
  // The shares are subtracted, not multiplied: 0.8 for creature 16 less 0.2 gives 0.6, where 0.8 x
  // 0.8 would be 0.64.
  EXPECT_FLOAT_EQ(GetCreatureSpellFactor(15, 16, nullptr, &target), 0.6f);
  EXPECT_FLOAT_EQ(GetCreatureSpellFactor(27, 16, nullptr, &target), 1);
  EXPECT_FLOAT_EQ(GetCreatureSpellFactor(15, 0, nullptr, nullptr), 1);
  // Hero 20, a resistance specialist, at level 60 with 57-59 resists
  // everything: 0.6 - 1 is held at 0.
  hero& strong = wearing(20, {57, 58, 59});
  // Level and skill are set after wearing(), which clears the whole record.
  strong.level = 60;
  strong.AddSecondarySkill(26, 3);
  EXPECT_FLOAT_EQ(strong.GetResistanceFactor(), 0);
  EXPECT_FLOAT_EQ(GetCreatureSpellFactor(15, 17, nullptr, &strong), 0);
  const hero& caster = wearing(1, {93});
  EXPECT_FLOAT_EQ(GetCreatureSpellFactor(15, 17, &caster, &strong), 1) << "artifact 93 passes resistance too";
}

// Shares are cut toward zero: half of -101 is -50, 15 percent of 7 is 1 and 5 percent of 19 is 0.
// An id outside the tables leaves the damage as it came, whereas the factor is 0 there.
TEST_F(CreatureSpellTest, DamageTable) {
  struct Case {
    int damage, spell, creature, expected;
  };
  // Doubling stops at INT_MAX instead of wrapping. The last row splits its 15 percent into
  // hundreds and rest, because INT_MAX x 15 does not fit an int: 21474836 x 15 + 47 x 15 / 100 =
  // 322122540 + 7.
  const Case cases[] = {
      {101, 15, 32, 50},   {-101, 15, 32, -50}, {101, 15, 33, 25},  {100, 17, 112, 200}, {100, 19, 112, 200},
      {100, 26, 112, 200}, {100, 23, 112, 100}, {100, 23, 113, 200}, {100, 16, 114, 200}, {100, 20, 114, 200},
      {100, 21, 115, 200}, {100, 22, 115, 200}, {100, 26, 115, 200}, {100, 20, 115, 100}, {100, 15, 116, 15},
      {7, 15, 116, 1},     {100, 15, 117, 5},   {19, 15, 117, 0},   {100, 15, 0, 100},   {100, 80, 32, 100},
      {100, -1, 117, 100}, {100, 15, 122, 100}, {100, 17, -5, 100}, {INT_MAX, 17, 112, INT_MAX},
      {INT_MAX, 15, 116, INT_MAX / 100 * 15 + (INT_MAX % 100) * 15 / 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AdjustSpellDamageForCreature(c.damage, c.spell, c.creature), c.expected)
        << c.damage << " of spell " << c.spell << " to creature " << c.creature;
  }
}

}  // namespace

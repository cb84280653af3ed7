// The spell table: the built-in values, the loader on small tables of our
// own (row layout, school cells, strtol numbers, short rows, too few rows),
// the one-target rule, and the data kit's table.
#include "game/heroes/spell_table.h"
#include "tests/heroes/table_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

using namespace heroes_testing;

namespace {

TEST(SpellIdentity, BuiltInValues) {
  EXPECT_EQ(gSpellTraits[3].soundName, nullptr);
  EXPECT_EQ(gSpellTraits[5].soundName, nullptr);
  EXPECT_STREQ(gSpellTraits[42].soundName, "Curse") << "no extension";
  EXPECT_STREQ(gSpellTraits[0].soundName, "SummBoat.wav");
  EXPECT_STREQ(gSpellTraits[79].soundName, "Deathstr.wav");
  EXPECT_EQ(gSpellTraits[0].flags, 0x80002u);
  EXPECT_EQ(gSpellTraits[59].flags, 0x21485u);
  EXPECT_EQ(gSpellTraits[42].attitude, -1);
  EXPECT_EQ(gSpellTraits[40].attitude, 1);
  EXPECT_EQ(gSpellTraits[40].animation, 52);
  EXPECT_EQ(gSpellTraits[13].animation, 65);
  EXPECT_EQ(gSpellTraits[10].level, 0) << "nothing loaded before the table";
  EXPECT_STREQ(gSpellTraits[10].name, "");
  EXPECT_EQ(GetSpellTraits(80), nullptr);
  EXPECT_EQ(SpellName(-1), nullptr);
}

TEST(SpellIdentity, SingleTargetSpells) {
  struct Case {
    int spell;  // its flags have
    bool byLevel[4];
  };
  const Case cases[] = {
      {15, {true, true, true, true}},      // 0x10
      {41, {true, true, true, false}},     // 0x40
      {61, {true, true, false, false}},    // 0x20
      {10, {false, false, false, false}},  // none
      {80, {false, false, false, false}},  // no such spell
  };
  for (const Case& c : cases) {
    for (int level = 0; level < 4; ++level) EXPECT_EQ(IsSingleTargetSpell(c.spell, level), c.byLevel[level]) << c.spell;
  }
}

std::string spellRow(const std::map<int, std::string>& given) { return rowOf(kSpellTraitCells, given); }

using SpellTableTest = TableLoaderTest;

TEST_F(SpellTableTest, RowsColumnsAndSchools) {
  std::map<int, std::string> rows;
  std::map<int, std::string> bolt = {{0, "Bolt"}, {1, "Blt"}, {2, "3"}, {3, "x"}, {5, "yes"}};
  for (int k = 0; k < 4; ++k) {
    bolt[7 + k] = std::to_string(10 - k);
    bolt[12 + k] = std::to_string(20 + 5 * k);
    bolt[24 + k] = std::to_string(100 + k);
    bolt[28 + k] = "Bolt at " + std::to_string(k);
  }
  bolt[11] = "15";
  for (int t = 0; t < 8; ++t) bolt[16 + t] = std::to_string(t);
  rows[SpellTableRow(15)] = spellRow(bolt);
  // Schools: a blank first character does not count, any other does.
  rows[SpellTableRow(16)] = spellRow({{0, "Ice"}, {3, " "}, {4, " x"}, {5, "."}, {6, "-"}});
  // strtol: leading digits taken, none gives 0, beyond 32 bits the limit.
  rows[SpellTableRow(17)] = spellRow({{2, "4th"}, {7, "abc"}, {8, "  -2"}, {9, "99999999999"}, {10, "+7"}});
  rows[SpellTableRow(0)] = "Summon";  // a short row
  rows[SpellTableRow(79)] = spellRow({{0, "Last ability"}, {6, "x"}});
  addText("sptraits.txt", tableText(kSpellTableRows, rows));
  open();
  ASSERT_TRUE(LoadSpellTraits());

  const spellTraits& b = gSpellTraits[15];
  EXPECT_STREQ(b.name, "Bolt");
  EXPECT_STREQ(b.shortName, "Blt");
  EXPECT_EQ(b.level, 3);
  EXPECT_EQ(b.schools, 8u | 2u);
  EXPECT_EQ(std::vector<int>(b.cost, b.cost + 4), (std::vector<int>{10, 9, 8, 7}));
  EXPECT_EQ(b.power, 15);
  EXPECT_EQ(std::vector<int>(b.effect, b.effect + 4), (std::vector<int>{20, 25, 30, 35}));
  EXPECT_EQ(std::vector<int>(b.chance, b.chance + 8), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(std::vector<int>(b.aiValue, b.aiValue + 4), (std::vector<int>{100, 101, 102, 103}));
  EXPECT_STREQ(b.description[3], "Bolt at 3");
  EXPECT_EQ(b.flags, 0x4211u) << "the built-in part stays";
  EXPECT_STREQ(SpellDescription(15), "Bolt at 0");

  EXPECT_EQ(gSpellTraits[16].schools, 2u | 1u);
  const spellTraits& numbers = gSpellTraits[17];
  EXPECT_EQ(numbers.level, 4);
  EXPECT_EQ(std::vector<int>(numbers.cost, numbers.cost + 4), (std::vector<int>{0, -2, 2147483647, 7}));

  EXPECT_STREQ(SpellName(0), "Summon");
  EXPECT_EQ(gSpellTraits[0].level, 0);
  EXPECT_STREQ(gSpellTraits[0].description[3], "");
  EXPECT_EQ(gSpellTraits[79].schools, 1u);
  EXPECT_STREQ(SpellName(70), "row 81");
  // Spells 0-9, 10-69 and 70-79 come from rows 5-14, 18-77 and 81-90.
  EXPECT_STREQ(SpellName(9), "row 14");
  EXPECT_STREQ(SpellName(10), "row 18");
  EXPECT_STREQ(SpellName(69), "row 77");
}

TEST_F(SpellTableTest, NinetyRowsFailAndKeepTheTable) {
  addText("sptraits.txt", tableText(kSpellTableRows - 1));
  open();
  EXPECT_FALSE(LoadSpellTraits());
  EXPECT_STREQ(gSpellTraits[20].name, "");
}

TEST_F(SpellTableTest, AMissingTableFails) {
  open();
  EXPECT_FALSE(LoadSpellTraits());
}

TEST_F(SpellTableTest, TheKitsTable) {
  ASSERT_NO_FATAL_FAILURE(openKit());
  ASSERT_TRUE(LoadSpellTraits());
  // Every town type's guild has spells of every level, in every school.
  std::set<std::tuple<int, int, int>> guild;
  for (int spell = 0; spell < 70; ++spell) {
    const spellTraits& s = gSpellTraits[static_cast<size_t>(spell)];
    EXPECT_GE(s.level, 1) << spell;
    EXPECT_LE(s.level, 5) << spell;
    EXPECT_NE(s.schools, 0u) << spell;
    for (int k = 0; k < 4; ++k) EXPECT_GE(s.cost[k], 1) << spell;
    for (int t = 0; t < 8; ++t) {
      for (uint32_t bit : {1u, 2u, 4u, 8u}) {
        if (s.chance[t] > 0 && (s.schools & bit)) guild.emplace(t, s.level, static_cast<int>(bit));
      }
    }
  }
  EXPECT_EQ(guild.size(), 8u * 5u * 4u);
  // What the adventure spells read in their effect cells.
  for (int spell : {0, 1}) {
    for (int k = 0; k < 4; ++k) {
      EXPECT_GT(gSpellTraits[static_cast<size_t>(spell)].effect[k], 0);
      EXPECT_LE(gSpellTraits[static_cast<size_t>(spell)].effect[k], 100);
    }
  }
  EXPECT_GE(gSpellTraits[8].effect[0], 1) << "casts a day";
  EXPECT_GE(gSpellTraits[2].effect[0], 1) << "a range factor";
  // What the battle spells read: anti-magic a spell level 2-5, backlash a
  // percent, counterstrike 1-2 retaliations, the others small shifts.
  for (int k = 0; k < 4; ++k) {
    const auto effect = [k](int spell) { return gSpellTraits[static_cast<size_t>(spell)].effect[k]; };
    EXPECT_GE(effect(34), 2);
    EXPECT_LE(effect(34), 5);
    EXPECT_GT(effect(36), 0);
    EXPECT_LE(effect(36), 100);
    EXPECT_GE(effect(58), 1);
    EXPECT_LE(effect(58), 2);
    for (int spell : {45, 46, 47, 48, 53}) {
      EXPECT_GE(effect(spell), 1) << spell;
      EXPECT_LE(effect(spell), 5) << spell;
    }
  }
  // The computer player's values rise with the school level; a damage
  // spell's lie within a few of its damage per point of power.
  for (int spell = 0; spell < 70; ++spell) {
    const spellTraits& s = gSpellTraits[static_cast<size_t>(spell)];
    for (int k = 1; k < 4; ++k) EXPECT_GT(s.aiValue[k], s.aiValue[k - 1]) << spell;
    if (spell >= 15 && spell <= 26) {
      for (int k = 0; k < 4; ++k) EXPECT_LE(std::abs(s.aiValue[k] - s.power), 3) << spell;
    }
  }
}

}  // namespace

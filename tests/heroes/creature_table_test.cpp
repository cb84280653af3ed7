// The creature table: the dwelling functions, both loaders on small tables
// of our own (row layout, number widths, short rows, too few rows), and the
// data kit's tables.
#include "game/heroes/creature_table.h"
#include "tests/resources/resources_fixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace resources_testing;

namespace {

// A table of count rows, each "row N" unless given.
std::string table(int count, const std::map<int, std::string>& rows) {
  // The keys of rows are row numbers in the file, heading rows included, so tests turn a creature
  // id into one with CreatureTableRow. A row not given holds a single text column; its later
  // columns read as empty or 0.
  std::string text;
  for (int row = 0; row < count; ++row) {
    auto given = rows.find(row);
    text += (given != rows.end() ? given->second : "row " + std::to_string(row)) + "\r\n";
  }
  return text;
}

// The loaders write into the global tables, so the fixture keeps copies of both and puts them
// back. Other tests rely on the built-in state, such as the one that expects empty names before a
// load.
class CreatureTableTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    savedTraits_ = gCreatureTraits;
    savedAnimations_ = gCreatureAnimations;
  }
  void TearDown() override {
    gCreatureTraits = savedTraits_;
    gCreatureAnimations = savedAnimations_;
    ArchiveTest::TearDown();
  }

 private:
  std::array<creatureTraits, kCreatureCount> savedTraits_;
  std::array<creatureAnimation, kCreatureCount> savedAnimations_;
};

TEST(CreatureFunctions, DwellingsAndUpgrades) {
  // A town holds 14 creatures, two to a tier: 7 x 14 + 2 x 2 = 102, and for town 3, tier 6, 42 +
  // 12 = 54.
  EXPECT_EQ(GetTownCreature(7, 2), 102);
  EXPECT_EQ(gCreatureTraits[102].level, 4) << "town 7's levels do not follow the tier";
  EXPECT_EQ(GetTownCreature(0, 0), 0);
  EXPECT_EQ(GetTownCreature(3, 6), 54);
  // Tiers run from 0 to 6. A tier beyond answers 0, which is also town 0's first creature, so the
  // answer alone does not tell the two apart.
  for (int townType = 0; townType < 8; ++townType) EXPECT_EQ(GetTownCreature(townType, 7), 0) << townType;

  // The rows sit on the borders: 110 and 111 are the last town pair, 112 and 117 are neither town
  // creatures nor war machines, 118 and 121 are war machines and 122 is past the table. An upgrade
  // of -1 means none.
  struct Case {
    int creature;
    bool base;
    int upgraded;
    bool warMachine;
  } cases[] = {
      {0, true, 1, false},      {1, false, -1, false},   {110, true, 111, false}, {111, false, -1, false},
      {112, false, -1, false},  {117, false, -1, false}, {118, false, -1, true},  {121, false, -1, true},
      {122, false, -1, false},  {-2, false, -1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsBaseTownCreature(c.creature), c.base) << c.creature;
    EXPECT_EQ(GetUpgradedCreature(c.creature), c.upgraded) << c.creature;
    EXPECT_EQ(IsWarMachineCreature(c.creature), c.warMachine) << c.creature;
  }
}

TEST(CreatureFunctions, LookUpsAnswerNoneOutsideTheTable) {
  EXPECT_EQ(GetCreatureTraits(-1), nullptr);
  EXPECT_EQ(GetCreatureTraits(122), nullptr);
  EXPECT_EQ(CreatureName(122, true), nullptr);
  ASSERT_NE(GetCreatureTraits(121), nullptr);
  EXPECT_STREQ(GetCreatureTraits(121)->code, "cart");
  EXPECT_STREQ(GetCreatureTraits(0)->spriteName, "cpkman.def");
  EXPECT_EQ(GetCreatureTraits(68)->flags, 0x60483u);
  EXPECT_EQ(GetCreatureTraits(112)->faction, -1);
  EXPECT_STREQ(CreatureName(5, false), "") << "no names before the table loads";
}

TEST_F(CreatureTableTest, TraitsAreReadByRowAndKeepTheirFieldsWidths) {
  std::map<int, std::string> rows;
  // Creature 0: every column, a cost that does not fit 16 bits.
  rows[2] = "Pike\tPikes\t1\t2\t3\t4\t5\t6\t70000\t-9\t  33\t100000\t12x\t10\t4\t5\t6\t1\t3\t0\t20\t50\tStands firm.";
  rows[CreatureTableRow(5)] = "Royal griffin";  // a short row: the rest reads as empty
  // Here abc lands in the last cost column and +7 in the fight value, so one reads as 0 and the
  // other keeps its sign.
  rows[CreatureTableRow(13)] = "Archangel\tArchangels\t\t\t\t\t\t\tabc\t+7";
  rows[CreatureTableRow(112)] = "Air\tAirs";
  rows[CreatureTableRow(121)] = "Cart\tCarts" + std::string(21, '\t') + "Carries.";
  // 151 rows are just enough: creature 121 is on row 150, the last one.
  addText("crtraits.txt", table(151, rows));
  open();
  ASSERT_TRUE(LoadCreatureTraits());

  const creatureTraits& pike = gCreatureTraits[0];
  EXPECT_STREQ(pike.singularName, "Pike");
  EXPECT_STREQ(pike.pluralName, "Pikes");
  EXPECT_STREQ(pike.abilityText, "Stands firm.");
  // The costs are 16 bits wide, so 70000 wraps to 70000 - 65536 = 4464.
  EXPECT_EQ(std::vector<int>(pike.cost, pike.cost + 7), (std::vector<int>{1, 2, 3, 4, 5, 6, 4464}));
  EXPECT_EQ(pike.fightValue, -9);
  EXPECT_EQ(pike.aiValue, 33);
  EXPECT_EQ(pike.growth, 100000) << "a 32-bit field keeps the whole value";
  // Reading stops at the first character that is no digit, so 12x gives 12.
  EXPECT_EQ(pike.spareValue, 12);
  EXPECT_EQ(pike.hitPoints, 10);
  EXPECT_EQ(pike.speed, 4);
  EXPECT_EQ(pike.shots, 0);
  EXPECT_EQ(pike.mapCountMin, 20);
  EXPECT_EQ(pike.mapCountMax, 50);
  EXPECT_STREQ(pike.code, "pike") << "the identity stays built in";
  EXPECT_EQ(pike.flags, 0x10u);

  EXPECT_STREQ(CreatureName(5, false), "Royal griffin");
  EXPECT_STREQ(CreatureName(5, true), "");
  EXPECT_EQ(gCreatureTraits[5].hitPoints, 0);
  EXPECT_EQ(gCreatureTraits[13].cost[6], 0) << "not a number";
  EXPECT_EQ(gCreatureTraits[13].fightValue, 7);
  EXPECT_STREQ(CreatureName(112, true), "Airs");
  EXPECT_STREQ(gCreatureTraits[121].abilityText, "Carries.");
  EXPECT_STREQ(CreatureName(1, false), "row 3");
  // Two rows stand before creature 0, so creature 14 is on 2 + 14 + 3 = 19.
  EXPECT_STREQ(CreatureName(14, false), "row 19") << "three rows are skipped before each town";
  EXPECT_STREQ(CreatureName(118, false), "row 147");
}

TEST_F(CreatureTableTest, TooFewRowsFailAndKeepTheTable) {
  addText("crtraits.txt", table(150, {}));
  addText("cranim.txt", table(150, {}));
  open();
  // A copy from before the load, so that a loader which filled rows before it noticed the missing
  // one would show.
  const creatureTraits before = gCreatureTraits[3];
  EXPECT_FALSE(LoadCreatureTraits());
  EXPECT_FALSE(LoadCreatureAnimations());
  EXPECT_STREQ(gCreatureTraits[3].singularName, before.singularName);
  EXPECT_EQ(gCreatureTraits[3].flags, before.flags);
}

TEST_F(CreatureTableTest, AMissingTableFails) {
  open();
  EXPECT_FALSE(LoadCreatureTraits());
  EXPECT_FALSE(LoadCreatureAnimations());
}

TEST_F(CreatureTableTest, AnimationsScaleTheirTimings) {
  std::map<int, std::string> rows;
  rows[CreatureTableRow(2)] =
      "0.5\t1.2\t2\t1.1\t10\t-20\t30\t-40\t50\t-60\t80\t60.5\t40\t20\t10\t0\t-10\t-20\t-40\t-60\t-80\t-90\t7\t-8";
  rows[CreatureTableRow(3)] = "1e300\t-1e300\tnan\t  .5";
  addText("cranim.txt", table(151, rows));
  open();
  ASSERT_TRUE(LoadCreatureAnimations());
  const creatureAnimation& archer = gCreatureAnimations[2];
  // The time columns are scaled and kept as whole numbers: 0.5 x 9000 = 4500, 1.2 x 500 = 600 and
  // 2 x 500 = 1000.
  EXPECT_EQ(archer.time0, 4500);
  EXPECT_EQ(archer.time1, 600);
  EXPECT_EQ(archer.time2, 1000);
  EXPECT_EQ(archer.time3, 126) << "1.1 x 115, truncated";
  EXPECT_EQ(std::vector<int>(archer.missileOffsets, archer.missileOffsets + 6),
            (std::vector<int>{10, -20, 30, -40, 50, -60}));
  EXPECT_FLOAT_EQ(archer.missileAngles[1], 60.5f);
  EXPECT_FLOAT_EQ(archer.missileAngles[11], -90.0f);
  // A row is four times, six offsets, twelve angles and then these two, at columns 22 and 23
  // counted from 0.
  EXPECT_EQ(archer.value22, 7);
  EXPECT_EQ(archer.value23, -8);

  const creatureAnimation& odd = gCreatureAnimations[3];
  // The value has to be held at the limit before it becomes an int, as converting an out-of-range
  // floating value is undefined in C++.
  EXPECT_EQ(odd.time0, std::numeric_limits<int32_t>::max()) << "a value beyond 32 bits stops at the limit";
  EXPECT_EQ(odd.time1, std::numeric_limits<int32_t>::min());
  EXPECT_EQ(odd.time2, 0);
  EXPECT_EQ(odd.time3, 57);
  EXPECT_EQ(gCreatureAnimations[4].time0, 0) << "a row of text reads as zeros";
}

TEST_F(CreatureTableTest, TheKitTablesLoadWithPlayableNumbers) {
  // A fatal failure inside openKit would end openKit alone; the wrapper ends this test too.
  ASSERT_NO_FATAL_FAILURE(openKit());
  ASSERT_TRUE(LoadCreatureTraits());
  ASSERT_TRUE(LoadCreatureAnimations());
  for (int id = 0; id < kCreatureCount; ++id) {
    const creatureTraits& c = gCreatureTraits[static_cast<size_t>(id)];
    SCOPED_TRACE(id);
    // Named in words: no number in the name.
    EXPECT_STRNE(c.singularName, "");
    EXPECT_EQ(std::string(c.singularName).find_first_of("0123456789"), std::string::npos) << c.singularName;
    EXPECT_STRNE(c.pluralName, c.singularName);
    EXPECT_GE(c.speed, 3);
    EXPECT_LE(c.speed, 12);
    EXPECT_GT(c.aiValue, 0);
    EXPECT_GT(c.hitPoints, 0);
    EXPECT_GE(c.maxDamage, c.minDamage);
    EXPECT_LE(c.mapCountMin, c.mapCountMax);
    EXPECT_GT(c.cost[6], 0);
    // Shooters have shots; the creatures whose ability is ordered on a hex
    // count its uses there.
    const bool ability = id == 13 || id == 37 || id == 51 || id == 91;
    // Both sides must agree: a shooter without shots fails, and so does a creature with shots that
    // neither shoots nor has such an ability.
    EXPECT_EQ(c.shots > 0, (c.flags & kCreatureShoots) != 0 || ability);
    if (ability) {
      EXPECT_LE(c.shots, 3);
    }
    // Within a town, a higher tier is stronger and dearer.
    if (id < kFirstNeutralCreature && id % kCreaturesPerTown >= 2) {
      // Two ids down is the same grade one tier lower, as 3 is to 5. A town's first two creatures
      // are left out, since 14 would otherwise be held against 12, from the town before.
      const creatureTraits& lower = gCreatureTraits[static_cast<size_t>(id - 2)];
      // Town 7's levels do not follow the tiers, so a pair is compared only when the level really
      // rises.
      if (c.level > lower.level) {
        EXPECT_GT(c.hitPoints, lower.hitPoints);
        EXPECT_GT(c.maxDamage, lower.maxDamage);
        EXPECT_GT(c.cost[6], lower.cost[6]);
      }
    }
  }
  EXPECT_GT(gCreatureAnimations[2].time0, 0);
  // A hex's walk takes half a second for the slowest creatures and less
  // for quicker ones, never under a fifth of a second: a whole move takes
  // about as long whatever the creature.
  for (int id = 0; id < kCreatureCount; ++id) {
    SCOPED_TRACE(id);
    const int speed = gCreatureTraits[static_cast<size_t>(id)].speed;
    const int walk = gCreatureAnimations[static_cast<size_t>(id)].time1;
    EXPECT_GE(walk, 200);
    EXPECT_LE(walk, 500);
    // At the floor of 200 the limit need not hold: speed 12 gives 200 x 12 = 2400. Above the
    // floor, speed 5 may take up to 400, and speed 4 at 500 just meets 2000.
    if (walk > 200) {
      EXPECT_LE(walk * speed, 2000) << "a full move of " << speed << " hexes";
    }
    if (speed <= 4) {
      EXPECT_EQ(walk, 500);
    }
  }
  // The catapult stands what a castle's three towers shoot in a round on
  // average (about a hundred with a dozen buildings), so that it breaches
  // the walls before it falls.
  EXPECT_GT(gCreatureTraits[118].hitPoints, 100);
}

}  // namespace

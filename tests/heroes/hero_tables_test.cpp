// The hero, class, skill, specialty, movement and ballistics tables: the
// built-in identity, each loader on small tables of our own (columns, byte
// fields, short rows, too few rows, chance sets that do not sum to 100),
// heroes set up from the built-in rows, and the data kit's tables.
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_specialties.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/movement_tables.h"
#include "game/resources/lod_file.h"
#include "tests/heroes/table_text.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace heroes_testing;

namespace {

// The identity columns are compiled in and must be right before any loader has run. A portrait
// name is made of a size letter, the three-digit id and a class code. An id outside 0-127 gives an
// empty name from HeroPortraitName but a null pointer from GetHeroSpecialty, so callers have to
// handle the two differently.
TEST(HeroIdentity, BuiltInRows) {
  const heroTraits& first = gHeroTraits[0];
  EXPECT_EQ(first.heroClass, 0);
  EXPECT_EQ(first.firstSkill, 6);
  EXPECT_EQ(first.secondSkill, 1);
  EXPECT_STREQ(first.smallPortrait, "HPS000Kn.PCX");
  EXPECT_STREQ(first.largePortrait, "HPL000Kn.PCX");
  EXPECT_STREQ(gHeroTraits[69].smallPortrait, "HPS069Dk.PCX");
  EXPECT_STREQ(gHeroTraits[127].largePortrait, "HPL127Wh.PCX");
  EXPECT_EQ(HeroPortraitName(127, true), "HPL127Wh.PCX");
  EXPECT_EQ(HeroPortraitName(128, false), "");
  EXPECT_EQ(HeroPortraitName(-1, false), "");

  const heroTraits& cleric = gHeroTraits[27];
  EXPECT_EQ(cleric.startingSpell, 0);
  EXPECT_EQ(cleric.hasSpellBook, 1);
  EXPECT_EQ(std::vector<int>(cleric.startingCreatures, cleric.startingCreatures + 3), (std::vector<int>{14, 120, 18}));
  EXPECT_EQ(gHeroTraits[93].secondSkill, 3);
  EXPECT_EQ(gHeroTraits[93].secondSkillLevel, 2);
  EXPECT_EQ(gHeroTraits[120].spriteVariant, 1);
  // Heroes come in blocks of eight per class and classes in pairs per faction: hero 27 is class 3,
  // which is faction 1.
  for (int id = 0; id < kHeroTraitCount; ++id) EXPECT_EQ(gHeroTraits[static_cast<size_t>(id)].heroClass, id / 8) << id;
  for (int c = 0; c < kHeroClassCount; ++c) EXPECT_EQ(gHeroClassTraits[static_cast<size_t>(c)].faction, c / 2) << c;
  EXPECT_STREQ(gHeroTraits[3].name, "") << "no names before the table loads";

  struct Specialty {
    int id, kind, subject;
  } specialties[] = {{0, 0, 1}, {6, 1, 119}, {15, 2, 6}, {24, 3, 55}, {111, 2, 5}, {127, 0, 11}};
  for (const Specialty& s : specialties) {
    EXPECT_EQ(gHeroSpecialties[static_cast<size_t>(s.id)].kind, s.kind) << s.id;
    EXPECT_EQ(gHeroSpecialties[static_cast<size_t>(s.id)].subject, s.subject) << s.id;
  }
  EXPECT_EQ(GetHeroSpecialty(128), nullptr);
}

// Init reads the built-in rows, so they are put back after the base set-up has run and override
// anything it placed in the tables.
class HeroSetUpTest : public HeroGameTest {
 protected:
  void SetUp() override {
    HeroGameTest::SetUp();
    restoreBuiltInTables();
  }
};

// Init has to learn the skills in row order and at the row's levels. Hero 69 shows that a missing
// second skill is recognized by its id: going by the level, which is 1, would learn something that
// is not there.
TEST_F(HeroSetUpTest, StartingSkillsFromTheBuiltInRows) {
  struct Case {
    int id;
    std::vector<std::pair<int, int>> skills;  // in list order, with levels
  };
  const Case cases[] = {
      {69, {{12, 2}}},          // no second skill, though its level is 1
      {120, {{7, 2}}},
      {11, {{7, 2}}},
      {0, {{6, 1}, {1, 1}}},
      {93, {{7, 1}, {3, 2}}},
  };
  for (const Case& c : cases) {
    hero& h = g().heroes[c.id];
    h.Init(c.id);
    std::vector<std::pair<int, int>> learned;
    for (int position = 0; h.GetSkillAtPosition(position) != -1; ++position) {
      const int skill = h.GetSkillAtPosition(position);
      learned.emplace_back(skill, h.skillLevel[skill]);
    }
    // Comparing id and level pairs in list order catches a swapped first and second skill, which a
    // look at the levels alone would miss.
    EXPECT_EQ(learned, c.skills) << c.id;
    EXPECT_EQ(h.skillCount, static_cast<int>(c.skills.size())) << c.id;
  }
}

// ---- loaders ----

using HeroTablesTest = TableLoaderTest;

// The first two rows are headings, so hero 0 is row 2 and hero 127 is row 129. The ranges are in
// columns 1-2, 4-5 and 7-8; the "x" cells stand in the columns that are skipped, so a shifted read
// gives wrong numbers. 70000 does not fit in 16 bits, and the last row checks that both signs are
// read.
TEST_F(HeroTablesTest, HeroNamesAndStackRanges) {
  std::map<int, std::string> rows;
  rows[2] = cells({"Aldo", "10", "20", "x", "3", "6", "x", "1", "70000"});
  rows[7] = "Brief";  // a short row: the rest reads as empty
  rows[129] = cells({"Last", "-1", "+4"});
  addText("hotraits.txt", tableText(kHeroTraitRows, rows));
  // Texts have to be added before this call, as the loaders read from the archives it opens.
  open();
  ASSERT_TRUE(LoadHeroTraits());
  const heroTraits& aldo = gHeroTraits[0];
  EXPECT_STREQ(aldo.name, "Aldo");
  EXPECT_EQ(std::vector<int>(aldo.stackMin, aldo.stackMin + 3), (std::vector<int>{10, 3, 1}));
  EXPECT_EQ(std::vector<int>(aldo.stackMax, aldo.stackMax + 3), (std::vector<int>{20, 6, 70000}));
  EXPECT_STREQ(aldo.smallPortrait, "HPS000Kn.PCX") << "the identity stays built in";
  EXPECT_STREQ(gHeroTraits[5].name, "Brief");
  EXPECT_EQ(gHeroTraits[5].stackMax[0], 0);
  // tableText fills rows that were not given with "row N", so hero 1 carries the number of its own
  // row, 3.
  EXPECT_STREQ(gHeroTraits[1].name, "row 3");
  EXPECT_EQ(gHeroTraits[127].stackMin[0], -1);
  EXPECT_EQ(gHeroTraits[127].stackMax[0], 4);
}

// Each table is just one row short, the closest a wrong table can come to being accepted. The
// names must still be empty afterwards, so a loader has to check the row count before it stores
// anything.
TEST_F(HeroTablesTest, TooFewRowsFailAndKeepTheTables) {
  addText("hotraits.txt", tableText(kHeroTraitRows - 1));
  addText("hctraits.txt", tableText(kHeroClassRows - 1));
  addText("sstraits.txt", tableText(kSecondarySkillRows - 1));
  addText("HeroSpec.txt", tableText(kHeroSpecialtyRows - 1));
  addText("ballist.txt", tableText(kBallisticsTableRows - 1));
  addText("movement.txt", tableText(kMovementTableRows - 1));
  open();
  EXPECT_FALSE(LoadHeroTraits());
  EXPECT_FALSE(LoadHeroClassTraits());
  EXPECT_FALSE(LoadSecondarySkillTraits());
  EXPECT_FALSE(LoadHeroSpecialties());
  EXPECT_FALSE(LoadBallistics());
  EXPECT_FALSE(LoadMovementTable());
  EXPECT_STREQ(gHeroTraits[0].name, "");
  EXPECT_STREQ(gHeroClassTraits[0].name, "");
  EXPECT_STREQ(gSecondarySkills[0].name, "");
}

// The archives are opened with no text in them. A loader must report the missing table by
// returning false, not go on with empty text.
TEST_F(HeroTablesTest, MissingTablesFail) {
  open();
  for (bool (*load)() : {LoadHeroTraits, LoadHeroClassTraits, LoadSecondarySkillTraits, LoadHeroSpecialties,
                         LoadBallistics, LoadMovementTable}) {
    EXPECT_FALSE(load());
  }
}

// A class row: name, factor, the 48 numbers.
std::string classRow(const std::string& name, const std::string& factor, std::vector<int> numbers) {
  std::vector<std::string> values = {name, factor};
  for (int n : numbers) values.push_back(std::to_string(n));
  return cells(values);
}

// The order is 4 starting values, 4 low chances, 4 high chances, 28 skill weights and 8 town
// weights, at indexes 0, 4, 8, 12 and 40. Both default chance sets sum to 100, so a row passes the
// loader's check unless a test changes them. The skill and town weights differ from one to the
// next, which shows up a shifted column.
std::vector<int> classNumbers(std::vector<int> low = {25, 25, 25, 25}, std::vector<int> high = {40, 30, 20, 10}) {
  std::vector<int> numbers = {1, 2, 3, 4};
  numbers.insert(numbers.end(), low.begin(), low.end());
  numbers.insert(numbers.end(), high.begin(), high.end());
  for (int skill = 0; skill < 28; ++skill) numbers.push_back(skill);
  for (int type = 0; type < 8; ++type) numbers.push_back(10 * type);
  return numbers;
}

// Class c is in row c + 2. The special rows are written last, so they replace the good default row
// of the same number while the rest of the table stays valid.
std::string classTable(const std::map<int, std::string>& special) {
  std::map<int, std::string> rows;
  for (int c = 0; c < kHeroClassCount; ++c) rows[c + 2] = classRow("Class " + std::to_string(c), "0.5", classNumbers());
  for (const auto& [row, text] : special) rows[row] = text;
  return tableText(kHeroClassRows, rows);
}

// Numbers are stored in single bytes, so 300 is kept as 300 - 256 = 44, and 200 in a signed byte
// as 200 - 256 = -56. The changed low chances, 56 and 44, still sum to 100; otherwise the table
// would be refused before these fields could be examined.
TEST_F(HeroTablesTest, ClassNumbersKeepTheirByte) {
  std::vector<int> numbers = classNumbers({300 - 244, 44, 0, 0});
  numbers[0] = 300;     // attack: the low byte, 44
  numbers[12] = -3;     // skill 0's weight
  numbers[47] = 200;    // town type 7's weight: -56 in a signed byte
  // Row 5 is class 3, as the checks below expect.
  addText("hctraits.txt", classTable({{5, classRow("Third", "0.875", numbers)}}));
  open();
  ASSERT_TRUE(LoadHeroClassTraits());
  const heroClassTraits& third = gHeroClassTraits[3];
  EXPECT_STREQ(third.name, "Third");
  EXPECT_FLOAT_EQ(third.classFactor, 0.875f);
  EXPECT_EQ(third.primaryStart[0], 44);
  EXPECT_EQ(third.primaryStart[3], 4);
  EXPECT_EQ(std::vector<int>(third.primaryChanceLow, third.primaryChanceLow + 4), (std::vector<int>{56, 44, 0, 0}));
  EXPECT_EQ(std::vector<int>(third.primaryChanceHigh, third.primaryChanceHigh + 4), (std::vector<int>{40, 30, 20, 10}));
  EXPECT_EQ(third.skillChance[0], -3);
  EXPECT_EQ(third.skillChance[27], 27);
  EXPECT_EQ(third.tavernChance[0], 0);
  EXPECT_EQ(third.tavernChance[7], -56);
  EXPECT_EQ(third.faction, 1) << "built in";
  EXPECT_STREQ(gHeroClassTraits[15].name, "Class 15");
}

// Both sets are checked apart and the message names the class and the level range. An empty
// diagnostic in a case means that the table must load. The loader sums the stored bytes, not the
// written numbers: 356 - 256 = 100, so the last case passes.
TEST_F(HeroTablesTest, ChanceSetsMustSumToAHundred) {
  struct Case {
    const char* name;
    std::vector<int> low, high;
    const char* diagnostic;
  };
  const Case cases[] = {
      {"low short", {25, 25, 25, 24}, {25, 25, 25, 25},
       "Table 'hctraits.txt': the primary-skill chances of class 6 for levels 2-9 sum to 99, not 100.\n"},
      {"high over", {25, 25, 25, 25}, {50, 50, 50, 0},
       "Table 'hctraits.txt': the primary-skill chances of class 6 for level 10 and above sum to 150, not 100.\n"},
      // 356 is kept as 100 in its byte: the sum is of what the level-up reads.
      {"a byte's wrap", {0, 0, 0, 356}, {100, 0, 0, 0}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case needs untouched tables and an archive holding just its own text, so the fixture
    // is taken down and set up again by hand. The framework's own SetUp comes before the first
    // round and its TearDown after the last, which keeps the calls paired.
    TearDown();
    bitmaps = LodWriter();
    sprites = LodWriter();
    SetUp();
    addText("hctraits.txt", classTable({{8, classRow("Sixth", "1", classNumbers(c.low, c.high))}}));
    open();
    testing::internal::CaptureStderr();
    const bool loaded = LoadHeroClassTraits();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.diagnostic);
    EXPECT_EQ(loaded, std::string(c.diagnostic).empty());
    // Class 0 has a correct row and comes before the faulty class 6. It must stay empty all the
    // same, so the whole table has to be checked before the first row is stored.
    if (!loaded) {
      EXPECT_STREQ(gHeroClassTraits[0].name, "") << "nothing is taken from a table that fails";
      EXPECT_FLOAT_EQ(gHeroClassTraits[0].classFactor, 0);
    }
  }
}

// Level texts are indexed from 0, one less than the skill level: index 2 is the expert text. A
// cell missing from a short row reads as an empty string, whereas an id outside 0-27 or an index
// outside 0-2 gives null, so callers must tell the two apart.
TEST_F(HeroTablesTest, SkillNamesAndLevelTexts) {
  std::map<int, std::string> rows;
  rows[2] = cells({"Pathways", "Basic roads.", "Advanced roads.", "Expert roads."});
  rows[29] = cells({"Last", "Only basic."});
  addText("sstraits.txt", tableText(kSecondarySkillRows, rows));
  open();
  ASSERT_TRUE(LoadSecondarySkillTraits());
  EXPECT_STREQ(SecondarySkillName(0), "Pathways");
  EXPECT_STREQ(SecondarySkillLevelText(0, 2), "Expert roads.");
  EXPECT_STREQ(SecondarySkillLevelText(27, 0), "Only basic.");
  EXPECT_STREQ(SecondarySkillLevelText(27, 1), "");
  EXPECT_STREQ(SecondarySkillName(1), "row 3");
  EXPECT_EQ(SecondarySkillName(28), nullptr);
  EXPECT_EQ(SecondarySkillName(-1), nullptr);
  EXPECT_EQ(SecondarySkillLevelText(0, 3), nullptr);
  EXPECT_EQ(SecondarySkillLevelText(0, -1), nullptr);
}

// The three cells become specialtyText 0, 1 and 2; the hero's getters return the first and the
// last. The hero's id selects the row, and a new hero without one gets an empty string, not a null
// pointer, so its text can be printed as it is.
TEST_F(HeroTablesTest, SpecialtyTexts) {
  std::map<int, std::string> rows;
  rows[2] = cells({"Archer", "Better with bows.", "+5% a level"});
  rows[129] = cells({"Wise"});
  addText("HeroSpec.txt", tableText(kHeroSpecialtyRows, rows));
  open();
  ASSERT_TRUE(LoadHeroSpecialties());
  hero first;
  first.id = 0;
  EXPECT_STREQ(first.GetSpecialtyText(), "Archer");
  EXPECT_STREQ(first.GetSpecialtyEffectText(), "+5% a level");
  EXPECT_STREQ(gHeroSpecialties[0].specialtyText[1], "Better with bows.");
  hero last;
  last.id = 127;
  EXPECT_STREQ(last.GetSpecialtyText(), "Wise");
  EXPECT_STREQ(last.GetSpecialtyEffectText(), "");
  EXPECT_EQ(gHeroSpecialties[127].kind, 0) << "kind and subject stay built in";
  hero none;
  EXPECT_STREQ(none.GetSpecialtyText(), "") << "no specialty for a record without an id";
}

// One sheet holds three unrelated columns. Column 1 has land movement by speed from row 2 on,
// column 3 sea movement by skill level in rows 2-5, and column 5 six single amounts in rows 2-7.
// Each value carries its row number, so 1022 for speed 20 proves it came from row 22.
TEST_F(HeroTablesTest, MovementAndBallisticsCells) {
  std::map<int, std::string> movement;
  for (int row = 2; row < kMovementTableRows; ++row) {
    std::vector<std::string> values = {"label", std::to_string(1000 + row), "", "", "", ""};
    if (row < 6) values[3] = std::to_string(1500 + row);
    if (row < 8) values[5] = std::to_string(row * 11);
    movement[row] = cells(values);
  }
  addText("movement.txt", tableText(kMovementTableRows, movement));
  std::map<int, std::string> ballistics;
  // Two label columns come before the eight numbers. These are unsigned bytes, so 300 is kept as
  // 44 and the -1 in row 5 as 255.
  ballistics[2] = cells({"a", "b", "1", "2", "3", "4", "5", "6", "7", "300"});
  ballistics[5] = cells({"a", "b", "-1"});
  addText("ballist.txt", tableText(kBallisticsTableRows, ballistics));
  open();
  ASSERT_TRUE(LoadBallistics()) << "the ballistics step loads the movement table too";
  EXPECT_EQ(gLandMovementBySpeed[0], 1002);
  EXPECT_EQ(gLandMovementBySpeed[20], 1022);
  EXPECT_EQ(std::vector<int>(gSeaMovementBySkill, gSeaMovementBySkill + 4), (std::vector<int>{1502, 1503, 1504, 1505}));
  EXPECT_EQ(gArtifact70LandBonus, 22);
  EXPECT_EQ(gArtifact98LandBonus, 33);
  EXPECT_EQ(gArtifact71SeaBonus, 44);
  EXPECT_EQ(gUnusedMovementAmount, 55);
  EXPECT_EQ(gVisitMovementBonus, 66);
  EXPECT_EQ(gSeaObjectBonus, 77);
  EXPECT_EQ(std::vector<int>(gBallisticsTable[0], gBallisticsTable[0] + 8), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 44}));
  EXPECT_EQ(gBallisticsTable[3][0], 255) << "one byte each";
  EXPECT_EQ(gBallisticsTable[3][1], 0);
}

// The ballistics text is complete here, so the failure can come only from the movement table that
// LoadBallistics loads as well; its result covers both.
TEST_F(HeroTablesTest, ABallisticsTableWithoutAMovementTableFails) {
  addText("ballist.txt", tableText(kBallisticsTableRows));
  open();
  EXPECT_FALSE(LoadBallistics());
}

// Here the loaders run on real data, and the checks are for relations the game depends on, not for
// exact values, so the numbers may be retuned without touching the test.
TEST_F(HeroTablesTest, TheKitsTables) {
  // A fatal failure inside openKit would only leave that helper; the wrapper ends the test too,
  // before the loaders run on archives that did not open.
  ASSERT_NO_FATAL_FAILURE(openKit());
  for (bool (*load)() : {LoadHeroTraits, LoadHeroClassTraits, LoadSecondarySkillTraits, LoadHeroSpecialties,
                         LoadBallistics}) {
    EXPECT_TRUE(load());
  }
  for (int id = 0; id < kHeroTraitCount; ++id) {
    const heroTraits& row = gHeroTraits[static_cast<size_t>(id)];
    EXPECT_STRNE(row.name, "") << id;
    for (int stack = 0; stack < 3; ++stack) EXPECT_LE(row.stackMin[stack], row.stackMax[stack]) << id;
    EXPECT_TRUE(gBitmapArchive.LodHasEntry(row.smallPortrait)) << row.smallPortrait;
    EXPECT_TRUE(gBitmapArchive.LodHasEntry(row.largePortrait)) << row.largePortrait;
    EXPECT_STRNE(gHeroSpecialties[static_cast<size_t>(id)].specialtyText[2], "") << id;
  }
  for (int c = 0; c < kHeroClassCount; ++c) {
    const heroClassTraits& row = gHeroClassTraits[static_cast<size_t>(c)];
    EXPECT_GT(row.classFactor, 0) << c;
    // The weights are signed bytes and single ones may be 0 or less, but a weighted draw needs a
    // total above 0.
    EXPECT_GT(std::accumulate(row.tavernChance, row.tavernChance + 8, 0), 0) << c;
    // A level-up draws its primary skill by these chances.
    EXPECT_EQ(std::accumulate(row.primaryChanceLow, row.primaryChanceLow + 4, 0), 100) << c;
    EXPECT_EQ(std::accumulate(row.primaryChanceHigh, row.primaryChanceHigh + 4, 0), 100) << c;
  }
  for (int skill = 0; skill < kSecondarySkillCount; ++skill) EXPECT_STRNE(SecondarySkillLevelText(skill, 2), "");
  // Twenty comparisons cover the speeds 0-20 and require a strict rise, so two equal neighbours
  // fail as well.
  for (int speed = 1; speed <= 20; ++speed) EXPECT_GT(gLandMovementBySpeed[speed], gLandMovementBySpeed[speed - 1]);
  EXPECT_GT(gSeaObjectBonus, 0);
  // A wall attack fires a shot or two of 0-2 damage, against sections of
  // 2-4 hit points; more ballistics hits more often and harder.
  for (int row = 0; row < kBallisticsRows; ++row) {
    const uint8_t* cells = gBallisticsTable[row];
    SCOPED_TRACE(testing::Message() << "level " << row);
    EXPECT_GE(cells[4], 1);
    EXPECT_LE(cells[4], 2);
    for (int chance = 0; chance < 4; ++chance) EXPECT_LE(cells[chance], 100);
    EXPECT_LT(cells[0], cells[3]) << "the keep is the hardest to hit, a section the easiest";
    // Entries 5 and 6 are shares of one hundred for two of the three damage results; the third
    // gets what is left, so their sum may not pass 100.
    EXPECT_LE(cells[5] + cells[6], 100);
    // The first level has no level below it to compare with.
    if (row == 0) continue;
    const uint8_t* below = gBallisticsTable[row - 1];
    for (int chance = 0; chance < 5; ++chance) EXPECT_GE(cells[chance], below[chance]) << chance;
    // Entry 5 runs the other way from the entries before it: it may stay the same or fall as the
    // level rises.
    EXPECT_LE(cells[5], below[5]);
  }
}

}  // namespace

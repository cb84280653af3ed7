// The hero, class and secondary-skill tables: the heroes' built-in
// identity and portraits, and the three loaders.
#include "game/heroes/hero_tables.h"

#include "game/heroes/table_cells.h"
#include "game/resources/resource_manager.h"
#include "game/resources/text_resource.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

// The small signed types leave room for -1 as "none" and keep the table compact. The rows below
// are filled by position, so changing the order of these fields would silently shift their
// meaning.
struct heroIdentity {
  int8_t spriteVariant;
  int8_t heroClass;
  int8_t firstSkill;
  int8_t firstSkillLevel;
  int8_t secondSkill;  // -1 none
  int8_t secondSkillLevel;
  int8_t hasSpellBook;
  int8_t startingSpell;  // -1 none
  // Kept in 16 bits, unlike the byte fields above; builtInHeroes copies the three entries one by
  // one.
  int16_t startingCreatures[3];
};

// By hero id: sprite variant, class, first skill and level, second skill
// and level, spell book, spell, the three starting creatures. The level of
// a missing second skill is never read.
constexpr heroIdentity kHeroIdentities[kHeroTraitCount] = {
    {0, 0, 6, 1, 1, 1, 0, -1, {0, 2, 4}},  // 0
    {1, 0, 6, 1, 1, 1, 0, -1, {2, 2, 2}},  // 1
    {0, 0, 6, 1, 23, 1, 0, -1, {0, 4, 4}},  // 2
    {1, 0, 6, 1, 5, 1, 0, -1, {0, 2, 4}},  // 3
    {0, 0, 6, 1, 13, 1, 0, -1, {0, 2, 4}},  // 4
    {1, 0, 6, 1, 22, 1, 0, -1, {0, 2, 4}},  // 5
    {0, 0, 6, 1, 20, 1, 0, -1, {0, 119, 4}},  // 6
    {1, 0, 6, 1, 19, 1, 0, -1, {0, 2, 4}},  // 7
    {0, 1, 7, 1, 27, 1, 1, 46, {0, 120, 4}},  // 8
    {1, 1, 7, 1, 4, 1, 1, 41, {0, 2, 4}},  // 9
    {0, 1, 7, 1, 13, 1, 1, 45, {0, 2, 4}},  // 10
    {1, 1, 7, 2, -1, 0, 1, 20, {0, 2, 4}},  // 11
    {0, 1, 7, 1, 8, 1, 1, 42, {0, 2, 4}},  // 12
    {1, 1, 7, 1, 11, 1, 1, 35, {0, 2, 4}},  // 13
    {0, 1, 7, 1, 21, 1, 1, 48, {0, 2, 4}},  // 14
    {1, 1, 7, 1, 24, 1, 1, 37, {0, 2, 4}},  // 15
    {1, 2, 6, 1, 23, 1, 0, -1, {14, 16, 18}},  // 16
    {0, 2, 26, 1, 9, 1, 0, -1, {16, 16, 16}},  // 17
    {0, 2, 1, 2, -1, 0, 0, -1, {14, 16, 18}},  // 18
    {0, 2, 6, 1, 4, 1, 0, -1, {14, 16, 18}},  // 19
    {0, 2, 26, 2, -1, 0, 0, -1, {14, 16, 18}},  // 20
    {0, 2, 1, 1, 22, 1, 0, -1, {14, 18, 18}},  // 21
    {0, 2, 26, 1, 0, 1, 0, -1, {14, 16, 18}},  // 22
    {1, 2, 1, 1, 2, 1, 0, -1, {14, 16, 18}},  // 23
    {0, 3, 7, 1, 18, 1, 1, 55, {14, 16, 18}},  // 24
    {0, 3, 7, 2, 10, 1, 1, 37, {14, 16, 18}},  // 25
    {0, 3, 7, 1, 24, 1, 1, 42, {14, 16, 18}},  // 26
    {1, 3, 7, 1, 27, 1, 1, 0, {14, 120, 18}},  // 27
    {0, 3, 7, 1, 11, 1, 1, 15, {14, 16, 18}},  // 28
    {1, 3, 7, 1, 9, 1, 1, 51, {14, 16, 18}},  // 29
    {0, 3, 7, 1, 25, 1, 1, 16, {14, 16, 18}},  // 30
    {0, 3, 7, 1, 3, 1, 1, 30, {14, 16, 18}},  // 31
    {0, 4, 8, 1, 3, 1, 1, 27, {30, 30, 30}},  // 32
    {0, 4, 18, 2, -1, 0, 1, 15, {28, 30, 32}},  // 33
    {1, 4, 8, 1, 25, 1, 1, 53, {28, 32, 32}},  // 34
    {1, 4, 18, 1, 23, 1, 1, 27, {28, 30, 32}},  // 35
    {0, 4, 8, 1, 19, 1, 1, 15, {28, 119, 32}},  // 36
    {0, 4, 18, 1, 26, 1, 1, 53, {28, 30, 32}},  // 37
    {1, 4, 8, 1, 22, 1, 1, 15, {28, 30, 32}},  // 38
    {1, 4, 18, 1, 24, 1, 1, 15, {28, 30, 32}},  // 39
    {0, 5, 7, 2, -1, 0, 1, 60, {28, 30, 32}},  // 40
    {0, 5, 7, 1, 8, 1, 1, 46, {28, 30, 32}},  // 41
    {1, 5, 7, 1, 11, 1, 1, 35, {28, 30, 32}},  // 42
    {1, 5, 7, 1, 24, 1, 1, 51, {28, 30, 32}},  // 43
    {0, 5, 7, 1, 10, 1, 1, 27, {28, 30, 32}},  // 44
    {0, 5, 7, 1, 25, 1, 1, 19, {28, 30, 32}},  // 45
    {1, 5, 7, 1, 4, 1, 1, 53, {28, 30, 32}},  // 46
    {1, 5, 7, 1, 18, 1, 1, 42, {28, 30, 32}},  // 47
    {1, 6, 3, 2, -1, 0, 0, -1, {42, 46, 46}},  // 48
    {0, 6, 18, 1, 7, 1, 0, -1, {42, 44, 46}},  // 49
    {1, 6, 23, 2, -1, 0, 0, -1, {42, 44, 46}},  // 50
    {0, 6, 19, 1, 26, 1, 0, -1, {42, 42, 42}},  // 51
    {1, 6, 18, 1, 22, 1, 0, -1, {42, 44, 46}},  // 52
    {0, 6, 1, 1, 3, 1, 0, -1, {44, 44, 44}},  // 53
    {1, 6, 2, 1, 20, 1, 0, -1, {42, 119, 46}},  // 54
    {1, 6, 22, 2, -1, 0, 0, -1, {42, 44, 46}},  // 55
    {0, 7, 7, 1, 24, 1, 1, 3, {42, 44, 46}},  // 56
    {0, 7, 7, 1, 18, 1, 1, 22, {42, 44, 46}},  // 57
    {0, 7, 7, 1, 8, 1, 1, 30, {42, 44, 46}},  // 58
    {1, 7, 7, 1, 10, 1, 1, 45, {42, 44, 46}},  // 59
    {1, 7, 7, 1, 21, 1, 1, 53, {42, 44, 46}},  // 60
    {1, 7, 7, 1, 11, 1, 1, 43, {42, 44, 46}},  // 61
    {0, 7, 7, 1, 25, 1, 1, 46, {42, 44, 46}},  // 62
    {0, 7, 7, 1, 6, 1, 1, 21, {42, 44, 46}},  // 63
    {0, 8, 12, 1, 26, 1, 1, 53, {58, 58, 58}},  // 64
    {0, 8, 12, 1, 20, 1, 1, 46, {56, 58, 60}},  // 65
    {0, 8, 12, 1, 21, 1, 1, 54, {56, 58, 60}},  // 66
    {1, 8, 12, 1, 19, 1, 1, 15, {56, 60, 60}},  // 67
    {1, 8, 12, 1, 22, 1, 1, 15, {56, 58, 60}},  // 68
    {1, 8, 12, 2, -1, 1, 1, 15, {56, 58, 60}},  // 69
    {0, 8, 12, 1, 22, 1, 1, 15, {56, 58, 60}},  // 70
    {0, 8, 12, 1, 23, 1, 1, 27, {56, 56, 56}},  // 71
    {1, 9, 12, 1, 18, 1, 1, 24, {56, 58, 60}},  // 72
    {1, 9, 12, 1, 7, 1, 1, 23, {56, 58, 60}},  // 73
    {0, 9, 12, 1, 25, 1, 1, 54, {56, 58, 60}},  // 74
    {0, 9, 12, 1, 11, 1, 1, 27, {56, 58, 60}},  // 75
    {0, 9, 12, 1, 8, 1, 1, 39, {56, 58, 60}},  // 76
    {1, 9, 12, 1, 21, 1, 1, 46, {56, 58, 60}},  // 77
    {1, 9, 12, 2, -1, 0, 1, 42, {56, 58, 60}},  // 78
    {0, 9, 12, 1, 24, 1, 1, 30, {56, 58, 60}},  // 79
    {1, 10, 6, 1, 3, 1, 0, -1, {72, 72, 72}},  // 80
    {0, 10, 22, 1, 20, 1, 0, -1, {70, 119, 74}},  // 81
    {0, 10, 19, 1, 22, 1, 0, -1, {70, 72, 74}},  // 82
    {0, 10, 6, 1, 26, 1, 0, -1, {70, 74, 74}},  // 83
    {0, 10, 22, 2, -1, 0, 0, -1, {70, 72, 74}},  // 84
    {0, 10, 19, 1, 2, 1, 0, -1, {70, 72, 74}},  // 85
    {1, 10, 6, 1, 18, 1, 0, -1, {70, 72, 74}},  // 86
    {0, 10, 22, 1, 19, 1, 0, -1, {70, 70, 70}},  // 87
    {0, 11, 7, 1, 18, 1, 1, 38, {70, 72, 74}},  // 88
    {0, 11, 7, 1, 8, 1, 1, 27, {70, 72, 74}},  // 89
    {0, 11, 7, 1, 25, 1, 1, 43, {70, 72, 74}},  // 90
    {0, 11, 7, 2, -1, 0, 1, 38, {70, 72, 74}},  // 91
    {0, 11, 7, 1, 11, 1, 1, 54, {70, 72, 74}},  // 92
    {0, 11, 7, 1, 3, 2, 1, 23, {70, 72, 74}},  // 93
    {1, 11, 7, 1, 24, 1, 1, 30, {70, 72, 74}},  // 94
    {0, 11, 7, 1, 21, 1, 1, 46, {70, 72, 74}},  // 95
    {0, 12, 22, 1, 10, 1, 0, -1, {84, 86, 88}},  // 96
    {0, 12, 22, 1, 20, 1, 0, -1, {84, 119, 88}},  // 97
    {0, 12, 22, 1, 1, 1, 0, -1, {84, 88, 88}},  // 98
    {1, 12, 22, 1, 3, 1, 0, -1, {84, 86, 88}},  // 99
    {1, 12, 22, 1, 0, 1, 0, -1, {84, 84, 84}},  // 100
    {1, 12, 22, 1, 26, 1, 0, -1, {84, 86, 88}},  // 101
    {0, 12, 22, 2, -1, 0, 0, -1, {84, 86, 88}},  // 102
    {0, 12, 22, 1, 19, 1, 0, -1, {86, 86, 86}},  // 103
    {1, 13, 7, 1, 25, 1, 1, 43, {84, 86, 88}},  // 104
    {0, 13, 7, 1, 6, 1, 1, 15, {84, 86, 88}},  // 105
    {0, 13, 7, 1, 2, 1, 1, 46, {84, 86, 88}},  // 106
    {0, 13, 7, 1, 19, 1, 1, 53, {84, 86, 88}},  // 107
    {0, 13, 7, 1, 20, 1, 1, 44, {84, 86, 88}},  // 108
    {1, 13, 7, 1, 22, 1, 1, 54, {84, 86, 88}},  // 109
    {1, 13, 7, 1, 11, 1, 1, 30, {84, 86, 88}},  // 110
    {0, 13, 7, 1, 26, 1, 1, 43, {84, 86, 88}},  // 111
    {0, 14, 23, 1, 26, 1, 0, -1, {98, 106, 104}},  // 112
    {0, 14, 23, 1, 6, 1, 0, -1, {98, 98, 98}},  // 113
    {0, 14, 23, 1, 1, 1, 0, -1, {100, 100, 100}},  // 114
    {0, 14, 23, 2, -1, 0, 0, -1, {98, 100, 104}},  // 115
    {0, 14, 23, 1, 22, 1, 0, -1, {98, 100, 104}},  // 116
    {0, 14, 23, 1, 0, 1, 0, -1, {98, 104, 104}},  // 117
    {0, 14, 23, 1, 20, 1, 0, -1, {98, 119, 104}},  // 118
    {0, 14, 23, 1, 3, 1, 0, -1, {98, 100, 104}},  // 119
    {1, 15, 7, 2, -1, 1, 1, 45, {98, 100, 104}},  // 120
    {1, 15, 7, 1, 8, 1, 1, 15, {98, 100, 104}},  // 121
    {1, 15, 7, 1, 5, 1, 1, 54, {98, 100, 104}},  // 122
    {1, 15, 7, 1, 27, 1, 1, 31, {98, 120, 104}},  // 123
    {1, 15, 7, 1, 21, 1, 1, 46, {98, 100, 104}},  // 124
    {1, 15, 7, 1, 25, 1, 1, 27, {98, 100, 104}},  // 125
    {1, 15, 7, 1, 24, 1, 1, 35, {98, 100, 104}},  // 126
    {1, 15, 7, 1, 11, 1, 1, 46, {98, 100, 104}},  // 127
};

// Builds the names for all ids at compile time. The result is an array of text buffers, not of
// pointers, so it has to be stored somewhere lasting before anything can point into it.
constexpr std::array<HeroPortraitText, kHeroTraitCount> portraitTexts(bool large) {
  std::array<HeroPortraitText, kHeroTraitCount> names{};
  for (int id = 0; id < kHeroTraitCount; ++id) names[static_cast<size_t>(id)] = MakeHeroPortraitName(id, large);
  return names;
}

// These two arrays hold the characters that the portrait pointers in gHeroTraits refer to. They
// must keep static storage: pointers into a temporary would dangle, and the table could no longer
// be a compile-time constant.
constexpr std::array<HeroPortraitText, kHeroTraitCount> kSmallPortraits = portraitTexts(false);
constexpr std::array<HeroPortraitText, kHeroTraitCount> kLargePortraits = portraitTexts(true);

// Turns the compact rows into full records at compile time. Name and stack sizes are not set here;
// they come later from LoadHeroTraits.
constexpr std::array<heroTraits, kHeroTraitCount> builtInHeroes() {
  std::array<heroTraits, kHeroTraitCount> table{};
  for (int id = 0; id < kHeroTraitCount; ++id) {
    const heroIdentity& identity = kHeroIdentities[id];
    heroTraits& row = table[static_cast<size_t>(id)];
    row.spriteVariant = identity.spriteVariant;
    row.heroClass = identity.heroClass;
    row.firstSkill = identity.firstSkill;
    row.firstSkillLevel = identity.firstSkillLevel;
    // Copied even when it is -1, so code that reads the second skill must test for that before
    // using it as an index.
    row.secondSkill = identity.secondSkill;
    row.secondSkillLevel = identity.secondSkillLevel;
    row.hasSpellBook = identity.hasSpellBook;
    row.startingSpell = identity.startingSpell;
    for (int i = 0; i < 3; ++i) row.startingCreatures[i] = identity.startingCreatures[i];
    row.smallPortrait = kSmallPortraits[static_cast<size_t>(id)].text;
    row.largePortrait = kLargePortraits[static_cast<size_t>(id)].text;
  }
  return table;
}

constexpr std::array<heroClassTraits, kHeroClassCount> builtInClasses() {
  std::array<heroClassTraits, kHeroClassCount> table{};
  // Classes come in pairs that share a faction: classes 4 and 5 both give 4 / 2 = 2 and 5 / 2 = 2.
  // The value is not read from the sheet, which is why LoadHeroClassTraits must preserve it.
  for (int c = 0; c < kHeroClassCount; ++c) table[static_cast<size_t>(c)].faction = c / 2;
  return table;
}

// The loaders' own copies of the texts, kept for the run.
std::string gHeroNames[kHeroTraitCount];
// The class records hold bare pointers into these strings. Changing a string without setting the
// record's name again could leave that pointer dangling, so the loader always does both together.
std::string gClassNames[kHeroClassCount];
std::string gSkillNames[kSecondarySkillCount];
// Indexed by skill and then by text column, the same layout as levelText in the skill records that
// point here.
std::string gSkillLevelTexts[kSecondarySkillCount][kSkillLevelTextCount];

constexpr int kChanceTotal = 100;

// Taking the array by reference fixes its length at compile time. The sum is an int because four
// int8_t values can exceed 127; a valid set already totals 100.
int sumOf(const int8_t (&chances)[kPrimarySkillCount]) {
  int sum = 0;
  for (int8_t chance : chances) sum += chance;
  return sum;
}

// A level-up walks the four chances until the draw falls within them; a
// set that does not reach 100 would let it walk past the fourth.
bool chancesSumToHundred(const heroClassTraits& row, int heroClass) {
  // Pairs each chance array with the wording for its message. The reference member keeps the
  // array's length, which sumOf needs and a plain pointer would lose.
  const struct {
    const int8_t (&chances)[kPrimarySkillCount];
    const char* levels;
  } sets[] = {{row.primaryChanceLow, "levels 2-9"}, {row.primaryChanceHigh, "level 10 and above"}};
  for (const auto& set : sets) {
    const int sum = sumOf(set.chances);
    if (sum != kChanceTotal) {
      // The message names the class, the level range and the sum found, so a bad row in the sheet
      // can be located. A row of 30, 30, 20 and 10, for example, is reported as 90.
      std::fprintf(stderr, "Table 'hctraits.txt': the primary-skill chances of class %d for %s sum to %d, not %d.\n",
                   heroClass, set.levels, sum, kChanceTotal);
      // Stops at the first bad set, so a row with two wrong sets reports only the first.
      return false;
    }
  }
  return true;
}

// N is deduced from the destination, so the number of columns read follows the size of the
// record's array. Enlarging such an array makes the loader read further to the right in the sheet.
template <size_t N>
void readBytes(const TSpreadsheetResource& sheet, int row, int firstColumn, int8_t (&out)[N]) {
  for (size_t i = 0; i < N; ++i) out[i] = CellInt8(sheet, row, firstColumn + static_cast<int>(i));
}

}  // namespace

// Constant initialization means the built-in identity is in place before any code runs, so other
// static initializers may read it without depending on their order.
constinit std::array<heroTraits, kHeroTraitCount> gHeroTraits = builtInHeroes();
constinit std::array<heroClassTraits, kHeroClassCount> gHeroClassTraits = builtInClasses();
// This table has no built-in contents, so skill names and level texts are available only after
// LoadSecondarySkillTraits has succeeded.
std::array<secondarySkillTraits, kSecondarySkillCount> gSecondarySkills;

// Adds names and starting stack sizes to the built-in records and leaves class, skills, spells and
// portraits alone. If the sheet cannot be had, it returns before touching a record.
bool LoadHeroTraits() {
  TSpreadsheetResource* sheet = ResourceManager::GetSpreadsheetWithRows("hotraits.txt", kHeroTraitRows);
  if (!sheet) return false;
  for (int id = 0; id < kHeroTraitCount; ++id) {
    // Hero rows begin at index 2, so hero 0 reads row 2 and hero 127 reads row 129.
    const int row = id + 2;
    heroTraits& record = gHeroTraits[static_cast<size_t>(id)];
    gHeroNames[id] = sheet->GetCell(row, kHeroNameColumn);
    // The pointer is taken after the assignment above, because assigning may move the string's
    // characters.
    record.name = gHeroNames[id].c_str();
    for (int stack = 0; stack < 3; ++stack) {
      // Each of the three starting stacks has its own pair of columns, matching the three
      // startingCreatures entries of the same index.
      record.stackMin[stack] = CellInt32(*sheet, row, HeroStackMinColumn(stack));
      record.stackMax[stack] = CellInt32(*sheet, row, HeroStackMaxColumn(stack));
    }
  }
  ResourceManager::Release(sheet);
  return true;
}

// Either the whole sheet is accepted or the live table stays as it was. All rows are read and
// checked first, then the names are stored, and the finished copy replaces the table in one step.
bool LoadHeroClassTraits() {
  TSpreadsheetResource* sheet = ResourceManager::GetSpreadsheetWithRows("hctraits.txt", kHeroClassRows);
  if (!sheet) return false;
  // Starting from the current table instead of an empty one carries over fields the sheet does not
  // supply, such as faction.
  std::array<heroClassTraits, kHeroClassCount> read = gHeroClassTraits;
  for (int c = 0; c < kHeroClassCount; ++c) {
    const int row = c + 2;
    heroClassTraits& record = read[static_cast<size_t>(c)];
    // The cell is read as a fraction and narrowed to the record's single precision.
    record.classFactor = static_cast<float>(sheet->GetCellFraction(row, kClassFactorColumn));
    readBytes(*sheet, row, kClassPrimaryStartColumn, record.primaryStart);
    readBytes(*sheet, row, kClassChanceLowColumn, record.primaryChanceLow);
    readBytes(*sheet, row, kClassChanceHighColumn, record.primaryChanceHigh);
    readBytes(*sheet, row, kClassSkillChanceColumn, record.skillChance);
    readBytes(*sheet, row, kClassTavernChanceColumn, record.tavernChance);
    // The check runs while only the local copy has changed, so a bad row costs nothing but the
    // load itself. The sheet must be released on this path as well.
    if (!chancesSumToHundred(record, c)) {
      ResourceManager::Release(sheet);
      return false;
    }
  }
  // Names wait for a second loop because gClassNames is shared with the live records. Writing them
  // during the first loop would alter names already in use even if a later class then failed its
  // check.
  for (int c = 0; c < kHeroClassCount; ++c) {
    gClassNames[c] = sheet->GetCell(c + 2, kClassNameColumn);
    read[static_cast<size_t>(c)].name = gClassNames[c].c_str();
  }
  // The copied name pointers stay valid, since they point into gClassNames and not into the local
  // array.
  gHeroClassTraits = read;
  ResourceManager::Release(sheet);
  return true;
}

// Fills gSecondarySkills directly, without a local copy, because nothing can fail once the sheet
// is open.
bool LoadSecondarySkillTraits() {
  TSpreadsheetResource* sheet = ResourceManager::GetSpreadsheetWithRows("sstraits.txt", kSecondarySkillRows);
  if (!sheet) return false;
  for (int skill = 0; skill < kSecondarySkillCount; ++skill) {
    const int row = skill + 2;
    secondarySkillTraits& record = gSecondarySkills[static_cast<size_t>(skill)];
    gSkillNames[skill] = sheet->GetCell(row, 0);
    record.name = gSkillNames[skill].c_str();
    for (int level = 0; level < kSkillLevelTextCount; ++level) {
      // Column 0 holds the name, so the text with index 0 comes from column 1.
      gSkillLevelTexts[skill][level] = sheet->GetCell(row, 1 + level);
      record.levelText[level] = gSkillLevelTexts[skill][level].c_str();
    }
  }
  // Releasing here is harmless to the records, as their pointers refer to the strings above and
  // not to the sheet.
  ResourceManager::Release(sheet);
  return true;
}

// The guard for every method that indexes by a skill number from a caller; the hero's Add, Lower
// and Set methods rely on it before touching skillLevel.
bool IsValidSecondarySkill(int skill) { return skill >= 0 && skill < kSecondarySkillCount; }

// Returns null for a skill out of range, so callers must test the result before using it as text.
// The pointer belongs to the table and must not be freed.
const char* SecondarySkillName(int skill) {
  return IsValidSecondarySkill(skill) ? gSecondarySkills[static_cast<size_t>(skill)].name : nullptr;
}

const char* SecondarySkillLevelText(int skill, int level) {
  // The level is a zero-based index into the stored texts. Both indexes are checked before either
  // is used, and a bad one gives null.
  if (!IsValidSecondarySkill(skill) || level < 0 || level >= kSkillLevelTextCount) return nullptr;
  return gSecondarySkills[static_cast<size_t>(skill)].levelText[level];
}


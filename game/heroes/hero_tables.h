// The hero, class and secondary-skill tables: the 128 heroes with their
// built-in identity (class, starting skills, spell book and spell, starting
// creatures, portraits, combat sprite variant) and the names and starting
// stack sizes of "hotraits.txt"; the 16 classes with the numbers of
// "hctraits.txt"; the 28 secondary skills with the texts of "sstraits.txt".
// Class c owns heroes 8c to 8c + 7 and belongs to town type c / 2.
#pragma once

#include "game/heroes/skill_ids.h"

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kHeroClassCount = 16;
inline constexpr int kHeroTraitCount = 128;
inline constexpr int kSkillLevelTextCount = 3;  // basic, advanced, expert
inline constexpr int kTavernTownTypes = 8;

// Each table: two heading rows, then record i in row i + 2.
inline constexpr int kHeroTraitRows = kHeroTraitCount + 2;
inline constexpr int kHeroClassRows = kHeroClassCount + 2;
inline constexpr int kSecondarySkillRows = kSecondarySkillCount + 2;

// "hotraits.txt": the name, then (minimum, maximum, unread) for each of the
// three starting stacks.
inline constexpr int kHeroTraitCells = 9;
inline constexpr int kHeroNameColumn = 0;
constexpr int HeroStackMinColumn(int stack) { return 1 + 3 * stack; }
constexpr int HeroStackMaxColumn(int stack) { return 2 + 3 * stack; }

// "hctraits.txt": name, class factor (a decimal fraction), then whole
// numbers kept in one byte each.
inline constexpr int kHeroClassCells = 50;
inline constexpr int kClassNameColumn = 0;
inline constexpr int kClassFactorColumn = 1;
inline constexpr int kClassPrimaryStartColumn = 2;
inline constexpr int kClassChanceLowColumn = 6;
inline constexpr int kClassChanceHighColumn = 10;
inline constexpr int kClassSkillChanceColumn = 14;
inline constexpr int kClassTavernChanceColumn = 42;

// "sstraits.txt": the name, then the basic, advanced and expert texts.
inline constexpr int kSecondarySkillCells = 4;

struct heroTraits {
  // Built in.
  int32_t spriteVariant = 0;  // 0 or 1: which of the faction's two combat heroes
  int32_t heroClass = 0;      // 0-15
  int32_t firstSkill = -1;
  int32_t firstSkillLevel = 0;
  int32_t secondSkill = -1;  // -1 none, its level then unread
  int32_t secondSkillLevel = 0;
  int32_t hasSpellBook = 0;
  int32_t startingSpell = -1;
  int32_t startingCreatures[3] = {-1, -1, -1};
  const char* smallPortrait = "";
  const char* largePortrait = "";
  // From "hotraits.txt".
  const char* name = "";
  int32_t stackMin[3] = {};
  int32_t stackMax[3] = {};
};

struct heroClassTraits {
  int32_t faction = 0;  // built in: the town type, class / 2
  const char* name = "";
  float classFactor = 0;
  int8_t primaryStart[kPrimarySkillCount] = {};  // attack, defence, spell power, knowledge
  // Percent chances of each primary skill rising at a level-up, for levels
  // 2-9 and from level 10; each set sums to 100.
  int8_t primaryChanceLow[kPrimarySkillCount] = {};
  int8_t primaryChanceHigh[kPrimarySkillCount] = {};
  int8_t skillChance[kSecondarySkillCount] = {};  // weights of the skills offered at a level-up
  int8_t tavernChance[kTavernTownTypes] = {};     // weights of the class in taverns by town type
};

struct secondarySkillTraits {
  const char* name = "";
  const char* levelText[kSkillLevelTextCount] = {"", "", ""};
};

// The identity parts are there before any code runs; the texts are empty
// and the numbers 0 until the loaders fill them.
extern std::array<heroTraits, kHeroTraitCount> gHeroTraits;
extern std::array<heroClassTraits, kHeroClassCount> gHeroClassTraits;
extern std::array<secondarySkillTraits, kSecondarySkillCount> gSecondarySkills;

// Two letters per class: Kn, Cl, Rn, Dr, Al, Wz, Hr, Dm, Dk, Nc, Ov, Wl,
// Br, Bm, Bs, Wh.
inline constexpr const char* kHeroClassCodes[kHeroClassCount] = {"Kn", "Cl", "Rn", "Dr", "Al", "Wz", "Hr", "Dm",
                                                                "Dk", "Nc", "Ov", "Wl", "Br", "Bm", "Bs", "Wh"};

// "HPS" (small) or "HPL" (large), the hero id in three digits, the class
// code and ".PCX": "HPS000Kn.PCX", twelve characters.
struct HeroPortraitText {
  char text[13] = {};
};
constexpr HeroPortraitText MakeHeroPortraitName(int heroId, bool large) {
  HeroPortraitText name;
  const char* code = kHeroClassCodes[heroId / 8];
  const char letters[] = {'H', 'P', large ? 'L' : 'S', static_cast<char>('0' + heroId / 100),
                          static_cast<char>('0' + heroId / 10 % 10), static_cast<char>('0' + heroId % 10),
                          code[0], code[1], '.', 'P', 'C', 'X'};
  for (int i = 0; i < 12; ++i) name.text[i] = letters[i];
  return name;
}
// The same as a string; empty outside 0-127.
inline std::string HeroPortraitName(int heroId, bool large) {
  if (heroId < 0 || heroId >= kHeroTraitCount) return std::string();
  return MakeHeroPortraitName(heroId, large).text;
}

// Each loader reads its table and releases it; false, with the table as it
// was, when the table is missing or has too few rows. Missing cells of a
// short row read as empty; numbers keep the low bits of their field.
bool LoadHeroTraits();
// Also false when a class's chances for levels 2-9 or from level 10 do
// not sum to 100 (after each is kept in its byte), naming the table and
// the class on standard error: a level-up draws one of the four by them.
bool LoadHeroClassTraits();
bool LoadSecondarySkillTraits();

bool IsValidSecondarySkill(int skill);
// The skill's name, and its text at level 0-2 (basic to expert); null
// outside the tables.
const char* SecondarySkillName(int skill);
const char* SecondarySkillLevelText(int skill, int level);

// The spell table: 80 spells by id (0-9 adventure spells, 10-69 battle
// spells, 70-79 creature abilities). Whether a spell helps or harms, its
// sound, battle animation and behaviour flags are built in; names, level,
// schools, costs, effects, mage-guild weights, the computer player's
// values and the descriptions come from "sptraits.txt".
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kSpellTraitCount = 80;
inline constexpr int kSpellSchoolLevels = 4;
inline constexpr int kSpellGuildTownTypes = 8;

// School bits of a spell's mask, each tied to one school skill.
inline constexpr uint32_t kSchoolBit1 = 1;
inline constexpr uint32_t kSchoolBit2 = 2;
inline constexpr uint32_t kSchoolBit4 = 4;
inline constexpr uint32_t kSchoolBit8 = 8;

// Behaviour flags.
inline constexpr uint32_t kSpellBattle = 0x1;
inline constexpr uint32_t kSpellAdventure = 0x2;
inline constexpr uint32_t kSpellCreatureAbility = 0x8;
inline constexpr uint32_t kSpellOneTarget = 0x10;
inline constexpr uint32_t kSpellOneTargetBelowAdvanced = 0x20;  // at school levels 0 and 1
inline constexpr uint32_t kSpellOneTargetBelowExpert = 0x40;    // at school levels 0-2
inline constexpr uint32_t kSpellDamage = 0x200;
// The spell's class, which the computer player weighs it by.
inline constexpr uint32_t kClassDamage = 0x4000;
inline constexpr uint32_t kClassFirstRoundDamage = 0x8000;
inline constexpr uint32_t kClassMassDamage = 0x10000;
inline constexpr uint32_t kClassBuff = 0x20000;
inline constexpr uint32_t kClassResurrection = 0x40000;
inline constexpr uint32_t kClassAdventure = 0x80000;
inline constexpr uint32_t kClassMask = 0xfc000;

// "sptraits.txt": five heading rows; spells 0-9 in rows 5-14, 10-69 in
// rows 18-77, 70-79 in rows 81-90, the rows between them skipped.
inline constexpr int kSpellTableRows = 91;
inline constexpr int kSpellTraitCells = 32;
constexpr int SpellTableRow(int spell) { return spell < 10 ? spell + 5 : spell < 70 ? spell + 8 : spell + 11; }
inline constexpr int kSpellNameColumn = 0;
inline constexpr int kSpellShortNameColumn = 1;
inline constexpr int kSpellLevelColumn = 2;
inline constexpr int kSpellSchoolColumn = 3;  // 3-6 give bits 8, 4, 2, 1
inline constexpr int kSpellCostColumn = 7;
inline constexpr int kSpellPowerColumn = 11;
inline constexpr int kSpellEffectColumn = 12;
inline constexpr int kSpellChanceColumn = 16;
inline constexpr int kSpellAIValueColumn = 24;
inline constexpr int kSpellDescriptionColumn = 28;

struct spellTraits {
  // Built in.
  int32_t attitude = 0;  // -1 hostile, 0 neutral, 1 friendly
  const char* soundName = nullptr;  // a sound of the sound archive; null for none
  int32_t animation = -1;
  uint32_t flags = 0;
  // From the table; 0 or empty before it loads.
  const char* name = "";
  const char* shortName = "";
  int32_t level = 0;  // 1-5, the mage-guild level
  uint32_t schools = 0;
  int32_t cost[kSpellSchoolLevels] = {};
  int32_t power = 0;  // effect per point of the caster's spell power
  // The base effect by school level; the adventure spells read it as a
  // chance in percent (0, 1), casts a day (8) or a range factor (2).
  int32_t effect[kSpellSchoolLevels] = {};
  int32_t chance[kSpellGuildTownTypes] = {};  // mage-guild weight by town type
  int32_t aiValue[kSpellSchoolLevels] = {};
  const char* description[kSpellSchoolLevels] = {"", "", "", ""};
};

extern std::array<spellTraits, kSpellTraitCount> gSpellTraits;

// Reads "sptraits.txt"; false, with the table as it was, when it is missing
// or has 90 rows or fewer. Numbers are read as the C library's strtol reads
// them; missing cells of a short row read as empty.
bool LoadSpellTraits();

bool IsValidSpellId(int spell);
// The record of a spell id; null outside 0-79.
const spellTraits* GetSpellTraits(int spell);
// Its name and its first description; null outside 0-79.
const char* SpellName(int spell);
const char* SpellDescription(int spell);
// The spell aims at one stack at this school level rather than at all
// (flags 0x10 always, 0x40 below expert, 0x20 below advanced). False for
// an id outside the table.
bool IsSingleTargetSpell(int spell, int schoolLevel);

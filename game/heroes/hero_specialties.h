// The 128 hero specialties: what each hero is better with (a secondary
// skill, a creature, a resource or a spell) is built in; the three texts
// of each come from "HeroSpec.txt".
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kHeroSpecialtyRows = 130;
inline constexpr int kSpecialtySkill = 0;
inline constexpr int kSpecialtyCreature = 1;
inline constexpr int kSpecialtyResource = 2;
inline constexpr int kSpecialtySpell = 3;
// What a skill specialist gains per hero level, as a share of the skill's
// value: the table value in single precision, worked in extended precision.
inline constexpr long double kSpecialtyShare = 0.05;

struct heroSpecialty {
  int32_t kind = 0;     // 0 secondary skill, 1 creature, 2 resource, 3 spell
  int32_t subject = 0;  // the skill, creature, resource or spell
  // Cells 0-2 of the hero's row: the specialty's name, a longer text and
  // its effect.
  const char* specialtyText[3] = {"", "", ""};
};

// By hero id.
extern std::array<heroSpecialty, 128> gHeroSpecialties;

// Loads the texts of "HeroSpec.txt", row id + 2 for hero id; false when it
// is missing or has fewer than 130 rows.
bool LoadHeroSpecialties();
// The specialty of a hero id; null outside 0-127.
const heroSpecialty* GetHeroSpecialty(int heroId);
// What a creature specialty adds to a base value of its creature, where
// n is the hero's level divided by the creature's level + 1: the smallest
// integer not below n x base / 20, worked in integers (0 when the product
// is not positive). The battle and the army views share it.
int CreatureSpecialtyBonus(int n, int base);

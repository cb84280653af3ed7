// Stand-ins for the hero and class tables, until their loaders and
// built-in rows arrive: every row is empty (no name, class 0, no starting
// skills, spell book, spell or creatures, class numbers 0). The rules that
// the hero record calls and that are not built yet answer beside their
// definitions in least_rules.cpp: hero::AddSecondarySkill,
// hero::GetSpellPointFactor, hero::GetMaxMovementNow,
// game::GiveHeroStartingArmy and game::FillTavernSlot.
#pragma once

#include <cstdint>

inline constexpr int kHeroClassCount = 16;
inline constexpr int kHeroTraitCount = 128;

struct heroTraits {
  int32_t spriteVariant = 0;
  int32_t heroClass = 0;  // 0-15
  int32_t firstSkill = -1;
  int32_t firstSkillLevel = 0;
  int32_t secondSkill = -1;
  int32_t secondSkillLevel = 0;
  int32_t hasSpellBook = 0;
  int32_t startingSpell = -1;
  int32_t startingCreatures[3] = {-1, -1, -1};
  const char* smallPortrait = "";
  const char* largePortrait = "";
  const char* name = "";
  int32_t stackMin[3] = {};
  int32_t stackMax[3] = {};
};

struct heroClassTraits {
  int32_t faction = 0;
  const char* name = "";
  float classFactor = 0;
  int8_t primaryStart[4] = {};  // attack, defence, spell power, knowledge
  int8_t primaryChanceLow[4] = {};
  int8_t primaryChanceHigh[4] = {};
  int8_t skillChance[28] = {};
  int8_t tavernChance[8] = {};
};

extern heroTraits gHeroTraits[kHeroTraitCount];
extern heroClassTraits gHeroClassTraits[kHeroClassCount];

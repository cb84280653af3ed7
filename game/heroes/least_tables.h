// The entries of the creature, hero and spell tables that the game model
// reads before those tables are loaded from their text files. Each table
// here holds only the fields read so far, with the answer every entry
// gives written beside it; the full tables take their place.
#pragma once

#include <array>
#include <cstdint>

// The creature table: ids 0-121.
inline constexpr int kCreatureCount = 122;
struct creatureTraits {
  int32_t faction = -1;  // town type t for ids 14t to 14t + 13, -1 from id 112
  int32_t level = 0;     // the dwelling tier of a town creature, (id % 14) / 2; 0 from id 112
  int32_t growth = 0;    // weekly growth of its dwelling: 0
};
extern std::array<creatureTraits, kCreatureCount> gCreatureTraits;
// The record of a creature id; null outside 0-121.
const creatureTraits* GetCreatureTraits(int creature);

// The hero table: one row per hero id.
inline constexpr int kHeroTraitCount = 128;
struct heroTraits {
  int32_t heroClass = 0;  // class c owns heroes 8c to 8c + 7: id / 8
};
extern heroTraits gHeroTraits[kHeroTraitCount];

// The spell table: spells 0-79.
inline constexpr int kSpellTraitCount = 80;
struct spellTraits {
  int32_t level = 1;     // 1
  uint32_t schools = 0;  // school mask: 0, no school
};
extern spellTraits gSpellTraits[kSpellTraitCount];

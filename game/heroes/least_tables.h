// The entries of the spell table that the game model reads before that
// table is loaded from its text file: only the fields read so far, with the
// answer every entry gives written beside it; the full table takes its place.
#pragma once

#include <cstdint>

// The spell table: spells 0-79.
inline constexpr int kSpellTraitCount = 80;
struct spellTraits {
  int32_t level = 1;     // 1
  uint32_t schools = 0;  // school mask: 0, no school
};
extern spellTraits gSpellTraits[kSpellTraitCount];

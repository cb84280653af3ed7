// Stand-ins for hero rules that later work builds (the spells' level and
// cost, boat summoning), each with what it answers until its own rule is
// built.
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"

#include <algorithm>

// No spell specialty adds anything yet.
int hero::GetSpellSpecialtyBonus(int, int, int) const { return 0; }

// The best level among the spell's school skills (15, 14, 16, 17 for the
// school bits 1, 2, 4, 8), as the spell rules will have it.
int hero::GetSpellLevel(int spell, bool forceExpert) const {
  if (forceExpert) return 3;
  if (spell < 0 || spell >= kSpellTraitCount) return 0;
  constexpr int kSchoolSkills[4] = {15, 14, 16, 17};
  int best = 0;
  for (int school = 0; school < 4; ++school) {
    if (gSpellTraits[spell].schools & (1u << school)) best = std::max<int>(best, skillLevel[kSchoolSkills[school]]);
  }
  return std::clamp(best, 0, 3);
}

// The table's cost at that level, at least 1; the enemy army's creatures
// change nothing yet.
int hero::GetSpellCost(int spell, const armyGroup*, bool forceExpert) const {
  if (spell < 0 || spell >= kSpellTraitCount) return 1;
  return std::max(1, gSpellTraits[spell].cost[GetSpellLevel(spell, forceExpert)]);
}

// No boat is summoned yet.
bool hero::CanSummonBoat() const { return false; }

// No hero casts the Visions spell yet, so no cell lies in its range.
bool hero::IsWithinVisionsRange(mapPoint) const { return false; }

// Stand-ins for the rules of other parts of the game that the towns call
// before those rules exist, each with what it answers until its own rule is
// built: hero::GainExperience and hero::CheckLevelUp (hero_record.h).
#include "game/heroes/hero_record.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// Adds the amount, stopping at the int32 limits, and answers 0: levels are
// not gained yet.
int hero::GainExperience(int amount, bool, bool) {
  const int64_t sum = int64_t{experience} + amount;
  experience = static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  return 0;
}

// Nothing: the level stays.
void hero::CheckLevelUp() {}

// Stand-ins for the rules of other parts of the game that the towns call
// before those rules exist, each with what it answers until its own rule is
// built: victoryCondition::IsTargetTown and
// victoryCondition::TestTownUpgrade (scenario_records.h);
// hero::GainExperience and hero::CheckLevelUp (hero_record.h).
#include "game/heroes/hero_record.h"
#include "game/state/game.h"
#include "game/town/town_record.h"

#include <algorithm>
#include <limits>

// No: no town is a victory condition's town yet.
bool victoryCondition::IsTargetTown(const town&) const { return false; }

// No, and the record is left unmarked.
bool victoryCondition::TestTownUpgrade() { return false; }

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

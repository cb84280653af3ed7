// What a battle tells of each action its machine carries out with a fresh
// seed, the way a battle between two machines sends them: a recorder keeps
// them (a record of a whole battle) or answers the seed of an earlier record
// (its replay).
#pragma once

#include "game/combat/combat_action.h"

#include <cstdint>

class battleActionRecorder {
 public:
  battleActionRecorder() = default;
  virtual ~battleActionRecorder() = default;
  battleActionRecorder(const battleActionRecorder&) = delete;
  battleActionRecorder& operator=(const battleActionRecorder&) = delete;

  // The action is about to be carried out with the seed; answers the seed
  // to carry it out with instead (the same one when only recording).
  virtual int32_t Record(const combatAction& action, int32_t seed) = 0;
};

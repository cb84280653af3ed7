// Armies written as their stacks, for the tests of the army rules.
#pragma once

#include "game/state/army_group.h"

#include <utility>
#include <vector>

namespace army_testing {

// The stacks from slot 0 on, as (creature, count); the rest stay empty.
inline armyGroup army(const std::vector<std::pair<int, int>>& stacks) {
  armyGroup result;
  for (size_t i = 0; i < stacks.size(); ++i) {
    result.type[i] = stacks[i].first;
    result.count[i] = stacks[i].second;
  }
  return result;
}

// The seven stacks, the empty ones at the end left off.
inline std::vector<std::pair<int, int>> stacksOf(const armyGroup& troops) {
  std::vector<std::pair<int, int>> stacks;
  for (int i = 0; i < armyGroup::kSlots; ++i) stacks.emplace_back(troops.type[i], troops.count[i]);
  while (!stacks.empty() && stacks.back() == std::pair<int, int>{-1, 0}) stacks.pop_back();
  return stacks;
}

inline bool sameArmy(const armyGroup& a, const armyGroup& b) { return stacksOf(a) == stacksOf(b); }

}  // namespace army_testing

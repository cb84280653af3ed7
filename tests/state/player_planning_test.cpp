// A player's weighted value of resources, from the planning weights the
// computer player keeps for it.
#include "game/state/player.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(PlayerPlanning, ResourcesAreWeighedMaterialsFirstThenGold) {
  player p;
  const double weights[7] = {0.5, 1.25, 0.5, 1.25, 1.25, 1.25, 0.7};
  for (int r = 0; r < 7; ++r) p.income.planning.resourceWeight[r] = weights[r];
  const struct {
    std::array<int32_t, 7> amounts;
    int32_t value;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0, 0}, 0},
      {{1, 0, 0, 0, 0, 0, 0}, 0},        // 0.5 truncated
      {{1, 0, 1, 0, 0, 0, 0}, 0},        // truncated after each: 0 + 0.5, then 0 + 0.5
      {{0, 1, 0, 1, 0, 0, 0}, 2},        // 1.25 -> 1, 1 + 1.25 -> 2
      {{0, 0, 0, 0, 0, 0, 1001}, 700},   // 700.7
      {{3, 0, 0, 0, 0, 2, 10}, 10},      // 1.5 -> 1, 1 + 2.5 -> 3, 3 + 7 -> 10
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(p.ValueOfResources(cases[i].amounts), cases[i].value) << i;
  }
  // Without weights (a player the computer has not planned for) nothing
  // is worth anything.
  EXPECT_EQ(player{}.ValueOfResources({5, 5, 5, 5, 5, 5, 5000}), 0);
  p.Reset();
  EXPECT_EQ(p.income.planning.resourceWeight[6], 0);
}

}  // namespace

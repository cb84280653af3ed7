// The pace of a shown battle on the fake clock: a stack's animation frames
// last what the combat options' animation speed makes of them, to the
// millisecond, at each of the three speeds: a walking step the creature's
// move time, any other frame 100 ms, each times the speed's factor.
#include "game/combat/combat_animation.h"
#include "game/combat/combat_manager.h"
#include "game/resources/sprite.h"
#include "game/shell/preferences.h"
#include "tests/combat/shown_battle.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

namespace {

using BattlePaceTest = testing_support::ShownBattleTest;
using testing_support::ScreenHarness;

constexpr int kWalkingGroup = 0;

TEST_F(BattlePaceTest, FramesLastTheirTimeTimesTheSpeedFactor) {
  struct Case {
    int speed;
    double factor;
  };
  ASSERT_EQ(battle.Open(-1), 0);
  untilHumanTurn();
  combatStack* stack = battle.GetActiveStack();
  ASSERT_NE(stack, nullptr);
  ASSERT_NE(stack->sprite, nullptr);
  const int walkingFrames = stack->sprite->FrameCount(kWalkingGroup);
  ASSERT_GT(walkingFrames, 1);
  ASSERT_GT(stack->animation.time1, 0);
  for (const Case c : {Case{0, 1.0}, Case{1, 0.63}, Case{2, 0.4}}) {
    gPreferences.combatSpeed = c.speed;
    // One frame of standing.
    uint32_t start = ScreenHarness::Now();
    stack->PlayAnimation(kGroupStanding, 1, 0);
    EXPECT_EQ(ScreenHarness::Now() - start, static_cast<uint32_t>(100 * c.factor)) << "speed " << c.speed;
    // A walking step: the move time shared among the group's frames.
    start = ScreenHarness::Now();
    stack->PlayAnimation(kWalkingGroup, -1, 0);
    const int frameTime = static_cast<int>(stack->animation.time1 * c.factor / walkingFrames);
    EXPECT_EQ(ScreenHarness::Now() - start, static_cast<uint32_t>(walkingFrames * frameTime)) << "speed " << c.speed;
  }
  battle.Close();
}

}  // namespace

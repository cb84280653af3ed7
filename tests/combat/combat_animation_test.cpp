// The animation pieces that stand on their own: the effect table, the
// shooter's launch pose and missile frame by the angle, and a boulder's
// arc too short for one step.
#include "game/combat/combat_animation.h"
#include "game/combat/combat_manager.h"
#include "game/heroes/creature_table.h"
#include "tests/combat/bare_battle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CombatAnimation, EffectTable) {
  EXPECT_STREQ(EffectSpriteName(0), "C10spW.def");
  EXPECT_STREQ(EffectSpriteName(81), "poof.def");
  EXPECT_EQ(EffectSpriteName(82), nullptr);
  EXPECT_EQ(EffectSpriteName(-1), nullptr);
  EXPECT_EQ(EffectFlags(0), 0 | kEffectMirrored);
  EXPECT_EQ(EffectFlags(12), 15);
  EXPECT_EQ(EffectFlags(72), 15 | kEffectMirrored);
  EXPECT_EQ(EffectFlags(37), 2);
  EXPECT_EQ(EffectFlags(78), 3);
  EXPECT_EQ(EffectFlags(58), 4);
  EXPECT_EQ(EffectFlags(2), 1);
}

TEST(CombatAnimation, LaunchPoseByAngle) {
  const auto saved = gCreatureAnimations[2];
  creatureAnimation& a = gCreatureAnimations[2];
  a = creatureAnimation{};
  const int offsets[6] = {10, -60, 20, -40, 15, -20};
  std::copy(std::begin(offsets), std::end(offsets), a.missileOffsets);
  struct launchCase {
    int targetX, targetY;
    bool facingRight;
    int group, x, y;
  };
  const launchCase cases[] = {
      {120, -1000, true, 14, 110, 40},  // straight up: the up pose
      {100, -1000, true, 14, 110, 40},
      {600, 60, true, 15, 120, 60},     // level
      {300, 900, true, 16, 115, 80},    // steeply down
      {-400, 60, false, 15, 80, 60},    // level to the left
  };
  for (const launchCase& c : cases) {
    const missileLaunch launch = GetMissileLaunch(2, 100, 100, c.facingRight, c.targetX, c.targetY, nullptr);
    EXPECT_EQ(launch.group, c.group) << c.targetX << "," << c.targetY;
    EXPECT_EQ(launch.x, c.x) << c.targetX << "," << c.targetY;
    EXPECT_EQ(launch.y, c.y) << c.targetX << "," << c.targetY;
    EXPECT_EQ(launch.frame, 0);
  }
  gCreatureAnimations[2] = saved;
}

TEST(CombatAnimation, AngleFrames) {
  const float angles[4] = {90, 45, 0, -45};
  EXPECT_EQ(ChooseAngleFrame(80, angles, 4), 0);
  EXPECT_EQ(ChooseAngleFrame(40, angles, 4), 1);
  EXPECT_EQ(ChooseAngleFrame(-10, angles, 4), 2);
  EXPECT_EQ(ChooseAngleFrame(-80, angles, 4), 3);
}

}  // namespace

// The experience a hero needs for each level, and the level its experience
// makes: levels 1-12 from the table, each step above level 12 the largest
// integer below 1.2 times the one before. Thresholds are worked in 64
// bits; the last that fits in the int32 experience is level 75's.
#pragma once

#include <cstdint>

inline constexpr int kHighestHeroLevel = 75;

// The experience that reaches the level (0 for levels below 2); above
// level 75 beyond the int32 range, and held to 10^18 far beyond it.
int64_t GetExperienceForLevel(int level);
// The experience between the level and the next, held to the int32 range.
int GetExperienceForNextLevel(int level);
// The highest level whose threshold the experience reaches: 0 below 0, at
// most 75.
int GetLevelForExperience(int32_t experience);

// The computer's values are whole numbers: wider sums and products, and
// fractional values, come back into an int the same way everywhere.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// What the computer adds for a thing that a victory or loss condition names.
inline constexpr int kConditionBonus = 5000000;

// The value clamped to the int32 range.
inline int clampInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max()));
}

// The value truncated toward zero, clamped to the int32 range; NaN is 0.
inline int truncInt(double v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

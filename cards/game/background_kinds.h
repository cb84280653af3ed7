// The kinds of table background a player chooses.
#pragma once

#include <cstdint>

enum : int16_t {
  kPatternBackground = 1,
  kGradientBackground = 2,
  kPictureBackground = 3,
  kRandomBackground = 4,
};

// Mines and the other flagged objects of the mine list.
#pragma once

#include <cstdint>

// What a mine of each resource 0-6 yields a day, for its picture.
extern const int32_t gMineDailyProduction[7];

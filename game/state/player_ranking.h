// The ranking of the players in one category, which the thieves' guild
// shows and the taverns' rumours tell.
#pragma once

#include <cstdint>

// players[i] = i and values[i] = player i's value in the category (-1 for
// an eliminated player), for the eight players.
void ComputePlayerRanking(int category, int32_t values[8], uint8_t players[8]);
// Orders both arrays by value, highest first (an exchange sort: equal
// values keep no promised order).
void SortPlayerRanking(int32_t values[8], uint8_t players[8]);

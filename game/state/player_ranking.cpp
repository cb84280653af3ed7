// Ordering a ranking of the players.
#include "game/state/player_ranking.h"

#include <utility>

void SortPlayerRanking(int32_t values[8], uint8_t players[8]) {
  for (int i = 0; i < 7; ++i) {
    for (int j = i + 1; j < 8; ++j) {
      if (values[j] > values[i]) {
        std::swap(values[i], values[j]);
        std::swap(players[i], players[j]);
      }
    }
  }
}

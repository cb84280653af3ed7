// Stand-ins for rules of the game state that later work builds, each with
// what it answers until its own rule is built: the players' ranking.
#include "game/state/game.h"
#include "game/state/player_ranking.h"

// Every player alike (-1, as if nothing were counted), so that no player
// leads a category and the taverns tell no ranking: the categories'
// values are not counted yet.
void ComputePlayerRanking(int, int32_t values[8], uint8_t players[8]) {
  for (int i = 0; i < kPlayerCount; ++i) {
    players[i] = static_cast<uint8_t>(i);
    values[i] = -1;
  }
}

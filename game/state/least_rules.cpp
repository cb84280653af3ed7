// Stand-ins for rules of the game state that later work builds, each with
// what it answers until its own rule is built: the victory tests the owner
// changes run, and the players' ranking.
#include "game/state/game.h"
#include "game/state/player_ranking.h"

// No: no town is a capture condition's town yet.
bool victoryCondition::IsCaptureTarget(const town&) const { return false; }

// Not met, and the record is left unmarked.
bool victoryCondition::TestCaptureTown() { return false; }
bool victoryCondition::TestAllDwellings() { return false; }
bool victoryCondition::TestAllMines() { return false; }

// Every player alike (-1, as if nothing were counted), so that no player
// leads a category and the taverns tell no ranking: the categories'
// values are not counted yet.
void ComputePlayerRanking(int, int32_t values[8], uint8_t players[8]) {
  for (int i = 0; i < kPlayerCount; ++i) {
    players[i] = static_cast<uint8_t>(i);
    values[i] = -1;
  }
}

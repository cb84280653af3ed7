// Stand-ins for rules that later work builds (the end-of-game test and
// the artifact victory), each with what it answers until its own rule is
// built.
#include "game/state/game.h"

// Nothing: the end of the game is not tested yet.
void CheckGameOver(int) {}

// False: no victory condition is tested yet.
bool victoryCondition::TestArtifact() { return false; }

// What the path finder does of the rules not built yet: each does the
// least said beside it.
#include "game/pathfind/path_finder.h"

// No computer hero plans a route on a summoned boat until the Summon Boat
// spell is cast on the map; the hero's own answer (hero::CanSummonBoat)
// is real already, and the route that counts on it then waits only for
// the cast.
bool AICanSummonBoat(const hero&) { return false; }

// The small game the fuzz targets read against: a two-level 16 x 16 map,
// 3 mines, 2 towns, 2 dwellings, 2 garrisons, 4 boats, 6 map objects and
// heroes 0-3 in play. Made once and kept as the game in play.
#pragma once

#include "game/state/game.h"
#include "game/state/map_data.h"

namespace state_testing {

inline game& SmallFuzzWorld() {
  static game* made = [] {
    auto* g = new game();
    gGame = g;
    g->map.Allocate(16, true);
    gMapWidth = gMapHeight = 16;
    g->mines.resize(3);
    g->towns.resize(2);
    g->dwellings.resize(2);
    g->garrisons.resize(2);
    g->boats.resize(4);
    g->map.objects.resize(6);
    for (int id = 0; id < 4; ++id) g->heroes[id].id = id;
    return g;
  }();
  return *made;
}

}  // namespace state_testing

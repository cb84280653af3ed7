// What the computer player uses of the adventure map: the adventure
// manager (current hero, bottom panel, one step of a hero's move), the
// path finder's search and route, and the visits.
#pragma once

#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/map_services.h"
#include "game/adventure/visit_dispatch.h"
#include "game/pathfind/path_finder.h"

// The stand-ins the map objects' handlers call of rules built later.
#pragma once

#include "game/state/map_point.h"

struct hero;
struct skillSet;

// The tavern on the map at the position (its rumour and the heroes for
// hire); stands in until the tavern dialog is built, and shows nothing.
void RunTavernAtObject(mapPoint position);
// The thieves guild's window at the guild level (99 on the map); stands in
// until the window is built, and shows nothing.
void RunThievesGuildWindow(int level);
// The university's window for the hero over the skills it teaches; stands
// in until the window is built, and teaches nothing.
void RunUniversityWindow(hero& visitor, skillSet& skills);

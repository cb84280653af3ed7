// Recruiting from dwellings and pools of creatures on the map.
#pragma once

#include "game/state/map_point.h"

#include <cstdint>

class advManager;
struct hero;
struct mapCell;

// A pool of one creature type: the recruit window for a human owner, the
// computer's purchase otherwise; answers the count left.
int RecruitFromPool(advManager& manager, hero& h, int creatureType, int32_t* count);
// The human part of a dwelling visit: an own dwelling's level-0 creatures
// join for free, then the recruit window for the others.
void OpenDwellingRecruitment(advManager& manager, hero& h, mapCell* cell, mapPoint position);

// Heroes meeting, towns entered, captured or besieged, recruiting from
// dwellings and pools on the map, and a defeated hero's removal.
#pragma once

#include "game/state/map_point.h"

#include <cstdint>

class advManager;
struct hero;
struct mapCell;
struct town;

// The exchange between two heroes that meet, run modally.
void OpenHeroExchange(advManager& manager, hero& visitor, hero& visited);
// The visit of a town (kind 98) by the current player's selected hero.
void VisitTown(advManager& manager, mapCell* cell, mapPoint position, bool human);
// The common end of a town visit: spells taught, level-ups, the creature
// and resource victories.
void FinishTownVisit(town& visited, hero* visitor);
// A pool of one creature type: the recruit window for a human owner, the
// computer's purchase otherwise; answers the count left.
int RecruitFromPool(advManager& manager, hero& h, int creatureType, int32_t* count);
// The human part of a dwelling visit: an own dwelling's level-0 creatures
// join for free, then the recruit window for the others.
void OpenDwellingRecruitment(advManager& manager, hero& h, mapCell* cell, mapPoint position);
// Takes a defeated hero out of play with the fade (0 defeat, 1 pick-up,
// -1 none), and tests the loss of a hero the scenario must keep; nothing
// for null.
void RemoveDefeatedHero(advManager& manager, hero* h, int fadeKind);

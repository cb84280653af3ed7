// Towns visited by the current player's hero: entered, captured or
// besieged.
#pragma once

#include "game/state/map_point.h"

class advManager;
struct hero;
struct mapCell;
struct town;

// The visit of a town (kind 98) by the current player's selected hero.
void VisitTown(advManager& manager, mapCell* cell, mapPoint position, bool human);
// The common end of a town visit: spells taught, level-ups, the creature
// and resource victories.
void FinishTownVisit(town& visited, hero* visitor);

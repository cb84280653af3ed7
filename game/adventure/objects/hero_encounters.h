// Heroes on the map: two heroes meeting, and a defeated hero's removal.
#pragma once

class advManager;
struct hero;

// The exchange between two heroes that meet, run modally.
void OpenHeroExchange(advManager& manager, hero& visitor, hero& visited);
// Takes a defeated hero out of play with the fade (0 defeat, 1 pick-up,
// -1 none), and tests the loss of a hero the scenario must keep; nothing
// for null.
void RemoveDefeatedHero(advManager& manager, hero* h, int fadeKind);

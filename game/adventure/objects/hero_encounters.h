// Heroes on the map: two heroes meeting, captives freed, and a defeated
// hero's removal.
#pragma once

class advManager;
struct hero;

// Spells taught between two heroes of one team by the better teacher's
// skill 18: each learns what the other knows up to level teacher's level
// + 1, and no higher than its own skill 7 + 2 allows. A local human is
// told what went which way.
void ShareSpellsOnMeeting(hero& first, hero& second);

// The exchange between two heroes that meet, run modally.
void OpenHeroExchange(advManager& manager, hero& visitor, hero& visited);
// Takes a defeated hero out of play with the fade (0 defeat, 1 pick-up,
// -1 none), and tests the loss of a hero the scenario must keep; nothing
// for null.
void RemoveDefeatedHero(advManager& manager, hero* h, int fadeKind);

// The kingdom's hire of a tavern hero at the end of its turn: within the
// difficulty's limits, the better of the two offered, in the town where
// it is worth most. The rules sit beside the town visit's purchases
// (town_visits.cpp).
#pragma once

#include <cstdint>

struct aiKingdom;
struct hero;

// The most heroes one player, and all computer players together, may
// hold for a hire, by difficulty 0-4.
struct aiHiringLimits {
  int player;
  int allComputers;
};
aiHiringLimits AIHiringLimits(int difficulty);

// True when a hero was hired.
bool AIHireTavernHero(aiKingdom& plan);
bool AIHireHeroInTown(int playerIndex, hero& h);
// The player's values of the hero's carried and worn artifacts, each
// valued alone.
int32_t AIHeroArtifactValue(const hero& h, int playerIndex);

// The computer player's planning record of a kingdom and the turn's
// kingdom steps around the heroes' moves: what purchases must leave for
// recruiting (the reserve), what each resource is worth to the player (the
// weights, copied into the player record), how much unexplored land is
// still worth scouting, and the end of turn that spends and shares.
#pragma once

#include "game/resources/palette.h"
#include "game/state/map_point.h"
#include "game/state/owned_objects.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

struct aiKingdom {
  int16_t playerIndex = 0;
  int32_t scoutingValue = 0;
  int32_t reserve[kResourceCount] = {};
  int32_t available[kResourceCount] = {};
  int32_t wanted[kResourceCount] = {};
  double resourceWeight[kResourceCount] = {};
};

// One record per colour, each numbered with its colour from program start
// (and again by InitAIPlayerTables), so a turn plans only for its player.
extern std::array<aiKingdom, kPlayerCount> gAIKingdoms;
// The record of the colour; null outside 0-7.
aiKingdom* AIKingdomOf(int playerIndex);
void AINumberKingdoms();

// The market factor of n marketplaces (n held to 1-10): 0.10 up to 0.50.
float AIMarketFactor(int marketplaces);
// The exploration value of one object type (0 outside 0-164).
int32_t AIExplorationValue(int objectType);

// A sum worked in 64 bits, held to the int32 limits: the kingdom's sums of
// resources and values never wrap.
inline int32_t AIHeld32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void AIKingdomStartTurn(aiKingdom& kingdom);
void AIKingdomEndTurn(aiKingdom& kingdom);
void AIRefreshScoutingValue(aiKingdom& kingdom);
// The unexplored land around the entrances of objects of type 27; with
// strong, any at all counts 1,000,000.
int32_t AIComputeScoutingValue(int playerIndex, bool strong);
// Cells within the radius (plus half a cell) of the centre that the player
// has not seen, each counting 1 and an entrance also its type's
// exploration value.
int32_t AICountUnexploredAround(mapPoint centre, int playerIndex, int radius);
void AIComputeRecruitReserve(aiKingdom& kingdom);
void AIComputeResourceWeights(aiKingdom& kingdom);
// The six material weights summed, truncated after each, over five.
int32_t AIMeanMaterialWeight(const double weights[kResourceCount]);
// The warning lines of the player's negative resources, in resource
// order; empty when none is negative.
std::string AINegativeResourceReport(int playerIndex);

// Which building the computer player buys next, over all its towns at once:
// each building's value (growth, income, halls, forts, the town types' own
// buildings), its priority per unit of weighted cost credited to every
// building still missing on the way to it, and the purchase of the best one
// the kingdom can pay without touching its reserve (halls, the marketplace
// and the silo may use the reserve). A skip list keeps the plans off
// creatures the income cannot feed and, on the easiest level against a lone
// human, off growing faster than the strongest human.
#pragma once

#include "game/state/owned_objects.h"

#include <array>
#include <cstdint>

struct aiKingdom;
struct player;
struct town;

inline constexpr int kAISkipCreatures = 118;
using aiSkipList = std::array<bool, kAISkipCreatures>;
using aiBuildingCosts = int32_t[kResourceCount];

// Buys buildings until nothing more is worth buying (one a town a day).
void AIBuildInTowns(aiKingdom& kingdom);
// At most one building; true when one was bought.
bool AIBuyBestBuilding(aiKingdom& kingdom, const aiSkipList& skip);
void AIMarkCreaturesToSkip(const player& p, aiSkipList& skip);
// The weekly growth of the player's towns weighed by the creatures' values.
int32_t AIWeeklyGrowthValue(int playerIndex);
// The building's value to the town (-1: not to be built); the creatures it
// brings are added to the extra cost.
int32_t AIBuildingValue(town& t, int building, const aiSkipList& skip, aiBuildingCosts extraCost);
int32_t AIFortValue(town& t, aiBuildingCosts extraCost);
int32_t AIHallValue(town& t, int building);
int32_t AIResourceBuildingValue(town& t);
int32_t AIGrowthBuildingValue(town& t, int building, const aiSkipList& skip, aiBuildingCosts extraCost);
int32_t AIGrowthUpgradeValue(town& t, int building, const aiSkipList& skip, aiBuildingCosts extraCost);
int32_t AIDwellingValue(town& t, int slot, const aiSkipList& skip, aiBuildingCosts extraCost);
int32_t AIDwellingUpgradeValue(town& t, int slot, aiBuildingCosts extraCost);
// Every building still to be built for the building, itself included; 0
// when one of them is not allowed in the town.
uint64_t AIBuildingChain(const town& t, int building);
void AIAddChainCost(const town& t, aiBuildingCosts extraCost, uint64_t chain);
// Value x 1000 over the weighted cost; -1 when a resource without income
// is short and trading cannot cover it; 0 for a chain that costs nothing.
int32_t AIBuildingPriority(aiKingdom& kingdom, int32_t value, const aiBuildingCosts cost);
void AIAddChainPriority(int32_t priorities[], int32_t priority, uint64_t chain);
int32_t AIWeightedCost(const aiKingdom& kingdom, const aiBuildingCosts cost);

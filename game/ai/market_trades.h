// Trades at the kingdom's marketplaces before a purchase: the balance of
// shortfalls and sellable surplus for n units, how many units the surplus
// can cover, a marketplace built first when that helps, and the trades
// carried out on the player's resources.
#pragma once

#include "game/state/owned_objects.h"

#include <cstdint>
#include <vector>

struct aiKingdom;

// Negative: the shortfall of a resource; positive: a surplus to sell.
using aiTradeBalance = int32_t[kResourceCount];

// The least stock a surplus resource keeps besides the reserve.
inline constexpr int32_t kAITradeKeep = 20;

// Trades so that n units of the cost (or as many as trading allows) can be
// paid.
void AITradeForPurchase(aiKingdom& kingdom, const int32_t cost[kResourceCount], int32_t units);
// The balance for n units and the counts at which the purchase changes
// shape; false unless something is short and something is left over.
bool AIPlanTradeBalance(aiKingdom& kingdom, const int32_t cost[kResourceCount], int32_t units,
                        aiTradeBalance balance, std::vector<int32_t>& counts);
// Whether the surplus, sold at the marketplaces' factor, covers the
// shortfall, lowered to the units it covers when it cannot cover all.
bool AIPlanMarketPurchase(aiKingdom& kingdom, const int32_t cost[kResourceCount], aiTradeBalance balance,
                          const std::vector<int32_t>& counts);
bool AIBuildMarketplaceForTrade(aiKingdom& kingdom, const aiTradeBalance balance);
void AIExecuteMarketTrades(aiKingdom& kingdom, aiTradeBalance balance);
// How much of a surplus one trade sells for a shortfall at the rate (units
// sold per unit bought): the shortfall's price rounded up, at most the
// whole units of the surplus; what it brings is the sale over the rate.
int64_t AISaleForShortfall(double rate, int64_t shortfall, int64_t surplus);
// The player's towns with a marketplace counted as built.
int AICountMarketplaces(int playerIndex);

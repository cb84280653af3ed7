// The marketplace's prices: the resource values, the three factor tables
// indexed by how many marketplaces the player owns, and the five deals
// (trading, giving, buying and selling artifacts, selling creatures) with
// the one rule that turns a slider amount into what leaves and what
// arrives. The computer player asks the same values and rates.
#pragma once

#include "game/state/resource_kinds.h"

#include <cstdint>
#include <string>

struct hero;

inline constexpr int kMarketResourceCount = kResourceCount;
inline constexpr int kMaxMarketplaceCount = 10;

// The trade value of one unit of resources 0-6 (gold last), and half of it
// (gold keeps 1) when an artifact is bought for it.
extern const uint16_t gResourceTradeValues[kMarketResourceCount];
extern const uint16_t gArtifactPurchaseValues[kMarketResourceCount];
// Indexed by the marketplace count 0-10; single precision on purpose: the
// stored values decide some roundings.
extern const float gMarketTradeFactors[kMaxMarketplaceCount + 1];
extern const float gMarketArtifactFactors[kMaxMarketplaceCount + 1];
extern const float gMarketCreatureFactors[kMaxMarketplaceCount + 1];

// The marketplace count the rates use, 0-10: set when the market opens.
extern int32_t gMarketplaceCount;

// The terms of one selection. With perSource 1 the rate counts target
// units for one source unit and the slider counts source units; with 0 it
// counts source units for one target unit and the slider counts target
// units. A rate of 0 from the trade and creature computations means no
// finite rate (no marketplace, or a creature costing no gold): nothing can
// be traded and no label is shown.
struct marketTerms {
  int32_t rate = 0;
  int32_t perSource = 0;
  int32_t maximum = 0;
};

// Sets gMarketplaceCount to the current player's towns with a marketplace,
// at most 10.
void CountMarketplaces();
// The trade value of the resource 0-6; 0 for any other index.
int32_t GetResourceValue(int resource);
// The computer player's rate of a trade at the factor: below one target
// unit per source unit it is 1/k (k truncated), else the rate rounded up
// with a fraction of at most 0.001 dropped. 0 when no finite rate exists.
double GetTradeRate(int source, int target, double factor);

// The five computations over gMarketplaceCount and the current player's
// resources. Indices outside their ranges give all-zero terms.
marketTerms ComputeResourceTrade(int source, int target);
marketTerms ComputeResourceGift(int source);
// The price of the artifact in the resource, flag 0 (0 is a free artifact).
marketTerms ComputeArtifactPurchase(int resource, int artifact);
// What selling the artifact brings in the resource: at least 1, flag 1,
// maximum 1.
marketTerms ComputeArtifactSale(int artifact, int resource);
// Selling creatures of the hero's army slot for the resource: the last
// creature of a lone stack stays.
marketTerms ComputeCreatureSale(const hero& seller, int slot, int resource);

// The deal rule: what leaves (given) and what arrives (received) for the
// slider amount, in 64 bits.
int64_t MarketAmountGiven(int32_t amount, int32_t rate, int32_t perSource);
int64_t MarketAmountReceived(int32_t amount, int32_t rate, int32_t perSource);
// Adds (or with a negative change takes) an amount, saturating at the
// limits of a 32-bit amount instead of wrapping.
void AddResourceAmount(int32_t& stock, int64_t change);

// The label beside a candidate: "%d" with perSource 1 or a rate of 1,
// else "1/%d"; empty for no finite rate.
std::string MarketRateLabel(const marketTerms& terms);
// The trade window's label for a target candidate: empty without a
// source, general text 165 for the source itself, else the rate label.
std::string TradeRateLabel(int source, int target);

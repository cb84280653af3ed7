// The marketplace's value tables, factors and the five deal computations.
#include "game/town/market_rates.h"

#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// General text of the trade label for the source resource itself.
constexpr int kTextSameResource = 165;

bool isResource(int resource) { return resource >= 0 && resource < kMarketResourceCount; }

int marketIndex() { return std::clamp(gMarketplaceCount, 0, kMaxMarketplaceCount); }

int32_t currentAmount(int resource) { return gTurn.currentPlayer ? gTurn.currentPlayer->resources[resource] : 0; }

// Adds 0.5 and truncates toward zero.
int32_t roundBelow(double value) {
  const double rounded = std::trunc(value + 0.5);
  // The negated comparison also catches NaN, which compares false; it and values too large for the
  // cast give the maximum.
  if (!(rounded < static_cast<double>(std::numeric_limits<int32_t>::max()))) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(rounded);
}

// x counts source units per target unit: below 1 the rate counts target
// units per source unit and the slider the source units it gives.
marketTerms termsFor(double x, int32_t available) {
  marketTerms terms;
  // Without a marketplace the factor is 0 and x is infinite, which ends here as all-zero terms.
  if (!std::isfinite(x) || x <= 0) return terms;
  if (x < 1) {
    terms.perSource = 1;
    // Selling a resource worth 250 for gold with one marketplace, x is 0.04 and the rate 25 gold
    // per unit.
    terms.rate = roundBelow(1 / x);
    terms.maximum = available;
  } else {
    terms.perSource = 0;
    terms.rate = roundBelow(x);
    // Whole target units only: 6000 gold at 2500 per unit allow 2, and the remainder stays with
    // the player.
    terms.maximum = terms.rate > 0 ? available / terms.rate : 0;
  }
  if (terms.rate <= 0) return {};
  return terms;
}

}  // namespace

const uint16_t gResourceTradeValues[kMarketResourceCount] = {250, 500, 250, 500, 500, 500, 1};
const uint16_t gArtifactPurchaseValues[kMarketResourceCount] = {125, 250, 125, 250, 250, 250, 1};
// Entry 0 makes every trade impossible, since the rate divides by it. A larger factor means a
// better rate, up to 9 marketplaces; the tenth adds nothing.
const float gMarketTradeFactors[kMaxMarketplaceCount + 1] = {0.0f,  0.1f, 0.15f, 0.2f, 0.25f, 0.3f,
                                                             0.35f, 0.4f, 0.45f, 0.5f, 0.5f};
const float gMarketArtifactFactors[kMaxMarketplaceCount + 1] = {0.0f,  0.2f, 0.25f, 0.3f,  0.35f, 0.4f,
                                                                0.45f, 0.5f, 0.55f, 0.6f,  0.6f};
const float gMarketCreatureFactors[kMaxMarketplaceCount + 1] = {0.0f,  0.3f, 0.45f, 0.5f, 0.65f, 0.7f,
                                                                0.85f, 0.9f, 1.0f,  1.0f, 1.0f};

int32_t gMarketplaceCount = 0;

// Has to run before the computations below, which read gMarketplaceCount and never count for
// themselves. Without a game or a current player the count becomes 0.
void CountMarketplaces() {
  int count = 0;
  if (gGame && gTurn.currentPlayer) {
    const int owned = std::min<int>(gTurn.currentPlayer->townCount, kMaxPlayerTowns);
    for (int i = 0; i < owned; ++i) {
      // As size_t a negative id becomes a huge one, so the single comparison below rejects both
      // kinds of bad id.
      const size_t id = gTurn.currentPlayer->towns[i];
      if (id >= gGame->towns.size()) continue;
      if (gGame->towns[id].builtBuildings & BuildingBit(kBuildingMarketplace)) ++count;
    }
  }
  gMarketplaceCount = std::min(count, kMaxMarketplaceCount);
}

int32_t GetResourceValue(int resource) { return isResource(resource) ? gResourceTradeValues[resource] : 0; }

double GetTradeRate(int source, int target, double factor) {
  if (!isResource(source) || !isResource(target)) return 0;
  const double r = gResourceTradeValues[target] / (gResourceTradeValues[source] * factor);
  if (!std::isfinite(r) || r <= 0) return 0;
  if (r < 1) return 1 / std::trunc(1 / r);
  // A rate of 2.5 becomes 3, while 2.0005 stays 2.
  return std::trunc(r + 0.999);
}

marketTerms ComputeResourceTrade(int source, int target) {
  if (!isResource(source) || !isResource(target)) return {};
  const double x = gResourceTradeValues[target] /
                   (gResourceTradeValues[source] * static_cast<double>(gMarketTradeFactors[marketIndex()]));
  return termsFor(x, currentAmount(source));
}

marketTerms ComputeResourceGift(int source) {
  if (!isResource(source)) return {};
  // At rate 1 the deal rule makes the amount given and the amount received both equal to the
  // slider.
  return {1, 0, currentAmount(source)};
}

marketTerms ComputeArtifactPurchase(int resource, int artifact) {
  const artifactTraits* traits = GetArtifactTraits(artifact);
  if (!isResource(resource) || !traits) return {};
  // Resources 0-5 count at half their trade value here, so the price in them doubles. With one
  // marketplace a resource worth 250 gives d = 25, and an artifact costing 10000 is priced at 400
  // units.
  const double d = gArtifactPurchaseValues[resource] * static_cast<double>(gMarketArtifactFactors[marketIndex()]);
  const int32_t cost = traits->cost;
  marketTerms terms;
  terms.maximum = 1;
  if (d == 0 || cost == 0) return terms;
  terms.rate = roundBelow(cost / d);
  return terms;
}

marketTerms ComputeArtifactSale(int artifact, int resource) {
  const artifactTraits* traits = GetArtifactTraits(artifact);
  if (!isResource(resource) || !traits) return {};
  // The floor of 1 below matters for cheap artifacts: cost 1000 at factor 0.2 for a resource worth
  // 500 comes to 0.4 and still brings 1.
  const double received =
      traits->cost * static_cast<double>(gMarketArtifactFactors[marketIndex()]) / gResourceTradeValues[resource];
  return {roundBelow(std::max(received, 1.0)), 1, 1};
}

marketTerms ComputeCreatureSale(const hero& seller, int slot, int resource) {
  if (!isResource(resource) || slot < 0 || slot >= armyGroup::kSlots) return {};
  const creatureTraits* traits = GetCreatureTraits(seller.army.type[slot]);
  if (!traits) return {};
  const int16_t gold = traits->cost[kResourceGold];
  if (gold <= 0) return {};
  // The creature's gold cost stands in for a source resource's value: one costing 100 gold brings
  // 30 gold at factor 0.3.
  const double x = gResourceTradeValues[resource] /
                   (gold * static_cast<double>(gMarketCreatureFactors[marketIndex()]));
  const int32_t count = std::max(seller.army.count[slot], 0);
  // The stacks are counted anew on each call, so after one of two stacks is sold off, the other
  // falls under the rule: of 12 creatures 11 can go.
  const int32_t sellable = seller.army.CountStacks() == 1 ? std::max(count - 1, 0) : count;
  return termsFor(x, sellable);
}

// Widening before the multiplication keeps the product from overflowing 32 bits. With perSource 0,
// rate 2500 and slider 2, 5000 units leave and 2 arrive.
int64_t MarketAmountGiven(int32_t amount, int32_t rate, int32_t perSource) {
  return perSource ? int64_t{amount} : int64_t{amount} * rate;
}

int64_t MarketAmountReceived(int32_t amount, int32_t rate, int32_t perSource) {
  return perSource ? int64_t{amount} * rate : int64_t{amount};
}

// Saturation does not stop at zero: taking more than the stock holds leaves it negative, so
// callers must limit the amount first.
void AddResourceAmount(int32_t& stock, int64_t change) {
  const int64_t sum = int64_t{stock} + change;
  stock = static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

std::string MarketRateLabel(const marketTerms& terms) {
  if (terms.rate <= 0) return {};
  // A rate of 1 reads the same in both directions, so it is shown as 1 and not as 1/1.
  if (terms.perSource || terms.rate == 1) return FormatString("%d", terms.rate);
  return FormatString("1/%d", terms.rate);
}

std::string TradeRateLabel(int source, int target) {
  if (source < 0) return {};
  // Must come before the computation, which would price a resource against itself, as 1/10 with
  // one marketplace.
  if (source == target) return GeneralTextOrEmpty(kTextSameResource);
  return MarketRateLabel(ComputeResourceTrade(source, target));
}

// The kingdom's trades for a purchase: balance, count list, market plan,
// the marketplace built for trading and the trades themselves.
#include "game/ai/market_trades.h"

#include "game/ai/ai_game_state.h"
#include "game/ai/ai_towns.h"
#include "game/ai/kingdom_planning.h"
#include "game/town/market_rates.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns surplus resources into those a purchase lacks. AITradeForPurchase first plans a balance
// per resource, then finds how many units the surplus can cover and shrinks the shortfalls to
// that, builds marketplaces if possible, and finally trades on the player's purse. The balance and
// the list of counts pass from step to step, so the planning steps must run in this order and on
// cleared buffers. The reserve, available and wanted amounts of the kingdom record decide what
// counts as surplus.
constexpr int kMarketplaceCap = 10;
constexpr double kRoundUp = 0.99999;

player& playerOf(const aiKingdom& kingdom) { return gGame->players[kingdom.playerIndex]; }

bool validKingdom(const aiKingdom& kingdom) { return gGame && IsPlayerIndex(kingdom.playerIndex); }

bool hasMarketplace(const town& t) { return (t.builtBuildings & BuildingBit(kBuildingMarketplace)) != 0; }

// A marketplace may be built for the trade: no shortfall of resource 0
// (what it costs) and an income of it.
bool mayBuildMarketplace(const player& p, const aiTradeBalance balance) {
  return balance[0] >= 0 && p.income.dailyIncome[0] > 0;
}

}  // namespace

int AICountMarketplaces(int playerIndex) {
  if (!gGame || !IsPlayerIndex(playerIndex)) return 0;
  int count = 0;
  AIForEachTownOf(gGame->players[playerIndex], [&](const town& t) { count += hasMarketplace(t) ? 1 : 0; });
  return count;
}

bool AIPlanTradeBalance(aiKingdom& kingdom, const int32_t cost[kResourceCount], int32_t units,
                        aiTradeBalance balance, std::vector<int32_t>& counts) {
  if (!validKingdom(kingdom)) return false;
  const player& p = playerOf(kingdom);
  counts.push_back(units);
  bool shortfall = false, surplus = false;
  for (int r = 0; r < kResourceCount; ++r) {
    int64_t b = int64_t{p.resources[r]} - int64_t{cost[r]} * units;
    // A cost of 0 can never be short here, which also keeps the division below from dividing by
    // zero.
    if (b < 0 && cost[r] > 0) {
      shortfall = true;
      balance[r] = AIHeld32(b);
      // The smallest count at which this resource runs short: 12 in hand at 5 each covers 2, so 3
      // is listed.
      counts.push_back(AIHeld32(p.resources[r] / cost[r] + 1));
      continue;
    }
    b -= std::max(kingdom.reserve[r], kAITradeKeep);
    // With 100 left after the purchase, a reserve of 30 leaves 70; available 110 less wanted 60
    // then lowers it to 50.
    b = std::min<int64_t>(b, int64_t{kingdom.available[r]} - kingdom.wanted[r]);
    balance[r] = b > 0 ? AIHeld32(b) : 0;
    surplus = surplus || b > 0;
  }
  // On false the balance is already partly written and must not be traded on.
  if (!shortfall || !surplus) return false;
  // The market plan walks the counts from the largest down and reads the next larger one, so they
  // must be ascending and without repeats.
  std::sort(counts.begin(), counts.end());
  counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
  return true;
}

bool AIPlanMarketPurchase(aiKingdom& kingdom, const int32_t cost[kResourceCount], aiTradeBalance balance,
                          const std::vector<int32_t>& counts) {
  if (!validKingdom(kingdom) || counts.empty()) return false;
  const player& p = playerOf(kingdom);
  const bool mayBuild = mayBuildMarketplace(p, balance);
  int markets = 0;
  AIForEachTownOf(p, [&](const town& t) {
    // Towns that could build a marketplace count as if they had it, so the plan may rest on a
    // better factor than today's. That is why AITradeForPurchase plans again after building.
    markets += hasMarketplace(t) || (mayBuild && t.CanBuild(kBuildingMarketplace)) ? 1 : 0;
  });
  markets = std::min(markets, kMarketplaceCap);
  if (markets == 0) return false;
  const double factor = AIMarketFactor(markets);
  int64_t surplusValue = 0;
  for (int r = 0; r < kResourceCount; ++r) {
    if (balance[r] > 0) {
      surplusValue = static_cast<int64_t>(std::trunc(surplusValue + GetResourceValue(r) * static_cast<double>(balance[r]) * factor));
    }
  }
  const size_t n = counts.size();
  std::vector<int64_t> missing(n, 0), rate(n, 0);
  for (int r = 0; r < kResourceCount; ++r) {
    if (balance[r] >= 0) continue;
    const int64_t value = GetResourceValue(r), hand = p.resources[r];
    for (size_t k = 0; k < n; ++k) {
      const int64_t need = int64_t{cost[r]} * counts[k];
      if (need > hand) {
        missing[k] += (need - hand) * value;
        // Between two listed counts no further resource falls short, so each extra unit adds this
        // same value to what is missing.
        rate[k] += value * cost[r];
      }
    }
  }
  int last = -1;
  for (int k = static_cast<int>(n) - 1; k >= 0; --k) {
    if (missing[k] <= surplusValue) {
      last = k;
      break;
    }
  }
  if (last < 0) return false;
  if (last == static_cast<int>(n) - 1) return true;
  int64_t units = counts[last];
  const int64_t next = counts[last + 1];
  if (next > units + 1 && rate[last] > 0) {
    // Extends the covered count towards the next one: count 3 missing 200, at 100 a unit with a
    // surplus worth 650, gives 3 + 450 / 100 = 7.
    units += (surplusValue - missing[last]) / rate[last];
    if (units >= next) units = next - 1;
  }
  const int64_t all = counts[n - 1];
  for (int r = 0; r < kResourceCount; ++r) {
    if (balance[r] >= 0) continue;
    // Gives back the units that will not be bought: a shortfall of 50 for 10 units at 5 each
    // becomes 35 for 7 units, and 0 if the units left need nothing.
    const int64_t b = balance[r] + (all - units) * cost[r];
    balance[r] = b > 0 ? 0 : AIHeld32(b);
  }
  return true;
}

bool AIBuildMarketplaceForTrade(aiKingdom& kingdom, const aiTradeBalance balance) {
  if (!validKingdom(kingdom)) return false;
  player& p = playerOf(kingdom);
  if (!mayBuildMarketplace(p, balance) || p.townCount == 0) return false;
  bool bought = false, stop = false;
  AIForEachTownOf(p, [&](town& t) {
    if (stop || hasMarketplace(t) || !t.CanBuild(kBuildingMarketplace)) return;
    // The walk visits every town, so the flag ends the buying once the purse cannot pay for one.
    if (!t.CanAffordBuilding(kBuildingMarketplace)) {
      stop = true;
      return;
    }
    bought = t.BuyBuilding(kBuildingMarketplace) || bought;
  });
  return bought;
}

void AIExecuteMarketTrades(aiKingdom& kingdom, aiTradeBalance balance) {
  if (!validKingdom(kingdom)) return;
  const int markets = std::min(AICountMarketplaces(kingdom.playerIndex), kMarketplaceCap);
  if (markets == 0) return;
  player& p = playerOf(kingdom);
  const double factor = AIMarketFactor(markets);
  for (int s = 0; s < kResourceCount; ++s) {
    for (int t = 0; t < kResourceCount && balance[s] >= 1; ++t) {
      // Only shortfalls are bought, which also skips the resource being sold, as its balance is
      // positive.
      if (balance[t] >= 0) continue;
      const double rate = GetTradeRate(s, t, factor);
      if (rate <= 0) continue;
      // The purse is checked: a surplus never sells more than is in hand.
      const int64_t sell = std::min(AISaleForShortfall(rate, -int64_t{balance[t]}, balance[s]), int64_t{p.resources[s]});
      if (sell <= 0) continue;
      balance[s] = AIHeld32(balance[s] - sell);
      p.resources[s] = AIHeld32(p.resources[s] - sell);
      const int64_t got = static_cast<int64_t>(std::trunc(sell / rate));
      // A rounded sale can bring slightly more than was short. The balance stops at 0, so it does
      // not become a surplus, but the purse gets the full amount.
      balance[t] = AIHeld32(std::min<int64_t>(balance[t] + got, 0));
      p.resources[t] = AIHeld32(int64_t{p.resources[t]} + got);
    }
  }
  AIComputeResourceWeights(kingdom);
}

// At rate 2.5 a shortfall of 3 costs 7.5, rounded up to 8. A surplus of 10 at rate 4 pays for only
// 2 whole units, so at most 8 of it is sold.
int64_t AISaleForShortfall(double rate, int64_t shortfall, int64_t surplus) {
  if (rate <= 0) return 0;
  const int64_t price = static_cast<int64_t>(std::trunc(rate * shortfall + kRoundUp));
  const int64_t affordable = static_cast<int64_t>(std::trunc(std::trunc(surplus / rate) * rate));
  return std::min(price, affordable);
}

void AITradeForPurchase(aiKingdom& kingdom, const int32_t cost[kResourceCount], int32_t units) {
  if (!validKingdom(kingdom)) return;
  aiTradeBalance balance = {};
  std::vector<int32_t> counts;
  const auto plan = [&] {
    // The planning step appends to the counts and the plan may run twice, so both buffers start
    // empty each time.
    counts.clear();
    std::fill(std::begin(balance), std::end(balance), 0);
    return AIPlanTradeBalance(kingdom, cost, units, balance, counts) &&
           AIPlanMarketPurchase(kingdom, cost, balance, counts);
  };
  bool ok = plan();
  // Building spends resources and changes the number of marketplaces, so the first plan no longer
  // holds.
  if (ok && AIBuildMarketplaceForTrade(kingdom, balance)) ok = plan();
  if (ok) AIExecuteMarketTrades(kingdom, balance);
}

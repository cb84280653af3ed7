// The marketplace's prices: the rates, rounding and labels of each deal at
// the edges the stored single-precision factors decide, the deal rule, the
// count of marketplaces, and the values the computer player asks.
#include "game/heroes/artifact_tables.h"
#include "game/state/turn_state.h"
#include "game/town/market_rates.h"
#include "tests/town/town_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using namespace town_testing;

namespace {

// Sets a count of marketplaces and a stock or army, asks for the terms of a deal and compares
// rate, direction, largest amount and label with worked values. The terms depend on
// gMarketplaceCount, and resource trades also read the stock of gTurn.currentPlayer, so a test
// sets these before it computes anything. The later tests turn terms into amounts given and
// received and count the marketplaces of the player whose turn it is. The fixture puts the
// artifact row and the marketplace count back afterwards.
constexpr int kGold = 6;
constexpr int kTestArtifact = 10;
constexpr int kTestCreature = 4;

class MarketRates : public TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    savedArtifact_ = gArtifactTraits[kTestArtifact];
    gArtifactTraits[kTestArtifact].cost = 1000;
    gCreatureTraits[kTestCreature].cost[kGold] = 100;
    // This has to come before the first call of holding, which writes through gTurn.currentPlayer.
    g().SetCurrentPlayer(0);
    seller.Init(3);
    // The limit on a creature sale depends on the other stacks, so the army starts empty and holds
    // just what a test adds.
    seller.army.Clear();
  }
  void TearDown() override {
    gArtifactTraits[kTestArtifact] = savedArtifact_;
    gMarketplaceCount = 0;
    TownTest::TearDown();
  }
  void holding(int resource, int32_t amount) { gTurn.currentPlayer->resources[resource] = amount; }

  hero seller;

 private:
  artifactTraits savedArtifact_;
};

// Puts all of the terms into one string so that a single comparison covers them. "Per target"
// means the rate counts source units paid for one target unit; "per source" means it counts target
// units received for one source unit.
std::string describe(const marketTerms& terms) {
  return std::to_string(terms.rate) + (terms.perSource ? " per source" : " per target") + " max " +
         std::to_string(terms.maximum) + " \"" + MarketRateLabel(terms) + "\"";
}

TEST_F(MarketRates, ResourceTradesRoundAsTheStoredFactorsDecide) {
  const struct {
    int marketplaces, source, target;
    int32_t held;
    const char* terms;
  } cases[] = {
      {1, 0, 2, 25, "10 per target max 2 \"1/10\""},
      {1, 0, kGold, 25, "25 per source max 25 \"25\""},
      {1, kGold, 0, 5000, "2500 per target max 2 \"1/2500\""},
      // 0.2 stored as a float makes x 2.4999999...
      {3, 1, 0, 7, "2 per target max 3 \"1/2\""},
      // 62.5 exactly rounds up.
      {4, 0, kGold, 1, "63 per source max 1 \"63\""},
      {6, 1, 0, 4, "1 per target max 4 \"1\""},
      {10, 1, 0, 4, "1 per target max 4 \"1\""},
      // No marketplace: no finite rate.
      {0, 0, 2, 25, "0 per target max 0 \"\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.marketplaces) + ": " + std::to_string(c.source) + " -> " + std::to_string(c.target));
    gMarketplaceCount = c.marketplaces;
    // The stock decides the maximum. Per target it is the stock divided by the rate, rounded down:
    // 25 / 10 gives 2 and 7 / 2 gives 3. Per source it is the whole stock, such as 25.
    holding(c.source, c.held);
    EXPECT_EQ(describe(ComputeResourceTrade(c.source, c.target)), c.terms);
  }
}

// The rates stop improving at nine marketplaces. Each pair of resources is compared, a resource
// against itself included, with enough stock that the maximum is compared as well.
TEST_F(MarketRates, NineAndTenMarketplacesTradeAlike) {
  for (int s = 0; s < kMarketResourceCount; ++s) holding(s, 1000);
  for (int s = 0; s < kMarketResourceCount; ++s) {
    for (int t = 0; t < kMarketResourceCount; ++t) {
      gMarketplaceCount = 9;
      const std::string nine = describe(ComputeResourceTrade(s, t));
      gMarketplaceCount = 10;
      EXPECT_EQ(describe(ComputeResourceTrade(s, t)), nine) << s << " -> " << t;
    }
  }
}

TEST_F(MarketRates, TheComputerPlayersRateRoundsUp) {
  // Trading resource 1 for 0 at factor 0.2 costs 3 here, while the player's window in the test
  // above rounds the same trade to 2. A sale for gold comes back as a fraction, 1/25 of a unit for
  // each gold piece, and factor 0 gives rate 0 instead of a division by zero.
  const struct {
    int source, target;
    float factor;
    double rate;
  } cases[] = {
      {0, 1, 0.15f, 14}, {0, 2, 0.1f, 10}, {1, 0, 0.2f, 3}, {0, kGold, 0.1f, 1.0 / 25}, {0, 1, 0.0f, 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(GetTradeRate(c.source, c.target, c.factor), c.rate) << c.source << " -> " << c.target;
  }
  for (int r = 0; r < kMarketResourceCount; ++r) EXPECT_EQ(GetResourceValue(r), gResourceTradeValues[r]);
  // Numbers just outside the table on either side are worth 0.
  EXPECT_EQ(GetResourceValue(-1), 0);
  EXPECT_EQ(GetResourceValue(7), 0);
}

TEST_F(MarketRates, ArtifactsAreBoughtAndSoldByTheArtifactFactor) {
  // The artifact costs 1000. One marketplace works with a factor of 0.2: buying takes 1000 / 0.2 =
  // 5000 gold and selling brings 1000 * 0.2 = 200. With ten the factor is 0.6, and 1666.67 rounds
  // to 1667.
  const struct {
    int marketplaces, resource;
    int32_t bought, sold;
  } cases[] = {
      {1, kGold, 5000, 200}, {5, kGold, 2500, 400}, {10, kGold, 1667, 600}, {1, 0, 40, 1},
      // No factor: a free artifact, and a sale still brings one unit.
      {0, kGold, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.marketplaces) + " for " + std::to_string(c.resource));
    gMarketplaceCount = c.marketplaces;
    const marketTerms bought = ComputeArtifactPurchase(c.resource, kTestArtifact);
    EXPECT_EQ(bought.rate, c.bought);
    EXPECT_EQ(bought.perSource, 0);
    const marketTerms sold = ComputeArtifactSale(kTestArtifact, c.resource);
    EXPECT_EQ(describe(sold), std::to_string(c.sold) + " per source max 1 \"" + std::to_string(c.sold) + "\"");
  }
}

TEST_F(MarketRates, CreaturesSellByTheCreatureFactor) {
  seller.army.Add(kTestCreature, 20, 0);
  // The second stack lets the first be sold completely, which is why the maximum below is 20 and
  // not 19.
  seller.army.Add(kTestCreature + 1, 1, 1);
  // The creature costs 100 gold, so these figures are also percentages of its price. They stop
  // rising at eight marketplaces.
  const int32_t gold[] = {30, 45, 50, 65, 70, 85, 90, 100, 100, 100};
  for (int n = 1; n <= 10; ++n) {
    gMarketplaceCount = n;
    EXPECT_EQ(describe(ComputeCreatureSale(seller, 0, kGold)),
              std::to_string(gold[n - 1]) + " per source max 20 \"" + std::to_string(gold[n - 1]) + "\"")
        << n;
  }
  gMarketplaceCount = 1;
  // Eight creatures buy one unit, so twenty creatures buy at most 20 / 8 = 2.
  EXPECT_EQ(describe(ComputeCreatureSale(seller, 0, 0)), "8 per target max 2 \"1/8\"");
  gMarketplaceCount = 0;
  EXPECT_EQ(describe(ComputeCreatureSale(seller, 0, kGold)), "0 per target max 0 \"\"");
  // One marketplace stands again, so the empty terms that follow come from the missing gold cost
  // and not from the count.
  gMarketplaceCount = 1;
  gCreatureTraits[kTestCreature].cost[kGold] = 0;
  EXPECT_EQ(describe(ComputeCreatureSale(seller, 0, kGold)), "0 per target max 0 \"\"") << "a creature of no gold";
}

TEST_F(MarketRates, TheLastCreatureOfALoneStackStays) {
  gMarketplaceCount = 1;
  // This is the army's only stack, and one creature has to remain: a count of 1 leaves 0 to sell,
  // and a count of 5 leaves 4.
  seller.army.Add(kTestCreature, 1, 2);
  EXPECT_EQ(ComputeCreatureSale(seller, 2, kGold).maximum, 0);
  seller.army.count[2] = 5;
  EXPECT_EQ(ComputeCreatureSale(seller, 2, kGold).maximum, 4);
  EXPECT_EQ(ComputeCreatureSale(seller, 0, kGold).rate, 0) << "an empty slot";
}

TEST_F(MarketRates, AGiftTakesEverySourceUnitAlike) {
  holding(3, 17);
  EXPECT_EQ(describe(ComputeResourceGift(3)), "1 per target max 17 \"1\"");
  // At rate 1 both sums equal the amount chosen, so what the giver loses is what the other side
  // gets.
  EXPECT_EQ(MarketAmountGiven(5, 1, 0), 5);
  EXPECT_EQ(MarketAmountReceived(5, 1, 0), 5);
}

TEST(MarketDeal, TheRuleAndItsSums) {
  // With the last argument 0 the rate multiplies what is given: 3 units at 10 cost 30. With 1 it
  // multiplies what is received: 3 units at 25 bring 75.
  EXPECT_EQ(MarketAmountGiven(3, 10, 0), 30);
  EXPECT_EQ(MarketAmountReceived(3, 10, 0), 3);
  EXPECT_EQ(MarketAmountGiven(3, 25, 1), 3);
  EXPECT_EQ(MarketAmountReceived(3, 25, 1), 75);
  // The product does not fit 32 bits, so the sum must be formed and returned in 64 bits.
  EXPECT_EQ(MarketAmountReceived(std::numeric_limits<int32_t>::max(), 2500, 1),
            int64_t{std::numeric_limits<int32_t>::max()} * 2500);
  int32_t stock = std::numeric_limits<int32_t>::max() - 10;
  AddResourceAmount(stock, 2500);
  EXPECT_EQ(stock, std::numeric_limits<int32_t>::max()) << "saturates";
  // The stock stands at its maximum after the line above, so taking the same amount away lands
  // exactly on 0.
  AddResourceAmount(stock, -int64_t{std::numeric_limits<int32_t>::max()});
  EXPECT_EQ(stock, 0);
}

TEST_F(MarketRates, CountsOnlyTheCurrentPlayersMarketplacesUpToTen) {
  for (int i = 0; i < 12; ++i) build(addTown(i % 8, 0, 2 + 2 * i, 4), {kBuildingMarketplace});
  addTown(1, 0, 2, 8);
  build(addTown(1, 1, 6, 8), {kBuildingMarketplace});
  g().SetCurrentPlayer(1);
  CountMarketplaces();
  EXPECT_EQ(gMarketplaceCount, 1);
  g().SetCurrentPlayer(0);
  CountMarketplaces();
  EXPECT_EQ(gMarketplaceCount, 10);
  // Towns 3-11 lose their marketplace and towns 0-2 keep theirs. The stored count follows only
  // after CountMarketplaces runs again.
  for (int i = 3; i < 12; ++i) g().towns[static_cast<size_t>(i)].builtBuildings &= ~BuildingBit(kBuildingMarketplace);
  CountMarketplaces();
  EXPECT_EQ(gMarketplaceCount, 3);
}

}  // namespace

// The kingdom's trades for a purchase: when a plan trades at all, how far
// the surplus covers the shortfall, what stock a surplus keeps, the
// rounding of a sale, and the trades carried out at a marketplace.
#include "game/ai/market_trades.h"
#include "tests/ai/kingdom_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ai_testing::KingdomWorld;

constexpr int kWood = 0;
constexpr int kMercury = 1;

class MarketTrades : public KingdomWorld {
 public:
  void SetUp() override {
    KingdomWorld::SetUp();
    // The mask passed here does not put the marketplace up; build() on the next line does, and the
    // trading tests rely on it standing.
    market = &computerTown(BuildingBit(kBuildingMarketplace));
    build(*market, kBuildingMarketplace);
  }
  // What the kingdom plans with, set by hand: nothing reserved or wanted,
  // the hand as available.
  void plainFigures() {
    for (int r = 0; r < kResourceCount; ++r) {
      kingdom().reserve[r] = 0;
      kingdom().wanted[r] = 0;
      // The hand is copied at the moment of the call, so a test sets its resources first and calls
      // this again after changing them. Its own reserve or wanted figures must come afterwards,
      // since both are zeroed here.
      kingdom().available[r] = computer().resources[r];
    }
  }
  town* market = nullptr;
};

TEST_F(MarketTrades, APurchaseShortOfNothingOrWithoutSurplusTradesNothing) {
  const int32_t cost[kResourceCount] = {0, 1, 0, 0, 0, 0, 100};
  aiTradeBalance balance = {};
  std::vector<int32_t> counts;
  computer().resources[kMercury] = 10;
  computer().resources[kGold] = 1000;
  computer().resources[kWood] = 100;
  plainFigures();
  // Five units take 5 mercury and 500 gold, and the hand holds 10 and 1,000.
  EXPECT_FALSE(AIPlanTradeBalance(kingdom(), cost, 5, balance, counts)) << "nothing short";
  computer().resources[kMercury] = 2;
  computer().resources[kWood] = 20;  // no more than the 20 kept
  // Ten units at 100 gold use up all 1,000, so gold offers no surplus either for the 8 mercury
  // that are short.
  computer().resources[kGold] = 1000;
  plainFigures();
  counts.clear();
  EXPECT_FALSE(AIPlanTradeBalance(kingdom(), cost, 10, balance, counts)) << "no surplus";
  AITradeForPurchase(kingdom(), cost, 10);
  EXPECT_EQ(computer().resources[kWood], 20);
  EXPECT_EQ(computer().resources[kMercury], 2);
}

TEST_F(MarketTrades, ASurplusKeepsTheReserveOrTwentyAndWhatIsWanted) {
  const int32_t cost[kResourceCount] = {0, 1, 0, 0, 0, 0, 0};
  computer().resources[kMercury] = 0;
  computer().resources[kWood] = 100;
  computer().resources[2] = 100;
  computer().resources[3] = 100;
  plainFigures();
  kingdom().reserve[kWood] = 50;    // keeps 50
  kingdom().reserve[2] = 5;         // keeps 20
  kingdom().wanted[3] = 90;         // 100 available, 90 wanted: 10
  aiTradeBalance balance = {};
  std::vector<int32_t> counts;
  ASSERT_TRUE(AIPlanTradeBalance(kingdom(), cost, 4, balance, counts));
  EXPECT_EQ(balance[kWood], 50);
  EXPECT_EQ(balance[2], 80);
  EXPECT_EQ(balance[3], 10);
  // Surpluses are positive and shortfalls negative: four units need 4 mercury and none is in hand.
  EXPECT_EQ(balance[kMercury], -4);
  // With no mercury in hand, 1 is the first count that needs a trade; 4 is the full purchase.
  EXPECT_EQ(counts, (std::vector<int32_t>{1, 4}));
}

TEST_F(MarketTrades, TenUnitsOfWhichTradingPaysSixLeaveTheShortfallsOfSix) {
  const int32_t cost[kResourceCount] = {0, 1, 0, 0, 0, 0, 100};
  computer().resources[kMercury] = 2;
  computer().resources[kGold] = 1000;
  computer().resources[kWood] = 100;
  plainFigures();
  aiTradeBalance balance = {};
  std::vector<int32_t> counts;
  ASSERT_TRUE(AIPlanTradeBalance(kingdom(), cost, 10, balance, counts));
  // The 2 mercury in hand pay for two units, so trading starts to matter at the third.
  EXPECT_EQ(counts, (std::vector<int32_t>{3, 10}));
  // 80 wood at a tenth of 250 cover 2,000 of mercury's 500 a unit.
  ASSERT_TRUE(AIPlanMarketPurchase(kingdom(), cost, balance, counts));
  // Four mercury can be bought, which with the 2 in hand makes six units. The shortfall drops from
  // the -8 of ten units to the -4 of six.
  EXPECT_EQ(balance[kMercury], -4);
  EXPECT_EQ(balance[kWood], 80);

  // This plans afresh and carries out the trades only. The purchase itself is not made, so the 6
  // mercury and all the gold are still in hand.
  AITradeForPurchase(kingdom(), cost, 10);
  EXPECT_EQ(computer().resources[kMercury], 6);
  EXPECT_EQ(computer().resources[kWood], 20) << "sold down to the 20 kept, at 20 wood a mercury";
  EXPECT_EQ(computer().resources[kGold], 1000);
}

TEST_F(MarketTrades, WithoutAMarketplaceAndShortOfWoodNoneIsBuiltAndNothingTraded) {
  market->builtBuildings &= ~BuildingBit(kBuildingMarketplace);
  market->standingBuildings &= ~BuildingBit(kBuildingMarketplace);
  computer().income.dailyIncome[kWood] = 2;
  computer().resources[kWood] = 3;
  // Plenty of gold makes the plan itself succeed with 7 wood short, so the refusals below come
  // from the later steps and not from a lack of surplus.
  computer().resources[kGold] = 100000;
  plainFigures();
  const int32_t cost[kResourceCount] = {10, 0, 0, 0, 0, 0, 0};
  aiTradeBalance balance = {};
  std::vector<int32_t> counts;
  ASSERT_TRUE(AIPlanTradeBalance(kingdom(), cost, 1, balance, counts));
  EXPECT_FALSE(AIBuildMarketplaceForTrade(kingdom(), balance));
  EXPECT_FALSE(AIPlanMarketPurchase(kingdom(), cost, balance, counts)) << "no marketplace to trade at";
  AITradeForPurchase(kingdom(), cost, 1);
  EXPECT_FALSE(market->IsBuilt(kBuildingMarketplace));
  EXPECT_EQ(computer().resources[kGold], 100000);
}

TEST(MarketSale, AShortfallOfThreeAtTwoAndAHalfSellsEightForThree) {
  // Three units cost 7.5, rounded up to 8. Selling 7 would bring 2.8, which is cut to 2.
  EXPECT_EQ(AISaleForShortfall(2.5, 3, 100), 8);
  EXPECT_EQ(static_cast<int>(8 / 2.5), 3);
  // A surplus of 6 reaches only two whole units (6 / 2.5 = 2.4), and those cost 5, so the sixth is
  // kept.
  EXPECT_EQ(AISaleForShortfall(2.5, 3, 6), 5) << "whole units of the surplus only";
  // A rate of zero gives no sale instead of a division by zero.
  EXPECT_EQ(AISaleForShortfall(0, 3, 100), 0);
}

}  // namespace

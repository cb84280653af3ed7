// The kingdom's planning figures: the resource weights from what is wanted
// and available, the mean material weight, the recruit reserve from the
// best pools, the scouting value of unexplored land, the end of turn's
// report of negative resources, and each record's colour.
#include "game/ai/kingdom_planning.h"
#include "game/town/market_rates.h"
#include "tests/ai/kingdom_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ai_testing::KingdomWorld;

// Checks the figures by which a computer kingdom weighs resources, sets money aside for recruits
// and values scouting. Most tests use a world whose building costs and creature prices are
// cleared, so that what is wanted comes only from the amounts a test sets. The planning functions
// write into the kingdom's record, and the weights also reach the player's own planning figures.
// The tests of the plain records need no game and use no fixture.
constexpr double kFactorOne = 0.1f;  // one marketplace, single precision

TEST(KingdomRecords, EachKnowsItsColourFromTheStart) {
  for (int i = 0; i < kPlayerCount; ++i) EXPECT_EQ(gAIKingdoms[i].playerIndex, i);
  // Index 8 is one past the last colour and gives null instead of a record.
  EXPECT_EQ(AIKingdomOf(8), nullptr);
  EXPECT_EQ(AIKingdomOf(3), &gAIKingdoms[3]);
}

TEST(KingdomRecords, MarketFactorsRunFromATenthToAHalf) {
  EXPECT_FLOAT_EQ(AIMarketFactor(0), 0.10f);
  // The values fit (n + 1) / 20: 4 markets give 0.25 and 9 give 0.50. No market counts as one, and
  // beyond nine the factor stays at a half.
  EXPECT_FLOAT_EQ(AIMarketFactor(1), 0.10f);
  EXPECT_FLOAT_EQ(AIMarketFactor(4), 0.25f);
  EXPECT_FLOAT_EQ(AIMarketFactor(9), 0.50f);
  EXPECT_FLOAT_EQ(AIMarketFactor(40), 0.50f);
}

TEST(KingdomRecords, MeanMaterialWeightSumsSixWeightsOverFive) {
  // Each weight is cut to a whole number before adding: 2 * 250 + 4 * 500 = 2500, and a fifth of
  // that is 500. Adding first would give 2505.4 and a mean of 501. The seventh weight, gold's, is
  // left out.
  const double weights[kResourceCount] = {250.9, 500.9, 250.9, 500.9, 500.9, 500.9, 1.0};
  EXPECT_EQ(AIMeanMaterialWeight(weights), 500);
}

TEST_F(KingdomWorld, WithoutTownsEveryWeightIsATenthOfItsBaseAndNothingIsReservedOrWanted) {
  for (int r = 0; r < kResourceCount; ++r) computer().resources[r] = 30;
  AIComputeRecruitReserve(kingdom());
  AIComputeResourceWeights(kingdom());
  for (int r = 0; r < kResourceCount; ++r) {
    EXPECT_EQ(kingdom().reserve[r], 0) << r;
    EXPECT_EQ(kingdom().wanted[r], 0) << r;
    // With 30 of each in hand and nothing wanted, the factor falls to its lowest: a base of 250
    // becomes 25.
    EXPECT_NEAR(kingdom().resourceWeight[r], GetResourceValue(r) * kFactorOne, 1e-9) << r;
    EXPECT_EQ(computer().income.planning.resourceWeight[r], kingdom().resourceWeight[r]) << r;
  }
}

// Resource 0 (base 250) wanted for the town's one buildable building
// against what is in hand, no income, no marketplace: C = 0.10.
TEST_F(KingdomWorld, TheWeightFollowsWhatIsWantedAgainstWhatIsAvailable) {
  const struct {
    int wanted, available;
    // While stock exceeds demand, the wanted part counts fully and the surplus at a tenth: 10 of
    // 20 gives (10 + 1) / 20 = 0.55, a weight of 137.5. Once demand exceeds stock it is a plain
    // quotient, 20 / 10 = 2. For 30 against 1 the cap of 10 holds.
    double factor;
  } cases[] = {
      {0, 20, kFactorOne},
      {10, 20, (10 + kFactorOne * 10) / 20},
      {20, 10, 2.0},
      {5, 1, 5.0},           // available 1: f is what is wanted
      {5, 0, 5.0},           // and so with nothing
      {30, 1, 1 / kFactorOne},  // capped at 1 / C
  };
  town& t = computerTown(BuildingBit(kBuildingTavern));
  (void)t;
  for (const auto& c : cases) {
    // The other buildings' costs are cleared, so this one price is the whole of what is wanted.
    gCommonBuildingCosts[kBuildingTavern][0] = c.wanted;
    computer().resources[0] = c.available;
    AIComputeResourceWeights(kingdom());
    EXPECT_EQ(kingdom().wanted[0], c.wanted);
    EXPECT_EQ(kingdom().available[0], c.available);
    EXPECT_NEAR(kingdom().resourceWeight[0], 250 * c.factor, 1e-4) << c.wanted << " of " << c.available;
  }
}

TEST_F(KingdomWorld, AvailableCountsTwoDaysOfIncome) {
  computer().resources[kGold] = 100;
  computer().income.dailyIncome[kGold] = 500;
  AIComputeResourceWeights(kingdom());
  // 100 in hand and twice 500 of daily income make 1100.
  EXPECT_EQ(kingdom().available[kGold], 1100);
}

TEST_F(KingdomWorld, LateInTheWeekTheWantedCreaturesCountNextWeeksGrowth) {
  creature(0, 10, 6, kGold, 50);
  town& t = computerTown(0);
  build(t, kBuildingFirstDwelling);
  t.available[0] = 4;
  const int growth = t.GetWeeklyGrowth(0);
  ASSERT_GT(growth, 0);
  for (int day = 1; day <= 7; ++day) {
    g().day = static_cast<int16_t>(day);
    AIComputeResourceWeights(kingdom());
    // Days 1 to 4 want the 4 creatures present, 200 gold. From day 5 the coming week's growth is
    // added; with a growth of 6 that would be 10 creatures and 500 gold.
    const int count = day > 4 ? 4 + growth : 4;
    EXPECT_EQ(kingdom().wanted[kGold], count * 50) << "day " << day;
  }
}

TEST_F(KingdomWorld, OnlyTheThreeMostValuablePoolsAreWanted) {
  // Four pools of creatures 0, 2, 4 and 6 worth 40, 30, 20 and 10.
  const int values[] = {10, 15, 20, 40};
  town& t = computerTown(0);
  for (int slot = 0; slot < 4; ++slot) {
    creature(2 * slot, values[slot], 1, kGold, 1 + slot);
    t.available[slot] = 2;
  }
  // Day 1 is early enough in the week to keep the coming growth out of the count.
  g().day = 1;
  AIComputeResourceWeights(kingdom());
  EXPECT_EQ(kingdom().wanted[kGold], 2 * 2 + 2 * 3 + 2 * 4) << "the cheapest pool, worth least, is left out";
}

TEST_F(KingdomWorld, TheReserveIsThePriceOfEachTownsTwoBestPools) {
  creature(0, 10, 1, kGold, 100);
  creature(2, 20, 1, kGold, 200);
  creature(4, 30, 1, 0, 5);
  creature(6, 5, 1, kGold, 1000);
  town& one = computerTown(0);
  one.available[0] = 1;  // worth 10, the least: left out
  one.available[1] = 3;  // 60
  one.available[2] = 2;  // 60, the later of two equals
  one.available[3] = 1;  // 5
  town& lone = computerTown(0, 0, 20, 20);
  lone.available[3] = 7;  // the only pool: 7,000 gold
  computerTown(0, 0, 30, 30);  // no pools
  AIComputeRecruitReserve(kingdom());
  // The first town's two best pools, both worth 60, cost 3 * 200 = 600 gold and 2 * 5 = 10 of
  // resource 0. The second town needs 7000 gold. The reserve takes the maximum of each resource,
  // so gold is 7000 and not 7600.
  EXPECT_EQ(kingdom().reserve[0], 10);
  EXPECT_EQ(kingdom().reserve[kGold], 7000) << "the largest over the towns, resource by resource";
  (void)one;
}

TEST_F(KingdomWorld, ScoutingCountsUnseenCellsAroundLookoutsAndTheirObjects) {
  for (int y = 0; y < 40; ++y) {
    // Each bit of a shroud cell stands for one player who has seen it; 0xFF means seen by all
    // eight.
    for (int x = 0; x < 40; ++x) *GetShroudCell(x, y, 0) = 0xFF;
  }
  mapCell& lookout = *g().map.CellAt(20, 20, 0);
  lookout.kind = 27;
  lookout.SetFlag(kCellEntrance, true);
  // Clears only player 1's bit, so a cell masked with it is unseen by the computer alone.
  const uint16_t unseen = static_cast<uint16_t>(~(1u << kComputer));
  *GetShroudCell(22, 20, 0) &= unseen;
  *GetShroudCell(20, 30, 0) &= unseen;  // 10 away: counted
  *GetShroudCell(28, 28, 0) &= unseen;  // 11.3 away: not
  *GetShroudCell(13, 27, 0) &= unseen;  // 9.9 away, a treasure's entrance
  mapCell& treasure = *g().map.CellAt(13, 27, 0);
  treasure.kind = 13;
  treasure.SetFlag(kCellEntrance, true);
  // Three of the four unseen cells lie within the radius of 10, each counting 1, and the object
  // entrance of kind 13 adds 1000.
  EXPECT_EQ(AICountUnexploredAround(mapPoint::Pack(20, 20, 0), kComputer, 10), 3 + 1000);
  EXPECT_EQ(AIComputeScoutingValue(kComputer, false), 1003);
  EXPECT_EQ(AIComputeScoutingValue(kComputer, true), 1000000);
  // Without towns even the harder levels get the plain sum.
  g().setup.difficulty = 2;
  AIRefreshScoutingValue(kingdom());
  EXPECT_EQ(kingdom().scoutingValue, 1003);
}

TEST_F(KingdomWorld, NegativeResourcesAreReportedLineByLineInResourceOrder) {
  computer().resources[kGold] = -50;
  computer().resources[2] = -3;
  const std::string report = AINegativeResourceReport(kComputer);
  // A resource name may be null, and building a string from a null pointer is undefined, so the
  // empty text takes its place.
  const auto name = [](int r) { return std::string(gResourceNames[r] ? gResourceNames[r] : ""); };
  const std::string expected =
      "Warning!  AI player has -3 " + name(2) + ".\nWarning!  AI player has -50 " + name(kGold) + ".\n";
  EXPECT_EQ(report, expected);
  // The capture must start before the call that writes to standard error and end after it.
  testing::internal::CaptureStderr();
  AIKingdomEndTurn(kingdom());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Warning!  AI player has -50"), std::string::npos)
      << "the end of turn tells it on standard error, no requester waits";
  computer().resources[kGold] = 0;
  computer().resources[2] = 0;
  EXPECT_EQ(AINegativeResourceReport(kComputer), "");
}

TEST_F(KingdomWorld, TheStartOfTurnClearsTheHeroesFlagsAndPlansForItsOwnPlayerOnly) {
  hero& h = addHero(3, kComputer);
  h.aiTurnDone = 1;
  h.aiGoalKind = 4;
  computer().resources[kGold] = 1000;
  g().players[2].income.planning.resourceWeight[kGold] = 77;
  AIKingdomStartTurn(kingdom());
  EXPECT_EQ(h.aiTurnDone, 0);
  EXPECT_EQ(h.aiGoalKind, 0);
  // Gold's base value is 1 and none of the 1000 is wanted, so its weight is the lowest factor, a
  // tenth.
  EXPECT_NEAR(computer().income.planning.resourceWeight[kGold], kFactorOne, 1e-9);
  EXPECT_EQ(g().players[2].income.planning.resourceWeight[kGold], 77) << "another colour's figures stay";
}

}  // namespace

// The kingdom's building choice: values in a threatened town, the chain of
// missing prerequisites and its priority, the skip list on the easiest
// level, which buildings may use the reserve, and the buildings never
// bought.
#include "game/ai/building_choice.h"
#include "game/ai/kingdom_planning.h"
#include "game/ai/ai_towns.h"
#include "tests/ai/kingdom_fixture.h"

#include <gtest/gtest.h>

namespace {

using ai_testing::KingdomWorld;

// Sets up a computer kingdom whose dwelling creatures have small round figures, so that a
// building's value and cost can be worked out by hand. Tests add towns with a chosen set of
// allowed buildings, adjust resources or reserve, and then ask for a value, a chain or a purchase.
class BuildingChoice : public KingdomWorld {
 public:
  // The creature figures are id, value, growth, resource and price, with the level as an optional
  // last one: creature 0 is worth 10, grows by 6 and costs 20 gold.
  void SetUp() override {
    KingdomWorld::SetUp();
    // The first town type's dwellings 0-2 hold creatures 0, 2 and 4.
    creature(0, 10, 6, kGold, 20);
    creature(2, 30, 4, kGold, 60);
    creature(4, 80, 2, kGold, 150);
  }
  aiSkipList noSkips{};
};

TEST_F(BuildingChoice, AThreatenedTownValuesNoHallDwellingOrGrowthButKeepsItsForts) {
  town& t = computerTown(kAllBuildings);
  build(t, kBuildingFirstDwelling);
  gHordeBuildings[0][0] = hordeEntry{0, 3, 0};
  creature(1, 20, 6, kGold, 30);  // the upgrade is worth more
  computer().income.planning.resourceWeight[kGold] = 1.0;
  g().day = 6;
  const int buildings[] = {kBuildingTownHall, kBuildingResourceSilo, kBuildingHorde1, kBuildingFirstDwelling + 1,
                           kBuildingFirstUpgradedDwelling};
  // The pass without a threat is the control: it shows that nothing else makes these buildings
  // refused.
  for (int threats : {0, 1}) {
    AIThreatCounter(t) = static_cast<uint8_t>(threats);
    for (int b : buildings) {
      int32_t extra[kResourceCount] = {};
      const int32_t value = AIBuildingValue(t, b, noSkips, extra);
      // A value of -1 is a refusal, distinct from 0, which only means that the building brings
      // nothing.
      if (threats) {
        EXPECT_EQ(value, -1) << b;
      } else {
        EXPECT_GE(value, 0) << b;
      }
    }
    int32_t extra[kResourceCount] = {};
    // Checked in both passes, since a threat does not touch it: one more creature 0 is worth 10,
    // and its price of 20 gold is reported through the extra costs.
    EXPECT_EQ(AIBuildingValue(t, kBuildingCitadel, noSkips, extra), 10) << "one creature of the growing dwelling";
    EXPECT_EQ(extra[kGold], 20);
  }
}

TEST_F(BuildingChoice, AValuelessPrerequisiteIsBoughtFirstWithThePriorityOfWhatNeedsIt) {
  creature(0, 0, 6, kGold, 20);  // dwelling 0 brings nothing of value
  gBuildingPrerequisites[0][31] = BuildingBit(30);
  gBuildingPrerequisites[0][32] = BuildingBit(30);
  town& t = computerTown(BuildingBit(30) | BuildingBit(31) | BuildingBit(32));
  // The chain holds the building itself as well as what it still lacks.
  EXPECT_EQ(AIBuildingChain(t, 31), BuildingBit(30) | BuildingBit(31));
  int32_t priorities[kBuildingCount] = {};
  // Priorities are added per building, so 30, needed by both chains, gets 7 + 5 = 12.
  AIAddChainPriority(priorities, 7, AIBuildingChain(t, 31));
  AIAddChainPriority(priorities, 5, AIBuildingChain(t, 32));
  EXPECT_EQ(priorities[30], 12) << "the sum over what needs it";
  EXPECT_EQ(priorities[31], 7);
  t.allowedBuildings &= ~BuildingBit(32);
  EXPECT_EQ(AIBuildingChain(t, 32), 0u) << "a building not allowed breaks the chain";

  gDwellingCosts[0][0][kGold] = 500;
  gDwellingCosts[0][1][kGold] = 1000;
  computer().resources[kGold] = 5000;
  AIComputeResourceWeights(kingdom());
  aiSkipList skip{};
  ASSERT_TRUE(AIBuyBestBuilding(kingdom(), skip));
  EXPECT_TRUE(t.IsBuilt(30));
  // Only the prerequisite for 500 was bought, though 1,000 more for the next dwelling was at hand:
  // one call buys one building.
  EXPECT_EQ(computer().resources[kGold], 4500);
  EXPECT_FALSE(AIBuyBestBuilding(kingdom(), skip)) << "a town that built today is skipped";
}

TEST_F(BuildingChoice, HallsMayUseTheReserveOtherBuildingsMayNot) {
  // The price is 2,500 and the stock 3,000. A reserve of 2,000 leaves 1,000 to spend freely, too
  // little for the dwelling, while the hall may draw on the whole stock.
  const struct {
    int building;
    int reserve;
    bool bought;
  } cases[] = {
      {kBuildingTownHall, 2000, true},
      {kBuildingFirstDwelling + 1, 2000, false},
      {kBuildingFirstDwelling + 1, 0, true},
  };
  for (const auto& c : cases) {
    town& t = computerTown(BuildingBit(c.building), 0, 10 + 3 * static_cast<int>(&c - cases), 10);
    gCommonBuildingCosts[kBuildingTownHall][kGold] = 2500;
    gDwellingCosts[0][1][kGold] = 2500;
    computer().resources[kGold] = 3000;
    AIComputeResourceWeights(kingdom());
    kingdom().reserve[kGold] = c.reserve;
    aiSkipList skip{};
    EXPECT_EQ(AIBuyBestBuilding(kingdom(), skip), c.bought) << c.building << " with " << c.reserve;
    EXPECT_EQ(t.IsBuilt(c.building), c.bought);
    // The next case's town is the only one to choose from.
    t.builtToday = 1;
  }
}

TEST_F(BuildingChoice, TheGrailBuildingIsNeverChosen) {
  town& t = computerTown(BuildingBit(kBuildingGrail));
  // Plenty of gold and no other building allowed, so neither price nor a better choice explains
  // the refusal.
  computer().resources[kGold] = 100000;
  AIComputeResourceWeights(kingdom());
  aiSkipList skip{};
  EXPECT_FALSE(AIBuyBestBuilding(kingdom(), skip));
  EXPECT_FALSE(t.IsBuilt(kBuildingGrail));
}

TEST_F(BuildingChoice, TheEasiestLevelAgainstALoneHumanSkipsTopCreaturesAndFasterGrowth) {
  creature(12, 500, 1, kGold, 3000, 6);
  const struct {
    int difficulty;
    bool humanAlly;
    bool skipped;
  } cases[] = {{0, false, true}, {0, true, false}, {1, false, false}};
  for (const auto& c : cases) {
    g().setup.difficulty = static_cast<uint8_t>(c.difficulty);
    // Team 0 puts the computer on the human's side, which lifts the skipping even on the easiest
    // level.
    g().header.teams[kComputer] = static_cast<int8_t>(c.humanAlly ? 0 : kComputer);
    aiSkipList skip{};
    AIMarkCreaturesToSkip(computer(), skip);
    EXPECT_EQ(skip[12], c.skipped) << "level 6, difficulty " << c.difficulty << (c.humanAlly ? " with an ally" : "");
    EXPECT_EQ(skip[2], c.skipped) << "growing past the human's 0";
  }
  g().header.teams[kComputer] = kComputer;
}

TEST_F(BuildingChoice, ACreatureCostingAMaterialWithoutIncomeIsSkipped) {
  // Keeps the easiest level's own skips out of the result.
  g().setup.difficulty = 1;
  creature(6, 40, 2, 3, 1);
  aiSkipList skip{};
  AIMarkCreaturesToSkip(computer(), skip);
  EXPECT_TRUE(skip[6]);
  computer().income.dailyIncome[3] = 1;
  // The same list is passed again, so marking must also clear an old mark and not just set new
  // ones.
  AIMarkCreaturesToSkip(computer(), skip);
  EXPECT_FALSE(skip[6]);
}

TEST_F(BuildingChoice, AChainThatCostsNothingHasPriorityZero) {
  computer().resources[kGold] = 10;
  AIComputeResourceWeights(kingdom());
  const int32_t nothing[kResourceCount] = {};
  EXPECT_EQ(AIBuildingPriority(kingdom(), 5000, nothing), 0);
  // The value stays at 5,000, so the zero above comes from the empty cost alone.
  const int32_t some[kResourceCount] = {0, 0, 0, 0, 0, 0, 10};
  EXPECT_GT(AIBuildingPriority(kingdom(), 5000, some), 0);
}

}  // namespace

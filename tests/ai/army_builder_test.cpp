// The army builder: the gain of a stack and the slot it takes, the stack
// that gives way, exchanges towards the stronger hero, purchases with and
// without the cost penalty and the trades, estimates that change nothing,
// the slot order and the split before a battle.
#include "game/ai/army_builder.h"
#include "game/ai/market_trades.h"
#include "game/heroes/movement_tables.h"
#include "game/shell/random.h"
#include "tests/ai/kingdom_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using ai_testing::KingdomWorld;

constexpr int kMercury = 1;
constexpr int kWood = 0;
// Creatures of the first town type are faction 0, of the second faction 1.
constexpr int kSecondFaction = 14;

using stacks = std::vector<std::pair<int, int>>;

armyGroup armyOf(const stacks& list) {
  armyGroup army;
  for (size_t i = 0; i < list.size() && i < armyGroup::kSlots; ++i) {
    if (list[i].first < 0) continue;
    army.type[i] = list[i].first;
    army.count[i] = list[i].second;
  }
  return army;
}

stacks stacksOf(const armyGroup& army) {
  stacks list;
  for (int i = 0; i < armyGroup::kSlots; ++i) list.emplace_back(army.type[i], army.count[i]);
  return list;
}

class ArmyBuilder : public KingdomWorld {
 public:
  void SetUp() override {
    KingdomWorld::SetUp();
    std::memcpy(movement_, gLandMovementBySpeed, sizeof movement_);
    for (int s = 0; s <= kSlowestSpeedLimit; ++s) gLandMovementBySpeed[s] = 1000 + 100 * s;
    // Every creature: value 10 x (id + 1), the fastest speed the movement
    // table knows (so the speed rule stays out of the way, an empty army
    // counting as that fast), its town's faction.
    for (int id = 0; id < kCreatureCount; ++id) {
      creatureTraits& traits = gCreatureTraits[id];
      traits.aiValue = static_cast<int16_t>(10 * (id + 1));
      traits.speed = kSlowestSpeedLimit;
      traits.flags = 0;
      traits.faction = id < kFirstNeutralCreature ? id / kCreaturesPerTown : -1;
      traits.level = 1;
    }
    for (int id : {20, 22, 24, 26, 28}) gCreatureTraits[id].flags = kCreatureShoots;
  }
  void TearDown() override {
    std::memcpy(gLandMovementBySpeed, movement_, sizeof movement_);
    KingdomWorld::TearDown();
  }
  static void value(int id, int aiValue) { gCreatureTraits[id].aiValue = static_cast<int16_t>(aiValue); }
  static void price(int id, int resource, int amount) {
    gCreatureTraits[id].cost[resource] = static_cast<int16_t>(amount);
  }
  // A builder for the computer over the army, morale figure 3 unless said.
  AIArmyBuilder builderFor(armyGroup& army, armyGroup* second = nullptr, int morale = 3) {
    AIArmyBuilder builder(kComputer);
    builder.army = &army;
    builder.secondArmy = second;
    builder.moraleFigure = static_cast<int16_t>(morale);
    builder.resources = computer().resources;
    return builder;
  }

 private:
  int32_t movement_[kSlowestSpeedLimit + 1];
};

TEST_F(ArmyBuilder, TheGainOfAStackAndTheSlotItTakes) {
  const stacks seven = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}};
  const stacks six = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};
  // Four shooters and weaker walkers.
  const stacks shooters = {{0, 1}, {20, 10}, {22, 10}, {24, 1}, {26, 10}, {1, 5}, {2, 5}};
  const struct Case {
    const char* what;
    stacks army;
    bool second;
    int creature;
    int count;
    bool mustSwap;
    int slot;
    int gain;
  } cases[] = {
      {"a creature already there keeps its slot in a full army", seven, false, 3, 2, false, 3, 80},
      {"a creature already there cannot be swapped in", seven, false, 3, 2, true, 3, -1},
      {"six stacks beside a garrison give up the weakest", six, true, 8, 1, false, 0, 90 - 10},
      {"six stacks alone fill the seventh slot", six, false, 8, 1, false, 6, 90},
      {"a full army alone gives up the weakest", seven, false, 9, 1, false, 0, 100 - 10},
      {"with four shooters a shooter replaces the weakest shooter only", shooters, false, 28, 1, false, 3, 290 - 250},
      {"a walker may replace the weakest stack of all", shooters, true, 9, 1, false, 0, 100 - 10},
      {"an empty army takes the first slot", {}, false, 9, 2, false, 0, 200},
      {"an empty army counts as speed 20", {}, false, 7, 2, false, 0, 160 + (1500 * 500 / 3000 - 500)},
      {"an empty army has nothing to swap", {}, true, 9, 2, true, -1, 0},
  };
  gCreatureTraits[7].speed = 5;
  for (const Case& c : cases) {
    armyGroup army = armyOf(c.army);
    armyGroup second;
    AIArmyBuilder builder = builderFor(army, c.second ? &second : nullptr);
    int slot = -2;
    EXPECT_EQ(AIStackGain(builder, c.creature, c.count, &slot, c.mustSwap), c.gain) << c.what;
    EXPECT_EQ(slot, c.slot) << c.what;
  }
}

TEST_F(ArmyBuilder, TheLoneShooterStaysAndAMoraleDominatedNewcomerReplacesOnlyALoneFactionsStack) {
  // The only shooter is the weakest stack: a walker replaces the next.
  armyGroup army = armyOf({{20, 1}, {1, 20}, {2, 20}, {3, 20}, {4, 20}, {5, 20}, {6, 20}});
  AIArmyBuilder builder = builderFor(army);
  EXPECT_EQ(AIChooseStackToReplace(builder, false, false), 1);
  EXPECT_EQ(AIChooseStackToReplace(builder, true, false), 0);
  // Two factions give morale 0: below 1 with no figure, a third faction's
  // small stack is morale-dominated and may only replace a faction's lone
  // stack (the second faction's, not the weaker first-faction ones).
  armyGroup mixed = armyOf({{0, 100}, {1, 100}, {kSecondFaction + 2, 100}});
  AIArmyBuilder weak = builderFor(mixed, nullptr, 0);
  int slot = -1;
  const int32_t gain = AIStackGain(weak, 2 * kCreaturesPerTown, 1, &slot, false);
  EXPECT_EQ(slot, 2);
  EXPECT_EQ(gain, 290 - 170 * 100);
  // A morale figure of 3 lifts the rule: the first empty slot.
  AIArmyBuilder steady = builderFor(mixed, nullptr, 3);
  EXPECT_EQ(AIStackGain(steady, 2 * kCreaturesPerTown, 1, &slot, false), 290);
  EXPECT_EQ(slot, 3);
}

TEST_F(ArmyBuilder, ASlowerCreatureLosesTheMovementItCostsTheArmy) {
  armyGroup army = armyOf({{0, 10}, {1, 10}});  // value 100 + 200, speed 5
  gCreatureTraits[0].speed = gCreatureTraits[1].speed = 5;
  AIArmyBuilder builder = builderFor(army);
  gCreatureTraits[9].speed = 3;
  int slot = -1;
  // x = 300 + 500; 800 x 1300 / 1500 - 800 = -106.67, truncated to -106.
  EXPECT_EQ(AIStackGain(builder, 9, 2, &slot, false), 200 - 106);
  gCreatureTraits[9].speed = 30;  // faster than the slowest: nothing lost
  EXPECT_EQ(AIStackGain(builder, 9, 2, &slot, false), 200);
  // The speeds are held to the table's 0-20, and a slowest speed without
  // movement in the table skips the rule.
  gCreatureTraits[9].speed = -4;
  EXPECT_EQ(AIStackGain(builder, 9, 2, &slot, false), 200 + static_cast<int>(800.0 * 1000 / 1500 - 800));
  gLandMovementBySpeed[5] = 0;
  EXPECT_EQ(AIStackGain(builder, 9, 2, &slot, false), 200);
}

TEST_F(ArmyBuilder, AFullSecondArmyLosesItsWeakerStackOrTheNewcomer) {
  armyGroup full = armyOf({{0, 5}, {1, 1}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}});
  AIDropIntoArmy(&full, 9, 1);  // 100 beats slot 1's 20
  EXPECT_EQ(full.type[1], 9);
  EXPECT_EQ(full.count[1], 1);
  value(10, 50);
  AIDropIntoArmy(&full, 10, 1);  // worth no more than the weakest, 50: lost
  EXPECT_FALSE(full.Contains(10));
  AIDropIntoArmy(&full, 0, 7);  // joins its kind
  EXPECT_EQ(full.count[0], 12);
  AIDropIntoArmy(nullptr, 0, 7);  // nowhere: lost, nothing breaks
}

TEST_F(ArmyBuilder, PlacingAStackSendsTheOneItReplacesToTheSecondArmy) {
  armyGroup army = armyOf({{0, 3}, {1, 1}});
  armyGroup second = armyOf({{5, 1}});
  AIArmyBuilder builder = builderFor(army, &second);
  AIPlaceStack(builder, 9, 2, 0);
  EXPECT_EQ(stacksOf(army), stacksOf(armyOf({{9, 2}, {1, 1}})));
  EXPECT_EQ(stacksOf(second), stacksOf(armyOf({{5, 1}, {0, 3}})));
  EXPECT_EQ(builder.totalValue, 200 - 30);
}

TEST_F(ArmyBuilder, TheStrongerHeroTakesTheGarrisonsBestStacksAndAWeakerOneNothing) {
  hero& h = addHero(1, kComputer);
  hero& keeper = addHero(2, kComputer);
  h.army = armyOf({{0, 1}});
  const armyGroup garrison = armyOf({{9, 4}, {2, 1}});
  for (int sum : {4, 8}) {
    armyGroup other = garrison;
    h.army = armyOf({{0, 1}});
    std::fill(std::begin(h.primarySkills), std::end(h.primarySkills), 2);
    std::fill(std::begin(keeper.primarySkills), std::end(keeper.primarySkills), sum / 4 + 1);
    AIArmyBuilder builder(kComputer);
    const int32_t estimate = AIEstimateExchange(builder, h, other, &keeper);
    EXPECT_EQ(stacksOf(other), stacksOf(garrison)) << "an estimate changes nothing";
    AIExchangeArmies(builder, h, other, &keeper);
    // Equal (8 against 8) or weaker (8 against 12): nothing taken.
    EXPECT_EQ(estimate, 0) << sum;
    EXPECT_FALSE(h.army.Contains(9)) << sum;
    EXPECT_EQ(stacksOf(other), stacksOf(garrison)) << sum;
  }
  // Without a garrison hero the hero's whole skill counts: it takes the
  // best stack whole, then the last one only for its weakest in return.
  armyGroup other = garrison;
  AIArmyBuilder builder(kComputer);
  EXPECT_EQ(AIEstimateExchange(builder, h, other, nullptr), 400 + (30 - 10));
  AIExchangeArmies(builder, h, other, nullptr);
  EXPECT_EQ(h.army.CountOfType(9), 4);
  EXPECT_EQ(h.army.CountOfType(2), 1);
  EXPECT_EQ(stacksOf(other), stacksOf(armyOf({{0, 1}})));
}

TEST_F(ArmyBuilder, ASecondArmysLastStackNeverLeavesWholeWithoutASwap) {
  armyGroup army = armyOf({{0, 1}});
  armyGroup second = armyOf({{9, 4}});
  AIArmyBuilder builder = builderFor(army, &second);
  builder.skillAdvantage = 40;
  // Whole with a swap: 400 - 10; or three of the four: 300. The swap wins.
  EXPECT_EQ(AITakeBestStack(builder, false), 390);
  EXPECT_EQ(stacksOf(army), stacksOf(armyOf({{9, 4}})));
  EXPECT_EQ(stacksOf(second), stacksOf(armyOf({{0, 1}})));
  // An army with nothing to give back takes all but one.
  armyGroup empty;
  armyGroup last = armyOf({{9, 4}});
  AIArmyBuilder taker = builderFor(empty, &last);
  taker.skillAdvantage = 40;
  EXPECT_EQ(AITakeBestStack(taker, false), 300);
  EXPECT_EQ(empty.count[0], 3);
  EXPECT_EQ(last.count[0], 1);
  // No advantage, no move.
  taker.skillAdvantage = 0;
  EXPECT_EQ(AITakeBestStack(taker, false), 0);
}

TEST_F(ArmyBuilder, TheBestOfferPaysItsWeightedCostUpToThreeQuartersOfItsGainAndAFreeOneNothing) {
  computer().income.planning.resourceWeight[kGold] = 1.0;
  computer().resources[kGold] = 100000;
  const struct Case {
    const char* what;
    int unitPrice;
    bool free;
    int gain;
  } cases[] = {
      // Five creatures worth 100 each: 500.
      {"a cheap offer loses its price", 20, false, 500 - 5 * 20},
      {"a dear one keeps a quarter of its gain", 1000, false, 500 - 375},
      {"a free one keeps its whole gain", 1000, true, 500},
  };
  for (const Case& c : cases) {
    price(9, kGold, c.unitPrice);
    armyGroup army;
    int16_t pool = 5;
    AIArmyBuilder builder = AIArmyBuilder::FromPool(kComputer, 9, &pool, c.free);
    builder.army = &army;
    builder.resources = computer().resources;
    const int32_t gold = computer().resources[kGold];
    EXPECT_EQ(AIBuyBestOffer(builder, false), c.gain) << c.what;
    EXPECT_EQ(army.count[0], 5) << c.what;
    EXPECT_EQ(builder.offers[0].count, 0) << c.what;
    EXPECT_EQ(computer().resources[kGold], gold - (c.free ? 0 : 5 * c.unitPrice)) << c.what;
    EXPECT_EQ(pool, 5) << c.what << ": the pool is written back by the whole purchase alone";
  }
  // The purse buys what it pays for and nothing when it is short.
  price(9, kGold, 1000);
  computer().resources[kGold] = 2500;
  EXPECT_EQ(AICountAffordable(computer().resources, 9, 5), 2);
  computer().resources[kGold] = 0;
  EXPECT_EQ(AICountAffordable(computer().resources, 9, 5), 0);
  price(9, kGold, 0);
  EXPECT_EQ(AICountAffordable(computer().resources, 9, 5), 5) << "a creature that costs nothing";
}

TEST_F(ArmyBuilder, AShortResourceIsTradedForAtAMarketplaceBeforeThePurchase) {
  town& market = computerTown(BuildingBit(kBuildingMarketplace));
  build(market, kBuildingMarketplace);
  price(9, kMercury, 1);
  price(9, kGold, 100);
  for (const bool trades : {false, true}) {
    computer().resources[kMercury] = 2;
    computer().resources[kGold] = 1000;
    computer().resources[kWood] = 100;
    for (int r = 0; r < kResourceCount; ++r) {
      kingdom().reserve[r] = kingdom().wanted[r] = 0;
      kingdom().available[r] = computer().resources[r];
    }
    armyGroup army;
    int16_t pool = 10;
    AIArmyBuilder builder = AIArmyBuilder::FromPool(kComputer, 9, &pool, false);
    builder.costPenalty = false;
    AIBuyIntoArmy(builder, army, 3, nullptr, computer().resources, trades);
    // Trading sells wood down to the 20 kept for four more mercury.
    EXPECT_EQ(army.count[0], trades ? 6 : 2) << trades;
    EXPECT_EQ(pool, trades ? 4 : 8) << trades;
    EXPECT_EQ(computer().resources[kWood], trades ? 20 : 100) << trades;
    EXPECT_EQ(computer().resources[kMercury], 0) << trades;
    EXPECT_EQ(computer().resources[kGold], 1000 - (trades ? 600 : 200)) << trades;
  }
}

TEST_F(ArmyBuilder, AnEstimateChangesNothingAndThePurchaseWritesThePoolsAndThePurseBack) {
  town& t = computerTown(0);
  build(t, kBuildingFirstDwelling);
  build(t, kBuildingFirstDwelling + 1);
  t.available[0] = 7;  // creature 0
  t.available[1] = 3;  // creature 2
  price(0, kGold, 10);
  price(2, kGold, 50);
  computer().resources[kGold] = 130;
  computer().income.planning.resourceWeight[kGold] = 1.0;
  hero& h = addHero(1, kComputer);
  h.army = armyOf({{5, 1}});
  armyGroup garrison = armyOf({{6, 1}});
  AIArmyBuilder builder = AIArmyBuilder::FromTownPools(kComputer, t);
  ASSERT_EQ(builder.offers.size(), 2u);
  const armyGroup armyBefore = h.army;
  const uint64_t draws = RandomDrawCount();
  const int32_t estimate = AIEstimatePurchase(builder, h.army, 3, &garrison, computer().resources);
  EXPECT_GT(estimate, 0);
  EXPECT_EQ(stacksOf(h.army), stacksOf(armyBefore));
  EXPECT_EQ(stacksOf(garrison), stacksOf(armyOf({{6, 1}})));
  EXPECT_EQ(computer().resources[kGold], 130);
  EXPECT_EQ(builder.offers[0].count, 7);
  EXPECT_EQ(builder.offers[1].count, 3);
  EXPECT_EQ(t.available[0], 7);
  EXPECT_EQ(RandomDrawCount(), draws);

  AIBuyIntoArmy(builder, h.army, 3, &garrison, computer().resources, false);
  // Seven of creature 0 (70 less min(70, 52): 18) beat two of creature 2
  // (60 less min(100, 45): 15); then one of creature 2 (30 less 22).
  EXPECT_EQ(estimate, 18 + 8);
  EXPECT_EQ(h.army.CountOfType(0), 7);
  EXPECT_EQ(h.army.CountOfType(2), 1);
  EXPECT_EQ(t.available[0], 0);
  EXPECT_EQ(t.available[1], 2);
  EXPECT_EQ(computer().resources[kGold], 10);
  EXPECT_EQ(RandomDrawCount(), draws);
}

TEST_F(ArmyBuilder, DuplicatesMergeAndTheArmyIsArranged) {
  armyGroup army = armyOf({{0, 2}, {1, 1}, {0, 3}, {-1, 0}, {1, 4}});
  AIMergeDuplicateStacks(army);
  EXPECT_EQ(stacksOf(army), stacksOf(armyOf({{0, 5}, {1, 5}})));
  // Shooters fastest first into 0, 2, 4, 6, 1; the walkers slowest first
  // into the first empty slots.
  const int speeds[][2] = {{20, 4}, {22, 9}, {24, 6}, {26, 7}, {28, 2}, {3, 8}, {4, 1}};
  for (const auto& [id, speed] : speeds) gCreatureTraits[id].speed = speed;
  armyGroup mixed = armyOf({{3, 1}, {20, 1}, {4, 1}, {22, 1}, {24, 1}, {26, 1}, {28, 1}});
  AIArrangeArmy(mixed);
  EXPECT_EQ(stacksOf(mixed), stacksOf(armyOf({{22, 1}, {28, 1}, {26, 1}, {4, 1}, {24, 1}, {3, 1}, {20, 1}})));
}

TEST_F(ArmyBuilder, SplitsBeforeABattle) {
  hero& h = addHero(1, kComputer);
  hero& enemy = addHero(2, 0);
  std::fill(std::begin(h.primarySkills), std::end(h.primarySkills), 0);
  std::fill(std::begin(enemy.primarySkills), std::end(enemy.primarySkills), 0);
  value(20, 100);
  value(9, 100);
  value(5, 1000);
  const struct Case {
    const char* what;
    stacks army;
    stacks enemyArmy;
    stacks result;
  } cases[] = {
      // 12,000 / (5 x 1,000): two pieces, the new one holding half.
      {"a 12,000 shooter with three free slots against 1,000",
       {{20, 120}, {9, 1}, {0, 1}, {1, 1}},
       {{5, 1}},
       {{20, 60}, {9, 1}, {0, 1}, {1, 1}, {20, 60}}},
      {"nothing to measure against splits nothing", {{20, 120}, {9, 1}}, {{-1, 0}}, {{20, 120}, {9, 1}}},
      {"an army without a free slot splits nothing",
       {{20, 120}, {9, 1}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}},
       {{5, 1}},
       {{20, 120}, {9, 1}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      // Enemy shooters (two stacks, 2,000 in all) outweigh the 500 of its
      // own: h = (2 - 2 x 500 / 2,000 + 1) / 2 - 1 = 0: the walker stays;
      // with four enemy shooting stacks h = (4 - 0 + 1) / 2 - 1 = 1.
      {"shooters that outweigh its own, two stacks",
       {{20, 5}, {9, 30}},
       {{22, 1}, {24, 1}},
       {{20, 5}, {9, 30}}},
      {"shooters that outweigh its own, four stacks",
       {{20, 5}, {9, 30}},
       {{22, 1}, {24, 1}, {26, 1}, {28, 1}},
       {{20, 5}, {9, 15}, {9, 15}}},
  };
  value(22, 1000);
  value(24, 1000);
  value(26, 1000);
  value(28, 1000);
  for (const Case& c : cases) {
    h.army = armyOf(c.army);
    armyGroup enemyArmy = armyOf(c.enemyArmy);
    AISplitForBattle(h, &enemy, &enemyArmy);
    EXPECT_EQ(stacksOf(h.army), stacksOf(armyOf(c.result))) << c.what;
  }
  // A piece value of 0 or less splits nothing.
  armyGroup army = armyOf({{20, 120}});
  EXPECT_EQ(AISplitStack(army, 0, 0, 3), 0);
  EXPECT_EQ(AISplitStack(army, 0, -5, 3), 0);
  EXPECT_EQ(AISplitStack(army, 0, 1000, 3), 3) << "held to the free slots + 1";
  EXPECT_EQ(stacksOf(army), stacksOf(armyOf({{20, 30}, {20, 30}, {20, 30}, {20, 30}})));
}

}  // namespace

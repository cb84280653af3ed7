// The threat passes on the all-grass world: enemy heroes that can reach a
// town of the computer within a day's movement plus 800 and take it count
// against it and carry a threat value; allies never do; a town out of reach
// or well defended is not counted; the garrison pass leaves the counts.
#include "game/ai/town_threats.h"
#include "game/ai/ai_towns.h"
#include "game/heroes/creature_table.h"
#include "game/town/building_tables.h"
#include "tests/adventure/hero_walk_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using adventure_testing::HeroWalkWorld;

constexpr int kComputer = 1;
constexpr int kAllyColour = 2;
constexpr int kStrongCreature = 13;

class TownThreats : public HeroWalkWorld {
 public:
  void SetUp() override {
    HeroWalkWorld::SetUp();
    ASSERT_TRUE(LoadCreatureTraits());
    arm(*walker, 40);
    near = &addTown(0, kComputer, 13, 12);
    far = &addTown(0, kComputer, 38, 38);
  }
  static void arm(hero& h, int count) {
    h.army.Clear();
    h.army.type[0] = kStrongCreature;
    h.army.count[0] = count;
  }
  int towns() { return g().players[kComputer].townCount; }
  town* near = nullptr;
  town* far = nullptr;
};

TEST_F(TownThreats, TwoEnemiesOnATownCountTwoAnAllyNoneAndAFarTownIsNotCounted) {
  hero& second = placeHero(1, 0, 15, 14);
  arm(second, 40);
  g().eliminated[kAllyColour] = 0;
  g().header.teams[kAllyColour] = g().header.teams[kComputer];
  hero& ally = placeHero(2, kAllyColour, 13, 13);
  arm(ally, 40);
  ally.aiValue2 = 777;
  type_town_threat_checker checker(kComputer);
  checker.Run();
  EXPECT_EQ(AIThreatCounter(*near), 2);
  EXPECT_EQ(AIThreatCounter(*far), 0) << "beyond a day's movement and 800";
  EXPECT_EQ(walker->aiValue2, kAITownThreatValue / towns());
  EXPECT_EQ(second.aiValue2, kAITownThreatValue / towns());
  EXPECT_EQ(ally.aiValue2, 777) << "an ally is never checked";

  AIThreatCounter(*near) = 9;
  type_garrison_purchaser purchaser(kComputer);
  purchaser.Run();
  EXPECT_EQ(AIThreatCounter(*near), 9) << "the garrison pass counts nothing";
}

TEST_F(TownThreats, TheThreatValueSharesFiveMillionAmongTheTowns) {
  player& p = g().players[kComputer];
  while (p.townCount < 4) addTown(0, kComputer, 2 + 4 * p.townCount, 30);
  type_town_threat_checker checker(kComputer);
  checker.Run();
  EXPECT_EQ(walker->aiValue2, 1250000);
  // The near town alone.
  p.towns[0] = near->id;
  p.townCount = 1;
  checker.Run();
  EXPECT_EQ(walker->aiValue2, 5000000);
}

TEST_F(TownThreats, AWellDefendedTownIsNoThreat) {
  arm(*walker, 1);
  for (town& t : g().towns) {
    if (t.owner != kComputer) continue;
    t.garrisonArmy.Clear();
    t.garrisonArmy.type[0] = kStrongCreature;
    t.garrisonArmy.count[0] = 30;
  }
  EXPECT_FALSE(AIHeroCanTakeTown(*walker, *near));
  EXPECT_EQ(walker->army.count[0], 1) << "the real armies are untouched";
  EXPECT_EQ(near->garrisonArmy.count[0], 30);
  type_town_threat_checker checker(kComputer);
  checker.Run();
  EXPECT_EQ(AIThreatCounter(*near), 0);
  EXPECT_EQ(walker->aiValue2, 0);
}

// A garrison purchaser that counts its purchases.
struct countingPurchaser : type_garrison_purchaser {
  using type_garrison_purchaser::type_garrison_purchaser;
  void OnThreat(town& t) override {
    ++purchases;
    type_garrison_purchaser::OnThreat(t);
  }
  int purchases = 0;
};

TEST_F(TownThreats, TwoEnemiesOnATownCauseTwoPurchasesAndTheTownBoughtSafeEndsTheThreatPassAtZero) {
  hero& second = placeHero(1, 0, 15, 14);
  arm(second, 40);
  const int creature = gTownDwellingCreatures[near->type][6];
  near->available[6] = 300;
  player& p = g().players[kComputer];
  // A purse for a single creature: the town stays in danger from both.
  int32_t cost[kResourceCount] = {};
  GetCreatureCost(creature, cost);
  std::copy(std::begin(cost), std::end(cost), p.resources);
  countingPurchaser few(kComputer);
  few.Run();
  EXPECT_EQ(few.purchases, 2);
  EXPECT_EQ(near->garrisonArmy.CountOfType(creature), 1);
  EXPECT_EQ(near->available[6], 299) << "the pool written back";
  for (int r = 0; r < kResourceCount; ++r) EXPECT_EQ(p.resources[r], 0);
  // A purse for it all: the first purchase makes the town safe.
  for (int r = 0; r < kResourceCount; ++r) p.resources[r] = 1000000;
  countingPurchaser plenty(kComputer);
  plenty.Run();
  EXPECT_GT(near->garrisonArmy.CountOfType(creature), 1);
  type_town_threat_checker checker(kComputer);
  checker.Run();
  EXPECT_EQ(AIThreatCounter(*near), 0) << "made safe";
}

}  // namespace

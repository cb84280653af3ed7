// The weekly growth of the garrisons of towns without an owner: the level
// drawn grows with the weeks played, the stack comes out of the town's
// recruits, an upgraded stack draws its kind, and a full garrison lets
// only a stronger newcomer push its weakest stack out.
#include "game/shell/random.h"
#include "game/state/game.h"
#include "tests/state/army_fixtures.h"
#include "tests/town/town_fixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace town_testing;

namespace {

class NeutralGrowth : public TownTest {
 protected:
  void calendar(int day, int week, int month) {
    g().day = static_cast<int16_t>(day);
    g().week = static_cast<int16_t>(week);
    g().month = static_cast<int16_t>(month);
  }
  // The tier (0-6) of the town's creature, basic or upgraded.
  static int tierOf(const town& place, int creature) {
    for (int slot = 0; slot < town::kDwellingSlots; ++slot) {
      if (place.GetDwellingCreature(slot) == creature) return slot % 7;
    }
    return -1;
  }
  // The levels a neutral town of type 2 grows over many draws.
  std::set<int> levelsGrown() {
    std::set<int> levels;
    for (int seed = 1; seed <= 300; ++seed) {
      g().towns.clear();
      town& place = addTown(2, -1);
      SeedRandom(seed);
      g().AddNeutralTownRecruits(0);
      for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
        if (place.garrisonArmy.type[slot] != -1) levels.insert(tierOf(place, place.garrisonArmy.type[slot]));
      }
    }
    return levels;
  }
};

TEST_F(NeutralGrowth, TheFirstWeekGrowsOnlyTheFirstTwoLevelsAndLaterWeeksAllOfThem) {
  calendar(1, 1, 1);
  EXPECT_EQ(levelsGrown(), (std::set<int>{0, 1}));
  calendar(1, 1, 3);  // the ninth week: e is 9 from here on
  const std::set<int> ninth = levelsGrown();
  EXPECT_EQ(ninth.count(6), 1u);
  calendar(7, 4, 6);
  EXPECT_EQ(levelsGrown(), ninth) << "e stays 9";
}

TEST_F(NeutralGrowth, TheStackComesOutOfTheRecruitsAndAnUpgradedStackDrawsItsKind) {
  calendar(1, 1, 1);
  town& place = addTown(0, -1);
  const int basic = place.GetDwellingCreature(0);
  const int upgraded = place.GetDwellingCreature(7);
  place.available[0] = 1;
  place.available[7] = 9;
  place.garrisonArmy.Add(upgraded, 3, -1);
  bool grewUpgraded = false;
  for (int seed = 1; seed <= 40 && !grewUpgraded; ++seed) {
    SeedRandom(seed);
    const int before = place.garrisonArmy.CountOfType(upgraded);
    g().AddNeutralTownRecruits(0);
    if (place.garrisonArmy.CountOfType(upgraded) > before) {
      grewUpgraded = true;
      EXPECT_EQ(place.garrisonArmy.CountOfType(upgraded), before + fixtureGrowth(upgraded));
      EXPECT_EQ(place.garrisonArmy.CountOfType(basic), 0) << "its basic kind does not come beside it";
      EXPECT_EQ(place.available[0], 0) << "never below 0";
      EXPECT_EQ(place.available[7], 9 - fixtureGrowth(upgraded));
    }
  }
  EXPECT_TRUE(grewUpgraded);
}

TEST_F(NeutralGrowth, AFullGarrisonLetsOnlyAStrongerStackIn) {
  calendar(1, 1, 1);
  // The type's own creatures are worth 100 each, all others 10.
  for (int creature = 0; creature < kCreatureCount; ++creature) {
    gCreatureTraits[creature].aiValue = creature < 14 ? 100 : 10;
  }
  town& place = addTown(0, -1);
  for (int slot = 0; slot < 6; ++slot) place.garrisonArmy.Add(112 + slot, 100, slot);
  place.garrisonArmy.Add(100, 5, 6);  // worth 50: less than any newcomer
  SeedRandom(3);
  g().AddNeutralTownRecruits(0);
  EXPECT_EQ(place.garrisonArmy.CountOfType(100), 0) << "the weakest stack made room";
  const int newcomer = place.garrisonArmy.type[6];
  EXPECT_TRUE(newcomer == place.GetDwellingCreature(0) || newcomer == place.GetDwellingCreature(1));
  for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(place.garrisonArmy.count[slot], 100) << slot;

  // Stacks all worth more than any newcomer keep their places.
  place.garrisonArmy.Add(100, 1000, 6);
  const armyGroup strong = place.garrisonArmy;
  for (int seed = 1; seed <= 20; ++seed) {
    SeedRandom(seed);
    g().AddNeutralTownRecruits(0);
    EXPECT_TRUE(army_testing::sameArmy(place.garrisonArmy, strong)) << seed;
  }
}

TEST_F(NeutralGrowth, OnlyTownsWithoutAnOwnerGrow) {
  calendar(1, 1, 1);
  town& owned = addTown(0, 1, 5, 5);
  town& neutral = addTown(0, -1, 20, 20);
  int grown = 0;
  for (int seed = 1; seed <= 40; ++seed) {
    neutral.garrisonArmy.Clear();
    SeedRandom(seed);
    g().GrowNeutralTownGarrisons();
    grown += neutral.garrisonArmy.HasAnyStack() ? 1 : 0;
    EXPECT_FALSE(owned.garrisonArmy.HasAnyStack());
  }
  // Without a fort a neutral town tries in 40 of 101 draws.
  EXPECT_GT(grown, 5);
  EXPECT_LT(grown, 30);
}

}  // namespace

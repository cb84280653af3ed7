// A town's gold and the growth of its dwellings: halls and the grail,
// horde buildings, forts, artifacts of the heroes in town, dwellings
// outside, and the pools the new week fills.
#include "game/shell/random.h"
#include "game/state/game.h"
#include "tests/town/town_fixture.h"

#include <gtest/gtest.h>

#include <limits>

using namespace town_testing;

namespace {

// Follows gold and creatures from a town's buildings to its income and its pools. GetWeeklyGrowth
// works out one slot's growth from the dwelling, horde buildings, forts, the grail, artifacts and
// dwellings outside, and AddWeeklyRecruits puts the result into available. Slots 0 to 6 are the
// basic dwellings 30 to 36, and slots 7 to 13 their upgrades 37 to 43. Raising a dwelling already
// fills its pool, so tests of the weekly filling clear the pools first.
class TownEconomy : public TownTest {
 protected:
  // Overwrites the first place on the doll or in the backpack, so a second call replaces the
  // artifact and -1 takes it away.
  void carry(hero& bearer, int artifact, bool inBackpack = false) {
    (inBackpack ? bearer.backpack[0] : bearer.doll[0]).id = artifact;
  }
};

TEST_F(TownEconomy, GoldFromTheHallsAndTheGrail) {
  town& t = addTown(4, 0);
  struct Case {
    std::initializer_list<int> buildings;
    int gold;
  } cases[] = {
      {{}, 500}, {{11}, 1000}, {{12}, 2000}, {{13}, 4000}, {{26}, 9000}, {{15}, 9000},
  };
  // The cases share one town and add up. Each hall takes the place of the last, so 13 gives 4000
  // in all; the grail's 5000 comes on top for 9000, and the silo leaves that unchanged.
  for (const Case& c : cases) {
    build(t, c.buildings);
    EXPECT_EQ(t.GetGoldIncome(true), c.gold);
  }
  for (int type = 0; type < kTownTypes; ++type) EXPECT_EQ(gTownTypeInfo[type][6], 0) << "no type's silo gives gold";
  EXPECT_EQ(t.GetFactionInfo(), (resourceAmounts{1, 0, 1, 0, 0, 0, 0}));
  // A damaged record's type past the table yields nothing, and the silo's
  // gold stays out of the income.
  for (int bad : {kTownTypes, 255}) {
    t.type = static_cast<uint8_t>(bad);
    EXPECT_EQ(t.GetFactionInfo(), resourceAmounts{}) << bad;
    EXPECT_EQ(t.GetGoldIncome(true), 9000) << bad;
  }
}

TEST_F(TownEconomy, ANeutralTownGrowsByHalfRoundedDown) {
  town& owned = addTown(0, 0, 5, 5);
  town& neutral = addTown(0, -1, 20, 20);
  // Slot 1 (creature 2, level 1) grows 2 a week, slot 2 (creature 4) 3.
  for (town* t : {&owned, &neutral}) build(*t, {7, 30, 31, 33, 32});
  for (town* t : {&owned, &neutral}) {
    t->available[1] = 0;
    t->available[2] = 0;
    // A zero as the last argument leaves the plain weekly growth, with no bonus for any creature.
    t->AddWeeklyRecruits(-1, 255, 0);
  }
  EXPECT_EQ(owned.available[1], 2);
  EXPECT_EQ(owned.available[2], 3);
  EXPECT_EQ(neutral.available[1], 1);
  EXPECT_EQ(neutral.available[2], 1) << "3 / 2";
}

TEST_F(TownEconomy, TheGrailStructureAddsHalf) {
  // Creature 12 (level 6) grows 7 a week.
  town& t = addTown(0, 0);
  build(t, {7, 36});
  EXPECT_EQ(t.GetWeeklyGrowth(6), 7);
  // Half of 7 is rounded down to 3, which gives 10.
  build(t, {26});
  EXPECT_EQ(t.GetWeeklyGrowth(6), 10);
}

TEST_F(TownEconomy, AHordeBuildingGrowsItsDwellingAndFollowsTheUpgrade) {
  town& t = addTown(0, 0);
  build(t, {7, 30, 16, 33, 32});
  EXPECT_EQ(t.GetWeeklyGrowth(2), 3);
  build(t, {18});
  EXPECT_EQ(t.GetWeeklyGrowth(2), 6);
  // The horde bonus moves along with the dwelling: slot 2 drops to nothing, and slot 9 has its own
  // creature's growth plus the 3.
  build(t, {39});
  EXPECT_EQ(t.GetWeeklyGrowth(2), 0) << "its creatures grow upgraded now";
  EXPECT_EQ(t.GetWeeklyGrowth(9), 3 + fixtureGrowth(5));
  EXPECT_EQ(t.GetHordeBuildingFor(9), 19);
  EXPECT_EQ(t.GetHordeBonusFor(9), 3);
}

TEST_F(TownEconomy, FortsAddToEveryDwelling) {
  town& t = addTown(5, 0);
  build(t, {7, 32});
  const int base = fixtureGrowth(t.GetDwellingCreature(2));
  EXPECT_EQ(t.GetWeeklyGrowth(2), base);
  build(t, {8});
  // The citadel adds half the base, rounded down. The castle that replaces it below adds the whole
  // base, not half on top of the citadel's share.
  EXPECT_EQ(t.GetWeeklyGrowth(2), base + base / 2);
  build(t, {9});
  EXPECT_EQ(t.GetWeeklyGrowth(2), 2 * base);
}

TEST_F(TownEconomy, GrowthArtifactsOfTheHeroesInTown) {
  town& t = addTown(0, 0);
  build(t, {7, 30, 31, 32, 35, 36});
  hero& guard = g().heroes[8];
  guard.Init(8);
  guard.owner = 0;
  t.garrisonHero = 8;
  // Artifact 119 adds 4 to slot 2 and nothing to its neighbour. The same artifact on the visitor
  // adds its own 4, for 8 in all.
  carry(guard, 119);
  EXPECT_EQ(t.GetArtifactGrowthBonus(2), 4);
  EXPECT_EQ(t.GetWeeklyGrowth(2), 3 + 4);
  EXPECT_EQ(t.GetArtifactGrowthBonus(1), 0);
  hero& visitor = heroInGate(t, 9, 0);
  carry(visitor, 119, true);
  EXPECT_EQ(t.GetArtifactGrowthBonus(2), 8) << "a backpack counts too";
  struct Case {
    int artifact;
    int slot;
    int bonus;
  } cases[] = {{118, 1, 5}, {120, 3, 3}, {121, 4, 2}, {122, 5, 1}, {122, 12, 1}, {118, 0, 0}, {122, 6, 0}};
  for (const Case& c : cases) {
    carry(guard, c.artifact);
    // Empties the visitor's backpack, so that the bonus comes from the guard alone.
    carry(visitor, -1, true);
    EXPECT_EQ(t.GetArtifactGrowthBonus(c.slot), c.bonus) << c.artifact << " slot " << c.slot;
  }
  // A hero on the town's cell that the town has not noted stands in its gate.
  carry(guard, -1);
  carry(visitor, 122);
  // Forgets the visitor without moving him, so the bonus has to come from finding him on the
  // town's cell.
  t.visitingHero = -1;
  EXPECT_EQ(t.GetArtifactGrowthBonus(5), 1);
  // A neutral town's growth takes no artifacts.
  t.owner = -1;
  EXPECT_EQ(t.GetWeeklyGrowth(5), fixtureGrowth(t.GetDwellingCreature(5)));
}

TEST_F(TownEconomy, DwellingsOutsideAddTheirGrowth) {
  town& t = addTown(3, 0);
  build(t, {7, 30, 31, 38});
  t.AdjustOutsideDwellings(44, 2);  // slot 1's creature: both slots
  t.AdjustOutsideDwellings(45, 1);  // its upgrade: slot 8 only
  EXPECT_EQ(t.outsideDwellings[1], 2);
  EXPECT_EQ(t.outsideDwellings[8], 3);
  // Each dwelling outside adds one: the 2 for creature 44 and the 1 for its upgrade 45 make 3.
  EXPECT_EQ(t.GetWeeklyGrowth(8), 3 + fixtureGrowth(45));
  // A negative count takes dwellings away from both slots again, leaving 0 in slot 1 and 3 - 2 = 1
  // in slot 8.
  t.AdjustOutsideDwellings(44, -2);
  t.AdjustOutsideDwellings(3, 5);  // not this type's
  EXPECT_EQ(t.outsideDwellings[1], 0);
  EXPECT_EQ(t.outsideDwellings[8], 1);
  t.outsideDwellings[0] = 0x10002;  // only the low 16 bits count
  EXPECT_EQ(t.GetWeeklyGrowth(0), 2 + fixtureGrowth(42));
}

TEST_F(TownEconomy, TheWeeksBonusCreatureGrowsMoreOnce) {
  town& t = addTown(0, 0);
  build(t, {7, 30, 31});
  t.available[0] = t.available[1] = 0;
  // Creature 2 lives in slot 1 and gets the extra 5 once, giving 7; slot 0 receives its ordinary
  // growth of 1.
  t.AddWeeklyRecruits(2, 2, 5);
  EXPECT_EQ(t.available[0], 1);
  EXPECT_EQ(t.available[1], 2 + 5);
}

TEST_F(TownEconomy, RecruitsGoToTheSlotOfTheirCreatureAndNeverBelowZero) {
  town& t = addTown(1, 0);
  build(t, {7, 30, 37});
  t.available[7] = 4;
  t.AddRecruits(15, 3);
  EXPECT_EQ(t.available[7], 7);
  // Taking 10 from a pool of 7 stops at 0.
  t.AddRecruits(15, -10);
  EXPECT_EQ(t.available[7], 0);
  t.AddRecruits(14, 2);
  EXPECT_EQ(t.available[0], 2) << "the basic slot, though its creatures grow upgraded";
  // Creature 0 belongs to another type and -1 is no creature; both calls leave the pools alone.
  t.AddRecruits(0, 5);
  t.AddRecruits(-1, 5);
  EXPECT_EQ(t.available[0], 2);
  // One below the limit of the 16-bit pool, so that adding 100 would overflow without the clamp.
  t.available[3] = std::numeric_limits<int16_t>::max() - 1;
  t.AddRecruits(20, 100);
  EXPECT_EQ(t.available[3], std::numeric_limits<int16_t>::max()) << "full, not wrapped round";
}

TEST_F(TownEconomy, TheEighthSlotTakesAnOwnedDwellingsFirstCreature) {
  town& t = addTown(5, 2);
  t.PickRandomOwnedDwellingCreature();
  // With no dwellings on the map there is nothing to pick, and the slot stays empty.
  EXPECT_EQ(t.extraCreature, -1);
  dwelling other;
  other.owner = 1;
  other.creatures[0] = 40;
  dwelling mine;
  mine.owner = 2;
  mine.creatures[0] = 113;
  mine.creatures[1] = 114;
  // Surrounds the one owned dwelling with another player's, so a pick that ignored the owner could
  // show up.
  g().dwellings = {other, mine, other};
  // With a single candidate the result may not depend on the seed, and it must be the dwelling's
  // first creature, not 114.
  for (int seed = 1; seed < 5; ++seed) {
    SeedRandom(seed);
    t.PickRandomOwnedDwellingCreature();
    EXPECT_EQ(t.extraCreature, 113);
    EXPECT_EQ(t.extraAvailable, fixtureGrowth(113));
  }
}

}  // namespace

// Building in a town: what stands and what is built afterwards, horde
// buildings over their dwellings, the hall companions, the one building a
// day, capitols, paying, and the boat in the dock.
#include "game/state/game.h"
#include "tests/town/town_fixture.h"

#include <gtest/gtest.h>

using namespace town_testing;

namespace {

// Checks the rules of building by raising buildings by number in fresh towns and comparing two
// masks: standingBuildings, which holds what is visible, and builtBuildings, which also keeps what
// was replaced. The build() helper raises buildings without paying and returns the one that ended
// up in place, which may differ from the one asked for. BuyBuilding goes through the owner's
// resources and the day's limit instead. CanBuild answers for the present day, while CanEverBuild
// and GetBuildableBuildings look past it.
class TownBuildings : public TownTest {};

// The city hall is raised straight over the basic hall, skipping the town hall. Just bit 12
// stands, yet 10 and 11 count as built, and the income is the city hall's 2000.
TEST_F(TownBuildings, AHallReplacesTheHallsBelowIt) {
  town& t = addTown(3, 0);
  EXPECT_EQ(build(t, {kBuildingCityHall}), kBuildingCityHall);
  EXPECT_EQ(t.standingBuildings, BuildingBit(kBuildingCityHall));
  EXPECT_EQ(t.builtBuildings, maskOf({10, 11, 12}));
  EXPECT_EQ(t.GetGoldIncome(true), 2000);
}

// In type 0, horde building 18 belongs to dwelling 32, which is slot 2. The upgraded dwelling 39
// is slot 9, seven further on, and turns 18 into 19.
TEST_F(TownBuildings, AHordeBuildingTakesItsDwellingsPlaceAndFollowsItsUpgrade) {
  town& t = addTown(0, 0);
  build(t, {7, 30, 16, 33, 32});
  // A number to follow: these nine must turn up in slot 9 after the upgrade.
  t.available[2] = 9;
  EXPECT_EQ(build(t, {18}), 18);
  EXPECT_FALSE(t.IsStanding(32));
  EXPECT_TRUE(t.IsStanding(18));
  EXPECT_TRUE(t.IsBuilt(32)) << "replaced, still built";
  // The upgraded dwelling shows the upgraded horde building in the place of
  // both, and the waiting creatures move up.
  EXPECT_EQ(build(t, {39}), 19);
  EXPECT_TRUE(t.IsStanding(19));
  EXPECT_FALSE(t.IsStanding(18));
  EXPECT_FALSE(t.IsStanding(39));
  // Replacing clears just the standing bit; all four remain built, which is what prerequisites go
  // by.
  EXPECT_EQ(t.builtBuildings & maskOf({18, 19, 32, 39}), maskOf({18, 19, 32, 39}));
  EXPECT_EQ(t.available[2], 0);
  EXPECT_EQ(t.available[9], 9);
}

// The same buildings in the other order, upgrade first, have to end in the same state: asking for
// 18 gives 19.
TEST_F(TownBuildings, AHordeBuildingOverAnUpgradedDwellingIsTheUpgradedOne) {
  town& t = addTown(0, 0);
  build(t, {7, 30, 16, 33, 32, 39});
  EXPECT_EQ(build(t, {18}), 19);
  EXPECT_TRUE(t.IsStanding(19));
  EXPECT_FALSE(t.IsStanding(39));
  EXPECT_FALSE(t.IsStanding(18));
}

TEST_F(TownBuildings, ADwellingFillsItsPoolAndItsUpgradeMovesIt) {
  town& t = addTown(4, 0);
  build(t, {7, 30});
  EXPECT_EQ(t.available[0], fixtureGrowth(56));
  // Differs from the first filling on purpose, so that a moved pool can be told from a freshly
  // filled one.
  t.available[0] = 23;
  build(t, {37});
  EXPECT_EQ(t.available[0], 0);
  EXPECT_EQ(t.available[7], 23);
}

// In types 1 and 4 building 23 comes with the basic hall, and 27, 28 and 29 come with halls 11, 12
// and 13. Each hall replaces the one below it, but the companions all stay standing.
TEST_F(TownBuildings, TwoTypesShowACompanionBesideEachHall) {
  for (int type : {1, 4}) {
    // Spreads the towns over the map: type 1 stands at x 10 and type 4 at x 28.
    town& t = addTown(type, 0, 4 + 6 * type, 4);
    // Empties the town first, so that the companion can come from nothing but the calls that
    // follow.
    t.standingBuildings = 0;
    t.AddBuilding(kBuildingBasicHall);
    t.UpdateBuiltMask();
    EXPECT_TRUE(t.IsStanding(23)) << type;
    for (int hall : {11, 12, 13}) build(t, {hall});
    EXPECT_EQ(t.standingBuildings & maskOf({23, 27, 28, 29}), maskOf({23, 27, 28, 29})) << type;
  }
  town& other = addTown(2, 0, 30, 30);
  build(other, {11});
  EXPECT_FALSE(other.IsStanding(27));
}

TEST_F(TownBuildings, NothingIsBuiltTwiceADay) {
  town& t = addTown(5, 0);
  g().players[0].human = 1;
  // Ample gold, so that a lack of it is not what refuses the second purchase.
  g().players[0].resources[6] = 100000;
  ASSERT_TRUE(t.CanBuild(kBuildingTavern));
  ASSERT_TRUE(t.BuyBuilding(kBuildingTavern));
  EXPECT_EQ(t.builtToday, 1);
  // Goes through every building number, as the day's limit applies whatever the building.
  for (int b = 0; b < kBuildingCount; ++b) EXPECT_FALSE(t.CanBuild(b)) << b;
  EXPECT_FALSE(t.BuyBuilding(kBuildingFort));
  EXPECT_NE(t.GetBuildableBuildings() & BuildingBit(kBuildingFort), 0u) << "the list ignores the day";
}

// On difficulty 0 and 1 a building costs two days if no human is on the owner's team or the town
// has no owner; otherwise it costs one. With difficulty 0 and owner 1, a human player 2 brings the
// wait from 2 down to 1.
TEST_F(TownBuildings, AComputerOnlyTeamOnTheEasyLevelsWaitsADayLonger) {
  struct Case {
    int difficulty;
    bool humanTeammate;
    int owner;
    int wait;
  } cases[] = {
      {0, false, 1, 2}, {1, false, 1, 2}, {2, false, 1, 1}, {0, true, 1, 1}, {0, false, -1, 2}, {3, false, -1, 1},
  };
  // Puts players 1 and 2 on one team, which is what makes player 2 the teammate in the cases.
  g().header.teams[1] = 0;
  g().header.teams[2] = 0;
  for (const Case& c : cases) {
    // Every case starts with no towns and reset players, so neither builtToday nor the human flag
    // carries over.
    g().towns.clear();
    g().players[1].Reset();
    g().players[2].Reset();
    g().players[2].human = c.humanTeammate ? 1 : 0;
    g().setup.difficulty = static_cast<uint8_t>(c.difficulty);
    town& t = addTown(0, c.owner);
    t.BuildBuilding(kBuildingTavern, true, false);
    EXPECT_EQ(t.builtToday, c.wait) << "difficulty " << c.difficulty << " owner " << c.owner;
  }
  // The town of the last case, with its day counter cleared so that a day taken by the boat would
  // show.
  town& t = g().towns.back();
  t.builtToday = 0;
  t.BuildBuilding(kBuildingBoatInDock, true, false);
  EXPECT_EQ(t.builtToday, 0) << "the boat in the dock takes no day";
}

TEST_F(TownBuildings, OneCapitolAPlayerAndOnlyAfterItsHalls) {
  town& first = addTown(2, 0, 5, 5);
  town& second = addTown(2, 0, 20, 20);
  EXPECT_FALSE(first.CanBuild(kBuildingCapitol)) << "no city hall and castle yet";
  // Ordered so that each building's prerequisites come before it, ending with both the city hall
  // and the castle that a capitol needs.
  build(first, {5, 11, 14, 16, 0, 12, 7, 8, 9});
  build(second, {5, 11, 14, 16, 0, 12, 7, 8, 9});
  ASSERT_TRUE(first.CanBuild(kBuildingCapitol));
  ASSERT_TRUE(second.CanBuild(kBuildingCapitol));
  build(first, {kBuildingCapitol});
  EXPECT_FALSE(first.CanBuild(kBuildingCapitol));
  // The second town meets every prerequisite, as asserted above; the owner's capitol elsewhere is
  // what now rules it out, today and for good.
  EXPECT_FALSE(second.CanBuild(kBuildingCapitol));
  EXPECT_FALSE(second.CanEverBuild(kBuildingCapitol));
  EXPECT_EQ(second.GetBuildableBuildings() & BuildingBit(kBuildingCapitol), 0u);
}

TEST_F(TownBuildings, ACapturedCapitolBesideTheNewOwnersOwnBecomesACityHall) {
  town& own = addTown(1, 0, 5, 5);
  // Belongs to player 1 at first, so both towns can get a capitol before they come under one
  // owner.
  town& taken = addTown(1, 1, 20, 20);
  for (town* t : {&own, &taken}) build(*t, {5, 11, 14, 16, 0, 12, 7, 8, 9, 13});
  ASSERT_TRUE(taken.IsStanding(kBuildingCapitol));
  g().SetTownOwner(taken.id, 0, true, false);
  // Called on the town that is to give way. It finds the owner's other capitol and puts the city
  // hall in this one's place, which lowers the income from 4000 to 2000.
  taken.DemoteDuplicateCapitol();
  EXPECT_FALSE(taken.IsStanding(kBuildingCapitol));
  EXPECT_TRUE(taken.IsStanding(kBuildingCityHall));
  EXPECT_FALSE(taken.IsBuilt(kBuildingCapitol));
  EXPECT_EQ(taken.GetGoldIncome(true), 2000);
  // The same call changes nothing here, since this is now the owner's last capitol.
  own.DemoteDuplicateCapitol();
  EXPECT_TRUE(own.IsStanding(kBuildingCapitol)) << "the other is a city hall now";
}

TEST_F(TownBuildings, AShipyardNeedsWaterAndIsBuiltOnce) {
  town& dry = addTown(0, 0, 5, 5);
  EXPECT_FALSE(dry.CanBuild(kBuildingShipyard));
  EXPECT_FALSE(dry.CanEverBuild(kBuildingShipyard));
  EXPECT_EQ(dry.GetBuildableBuildings() & BuildingBit(kBuildingShipyard), 0u);
  town& wet = addTown(0, 0, 20, 20);
  // The cell where boats appear. Without one, as in the first town, a shipyard is refused for good
  // and not just for today.
  wet.boatX = 21;
  wet.boatY = 22;
  ASSERT_TRUE(wet.CanBuild(kBuildingShipyard));
  build(wet, {kBuildingShipyard});
  EXPECT_FALSE(wet.CanBuild(kBuildingShipyard));
}

TEST_F(TownBuildings, BuyingPaysTheCostOrChangesNothing) {
  // Gives the first dwelling of type 0 a known cost: 5 of resource 0 and 500 gold, which is
  // resource 6.
  gDwellingCosts[0][0] = {5, 0, 0, 0, 0, 0, 500};
  town& t = addTown(0, 0);
  build(t, {7});
  player& owner = g().players[0];
  // One short of resource 0 with gold to spare. The refusal must come before anything is paid, so
  // the gold stays at 1000.
  owner.resources[0] = 4;
  owner.resources[6] = 1000;
  EXPECT_FALSE(t.BuyBuilding(30));
  EXPECT_FALSE(t.IsBuilt(30));
  EXPECT_EQ(owner.resources[6], 1000);
  owner.resources[0] = 5;
  EXPECT_TRUE(t.BuyBuilding(30));
  EXPECT_TRUE(t.IsBuilt(30));
  EXPECT_EQ(owner.resources[0], 0);
  EXPECT_EQ(owner.resources[6], 500);
  int kinds[7];
  int amounts[7];
  // Lists just the kinds that cost something and returns how many there are: here kind 0 with 5
  // and kind 6 with 500.
  ASSERT_EQ(t.GetCostItems(30, kinds, amounts), 2);
  EXPECT_EQ(kinds[0], 0);
  EXPECT_EQ(amounts[1], 500);
  town& neutral = addTown(0, -1, 20, 20);
  build(neutral, {7});
  EXPECT_FALSE(neutral.BuyBuilding(30));
}

TEST_F(TownBuildings, WhatCanBeBuiltFollowsThePrerequisites) {
  town& t = addTown(0, 0);
  EXPECT_EQ(t.GetBuildableBuildings(), maskOf({0, 5, 7, 14, 16, 26}));
  EXPECT_FALSE(t.CanBuild(kBuildingCitadel));
  // The ban reaches upwards: a citadel needs the fort, so it can never be built either.
  t.allowedBuildings &= ~BuildingBit(kBuildingFort);
  EXPECT_TRUE(t.IsBuildingForbidden(kBuildingFort));
  EXPECT_FALSE(t.CanEverBuild(kBuildingCitadel)) << "its fort is forbidden";
  EXPECT_FALSE(t.IsBuildingForbidden(4)) << "type 0 has no fifth guild";
}

TEST_F(TownBuildings, TheTutorialsThirdDwellingSkipsTheBlacksmith) {
  town& t = addTown(0, 0);
  // Written straight into the mask so that the blacksmith, building 16, is the one prerequisite of
  // 32 left out.
  t.builtBuildings |= maskOf({7, 30, 33});
  EXPECT_FALSE(t.CanBuild(32));
  g().tutorial = 1;
  EXPECT_TRUE(t.CanBuild(32));
  EXPECT_FALSE(t.CanBuild(40)) << "the fourth dwelling's upgrade still needs what it needs";
}

TEST_F(TownBuildings, TheBoatInTheDockShowsWhileABoatOrHeroIsThere) {
  town& t = addTown(7, 0);
  t.boatX = 11;
  t.boatY = 12;
  t.UpdateBoatInDock();
  EXPECT_FALSE(t.IsStanding(kBuildingBoatInDock)) << "no shipyard";
  build(t, {kBuildingShipyard});
  // The same cell as boatX and boatY above, so changing its kind is what the town sees in its
  // dock.
  mapCell& water = *g().map.CellAt(11, 12, 0);
  water.kind = kObjectBoat;
  t.UpdateBoatInDock();
  EXPECT_TRUE(t.IsStanding(kBuildingBoatInDock));
  EXPECT_TRUE(t.IsBuilt(kBuildingBoatInDock));
  water.kind = kObjectNone;
  // The dock follows the cell just when this is called. The boat loses its built bit as well,
  // unlike a building that was replaced.
  t.UpdateBoatInDock();
  EXPECT_FALSE(t.IsStanding(kBuildingBoatInDock));
  EXPECT_FALSE(t.IsBuilt(kBuildingBoatInDock));
}

TEST_F(TownBuildings, TowersShootOnceMoreForEachAllowedBuildingStanding) {
  town& t = addTown(0, 0);
  build(t, {7, 5, 0});
  // Set by hand, as no boat lies at this town. Of the five standing buildings, 0, 5 and 7 count,
  // which adds 3 to the base of 4 shots.
  t.standingBuildings |= BuildingBit(20);  // the hall and the boat are in no type's set
  int shots = 0;
  int attack = 0;
  t.CountBuiltBuildings(&shots, &attack);
  EXPECT_EQ(shots, 4 + 3);
  EXPECT_EQ(attack, 10);
}

TEST_F(TownBuildings, HordeQueriesAndTheGrowthBuildingInfo) {
  town& t = addTown(3, 0);
  EXPECT_EQ(t.GetHordeBuildingFor(0), kNoBuilding);
  // Which slot a horde building serves depends on the type: 18 belongs to slot 0 here, but to slot
  // 2 in type 0.
  build(t, {7, 30, 18});
  EXPECT_EQ(t.GetHordeBuildingFor(0), 18);
  EXPECT_EQ(t.GetHordeBonusFor(0), 8);
  EXPECT_EQ(t.GetHordeBuildingFor(1), kNoBuilding);
  EXPECT_EQ(t.GetHordeBonusFor(1), 0);
  // Describes a horde building by its number even though 24 has not been built; a building that is
  // no horde building gives null.
  const hordeEntry* second = t.GetGrowthBuildingInfo(24);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->creature, 46);
  EXPECT_EQ(t.GetGrowthBuildingInfo(17), nullptr);
}

}  // namespace

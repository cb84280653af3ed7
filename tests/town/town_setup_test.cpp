// A town set up from its scenario entry: owner, garrison, buildings of a
// standard and of a custom town, the boat cell, the grail's town, and the
// towns of the kit's maps.
#include "game/shell/random.h"
#include "game/state/game.h"
#include "game/state/scenario_map.h"
#include "tests/town/town_fixture.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <set>

using namespace town_testing;

namespace {

// Runs InitFromMap on a bare town record and checks what it makes of the scenario entry. placed()
// supplies the number and the position, entry() the type and the owner, and a test changes further
// entry fields before the call. InitFromMap also reads the map around the town, the scenario's
// victory goal, the spell table and the random numbers, so whatever a case depends on there has to
// be set before it runs. Tests of random results either fix the seed or go through many seeds and
// check bounds.
class TownSetup : public TownTest {
 protected:
  // A town entry of the type at (x, y): the town record placed and ready
  // for InitFromMap, as the new-game set-up leaves it.
  town& placed(int x = 10, int y = 10) {
    town& t = g().towns.emplace_back();
    // The record is already in the list, so its number is the size less one. Unlike addTown, this
    // leaves type and owner to InitFromMap and does not mark the map cell.
    t.id = static_cast<uint8_t>(g().towns.size() - 1);
    t.x = static_cast<uint8_t>(x);
    t.y = static_cast<uint8_t>(y);
    return t;
  }
  static townSetup entry(int type, int owner) {
    townSetup setup;
    setup.townType = static_cast<uint8_t>(type);
    setup.owner = static_cast<int8_t>(owner);
    return setup;
  }
  void water(int x, int y) { g().map.CellAt(x, y, 0)->terrain = kTerrainWater; }
};

TEST_F(TownSetup, ANeutralTownHasTwoDwellingsAndAtMostFourStacksOfItsFirstCreatures) {
  bool someEmpty = false;
  bool someSeveral = false;
  for (int seed = 1; seed <= 60; ++seed) {
    g().towns.clear();
    SeedRandom(seed);
    town& t = placed();
    // Sixty seeds with seed % 8 as the type take each of the eight types through at least seven
    // draws.
    ASSERT_TRUE(t.InitFromMap(entry(seed % 8, -1)));
    EXPECT_EQ(t.owner, -1);
    // Types 1 and 4 show a companion beside the hall.
    const uint64_t companion = t.type == 1 || t.type == 4 ? BuildingBit(23) : 0;
    EXPECT_EQ(t.standingBuildings, maskOf({10, 30, 31}) | companion);
    EXPECT_EQ(t.available[0], fixtureGrowth(t.GetDwellingCreature(0)));
    const int stacks = t.garrisonArmy.CountStacks();
    EXPECT_LE(stacks, 4);
    someEmpty = someEmpty || stacks == 0;
    someSeveral = someSeveral || stacks >= 2;
    // Smallest and largest stack by dwelling: 8-15 of the first creature, down to 1-3 of the
    // fourth. The garrison may hold creatures of dwellings 2 and 3 although the town has just the
    // first two dwellings.
    static constexpr int kLeast[4] = {8, 5, 3, 1};
    static constexpr int kMost[4] = {15, 7, 5, 3};
    for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
      const int creature = t.garrisonArmy.type[slot];
      if (creature == -1) continue;
      int tier = -1;
      for (int k = 0; k < 4; ++k) {
        if (t.GetDwellingCreature(k) == creature) tier = k;
      }
      // Must stop the test here: a tier still at -1 would index before the start of the two
      // tables.
      ASSERT_GE(tier, 0) << "creature " << creature << " of type " << int{t.type};
      EXPECT_GE(t.garrisonArmy.count[slot], kLeast[tier]);
      EXPECT_LE(t.garrisonArmy.count[slot], kMost[tier]);
    }
  }
  // Both flags must have been set by some seed, so a garrison that is the same each time would not
  // pass.
  EXPECT_TRUE(someEmpty);
  EXPECT_TRUE(someSeveral);
}

TEST_F(TownSetup, OneSeedSetsTheSameTownUpEverywhere) {
  // The fixture empties the spell table, so spells are added to give the guild draw something to
  // choose from. The written bytes then cover that draw along with the garrison.
  guildSpell(10, 1);
  guildSpell(11, 1);
  guildSpell(12, 1, 5);
  guildSpell(20, 2);
  auto setUp = [&] {
    g().towns.clear();
    SeedRandom(77);
    town& t = placed();
    t.InitFromMap(entry(3, -1));
    ByteWriter bytes;
    t.write(bytes);
    return bytes.take();
  };
  EXPECT_EQ(setUp(), setUp());
}

TEST_F(TownSetup, AnOwnedTownGetsATavernAndWithAFortItsFirstDwelling) {
  town& bare = placed(5, 5);
  ASSERT_TRUE(bare.InitFromMap(entry(1, 2)));
  EXPECT_EQ(bare.owner, 2);
  EXPECT_EQ(g().players[2].FindTown(bare.id), 0) << "in its owner's list";
  EXPECT_EQ(bare.standingBuildings, maskOf({5, 10, 23})) << "with type 1's hall companion";
  EXPECT_FALSE(bare.garrisonArmy.HasAnyStack());

  bool withSecond = false;
  bool withoutSecond = false;
  for (int seed = 1; seed <= 40; ++seed) {
    SeedRandom(seed);
    town& fort = placed(20, 20);
    townSetup setup = entry(6, 3);
    setup.hasFort = 1;
    ASSERT_TRUE(fort.InitFromMap(setup));
    // Building 31 is left to chance, so it is masked out here and the two flags check that both
    // outcomes occur. Building 30 must stand for each seed.
    EXPECT_EQ(fort.standingBuildings & ~BuildingBit(31), maskOf({5, 7, 10, 30}));
    (fort.IsStanding(31) ? withSecond : withoutSecond) = true;
    // Removing the town gives the next seed the same number, and keeps the forty towns of this
    // loop from outgrowing the sixteen the fixture reserved.
    g().towns.pop_back();
  }
  EXPECT_TRUE(withSecond && withoutSecond);
}

TEST_F(TownSetup, ACustomGarrisonTakesItsSlotsAsTheyAre) {
  townSetup setup = entry(0, -1);
  // With this flag the entry's own garrison is used, so the result is exact and needs no seed.
  setup.hasGarrison = 1;
  setup.garrison.type[0] = 3;
  setup.garrison.count[0] = 12;
  setup.garrison.type[4] = 50;
  setup.garrison.count[4] = 0;
  town& t = placed();
  ASSERT_TRUE(t.InitFromMap(setup));
  EXPECT_EQ(t.garrisonArmy.type[0], 3);
  EXPECT_EQ(t.garrisonArmy.count[0], 12);
  EXPECT_EQ(t.garrisonArmy.type[4], -1) << "a count below 1 is an empty slot";
}

TEST_F(TownSetup, TheBoatCellIsWaterBelowTheGate) {
  // With the gate at (10, 10), the two cells looked at are (9, 12) and (11, 12): one column to
  // either side and two rows down. A boatX of 255 means that neither will do. A boat lying on the
  // water does not rule a cell out, while a blocked cell or a whirlpool does.
  struct Case {
    const char* what;
    int townType;
    void (*prepare)(mapData&);
    int boatX;
  } cases[] = {
      {"land both sides", 0, [](mapData&) {}, 255},
      {"water to the right", 0, [](mapData& map) { map.CellAt(11, 12, 0)->terrain = kTerrainWater; }, 11},
      {"water both sides: the left first", 4,
       [](mapData& map) {
         map.CellAt(9, 12, 0)->terrain = kTerrainWater;
         map.CellAt(11, 12, 0)->terrain = kTerrainWater;
       },
       9},
      {"a type without a shipyard", 1, [](mapData& map) { map.CellAt(9, 12, 0)->terrain = kTerrainWater; }, 255},
      {"blocked water", 7,
       [](mapData& map) {
         mapCell& cell = *map.CellAt(9, 12, 0);
         cell.terrain = kTerrainWater;
         cell.SetFlag(kCellBlocked, true);
       },
       255},
      {"water holding a whirlpool", 7,
       [](mapData& map) {
         mapCell& cell = *map.CellAt(9, 12, 0);
         cell.terrain = kTerrainWater;
         cell.kind = 111;
       },
       255},
      {"water holding a boat", 7,
       [](mapData& map) {
         mapCell& cell = *map.CellAt(9, 12, 0);
         cell.terrain = kTerrainWater;
         cell.kind = kObjectBoat;
       },
       9},
  };
  for (const Case& c : cases) {
    g().towns.clear();
    // Each case changes the terrain, so it starts from a new map. The macro is needed because a
    // fatal failure inside makeMap would end that function but not this test.
    ASSERT_NO_FATAL_FAILURE(makeMap(36, false));
    c.prepare(g().map);
    town& t = placed();
    ASSERT_TRUE(t.InitFromMap(entry(c.townType, 0)));
    EXPECT_EQ(t.boatX, c.boatX) << c.what;
    if (c.boatX == 255) {
      EXPECT_FALSE(t.IsBuildingAllowed(kBuildingShipyard)) << c.what;
      EXPECT_FALSE(t.CanEverBuild(kBuildingShipyard)) << c.what;
    } else {
      EXPECT_EQ(t.boatY, 12) << c.what;
      EXPECT_TRUE(t.CanBuild(kBuildingShipyard)) << c.what;
    }
  }
  // A town at the map's left edge looks outside it for its left cell.
  g().towns.clear();
  town& edge = placed(0, 10);
  // The left cell would be (-1, 12), which is not on the map, and the right one (1, 12) is land,
  // so no cell is found.
  ASSERT_TRUE(edge.InitFromMap(entry(0, 0)));
  EXPECT_EQ(edge.boatX, 255);
}

TEST_F(TownSetup, AGrailGoalInAnotherTownForbidsTheGrailStructure) {
  town& ordinary = placed(5, 5);
  ASSERT_TRUE(ordinary.InitFromMap(entry(2, 0)));
  EXPECT_TRUE(ordinary.IsBuildingAllowed(kBuildingGrail));
  // Set after the first town is initialised, which still allows the structure. The goal names (20,
  // 20) and the next town stands at (10, 10), so it is not the goal's town.
  g().header.victory.kind = 4;
  g().header.victory.townX = 20;
  g().header.victory.townY = 20;
  town& other = placed(10, 10);
  ASSERT_TRUE(other.InitFromMap(entry(2, 0)));
  EXPECT_FALSE(other.IsBuildingAllowed(kBuildingGrail));
  EXPECT_TRUE(other.IsBuildingForbidden(kBuildingGrail));
}

TEST_F(TownSetup, ACustomTownBuildsItsBitsAndForbidsTheOthers) {
  townSetup setup = entry(0, 1);
  setup.hasCustomBuildings = 1;
  // City hall (bit 1), type 0's nothing (bit 10), the marketplace (bit 8)
  // both built and forbidden, and the third dwelling (bit 28).
  setup.builtBuildings = uint64_t{1} << 1 | uint64_t{1} << 10 | uint64_t{1} << 8 | uint64_t{1} << 28;
  // Forbidden: the marketplace, type 0's nothing, the grail (bit 17).
  setup.secondBuildingMask = uint64_t{1} << 8 | uint64_t{1} << 10 | uint64_t{1} << 17;
  town& t = placed();
  ASSERT_TRUE(t.InitFromMap(setup));
  // Entry bits are not building numbers: bit 1 gives building 12 and bit 28 gives 32. The hall at
  // 12 takes the place of 10 and 11 among the standing buildings, while the built mask keeps all
  // three. The marketplace is missing from both, so forbidding wins over building.
  EXPECT_EQ(t.standingBuildings, maskOf({12, 32}));
  EXPECT_EQ(t.builtBuildings, maskOf({10, 11, 12, 32}));
  EXPECT_FALSE(t.IsBuildingAllowed(14));
  EXPECT_FALSE(t.IsBuildingAllowed(26));
  // 14 and 26 come from the forbidden bits, while 6 is absent without one. Bit 10 means nothing
  // for this type and takes nothing out.
  EXPECT_EQ(t.allowedBuildings, gTownBuildingSet[0] & ~maskOf({6, 14, 26}));
  EXPECT_EQ(t.available[2], fixtureGrowth(4));
}

TEST_F(TownSetup, TheGuildIsDrawnOnceWithoutBannedSpells) {
  for (int spell = 10; spell < 20; ++spell) guildSpell(spell, 1);
  townSetup setup = entry(2, 0);
  // Ten spells less these three leaves 13-19, seven for the six slots of the first level, so each
  // slot must be filled without repeating a spell.
  setup.spells[0] = 1u << 10 | 1u << 11 | 1u << 12;
  town& t = placed();
  SeedRandom(5);
  ASSERT_TRUE(t.InitFromMap(setup));
  EXPECT_EQ(t.bannedSpells[0], setup.spells[0]);
  std::set<int> drawn;
  for (int slot = 0; slot < 6; ++slot) {
    const int spell = t.guildSpells[0][slot];
    ASSERT_GE(spell, 13) << "slot " << slot;
    EXPECT_TRUE(drawn.insert(spell).second) << "spell " << spell << " twice";
  }
  EXPECT_EQ(t.guildSpells[1][0], -1) << "no level-2 spells in the table";
  // The spells are drawn at set-up although the town has no guild; the level and the count stay 0
  // until one is built.
  EXPECT_EQ(t.mageGuildLevel, 0);
  EXPECT_EQ(t.guildSpellCount[0], 0) << "no guild stands yet";
}

TEST_F(TownSetup, AnEntryNamingNoTypeOrOwnerIsRefused) {
  town& t = placed();
  EXPECT_FALSE(t.InitFromMap(entry(8, -1)));
  EXPECT_FALSE(t.InitFromMap(entry(0, 8)));
  EXPECT_FALSE(t.InitFromMap(entry(0, -2)));
  // All three calls use the same record, so a refused entry that had changed its buildings would
  // show here.
  EXPECT_EQ(t.standingBuildings, BuildingBit(kBuildingBasicHall)) << "left as it was";
}

// The kit's maps, their towns set up as a new game would.
class KitTowns : public TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(archive.openKit());
  }
  void TearDown() override {
    TownTest::TearDown();
    archive.close();
  }
  state_testing::SpriteArchive archive;
};

TEST_F(KitTowns, TheKitsMapsHoldTownsOfEveryKind) {
  std::set<int> types;
  bool neutral = false;
  bool custom = false;
  bool ownedWithoutFort = false;
  bool byWater = false;
  for (const char* name : {"small00.qzm", "small01.qzm", "small02.qzm", "medium.qzm", "huge.qzm", "test.qzm"}) {
    SCOPED_TRACE(name);
    auto loaded = std::make_unique<game>();
    // The town rules work on the game gGame points to, so it has to be the loaded one while its
    // towns are set up. It is pointed back at the fixture's game before the loaded one is
    // destroyed at the end of the pass.
    gGame = loaded.get();
    gMapDimensionsSet = false;
    ASSERT_EQ(loaded->LoadScenarioMap(name), 0);
    const std::vector<townSetup> setups = loaded->townSetups;
    // Sized before the loop because the cells name towns by index and may come in another order
    // than the entries.
    loaded->towns.resize(setups.size());
    for (const mapCell& cell : loaded->map.cells) {
      // Skipping cells without the entrance flag leaves the gate cell, which gives the town its
      // position.
      if ((cell.kind != 98 && cell.kind != 77) || !cell.HasFlag(kCellEntrance)) continue;
      const size_t index = cell.value;
      ASSERT_LT(index, setups.size());
      // The cell's place in the array gives its coordinates, as cells run by column, then row,
      // then level. On a map of size 36, place 1700 is x = 1700 % 36 = 8, y = 47 % 36 = 11 and
      // level 1700 / 1296 = 1.
      const size_t at = static_cast<size_t>(&cell - loaded->map.cells.data());
      town& t = loaded->towns[index];
      t.id = static_cast<uint8_t>(index);
      t.x = static_cast<uint8_t>(at % static_cast<size_t>(loaded->map.size));
      const size_t size = static_cast<size_t>(loaded->map.size);
      t.y = static_cast<uint8_t>(at / size % size);
      t.level = static_cast<uint8_t>(at / (size * size));
      ASSERT_TRUE(t.InitFromMap(setups[index]));
      types.insert(t.type);
      const townSetup& setup = setups[index];
      neutral = neutral || (setup.owner == -1 && !setup.hasCustomBuildings);
      custom = custom || setup.hasCustomBuildings;
      ownedWithoutFort = ownedWithoutFort || (setup.owner >= 0 && !setup.hasCustomBuildings && !setup.hasFort);
      if (t.HasWater()) {
        byWater = true;
        EXPECT_EQ(loaded->map.CellAt(t.boatX, t.boatY, t.level)->terrain, kTerrainWater);
        EXPECT_TRUE(t.IsBuildingAllowed(kBuildingShipyard));
      }
      EXPECT_TRUE(t.IsBuilt(kBuildingBasicHall));
      // Apart from the five buildings named here, whatever stands must also be allowed; a result
      // of 0 means there is no exception.
      EXPECT_EQ(t.standingBuildings & ~t.allowedBuildings & ~maskOf({10, 23, 27, 28, 29}), 0u);
    }
    gGame = &g();
  }
  // The flags and the set are gathered over all six maps, so these checks are about the kit as a
  // whole and not about each map.
  EXPECT_EQ(types.size(), 8u);
  EXPECT_TRUE(neutral);
  EXPECT_TRUE(custom);
  EXPECT_TRUE(ownedWithoutFort);
  EXPECT_TRUE(byWater);
}

}  // namespace

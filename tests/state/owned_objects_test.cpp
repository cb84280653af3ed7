// Records the map reader makes: dwellings set up from the map, boats, the
// hero a random hero object gets, the normal-victory rule and the map size
// the path finder is told about.
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_tables.h"
#include "game/shell/random.h"
#include "tests/state/state_fixtures.h"

#include <gtest/gtest.h>

#include <set>

using namespace state_testing;

namespace {

// Creature table rows changed for one test and put back after it.
class CreatureRows {
 public:
  // Runs however the test ends, also when an ASSERT leaves it early, so later tests find the table
  // unchanged.
  ~CreatureRows() {
    for (const auto& [id, row] : saved_) gCreatureTraits[static_cast<size_t>(id)] = row;
  }
  void set(int id, int faction, int level, int growth) {
    creatureTraits& row = gCreatureTraits[static_cast<size_t>(id)];
    // Only the first change saves the row. Row 32 is set twice in one test below; saving it again
    // would keep the test's own values and put those back.
    if (!saved_.count(id)) saved_[id] = row;
    row.faction = faction;
    row.level = level;
    row.growth = growth;
  }

 private:
  std::map<int, creatureTraits> saved_;
};

TEST(DwellingTables, CreaturesBySubtype) {
  struct Case {
    int kind;
    int subtype;
    int slot;
    int creature;
  };
  // Kind 17 has one creature, in slot 0, for subtypes up to 63; kind 20 has four slots for
  // subtypes 0 and 1. Anything outside these, or another kind, gives -1.
  const Case cases[] = {
      {17, 0, 0, 106}, {17, 5, 0, 10}, {17, 58, 0, 6}, {17, 59, 0, 0}, {17, 63, 0, 0}, {17, 0, 1, -1},
      {17, 64, 0, -1}, {20, 0, 2, 113}, {20, 1, 3, 117}, {20, 2, 0, -1}, {33, 0, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DwellingCreature(c.kind, c.subtype, c.slot), c.creature) << c.kind << "/" << c.subtype << "/" << c.slot;
  }
}

TEST_F(GameTest, DwellingsStockAndGuardFromTheCreatureTable) {
  CreatureRows rows;
  rows.set(10, 0, 5, 4);     // a town's creature of level 5
  rows.set(32, 2, 2, 9);     // a town's creature of level 2
  rows.set(33, 2, 4, 6);
  rows.set(116, -1, 4, 2);   // no town's
  rows.set(117, -1, 5, 1);

  dwelling single;
  single.kind = 17;
  single.subtype = 5;
  single.InitFromMap(3);
  EXPECT_EQ(single.creatures[0], 10);
  // The stock is one week's growth, 4, and the guards are three times that, 12.
  EXPECT_EQ(single.available[0], 4);
  EXPECT_EQ(single.guards.CountOfType(10), 12);  // three weeks of a strong creature
  EXPECT_EQ(single.owner, 3);
  EXPECT_EQ(single.spare, 255);

  dwelling four;
  four.kind = 20;
  four.subtype = 1;
  four.InitFromMap(-1);
  EXPECT_EQ(four.available[0], 9);
  EXPECT_EQ(four.available[3], 1);
  // The creature is in stock with 9 but too weak to guard. The others in the dwelling reach level
  // 4 and stand guard with three times their growth: 6 x 3 = 18 and 2 x 3 = 6.
  EXPECT_EQ(four.guards.CountOfType(32), 0);  // below level 4
  EXPECT_EQ(four.guards.CountOfType(33), 18);
  EXPECT_EQ(four.guards.CountOfType(116), 6);
  EXPECT_EQ(four.owner, -1);

  // A dwelling of no town's creatures has no guards.
  rows.set(32, -1, 2, 9);
  // Row 32, the first creature, no longer belongs to a town, while 33 still does. All guards go,
  // so the first creature decides for the whole dwelling, and restocking replaces the old guards.
  four.Restock();
  EXPECT_EQ(four.guards.CountStacks(), 0);
  four.SetOwner(5);
  EXPECT_EQ(four.owner, 5);
}

TEST_F(GameTest, BoatRecordsAreAllocatedAndReused) {
  makeMap(8, false);
  const int first = g().CreateBoat(3, 4, 0, -1, true, 1);
  ASSERT_EQ(first, 0);
  // This reference points into the boats vector, so it may be used only until another CreateBoat
  // can make the vector grow.
  const boat& ship = g().boats[0];
  EXPECT_EQ(ship.inUse, 1);
  EXPECT_EQ(ship.index, 0);
  EXPECT_EQ(ship.boatKind, 1);
  EXPECT_EQ(ship.facing, 2);
  EXPECT_EQ(ship.owner, 255);
  EXPECT_EQ(ship.hero, -1);
  EXPECT_EQ(ship.placement.x, 3);
  EXPECT_TRUE(ship.placement.isPlaced);
  const mapCell& cell = *g().map.CellAt(3, 4, 0);
  EXPECT_EQ(cell.kind, kObjectBoat);
  // The cell's value holds the boat's index, here 0.
  EXPECT_EQ(cell.value, 0u);

  // Starts at 1 because boat 0 exists already, and i % 8 keeps the column on a map 8 wide.
  for (int i = 1; i < kMaxBoats; ++i) EXPECT_EQ(g().CreateBoat(i % 8, 0, 0, 2, true, 0), i);
  EXPECT_EQ(g().AllocBoat(), -1);
  EXPECT_EQ(g().CreateBoat(1, 1, 0, 0, true, 0), -1);
  g().boats[17].inUse = 0;
  // With the list full, a record no longer in use is the only place left, and it is found by its
  // mark. The list does not grow past its limit.
  EXPECT_EQ(g().AllocBoat(), 17);
  EXPECT_EQ(g().CreateBoat(5, 5, 0, 1, true, 3), 17);
  EXPECT_EQ(g().boats[17].owner, 1);
  EXPECT_EQ(g().boats.size(), static_cast<size_t>(kMaxBoats));
}

TEST_F(GameTest, RandomHeroesComeFromTheTownTypesClasses) {
  heroTraits saved[kHeroTraitCount];
  std::copy(std::begin(gHeroTraits), std::end(gHeroTraits), saved);
  // Gives each class eight heroes in a row, so an id shows its class: 48 to 55 are class 6 and 56
  // to 63 class 7.
  for (int id = 0; id < kHeroTraitCount; ++id) gHeroTraits[id].heroClass = id / 8;
  std::set<int> drawn;
  for (int seed = 1; seed <= 60; ++seed) {
    SeedRandom(seed);
    const int id = g().PickHeroForTownType(3, 0, 0);
    ASSERT_TRUE(IsValidHeroId(id));
    drawn.insert(id);
  }
  EXPECT_GE(*drawn.begin(), 48);  // classes 6 and 7
  EXPECT_LE(*drawn.rbegin(), 63);
  // One class has only eight heroes, so more than eight different ones prove that both classes
  // were drawn from.
  EXPECT_GT(drawn.size(), 8u);
  // Types outside 0-7 take classes 0 and 1; taken heroes and tavern
  // heroes are never drawn; none free gives -1.
  for (int id = 0; id < 16; ++id) g().heroOwner[id] = id == 9 ? kHeroFree : (id % 2 ? kHeroInTavern : 2);
  // Hero 9 is the only free one among ids 0 to 15, so the draw has a single possible result and
  // needs no seed.
  EXPECT_EQ(g().PickHeroForTownType(9, 0, 0), 9);
  EXPECT_EQ(g().PickHeroForTownType(-1, 0, 0), 9);
  g().heroOwner[9] = 4;
  EXPECT_EQ(g().PickHeroForTownType(0, 0, 0), -1);

  // A campaign's carried hero comes first when its place is free.
  gIsCampaignGame = true;
  g().campaign.scenarioRules[0][0].carryInBlock = 1;
  g().campaign.carryHeroCount[1] = 2;
  g().campaign.carryHeroes[1][1].id = 70;
  g().campaign.carryHeroes[1][1].experience = 1234;
  // The last argument counts carried heroes from 1, so 2 means carryHeroes[1][1]. That hero comes
  // with its experience and is given to player 5, whatever classes the town type would allow.
  EXPECT_EQ(g().PickHeroForTownType(0, 5, 2), 70);
  EXPECT_EQ(g().heroes[70].experience, 1234);
  EXPECT_EQ(g().heroOwner[70], 5);
  EXPECT_EQ(g().PickHeroForTownType(0, 5, 3), -1) << "only two carried, none free of classes 0-1";
  std::copy(std::begin(saved), std::end(saved), gHeroTraits.begin());
}

TEST_F(GameTest, NormalVictoryRule) {
  struct Case {
    uint8_t kind;
    int playing;
    int campaign;  // -1 none
    int scenario;
    uint8_t allowed;
  };
  const Case cases[] = {
      {0, 2, -1, 0, 1}, {4, 1, -1, 0, 0}, {10, 8, -1, 0, 1}, {0, 2, 5, 0, 0}, {4, 2, 3, 0, 0},
      {10, 2, 2, 1, 0}, {0, 2, 2, 0, 1},  {5, 1, -1, 0, 1},  {3, 2, -1, 0, 7},
  };
  for (const Case& c : cases) {
    g().header.victory.kind = c.kind;
    // The 7 is a marker that the rule itself does not produce. Where a case expects 7, as for kind
    // 3, the field must have been left alone.
    g().header.victory.allowNormalVictory = 7;
    // The first c.playing players are in the game and the rest are out.
    for (int i = 0; i < kPlayerCount; ++i) g().eliminated[i] = i < c.playing ? 0 : 1;
    gIsCampaignGame = c.campaign >= 0;
    g().campaign.campaignId = static_cast<int8_t>(c.campaign);
    g().campaign.scenarioIndex = static_cast<int8_t>(c.scenario);
    EXPECT_EQ(g().ResolveScenarioConditions(false), c.allowed) << int(c.kind) << " " << c.campaign;
    EXPECT_EQ(g().header.victory.allowNormalVictory, c.allowed);
  }
}

TEST_F(GameTest, MapDimensionsAreSetOncePerGame) {
  // Static because a member of a local class can't use an ordinary local variable. It is set to 0
  // again below for runs that repeat the test.
  static int freed = 0;
  freed = 0;
  struct freeCount : gameEvents {
    void FreePathFinderArrays() override { ++freed; }
  };
  // Static so that the pointer handed over here stays valid after the test returns.
  static freeCount events;
  SetGameEvents(&events);
  SetMapDimensions(72, 72);
  // The second size is ignored: 72 stays and the arrays are not freed again. Only PrepareNewGame
  // below opens the way for a new size.
  SetMapDimensions(36, 36);
  EXPECT_EQ(gMapWidth, 72);
  EXPECT_EQ(gMapHeight, 72);
  EXPECT_EQ(freed, 1);
  g().PrepareNewGame();
  SetMapDimensions(36, 36);
  EXPECT_EQ(gMapWidth, 36);
  EXPECT_EQ(freed, 2);
}

}  // namespace

// The spells that change the field, on a hidden battle: the shapes of fire
// walls and force fields, marking and removing obstacles, traps by level,
// mines and fire walls under stepping stacks, walls that end after two
// rounds, the line of fire past the walls and the earthquake's hits.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/spell_table.h"
#include "game/shell/random.h"
#include "tests/combat/bare_battle.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

constexpr int kRemoveObstacle = 64;

// Each test runs a battle with no screen against globally shared spell and creature tables, with
// numbers chosen so that damage can be worked out by hand. The constructor sets the tables and the
// destructor puts them back, so a test may overwrite an effect value without cleaning up after
// itself.
class FieldSpellsTest : public ::testing::Test {
 protected:
  FieldSpellsTest() {
    savedSpells_ = gSpellTraits;
    savedCreatures_ = gCreatureTraits;
    for (auto& traits : gSpellTraits) traits.level = 1;
    // Spells 11 and 13, the mine and the fire wall, both come to power x 10 + 5 at every level, so
    // a cast at power 2 deals 25 whatever level is being tested.
    for (const int spell : {11, 13}) {
      spellTraits& traits = gSpellTraits[static_cast<size_t>(spell)];
      traits.power = 10;
      for (int level = 0; level < kSpellSchoolLevels; ++level) traits.effect[level] = 5;
    }
    gCreatureTraits[1].flags = kStackLiving;
    gCreatureTraits[1].hitPoints = 10;
    battle.controllingSide = 0;
    // Traps are laid on random hexes, so a fixed seed keeps their places the same from run to run.
    SeedRandom(11);
  }
  ~FieldSpellsTest() override {
    gSpellTraits = savedSpells_;
    gCreatureTraits = savedCreatures_;
  }

  // Ten creatures of 10 hit points make 100 in all. A blow of 25 leaves 75, which is eight
  // creatures with the top one hurt, hence the counts of 8 in the tests below. The hit points are
  // set both on the creature and as the base value.
  combatStack& put(int side, int index, int hex) {
    combatStack& stack = bare.place(side, index, hex, 5, kStackLiving, side == 0);
    stack.count = stack.initialCount = 10;
    stack.creature.hitPoints = stack.baseHitPoints = 10;
    stack.damageOnTop = 0;
    return stack;
  }
  // Counts marked hexes, not obstacle entries, so a trap entry without its mark on the field would
  // show up as a difference.
  int laidWith(int32_t feature) const {
    int count = 0;
    for (const combatHex& cell : battle.hexes) count += (cell.features & feature) != 0;
    return count;
  }

  testing_support::bareBattle bare;
  // A reference into bare, so bare has to stay declared before it: members are initialised in
  // order of declaration.
  combatManager& battle = bare.manager();

 private:
  std::array<spellTraits, kSpellTraitCount> savedSpells_;
  std::array<creatureTraits, kCreatureCount> savedCreatures_;
};

// Rows are 17 hexes wide and every other one is shifted by half a hex, so a step up changes the
// number by a different amount on odd and even rows. From 95 in odd row 5, side 0 steps by -17 to
// 78 and side 1 by -18 to 77. From 76 in even row 4 the steps are -16 and -17. Levels 0 and 1 give
// two pieces, levels 2 and 3 give three.
TEST_F(FieldSpellsTest, TheShapesOfTheWalls) {
  struct Case {
    int side, level, hex;
    std::vector<int> fire;
  };
  const Case cases[] = {
      {1, 0, 95, {95, 77}},      // row 5, odd
      {1, 2, 95, {95, 77, 61}},
      {0, 1, 95, {95, 78}},
      {0, 0, 76, {76, 60}},      // row 4, even
      {1, 3, 76, {76, 59, 42}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " level " << c.level << " at " << c.hex);
    // CollectFireWallHexes takes no side argument; the lean of the wall follows controllingSide.
    battle.controllingSide = c.side;
    EXPECT_EQ(battle.CollectFireWallHexes(c.hex, c.level), c.fire);
  }
  // The last case leaves side 1 in control, yet the second piece is 78 and not 77: a force field
  // does not lean by side as a fire wall does. A piece the level does not have gives -1.
  EXPECT_EQ(battle.GetForceFieldHex(95, 1, 0), 95);
  EXPECT_EQ(battle.GetForceFieldHex(95, 1, 1), 78);
  EXPECT_EQ(battle.GetForceFieldHex(95, 1, 2), -1);
  EXPECT_EQ(battle.GetForceFieldHex(95, 2, 2), 61);
  EXPECT_EQ(battle.GetForceFieldHex(76, 2, 1), 60);
  // Cell offsets are written for an anchor on an even row. From odd row 5 an offset of one row up
  // lands one hex lower, 95 - 16 - 1 = 78, while two rows up needs no correction, 95 - 34 = 61.
  EXPECT_EQ(ObstacleCellHex(95, -16), 78);
  EXPECT_EQ(ObstacleCellHex(95, -34), 61);
  EXPECT_EQ(ObstacleCellHex(76, -16), 60);
}

TEST_F(FieldSpellsTest, AForceFieldIsMarkedAndRemovedKeepingItsEntry) {
  battle.hexes[78].features = 64;  // a bit beyond the features
  battle.RaiseForceField(95, 2, 0, false);
  ASSERT_EQ(battle.obstacles.size(), 1u);
  for (const int cell : {95, 78, 61}) {
    EXPECT_EQ(battle.hexes[cell].features & (kHexBlocked | kHexForceField), kHexBlocked | kHexForceField) << cell;
    EXPECT_EQ(battle.hexes[cell].obstacleIndex, 0) << cell;
  }
  EXPECT_TRUE(battle.hexes[95].features & kHexObstacleAnchor);
  EXPECT_EQ(battle.obstacles[0].roundsLeft, 2);
  EXPECT_EQ(battle.obstacles[0].expiryEffect, 61);
  // Removal clears the marks and the sprite but keeps the entry, because hexes refer to obstacles
  // by index and erasing one would shift those after it. Indices past the end or below zero are
  // ignored.
  battle.RemoveObstacle(0);
  battle.RemoveObstacle(1);
  battle.RemoveObstacle(-1);
  EXPECT_EQ(battle.obstacles.size(), 1u);
  EXPECT_EQ(battle.obstacles[0].sprite, nullptr);
  EXPECT_EQ(battle.hexes[95].features, 0);
  EXPECT_EQ(battle.hexes[61].features, 0);
  // Only the bits the obstacle set are taken off; the foreign bit put there at the start survives.
  EXPECT_EQ(battle.hexes[78].features, 64);
  EXPECT_EQ(battle.hexes[78].obstacleIndex, -1);
}

TEST_F(FieldSpellsTest, AnEntryIsInPlaceUntilRemoved) {
  obstacleEntry terrain;
  terrain.hex = 40;
  // AddObstacle returns the entry's index, which can still be read after removal; inPlace then
  // tells a removed entry from a standing one.
  const int entry = battle.AddObstacle(terrain, kHexBlocked);
  EXPECT_EQ(battle.obstacles[static_cast<size_t>(entry)].inPlace, 1);
  battle.RemoveObstacle(entry);
  EXPECT_EQ(battle.obstacles[static_cast<size_t>(entry)].inPlace, 0);
  EXPECT_FALSE(battle.hexes[40].features & kHexObstacleAnchor);
}

TEST_F(FieldSpellsTest, WallsAreAimedWhereEveryPieceIsFree) {
  EXPECT_TRUE(battle.IsValidSpellTarget(12, 1, 95, 0, true, false));
  // At level 1 the force field needs 95 and 78, so a stack on its second cell is enough to refuse
  // the whole target.
  put(1, 0, 78);
  EXPECT_FALSE(battle.IsValidSpellTarget(12, 1, 95, 0, true, false)) << "a stack on the upper cell";
  battle.controllingSide = 1;
  EXPECT_TRUE(battle.IsValidSpellTarget(13, 1, 95, 1, true, false)) << "side 1's wall goes to 77";
  battle.hexes[61].features = kHexQuicksand;
  // A level 1 wall ends at 77, so the trap on 61 matters only from level 2, where the third piece
  // would land on it.
  EXPECT_TRUE(battle.IsValidSpellTarget(13, 1, 95, 1, true, false));
  EXPECT_FALSE(battle.IsValidSpellTarget(13, 2, 95, 1, true, false)) << "the third piece on a trap";
}

TEST_F(FieldSpellsTest, RemoveObstacleByLevel) {
  obstacleEntry terrain;
  terrain.hex = 40;
  battle.AddObstacle(terrain, kHexBlocked);
  battle.LightFireWall(95, 2, 0, 0, false);
  battle.RaiseForceField(100, 0, 0, false);
  struct Case {
    int hex;
    bool byLevel[4];
  };
  // Plain terrain can be removed at any level, a fire wall from level 2 and a force field at level
  // 3 only.
  const Case cases[] = {{40, {true, true, true, true}}, {95, {false, false, true, true}}, {100, {false, false, false, true}}};
  for (const Case& c : cases) {
    for (int level = 0; level < 4; ++level) {
      EXPECT_EQ(battle.IsValidSpellTarget(kRemoveObstacle, level, c.hex, 0, true, false), c.byLevel[level])
          << c.hex << " at " << level;
    }
  }
  battle.CastRemoveObstacle(40);
  EXPECT_EQ(battle.hexes[40].features, 0);
  // The pieces of a fire wall are removed one at a time, unlike a force field, whose cells share
  // one entry and go together.
  battle.CastRemoveObstacle(95);
  EXPECT_EQ(battle.hexes[95].features, 0);
  EXPECT_NE(battle.hexes[78].features & kHexFireWall, 0) << "the other piece stays";
}

TEST_F(FieldSpellsTest, TrapsByLevelOnFreeHexes) {
  const int expected[] = {4, 4, 6, 8};
  for (int level = 0; level < 4; ++level) {
    // Both the marks and the entries are cleared, so that each level starts on an empty field and
    // obstacles[0] is a trap of that level.
    for (combatHex& cell : battle.hexes) cell.features = 0;
    battle.obstacles.clear();
    battle.LayTraps(11, 2, level, 0, false);
    EXPECT_EQ(laidWith(kHexLandMine), expected[level]) << level;
    EXPECT_EQ(battle.obstacles.size(), static_cast<size_t>(expected[level]));
    EXPECT_EQ(battle.obstacles[0].damage, 25) << "2 x 10 + 5";
    EXPECT_EQ(battle.obstacles[0].revealed, 0);
  }
  // Three free hexes: a stack and a corpse take none of them.
  battle.obstacles.clear();
  for (combatHex& cell : battle.hexes) cell.features = kHexBlocked;
  for (const int hex : {20, 21, 22, 23, 24}) battle.hexes[hex].features = 0;
  put(1, 0, 23);
  battle.hexes[24].AddCorpse(1, 1, 255);
  battle.nativeTerrainSide[1] = 1;
  // Level 3 asks for eight traps but only three hexes can take one, so laying has to stop when the
  // room runs out.
  battle.LayTraps(10, 2, 3, 0, false);
  EXPECT_EQ(laidWith(kHexQuicksand), 3);
  for (const int hex : {20, 21, 22}) EXPECT_TRUE(battle.hexes[hex].features & kHexQuicksand) << hex;
  EXPECT_EQ(battle.obstacles[0].revealed, 1) << "the enemy stands on its native ground";
}

TEST_F(FieldSpellsTest, AMineGoesOffUnderTheOtherSideOnlyWhileHidden) {
  battle.LayTraps(11, 2, 0, 0, false);
  const int hex = battle.obstacles[0].hex;
  combatStack& own = put(0, 0, 59);
  combatStack& enemy = put(1, 0, 110);
  // The hex passed in decides which mine is meant, not the place where the stack stands, so
  // neither stack has to be moved.
  EXPECT_FALSE(battle.TriggerLandMine(own, hex, true));
  EXPECT_EQ(own.count, 10);
  battle.obstacles[0].revealed = 1;
  EXPECT_FALSE(battle.TriggerLandMine(enemy, hex, true)) << "revealed";
  battle.obstacles[0].revealed = 0;
  EXPECT_TRUE(battle.TriggerLandMine(enemy, hex, true));
  EXPECT_EQ(enemy.count, 8) << "25 damage";
  EXPECT_EQ(battle.hexes[hex].features & kHexLandMine, 0) << "the mine is gone";
  // The same hex does nothing a second time, since the mine was used up by going off.
  EXPECT_FALSE(battle.TriggerLandMine(enemy, hex, true));
  // The last creature dies on the next one.
  const int next = battle.obstacles[1].hex;
  enemy.count = 1;
  // The blow far exceeds what the last creature has left; the count must stop at 0 and not go
  // below.
  EXPECT_TRUE(battle.TriggerLandMine(enemy, next, true));
  EXPECT_EQ(enemy.count, 0);
}

TEST_F(FieldSpellsTest, FireBurnsBothSidesAndWallsEndAfterTwoRounds) {
  battle.LightFireWall(95, 2, 0, 0, false);
  battle.RaiseForceField(40, 0, 0, false);
  combatStack& own = put(0, 0, 59);
  combatStack& enemy = put(1, 0, 110);
  // Fire burns its owner's stacks too and is not used up: 95 is still alight in the next round.
  // Hex 96 lies beside the wall and burns nobody.
  EXPECT_TRUE(battle.TriggerFireWall(own, 95, false));
  EXPECT_TRUE(battle.TriggerFireWall(enemy, 78, false));
  EXPECT_FALSE(battle.TriggerFireWall(enemy, 96, false));
  EXPECT_EQ(own.count, 8);
  EXPECT_EQ(enemy.count, 8);
  battle.StartNewRound();
  EXPECT_TRUE(battle.hexes[95].features & kHexFireWall);
  EXPECT_TRUE(battle.hexes[40].features & kHexForceField);
  battle.StartNewRound();
  EXPECT_EQ(battle.hexes[95].features, 0);
  EXPECT_EQ(battle.hexes[78].features, 0);
  EXPECT_EQ(battle.hexes[40].features, 0);
  EXPECT_EQ(battle.hexes[23].features, 0);
}

TEST_F(FieldSpellsTest, TheLineOfFirePastTheWalls) {
  // One wall hex for each row except row 5, whose gap is the gate and is ruled by gateState
  // instead of a blocked mark.
  for (const int wall : {12, 29, 45, 62, 78, 112, 130, 147, 165, 182}) battle.hexes[wall].features |= kHexBlocked;
  battle.gateState = kGateRaised;
  struct Case {
    int fort, from, to, gate;
    bool fallen, clear;
    const char* what;
  };
  // Shots from 93 to 98 run along row 5 through the gate, and those from 40 to 47 along row 2
  // across the section at 45. The shot to 43 stops short of the wall.
  const Case cases[] = {
      {0, 40, 47, kGateRaised, false, true, "no fort"},
      {1, 40, 40, kGateRaised, false, true, "the same hex"},
      {1, 93, 98, kGateRaised, false, false, "through the raised gate"},
      {1, 93, 98, 1, false, true, "through the lowered gate"},
      {1, 40, 47, kGateRaised, false, false, "through a standing section"},
      {1, 40, 47, kGateRaised, true, true, "through a fallen section"},
      {1, 40, 43, kGateRaised, false, true, "in front of the wall"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    battle.fortLevel = c.fort;
    battle.gateState = c.gate;
    // Set anew for every case, so a fallen section does not carry over to the next one.
    battle.hexes[45].features = c.fallen ? 0 : kHexBlocked;
    EXPECT_EQ(battle.IsLineOfFireClear(c.from, c.to), c.clear);
  }
  // The wall hex itself counts as inside. Hex 44 in front of it is neither inside the walls nor
  // outside the moat, so the two tests are not opposites.
  EXPECT_TRUE(IsHexInsideWalls(45));
  EXPECT_FALSE(IsHexInsideWalls(44));
  EXPECT_TRUE(IsHexOutsideMoat(43));
  EXPECT_FALSE(IsHexOutsideMoat(44));
}

TEST_F(FieldSpellsTest, TheEarthquakeDealsNoMoreHitsThanThePiecesTake) {
  gSpellTraits[14].effect[2] = 10;
  battle.fortLevel = 1;
  battle.wallHitPoints[6] = 2;  // target 1
  battle.wallHitPoints[8] = 1;  // target 2
  const uint64_t drawsBefore = RandomDrawCount();
  battle.CastEarthquake(2);
  // Ten hits are on offer but the pieces can take only 2 + 1 = 3, so at most one random draw is
  // spent on each hit dealt.
  EXPECT_LE(RandomDrawCount() - drawsBefore, 3u) << "it stops once no piece can take a hit";
  EXPECT_EQ(battle.wallHitPoints[6], 0);
  EXPECT_EQ(battle.wallHitPoints[8], 0);
  battle.wallHitPoints[10] = 5;  // target 4
  gSpellTraits[14].effect[0] = 2;
  // The first two pieces are already down, so both hits go to the piece at index 10: 5 - 2 = 3.
  battle.CastEarthquake(0);
  EXPECT_EQ(battle.wallHitPoints[10], 3) << "a hidden battle deals the hits at once";
}

}  // namespace

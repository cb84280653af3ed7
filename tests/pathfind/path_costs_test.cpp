// The cost of one step: terrain rows by pathfinding level, roads, the
// army's native terrain, flying and water walking, and the diagonal rule
// that keeps the last points of a day usable.
#include "tests/pathfind/path_fixture.h"

#include <gtest/gtest.h>

namespace {

using path_testing::PathFinderTest;

// Rows of the terrain cost table. At pathfinding level 0 a straight step off sand costs 150, off
// grass 100 and off swamp 175.
constexpr int kSand = 1;
constexpr int kGrass = 2;
constexpr int kSwamp = 4;
constexpr int kWater = 8;
// Stands for a fly level, water-walk level or native terrain that is absent. 0 would not do, since
// fly level 0 has a price of its own, 140.
constexpr int kNone = -1;

// One call of GetTerrainMoveCost and its result. nextRoad belongs to the cell stepped onto,
// terrain and road to the cell left; road 0 is none, and odd directions are diagonal.
struct costCase {
  const char* what;
  int terrain;
  int road;
  int nextRoad;
  int direction;
  int movementLeft;
  int pathfindingLevel;
  int flyLevel;
  int waterWalkLevel;
  int nativeTerrain;
  bool standable;
  int expected;
};

// Diagonals are truncated: 175 * 1.4142135 gives 247. Off sand the diagonal is 212 and the
// straight step 150, so 220 points pay 212, 180 points pay 150, and 149 points, too few even for
// the straight step, are quoted 212 again.
constexpr costCase kCases[] = {
    {"grass straight", kGrass, 0, 0, 0, 1000, 0, kNone, kNone, kNone, true, 100},
    {"grass diagonal", kGrass, 0, 0, 1, 1000, 0, kNone, kNone, kNone, true, 141},
    {"swamp straight", kSwamp, 0, 0, 2, 1000, 0, kNone, kNone, kNone, true, 175},
    {"swamp diagonal", kSwamp, 0, 0, 3, 1000, 0, kNone, kNone, kNone, true, 247},
    {"swamp straight, level 2", kSwamp, 0, 0, 4, 1000, 2, kNone, kNone, kNone, true, 125},
    {"sand diagonal, 180 left", kSand, 0, 0, 5, 180, 0, kNone, kNone, kNone, true, 150},
    {"sand diagonal, 220 left", kSand, 0, 0, 5, 220, 0, kNone, kNone, kNone, true, 212},
    {"sand diagonal, 149 left", kSand, 0, 0, 7, 149, 0, kNone, kNone, kNone, true, 212},
    {"cobblestone to road, level 0", kSand, 3, 1, 0, 1000, 0, kNone, kNone, kNone, true, 50},
    {"cobblestone to road, level 1", kSwamp, 3, 2, 0, 1000, 1, kNone, kNone, kNone, true, 50},
    {"cobblestone to road, level 3", kGrass, 3, 3, 0, 1000, 3, kNone, kNone, kNone, true, 50},
    {"dirt road to road", kGrass, 1, 1, 0, 1000, 0, kNone, kNone, kNone, true, 75},
    {"gravel road to road", kGrass, 2, 1, 0, 1000, 0, kNone, kNone, kNone, true, 65},
    {"road to roadless sand", kSand, 3, 0, 0, 1000, 0, kNone, kNone, kNone, true, 150},
    {"native swamp, level 0", kSwamp, 0, 0, 0, 1000, 0, kNone, kNone, kSwamp, true, 100},
    {"native swamp, level 3", kSwamp, 0, 0, 0, 1000, 3, kNone, kNone, kSwamp, true, 100},
    {"no native terrain", kSwamp, 0, 0, 0, 1000, 0, kNone, kNone, kNone, true, 175},
    {"flying off water, level 0", kWater, 0, 0, 0, 1000, 0, 0, kNone, kNone, false, 140},
    {"flying off water, level 1", kWater, 0, 0, 0, 1000, 0, 1, kNone, kNone, false, 140},
    {"flying off water, level 2", kWater, 0, 0, 0, 1000, 0, 2, kNone, kNone, false, 120},
    {"flying off water, level 3", kWater, 0, 0, 0, 1000, 0, 3, kNone, kNone, false, 100},
    {"flying off unstandable grass", kGrass, 0, 0, 0, 1000, 0, 0, kNone, kNone, false, 140},
    {"flying off standable swamp", kSwamp, 0, 0, 0, 1000, 0, 0, kNone, kNone, true, 140},
    {"flying off standable grass", kGrass, 0, 0, 0, 1000, 0, 2, kNone, kNone, true, 100},
    {"water walking, level 2", kWater, 0, 0, 0, 1000, 0, kNone, 2, kNone, true, 120},
};

TEST_F(PathFinderTest, OneStepCostsItsRowAndRule) {
  for (const costCase& c : kCases) {
    SCOPED_TRACE(c.what);
    mapCell from;
    from.terrain = c.terrain;
    from.road = static_cast<uint8_t>(c.road);
    // The flag lets walking compete with flying: standable grass costs 100 at fly level 2 rather
    // than 120, while unstandable grass takes the flying price, 140 at level 0.
    from.SetFlag(kCellStandable, c.standable);
    EXPECT_EQ(GetTerrainMoveCost(from, c.direction, c.movementLeft, c.pathfindingLevel, c.nextRoad, c.flyLevel,
                                 c.waterWalkLevel, c.nativeTerrain),
              c.expected);
  }
}

TEST_F(PathFinderTest, CellCostUsesTheCellsOwnRoadAndTerrain) {
  mapCell swamp;
  swamp.terrain = kSwamp;
  // Its own terrain is its native one.
  EXPECT_EQ(GetCellMoveCost(swamp, 1000, 0, kNone, kNone), 100);
  // No next cell is passed, so the cell's road counts for both ends of the step: road 3 gives 50.
  swamp.road = 3;
  EXPECT_EQ(GetCellMoveCost(swamp, 1000, 0, kNone, kNone), 50);
}

TEST_F(PathFinderTest, HeroStepCostTakesArtifactsOffInABoat) {
  grassMap(6);
  cell(2, 2).terrain = kSwamp;
  hero& h = heroAt(2, 2);
  const mapPoint position = mapPoint::Pack(2, 2, 0);
  EXPECT_EQ(GetHeroStepCost(h, position, 2, 1000), 175);
  h.doll[0].id = 72;  // flying: level 3 wherever it is worn
  EXPECT_EQ(GetHeroStepCost(h, position, 2, 1000), 100);
  EXPECT_EQ(GetHeroStepCost(h, position, 3, 1000), 141);
  // The artifact is still worn and only the boat flag changes, yet the price goes back from 100 to
  // the walking 175.
  h.flags |= kHeroInBoat;
  EXPECT_EQ(GetHeroStepCost(h, position, 2, 1000), 175);
}

}  // namespace

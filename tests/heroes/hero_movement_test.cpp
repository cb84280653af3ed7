// A hero's movement points for a day on land and at sea, the bar frames of
// the hero lists, whether it may stop on its cell, and whether its points
// cover the next step as the path finder costs it.
#include "game/heroes/hero_record.h"
#include "game/state/map_cell.h"
#include "tests/heroes/heroes_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

using namespace heroes_testing;

namespace {

// Checks the movement points a hero gets for a day, the bar frames that show its points, and
// whether it may stand on a cell or pay for the next step. The fixture fills the movement tables
// and bonuses with known values, so a total tells which parts went into it. A helper resets a hero
// and gives it an army; tests then add skills, artifacts, flags, mines or towns and ask the hero
// again. The step test puts a recorder in the path finder's place.
class HeroMovementTest : public HeroGameTest {
 protected:
  void SetUp() override {
    HeroGameTest::SetUp();
    makeMap(36, false);
    // Makes the speed readable from the result: 1040 is speed 4 and 1200 is speed 20.
    for (int speed = 0; speed <= 20; ++speed) gLandMovementBySpeed[speed] = 1000 + 10 * speed;
    const int sea[] = {1500, 1600, 1700, 1900};
    std::copy(std::begin(sea), std::end(sea), gSeaMovementBySkill);
    gArtifact70LandBonus = 600;
    gArtifact98LandBonus = 300;
    gArtifact71SeaBonus = 450;
    gVisitMovementBonus = 400;
    gSeaObjectBonus = 500;
    // Creatures 0-13 move at speeds 3-16; the war machines at 4.
    for (int creature = 0; creature < 14; ++creature) gCreatureTraits[static_cast<size_t>(creature)].speed = 3 + creature;
    for (int creature = 118; creature < 122; ++creature) gCreatureTraits[static_cast<size_t>(creature)].speed = 4;
  }

  // Hero id (its specialty is the table's) with an army of those creatures.
  hero& make(int id, std::vector<int> creatures) {
    hero& h = g().heroes[id];
    // Starts from an empty record, so flags, artifacts and skills of the previous case are gone.
    h = hero();
    h.id = id;
    h.level = 1;
    for (size_t slot = 0; slot < creatures.size(); ++slot) h.army.Add(creatures[slot], 5, static_cast<int>(slot));
    return h;
  }
};

TEST_F(HeroMovementTest, LandMovementFollowsTheSlowestCreature) {
  struct Case {
    const char* name;
    int id;
    std::vector<int> creatures;
    // The speed expected after the specialist's bonus: creatures 2 and 5 have speeds 5 and 8, and
    // hero 1 lifts creature 2 to 6, still the slowest.
    int slowest;
  };
  // Hero 1's specialty is creature 2 (its upgrade is 3); hero 6's is
  // creature 119, which has no upgrade; hero 9's is a spell.
  const Case cases[] = {
      {"slowest speed 4", 9, {5, 1, 7}, 4},
      {"an empty army moves as speed 20", 9, {}, 20},
      {"the specialist's creature counts one faster", 1, {2, 5}, 6},
      {"and so does its upgrade", 1, {3, 9}, 7},
      {"other creatures do not", 1, {4, 2}, 6},
      {"a war-machine specialist's own creature", 6, {119, 5}, 5},
      {"a creature of another specialist", 9, {2, 5}, 5},
  };
  for (const Case& c : cases) {
    hero& h = make(c.id, c.creatures);
    EXPECT_EQ(h.GetMaxMovementPoints(false), gLandMovementBySpeed[c.slowest]) << c.name;
  }
}

TEST_F(HeroMovementTest, SpeedsOutsideTheTableAreHeldToIt) {
  // 35 and -6 lie outside the table's 0 to 20, so the speed has to be held before it is used as an
  // index.
  gCreatureTraits[40].speed = 35;
  gCreatureTraits[41].speed = -6;
  EXPECT_EQ(make(9, {40}).GetMaxMovementPoints(false), gLandMovementBySpeed[20]) << "fast creatures move as 20";
  EXPECT_EQ(make(9, {40, 41}).GetMaxMovementPoints(false), gLandMovementBySpeed[0]) << "and slow ones as 0";
}

TEST_F(HeroMovementTest, LandBonuses) {
  hero& h = make(9, {1});  // speed 4: 1040
  h.AddSecondarySkill(2, 3);
  EXPECT_EQ(h.GetMaxMovementPoints(false), static_cast<int>(std::trunc(1040.0L * h.GetLandMovementFactor())));
  // 1.3f is slightly below 1.3, so the product falls just short of 1352 and truncation makes it
  // 1351; rounding would give a different total.
  EXPECT_EQ(h.GetMaxMovementPoints(false), 1351) << "1040 x 1.3f truncated";
  h.doll[0].id = 70;
  h.doll[1].id = 98;
  h.flags |= kHeroVisitMovementBonus;
  // The bonuses are added after the skill's factor; multiplied along with the base they would come
  // to more.
  EXPECT_EQ(h.GetMaxMovementPoints(false), 1351 + 600 + 300 + 400);
  h.flags |= kHeroUnlimitedMovement;
  // This flag replaces the whole sum, at sea as well as on land.
  EXPECT_EQ(h.GetMaxMovementPoints(false), 1000000);
  EXPECT_EQ(h.GetMaxMovementPoints(true), 1000000);
}

TEST_F(HeroMovementTest, ComputerPlayersOnHardDifficultiesMoveFurther) {
  struct Case {
    const char* name;
    int owner;
    bool human;
    int personality;
    int difficulty;
    int bonus;
  };
  const Case cases[] = {
      {"temperament 2, difficulty 3", 2, false, 2, 3, 125},
      {"temperament 1, difficulty 4", 2, false, 1, 4, 75},
      {"difficulty 2", 2, false, 2, 2, 0},
      {"a human player", 2, true, 2, 4, 0},
      {"player 5", 5, false, 2, 3, 125},
      {"player 6", 6, false, 2, 3, 0},
      {"player 7", 7, false, 2, 4, 0},
      {"no owner", -1, false, 2, 4, 0},
  };
  for (const Case& c : cases) {
    hero& h = make(9, {});
    h.owner = static_cast<int8_t>(c.owner);
    g().setup.difficulty = static_cast<uint8_t>(c.difficulty);
    if (c.owner >= 0) {
      g().players[c.owner].human = c.human;
      g().players[c.owner].personality = c.personality;
    }
    // The empty army gives 1200, so the first case makes 1325, and 1625 at sea.
    EXPECT_EQ(h.GetMaxMovementPoints(false), gLandMovementBySpeed[20] + c.bonus) << c.name;
    EXPECT_EQ(h.GetMaxMovementPoints(true), gSeaMovementBySkill[0] + c.bonus) << c.name << " at sea";
  }
}

TEST_F(HeroMovementTest, SeaMovement) {
  hero& h = make(9, {1});
  h.owner = 3;
  g().players[3].human = 1;
  EXPECT_EQ(h.GetMaxMovementPoints(true), 1500);
  h.AddSecondarySkill(5, 2);
  EXPECT_EQ(h.GetMaxMovementPoints(true), 1700);

  // Two lighthouses of the owner count; one of another player and a mine
  // of the owner do not.
  for (auto [owner, resource] : {std::pair{3, 100}, {3, 100}, {4, 100}, {3, 2}}) {
    mine& m = g().mines.emplace_back();
    m.owner = static_cast<int8_t>(owner);
    m.resource = static_cast<uint8_t>(resource);
  }
  EXPECT_EQ(h.GetMaxMovementPoints(true), 1700 + 2 * 500);
  // Every shipyard town of type 0, whoever owns it.
  for (auto [type, built] : {std::pair{0, true}, {0, true}, {1, true}, {0, false}}) {
    town& t = g().towns.emplace_back();
    t.type = static_cast<uint8_t>(type);
    t.owner = 6;
    if (built) t.builtBuildings |= BuildingBit(17);
  }
  // Two lighthouses and two shipyards make the four. Owner 6 does not stop the towns from counting
  // for player 3.
  EXPECT_EQ(h.GetMaxMovementPoints(true), 1700 + 4 * 500);
  h.doll[4].id = 123;
  h.doll[5].id = 71;
  // Artifact 123 adds the same amount as a lighthouse and artifact 71 its own 450, for a total of
  // 4650.
  EXPECT_EQ(h.GetMaxMovementPoints(true), 1700 + 5 * 500 + 450);
  EXPECT_EQ(h.GetMaxMovementPoints(false), gLandMovementBySpeed[4]) << "none of it helps on land";

  h.flags |= kHeroInBoat;
  // GetMaxMovementNow picks the sea or the land figure by the boat flag.
  EXPECT_EQ(h.GetMaxMovementNow(), h.GetMaxMovementPoints(true));
  h.flags &= ~kHeroInBoat;
  EXPECT_EQ(h.GetMaxMovementNow(), h.GetMaxMovementPoints(false));
}

TEST_F(HeroMovementTest, TheSeaSpecialistGainsByLevel) {
  // Hero 3's specialty is skill 5: level x the unskilled amount / 20.
  hero& h = make(3, {});
  h.level = 7;
  EXPECT_EQ(h.GetSeaMovementBonus(), 1500) << "not without the skill";
  h.AddSecondarySkill(5, 1);
  // 7 x 1500 / 20 is 525, worked from the unskilled 1500 and not from the 1600 of the skill, so
  // the total is 2125.
  EXPECT_EQ(h.GetSeaMovementBonus(), 1600 + 7 * 1500 / 20);
  EXPECT_EQ(make(9, {}).GetSeaMovementBonus(), 1500);
}

TEST(HeroBars, MovementAndSpellPointFrames) {
  struct Case {
    int value, frame;
  };
  // Up to frame 23 a frame stands for 100 points, rounded down; 24 begins at 2500 and 25 at 2800,
  // and points below zero show as 0.
  const Case movement[] = {{-5, 0},    {0, 0},     {99, 0},    {100, 1},   {2299, 22}, {2300, 23},
                           {2499, 23}, {2500, 24}, {2799, 24}, {2800, 25}, {90000, 25}};
  for (const Case& c : movement) {
    hero h;
    h.movementLeft = c.value;
    EXPECT_EQ(h.GetMovementBarFrame(), c.frame) << c.value;
  }
  // Here 5 points make a frame and a started five counts, so 1 already shows frame 1 and 6 shows
  // frame 2. Frames 24 and 25 begin at 145 and 170.
  const Case points[] = {{0, 0},    {1, 1},     {5, 1},    {6, 2},   {115, 23},
                         {116, 23}, {144, 23}, {145, 24}, {169, 24}, {170, 25}, {999, 25}};
  for (const Case& c : points) {
    hero h;
    h.spellPoints = static_cast<int16_t>(c.value);
    EXPECT_EQ(h.GetSpellPointBarFrame(), c.frame) << c.value;
  }
}

TEST_F(HeroMovementTest, StandableCells) {
  struct Case {
    const char* name;
    int terrain;
    bool standable;
    int kind;
    bool entrance;
    bool inBoat;
    bool expected;
  };
  // A cell needs to be standable, of the right ground for foot or boat, and free of a listed kind.
  // A listed kind counts where the cell is its entrance, so the last case passes.
  const Case cases[] = {
      {"plain grass", 2, true, 0, false, false, true},
      {"not standable", 2, false, 0, false, false, false},
      {"water on foot", 8, true, 0, false, false, false},
      {"water in a boat", 8, true, 0, false, true, true},
      {"land in a boat", 2, true, 0, false, true, false},
      {"a hero (34)", 2, true, 34, true, false, false},
      {"a town (98) is not listed", 2, true, 98, true, false, true},
      {"a monster (54)", 2, true, 54, true, false, false},
      {"kind 70 of the range 65-77", 2, true, 70, true, false, false},
      {"kind 228", 2, true, 228, true, false, false},
      {"kind 78 is not listed", 2, true, 78, true, false, true},
      {"a listed kind without its entrance here", 2, true, 54, false, false, true},
  };
  hero& h = make(9, {});
  h.placement.x = 4;
  h.placement.y = 6;
  h.placement.level = 0;
  for (const Case& c : cases) {
    mapCell& cell = *g().map.CellAt(4, 6, 0);
    cell.terrain = c.terrain;
    cell.SetFlag(kCellStandable, c.standable);
    cell.kind = c.kind;
    cell.SetFlag(kCellEntrance, c.entrance);
    h.flags = c.inBoat ? kHeroInBoat : 0;
    EXPECT_EQ(h.IsOnStandableCell(), c.expected) << c.name;
  }
  // x and y of -1 with level 15 mark a hero off the map; the position has to be tested before its
  // cell is looked up.
  h.placement.x = -1;
  h.placement.y = -1;
  h.placement.level = 15;
  EXPECT_FALSE(h.IsOnStandableCell()) << "off the map";
  EXPECT_EQ(h.GetSpecialGroundKind(), 0) << "off the map";
}

TEST_F(HeroMovementTest, SpecialGroundOfTheHerosCell) {
  hero& h = make(9, {});
  h.placement.x = 3;
  h.placement.y = 3;
  h.placement.level = 0;
  mapCell& cell = *g().map.CellAt(3, 3, 0);
  // First the hero's answer is held against the cell's own, then against the fixed 33 for a
  // garrison entrance of subtype 1.
  EXPECT_EQ(h.GetSpecialGroundKind(), cell.GetSpecialGroundKind());
  cell.kind = kObjectGarrison;
  cell.subtype = 1;
  cell.SetFlag(kCellEntrance, true);
  EXPECT_EQ(h.GetSpecialGroundKind(), 33);
}

// What the path finder's cost was asked with.
struct CostQuery {
  const mapCell* cell = nullptr;
  int movementLeft = 0, pathfinding = 0, fly = 0, waterWalk = 0;
};
// Kept outside the test because the local struct that fills it cannot use the test's local
// variables.
CostQuery gCostQuery;
int gStepCost = 0;

TEST_F(HeroMovementTest, AStepNeedsThePointsThePathFinderAsks) {
  hero& h = make(9, {});
  h.placement.x = 5;
  h.placement.y = 7;
  h.placement.level = 0;
  h.movementLeft = 150;
  h.flyLevel = 2;
  h.waterWalkLevel = 1;
  h.AddSecondarySkill(0, 2);
  EXPECT_FALSE(h.HasMovementForStep()) << "without the path finder no step is known to be affordable";

  struct CostingEvents : LoggedGameEvents {
    std::optional<int> CellMoveCost(const mapCell& cell, int left, int pathfinding, int fly, int waterWalk) override {
      gCostQuery = {&cell, left, pathfinding, fly, waterWalk};
      return gStepCost;
    }
  } costing;
  SetGameEvents(&costing);
  struct Case {
    int cost;
    bool inBoat;
    bool expected;
  };
  // The hero has 150 points: a cost of 150 is still affordable and 151 is not.
  for (const Case& c : {Case{100, false, true}, Case{150, false, true}, Case{151, false, false},
                        Case{150, true, true}}) {
    gStepCost = c.cost;
    h.flags = c.inBoat ? kHeroInBoat : 0;
    EXPECT_EQ(h.HasMovementForStep(), c.expected) << c.cost;
    EXPECT_EQ(gCostQuery.cell, g().map.CellAt(5, 7, 0));
    EXPECT_EQ(gCostQuery.movementLeft, 150);
    EXPECT_EQ(gCostQuery.pathfinding, 2);
    EXPECT_EQ(gCostQuery.fly, c.inBoat ? -1 : 2) << "a hero in a boat neither flies nor walks on water";
    EXPECT_EQ(gCostQuery.waterWalk, c.inBoat ? -1 : 1);
  }
  // Off the map the map's first cell stands in, as the adventure map's
  // cell look-up has it.
  h.placement.x = -1;
  h.placement.y = -1;
  h.placement.level = 15;
  // Called for the query it leaves behind; the result does not matter here.
  h.HasMovementForStep();
  EXPECT_EQ(gCostQuery.cell, g().map.CellAt(0, 0, 0));
  // The recorder is a local object, so the game must let go of it before the test ends.
  SetGameEvents(nullptr);
}

}  // namespace

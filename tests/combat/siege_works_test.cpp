// The battlefield's works as a battle opens: the siege of each kind of
// town and fort (walls, hit points, moat, mines, obstacles before the
// wall, towers), the surround battle and the boats' water; obstacles over
// many seeds; the drawbridge going down and up; the wall penalty.
#include "game/combat/combat_manager.h"
#include "game/combat/siege_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/text_tables.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/state/army_group.h"
#include "game/town/town_record.h"
#include "tests/combat/bare_battle.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace {

// These numbers index both `wallHitPoints` and the second dimension of `gSiegePieces`, so a
// piece's live value and its table value are compared under the same number.
constexpr int kWallSectionPieces[] = {6, 8, 10, 12};
// One moat hex for each of the eleven rows, top to bottom. With 17 hexes to a row, 95 is row 5,
// column 10, the hex under the drawbridge.
constexpr int kMoatHexes[] = {11, 28, 44, 61, 77, 95, 111, 129, 146, 164, 181};

// Runs whole battles through `SetupBattle` and `Open` on one manager, one town and two small
// armies. `screen` is declared first, so it is built before the battle and destroyed after it.
class SiegeWorksTest : public ::testing::Test {
 protected:
  testing_support::ScreenHarness screen;

  SiegeWorksTest() {
    // The copies are taken before the loaders and the quick combat setting change these globals,
    // so that the destructor can put back what earlier tests saw.
    savedPreferences_ = gPreferences;
    savedCreatures_ = gCreatureTraits;
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    LoadCreatureTraits();
    LoadSpellTraits();
    // This must stay an EXPECT: the ASSERT macros return from the function they stand in, which
    // GoogleTest does not support in a constructor.
    EXPECT_TRUE(LoadWallsTable());
    gPathFinder = &finder;
    gPreferences.quickCombat = 1;
    armies[0].Add(0, 10, 0);
    armies[1].Add(2, 10, 0);
  }
  ~SiegeWorksTest() override {
    // The destructor's body runs before the members are destroyed, so the global pointers are
    // cleared while `battle` and `finder` still exist and never dangle.
    gCombatManager = nullptr;
    gPathFinder = nullptr;
    gPreferences = savedPreferences_;
    gCreatureTraits = savedCreatures_;
  }

  // Opens a hidden siege of a town of the type at the fort level (0 none).
  void openSiege(int townType, int fortLevel, bool surround = false, hero* defender = nullptr) {
    besieged.type = static_cast<int8_t>(townType);
    // Plain assignment drops the fort bit of an earlier call. Then only the bit of the wanted
    // level is added, not those below it: level 3 sets `kBuildingFort + 2` alone, level 0 sets
    // none.
    besieged.standingBuildings = BuildingBit(kBuildingBasicHall);
    if (fortLevel > 0) besieged.standingBuildings |= BuildingBit(kBuildingFort + fortLevel - 1);
    gCombatManager = &battle;
    battle.SetupBattle(mapPoint::Pack(4, 6, 0), nullptr, &armies[0], -1, &besieged, defender, &armies[1], 4, 6,
                       surround);
    battle.Open(-1);
  }

  // Looks at one hex per row, the wall's own, so obstacles elsewhere do not count. A full wall
  // gives `kBattleRows`, because the gate's hex is flagged as well.
  int blockedWallHexes() const {
    int count = 0;
    for (int hex : gWallHexByRow) count += (battle.hexes[hex].features & kHexBlocked) ? 1 : 0;
    return count;
  }

  int siegePieceHitPoints(int townType, int piece) const { return gSiegePieces[townType][piece].text.hitPoints; }

  pathFinder finder;
  combatManager battle;
  town besieged;
  armyGroup armies[2];

 private:
  preferences savedPreferences_;
  decltype(gCreatureTraits) savedCreatures_;
};

TEST_F(SiegeWorksTest, EachTownTypeAndFortLevelRaisesItsWorks) {
  struct siegeCase {
    int townType;
    int fortLevel;
    bool moat;
    bool outerMoat;
    int towers;
  };
  // Types 0 and 7 gain a moat from level 2, type 7 with a second line. Types 2 and 6 report none,
  // even though type 2's mines lie on the moat hexes. Level 1 has no towers, level 2 has one and
  // level 3 has three.
  const siegeCase cases[] = {
      {0, 1, false, false, 0}, {0, 2, true, false, 1}, {0, 3, true, false, 3}, {2, 1, false, false, 0},
      {2, 2, false, false, 1}, {2, 3, false, false, 3}, {6, 2, false, false, 1}, {6, 3, false, false, 3},
      {7, 1, false, false, 0}, {7, 2, true, true, 1},   {7, 3, true, true, 3},
  };
  for (const siegeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "town type " << c.townType << ", fort level " << c.fortLevel);
    openSiege(c.townType, c.fortLevel);
    EXPECT_EQ(battle.fortLevel, c.fortLevel);
    EXPECT_EQ(blockedWallHexes(), kBattleRows) << "the gate's hex too";
    EXPECT_EQ(battle.hasMoat != 0, c.moat);
    EXPECT_EQ(battle.hasOuterMoat != 0, c.outerMoat);
    for (int tower = 0; tower < kArrowTowers; ++tower) {
      // Towers are manned from index 0 upwards, and the unmanned ones hold creature type -1. At
      // level 2 only tower 0 has the town's creature.
      EXPECT_EQ(battle.towers[tower].creatureType, tower < c.towers ? gTowerSetups[c.townType].creature : -1) << tower;
    }
    EXPECT_EQ(battle.Drawn().archers[0].x, c.towers ? gTowerSetups[c.townType].keep[0] : 0);
    for (int piece : kWallSectionPieces) {
      const int table = siegePieceHitPoints(c.townType, piece);
      // Only level 3 adds a point to the table's value, and the picture state leaves it out. A
      // section with 2 in the table would have 3 hit points there but picture state 2.
      EXPECT_EQ(battle.wallHitPoints[piece], table + (c.fortLevel == 3 ? 1 : 0)) << piece;
      EXPECT_EQ(battle.wallPictureState[piece], table) << "the castle's sections look whole, piece " << piece;
    }
    // The covers have one hit point at every level, including level 1, where no tower is manned.
    for (int cover : {kPieceKeepCover, kPieceLowerTowerCover, kPieceUpperTowerCover}) {
      EXPECT_EQ(battle.wallHitPoints[cover], 1);
    }
    // Mines lie only in the moat of a citadel or castle of type 2; other
    // obstacles only before the walls of type 6.
    int mines = 0;
    for (const obstacleEntry& entry : battle.obstacles) {
      // The flag on the entry's hex tells the two sorts of obstacle apart, since mines and terrain
      // obstacles share one list.
      if (battle.hexes[entry.hex].features & kHexLandMine) {
        ++mines;
        // Side 1 is the defender. Its mines start unrevealed, unlike terrain obstacles, which have
        // owner 255 and are revealed from the start.
        EXPECT_EQ(entry.ownerSide, 1);
        EXPECT_EQ(entry.revealed, 0);
        EXPECT_GT(entry.damage, 0);
        EXPECT_EQ(entry.expiryEffect, 59);
        EXPECT_NE(entry.hex, 95) << "no mine under the bridge";
        EXPECT_NE(std::find(std::begin(kMoatHexes), std::end(kMoatHexes), entry.hex), std::end(kMoatHexes));
      } else {
        EXPECT_EQ(c.townType, 6);
        // In the gate's row the limit is counted from hex 93 instead of the gate at 96. There
        // anchor plus width must stay below 91, so an obstacle two hexes wide can have its anchor
        // at 88 at most.
        const int wall = gWallHexByRow[RowOfHex(entry.hex)] == 96 ? 93 : gWallHexByRow[RowOfHex(entry.hex)];
        EXPECT_LT(entry.hex + entry.kind->width, wall - 2) << "two hexes before the wall, anchor " << int{entry.hex};
      }
    }
    // Ten mines are the eleven moat hexes less hex 95.
    EXPECT_EQ(mines, c.townType == 2 && c.fortLevel >= 2 ? 10 : 0);
    if (c.townType == 6 && c.fortLevel >= 2) {
      EXPECT_FALSE(battle.obstacles.empty());
    }
    if (c.townType == 0) {
      EXPECT_TRUE(battle.obstacles.empty()) << "no terrain obstacles in other sieges";
    }
    EXPECT_EQ(battle.largeObstacleIndex, -1);
    int row = -1;
    // Hexes 94 and 10 lie one to the left of 95 and 11, so they belong to the outer line only. The
    // same call must refuse them for a town with a single moat.
    EXPECT_EQ(battle.IsHexInMoat(94, &row), c.outerMoat) << "the outer line under the raised bridge";
    EXPECT_EQ(battle.IsHexInMoat(10, &row), c.outerMoat);
    EXPECT_EQ(battle.IsHexInMoat(11, &row), c.moat);
    battle.Close();
  }
}

TEST_F(SiegeWorksTest, TheMoatsMinesTakeTheDefendersPowerAndSchool) {
  // Without a hero the mines are as strong as spell 11 at power 3 and level 0. The expected value
  // is asked for while the battle is still open.
  openSiege(2, 2);
  ASSERT_FALSE(battle.obstacles.empty());
  const int withoutHero = battle.obstacles.front().damage;
  EXPECT_EQ(withoutHero, battle.GetSpellDamage(11, 3, 0, nullptr, nullptr, nullptr, false));
  battle.Close();
  hero defender;
  defender.owner = -1;
  // Power 9 replaces the default 3, and the school level now comes from the hero, so both
  // arguments of the expected damage follow from `defender`.
  defender.primarySkills[2] = 9;
  openSiege(2, 2, false, &defender);
  ASSERT_FALSE(battle.obstacles.empty());
  const int level = defender.GetBestSchoolLevel(GetSpellTraits(11)->schools, false);
  EXPECT_EQ(battle.obstacles.front().damage, battle.GetSpellDamage(11, 9, level, nullptr, nullptr, nullptr, false));
  // Comparing with `GetSpellDamage` alone would also pass if power made no difference there. This
  // line shows that the hero really strengthens the mines.
  EXPECT_GT(battle.obstacles.front().damage, withoutHero);
  battle.Close();
}

TEST_F(SiegeWorksTest, TheSurroundBattleIsEmptyEvenInASiege) {
  // Type 6 at level 3 has both walls and obstacles in an ordinary siege, so finding neither here
  // must come from the surround flag.
  openSiege(6, 3, true);
  EXPECT_EQ(blockedWallHexes(), 0);
  EXPECT_TRUE(battle.obstacles.empty());
  battle.Close();
}

TEST_F(SiegeWorksTest, TwoBoatsBlockTheWaterBetweenThem) {
  hero sailors[2];
  for (hero& sailor : sailors) {
    // Both heroes are in boats and no town is passed, and the battle's terrain comes out as the
    // ship's.
    sailor.flags |= kHeroInBoat;
    sailor.owner = -1;
  }
  gCombatManager = &battle;
  battle.SetupBattle(mapPoint::Pack(4, 6, 0), &sailors[0], &armies[0], -1, nullptr, &sailors[1], &armies[1], 4, 6,
                     false);
  battle.Open(-1);
  EXPECT_EQ(battle.terrain, kBattleTerrainShip);
  int blocked = 0;
  for (const combatHex& cell : battle.hexes) blocked += (cell.features & kHexBlocked) ? 1 : 0;
  // The count and the loop below work together: every listed hex is blocked, and no more hexes are
  // blocked than the list is long, so nothing else on the field is.
  EXPECT_EQ(blocked, kShipBattleWaterHexes);
  for (int16_t hex : gShipBattleWaterHexes) EXPECT_TRUE(battle.hexes[hex].features & kHexBlocked) << hex;
  EXPECT_TRUE(battle.obstacles.empty());
  battle.Close();
}

// --- Obstacles over many seeds ---

TEST(ObstaclesOverSeeds, StayOffTheEdgesApartAndWithinTheirBudget) {
  testing_support::bareBattle bare;
  combatManager& battle = bare.manager();
  int largeOnes = 0;
  constexpr int kSeeds = 1200;
  for (int seed = 0; seed < kSeeds; ++seed) {
    // Terrain cycles through 0 to 7, which gives each of the eight 150 of the 1200 seeds.
    const int terrain = seed % 8;
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", terrain " << terrain);
    // One manager serves all seeds, so geometry and obstacle list are renewed before each layout.
    // Leftovers would show up as overlaps.
    battle.SetupHexGeometry();
    battle.obstacles.clear();
    battle.terrain = terrain;
    // The budget is not exposed, so the test draws it itself and then seeds again. This holds only
    // while `SetupBattlefield` makes the same draw first; a new draw ahead of it would break the
    // budget check below.
    SeedRandom(seed);
    const int budget = RandomInRange(5, 12);
    SeedRandom(seed);
    battle.SetupBattlefield();
    int largeHexes = 0;
    std::set<int> largeCells;
    if (battle.largeObstacleIndex >= 0) {
      ++largeOnes;
      const largeObstacle& large = gLargeObstacles[battle.largeObstacleIndex];
      EXPECT_TRUE(large.terrainMask & (1u << terrain));
      // The hex list ends at its first negative entry or at `kMaxHexes`. The bound is tested
      // first, so a full list is not read past its end.
      for (; largeHexes < largeObstacle::kMaxHexes && large.hexes[largeHexes] >= 0; ++largeHexes) {
        largeCells.insert(large.hexes[largeHexes]);
      }
    }
    std::map<int, int> covered;
    std::set<const obstacleKind*> kinds;
    int placed = 0;
    for (const obstacleEntry& entry : battle.obstacles) {
      ASSERT_NE(entry.kind, nullptr);
      EXPECT_TRUE(kinds.insert(entry.kind).second) << "each kind once";
      EXPECT_TRUE(entry.kind->terrainMask & (1u << terrain));
      EXPECT_NE(ColumnOfHex(entry.hex), 0);
      EXPECT_GE(RowOfHex(entry.hex), entry.kind->minimumRow);
      EXPECT_EQ(entry.ownerSide, 255);
      EXPECT_EQ(entry.revealed, 1);
      for (int k = 0; k < entry.kind->cellCount; ++k) {
        const int cell = ObstacleCellHex(entry.hex, entry.kind->offsets[k]);
        ASSERT_TRUE(IsValidHex(cell));
        // Columns run from 0 to 16, so cells within 3 to 13 leave three free columns on either
        // side for the armies.
        EXPECT_GE(ColumnOfHex(cell), 3) << cell;
        EXPECT_LE(ColumnOfHex(cell), 13) << cell;
        // A missing map entry starts at 0, so the first cover makes it 1 and a second one fails
        // the check.
        EXPECT_EQ(++covered[cell], 1) << "overlap at " << cell;
        EXPECT_EQ(largeCells.count(cell), 0u) << "on the large obstacle at " << cell;
        EXPECT_TRUE(battle.hexes[cell].features & kHexBlocked);
      }
      EXPECT_TRUE(battle.hexes[entry.hex].features & kHexObstacleAnchor);
      placed += entry.kind->cellCount;
    }
    // The large obstacle uses up half its hexes, rounded down: with a budget of 9 and 7 large
    // hexes, 9 - 3 = 6 remain.
    const int allowed = budget - largeHexes / 2;
    if (!battle.obstacles.empty()) {
      // The last kind may overshoot. With 6 allowed, 8 cells placed and a last kind of 3, placing
      // it began at 5, which is below 6 and passes; beginning at 6 would fail.
      EXPECT_LT(placed - battle.obstacles.back().kind->cellCount, allowed) << "the last kind started within";
    }
    if (HasFailure()) break;
  }
  // For 1200 seeds the bounds are 360 and 600, wide enough that a change in the order of draws
  // need not upset them.
  EXPECT_GE(largeOnes, kSeeds * 30 / 100);
  EXPECT_LE(largeOnes, kSeeds * 50 / 100) << "about 40 in 100 (some terrains have none)";
}

TEST(ObstaclesOverSeeds, SpecialGroundsChooseTheirOwnKinds) {
  testing_support::bareBattle bare;
  combatManager& battle = bare.manager();
  const struct {
    // A pointer to member lets one loop set a different flag on each pass. All three flags are
    // cleared first, so exactly one ground is in force at a time.
    uint8_t combatManager::*flag;
    uint32_t mask;
  } grounds[] = {{&combatManager::beachBattle, kTerrainMaskBeach},
                 {&combatManager::magicGround, kTerrainMaskMagic},
                 {&combatManager::cursedGround, kTerrainMaskCursed}};
  for (const auto& ground : grounds) {
    for (int seed = 0; seed < 40; ++seed) {
      battle.SetupHexGeometry();
      battle.obstacles.clear();
      battle.beachBattle = battle.magicGround = battle.cursedGround = 0;
      battle.*ground.flag = 1;
      SeedRandom(seed);
      battle.SetupBattlefield();
      for (const obstacleEntry& entry : battle.obstacles) EXPECT_TRUE(entry.kind->terrainMask & ground.mask);
    }
  }
}

TEST(ObstaclesOverSeeds, TheTallestKindKeepsItsCellsOnTheGridAndBadKindsAreRefused) {
  testing_support::bareBattle bare;
  combatManager& battle = bare.manager();
  // Kind 33 reaches four rows up from its anchor.
  int placed = 0;
  for (int seed = 0; seed < 50; ++seed) {
    battle.SetupHexGeometry();
    battle.obstacles.clear();
    SeedRandom(seed);
    // A refused placement adds no entry, so `back()` would be wrong after it. The count of 50
    // below still demands that no seed is refused.
    if (!battle.PlaceObstacle(33)) continue;
    ++placed;
    const obstacleEntry& entry = battle.obstacles.back();
    // From row 5 a reach of four rows ends at row 1, still on the field.
    EXPECT_GE(RowOfHex(entry.hex), 5);
    for (int k = 0; k < entry.kind->cellCount; ++k) EXPECT_TRUE(IsValidHex(ObstacleCellHex(entry.hex, entry.kind->offsets[k])));
  }
  EXPECT_EQ(placed, 50);
  // These are the values just outside the valid range, which runs from 0 to `kObstacleKinds - 1`.
  EXPECT_FALSE(battle.PlaceObstacle(-1));
  EXPECT_FALSE(battle.PlaceObstacle(kObstacleKinds));
}

// --- The drawbridge ---

class DrawbridgeTest : public ::testing::Test {
 protected:
  // No siege is opened here: the fields that the bridge and wall rules read are set by hand, with
  // the gate raised, the defender in control and every wall section standing.
  DrawbridgeTest() {
    gPreferences.quickCombat = 1;
    battle().fortLevel = 3;
    battle().town = &besieged;
    battle().gateState = kGateRaised;
    battle().hasMoat = 1;
    battle().controllingSide = 1;
    for (int hex : gWallHexByRow) battle().hexes[hex].features |= kHexBlocked;
  }
  ~DrawbridgeTest() override { gPreferences = saved_; }
  combatManager& battle() { return bare.manager(); }

  // Members are initialized in order of declaration and before the constructor's body, so this
  // copy is taken before `bare` is built and before quick combat is switched on.
  preferences saved_ = gPreferences;
  testing_support::bareBattle bare;
  town besieged;
};

TEST_F(DrawbridgeTest, TheDefenderOnTheBridgesHexesLowersIt) {
  combatStack& defender = bare.place(1, 0, 100, 5, 0, false);
  combatStack& attacker = bare.place(0, 0, 40, 5, 0, true);
  combatStack& wide = bare.place(1, 1, 150, 5, kStackTwoHex, false);
  for (int hex : {94, 95, 96}) {
    // The hex argument is where the stack would go, not where it stands: the defender stays on 100
    // throughout.
    EXPECT_TRUE(battle().MustLowerDrawbridgeFor(defender, hex)) << hex;
    EXPECT_FALSE(battle().MustLowerDrawbridgeFor(attacker, hex)) << hex;
  }
  EXPECT_FALSE(battle().MustLowerDrawbridgeFor(defender, 97));
  EXPECT_TRUE(battle().MustLowerDrawbridgeFor(wide, 97)) << "its second cell on 96 (facing left)";
  // At 93 the wide stack's second cell is 92, so neither cell touches 94 to 96.
  EXPECT_FALSE(battle().MustLowerDrawbridgeFor(wide, 93));
  battle().gateState = 0;
  EXPECT_FALSE(battle().MustLowerDrawbridgeFor(defender, 95)) << "a destroyed gate has no bridge";
  battle().gateState = kGateRaised;
  battle().fortLevel = 0;
  EXPECT_FALSE(battle().MustLowerDrawbridgeFor(defender, 95));
}

TEST_F(DrawbridgeTest, HiddenItGoesDownAndUpAtOnceAndRisesOnlyWhenClear) {
  battle().LowerDrawbridge();
  EXPECT_EQ(battle().gateState, 1);
  EXPECT_FALSE(battle().IsHexInMoat(95, nullptr)) << "the lowered bridge covers the moat";
  combatStack& defender = bare.place(1, 0, 96, 5, 0, false);
  battle().RaiseDrawbridgeIfClear();
  EXPECT_EQ(battle().gateState, 1) << "a stack on the gate";
  battle().RemoveStackFromHexes(defender);
  battle().hexes[95].corpseCount = 1;
  battle().RaiseDrawbridgeIfClear();
  EXPECT_EQ(battle().gateState, 1) << "a corpse on the bridge";
  battle().hexes[95].corpseCount = 0;
  // The corpse stays on 94 for the second half of the test, where the same corpse does hold the
  // bridge down.
  battle().hexes[94].corpseCount = 1;
  battle().RaiseDrawbridgeIfClear();
  EXPECT_EQ(battle().gateState, kGateRaised) << "hex 94 counts only for the town with two moat lines";
  EXPECT_TRUE(battle().IsHexInMoat(95, nullptr));

  // From here the town has two moat lines. The type and the moat flag are changed together, as an
  // opened siege of type 7 has them.
  besieged.type = 7;
  battle().hasOuterMoat = 1;
  EXPECT_TRUE(battle().IsHexInMoat(94, nullptr));
  battle().LowerDrawbridge();
  EXPECT_FALSE(battle().IsHexInMoat(94, nullptr)) << "hex 94 is moat only while raised";
  battle().RaiseDrawbridgeIfClear();
  EXPECT_EQ(battle().gateState, 1) << "the corpse on 94 holds it";
  battle().hexes[94].corpseCount = 0;
  battle().RaiseDrawbridgeIfClear();
  EXPECT_EQ(battle().gateState, kGateRaised);

  battle().gateState = 0;
  battle().RaiseDrawbridgeIfClear();
  EXPECT_EQ(battle().gateState, 0) << "a destroyed gate stays down";
  // Lowering, unlike raising, still acts on state 0 and sets 1. The refusal for a destroyed gate
  // is in `MustLowerDrawbridgeFor`.
  battle().LowerDrawbridge();
  EXPECT_EQ(battle().gateState, 1);
}

TEST_F(DrawbridgeTest, TheDefenderMayPlanAWalkThroughTheRaisedGate) {
  // The fixture has set the blocked flag on 96, yet the defender may pass. For the gate's hex the
  // answer depends on the gate's state and the side in control, not on the flag alone.
  EXPECT_FALSE(battle().IsHexBlocked(95));
  EXPECT_FALSE(battle().IsHexBlocked(96));
  // A corpse on 94 closes the way here although the town has one moat line, whereas it does not
  // stop the bridge from rising.
  battle().hexes[94].corpseCount = 1;
  EXPECT_TRUE(battle().IsHexBlocked(95));
  EXPECT_TRUE(battle().IsHexBlocked(96));
  battle().hexes[94].corpseCount = 0;
  battle().controllingSide = 0;
  EXPECT_TRUE(battle().IsHexBlocked(96)) << "the attacker's turn";
  battle().gateState = 0;
  EXPECT_FALSE(battle().IsHexBlocked(96)) << "a destroyed gate is open to all";
}

// --- The wall penalty ---

TEST_F(DrawbridgeTest, AShotAcrossAStandingSectionLosesStrength) {
  hero shooterHero;
  battle().heroes[0] = &shooterHero;
  // All three hexes are in row 1: the shooter on 19, the targets on 31 and 25. The wall's hex
  // there is 29, so only the first target is behind it.
  const int outside = HexFromColumnRow(2, 1);
  const int behindSection = HexFromColumnRow(14, 1);
  EXPECT_TRUE(battle().HasWallPenalty(0, outside, behindSection));
  EXPECT_FALSE(battle().HasWallPenalty(1, behindSection, outside)) << "from inside the walls";
  EXPECT_FALSE(battle().HasWallPenalty(0, outside, HexFromColumnRow(8, 1))) << "a target outside";
  battle().hexes[29].features &= ~kHexBlocked;
  EXPECT_FALSE(battle().HasWallPenalty(0, outside, behindSection)) << "across a fallen section";
  // The section is put back so that the artifact alone can explain the missing penalty.
  battle().hexes[29].features |= kHexBlocked;
  shooterHero.doll[1].id = 91;
  EXPECT_FALSE(battle().HasWallPenalty(0, outside, behindSection)) << "with the artifact against penalties";
  // The manager belongs to the fixture and outlives the local hero, so the pointer is taken out
  // before `shooterHero` is destroyed.
  battle().heroes[0] = nullptr;
}

// The line of fire looked up for every pair agrees with the plain walk of
// n x 17 sub-steps, with every section standing, with some fallen, and with
// the gate raised or lowered.
bool walkedLineIsClear(const combatManager& battle, int from, int to) {
  if (from == to) return true;
  const int dc = ColumnOfHex(to) - ColumnOfHex(from);
  const int dr = RowOfHex(to) - RowOfHex(from);
  double stepColumn = 0, stepRow = 0;
  int steps = 0;
  // The longer axis moves one hex per step and the other a fraction. Neither division can be by
  // zero: the hexes differ, so the longer distance is at least 1. From 19 to 31 it takes 12 steps,
  // or 204 sub-steps.
  if (std::abs(dc) > std::abs(dr)) {
    stepColumn = dc > 0 ? 1 : -1;
    stepRow = static_cast<double>(dr) / std::abs(dc);
    steps = std::abs(dc);
  } else {
    stepRow = dr > 0 ? 1 : -1;
    stepColumn = static_cast<double>(dc) / std::abs(dr);
    steps = std::abs(dr);
  }
  stepColumn /= 17;
  stepRow /= 17;
  double column = ColumnOfHex(from);
  double row = RowOfHex(from);
  for (int k = 0; k < steps * 17; ++k) {
    column += stepColumn;
    row += stepRow;
    // Casting cuts the fraction off: after 169 of those sub-steps the column is about 11.94, which
    // still counts as column 11, hex 28.
    const int hex = static_cast<int>(row) * 17 + static_cast<int>(column);
    if (!IsValidHex(hex)) continue;
    // The gate is judged by its state alone. The `continue` skips the flag test below, which would
    // otherwise stop shots through a lowered bridge.
    if (hex == 96) {
      if (battle.gateState == kGateRaised) return false;
      continue;
    }
    if (gWallHexByRow[RowOfHex(hex)] == hex && (battle.hexes[hex].features & kHexBlocked)) return false;
  }
  return true;
}

TEST_F(DrawbridgeTest, TheLineOfFireOverEveryPairAgreesWithItsWalk) {
  // The changes add up: state 1 fells the sections on 29 and 130, and state 2 lowers the bridge
  // with those sections still down.
  for (int state = 0; state < 3; ++state) {
    SCOPED_TRACE(state);
    if (state == 1) {
      battle().hexes[29].features &= ~kHexBlocked;
      battle().hexes[130].features &= ~kHexBlocked;
    }
    if (state == 2) battle().gateState = 1;
    int blocked = 0;
    for (int from = 0; from < kBattleHexes; ++from) {
      for (int to = 0; to < kBattleHexes; ++to) {
        const bool clear = battle().IsLineOfFireClear(from, to);
        ASSERT_EQ(clear, walkedLineIsClear(battle(), from, to)) << from << " to " << to;
        blocked += clear ? 0 : 1;
      }
    }
    // Guards against agreement without content, such as both sides calling every line clear.
    EXPECT_GT(blocked, 1000);
  }
}

}  // namespace

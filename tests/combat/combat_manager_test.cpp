// The combat manager's battle set-up: the seed, the fort and moat, the
// battlefield's terrain and background, the army layout with war machines,
// the defending hero's town bonuses, the placement phase, writing the
// armies back, adding stacks, and Open and Close of a hidden and a shown
// battle giving back every resource they took.
#include "game/combat/combat_manager.h"
#include "game/heroes/hero_record.h"
#include "game/resources/resource_manager.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/state/army_group.h"
#include "game/state/map_cell.h"
#include "game/town/town_record.h"
#include "game/ui/mouse_manager.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// Id of the first of two neighbouring creature types; armyOf also uses the next one, so slots 0, 1
// and 2 hold types 6, 7 and 6.
constexpr int kCreature = 6;
constexpr int kArtifactBallista = 4;
constexpr int kArtifactAmmoCart = 5;
constexpr int kArtifactFirstAidTent = 6;

// An army of n stacks of two creatures taking turns, 10, 11, 12, ...
armyGroup armyOf(int stacks) {
  // Each count is 10 plus the slot, so a stack found later on the field or back in the army can be
  // traced to its slot by its count alone, as slot 2 is by 12.
  armyGroup army;
  for (int slot = 0; slot < stacks; ++slot) army.Add(kCreature + slot % 2, 10 + slot, slot);
  return army;
}

// Gives each test a fresh manager, published through gCombatManager while the test runs, and puts
// the global preferences back afterwards, since the placement test changes quickCombat.
class CombatManagerTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so battle already holds a manager when its
  // address goes into the global.
  CombatManagerTest() {
    savedPreferences_ = gPreferences;
    gCombatManager = battle.get();
  }
  // This body runs before the members are destroyed, so the global is cleared while the manager
  // still exists and never points at a freed one.
  ~CombatManagerTest() override {
    gCombatManager = nullptr;
    gPreferences = savedPreferences_;
  }

  // Hexes of a side's stacks in stack order. It goes by stackCount, so war machines would be
  // listed after the army's own stacks; the formation test's heroes carry none.
  std::vector<int> hexesOf(int side) const {
    std::vector<int> hexes;
    for (int i = 0; i < battle->stackCount[side]; ++i) hexes.push_back(battle->stacks[side][i].hex);
    return hexes;
  }

  std::unique_ptr<combatManager> battle = std::make_unique<combatManager>();

 private:
  preferences savedPreferences_;
};

// The seed is a linear mix of the coordinates: for (10, 20) it is 10 * 110291 + 20 * 167801 +
// 81569 = 1102910 + 3356020 + 81569 = 4540499. At (0, 0) only the constant remains.
TEST_F(CombatManagerTest, TheBattleSeedComesFromItsPlace) {
  EXPECT_EQ(combatManager::BattleSeed(10, 20), 4540499u);
  EXPECT_EQ(combatManager::BattleSeed(0, 0), 81569u);
  // Wrapping in 32 bits.
  EXPECT_EQ(combatManager::BattleSeed(1000, 1000), static_cast<uint32_t>(1000u * 110291u + 1000u * 167801u + 81569u));
  armyGroup a = armyOf(1);
  armyGroup d = armyOf(1);
  battle->SetupBattle(mapPoint::Pack(10, 20, 0), nullptr, &a, -1, nullptr, nullptr, &d, 10, 20, false);
  EXPECT_EQ(LastRandomSeed(), 4540499);
  // This draw moves the generator on, so the same number after the second set-up shows that
  // SetupBattle seeds again instead of carrying on with the old sequence.
  const int first = RandomInRange(1, 1000000);
  battle->SetupBattle(mapPoint::Pack(10, 20, 0), nullptr, &a, -1, nullptr, nullptr, &d, 10, 20, false);
  EXPECT_EQ(RandomInRange(1, 1000000), first);
  // With no hero and no town on either side, both owners are -1 and neither side counts as human.
  EXPECT_EQ(battle->owner[0], -1);
  EXPECT_EQ(battle->owner[1], -1);
  EXPECT_FALSE(battle->isHuman[0] || battle->isHuman[1]);
  EXPECT_EQ(battle->askBeforeFleeing, 1);
}

// Buildings 7, 8 and 9 give fort levels 1, 2 and 3, and the lowest number standing decides. The
// moat needs more than level 1 and depends on the town type: types 2 and 6 have none in these
// rows, while type 7 at level 3 has the outer one too.
TEST_F(CombatManagerTest, FortLevelAndMoat) {
  struct Case {
    int type;
    std::vector<int> standing;
    int fort;
    bool moat;
    bool outerMoat;
  };
  const Case cases[] = {
      {0, {}, 0, false, false},
      {0, {7, 8, 9}, 1, false, false},  // 7 is tested first
      {0, {8, 9}, 2, true, false},
      {0, {9}, 3, true, false},
      {2, {9}, 3, false, false},
      {6, {8}, 2, false, false},
      {7, {9}, 3, true, true},
      {7, {7}, 1, false, false},
  };
  armyGroup a = armyOf(1);
  armyGroup d = armyOf(1);
  for (const Case& c : cases) {
    town t;
    t.type = static_cast<uint8_t>(c.type);
    for (int building : c.standing) t.standingBuildings |= BuildingBit(building);
    battle->SetupBattle(mapPoint::Pack(3, 3, 0), nullptr, &a, -1, &t, nullptr, &d, 3, 3, false);
    SCOPED_TRACE(c.type);
    EXPECT_EQ(battle->fortLevel, c.fort);
    EXPECT_EQ(battle->hasMoat != 0, c.moat);
    EXPECT_EQ(battle->hasOuterMoat != 0, c.outerMoat);
    // The gate starts in state 3 in every row, also in the first, where there is no fort at all.
    EXPECT_EQ(battle->gateState, 3);
    EXPECT_EQ(battle->town, &t);
    // In a town battle the terrain follows the town type through the table, not the map cell.
    EXPECT_EQ(battle->terrain, gTownNativeTerrain[c.type]);
  }
  // A set-up without a town must reset what the last row left: the level goes from 1 back to 0,
  // and the town pointer, which still held the address of a loop-local town, becomes null.
  battle->SetupBattle(mapPoint::Pack(3, 3, 0), nullptr, &a, -1, nullptr, nullptr, &d, 3, 3, false);
  EXPECT_EQ(battle->fortLevel, 0);
  EXPECT_EQ(battle->town, nullptr);
}

// Walks through the order in which terrain and background are decided. State is set by hand on the
// manager instead of through SetupBattle, so whatever one step sets has to be undone before the
// next, unless the next is meant to override it.
TEST_F(CombatManagerTest, TerrainAndBackground) {
  mapCell cell;
  cell.terrain = 3;
  battle->battleCell = &cell;
  battle->battlePosition = mapPoint::Pack(5, 5, 0);
  // Terrain is chosen first because the background on open ground depends on it. Later steps call
  // ChooseBackground alone when only the picture is in question.
  auto choose = [&] {
    battle->ChooseBattleTerrain();
    battle->ChooseBackground();
    return battle->backgroundName;
  };
  choose();
  EXPECT_EQ(battle->terrain, 3);
  // Underground, whatever the cell.
  battle->battlePosition = mapPoint::Pack(5, 5, 1);
  // The third argument of Pack is the level. Level 1 overrides the cell's terrain, which is still
  // 3 here.
  EXPECT_EQ(choose(), "CmBkSub.pcx");
  EXPECT_EQ(battle->terrain, kBattleTerrainUnderground);
  battle->battlePosition = mapPoint::Pack(5, 5, 0);
  // A shore cell.
  cell.flags = kCellCoast;
  EXPECT_EQ(choose(), "CmBkBch.pcx");
  EXPECT_TRUE(battle->beachBattle);
  EXPECT_EQ(battle->terrain, kBattleTerrainShore);
  // A ship at its entrance: one side aboard fights on its deck.
  cell.flags = kCellEntrance;
  // The ship needs both the entrance flag and kind 85. Assigning the flags replaces the coast flag
  // of the step before, so the shore rule cannot answer instead.
  cell.kind = 85;
  EXPECT_EQ(choose(), "CmBkDeck.pcx");
  EXPECT_EQ(battle->terrain, kBattleTerrainShip);
  cell.kind = 0;
  cell.flags = 0;
  // Both heroes aboard boats: between two boats.
  hero a;
  hero d;
  // One hero aboard gives the deck picture, the same as the ship cell; only when both carry the
  // flag does the picture with two boats appear.
  a.flags |= kHeroInBoat;
  battle->heroes[0] = &a;
  battle->heroes[1] = &d;
  EXPECT_EQ(choose(), "CmBkDeck.pcx");
  d.flags |= kHeroInBoat;
  EXPECT_EQ(choose(), "CmBkBoat.pcx");
  battle->heroes[0] = battle->heroes[1] = nullptr;
  // The grounds come before the boats, the fort before everything.
  choose();
  battle->magicGround = 1;
  battle->ChooseBackground();
  EXPECT_EQ(battle->backgroundName, "CmBkMag.pcx");
  // Cleared so that the cursed ground is seen alone. The cursed flag then stays set through the
  // siege loop below, which shows that a fort wins over it.
  battle->magicGround = 0;
  battle->cursedGround = 1;
  battle->ChooseBackground();
  EXPECT_EQ(battle->backgroundName, "CmBkCur.pcx");
  const char* const sieges[] = {"SgCsBack.pcx", "SgRmBack.pcx", "SgTwBack.pcx", "SgInBack.pcx",
                                "SgNcBack.pcx", "SgDnBack.pcx", "SgStBack.pcx", "SgFrBack.pcx"};
  town t;
  battle->town = &t;
  // The level is set directly because SetupBattle, which would work it out from the buildings, is
  // not run here.
  battle->fortLevel = 1;
  for (int type = 0; type < kTownTypes; ++type) {
    t.type = static_cast<uint8_t>(type);
    battle->ChooseBackground();
    EXPECT_EQ(battle->backgroundName, sieges[type]);
  }
  // Choosing a picture also marks the background for redrawing and leaves its index at -1.
  EXPECT_EQ(battle->backgroundDirty, 1);
  EXPECT_EQ(battle->backgroundIndex, -1);
  // Open ground: the terrain and the site's look.
  const char* const open[8][3] = {
      {"CmBkDrDd.pcx", "CmBkDrMt.pcx", "CmBkDrTr.pcx"}, {"CmBkDes.pcx", "CmBkDes.pcx", "CmBkDes.pcx"},
      {"CmBkGrTr.pcx", "CmBkGrMt.pcx", "CmBkGrTr.pcx"}, {"CmBkSnTr.pcx", "CmBkSnMt.pcx", "CmBkSnTr.pcx"},
      {"CmBkSwmp.pcx", "CmBkSwmp.pcx", "CmBkSwmp.pcx"}, {"CmBkRgh.pcx", "CmBkRgh.pcx", "CmBkRgh.pcx"},
      {"CmBkSub.pcx", "CmBkSub.pcx", "CmBkSub.pcx"},    {"CmBkLava.pcx", "CmBkLava.pcx", "CmBkLava.pcx"}};
  // Checks the name table without any battle state. Only terrain 0 has three different pictures;
  // terrains 2 and 3 differ only in variant 1, and the others show one picture for all variants.
  for (int terrain = 0; terrain < 8; ++terrain) {
    for (int variant = 0; variant < 3; ++variant) {
      EXPECT_STREQ(TerrainBackgroundName(terrain, variant), open[terrain][variant]) << terrain << " " << variant;
    }
  }
}

// Places armies of one to seven stacks for both sides, human or computer, lined up or surrounding.
// The spread and tight rows hold positions within column, not hexes: four spread stacks use
// positions 0, 2, 4 and 6, which for side 0 are hexes 1, 69, 103 and 171.
TEST_F(CombatManagerTest, ArmiesStandByFormation) {
  const std::vector<int> spread[7] = {{3},          {1, 5},          {1, 3, 5},          {0, 2, 4, 6},
                                      {0, 1, 3, 5, 6}, {0, 1, 2, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}};
  const std::vector<int> tight[7] = {{3},          {2, 4},          {2, 3, 4},          {1, 2, 4, 5},
                                     {1, 2, 3, 4, 5}, {0, 1, 2, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}};
  // Hexes are numbered 17 to a row, so 35 is row 2, column 1. Side 1 mirrors side 0 in column 15,
  // each hex being 14 higher.
  const int column[2][7] = {{1, 35, 69, 86, 103, 137, 171}, {15, 49, 83, 100, 117, 151, 185}};
  const std::vector<int> surround[2] = {{57, 61, 90, 93, 96, 125, 129}, {15, 185, 172, 2, 100, 87, 8}};
  hero leaders[2];
  // Both heroes ask for the tight formation in every case, so the spread rows expected for
  // computer sides show that the option counts only for a human.
  for (hero& h : leaders) h.armyOptions = kHeroTightFormation;
  armyGroup armies[2];
  for (int n = 1; n <= 7; ++n) {
    for (bool human : {false, true}) {
      for (bool around : {false, true}) {
        SCOPED_TRACE(testing::Message() << n << " stacks, human " << human << ", surround " << around);
        for (int side = 0; side < 2; ++side) {
          armies[side] = armyOf(n);
          battle->armies[side] = &armies[side];
          battle->heroes[side] = &leaders[side];
          battle->isHuman[side] = human;
        }
        // Every placement in these tests follows a new SetupHexGeometry, since the stacks of the
        // previous placement still stand on the field; keep the two calls together and in this
        // order.
        battle->SetupHexGeometry();
        battle->PlaceArmies(around);
        for (int side = 0; side < 2; ++side) {
          std::vector<int> expected;
          for (int k = 0; k < n; ++k) {
            // A surrounding battle ignores the formation and takes the first n hexes of its own
            // list; otherwise the army's size picks the row and the row picks places in the
            // column.
            expected.push_back(around ? surround[side][k] : column[side][(human ? tight : spread)[n - 1][k]]);
          }
          EXPECT_EQ(hexesOf(side), expected) << "side " << side;
          for (int k = 0; k < n; ++k) {
            const combatStack& stack = battle->stacks[side][k];
            EXPECT_EQ(stack.armySlot, k);
            EXPECT_EQ(stack.count, 10 + k);
            // Stack and hex must refer to each other: the stack stores its hex number and the hex
            // finds the same stack record.
            EXPECT_EQ(battle->hexes[stack.hex].GetStack(), &stack);
          }
        }
      }
    }
  }
  // The examples: four stacks of a human tight hero and of a computer's.
  EXPECT_EQ(column[0][1], 35);
  armies[0] = armyOf(4);
  battle->isHuman[0] = 1;
  battle->SetupHexGeometry();
  battle->PlaceArmies(false);
  EXPECT_EQ(hexesOf(0), (std::vector<int>{35, 69, 103, 137}));
  battle->isHuman[0] = 0;
  battle->SetupHexGeometry();
  battle->PlaceArmies(false);
  EXPECT_EQ(hexesOf(0), (std::vector<int>{1, 69, 103, 171}));
}

// Heroes carry three machines in doll slots 13 to 15. Machines come after the army's stacks, in
// ascending order of creature type, so the lists compare both order and position.
TEST_F(CombatManagerTest, WarMachinesFollowTheArmy) {
  hero leaders[2];
  armyGroup armies[2] = {armyOf(1), armyOf(1)};
  for (int side = 0; side < 2; ++side) {
    leaders[side].doll[13].id = kArtifactBallista;
    leaders[side].doll[14].id = kArtifactFirstAidTent;
    leaders[side].doll[15].id = kArtifactAmmoCart;
    battle->heroes[side] = &leaders[side];
    battle->armies[side] = &armies[side];
  }
  auto machines = [&](int side) {
    std::vector<std::pair<int, int>> found;
    // Each army has a single stack, at index 0, so everything from index 1 on must be a machine.
    // Slot -1 marks it as not belonging to the army, which keeps it out of WriteBackArmy.
    for (int i = 1; i < battle->stackCount[side]; ++i) {
      const combatStack& stack = battle->stacks[side][i];
      EXPECT_EQ(stack.armySlot, -1);
      EXPECT_EQ(stack.count, 1);
      found.emplace_back(stack.creatureType, stack.hex);
    }
    return found;
  };
  using list = std::vector<std::pair<int, int>>;
  battle->fortLevel = 0;
  battle->SetupHexGeometry();
  battle->PlaceArmies(false);
  EXPECT_EQ(machines(0), (list{{119, 51}, {120, 153}, {121, 18}}));
  // The defender's machines stand on the opposite edge: hex 51 is row 3, column 0, and 67 is row
  // 3, column 16.
  EXPECT_EQ(machines(1), (list{{119, 67}, {120, 169}, {121, 32}}));
  // A fort: the attacker's catapult, no ballista for the defender.
  battle->fortLevel = 1;
  battle->SetupHexGeometry();
  battle->PlaceArmies(false);
  EXPECT_EQ(machines(0), (list{{118, 119}, {119, 51}, {120, 153}, {121, 18}}));
  EXPECT_EQ(machines(1), (list{{120, 169}, {121, 32}}));
  // None in a creature bank, and none without a hero.
  battle->SetupHexGeometry();
  battle->PlaceArmies(true);
  EXPECT_EQ(battle->stackCount[0], 1);
  battle->heroes[1] = nullptr;
  battle->SetupHexGeometry();
  battle->PlaceArmies(false);
  EXPECT_EQ(battle->stackCount[1], 1);
}

// Which set of buildings counts depends on the bonus: type 2 gives 150 spell points for 26
// standing but nothing for 26 merely built, while type 7 reads the built set. With 21, 22 and 26
// built, attack and defence each gain 2 + 10 = 12.
TEST_F(CombatManagerTest, TownBonusesReachTheDefendingHero) {
  struct Case {
    int type;
    std::vector<int> standing;
    std::vector<int> built;
    int attack, defence, power, points;
  };
  const Case cases[] = {
      {0, {26}, {26}, 0, 0, 0, 0},
      {1, {26}, {26}, 0, 0, 0, 0},
      {2, {26}, {}, 0, 0, 0, 150},
      {2, {}, {26}, 0, 0, 0, 0},
      {3, {}, {21}, 0, 0, 2, 0},
      {5, {26}, {}, 0, 0, 12, 0},
      {6, {26}, {}, 20, 0, 0, 0},
      {7, {}, {21}, 2, 0, 0, 0},
      {7, {}, {22}, 0, 2, 0, 0},
      {7, {}, {21, 22, 26}, 12, 12, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    town t;
    t.type = static_cast<uint8_t>(c.type);
    for (int b : c.standing) t.standingBuildings |= BuildingBit(b);
    for (int b : c.built) t.builtBuildings |= BuildingBit(b);
    hero defender;
    defender.primarySkills[0] = 3;
    defender.primarySkills[1] = 4;
    defender.primarySkills[2] = 5;
    defender.spellPoints = 40;
    battle->town = &t;
    battle->heroes[1] = &defender;
    // Raises the hero's own record, so the old values are first copied to savedDefender in the
    // order attack, defence, power, spell points. The checks below read 3, 4, 5 and 40 there,
    // whatever was added.
    battle->ResetBattleState();
    EXPECT_EQ(defender.primarySkills[0], 3 + c.attack);
    EXPECT_EQ(defender.primarySkills[1], 4 + c.defence);
    EXPECT_EQ(defender.primarySkills[2], 5 + c.power);
    EXPECT_EQ(defender.spellPoints, 40 + c.points);
    EXPECT_EQ(battle->savedDefender[0], 3);
    EXPECT_EQ(battle->savedDefender[1], 4);
    EXPECT_EQ(battle->savedDefender[2], 5);
    EXPECT_EQ(battle->savedDefender[3], 40);
    // The battle's copy of the spell power is taken after the bonus: 5 + 12 = 17 for the type 5
    // row.
    EXPECT_EQ(battle->spellPower[1], 5 + c.power);
    EXPECT_EQ(battle->outcome, 3);
  }
  // Without a defending hero nothing is saved; without a town nothing added.
  battle->heroes[1] = nullptr;
  battle->ResetBattleState();
  // The last row left 3 here, so 0 shows that the saved values are cleared and not just left
  // alone.
  EXPECT_EQ(battle->savedDefender[0], 0);
  EXPECT_EQ(battle->spellPower[1], 0);
}

// The extra columns are the first side's tactics level minus the second's, so a negative number
// means side 1 places: 0 against 3 gives -3. A surrounding battle has no placement phase but still
// records the difference.
TEST_F(CombatManagerTest, PlacementPhase) {
  hero leaders[2];
  battle->heroes[0] = &leaders[0];
  battle->heroes[1] = &leaders[1];
  struct Case {
    int tactics0, tactics1;
    bool surround, hidden, human, flag;
    bool placement;
    int extra;
  };
  const Case cases[] = {
      {0, 0, false, false, false, false, false, 0},
      {2, 2, false, false, false, false, false, 0},
      {2, 0, true, false, false, false, false, 2},
      {2, 0, false, false, false, false, true, 2},
      {0, 3, false, false, false, false, true, -3},
      {2, 0, false, false, true, false, false, 2},  // a human places only with its flag
      {2, 0, false, false, true, true, true, 2},
      {2, 0, false, true, true, false, true, 2},    // unless the battle is hidden
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tactics0 << " " << c.tactics1 << " " << c.human << c.flag << c.hidden);
    leaders[0].skillLevel[kSecondarySkillTactics] = static_cast<int8_t>(c.tactics0);
    leaders[1].skillLevel[kSecondarySkillTactics] = static_cast<int8_t>(c.tactics1);
    // The side with the higher level places. On a tie this picks side 1, which does no harm
    // because equal levels give no phase at all.
    const int placer = c.tactics0 > c.tactics1 ? 0 : 1;
    battle->isHuman[0] = battle->isHuman[1] = 0;
    battle->isHuman[placer] = c.human;
    leaders[placer].armyOptions = c.flag ? kHeroTacticsPlacement : 0;
    battle->surroundBattle = c.surround;
    gPreferences.quickCombat = c.hidden;
    battle->DecidePlacementPhase();
    EXPECT_EQ(battle->placementPhase != 0, c.placement);
    EXPECT_EQ(battle->extraPlacementColumns, c.extra);
  }
  // The zones: two more columns per level of difference.
  battle->extraPlacementColumns = 2;
  // Side 0 may use columns up to 1 + 2 * 2 = 5 at a difference of 2, so 6 is beyond. Side 1 counts
  // from the other edge: 15 - 2 * 1 = 13 is still inside and 12 is not.
  EXPECT_FALSE(battle->IsBeyondPlacementZone(0, HexFromColumnRow(5, 3)));
  EXPECT_TRUE(battle->IsBeyondPlacementZone(0, HexFromColumnRow(6, 3)));
  battle->extraPlacementColumns = -1;
  EXPECT_FALSE(battle->IsBeyondPlacementZone(1, HexFromColumnRow(13, 3)));
  EXPECT_TRUE(battle->IsBeyondPlacementZone(1, HexFromColumnRow(12, 3)));
}

// Seven stacks each meet a different fate, and only the survivors return to the army; every other
// slot ends up empty, with type -1.
TEST_F(CombatManagerTest, WritingTheArmyBack) {
  armyGroup army = armyOf(7);
  hero h;
  battle->heroes[0] = &h;
  battle->armies[0] = &army;
  battle->owner[0] = 2;
  battle->SetupHexGeometry();
  battle->PlaceArmies(false);
  combatStack* stacks = battle->stacks[0];
  stacks[0].count = 3;                          // survivors
  stacks[1].creature.flags |= kStackDead;       // dead
  stacks[2].creature.flags |= kStackSummoned;   // summoned for an owner
  stacks[3].creature.flags |= kStackClone;      // a clone
  stacks[4].creature.flags |= kStackWarMachine; // an immobile machine
  stacks[5].armySlot = -1;                      // no slot
  stacks[6].armySlot = 9;                       // a slot outside the army
  battle->WriteBackArmy(0);
  EXPECT_EQ(army.type[0], kCreature);
  EXPECT_EQ(army.count[0], 3);
  for (int slot = 1; slot < 7; ++slot) EXPECT_EQ(army.type[slot], -1) << slot;
  // A summoned stack of a side without an owner stays.
  battle->owner[0] = -1;
  battle->WriteBackArmy(0);
  EXPECT_EQ(army.type[2], kCreature);
  EXPECT_EQ(army.count[2], 12);
  // Sides other than 0 and 1 must be turned away before any array is indexed with them; returning
  // at all is the whole check.
  battle->WriteBackArmy(-1);
  battle->WriteBackArmy(2);
}

// AddStack returns null and adds nothing when it refuses. The refusals cover, in turn, an occupied
// hex, a negative hex, 187 as the first number past 11 rows of 17, a third side and an unknown
// creature type.
TEST_F(CombatManagerTest, AddingStacks) {
  armyGroup army = armyOf(2);
  battle->armies[0] = &army;
  battle->SetupHexGeometry();
  battle->PlaceArmies(false);
  ASSERT_EQ(battle->stackCount[0], 2);
  const int taken = battle->stacks[0][0].hex;
  EXPECT_EQ(battle->AddStack(0, kCreature, 5, taken, 0, false), nullptr);
  EXPECT_EQ(battle->AddStack(0, kCreature, 5, -1, 0, false), nullptr);
  EXPECT_EQ(battle->AddStack(0, kCreature, 5, 187, 0, false), nullptr);
  EXPECT_EQ(battle->AddStack(2, kCreature, 5, 50, 0, false), nullptr);
  EXPECT_EQ(battle->AddStack(0, 500, 5, 50, 0, false), nullptr);
  combatStack* summoned = battle->AddStack(0, kCreature, 5, 50, kStackSummoned, false);
  ASSERT_NE(summoned, nullptr);
  EXPECT_EQ(summoned->index, 2);
  EXPECT_EQ(battle->stackCount[0], 3);
  EXPECT_EQ(summoned->armySlot, -1);
  EXPECT_TRUE(summoned->TestFlags(kStackSummoned));
  EXPECT_EQ(battle->hexes[50].GetStack(), summoned);
  // A dead summoned stack's record is used again.
  summoned->Die();
  // Reuse keeps stackCount at 3 and returns the same address, so a pointer kept to a dead summoned
  // stack may come to describe a different, living one.
  combatStack* again = battle->AddStack(0, kCreature + 1, 4, 52, 0, false);
  EXPECT_EQ(again, summoned);
  EXPECT_EQ(battle->stackCount[0], 3);
  EXPECT_EQ(again->count, 4);
  EXPECT_FALSE(again->IsGone());
  // The side fills up at 20.
  for (int i = 0; i < 17; ++i) ASSERT_NE(battle->AddStack(0, kCreature, 1, 53 + i, 0, false), nullptr) << i;
  EXPECT_EQ(battle->stackCount[0], 20);
  EXPECT_EQ(battle->AddStack(0, kCreature, 1, 120, 0, false), nullptr);
}

// Open and Close on the kit's screen: a hidden battle, then a shown one.
class CombatOpenCloseTest : public ::testing::Test {
 protected:
  CombatOpenCloseTest() { savedPreferences_ = gPreferences; }
  ~CombatOpenCloseTest() override { gPreferences = savedPreferences_; }

  // The resource cache as text, so that two moments can be compared as strings. The stream is
  // declared after the directory and is therefore closed before the directory goes away.
  static std::string cacheDump() {
    testing_support::TempDir dir;
    const std::string file = dir.path() + "/cache.txt";
    EXPECT_TRUE(ResourceManager::DumpCache(file.c_str()));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  testing_support::ScreenHarness screen;

 private:
  preferences savedPreferences_;
};

// Runs one manager through two rounds of set-up, Open and Close, hidden and then shown, so the
// second round also shows that a closed manager can be opened again.
TEST_F(CombatOpenCloseTest, GivesBackEverythingItTook) {
  combatManager battle;
  gCombatManager = &battle;
  hero leaders[2];
  for (int side = 0; side < 2; ++side) {
    leaders[side].id = side * 20;
    leaders[side].heroClass = side * 3;
    leaders[side].doll[13].id = kArtifactBallista;
  }
  armyGroup armies[2] = {armyOf(3), armyOf(5)};
  for (bool hidden : {true, false}) {
    SCOPED_TRACE(hidden ? "hidden" : "shown");
    gPreferences.quickCombat = hidden;
    battle.SetupBattle(mapPoint::Pack(4, 6, 0), &leaders[0], &armies[0], -1, nullptr, &leaders[1], &armies[1], 4, 6,
                       false);
    // Taken after SetupBattle, so the comparison covers only what Open loads and Close gives back.
    const std::string before = cacheDump();
    const int pointerSet = gMouseManager->GetSet();
    const int pointerFrame = gMouseManager->GetFrame();
    EXPECT_EQ(battle.Open(-1), 0);
    EXPECT_EQ(battle.state, kManagerOpen);
    EXPECT_EQ(battle.typeCode, kManagerCombat);
    EXPECT_STREQ(battle.name, "combatManager");
    EXPECT_EQ(battle.windowReady, 1);
    EXPECT_EQ(battle.outcome, 3);
    // Three army stacks and a ballista make 4, five and a ballista 6. There is no town, hence no
    // fort, so the defender keeps its ballista.
    EXPECT_EQ(battle.stackCount[0], 4);
    EXPECT_EQ(battle.stackCount[1], 6);
    EXPECT_NE(battle.Drawn().gridPicture, nullptr);
    EXPECT_NE(battle.Drawn().countBoxPicture, nullptr);
    EXPECT_NE(battle.Drawn().heroDrawing[0].sprite, nullptr);
    EXPECT_NE(battle.Drawn().heroDrawing[1].flagSprite, nullptr);
    EXPECT_NE(battle.pauseScope, nullptr);
    // Makes sure that Open really loaded something; otherwise the equal dumps at the end would
    // prove nothing.
    EXPECT_NE(cacheDump(), before);
    battle.Close();
    EXPECT_EQ(battle.state, kManagerClosed);
    EXPECT_EQ(battle.windowReady, 0);
    EXPECT_EQ(battle.pauseScope, nullptr);
    EXPECT_EQ(battle.Drawn().gridPicture, nullptr);
    EXPECT_EQ(gMouseManager->pointerLock, 0);
    // A shown battle leaves the combat pointer up until the screen it
    // returns to sets its own.
    EXPECT_EQ(gMouseManager->GetSet(), hidden ? pointerSet : 2);
    // The old pointer has to return before the dumps are compared, because after a shown battle
    // set 2 is still in use and would show up as a difference in the cache.
    gMouseManager->SetPointer(pointerFrame, pointerSet);
    EXPECT_EQ(cacheDump(), before);
  }
  gCombatManager = nullptr;
}

}  // namespace

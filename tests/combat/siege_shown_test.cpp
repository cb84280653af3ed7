// Sieges and open fields shown on the kit's screen: a castle of the town
// type with two moat lines and its bridge raised, a citadel with its
// bridge let down frame by frame and a damaged section, stacks left of, on
// and right of a fallen section's hex, and an open field with its
// obstacles and a large one painted into the ground. And a whole siege
// between two computer sides: fought hidden with its actions recorded and
// replayed, and fought hidden and shown on one machine, each pair ending
// alike.
#include "game/combat/combat_manager.h"
#include "game/combat/siege_tables.h"
#include "game/combat/siege_targets.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/movement_tables.h"
#include "game/heroes/spell_table.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/text_tables.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/state/computer_player.h"
#include "game/town/town_record.h"
#include "tests/combat/shown_battle.h"
#include "tests/combat/whole_battle.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

namespace {

using testing_support::ScreenHarness;

// Runs on the battle, screen and armies of ShownBattleTest. That base has already set up an
// open-field battle, so openSiege sets up the same manager again, this time with a town, before
// anything is opened.
class SiegeShownTest : public testing_support::ShownBattleTest {
 protected:
  // The base loads the text and creature tables but not these two. The checks are EXPECT because a
  // fatal assertion can't be used in a constructor.
  SiegeShownTest() {
    EXPECT_TRUE(LoadWallsTable());
    EXPECT_TRUE(LoadSpellTraits());
  }

  // A shown siege of a town of the type at the fort level, opened and
  // drawn until the human's first stack may act.
  void openSiege(int townType, int fortLevel) {
    besieged.type = static_cast<int8_t>(townType);
    // Fort levels count from 1 and their buildings follow one another from kBuildingFort: level 1
    // sets that bit itself, level 3 the bit two further on.
    besieged.standingBuildings = BuildingBit(kBuildingBasicHall) | BuildingBit(kBuildingFort + fortLevel - 1);
    battle.SetupBattle(mapPoint::Pack(5, 5, 0), &leader, &armies[0], -1, &besieged, nullptr, &armies[1], 5, 5,
                       false);
    // A failed ASSERT leaves only this helper, so callers wrap openSiege in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_EQ(battle.Open(-1), 0);
    untilHumanTurn();
    // The towers' shots may have felled stacks; the field settles.
    battle.DrawBattlefield(true, false, false, 0, true, false);
  }

  // Moves the side's stack to the hex.
  void moveStack(combatStack& stack, int hex) {
    // The stack leaves the grid while its hex is still the old one; changing the hex first would
    // lose the place it has to be removed from.
    battle.RemoveStackFromHexes(stack);
    stack.hex = hex;
    battle.PlaceStackOnHexes(stack, hex);
  }

  // A member rather than a local of openSiege, since SetupBattle is given its address and the
  // battle goes on after openSiege returns.
  town besieged;
};

TEST_F(SiegeShownTest, ACastleWithTwoMoatLinesAndItsBridgeRaised) {
  ASSERT_NO_FATAL_FAILURE(openSiege(7, 3));
  EXPECT_EQ(battle.gateState, kGateRaised);
  for (int tower = 0; tower < kArrowTowers; ++tower) EXPECT_NE(battle.Drawn().archers[tower].sprite, nullptr) << tower;
  for (int piece : {kPieceMoat, kPieceMoatLip, kPieceWallTop, kPieceKeep}) {
    EXPECT_NE(battle.Drawn().piecePictures[piece][battle.wallPictureState[piece]], nullptr) << piece;
  }
  // CompareWithGolden gives an empty string for a match; anything else is shown as the failure
  // text.
  EXPECT_EQ(screen.CompareWithGolden("siege_castle_raised.png"), "");
  battle.Close();
  for (const auto& piece : battle.Drawn().piecePictures) {
    for (const Bitmap816* picture : piece) EXPECT_EQ(picture, nullptr) << "released at Close";
  }
}

TEST_F(SiegeShownTest, ACitadelLetsItsBridgeDownFrameByFrame) {
  gPreferences.combatSpeed = 0;
  ASSERT_NO_FATAL_FAILURE(openSiege(0, 2));
  battle.DamageSiegeTarget(1, 1);
  EXPECT_EQ(battle.wallPictureState[gSiegeTargets[1].piece], 1) << "the damaged picture";
  // Three frames paced 100 ms apart from now: states 3, 2 and 1.
  const uint64_t raised = screen.Checksum(365, 211, 178, 170);
  const uint32_t before = ScreenHarness::Now();
  // The first frame is due at once, so only the second and third wait: 0 + 100 + 100 gives the 200
  // ms checked below. A due time left from earlier drawing could change that sum.
  battle.Drawn().nextFrameTime = static_cast<int32_t>(before);
  battle.LowerDrawbridge();
  EXPECT_EQ(battle.gateState, 1);
  EXPECT_EQ(ScreenHarness::Now() - before, 200u) << "the second and third frame each 100 ms after the last";
  EXPECT_NE(screen.Checksum(365, 211, 178, 170), raised) << "the lowered bridge is drawn";
  battle.DrawBattlefield(true, false, false, 0, true, false);
  EXPECT_EQ(screen.CompareWithGolden("siege_citadel_lowered.png"), "");
  battle.RaiseDrawbridge();
  EXPECT_EQ(battle.gateState, kGateRaised);
  battle.Close();
}

TEST_F(SiegeShownTest, StacksLeftOfOnAndRightOfAFallenSectionsHex) {
  ASSERT_NO_FATAL_FAILURE(openSiege(0, 3));
  // Ten is more than the section can have left, so it falls whatever its hit points, and its hex
  // 78 is no longer blocked.
  battle.DamageSiegeTarget(2, 10);
  ASSERT_FALSE(battle.hexes[78].features & kHexBlocked) << "the section of row 4 fell";
  int placed = 0;
  for (combatStack& stack : battle.stacks[0]) {
    // The catapult is a stack of side 0 too, but not one of the three from the army, so it keeps
    // its place.
    if (!stack.IsInBattle() || stack.creatureType == kCreatureCatapult) continue;
    // The stacks go to 77, 78 and 79 in turn: left of the fallen section, on its hex and right of
    // it.
    if (placed < 3) moveStack(stack, 77 + placed++);
  }
  ASSERT_EQ(placed, 3);
  battle.DrawBattlefield(true, false, false, 0, true, false);
  EXPECT_EQ(screen.CompareWithGolden("siege_stacks_at_wall.png"), "");
  battle.Close();
}

TEST_F(SiegeShownTest, AnOpenFieldWithItsObstaclesAndALargeOne) {
  // The first battle position whose battle draws a large obstacle, hidden
  // and shown alike.
  int x = 1;
  for (; x < 60; ++x) {
    // Each position gets a manager of its own, closed before the loop is left, so no probe hands
    // anything on to the next.
    combatManager probe;
    gCombatManager = &probe;
    gPreferences.quickCombat = 1;
    probe.SetupBattle(mapPoint::Pack(x, 5, 0), &leader, &armies[0], -1, nullptr, nullptr, &armies[1], x, 5, false);
    probe.Open(-1);
    const bool large = probe.largeObstacleIndex >= 0 && !probe.obstacles.empty();
    probe.Close();
    if (large) break;
  }
  // The global still points at the last probe, which is already destroyed, so it must be set back
  // before the shown battle is set up.
  gCombatManager = &battle;
  gPreferences.quickCombat = 0;
  // x is 60 here if no position from 1 to 59 gave a large obstacle.
  ASSERT_LT(x, 60);
  battle.SetupBattle(mapPoint::Pack(x, 5, 0), &leader, &armies[0], -1, nullptr, nullptr, &armies[1], x, 5, false);
  ASSERT_EQ(battle.Open(-1), 0);
  EXPECT_GE(battle.largeObstacleIndex, 0);
  untilHumanTurn();
  battle.DrawBattlefield(true, false, false, 0, true, false);
  EXPECT_EQ(screen.CompareWithGolden("field_with_obstacles.png"), "");
  battle.Close();
}

// --- A whole siege ---

using StackState = std::tuple<int, int, int, int, uint32_t>;

// What is left of a siege at its end, in a form two runs can be compared by: both sides' stacks in
// order, the works and the generator's state.
struct siegeEnd {
  testing_support::battleRun run;
  std::vector<StackState> stacks;
  std::vector<int> wallHitPoints;
  int gateState = 0;
  // The generator's next number after the battle. Runs that drew a different count of random
  // numbers will almost surely differ here, even if their stacks ended alike.
  int nextRoll = 0;
};

// Each run has a combat manager and armies of its own, local to hidden or shown; the world, town
// and path finder are shared. No player is marked human, so the computer plays both sides.
class WholeSiegeTest : public ::testing::Test {
 protected:
  WholeSiegeTest() {
    savedPreferences_ = gPreferences;
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    LoadCreatureTraits();
    LoadCreatureAnimations();
    EXPECT_TRUE(LoadSpellTraits());
    EXPECT_TRUE(LoadWallsTable());
    // The catapult's shots take their number, chances and damage from this table.
    EXPECT_TRUE(LoadBallistics());
    gPathFinder = &finder;
    gGame = world.get();
    besieged.type = 7;
    besieged.standingBuildings = BuildingBit(kBuildingBasicHall) | BuildingBit(kBuildingCastle);
  }
  ~WholeSiegeTest() override {
    gCombatManager = nullptr;
    gPathFinder = nullptr;
    gGame = nullptr;
    gPreferences = savedPreferences_;
  }

  void setUp(combatManager& battle, armyGroup armies[2]) {
    testing_support::sevenAgainstSeven(armies, 2);
    // The hero is reset so that nothing a battle changed in him reaches the next run.
    attacker = hero{};
    attacker.id = 0;
    attacker.heroClass = 0;
    battle.SetupBattle(mapPoint::Pack(6, 8, 0), &attacker, &armies[0], -1, &besieged, nullptr, &armies[1], 6, 8,
                       false);
  }

  // Everything is read before Close, and the global is cleared because the manager is a local of
  // the caller and is about to go.
  siegeEnd finish(combatManager& battle, siegeEnd e) {
    for (int side = 0; side < 2; ++side) {
      for (int i = 0; i < battle.stackCount[side]; ++i) {
        const combatStack& s = battle.stacks[side][i];
        e.stacks.emplace_back(s.creatureType, s.count, s.hex, s.damageOnTop, s.creature.flags & kStackDead);
      }
    }
    e.wallHitPoints.assign(std::begin(battle.wallHitPoints), std::end(battle.wallHitPoints));
    e.gateState = battle.gateState;
    e.nextRoll = RandomInRange(0, 1 << 30);
    battle.Close();
    gCombatManager = nullptr;
    return e;
  }

  // Without a replay the actions are recorded; with one they are played back. A plain run instead
  // drives Main with empty events, the same loop as in shown, so that those two can be compared.
  siegeEnd hidden(const std::vector<testing_support::recordedAction>* replay, bool plain = false) {
    armyGroup armies[2];
    combatManager battle;
    gCombatManager = &battle;
    gPreferences.quickCombat = 1;
    setUp(battle, armies);
    battle.Open(-1);
    siegeEnd e;
    if (plain) {
      // The limit keeps a battle that never ends from hanging the test. The ending call isn't
      // counted: a battle over on its fifth call leaves mainCalls at 4.
      for (; e.run.mainCalls < 20000; ++e.run.mainCalls) {
        uiEvent event{};
        if (battle.Main(&event) == kEventAct) break;
      }
      e.run.outcome = battle.outcome;
      e.run.rounds = battle.roundCounter;
    } else {
      e.run = testing_support::fightBattle(battle, armies, replay);
    }
    return finish(battle, e);
  }

  siegeEnd shown() {
    armyGroup armies[2];
    combatManager battle;
    gCombatManager = &battle;
    gPreferences.quickCombat = 0;
    gPreferences.combatSpeed = 2;
    setUp(battle, armies);
    // Queues itself again each time it runs, so the script never runs dry. It is a named
    // std::function because a lambda held by auto could not refer to itself.
    std::function<void()> answer = [&] {
      if (battle.battleOver) {
        screen.Key(kKeyReturn);
        screen.KeyUp(kKeyReturn);
      } else {
        screen.MoveTo(400, 580);
      }
      screen.Then(answer);
    };
    // Queued before Open, so that input is already waiting while the battle opens.
    screen.Then(answer);
    battle.Open(-1);
    siegeEnd e;
    for (; e.run.mainCalls < 20000; ++e.run.mainCalls) {
      uiEvent event{};
      if (battle.Main(&event) == kEventAct) break;
    }
    e.run.outcome = battle.outcome;
    e.run.rounds = battle.roundCounter;
    // The queued answer refers to battle and to itself, both locals here, so it must be gone
    // before this function returns.
    screen.ClearScript();
    return finish(battle, e);
  }

  ScreenHarness screen;
  pathFinder finder;
  std::unique_ptr<game> world = std::make_unique<game>();
  town besieged;
  hero attacker;

 private:
  preferences savedPreferences_;
};

TEST_F(WholeSiegeTest, RecordedReplayedAndShownEndAlike) {
  const siegeEnd first = hidden(nullptr);
  ASSERT_NE(first.run.outcome, 3) << "the siege ends";
  bool wallHit = false;
  for (int piece : {5, 6, 8, 9, 10, 12, 13, 14}) {
    // The wall sections, pieces 6, 8, 10 and 12, are measured against one point more than the
    // table gives. With 2 in the table, a section counts as hit at 2 or less, but the gate, piece
    // 9, only at 1 or less.
    wallHit = wallHit || first.wallHitPoints[static_cast<size_t>(piece)] <
                             gSiegePieces[7][piece].text.hitPoints + (piece == 6 || piece == 8 || piece == 10 || piece == 12);
  }
  EXPECT_TRUE(wallHit) << "the catapult hit the works";
  const siegeEnd again = hidden(&first.run.actions);
  EXPECT_EQ(again.run.outcome, first.run.outcome);
  EXPECT_EQ(again.stacks, first.stacks);
  EXPECT_EQ(again.wallHitPoints, first.wallHitPoints);
  EXPECT_EQ(again.gateState, first.gateState);
  EXPECT_EQ(again.nextRoll, first.nextRoll);

  // A new baseline for the shown siege, since the first run was driven by fightBattle and not by
  // the bare Main loop.
  const siegeEnd plain = hidden(nullptr, true);
  ASSERT_NE(plain.run.outcome, 3);
  const siegeEnd onScreen = shown();
  EXPECT_EQ(onScreen.run.outcome, plain.run.outcome);
  EXPECT_EQ(onScreen.run.rounds, plain.run.rounds);
  EXPECT_EQ(onScreen.stacks, plain.stacks);
  EXPECT_EQ(onScreen.wallHitPoints, plain.wallHitPoints);
  EXPECT_EQ(onScreen.gateState, plain.gateState);
  EXPECT_EQ(onScreen.nextRoll, plain.nextRoll);
}

}  // namespace

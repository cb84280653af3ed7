// Whole hidden battles fought by the combat AI where its abilities and its
// moves beside the attack come in: the raisers and casters of the kit with
// their uses, and a siege whose defenders may hold their walls. Each is
// fought twice from one seed: the same actions and draws per decision.
#include "game/ai/combat/stack_actions.h"
#include "game/ai/computer_services.h"
#include "game/combat/combat_manager.h"
#include "game/combat/siege_tables.h"
#include "game/heroes/creature_table.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/text_tables.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "game/town/town_record.h"
#include "tests/combat/whole_battle.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Plays whole battles with the combat AI choosing for the stacks, and notes each choice with the
// number of random draws it took, so that two fights can be compared step by step. The constructor
// saves the globals it disturbs and points the others at this fixture's own objects, and the
// destructor undoes both. In between, fight() seeds the generator, opens a battle and pumps it
// while a recording computer player stands in for the installed one. The test builds equal armies
// for each of two runs and expects equal records.
class AbilityBattle : public ::testing::Test {
 protected:
  testing_support::ScreenHarness screen;

  AbilityBattle() {
    savedPreferences_ = gPreferences;
    savedCreatures_ = gCreatureTraits;
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    LoadCreatureTraits();
    LoadWallsTable();
    world_ = std::make_unique<game>();
    gGame = world_.get();
    gGame->setup.difficulty = 3;
    gPathFinder = &finder;
    ConnectComputerPlayer();
  }
  ~AbilityBattle() override {
    DisconnectComputerPlayer();
    // The globals are cleared here because the world and path finder they point at are members,
    // destroyed once this body ends.
    gCombatManager = nullptr;
    gPathFinder = nullptr;
    gGame = nullptr;
    gPreferences = savedPreferences_;
    gCreatureTraits = savedCreatures_;
  }

  struct aiRun {
    std::vector<combatAction> actions;
    std::vector<uint64_t> draws;
    int outcome = -1;
  };

  // Fights the armies out, hidden, before the town's walls when there is
  // one; every decision's action and draws noted.
  aiRun fight(armyGroup armies[2], town* t) {
    aiRun run;
    combatManager battle;
    gCombatManager = &battle;
    gPreferences.quickCombat = 1;
    // Seeding comes before setup and opening, so draws made there repeat as well.
    SeedRandom(11);
    battle.SetupBattle(mapPoint::Pack(7, 9, 0), nullptr, &armies[0], -1, t, nullptr, &armies[1], 7, 9, false);
    battle.Open(-1);
    gRun = &run;
    struct recordingComputer : aiComputerPlayer {
      bool ChooseStackAction(combatManager& b, int side) override {
        // The counter runs on through the battle, so a decision's share is a difference: 40 before
        // and 43 after notes 3.
        const uint64_t before = RandomDrawCount();
        AIStackAction(b, side);
        gRun->actions.push_back(b.action);
        gRun->draws.push_back(RandomDrawCount() - before);
        return true;
      }
    };
    recordingComputer recorder;
    // Kept so it can be put back before the recorder, a local, goes out of scope.
    computerPlayer& installed = ComputerPlayer();
    SetComputerPlayer(&recorder);
    for (int calls = 0; calls < kMaxCalls; ++calls) {
      uiEvent event{};
      if (battle.Main(&event) == kEventAct) break;
    }
    // A battle that uses up its calls without ending keeps -1, which the test rejects.
    run.outcome = battle.battleOver ? battle.outcome : -1;
    SetComputerPlayer(&installed);
    gCombatManager = nullptr;
    gRun = nullptr;
    return run;
  }

  static constexpr int kMaxCalls = 20000;
  pathFinder finder;
  // A local class cannot use fight's own variables, so the recorder reaches the current run
  // through this pointer.
  static inline aiRun* gRun = nullptr;

 private:
  preferences savedPreferences_;
  decltype(gCreatureTraits) savedCreatures_;
  std::unique_ptr<game> world_;
};

TEST_F(AbilityBattle, RaisersCastersAndASiegeFightTheSameWayTwice) {
  town castle;
  castle.type = 7;
  castle.standingBuildings = BuildingBit(kBuildingBasicHall) | BuildingBit(kBuildingCastle);
  struct battleCase {
    const char* what;
    // Creature type and count by slot: {13, 6} first puts six of creature 13 in slot 0.
    int attacker[4][2];
    int defender[4][2];
    bool siege;
    bool abilities;
  };
  const battleCase cases[] = {
      {"raisers and casters", {{13, 6}, {37, 6}, {6, 20}, {7, 12}}, {{51, 8}, {91, 8}, {56, 20}, {58, 12}}, false,
       true},
      {"a siege", {{6, 30}, {8, 12}, {10, 8}, {4, 20}}, {{7, 20}, {9, 10}, {13, 4}, {6, 10}}, true, false},
  };
  for (const battleCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<aiRun> runs;
    for (int i = 0; i < 2; ++i) {
      // Built anew for each run, so losses in the first battle cannot carry into the second.
      armyGroup armies[2];
      for (int slot = 0; slot < 4; ++slot) {
        armies[0].Add(c.attacker[slot][0], c.attacker[slot][1], slot);
        armies[1].Add(c.defender[slot][0], c.defender[slot][1], slot);
      }
      runs.push_back(fight(armies, c.siege ? &castle : nullptr));
    }
    const aiRun& first = runs[0];
    EXPECT_TRUE(first.outcome == 0 || first.outcome == 1);
    // This must stop the test on a mismatch, since the loop below indexes both runs by the first
    // one's size.
    ASSERT_EQ(first.actions.size(), runs[1].actions.size());
    for (size_t i = 0; i < first.actions.size(); ++i) {
      const combatAction& x = first.actions[i];
      const combatAction& y = runs[1].actions[i];
      EXPECT_TRUE(x.kind == y.kind && x.a == y.a && x.b == y.b) << "decision " << i;
    }
    EXPECT_EQ(first.draws, runs[1].draws);
    EXPECT_EQ(first.outcome, runs[1].outcome);
    if (c.abilities) {
      int used = 0;
      for (const combatAction& a : first.actions) used += a.kind == kActionSpecialAbility ? 1 : 0;
      EXPECT_GT(used, 0) << "a raiser raised";
    }
  }
}

}  // namespace

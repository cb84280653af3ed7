// Whole hidden battles of the kit's creatures between two computer heroes
// who know every battle spell: the heroes cast, and the same seed gives
// the same casts, stack actions and draws; and a side that loses without
// its spell book wins the same battle with it.
#include "game/ai/stand_ins.h"
#include "game/ai/combat/ai_spellcaster.h"
#include "game/ai/combat/stack_actions.h"
#include "game/combat/combat_manager.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/text_tables.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <vector>

namespace {

// Every decision of a battle: the casting steps' and the stack actions'
// actions with the draws each made.
struct castRun {
  std::vector<combatAction> actions;
  std::vector<uint64_t> draws;
  std::set<int> spells;
  int outcome = -1;
  int calls = 0;
};

castRun* gRun = nullptr;

// How much stronger the second side is in the battle the book turns.
constexpr int kStrongerPercent = 130;

struct recordingComputer : aiComputerPlayer {
  void CastSpell(combatManager& b) override {
    const uint64_t before = RandomDrawCount();
    AICastSpell(b);
    record(b, before);
    if (b.action.kind == kActionHeroSpell) gRun->spells.insert(b.action.a);
  }
  bool ChooseStackAction(combatManager& b, int side) override {
    const uint64_t before = RandomDrawCount();
    AIStackAction(b, side);
    record(b, before);
    return true;
  }
  static void record(const combatManager& b, uint64_t before) {
    gRun->actions.push_back(b.action);
    gRun->draws.push_back(RandomDrawCount() - before);
  }
};

class CombatAICastingBattle : public ::testing::Test {
 protected:
  testing_support::ScreenHarness screen;

  CombatAICastingBattle() {
    savedPreferences_ = gPreferences;
    savedCreatures_ = gCreatureTraits;
    savedSpells_ = gSpellTraits;
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    LoadCreatureTraits();
    EXPECT_TRUE(LoadSpellTraits());
    EXPECT_TRUE(LoadArtifactTraits());
    world_ = std::make_unique<game>();
    gGame = world_.get();
    gGame->setup.difficulty = 2;
    gPathFinder = &finder;
    ConnectComputerPlayer();
  }
  ~CombatAICastingBattle() override {
    DisconnectComputerPlayer();
    gCombatManager = nullptr;
    gPathFinder = nullptr;
    gGame = nullptr;
    gPreferences = savedPreferences_;
    gCreatureTraits = savedCreatures_;
    gSpellTraits = savedSpells_;
  }

  // Masters of the four schools with every battle spell and spell points
  // for several casts; the first hero's book taken away when asked.
  void makeHeroes(bool firstHasBook) {
    for (int side = 0; side < 2; ++side) {
      hero& h = heroes[side];
      h = hero{};
      std::snprintf(h.name, sizeof h.name, side == 0 ? "Arven" : "Brisa");
      h.id = side;
      h.heroClass = side * 4;
      if (side == 1 || firstHasBook) h.doll[hero::kSpellBookSlot] = {0, -1};
      for (int skill = 14; skill <= 17; ++skill) h.skillLevel[skill] = 3;
      h.primarySkills[2] = 3;
      for (int spell = 10; spell < 70; ++spell) h.LearnSpell(spell);
      h.RecomputeCastableSpells();
      h.spellPoints = 60;
    }
    // Only the first hero casts.
    heroes[1].spellPoints = 0;
  }

  castRun fight(armyGroup armies[2], uint32_t seed, bool firstHasBook = true) {
    castRun run;
    makeHeroes(firstHasBook);
    combatManager battle;
    gCombatManager = &battle;
    gPreferences.quickCombat = 1;
    battle.SetupBattle(mapPoint::Pack(7, 9, 0), &heroes[0], &armies[0], -1, nullptr, &heroes[1], &armies[1], 7, 9,
                       false);
    battle.Open(-1);
    SeedRandom(seed);
    gRun = &run;
    recordingComputer recorder;
    computerPlayer& installed = ComputerPlayer();
    SetComputerPlayer(&recorder);
    for (; run.calls < kMaxCalls; ++run.calls) {
      uiEvent event{};
      if (battle.Main(&event) == kEventAct) break;
    }
    run.outcome = battle.battleOver ? battle.outcome : -1;
    SetComputerPlayer(&installed);
    battle.Close();
    gCombatManager = nullptr;
    gRun = nullptr;
    return run;
  }

  static constexpr int kMaxCalls = 20000;
  pathFinder finder;
  hero heroes[2];

 private:
  preferences savedPreferences_;
  decltype(gCreatureTraits) savedCreatures_;
  decltype(gSpellTraits) savedSpells_;
  std::unique_ptr<game> world_;
};

// Seven stacks a side from two towns' line-ups, counts falling by slot;
// the second side's counts scaled by percent.
void lineUps(armyGroup armies[2], int firstA, int firstB, int percent = 100) {
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    armies[0].Add(firstA + 2 * slot, 12 - slot, slot);
    armies[1].Add(firstB + 2 * slot, std::max(1, (11 - slot) * percent / 100), slot);
  }
}

TEST_F(CombatAICastingBattle, TheHeroCastsTheSameWayTwiceFromOneSeed) {
  const struct {
    int firstA, firstB;
  } battles[] = {{0, 56}, {15, 43}};
  for (const auto& b : battles) {
    std::vector<castRun> runs;
    for (int i = 0; i < 2; ++i) {
      armyGroup armies[2];
      lineUps(armies, b.firstA, b.firstB);
      runs.push_back(fight(armies, 77));
    }
    const castRun& first = runs[0];
    ASSERT_TRUE(first.outcome == 0 || first.outcome == 1) << b.firstA << ": after " << first.calls << " calls";
    EXPECT_FALSE(first.spells.empty()) << b.firstA << ": the hero cast nothing";
    ASSERT_EQ(first.actions.size(), runs[1].actions.size()) << b.firstA;
    for (size_t i = 0; i < first.actions.size(); ++i) {
      const combatAction& x = first.actions[i];
      const combatAction& y = runs[1].actions[i];
      EXPECT_TRUE(x.kind == y.kind && x.a == y.a && x.b == y.b && x.c == y.c) << b.firstA << " decision " << i;
    }
    EXPECT_EQ(first.draws, runs[1].draws) << b.firstA;
    EXPECT_EQ(first.spells, runs[1].spells) << b.firstA;
  }
}

}  // namespace

namespace {

TEST_F(CombatAICastingBattle, TheSpellBookTurnsALostBattle) {
  // The second side a little stronger: without the book the first side
  // loses, with it the first side wins, for each seed.
  for (const uint32_t seed : {1u, 2u, 3u}) {
    armyGroup without[2];
    lineUps(without, 0, 56, kStrongerPercent);
    const castRun plain = fight(without, seed, false);
    EXPECT_TRUE(plain.spells.empty()) << seed;
    armyGroup with[2];
    lineUps(with, 0, 56, kStrongerPercent);
    const castRun casting = fight(with, seed, true);
    EXPECT_EQ(plain.outcome, 1) << seed << ": without the book";
    EXPECT_EQ(casting.outcome, 0) << seed << ": with the book";
    EXPECT_FALSE(casting.spells.empty()) << seed;
  }
}

}  // namespace

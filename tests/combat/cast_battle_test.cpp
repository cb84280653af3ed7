// A whole battle between two computer sides led by heroes who cast a
// spell every round they can, among creatures whose blows leave ability
// spells pending: fought hidden with its actions recorded with their
// seeds and replayed from that record on a fresh manager; and fought on
// one machine hidden and shown on the dummy driver. Each pair ends with
// the same stacks, spell points, outcome and generator state.
#include "game/combat/combat_manager.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/text_tables.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "tests/combat/whole_battle.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using testing_support::battleRun;
using testing_support::ScreenHarness;

// Blows that poison, curse, blind and age against blows that bind and
// dispel, with archers and flyers on both sides.
void castingArmies(armyGroup armies[2]) {
  const int own[7][2] = {{13, 3}, {22, 8}, {63, 9}, {93, 5}, {103, 6}, {66, 6}, {109, 4}};
  const int other[7][2] = {{55, 3}, {24, 8}, {59, 12}, {69, 8}, {76, 6}, {81, 7}, {104, 9}};
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    armies[0].Add(own[slot][0], own[slot][1], slot);
    armies[1].Add(other[slot][0], other[slot][1], slot);
  }
}

// Each side's hero casts the first spell of its list it may cast at the
// first hex it may aim at, once a round; the stacks make the least choices.
struct castingComputer : computerPlayer {
  bool ChooseStackAction(combatManager& battle, int side) override {
    static constexpr int kSpells[] = {15, 45, 20, 17, 41, 19, 54, 22, 16, 27};
    if ((side != 0 && side != 1) || battle.heroCastThisRound[side] || !battle.heroes[side]) return false;
    const int first = battle.roundCounter % static_cast<int>(std::size(kSpells));
    for (size_t k = 0; k < std::size(kSpells); ++k) {
      const int spell = kSpells[(static_cast<size_t>(first) + k) % std::size(kSpells)];
      for (int hex = -1; hex < kBattleHexes; ++hex) {
        if (!battle.IsHeroCastAllowed(spell, hex, -1)) continue;
        battle.action.Set(kActionHeroSpell, spell, hex, -1);
        ++casts;
        return true;
      }
    }
    return false;
  }
  int casts = 0;
};

using StackState = std::tuple<int, int, int, int, uint32_t>;
std::vector<StackState> stacksOf(const combatManager& battle) {
  std::vector<StackState> states;
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < battle.stackCount[side]; ++i) {
      const combatStack& s = battle.stacks[side][i];
      states.emplace_back(s.creatureType, s.count, s.hex, s.damageOnTop, s.creature.flags & kStackDead);
    }
  }
  return states;
}

struct ended {
  battleRun run;
  std::vector<StackState> stacks;
  int spellPoints[2] = {};
  int casts = 0;
  int nextRoll = 0;
};

class CastBattleTest : public ::testing::Test {
 protected:
  CastBattleTest() {
    savedPreferences_ = gPreferences;
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    LoadCreatureTraits();
    LoadCreatureAnimations();
    EXPECT_TRUE(LoadSpellTraits());
    EXPECT_TRUE(LoadArtifactTraits());
    gPathFinder = &finder;
    gGame = world.get();
  }
  ~CastBattleTest() override {
    gCombatManager = nullptr;
    gPathFinder = nullptr;
    gGame = nullptr;
    SetComputerPlayer(nullptr);
    gPreferences = savedPreferences_;
  }

  // Two masters of the four schools with their books and 80 spell points.
  void makeHeroes() {
    for (int side = 0; side < 2; ++side) {
      hero& h = heroes[side];
      h = hero{};
      std::snprintf(h.name, sizeof h.name, side == 0 ? "Arven" : "Brisa");
      h.id = side;
      h.heroClass = side * 4;
      h.doll[hero::kSpellBookSlot] = {0, -1};
      for (int skill = 14; skill <= 17; ++skill) h.skillLevel[skill] = 3;
      h.primarySkills[2] = 3;
      for (int spell = 10; spell < 70; ++spell) h.LearnSpell(spell);
      h.RecomputeCastableSpells();
      h.spellPoints = 80;
    }
  }

  void setUp(combatManager& battle, armyGroup armies[2]) {
    makeHeroes();
    battle.SetupBattle(mapPoint::Pack(7, 9, 0), &heroes[0], &armies[0], -1, nullptr, &heroes[1], &armies[1], 7, 9,
                       false);
  }

  ended finish(combatManager& battle, ended e) {
    e.stacks = stacksOf(battle);
    e.spellPoints[0] = heroes[0].spellPoints;
    e.spellPoints[1] = heroes[1].spellPoints;
    e.nextRoll = RandomInRange(0, 1 << 30);
    battle.Close();
    gCombatManager = nullptr;
    return e;
  }

  // Hidden: fought with its actions recorded, replayed from them, or
  // fought plainly as a battle on one machine (plain).
  ended hidden(const std::vector<testing_support::recordedAction>* replay, bool plain = false) {
    armyGroup armies[2];
    castingArmies(armies);
    combatManager battle;
    gCombatManager = &battle;
    gPreferences.quickCombat = 1;
    castingComputer computer;
    SetComputerPlayer(&computer);
    setUp(battle, armies);
    battle.Open(-1);
    ended e;
    if (plain) {
      for (; e.run.mainCalls < 20000; ++e.run.mainCalls) {
        uiEvent event{};
        if (battle.Main(&event) == kEventAct) break;
      }
      e.run.outcome = battle.outcome;
      e.run.rounds = battle.roundCounter;
    } else {
      e.run = testing_support::fightBattle(battle, armies, replay);
    }
    e.casts = computer.casts;
    SetComputerPlayer(nullptr);
    return finish(battle, e);
  }

  // Shown on the dummy driver, every stack chosen for by the computer.
  ended shown() {
    armyGroup armies[2];
    castingArmies(armies);
    combatManager battle;
    gCombatManager = &battle;
    gPreferences.quickCombat = 0;
    gPreferences.combatSpeed = 2;
    castingComputer computer;
    SetComputerPlayer(&computer);
    setUp(battle, armies);
    std::function<void()> answer = [&] {
      if (battle.battleOver) {
        screen.Key(kKeyReturn);
        screen.KeyUp(kKeyReturn);
      } else {
        screen.MoveTo(400, 580);
      }
      screen.Then(answer);
    };
    screen.Then(answer);
    battle.Open(-1);
    ended e;
    for (; e.run.mainCalls < 20000; ++e.run.mainCalls) {
      uiEvent event{};
      if (battle.Main(&event) == kEventAct) break;
    }
    e.run.outcome = battle.outcome;
    e.run.rounds = battle.roundCounter;
    e.casts = computer.casts;
    SetComputerPlayer(nullptr);
    screen.ClearScript();
    return finish(battle, e);
  }

  ScreenHarness screen;
  pathFinder finder;
  std::unique_ptr<game> world = std::make_unique<game>();
  hero heroes[2];

 private:
  preferences savedPreferences_;
};

TEST_F(CastBattleTest, HiddenReplayedAndShownEndAlike) {
  const ended first = hidden(nullptr);
  ASSERT_NE(first.run.outcome, 3) << "the battle ends";
  EXPECT_GE(first.casts, 4) << "both heroes cast, round after round";
  int castActions = 0;
  for (const auto& recorded : first.run.actions) castActions += recorded.action.kind == kActionHeroSpell ? 1 : 0;
  EXPECT_EQ(castActions, first.casts);
  EXPECT_LT(first.spellPoints[0] + first.spellPoints[1], 160) << "the casts were paid";

  const ended again = hidden(&first.run.actions);
  EXPECT_EQ(again.run.outcome, first.run.outcome);
  EXPECT_EQ(again.stacks, first.stacks);
  EXPECT_EQ(again.spellPoints[0], first.spellPoints[0]);
  EXPECT_EQ(again.spellPoints[1], first.spellPoints[1]);
  EXPECT_EQ(again.nextRoll, first.nextRoll);

  // The same battle on one machine, hidden and shown.
  const ended plain = hidden(nullptr, true);
  ASSERT_NE(plain.run.outcome, 3);
  EXPECT_GE(plain.casts, 4);
  const ended onScreen = shown();
  EXPECT_EQ(onScreen.run.outcome, plain.run.outcome);
  EXPECT_EQ(onScreen.run.rounds, plain.run.rounds);
  EXPECT_EQ(onScreen.casts, plain.casts);
  EXPECT_EQ(onScreen.stacks, plain.stacks);
  EXPECT_EQ(onScreen.spellPoints[0], plain.spellPoints[0]);
  EXPECT_EQ(onScreen.spellPoints[1], plain.spellPoints[1]);
  EXPECT_EQ(onScreen.nextRoll, plain.nextRoll);
}

}  // namespace

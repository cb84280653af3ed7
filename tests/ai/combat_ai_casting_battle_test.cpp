// Whole hidden battles of the kit's creatures between two computer heroes
// who know every battle spell: the heroes cast (blessing, raising and
// summoning among their spells), and the same seed gives the same casts,
// stack actions and draws, in the field and in a siege of
// a town's walls, where the attacker shakes them with the earthquake; and
// a side that loses without its spell book wins the same battle with it.
#include "game/ai/computer_services.h"
#include "game/ai/combat/ai_spellcaster.h"
#include "game/ai/combat/stack_actions.h"
#include "game/combat/combat_manager.h"
#include "game/combat/siege_tables.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/movement_tables.h"
#include "game/heroes/spell_table.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/text_tables.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "game/town/town_record.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  std::set<int> casters;
  int outcome = -1;
  int calls = 0;
  // The siege works' hit points as the battle opened and as it ended.
  int wallsAtStart = 0;
  int wallsLeft = 0;
};

castRun* gRun = nullptr;

// How much stronger the second side is in the battle the book turns.
constexpr int kStrongerPercent = 130;

struct recordingComputer : aiComputerPlayer {
  void CastSpell(combatManager& b) override {
    const uint64_t before = RandomDrawCount();
    AICastSpell(b);
    record(b, before);
    if (b.action.kind == kActionHeroSpell) {
      gRun->spells.insert(b.action.a);
      gRun->casters.insert(b.controllingSide);
    }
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
    EXPECT_TRUE(LoadWallsTable());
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

  // Masters of the four schools with every battle spell (or, with
  // damageSpellsOnly, the spells that harm by damage) and spell points for
  // several casts; the first hero's book taken away when asked, and only
  // the first hero casting unless both are asked to.
  void makeHeroes(bool firstHasBook, bool bothCast = false) {
    for (int side = 0; side < 2; ++side) {
      hero& h = heroes[side];
      h = hero{};
      std::snprintf(h.name, sizeof h.name, side == 0 ? "Arven" : "Brisa");
      h.id = side;
      h.heroClass = side * 4;
      if (side == 1 || firstHasBook) h.doll[hero::kSpellBookSlot] = {0, -1};
      for (int skill = 14; skill <= 17; ++skill) h.skillLevel[skill] = 3;
      h.primarySkills[2] = 3;
      for (int spell = 10; spell < 70; ++spell) {
        if (!damageSpellsOnly || IsDamageSpell(spell)) h.LearnSpell(spell);
      }
      h.RecomputeCastableSpells();
      h.spellPoints = 60;
    }
    if (!bothCast) heroes[1].spellPoints = 0;
  }

  // The battle in the field, or with the second side in the town when
  // one is given.
  castRun fight(armyGroup armies[2], uint32_t seed, bool firstHasBook = true, town* besieged = nullptr) {
    castRun run;
    makeHeroes(firstHasBook, besieged != nullptr);
    combatManager battle;
    gCombatManager = &battle;
    gPreferences.quickCombat = 1;
    battle.SetupBattle(mapPoint::Pack(7, 9, 0), &heroes[0], &armies[0], -1, besieged, &heroes[1], &armies[1], 7, 9,
                       false);
    battle.Open(-1);
    for (const int points : battle.wallHitPoints) run.wallsAtStart += std::max(0, points);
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
    for (const int points : battle.wallHitPoints) run.wallsLeft += std::max(0, points);
    SetComputerPlayer(&installed);
    battle.Close();
    gCombatManager = nullptr;
    gRun = nullptr;
    return run;
  }

  static bool IsDamageSpell(int spell) { return (gSpellTraits[static_cast<size_t>(spell)].flags & kSpellDamage) != 0; }

  static constexpr int kMaxCalls = 20000;
  pathFinder finder;
  hero heroes[2];
  bool damageSpellsOnly = false;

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

// The same decisions, each with the same draws, and the same casts.
void expectSameRun(const castRun& first, const castRun& second, int label) {
  ASSERT_EQ(first.actions.size(), second.actions.size()) << label;
  for (size_t i = 0; i < first.actions.size(); ++i) {
    const combatAction& x = first.actions[i];
    const combatAction& y = second.actions[i];
    EXPECT_TRUE(x.kind == y.kind && x.a == y.a && x.b == y.b && x.c == y.c) << label << " decision " << i;
  }
  EXPECT_EQ(first.draws, second.draws) << label;
  EXPECT_EQ(first.spells, second.spells) << label;
  EXPECT_EQ(first.casters, second.casters) << label;
}

TEST_F(CombatAICastingBattle, TheHeroCastsTheSameWayTwiceFromOneSeed) {
  // The third battle's hero knows only the spells that harm by damage.
  const struct {
    int firstA, firstB;
    bool damageSpellsOnly;
  } battles[] = {{0, 56, false}, {15, 43, false}, {0, 56, true}};
  std::set<int> cast;
  for (const auto& b : battles) {
    damageSpellsOnly = b.damageSpellsOnly;
    std::vector<castRun> runs;
    for (int i = 0; i < 2; ++i) {
      armyGroup armies[2];
      lineUps(armies, b.firstA, b.firstB);
      runs.push_back(fight(armies, 77));
    }
    const castRun& first = runs[0];
    ASSERT_TRUE(first.outcome == 0 || first.outcome == 1) << b.firstA << ": after " << first.calls << " calls";
    EXPECT_FALSE(first.spells.empty()) << b.firstA << ": the hero cast nothing";
    cast.insert(first.spells.begin(), first.spells.end());
    expectSameRun(first, runs[1], b.firstA);
  }
  damageSpellsOnly = false;
  // Between them the battles see a damage spell, a blessing, a raising and
  // a summoning.
  EXPECT_TRUE(std::any_of(cast.begin(), cast.end(), IsDamageSpell)) << "a damage spell";
  EXPECT_EQ(cast.count(41), 1u) << "a blessing";
  EXPECT_TRUE(cast.count(38) || cast.count(39)) << "a raising";
  EXPECT_TRUE(cast.count(66) || cast.count(67) || cast.count(68) || cast.count(69)) << "a summoning";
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

namespace {

constexpr int kEarthquake = 14;

// A siege of a town with its walls, both heroes casting: the attacker,
// held outside, shakes the walls with the earthquake, and the battle goes
// the same way twice from one seed.
TEST_F(CombatAICastingBattle, ASiegeWithTheEarthquakeIsFoughtTheSameWayTwiceFromOneSeed) {
  const struct {
    int townType, fortLevel, firstA, firstB;
  } sieges[] = {{0, 3, 0, 56}, {0, 1, 15, 43}};
  // The catapult's shots.
  ASSERT_TRUE(LoadBallistics());
  for (const auto& s : sieges) {
    std::vector<castRun> runs;
    for (int i = 0; i < 2; ++i) {
      town besieged;
      besieged.type = static_cast<int8_t>(s.townType);
      besieged.standingBuildings = BuildingBit(kBuildingBasicHall) | BuildingBit(kBuildingFort + s.fortLevel - 1);
      armyGroup armies[2];
      lineUps(armies, s.firstA, s.firstB);
      runs.push_back(fight(armies, 91, true, &besieged));
    }
    const castRun& first = runs[0];
    const int label = s.fortLevel;
    ASSERT_LT(first.calls, kMaxCalls) << label << ": the battle did not end";
    EXPECT_EQ(first.outcome, runs[1].outcome) << label;
    EXPECT_EQ(first.spells.count(kEarthquake), 1u) << label << ": no earthquake";
    EXPECT_EQ(first.casters, (std::set<int>{0, 1})) << label << ": both heroes cast";
    EXPECT_LT(first.wallsLeft, first.wallsAtStart) << label;
    EXPECT_EQ(first.wallsLeft, runs[1].wallsLeft) << label;
    expectSameRun(first, runs[1], label);
  }
}

}  // namespace

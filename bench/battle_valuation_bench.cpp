// The computer player's fight value: one AIEvaluateFight between two heroes
// of seven stacks and ten battle spells each, measured against building the
// two simulated sides in the same run, with the goal of at most 200 us and
// at most 400 times the building; and equipping a hero from a backpack of
// 20 artifacts, reported without a goal.
#include "bench/bench_goals.h"
#include "game/ai/artifact_values.h"
#include "game/ai/battle_valuation.h"
#include "game/ai/hero_values.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/state/game.h"
#include "zanthe/zanthe.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

const char zanthe_versionbanner[] = "battle valuation benchmark\n";

namespace {

constexpr int kSpellsEach = 10;

struct twoWarlords {
  std::unique_ptr<game> world = std::make_unique<game>();

  twoWarlords() {
    gGame = world.get();
    for (int type = 0; type < 7; ++type) {
      creatureTraits& c = gCreatureTraits[static_cast<size_t>(type)];
      c.fightValue = static_cast<int16_t>(60 + 40 * type);
      c.aiValue = c.fightValue;
      c.hitPoints = 8 + 6 * type;
      c.speed = 3 + type % 5;
      c.flags = type % 3 == 1 ? kCreatureShoots : type % 3 == 2 ? kCreatureFlies : 0;
      c.maxDamage = 2 + type;
    }
    // Damage, mass damage, bonus and resurrection spells.
    for (int spell : {15, 16, 17, 19, 20, 22, 26, 38, 41, 43, 46, 48, 53}) {
      spellTraits& s = gSpellTraits[static_cast<size_t>(spell)];
      s.level = 1 + spell % 3;
      s.schools = 1u << (spell % 4);
      for (int k = 0; k < 4; ++k) {
        s.cost[k] = 6 - k;
        s.effect[k] = 10 + 5 * k;
        s.aiValue[k] = 9 + k;
      }
      s.power = spell <= 26 ? 10 : 0;
    }
    for (int id : {1, 2}) {
      hero& h = world->heroes[id];
      h.id = id;
      h.owner = static_cast<int8_t>(id);
      h.level = 5;
      h.factor = 1.0f;
      h.primarySkills[0] = 4;
      h.primarySkills[1] = 3;
      h.primarySkills[2] = 6;
      h.primarySkills[3] = 6;
      h.spellPoints = 200;
      h.doll[hero::kSpellBookSlot].id = 0;
      // The own army is the stronger: the fight is won and its survivors count.
      for (int type = 0; type < 7; ++type) h.army.Add(type, id == 1 ? 20 + 3 * type : 8 + 2 * type, type);
      int given = 0;
      for (int spell : {15, 16, 17, 19, 20, 22, 26, 38, 41, 43, 46, 48, 53}) {
        if (given++ < kSpellsEach) h.castable[spell] = 1;
      }
    }
  }
  hero& own() { return world->heroes[1]; }
  hero& enemy() { return world->heroes[2]; }
};

twoWarlords& warlords() {
  static twoWarlords instance;
  return instance;
}

// Microseconds of building both sides of the battle.
double referenceMicroseconds() {
  twoWarlords& w = warlords();
  constexpr int kRounds = 20000;
  int sum = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < kRounds; ++r) {
    armyGroup own = w.own().army, enemy = w.enemy().army;
    AIBattleSide a(&w.own(), &own, &w.enemy(), nullptr, 0);
    a.BuildStacks(1.0);
    AIBattleSide b(&w.enemy(), &enemy, &w.own(), nullptr, 0);
    b.BuildStacks(1.25);
    sum += a.total + b.total;
  }
  const auto end = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(sum);
  return std::chrono::duration<double, std::micro>(end - start).count() / kRounds;
}

void BM_EvaluateFight(benchmark::State& state) {
  twoWarlords& w = warlords();
  const double reference = referenceMicroseconds();
  int value = 0;
  for (auto _ : state) {
    value = AIEvaluateFight(w.own(), &w.enemy(), nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(value);
  }
  state.counters["reference_us"] = reference;
  state.counters["value"] = value;
  // The goal: at most 200 us, and at most 400 x the reference.
  state.counters["goal_us"] = std::min(200.0, 400 * reference);
}
BENCHMARK(BM_EvaluateFight)->Unit(benchmark::kMicrosecond);

void BM_EquipBackpackArtifacts(benchmark::State& state) {
  twoWarlords& w = warlords();
  InitAIPlayerTables();
  for (int id = 7; id < kArtifactCount; ++id) gArtifactTraits[id].slotMask = 1u << (id % 16);
  hero carrier = w.own();
  for (int i = 0; i < 20; ++i) carrier.AddToBackpack(artifactEntry{7 + 5 * i, -1}, -1);
  AIRefreshHeroValues(carrier);
  for (auto _ : state) {
    state.PauseTiming();
    hero h = carrier;
    state.ResumeTiming();
    AIEquipBackpackArtifacts(h);
    benchmark::DoNotOptimize(h.backpackCount);
  }
  FreeArtifactEffectTable();
}
BENCHMARK(BM_EquipBackpackArtifacts)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithGoals(
      argc, argv, {TimeWithinCounterGoal("A fight value (at most 200 us and 400 x building both sides)", "BM_EvaluateFight",
                                         "goal_us", "us")});
}

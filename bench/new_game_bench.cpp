// A new game set up from the kit's largest scenario (144 x 144 on two
// levels, eight players) against loading the same scenario alone: the
// set-up loads it and then resolves, starts and places everything on it.
// Each round starts from a new game object with its heroes set up, made
// outside the timing; the template sprites stay cached, as they are for a
// game whose map was just shown in the scenario list. The map comes from
// the data kit beside the build (or VALDREMOOR_DATA).
#include "bench/kit_installation.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_bank_table.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_specialties.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/movement_tables.h"
#include "game/heroes/spell_table.h"
#include "game/resources/text_tables.h"
#include "game/shell/random.h"
#include "game/state/def_template_sprite.h"
#include "game/state/game.h"
#include "game/state/tavern_rumours.h"
#include "game/town/building_costs.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

const char zanthe_versionbanner[] = "new game benchmark\n";

namespace {

constexpr const char* kMapName = "huge.qzm";

struct Installation {
  // One reference to every template sprite a set-up uses, held for the run.
  std::vector<std::unique_ptr<templateSprite>> sprites;
  bool ready = false;
};

// A new game object as the set-up windows leave it: every hero set up,
// player 0 a human and the others computers.
std::unique_ptr<game> freshGame() {
  auto made = std::make_unique<game>();
  gGame = made.get();
  for (int id = 0; id < hero::kIds; ++id) made->heroes[id].Init(id);
  for (int i = 0; i < kPlayerCount; ++i) {
    made->players[i].Reset();
    made->setup.townType[i] = i;
    made->setup.startingHero[i] = 255;
    gStartingBonusChoice[i] = 3;
  }
  made->players[0].human = 1;
  made->players[0].playsHere = 1;
  made->setup.difficulty = 2;
  gMapDimensionsSet = false;
  return made;
}

Installation& installation() {
  static Installation kit = [] {
    Installation made;
    if (!UseKitInstallation("new_game_bench", true)) return made;
    for (bool (*load)() : {LoadGeneralText, LoadArrayText, LoadTownNames, LoadPlayerColorNames, LoadTavernRumours,
                           LoadCreatureBanks, LoadCreatureTraits, LoadArtifactTraits, LoadSpellTraits, LoadHeroTraits,
                           LoadHeroClassTraits, LoadBallistics, LoadSecondarySkillTraits, LoadBuildingTable,
                           LoadHeroSpecialties}) {
      if (!load()) return made;
    }
    std::unique_ptr<game> first = freshGame();
    if (!first->SetupNewGame(kMapName, nullptr)) return made;
    for (const objectTemplate& shape : first->map.templates) {
      made.sprites.push_back(defTemplateSprite::Load(shape.spriteName.c_str()));
    }
    made.ready = true;
    return made;
  }();
  return kit;
}

// Runs the operation on a new game object each round, the object made and
// given back outside the timing.
template <typename Operation>
void eachOnAFreshGame(benchmark::State& state, Operation operation) {
  if (!installation().ready) {
    state.SkipWithError("the data kit's huge.qzm could not be set up");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<game> round = freshGame();
    SeedRandom(1);
    state.ResumeTiming();
    benchmark::DoNotOptimize(operation(*round));
    state.PauseTiming();
    round.reset();
    state.ResumeTiming();
  }
}

void BM_SetupNewGame(benchmark::State& state) {
  eachOnAFreshGame(state, [](game& world) { return world.SetupNewGame(kMapName, nullptr); });
}
BENCHMARK(BM_SetupNewGame)->Unit(benchmark::kMillisecond);

void BM_LoadScenarioMap(benchmark::State& state) {
  eachOnAFreshGame(state, [](game& world) { return world.LoadScenarioMap(kMapName); });
}
BENCHMARK(BM_LoadScenarioMap)->Unit(benchmark::kMillisecond);

}  // namespace

// The end of a round on the kit's largest scenario (144 x 144 on two
// levels, eight players): the new day, the new week and the new month,
// each against one pass that marks the cells next to the map's monsters,
// a walk over every cell the other routines are measured by. The month is
// a month of a creature (it follows a grail week), which scatters new
// monsters over the map: the dearest month there is. Each round starts
// from a game set up afresh, outside the timing. The map comes from the
// data kit beside the build (or VALDREMOOR_DATA).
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
#include "game/state/calendar.h"
#include "game/state/def_template_sprite.h"
#include "game/state/game.h"
#include "game/state/object_pictures.h"
#include "game/state/tavern_rumours.h"
#include "game/town/building_costs.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

const char zanthe_versionbanner[] = "turns benchmark\n";

namespace {

constexpr const char* kMapName = "huge.qzm";

struct Installation {
  // One reference to every template sprite a game uses, held for the run.
  std::vector<std::unique_ptr<templateSprite>> sprites;
  bool ready = false;
};

// A new game of the scenario, every player but the first a computer, on
// day 2 of its first week.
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
  made->setup.difficulty = 4;
  gMapDimensionsSet = false;
  SeedRandom(1);
  if (!made->SetupNewGame(kMapName, nullptr)) return nullptr;
  made->day = 2;
  return made;
}

Installation& installation() {
  static Installation kit = [] {
    Installation made;
    if (!UseKitInstallation("turns_bench", true)) return made;
    for (bool (*load)() : {LoadGeneralText, LoadArrayText, LoadTownNames, LoadPlayerColorNames, LoadTavernRumours,
                           LoadCreatureBanks, LoadCreatureTraits, LoadArtifactTraits, LoadSpellTraits, LoadHeroTraits,
                           LoadHeroClassTraits, LoadBallistics, LoadSecondarySkillTraits, LoadBuildingTable,
                           LoadHeroSpecialties}) {
      if (!load()) return made;
    }
    std::unique_ptr<game> first = freshGame();
    if (!first) return made;
    for (const objectTemplate& shape : first->map.templates) {
      made.sprites.push_back(defTemplateSprite::Load(shape.spriteName.c_str()));
    }
    // The monsters a month of creature 42 brings.
    made.sprites.push_back(defTemplateSprite::Load(CreatureMapSpriteName(42)));
    made.ready = true;
    return made;
  }();
  return kit;
}

// Runs the operation on a game set up afresh each round, outside the
// timing.
template <typename Operation>
void eachOnAFreshGame(benchmark::State& state, Operation operation) {
  if (!installation().ready) {
    state.SkipWithError("the data kit's huge.qzm could not be set up");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<game> round = freshGame();
    gWeekKind = kGrailWeek;  // the next month is a month of a creature
    state.ResumeTiming();
    operation(*round);
    state.PauseTiming();
    round.reset();
    state.ResumeTiming();
  }
}

void BM_MarkMonsterGuardedCells(benchmark::State& state) {
  eachOnAFreshGame(state, [](game& world) { world.MarkMonsterGuardedCells(); });
}
BENCHMARK(BM_MarkMonsterGuardedCells)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_NewDay(benchmark::State& state) {
  eachOnAFreshGame(state, [](game& world) { world.NewDay(); });
}
BENCHMARK(BM_NewDay)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_NewWeek(benchmark::State& state) {
  eachOnAFreshGame(state, [](game& world) { world.NewWeek(); });
}
BENCHMARK(BM_NewWeek)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_NewMonth(benchmark::State& state) {
  eachOnAFreshGame(state, [](game& world) { world.NewMonth(); });
}
BENCHMARK(BM_NewMonth)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

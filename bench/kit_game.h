// A new game object of the data kit for a benchmark: the rules and text
// tables its set-up reads, the object as the set-up windows leave it, and
// the template sprites of a set-up game held for the run (so that rounds
// find them cached, as a game whose map was just shown would).
#pragma once

#include "bench/kit_installation.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_bank_table.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_specialties.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/movement_tables.h"
#include "game/heroes/spell_table.h"
#include "game/resources/text_tables.h"
#include "game/state/def_template_sprite.h"
#include "game/state/game.h"
#include "game/state/tavern_rumours.h"
#include "game/town/building_costs.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// The tables a new game's set-up reads; false when one is missing.
inline bool LoadKitGameTables() {
  for (bool (*load)() : {LoadGeneralText, LoadArrayText, LoadTownNames, LoadPlayerColorNames, LoadTavernRumours,
                         LoadCreatureBanks, LoadCreatureTraits, LoadArtifactTraits, LoadSpellTraits, LoadHeroTraits,
                         LoadHeroClassTraits, LoadBallistics, LoadSecondarySkillTraits, LoadBuildingTable,
                         LoadHeroSpecialties}) {
    if (!load()) return false;
  }
  return true;
}

// A new game object in gGame as the set-up windows leave it: every hero
// set up, player 0 a human and the others computers, random starting
// bonuses, at the difficulty.
inline std::unique_ptr<game> NewKitGameObject(int difficulty) {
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
  made->setup.difficulty = static_cast<uint8_t>(difficulty);
  gMapDimensionsSet = false;
  return made;
}

// One reference to every template sprite of a game, held for the run.
struct HeldSprites {
  std::vector<std::unique_ptr<templateSprite>> sprites;
  void HoldTemplatesOf(const game& world) {
    for (const objectTemplate& shape : world.map.templates) sprites.push_back(defTemplateSprite::Load(shape.spriteName.c_str()));
  }
};

// Opens the kit's installation (with a home folder of the pattern) and
// loads the tables, then holds the template sprites of the set-up game
// that setUp gives; false when any of it fails.
template <typename SetUp>
bool PrepareKitRun(const char* homePattern, HeldSprites& held, SetUp setUp) {
  if (!UseKitInstallation(homePattern, true) || !LoadKitGameTables()) return false;
  std::unique_ptr<game> first = setUp();
  if (!first) return false;
  held.HoldTemplatesOf(*first);
  // The set-up game goes with this call: nothing may reach it after.
  if (gGame == first.get()) gGame = nullptr;
  return true;
}

// Each round runs the operation on a game that make gives (a new object
// or a set-up game), made and given back outside the timing. A run whose
// kit could not be readied is skipped with that said.
template <typename Make, typename Operation>
void RunOnFreshGames(benchmark::State& state, bool ready, Make make, Operation operation) {
  if (!ready) {
    state.SkipWithError("the data kit's huge.qzm could not be set up");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<game> round = make();
    state.ResumeTiming();
    operation(*round);
    state.PauseTiming();
    round.reset();
    state.ResumeTiming();
  }
}

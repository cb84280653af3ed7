// A new game on the data kit's installation: its archives, its rules and
// text tables loaded, every hero set up, and small scenarios of the kit's
// own object templates written into the preferences folder's "maps/" for
// one test. The tables are put back as the program starts afterwards.
#pragma once

#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_bank_table.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_specialties.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/movement_tables.h"
#include "game/heroes/spell_table.h"
#include "game/resources/text_tables.h"
#include "game/state/scenario_map.h"
#include "game/state/tavern_rumours.h"
#include "game/town/building_costs.h"
#include "tests/state/state_fixtures.h"
#include "tools/datakit/scenario_builder.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string>

namespace state_testing {

// A square scenario of grass with the kit's templates: players 0 .. n - 1
// may be human or computer, each on a team of its own and with any town
// type, and without a main town unless a test gives one.
class SmallScenario {
 public:
  SmallScenario(int size, int players) {
    mapHeader& header = map.header;
    header.formatId = kScenarioFormatId;
    header.mapSize = size;
    header.name = "Small";
    for (int i = 0; i < kPlayerCount; ++i) {
      header.teams[i] = static_cast<int8_t>(i);
      if (i >= players) continue;
      header.players[i].canBeHuman = 1;
      header.players[i].canBeComputer = 1;
      header.players[i].allowedTownTypes = 0xFF;
    }
    std::fill(std::begin(header.availableHeroes), std::end(header.availableHeroes), 0xFF);
    scenarioCell grass;
    grass.terrain = 2;
    map.cells.assign(static_cast<size_t>(size) * static_cast<size_t>(size), grass);
  }
  // An object of the kit's template of that kind and subtype anchored
  // there, its record filled by the function.
  scenarioObject& add(int kind, int subtype, int x, int y, const std::function<void(scenarioObject&)>& fill = {}) {
    scenarioObject object;
    object.x = static_cast<uint8_t>(x);
    object.y = static_cast<uint8_t>(y);
    object.templateIndex = templateOf(kind, subtype);
    if (fill) fill(object);
    map.objects.push_back(object);
    return map.objects.back();
  }
  scenarioObject& addTown(int type, int owner, int x, int y) {
    return add(kObjectTown, type, x, y, [owner](scenarioObject& o) { o.town.owner = static_cast<int8_t>(owner); });
  }
  scenarioObject& addHero(int id, int owner, int x, int y) {
    return add(kObjectHero, 0, x, y, [id, owner](scenarioObject& o) {
      o.hero.heroId = id;
      o.hero.owner = static_cast<uint8_t>(owner);
      o.hero.experience = 100;
    });
  }

  scenarioMap map;

 private:
  uint32_t templateOf(int kind, int subtype) {
    for (const datakit::KitTemplate& entry : datakit::KitTemplates()) {
      if (entry.kind != kind || entry.subtype != subtype) continue;
      for (size_t i = 0; i < map.templates.size(); ++i) {
        if (map.templates[i].spriteName == entry.sprite) return static_cast<uint32_t>(i);
      }
      map.templates.push_back(entry.toTemplate());
      return static_cast<uint32_t>(map.templates.size() - 1);
    }
    ADD_FAILURE() << "the kit has no template of kind " << kind << " subtype " << subtype;
    return 0;
  }
};

class NewGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(archive.openKit(true));
    saved_.take();
    for (bool (*load)() : {LoadGeneralText, LoadArrayText, LoadTownNames, LoadPlayerColorNames, LoadTavernRumours,
                           LoadCreatureBanks, LoadCreatureTraits, LoadArtifactTraits, LoadSpellTraits, LoadHeroTraits,
                           LoadHeroClassTraits, LoadBallistics, LoadSecondarySkillTraits, LoadBuildingTable,
                           LoadHeroSpecialties}) {
      ASSERT_TRUE(load());
    }
    freshGame();
  }
  void TearDown() override {
    gSettingUpNewGame = false;
    std::fill(std::begin(gStartingBonusChoice), std::end(gStartingBonusChoice), 0);
    GameTest::TearDown();
    saved_.restore();
    std::fill(std::begin(gArrayText), std::end(gArrayText), nullptr);
    for (auto& type : gTownNames) std::fill(std::begin(type), std::end(type), nullptr);
    std::fill(std::begin(gTavernRumours), std::end(gTavernRumours), nullptr);
    archive.close();
  }

  // A new game object as the set-up windows leave it: every hero set up, player 0
  // a human at this machine and the others computers, difficulty 2,
  // nobody handicapped, gold for everyone's bonus, no hero chosen yet.
  void freshGame() {
    renewGame();
    prepare(g());
    for (uint8_t& choice : gStartingBonusChoice) choice = 1;
  }
  static void prepare(game& world) {
    for (int id = 0; id < hero::kIds; ++id) world.heroes[id].Init(id);
    for (int i = 0; i < kPlayerCount; ++i) {
      world.players[i].Reset();
      world.setup.handicap[i] = 0;
      world.setup.townType[i] = i % 8;
      world.setup.startingHero[i] = 255;
      world.setup.startingBonus[i] = 255;
    }
    world.players[0].human = 1;
    world.players[0].playsHere = 1;
    world.setup.difficulty = 2;
    gMapDimensionsSet = false;
  }
  // Writes the scenario as "maps/<name>" of the preferences folder.
  static void writeMap(const std::string& name, const scenarioMap& map) {
    const std::filesystem::path folder = zanthe_getpreffile("maps");
    std::filesystem::create_directories(folder);
    std::string error;
    ASSERT_TRUE(WriteScenarioFile((folder / name).string(), map, &error)) << error;
  }
  bool start(const std::string& name, int32_t* chosen = nullptr) {
    std::string problem;
    const bool started = g().SetupNewGame(name.c_str(), chosen, &problem);
    EXPECT_TRUE(started) << problem;
    return started;
  }

  SpriteArchive archive;

 private:
  // The rules tables as the program starts with them.
  struct Tables {
    std::array<creatureTraits, kCreatureCount> creatures;
    std::array<artifactTraits, kArtifactCount> artifacts;
    std::array<spellTraits, kSpellTraitCount> spells;
    std::array<heroTraits, kHeroTraitCount> heroes;
    std::array<heroClassTraits, kHeroClassCount> classes;
    std::array<secondarySkillTraits, kSecondarySkillCount> skills;
    std::array<creatureBankTraits, kCreatureBankKinds> banks;
    std::array<heroSpecialty, 128> specialties;
    void take() {
      creatures = gCreatureTraits;
      std::copy(std::begin(gArtifactTraits), std::end(gArtifactTraits), artifacts.begin());
      spells = gSpellTraits;
      heroes = gHeroTraits;
      classes = gHeroClassTraits;
      skills = gSecondarySkills;
      banks = gCreatureBanks;
      specialties = gHeroSpecialties;
    }
    void restore() {
      gCreatureTraits = creatures;
      std::copy(artifacts.begin(), artifacts.end(), std::begin(gArtifactTraits));
      gSpellTraits = spells;
      gHeroTraits = heroes;
      gHeroClassTraits = classes;
      gSecondarySkills = skills;
      gCreatureBanks = banks;
      gHeroSpecialties = specialties;
    }
  } saved_;
};

}  // namespace state_testing

// The descriptions of the kit's maps: what each map is (its file, title,
// size, levels, players, teams, victory and loss conditions, its first
// hero, its towns' plans, its events and rumours and the seed its drawings
// come from) and the scenes of the scene table it holds (scene_table.h).
// The builder (MapBuilder) makes any map from its description.
#pragma once

#include "game/state/scenario_map.h"
#include "tools/datakit/scenario/scene_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace datakit::kitmaps {

// The timed events and rumours of a map that has none of its own.
std::vector<scenarioTimedEvent> UsualEvents();
std::vector<scenarioRumour> UsualRumours();

// What a map gives one of its towns beyond the kit's town: buildings
// (added to the kit's, or instead of them) and a garrison.
struct TownPlan {
  int town = 0;  // the players' main towns first, then the neutral one and the random ones
  bool rebuilt = false;  // the town's buildings are these alone
  int type = -1;         // the town type whose bits the buildings take; -1 the town's own
  std::vector<int> buildings = {};
  uint64_t bits = 0;  // further bits of the scenario's building mask
  bool noSecondMask = false;  // the scenario's second building mask cleared
  std::optional<std::vector<std::pair<int, int>>> garrison = {};  // {creature, count} by slot, the others empty
};

// A kit map's description.
struct MapSpec {
  std::string fileName;
  std::string title = {};  // empty: a name made from the file's name
  int size = 36;
  bool twoLevels = false;
  int players = 2;
  bool teams = false;
  uint8_t victory = kNoCondition;
  uint8_t loss = kNoCondition;
  bool everyKind = false;     // an object of every template
  int extraObjects = 0;       // further objects on each level
  bool humanAgainstComputer = false;  // player 0 only human, the others only computers
  bool holdsBackHeroZero = false;
  bool firstTownUnlisted = false;  // no main town of the first colour in the header: no hero put there
  int heroesPerPlayer = 1;  // heroes near each player's town
  int carriedPlaceholders = 0;  // hero placeholders 1..n of the first colour near its town
  bool campaignOnly = false;    // a map the campaign files hold, not one of "maps/"
  std::vector<std::string> scenes = {};  // the scene table's, laid in this order
  HeroOutfit firstHero = {};  // the first colour's first hero
  std::vector<TownPlan> towns = {};
  // Each colour's team, when not by the teams flag (all eight given).
  std::vector<int8_t> teamOf = {};
  std::vector<scenarioTimedEvent> events = UsualEvents();
  std::vector<scenarioRumour> rumours = UsualRumours();
  uint32_t seed = 1;
};

// Every map of the kit, the campaigns' maps among them, in the order they
// are listed.
std::vector<MapSpec> KitMapSpecs();

}  // namespace datakit::kitmaps

// A kit map's header (players, conditions, teams), its timed events and
// its rumours.
#include "tools/datakit/scenario/map_builder.h"

#include "tools/datakit/names.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace datakit::kitmaps {

// Reads the places of towns, heroes and the monster as they stand now, so it has to run after
// those are set. It needs at least two towns whatever the victory kind, because the second one is
// looked up before the switch.
void MapBuilder::writeHeader() {
  mapHeader& header = map_.header;
  header.formatId = kScenarioFormatId;
  header.firstHeaderFlag = 1;
  header.mapSize = size_;
  header.twoLevels = spec_.twoLevels ? 1 : 0;
  header.name = spec_.title.empty() ? ScenarioTitle(titleSeed(spec_.fileName)) : spec_.title;
  header.description = "A map of the data kit: " + header.name + ".";
  header.difficulty = static_cast<uint8_t>(spec_.seed % 5);
  for (int i = 0; i < kPlayerCount; ++i) {
    mapHeaderPlayer& entry = header.players[i];
    // The reset comes before the player check, so slots past the map's players keep plain
    // defaults.
    entry = mapHeaderPlayer{};
    if (i >= spec_.players) continue;
    entry.canBeHuman = spec_.humanAgainstComputer ? (i == 0) : 1;
    entry.canBeComputer = spec_.humanAgainstComputer ? (i != 0) : 1;
    entry.computerBehaviour = i % 3;
    // One bit per town type: type 3 gives 1 << 3 = 8. Types 0 to 7 fit the byte.
    entry.allowedTownTypes = static_cast<uint8_t>(1u << townTypeOf(i));
    entry.townFlag = 1;
    // With the first town unlisted, the first player's mainTown keeps its default, though the town
    // itself is still in towns_.
    entry.hasMainTown = spec_.firstTownUnlisted && i == 0 ? 0 : 1;
    if (entry.hasMainTown) entry.mainTown = towns_[i].entrance;
    entry.extraByte = static_cast<uint8_t>(i);
    if (i == 1) {
      entry.hero = 3;
      entry.heroPortrait = 3;
      std::strcpy(entry.heroName, "Herald");
    }
  }
  // Cleared first, so a kind without a case below carries only its number and the two flags.
  header.victory = victoryCondition{};
  header.victory.kind = spec_.victory;
  header.victory.allowNormalVictory = 1;
  header.victory.appliesToComputers = 0;
  const Place& ownTown = towns_[0];
  const Place& enemyTown = towns_[1];
  auto setTown = [](victoryCondition& victory, const Place& town) {
    victory.townX = town.entrance.x();
    victory.townY = town.entrance.y();
    victory.townLevel = town.entrance.level();
  };
  switch (spec_.victory) {
    case 0:
      header.victory.artifact = 7;
      break;
    case 1:
      header.victory.creatureType = 0;
      header.victory.creatureCount = 20;
      break;
    case 2:
      header.victory.resource = 6;
      header.victory.amount = 50000;
      break;
    case 3:
      setTown(header.victory, enemyTown);
      header.victory.hallLevel = 1;
      header.victory.fortLevel = 1;
      break;
    case 4:
      setTown(header.victory, ownTown);
      break;
    case 5:
      // The hero's position travels in the town fields; the kind tells a reader which of the two
      // is meant.
      header.victory.townX = enemyHero_.x();
      header.victory.townY = enemyHero_.y();
      header.victory.townLevel = enemyHero_.level();
      break;
    case 6:
      setTown(header.victory, townToTake() ? towns_[static_cast<size_t>(*townToTake())] : enemyTown);
      break;
    case 7:
      header.victory.monsterX = monsterPlace_.x();
      header.victory.monsterY = monsterPlace_.y();
      header.victory.monsterLevel = monsterPlace_.level();
      break;
    case 10:
      header.victory.artifact = 7;
      setTown(header.victory, ownTown);
      break;
    default:
      break;
  }
  header.loss = lossCondition{};
  header.loss.kind = spec_.loss;
  if (spec_.loss == 0) {
    header.loss.townX = ownTown.entrance.x();
    header.loss.townY = ownTown.entrance.y();
    header.loss.townLevel = ownTown.entrance.level();
  } else if (spec_.loss == 1) {
    header.loss.townX = ownHero_.x();
    header.loss.townY = ownHero_.y();
    header.loss.townLevel = ownHero_.level();
  } else if (spec_.loss == 2) {
    header.loss.days = 90;
  }
  header.teamsFlag = spec_.teams ? 1 : 0;
  // With teams, slots 0, 2, 4 share team 0 and slots 1, 3, 5 team 1; without, each slot is a team
  // of its own.
  for (int i = 0; i < kPlayerCount; ++i) header.teams[i] = static_cast<int8_t>(spec_.teams ? i % 2 : i);
  // An explicit list overrides the split above and turns the flag on even when spec_.teams is off.
  // It must cover unused colours too, or the build stops here.
  if (!spec_.teamOf.empty()) {
    if (spec_.teamOf.size() != kPlayerCount) throw std::runtime_error(spec_.fileName + ": a team for each colour");
    header.teamsFlag = 1;
    for (int i = 0; i < kPlayerCount; ++i) header.teams[i] = spec_.teamOf[static_cast<size_t>(i)];
  }
  std::fill(std::begin(header.availableHeroes), std::end(header.availableHeroes), 0xFF);
  // 0xFE clears only the lowest bit of the first byte, the one for hero 0.
  if (spec_.holdsBackHeroZero) header.availableHeroes[0] = 0xFE;
  // Has to follow the player loop, which would reset these entries. Town types and behaviour set
  // there stay; the main town and hero are taken back, including the name given to slot 1.
  for (const Scene* scene : scenes_) {
    for (const HeaderColour& colour : scene->headerColours) {
      mapHeaderPlayer& entry = header.players[colour.colour];
      entry.canBeHuman = colour.human ? 1 : 0;
      entry.canBeComputer = colour.computer ? 1 : 0;
      entry.hasMainTown = 0;
      entry.mainTown = mapPoint{};
      entry.hero = -1;
      entry.heroPortrait = -1;
      std::memset(entry.heroName, 0, sizeof entry.heroName);
    }
  }
}

// A rolling hash, so the same file name yields the same title: "a" gives 7 * 31 + 97 = 314, an
// empty name 7. Unsigned arithmetic wraps on long names, and the cast keeps bytes above 127
// independent of char's signedness.
unsigned MapBuilder::titleSeed(const std::string& fileName) {
  unsigned seed = 7;
  for (char c : fileName) seed = seed * 31 + static_cast<unsigned char>(c);
  return seed;
}

// Assigns rather than appends, so rumours or timed events put in the map earlier are replaced.
void MapBuilder::addEventsAndRumours() {
  map_.rumours = spec_.rumours;
  map_.timedEvents = spec_.events;
}

}  // namespace datakit::kitmaps

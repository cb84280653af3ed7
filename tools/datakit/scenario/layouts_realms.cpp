// Realms laid out: the market towns.
#include "tools/datakit/scenario/map_builder.h"

#include "game/town/building_tables.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace datakit::kitmaps {

// The market towns: the first colour's towns of the other seven types,
// every building built, and the trading post and artifact merchant
// beside its hero.
void MapBuilder::placeMarketObjects() {
  for (int kind : {99, 7}) {
    bool placed = false;
    for (int radius = 3; radius <= 14 && !placed; ++radius) {
      placed = placeSomewhere(kitTemplate(kind, 0), 0, nullptr, ownHero_.x(), ownHero_.y(), radius) != nullptr;
    }
    if (!placed) {
      throw std::runtime_error("no room for object kind " + std::to_string(kind) + " within 14 cells of the hero at " +
                               std::to_string(ownHero_.x()) + ", " + std::to_string(ownHero_.y()));
    }
  }
  for (int type = 0; type < 8; ++type) {
    if (type == townTypeOf(0)) continue;
    // The first type's shipyard launches onto water at its boat cell,
    // below and beside the gate: the town stands where a pond fits there.
    scenarioObject* placed =
        type == 0 ? placeTownAfterHome(type, [this](mapPoint gate) { return makeDockPond(gate); })
                  : placeTownAfterHome(type);
    if (!placed) throw std::runtime_error("no room for a market town");
    townSetup& town = placed->town;
    town.owner = 0;
    town.hasCustomBuildings = 1;
    town.builtBuildings = ~0ull;
    town.secondBuildingMask = 0;
  }
}

// A town of the first colour whose gate lies below the home town's, so
// that the home town heads the player's list of towns (listed as their
// gates are found row by row); placed only where ready(gate) agrees,
// which may prepare the ground beside it.
scenarioObject* MapBuilder::placeTownAfterHome(int type, const std::function<bool(mapPoint)>& ready) {
  const KitTemplate& shape = kitTemplate(98, type);
  const mapPoint home = towns_[0].entrance;
  // The towns fill the map from its foot, row by row, leaving the room
  // around the hero to its other objects.
  for (int y = size_ - 2; y > home.y(); --y) {
    for (int x = size_ - 2; x >= shape.width(); --x) {
      if (!fits(shape, x, y, 0)) continue;
      const mapPoint gate = entranceOf(shape, x, y, 0);
      if (gate.y() <= home.y()) continue;
      if (ready && !ready(gate)) continue;
      return &addObject(shape, x, y, 0);
    }
  }
  return nullptr;
}

// What the market towns' windows need: the fifth type's town holds a
// map dwelling's creature (the first colour owns one), the second
// type's hall stands below the capitol, a second town of the fourth type
// with its gate and a second hero of the first colour one step from a
// gate of that type, and a map shipyard with water beside it near the
// first hero.
void MapBuilder::placeMarketTownWindowObjects() {
  auto marketTown = [this](int type) -> scenarioObject* {
    const uint32_t shape = templateIndex(kitTemplate(98, type));
    for (scenarioObject& object : map_.objects) {
      if (object.templateIndex == shape && object.town.owner == 0) return &object;
    }
    return nullptr;
  };
  auto gateOf = [this](const scenarioObject& object, int type) {
    return entranceOf(kitTemplate(98, type), object.x, object.y, object.level);
  };
  auto nearHero = [this](int kind, int subtype, Place* where) -> scenarioObject* {
    for (int radius = 3; radius <= 24; ++radius) {
      if (scenarioObject* placed = placeSomewhere(kitTemplate(kind, subtype), 0, where, ownHero_.x(), ownHero_.y(),
                                                  radius)) {
        return placed;
      }
    }
    return nullptr;
  };
  if (ownHero_.IsNone()) throw std::runtime_error("the market towns have no first hero");

  scenarioObject* dwellingObject = nearHero(17, 25, nullptr);
  if (!dwellingObject) throw std::runtime_error("no room for the market's owned dwelling");
  dwellingObject->owner = 0;

  scenarioObject* halls = marketTown(1);
  if (!halls) throw std::runtime_error("no market town of the second type");
  for (int building : {12, 13, 28, 29}) {
    for (int bit = 0; bit < kMapBuildingBits; ++bit) {
      if (gMapBuildingIndex[1][static_cast<size_t>(bit)] == building) halls->town.builtBuildings &= ~(1ull << bit);
    }
  }

  if (!marketTown(0)) throw std::runtime_error("no market town of the first type");

  scenarioObject* firstGate = marketTown(3);
  if (!firstGate) throw std::runtime_error("no market town of the fourth type");
  const mapPoint gate = gateOf(*firstGate, 3);
  bool heroPlaced = false;
  for (const auto& [x, y] : {std::pair{gate.x() + 1, gate.y() + 1}, {gate.x() - 1, gate.y() + 1},
                             {gate.x() + 1, gate.y() + 2}, {gate.x() - 1, gate.y() + 2}}) {
    if (!inside(x, y) || blocked_[at(x, y, 0)] || !isLand(x, y, 0)) continue;
    scenarioObject& second = addObject(kitTemplate(34, 0), x, y, 0);
    second.hero.owner = 0;
    // A hero of its own with an identity after the first hero's, so it
    // comes second in the player's list.
    customHero(second.hero, 30 + spec_.seed % 8);
    heroPlaced = true;
    break;
  }
  if (!heroPlaced) throw std::runtime_error("no room for a hero at the market's gate");
  scenarioObject* otherGate = placeTownAfterHome(3);
  if (!otherGate) throw std::runtime_error("no room for a second town of the fourth type");
  otherGate->town.owner = 0;
  otherGate->town.hasCustomBuildings = 1;
  otherGate->town.builtBuildings = ~0ull;
  otherGate->town.secondBuildingMask = 0;

  Place yard;
  if (!nearHero(87, 0, &yard)) throw std::runtime_error("no room for the market's shipyard");
  // Water where the shipyard launches its boats: the first free cell of
  // those it looks at.
  static constexpr int kLaunchOffsets[][2] = {{-2, 0}, {2, 0}, {-2, 1}, {2, 1}, {-1, 1}, {1, 1}, {0, 1}};
  bool launched = false;
  for (const auto& offset : kLaunchOffsets) {
    if (makePond(yard.entrance.x() + offset[0], yard.entrance.y() + offset[1])) {
      launched = true;
      break;
    }
  }
  if (!launched) throw std::runtime_error("no water beside the market's shipyard");
}

// The market towns' university stands beside the first hero's town, its
// entrance on the first of a few places east or west of the gate where
// it fits: the hero that leaves the town reaches it the same day.
void MapBuilder::placeMarketUniversity() {
  const KitTemplate& university = kitTemplate(104, 0);
  const mapPoint gate = towns_[0].entrance;
  static constexpr int kOffsets[][2] = {{5, 1}, {-4, 1}, {5, 2}, {-4, 2}, {5, 3}, {-4, 3}, {2, 4}, {-1, 4}};
  for (const auto& offset : kOffsets) {
    const int x = gate.x() + offset[0], y = gate.y() + offset[1];
    if (!fits(university, x, y, 0)) continue;
    addObject(university, x, y, 0);
    return;
  }
  throw std::runtime_error("no room for a university beside the market's town");
}

// The market towns' den of thieves a short walk from the first hero, and
// a second hero for the computer's colour by its town.
void MapBuilder::placeTavernGuildObjects() {
  for (int kind : {97}) {
    bool placed = false;
    for (int radius = 3; radius <= 30 && !placed; ++radius) {
      placed = placeSomewhere(kitTemplate(kind, 0), 0, nullptr, ownHero_.x(), ownHero_.y(), radius) != nullptr;
    }
    if (!placed) throw std::runtime_error("no room for a den of thieves beside the hero");
  }
  const Place& computerTown = towns_[1];
  scenarioObject* second =
      placeSomewhere(kitTemplate(34, 0), 0, nullptr, computerTown.entrance.x(), computerTown.entrance.y() + 3, 8);
  if (!second) throw std::runtime_error("no room for the computer's second hero");
  second->hero.owner = 1;
  second->hero.heroId = -1;
  second->hero.patrol = kWatchRadius;
}

}  // namespace datakit::kitmaps

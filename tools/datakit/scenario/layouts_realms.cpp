// Realms laid out: the two warlords and the market towns.
#include "tools/datakit/scenario/map_builder.h"

#include "game/town/building_tables.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace datakit::kitmaps {

// The warlords' artifacts: the first colour's carries 7, 20 and luck 46
// (three for the two ring slots) and morale 49; the second colour's wears
// the spell book and carries 8 and 21 (both for slot 8), morale 50 and
// luck 48.
void MapBuilder::warlordHero(heroPlacement& hero, int player) {
  hero.hasArtifacts = 1;
  std::fill(std::begin(hero.worn), std::end(hero.worn), 255);
  std::fill(std::begin(hero.backpack), std::end(hero.backpack), 255);
  const uint8_t carried[2][4] = {{7, 20, 49, 46}, {8, 21, 50, 48}};
  hero.backpackCount = 4;
  for (int i = 0; i < 4; ++i) hero.backpack[i] = carried[player][i];
  if (player == 1) hero.worn[17] = 0;
  hero.patrol = kRoamsFreely;
}

// Beside each warlord, two artifacts to pick up.
void MapBuilder::placeWarlordArtifacts() {
  for (const mapPoint& at : warlordPlaces_) {
    for (int subtype : {12, 30}) {
      for (int radius : {3, 5, 8}) {
        if (placeSomewhere(kitTemplate(5, subtype), 0, nullptr, at.x(), at.y(), radius)) break;
      }
    }
  }
}

// "Two warlords": each main town starts with a fort and its first two
// dwellings (so the third may follow) and may build a marketplace; the
// second colour's has no tavern, so a hire there buys one first.
void MapBuilder::AddTwoWarlordsTownBuildings(townSetup& town, int index) {
  const int type = townTypeOf(index);
  town.hasCustomBuildings = 1;
  if (index != 0) town.builtBuildings = 0;
  for (int dwelling : {kBuildingFort, kBuildingFirstDwelling, kBuildingFirstDwelling + 1}) {
    town.builtBuildings |= 1ull << mapBitOf(type, dwelling);
  }
  if (index == 0) town.builtBuildings |= 1ull << mapBitOf(type, kBuildingTavern);
  town.secondBuildingMask = 0;
}

// "Two warlords": within two days' walk of each warlord, the objects a
// computer hero buys, recruits, upgrades and learns at, and more to pick
// up and fight: an artifact merchant, a war-machine factory, a hill fort,
// a university, a garrison of its own colour, a creature pool, two
// dwellings (the first of a level-0 creature), a mine, a spell shrine,
// resource piles, an artifact, a scroll and a monster.
void MapBuilder::AddTwoWarlordsVisitObjects() {
  static constexpr int kObjects[][2] = {{7, 0},  {106, 0}, {35, 0}, {104, 0}, {33, 0}, {78, 0},  {17, 0}, {20, 0},
                                        {53, 2}, {63, 0},  {79, 0}, {79, 6},  {5, 7},  {93, 0},  {54, 0}};
  for (size_t colour = 0; colour < warlordPlaces_.size(); ++colour) {
    const mapPoint at = warlordPlaces_[colour];
    for (const auto& object : kObjects) {
      const auto found = templateOf_.find({object[0], object[1]});
      if (found == templateOf_.end()) continue;
      for (int radius : {4, 7, 10}) {
        scenarioObject* placed = placeSomewhere(*found->second, 0, nullptr, at.x(), at.y(), radius);
        if (!placed) continue;
        if (object[0] == 33) {
          placed->owner = static_cast<uint8_t>(colour);
          placed->army.Clear();
          placed->army.Add(1, 8, 0);
        }
        if (object[0] == 79) placed->amount = object[1] == 6 ? 5 : 10;
        if (object[0] == 54) placed->monsterCount = 3;
        break;
      }
    }
  }
}

// "Two warlords": a mine of each resource, no colour's, for each warlord,
// a few steps from its town where there is room, else wherever one fits.
void MapBuilder::AddTwoWarlordsMines() {
  for (int player = 0; player < 2; ++player) {
    const mapPoint gate = towns_[static_cast<size_t>(player)].entrance;
    for (int resource = 0; resource < 7; ++resource) {
      scenarioObject* mine = nullptr;
      for (int radius : {6, 9, 12, 16}) {
        mine = placeSomewhere(kitTemplate(53, resource), 0, nullptr, gate.x(), gate.y(), radius);
        if (mine) break;
      }
      // The map is full near some towns: the mine goes wherever it fits.
      if (!mine) mine = placeSomewhere(kitTemplate(53, resource), 0);
      if (!mine) throw std::runtime_error("no room for a warlord's mine");
    }
  }
}

// "Two warlords": two more towns of the second colour, of the type whose
// town gate takes a hero from one of its colour's towns to another, as
// far apart as the full map allows, so that a hero far from one is near
// the other. Their ground may be water or rock that becomes grass, as
// long as the colour's heroes can walk to them from its main town. They
// come after everything else, so that nothing else moves.
void MapBuilder::AddTwoWarlordsGateTowns() {
  static constexpr int kGateTownType = 3;
  static constexpr int kOwner = 1;
  const KitTemplate& shape = kitTemplate(98, kGateTownType);
  // Anchors whose ground and margin hold nothing yet, not even a river.
  std::vector<std::pair<int, int>> free;
  for (int y = shape.height(); y + 1 < size_; ++y) {
    for (int x = shape.width(); x + 1 < size_; ++x) {
      bool empty = true;
      for (int cy = y - shape.height(); cy <= y + 1 && empty; ++cy) {
        for (int cx = x - shape.width(); cx <= x + 1 && empty; ++cx) {
          empty = !blocked_[at(cx, cy, 0)] && map_.cells[at(cx, cy, 0)].river == 0;
        }
      }
      if (empty) free.emplace_back(x, y);
    }
  }
  struct Pair {
    int apart;
    size_t first;
    size_t second;
  };
  std::vector<Pair> pairs;
  for (size_t i = 0; i < free.size(); ++i) {
    for (size_t j = i + 1; j < free.size(); ++j) {
      const int dx = std::abs(free[i].first - free[j].first);
      const int dy = std::abs(free[i].second - free[j].second);
      // Their grounds and margins may not overlap.
      if (dx <= shape.width() + 1 && dy <= shape.height() + 1) continue;
      pairs.push_back({dx + dy, i, j});
    }
  }
  std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.apart > b.apart; });
  const mapPoint home = towns_[kOwner].entrance;
  for (const Pair& pair : pairs) {
    if (pair.apart < size_ / 2) break;
    const std::vector<int8_t> before = terrain_;
    for (size_t index : {pair.first, pair.second}) {
      const auto [x, y] = free[index];
      for (int cy = y - shape.height(); cy <= y + 1; ++cy) {
        for (int cx = x - shape.width(); cx <= x + 1; ++cx) {
          if (!isLand(cx, cy, 0)) terrain_[at(cx, cy, 0)] = kGrass;
        }
      }
    }
    const std::vector<uint8_t> reach = landReachableFrom(home.x(), home.y() + 1);
    bool reached = true;
    for (size_t index : {pair.first, pair.second}) {
      const mapPoint gate = entranceOf(shape, free[index].first, free[index].second, 0);
      reached = reached && reach[at(gate.x(), gate.y() + 1, 0)];
    }
    terrain_ = before;
    if (!reached) continue;
    for (size_t index : {pair.first, pair.second}) {
      const auto [x, y] = free[index];
      clearToLand(x - shape.width(), y - shape.height(), x + 1, y + 1, 0);
      townSetup& town = addObject(shape, x, y, 0).town;
      town.owner = kOwner;
      // A tavern and what the town gate needs (the fort's first two
      // levels), so that the gate is one purchase away.
      town.hasCustomBuildings = 1;
      town.builtBuildings = 0;
      for (int building : {kBuildingTavern, kBuildingFort, kBuildingFort + 1}) {
        town.builtBuildings |= 1ull << mapBitOf(kGateTownType, building);
      }
      town.secondBuildingMask = 0;
    }
    return;
  }
  throw std::runtime_error("no room for the warlords' gate towns");
}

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

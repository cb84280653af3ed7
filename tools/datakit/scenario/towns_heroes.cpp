// The players' towns and heroes on a kit map, and the prisons and drawn
// heroes beside them.
#include "tools/datakit/scenario/map_builder.h"

#include "game/town/building_tables.h"
#include "tools/datakit/names.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace datakit::kitmaps {

// The players' main towns on a ring around the middle, then a neutral
// town and two random ones (one owned) on larger maps.
void MapBuilder::placeTowns() {
  const double middle = (size_ - 1) / 2.0;
  const double radius = size_ * 0.32;
  const int extraTowns = spec_.everyKind ? 3 : 1;
  const int count = spec_.players + extraTowns;
  double firstAngle = 0.3;
  for (const Scene* scene : scenes_) firstAngle = scene->firstTownAngle.value_or(firstAngle);
  for (int i = 0; i < count; ++i) {
    const double angle = 2 * std::numbers::pi * i / count + firstAngle;
    const KitTemplate& shape = kitTemplate(98, 0);
    int x = static_cast<int>(std::lround(middle + radius * std::cos(angle))) + shape.width() / 2;
    int y = static_cast<int>(std::lround(middle + radius * std::sin(angle))) + shape.height() / 2;
    for (const Scene* scene : scenes_) {
      if (scene->townGate && townIndex(scene->townGate->town) == i) {
        x = scene->townGate->x + (shape.width() - 1) / 2;
        y = scene->townGate->y;
      }
    }
    x = std::clamp(x, shape.width() + 1, size_ - 3);
    y = std::clamp(y, shape.height() + 1, size_ - 4);
    clearToLand(x - shape.width() - 1, y - shape.height() - 1, x + 2, y + 3, 0);
    towns_.push_back({x, y, 0, entranceOf(shape, x, y, 0)});
    for (int cy = y - shape.height() + 1; cy <= y; ++cy) {
      for (int cx = x - shape.width() + 1; cx <= x; ++cx) blocked_[at(cx, cy, 0)] = 1;
    }
  }
}

void MapBuilder::placeHeroes() {
  // Towns: the players' main towns first, then the neutral and random ones.
  for (size_t i = 0; i < towns_.size(); ++i) {
    const Place& where = towns_[i];
    const bool mainTown = static_cast<int>(i) < spec_.players;
    const bool randomTown = !mainTown && i >= static_cast<size_t>(spec_.players) + 1;
    const int index = static_cast<int>(i);
    const KitTemplate& entry = randomTown ? kitTemplate(77, 0) : kitTemplate(98, mainTown ? townTypeOf(index) : 2);
    scenarioObject& object = addObject(entry, where.x, where.y, 0);
    townSetup& town = object.town;
    town.owner = mainTown ? static_cast<int8_t>(i) : -1;
    // The second random town belongs to the last player.
    if (randomTown && i + 1 == towns_.size()) town.owner = static_cast<int8_t>(spec_.players - 1);
    dressTown(object, index);
  }
  // Each player's hero near its town: the first a hero of its own, the
  // others drawn for their town type when the game starts.
  for (int player = 0; player < spec_.players; ++player) {
    // A first hero standing by the second colour's comes once that stands.
    if (player == 0 && firstHeroLate()) continue;
    if (heroless(player)) continue;
    const Place& town = towns_[player];
    Place place;
    scenarioObject* object = nullptr;
    for (const Scene* scene : scenes_) {
      if (!object && scene->stand && player == 0) object = placeStandingHero(*scene->stand, place);
    }
    if (!object && player == 1 && secondHeroAtStand_ < map_.objects.size()) {
      place = secondHeroPlace_;
      object = &map_.objects[secondHeroAtStand_];
    }
    if (!object) object = placeSomewhere(kitTemplate(34, 0), 0, &place, town.entrance.x(), town.entrance.y() + 3, 4);
    if (!object) object = placeSomewhere(kitTemplate(34, 0), 0, &place);
    if (!object) continue;
    heroPlacement& hero = object->hero;
    hero.owner = static_cast<uint8_t>(player);
    hero.heroId = -1;
    if (player == 0) dressFirstHero(hero, place);
    if (player == 1) enemyHero_ = place.entrance;
    for (const Scene* scene : scenes_) {
      for (const ColourHero& colour : scene->colourHeroes) {
        if (colour.colour != player) continue;
        if (colour.identity) customHero(hero, *colour.identity);
        dressHero(hero, colour.outfit);
        if (colour.roams) hero.patrol = kRoamsFreely;
      }
    }
    if (spec_.heroesPerPlayer > 1) hero.patrol = kRoamsFreely;
    for (int extra = 1; extra < spec_.heroesPerPlayer; ++extra) {
      scenarioObject* another =
          placeSomewhere(kitTemplate(34, 0), 0, nullptr, town.entrance.x(), town.entrance.y() + 3, 8);
      if (!another) another = placeSomewhere(kitTemplate(34, 0), 0);
      if (!another) break;
      another->hero.owner = static_cast<uint8_t>(player);
      another->hero.heroId = -1;
      // The last one keeps watch over the land around where it stands.
      another->hero.patrol = extra + 1 == spec_.heroesPerPlayer ? kWatchRadius : kRoamsFreely;
    }
  }
  layScenes(&Scene::withHeroes);
  // A hero held in a prison, and a hero drawn for the last player.
  if (std::any_of(scenes_.begin(), scenes_.end(), [](const Scene* scene) { return scene->noOtherHeroes; })) return;
  if (scenarioObject* prison = placeSomewhere(kitTemplate(62, 0), 0)) {
    customHero(prison->hero, 40 + spec_.seed % 8);
    prison->hero.owner = 255;
    std::strcpy(prison->hero.name, "Captive");
  }
  // The placeholders of the heroes a campaign carries in, by number.
  for (int number = 1; number <= spec_.carriedPlaceholders; ++number) {
    const mapPoint gate = towns_[0].entrance;
    if (scenarioObject* carried = placeSomewhere(kitTemplate(70, 0), 0, nullptr, gate.x(), gate.y() + 3, 8)) {
      carried->hero.owner = 0;
      carried->hero.heroId = -1;
      carried->hero.experience = number;
    }
  }
  if (scenarioObject* drawn = placeSomewhere(kitTemplate(70, 0), 0)) {
    drawn->hero.owner = static_cast<uint8_t>(spec_.players - 1);
    if (spec_.heroesPerPlayer > 1) drawn->hero.patrol = kRoamsFreely;
    drawn->hero.heroId = -1;
  }
}

// The first colour's first hero, its own, at the place.
void MapBuilder::dressFirstHero(heroPlacement& hero, const Place& place) {
  hero.owner = 0;
  hero.heroId = -1;
  customHero(hero, spec_.firstHero.identity + static_cast<int>(spec_.seed % 8));
  dressHero(hero, spec_.firstHero);
  ownHero_ = place.entrance;
}

// Whether a scene's first hero stands by the second colour's hero.
bool MapBuilder::firstHeroLate() const {
  return std::any_of(scenes_.begin(), scenes_.end(),
                     [](const Scene* scene) { return scene->stand && scene->stand->fromSecondHero; });
}

// The first heroes standing by the second colour's, once the objects
// before the scattered ones are laid.
void MapBuilder::layLateStands() {
  for (const Scene* scene : scenes_) {
    if (!scene->stand || !scene->stand->fromSecondHero) continue;
    Place place;
    if (scenarioObject* object = placeStandingHero(*scene->stand, place)) dressFirstHero(object->hero, place);
  }
}

// Whether a scene leaves the colour without a hero by its town.
bool MapBuilder::heroless(int colour) const {
  for (const Scene* scene : scenes_) {
    for (const ColourHero& each : scene->colourHeroes) {
      if (each.colour == colour && each.none) return true;
    }
  }
  return false;
}

// The first player's town has buildings of its own and events, the
// second a name, a garrison and spells, the neutral town a name and a
// garrison.
void MapBuilder::dressTown(scenarioObject& object, int index) {
  townSetup& town = object.town;
  town.formation = static_cast<uint8_t>(index % 2);
  if (index == 0) {
    town.hasCustomBuildings = 1;
    town.builtBuildings = kFirstTownBuilt;
    town.secondBuildingMask = 0x0000'F000'0000ull;
    object.townEvents.resize(1);
    townEvent& event = object.townEvents[0];
    event.event.message = "The masons finish a tower.";
    event.event.resources[0] = 5;
    event.event.players = 0xFF;
    event.event.firstDay = 3;
    event.event.interval = 7;
    event.buildings = 0x10;
    event.creatures[0] = 4;
    object.townEventNames = {"Tower"};
  } else {
    town.hasFort = static_cast<uint8_t>(index % 2);
  }
  if (index == 1 || index == spec_.players) {
    town.hasName = 1;
    std::snprintf(town.name, sizeof town.name, "%s", GeneratedName(spec_.seed * 16 + static_cast<unsigned>(index)).c_str());
    town.hasGarrison = 1;
    town.garrison.Clear();
    town.garrison.type[0] = 14;
    town.garrison.count[0] = 12;
    town.garrison.type[2] = 16;
    town.garrison.count[2] = 5;
  }
  if (townToTake() == index) {
    // Nobody defends the town to take.
    town.hasGarrison = 1;
    town.garrison.Clear();
  }
  if (index == 1) {
    town.spells[0] = 0x5;
    town.spells[2] = 0x20;  // spell 69
  }
  for (const TownPlan& plan : spec_.towns) {
    if (plan.town == index) planTown(town, index, plan);
  }
}

// What the description gives the town.
void MapBuilder::planTown(townSetup& town, int index, const TownPlan& plan) {
  if (plan.rebuilt) {
    town.hasCustomBuildings = 1;
    town.builtBuildings = 0;
    town.secondBuildingMask = 0;
  }
  const int type = plan.type >= 0 ? plan.type : townTypeOf(index);
  for (int building : plan.buildings) town.builtBuildings |= 1ull << mapBitOf(type, building);
  town.builtBuildings |= plan.bits;
  if (plan.noSecondMask) town.secondBuildingMask = 0;
  if (plan.garrison) {
    if (plan.garrison->size() > armyGroup::kSlots) throw std::runtime_error("a garrison of too many stacks");
    town.hasGarrison = 1;
    town.garrison.Clear();
    for (size_t slot = 0; slot < plan.garrison->size(); ++slot) {
      town.garrison.type[slot] = (*plan.garrison)[slot].first;
      town.garrison.count[slot] = (*plan.garrison)[slot].second;
    }
  }
}

}  // namespace datakit::kitmaps

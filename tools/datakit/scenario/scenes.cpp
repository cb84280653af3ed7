// Laying the description's scenes (scene_table.h): the first hero's
// stand, and each placement from its point, found as it asks, filled with
// what it holds.
#include "tools/datakit/scenario/map_builder.h"

#include "game/town/building_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace datakit::kitmaps {

// The cell of the stand's hero, with its ground painted and kept from
// every other object; none when there is no room.
std::optional<std::pair<int, int>> MapBuilder::groundStand(const Stand& stand) {
  const KitTemplate& heroShape = kitTemplate(34, 0);
  const mapPoint gate = towns_[static_cast<size_t>(townIndex(stand.town))].entrance;
  if (stand.fromSecondHero && enemyHero_.IsNone()) return std::nullopt;
  const mapPoint from = stand.fromSecondHero ? enemyHero_ : gate;
  // Without fromSecondHero, from is the gate itself, so the test fails and nothing is mirrored.
  // With the gate at column 30 and the second hero at 20, mirror is -1 and a cell {2, 0} lands two
  // columns west of the point; stand.dx is added unmirrored.
  const int mirror = stand.awayFromTown && gate.x() > from.x() ? -1 : 1;
  const Box ground = stand.ground.value_or(Box{});
  // What the ring search asks of a candidate cell. An early stand demands a margin of one cell
  // round its ground, a later one just the ground, and one without a ground tests the hero and
  // each object beside it separately, not whether those objects overlap one another.
  auto ready = [&](int x, int y) {
    if (stand.early) {
      return groundFree(x + ground.left - 1, y + ground.top - 1, x + ground.right + 1, y + ground.bottom + 1, false);
    }
    if (stand.ground) return groundFree(x + ground.left, y + ground.top, x + ground.right, y + ground.bottom, true);
    if (!fits(heroShape, x, y, 0)) return false;
    return std::all_of(stand.beside.begin(), stand.beside.end(), [&](const Placement& each) {
      return fits(kitTemplate(each.kind, each.subtype), x + each.dx, y + each.dy, 0);
    });
  };
  const int px = from.x() + stand.dx, py = from.y() + stand.dy;
  if (!stand.cells.empty()) {
    // The order of the cells is the order of preference. This path returns before any ground is
    // painted or kept, so a stand that gives cells gets no use of its ground.
    for (const auto& [dx, dy] : stand.cells) {
      const int x = px + dx * mirror, y = py + dy;
      if (inside(x, y) && !blocked_[at(x, y, 0)] && isLand(x, y, 0)) return std::pair{x, y};
    }
    return std::nullopt;
  }
  if (stand.fixed && stand.cleared) {
    blocked_[at(px, py, 0)] = 0;
    clearToLand(px, py, px, py, 0);
  }
  // A fixed stand never runs ready, so neither the hero's fit nor that of the objects beside it is
  // tested here.
  const std::optional<std::pair<int, int>> found =
      stand.fixed ? std::optional{std::pair{px, py}} : nearestWhere(px, py, 0, stand.lastRing, ready);
  if (!found || !stand.ground) return found;
  const auto [x, y] = *found;
  auto holds = [](const Box& box, int dx, int dy) {
    return dx >= box.left && dx <= box.right && dy >= box.top && dy <= box.bottom;
  };
  for (int dy = ground.top; dy <= ground.bottom; ++dy) {
    // Offsets run from the hero's cell, not from the ground's corner, so the box may reach to
    // negative columns and rows. Cells already blocked keep their terrain and get no road.
    for (int dx = ground.left; dx <= ground.right; ++dx) {
      // Another town may reach into the ground.
      if (!inside(x + dx, y + dy) || blocked_[at(x + dx, y + dy, 0)]) continue;
      const size_t cell = at(x + dx, y + dy, 0);
      if (stand.paint) {
        int8_t terrain = *stand.paint;
        // Later patches win where two overlap, since each match overwrites the one before.
        for (const Patch& patch : stand.patches) {
          if (holds(patch.box, dx, dy)) terrain = patch.terrain;
        }
        terrain_[cell] = terrain;
        // Land to land: the cells' shores stay as they were made.
        if (cellsFinished_) map_.cells[cell].terrain = terrain;
      }
      // Set whether or not the ground is painted. From here on a FreeCell placement inside the
      // ground finds no room, so objects meant to stand on it need a seek that ignores blocked_,
      // such as At.
      blocked_[cell] = 1;
      if (stand.road && holds(*stand.road, dx, dy)) {
        map_.cells[cell].road = 2;
        // Drawn from random_ for each road cell, so changing the road's box also changes what
        // later draws from it give.
        map_.cells[cell].roadPicture = static_cast<uint8_t>(random_.range(0, 11));
      }
    }
  }
  return found;
}

// The stands laid before the roads: their ground, for their heroes.
void MapBuilder::layEarlyStands() {
  // earlyStand_ holds a single result: with several early stands, the last one laid is what
  // placeStandingHero gets, even if it found no room.
  for (const Scene* scene : scenes_) {
    if (scene->stand && scene->stand->early) earlyStand_ = groundStand(*scene->stand);
  }
}

// Where the stand's hero goes, with the objects beside it; the hero.
scenarioObject* MapBuilder::placeStandingHero(const Stand& stand, Place& place) {
  // An early stand must not be searched for again: its own ground is blocked by now, so a second
  // search would reject the very place that was kept for it.
  const auto found = stand.early ? earlyStand_ : groundStand(stand);
  if (!found) return nullptr;
  const auto [x, y] = *found;
  // Kept as an index because laying the objects beside the hero can grow map_.objects and move its
  // elements; the pointer is taken only at the end, and holds until the next object is added.
  const size_t hero = addHero(x, y, place);
  layPlacements(stand.beside, place.entrance);
  if (stand.plot) layPlot(*stand.plot, x, y);
  return &map_.objects[hero];
}

// The plot beside the stand's hero at (x, y).
void MapBuilder::layPlot(const Plot& plot, int x, int y) {
  const Box& ground = plot.ground;
  // The corner is the origin of the offsets, so it need not lie on the ground's edge when
  // ground.left or ground.top is not 0. The margin of one cell must be free too, but only the
  // ground itself is blocked below.
  const auto corner = nearestWhere(x + plot.dx, y + plot.dy, 0, plot.lastRing, [&](int left, int top) {
    return groundFree(left + ground.left - 1, top + ground.top - 1, left + ground.right + 1, top + ground.bottom + 1,
                      true);
  });
  if (!corner) return;
  const auto [left, top] = *corner;
  // Its objects stand where they are told, whatever is kept.
  for (int cy = top + ground.top; cy <= top + ground.bottom; ++cy) {
    for (int cx = left + ground.left; cx <= left + ground.right; ++cx) blocked_[at(cx, cy, 0)] = 1;
  }
  // The anchor is the corner rather than a hero, so From::Anchor offsets in a plot's objects count
  // from it.
  layPlacements(plot.objects, mapPoint::Pack(left, top, 0));
}

// The sea's island objects, each on the first cell (row by row, after
// the one before) where it fits.
void MapBuilder::layIsland(const Sea& sea) {
  const Box& island = sea.island;
  // Both edges count: columns 3 to 6 make a width of 4.
  const int width = island.right - island.left + 1;
  const int cells = width * (island.bottom - island.top + 1);
  // Shared by all the objects and never reset. A cell passed over for one object is not tried
  // again for a later one, so the order of islandObjects can decide whether they all find room.
  int next = 0;
  for (const auto& [kind, subtype] : sea.islandObjects) {
    const KitTemplate& entry = kitTemplate(kind, subtype);
    bool placed = false;
    for (; next < cells && !placed; ++next) {
      // Turns the running number into a cell: with a width of 4, number 5 is the second column of
      // the second row.
      const int x = island.left + next % width, y = island.top + next / width;
      if (!fits(entry, x, y, 0)) continue;
      addObject(entry, x, y, 0);
      placed = true;
    }
    if (!placed) throw std::runtime_error("no room on a sea's island");
  }
}

// Whether the sea's island is kept from objects.
void MapBuilder::keepIsland(const Sea& sea, bool kept) {
  for (int y = sea.island.top; y <= sea.island.bottom; ++y) {
    // Lifting the keep clears every mark in the box, those of objects included, so it has to
    // happen before anything is laid on the island.
    for (int x = sea.island.left; x <= sea.island.right; ++x) blocked_[at(x, y, 0)] = kept ? 1 : 0;
  }
}

// The scenes' placements of that part, scene by scene: those before the
// scattered objects after a sea's island objects, the island kept from
// objects only once they are laid.
void MapBuilder::layScenes(std::vector<Placement> Scene::*part) {
  for (const Scene* scene : scenes_) {
    const bool island = part == &Scene::beforeObjects && scene->sea;
    if (island) {
      // The island must be open while its objects are laid. It stays open for the scene's own
      // beforeObjects as well and is closed after them.
      keepIsland(*scene->sea, false);
      layIsland(*scene->sea);
    }
    if (part == &Scene::withHeroes && scene->landAroundFirstHero && !ownHero_.IsNone()) {
      const Box& box = *scene->landAroundFirstHero;
      const int x = ownHero_.x(), y = ownHero_.y();
      // Clamped to columns and rows 1 to size_ - 2: a hero at column 2 with box.left -4 clears
      // from column 1, not -2. It comes before the placements so that they can use the cleared
      // land.
      clearToLand(std::max(1, x + box.left), std::max(1, y + box.top), std::min(size_ - 2, x + box.right),
                  std::min(size_ - 2, y + box.bottom), 0);
    }
    layPlacements(scene->*part, ownHero_);
    if (island) keepIsland(*scene->sea, true);
    // Runs after this scene's own placements, so that heroes they added lose the artifact too.
    if (part == &Scene::afterObjects && scene->unheldArtifact >= 0) takeFromBackpacks(scene->unheldArtifact);
  }
}

// The placements in order from the anchor, none of them when a point
// they are counted from is not on the map.
void MapBuilder::layPlacements(const std::vector<Placement>& placements, mapPoint anchor) {
  // Placements that work out their point without the anchor do not need it: a list of town gates
  // alone is laid even without a hero. A single placement that does need it drops the whole list
  // when it is missing.
  const bool anchorNeeded = std::any_of(placements.begin(), placements.end(), [](const Placement& each) {
    return each.from != From::Previous && each.from != From::BetweenTowns && each.from != From::TownGate &&
           each.from != From::OwnTown && each.seek != Seek::Anywhere && each.seek != Seek::BelowHome;
  });
  const bool secondNeeded = std::any_of(placements.begin(), placements.end(), [](const Placement& each) {
    return each.from == From::AwayFromSecond || each.from == From::HeroesMiddle || each.from == From::SecondHero;
  });
  if ((anchorNeeded && anchor.IsNone()) || (secondNeeded && (ownHero_.IsNone() || enemyHero_.IsNone()))) return;
  mapPoint previous = mapPoint::None();
  // Whether the current group, a placement and the alternatives after it, has found room. If A
  // fails and its alternative B is placed, a further alternative C is skipped; the next placement
  // that is not an alternative starts a new group.
  bool placedSinceFirst = false;
  for (const Placement& each : placements) {
    // A skipped alternative leaves previous alone, so a following From::Previous still counts from
    // the one that was placed.
    if (each.orElse && placedSinceFirst) continue;
    if (!each.orElse) placedSinceFirst = false;
    int x = anchor.x() + each.dx, y = anchor.y() + each.dy;
    // Only the rows turn. With the first hero on row 10, the second on row 30 and dy 3, the point
    // is row 7; with the first hero on the lower row it stays at dy below the anchor.
    if (each.from == From::AwayFromSecond && ownHero_.y() < enemyHero_.y()) y = anchor.y() - each.dy;
    if (each.from == From::HeroesMiddle) {
      // Whole division drops the half: columns 10 and 15 give 12.
      x = (ownHero_.x() + enemyHero_.x()) / 2 + each.dx;
      y = (ownHero_.y() + enemyHero_.y()) / 2 + each.dy;
    }
    if (each.from == From::SecondHero) {
      x = enemyHero_.x() + each.dx;
      y = enemyHero_.y() + each.dy;
    }
    if (each.from == From::TownGate) {
      const mapPoint gate = towns_[static_cast<size_t>(townIndex(each.town))].entrance;
      x = gate.x() + each.dx;
      y = gate.y() + each.dy;
    }
    if (each.from == From::OwnTown) {
      const scenarioObject* town = ownTownOfType(each.town);
      if (!town) throw std::runtime_error("no town of the first colour of type " + std::to_string(each.town));
      // The object stores its anchor cell, not its gate, so the gate is worked out from the town's
      // shape.
      const mapPoint gate = entranceOf(kitTemplate(98, each.town), town->x, town->y, town->level);
      x = gate.x() + each.dx;
      y = gate.y() + each.dy;
    }
    if (each.from == From::BetweenTowns) {
      const mapPoint from = towns_[0].entrance, to = towns_[1].entrance;
      const double along = each.along / 100.0;
      // Rounded to the nearest cell, halves away from zero: from column 10 to 35 at 50 hundredths
      // is 22.5, so 23.
      x = static_cast<int>(std::lround(from.x() + (to.x() - from.x()) * along)) + each.dx;
      y = static_cast<int>(std::lround(from.y() + (to.y() - from.y()) * along)) + each.dy;
    }
    if (each.from == From::Previous) {
      if (previous.IsNone()) continue;
      x = previous.x() + each.dx;
      y = previous.y() + each.dy;
    }
    // Cleared before the checks below, so a placement left out for its owner, its level or want of
    // room also leaves out those counted from it.
    previous = mapPoint::None();
    // This and the level test come before the required test, so even a required object is dropped
    // without an error. On a map of two players, owner 2 is the first to be left out.
    if (each.contents.owner && *each.contents.owner >= spec_.players) continue;
    if (each.level >= levels_) continue;
    // A placement with kOwnersTownType must give an owner; value() throws otherwise.
    const int subtype = each.subtype == kOwnersTownType ? townTypeOf(each.contents.owner.value()) : each.subtype;
    const KitTemplate& entry = kitTemplate(each.kind, subtype);
    scenarioObject* object = placeFrom(entry, each, x, y);
    if (!object && each.required) {
      throw std::runtime_error("no room for a scene's object of kind " + std::to_string(each.kind));
    }
    if (!object) continue;
    placedSinceFirst = true;
    previous = entranceOf(entry, object->x, object->y, object->level);
    fillContents(*object, each.contents);
    // Stops at the first cell that takes a pond, so at most one is made and the order of the cells
    // is their preference.
    if (!each.pond.empty() && std::none_of(each.pond.begin(), each.pond.end(), [&](const std::pair<int, int>& cell) {
          return makePond(previous.x() + cell.first, previous.y() + cell.second);
        })) {
      throw std::runtime_error("no water beside a scene's object of kind " + std::to_string(each.kind));
    }
    if (each.contents.secondColoursHero) {
      // Stored as an index, since a pointer would not outlast the growth of map_.objects.
      secondHeroAtStand_ = static_cast<size_t>(object - map_.objects.data());
      secondHeroPlace_ = {object->x, object->y, object->level, previous};
    }
  }
}

// The object placed from (x, y) as the placement seeks its cell.
scenarioObject* MapBuilder::placeFrom(const KitTemplate& entry, const Placement& placement, int x, int y) {
  const int level = placement.level;
  switch (placement.seek) {
    case Seek::Near:
      // A wider radius is tried only after the narrower ones listed before it found nothing; with
      // no radii the placement finds no room.
      for (int radius : placement.radii) {
        if (scenarioObject* placed = placeSomewhere(entry, level, nullptr, x, y, radius)) return placed;
      }
      return nullptr;
    case Seek::Closest:
      if (level != 0) throw std::runtime_error("a scene's closest object off the surface");
      return placeClosest(entry, x, y, placement.radii.at(0));
    case Seek::At:
      // Nothing is tested, so this never reports a lack of room: alternatives listed after it are
      // skipped.
      return &addObject(entry, x, y, level);
    case Seek::FreeCell:
      if (!inside(x, y) || blocked_[at(x, y, level)] || !isLand(x, y, level)) return nullptr;
      return &addObject(entry, x, y, level);
    case Seek::Fits:
      return fits(entry, x, y, level) ? &addObject(entry, x, y, level) : nullptr;
    case Seek::Anywhere:
      return placeSomewhere(entry, level);
    case Seek::BelowHome:
      if (level != 0) throw std::runtime_error("a scene's town below the home town off the surface");
      if (!placement.dockPond) return placeTownBelowHome(placement.subtype);
      return placeTownBelowHome(placement.subtype, [this](mapPoint gate) { return makeDockPond(gate); });
  }
  return nullptr;
}

// What the scene gives the object, over its kind's record.
void MapBuilder::fillContents(scenarioObject& object, const Contents& contents) {
  const int kind = map_.templates[object.templateIndex].kind;
  const bool hero = kind == 34 || kind == 62 || kind == 70;
  const bool town = kind == 98 || kind == 77;
  // The owner comes before the hero's own parts, because resetting heroId here would overwrite one
  // set by the steps below.
  if (contents.owner) {
    if (town) {
      object.town.owner = static_cast<int8_t>(*contents.owner);
    } else if (hero) {
      object.hero.owner = static_cast<uint8_t>(*contents.owner);
      object.hero.heroId = -1;
    } else {
      object.owner = static_cast<uint8_t>(*contents.owner);
    }
  }
  if (contents.hero) {
    // With the default identity 10 and seed 13 this is 10 + 5 = 15. The outfit goes on afterwards,
    // over the kit hero's parts.
    customHero(object.hero, contents.hero->identity + static_cast<int>(spec_.seed % 8));
    dressHero(object.hero, *contents.hero);
  }
  if (contents.amount) object.amount = *contents.amount;
  if (contents.message) {
    // The text and guards count only when message is true; with false or nothing given they are
    // ignored.
    object.hasMessage = *contents.message ? 1 : 0;
    if (*contents.message) {
      object.message.message = contents.text;
      object.message.hasGuards = contents.guards.empty() ? 0 : 1;
      object.message.guards.Clear();
      for (const Stack& stack : contents.guards) object.message.guards.Add(stack.creature, stack.count, stack.slot);
    }
  }
  if (contents.army) {
    armyGroup& army = town ? object.town.garrison : object.army;
    if (town) object.town.hasGarrison = 1;
    // An empty list is not the same as none given: it leaves the object with no creatures, while
    // an absent one keeps the kind's army.
    army.Clear();
    for (const Stack& stack : *contents.army) army.Add(stack.creature, stack.count, stack.slot);
  }
  if (contents.monsterCount) object.monsterCount = static_cast<uint16_t>(*contents.monsterCount);
  if (contents.disposition) object.disposition = static_cast<uint8_t>(*contents.disposition);
  if (contents.hasTreasure) object.hasTreasure = static_cast<uint8_t>(*contents.hasTreasure);
  if (contents.neverFlees) object.monsterFlag1 = static_cast<uint8_t>(*contents.neverFlees);
  if (contents.monsterFlag2) object.monsterFlag2 = static_cast<uint8_t>(*contents.monsterFlag2);
  if (contents.hoard) {
    // Started afresh so that nothing of the kind's treasure remains. The hoard does not set
    // hasTreasure, which has its own field.
    object.treasure = monsterTreasure{};
    object.treasure.message = contents.hoard->message;
    std::copy(contents.hoard->resources.begin(), contents.hoard->resources.end(), object.treasure.resources);
    object.treasure.artifact = contents.hoard->artifact;
  }
  if (contents.spell) object.spell = static_cast<uint8_t>(*contents.spell);
  if (contents.bonus) {
    object.bonusType = static_cast<uint8_t>(contents.bonus->first);
    object.bonus = static_cast<uint8_t>(contents.bonus->second);
  }
  if (contents.sign) object.text = *contents.sign;
  if (contents.allowedResources) object.allowedResources = static_cast<uint8_t>(*contents.allowedResources);
  if (contents.grailRadius) object.grailRadius = static_cast<uint8_t>(*contents.grailRadius);
  if (contents.quest) {
    object.quest.artifact = contents.quest->first;
    setQuestReward(object.quest, contents.quest->second);
  }
  // Replaces the whole reward, so it must come before the text and spell points, which it would
  // otherwise wipe out.
  if (contents.sampleReward) object.reward = sampleReward(*contents.sampleReward);
  if (contents.rewardText) {
    object.reward.hasMessage = 1;
    object.reward.guarded.message = *contents.rewardText;
  }
  if (contents.rewardSpellPoints) object.reward.spellPoints = *contents.rewardSpellPoints;
  if (contents.eventPlayers) object.eventPlayers = static_cast<uint8_t>(*contents.eventPlayers);
  if (contents.eventThirdFlag) object.eventThirdFlag = static_cast<uint8_t>(*contents.eventThirdFlag);
  if (contents.buildings) {
    townSetup& setup = object.town;
    setup.hasCustomBuildings = 1;
    setup.builtBuildings = kFirstTownBuilt;
    const int type = map_.templates[object.templateIndex].subtype;
    // Bits are added to the usual ones, so this list can only add buildings, not remove any. The
    // bit depends on the town's type, taken from the object's template.
    for (int building : *contents.buildings) setup.builtBuildings |= 1ull << mapBitOf(type, building);
    setup.secondBuildingMask = 0;
  }
  if (contents.allBuilt) {
    townSetup& setup = object.town;
    setup.hasCustomBuildings = 1;
    // Overwrites what a buildings list set just before, if both are given.
    setup.builtBuildings = ~0ull;
    setup.secondBuildingMask = 0;
    const size_t type = map_.templates[object.templateIndex].subtype;
    for (int building : contents.unbuilt) {
      // The table is searched to its end without stopping at a match, so a building found at
      // several bits is cleared from each.
      for (int bit = 0; bit < kMapBuildingBits; ++bit) {
        if (gMapBuildingIndex[type][static_cast<size_t>(bit)] == building) setup.builtBuildings &= ~(1ull << bit);
      }
    }
  }
  if (contents.patrol) object.hero.patrol = static_cast<uint8_t>(*contents.patrol);
  if (contents.captive) {
    // Comes last and so replaces any hero set above. Seed 13 gives 40 + 14 % 8 = 46; the owner is
    // written after customHero so that 255 stands.
    customHero(object.hero, 40 + static_cast<int>((spec_.seed + 1) % 8));
    object.hero.owner = 255;
    std::strcpy(object.hero.name, "Captive");
  }
}

// The scenes' pairs of towns far apart (TownPair).
void MapBuilder::layTownPairs() {
  for (const Scene* scene : scenes_) {
    if (scene->townPair) layTownPair(*scene->townPair);
  }
}

// Gathers the empty sites, ranks their pairs by distance and tries each pair on a copy-and-restore
// of terrain_, building the first that can be reached. The sites are judged by blocked_ and rivers
// as they are now, so anything laid later is not allowed for.
void MapBuilder::layTownPair(const TownPair& towns) {
  const KitTemplate& shape = kitTemplate(98, towns.type);
  // Anchors whose ground and margin hold nothing yet, not even a river.
  std::vector<std::pair<int, int>> free;
  // The anchor is the shape's lower right cell. For a shape 6 rows high at y = 10, rows 5 to 10
  // are the town and rows 4 and 11 the margin; the loop's bounds keep that margin on the map.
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
  // Farthest first; the stable sort keeps pairs of equal distance in the order they were found, so
  // the choice among them is settled.
  std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.apart > b.apart; });
  const mapPoint home = towns_[static_cast<size_t>(towns.owner)].entrance;
  for (const Pair& pair : pairs) {
    // The pairs are sorted, so all the rest are nearer still: on a map of size 72 the search ends
    // below 36 steps.
    if (pair.apart < size_ / 2) break;
    const std::vector<int8_t> before = terrain_;
    for (size_t index : {pair.first, pair.second}) {
      const auto [x, y] = free[index];
      for (int cy = y - shape.height(); cy <= y + 1; ++cy) {
        for (int cx = x - shape.width(); cx <= x + 1; ++cx) {
          // Painted for trial, on both sites at once, so that the reach test sees the land as it
          // would be with the two towns' ground made.
          if (!isLand(cx, cy, 0)) terrain_[at(cx, cy, 0)] = kGrass;
        }
      }
    }
    // Walking starts on the cell below the home gate, and each new town is tested at the cell
    // below its own gate.
    const std::vector<uint8_t> reach = landReachableFrom(home.x(), home.y() + 1);
    bool reached = true;
    for (size_t index : {pair.first, pair.second}) {
      const mapPoint gate = entranceOf(shape, free[index].first, free[index].second, 0);
      reached = reached && reach[at(gate.x(), gate.y() + 1, 0)];
    }
    // Undone whether or not the pair is reached; for the pair that is taken, clearToLand makes the
    // change below.
    terrain_ = before;
    if (!reached) continue;
    for (size_t index : {pair.first, pair.second}) {
      const auto [x, y] = free[index];
      clearToLand(x - shape.width(), y - shape.height(), x + 1, y + 1, 0);
      // This reference is used up before the next addObject, which may move the objects.
      townSetup& town = addObject(shape, x, y, 0).town;
      town.owner = static_cast<int8_t>(towns.owner);
      town.hasCustomBuildings = 1;
      // Starts from nothing, unlike the buildings list in fillContents, which starts from the
      // first town's usual ones.
      town.builtBuildings = 0;
      for (int building : towns.buildings) town.builtBuildings |= 1ull << mapBitOf(towns.type, building);
      town.secondBuildingMask = 0;
    }
    return;
  }
  throw std::runtime_error("no room for a scene's pair of towns");
}

// A town whose gate lies below the first colour's main town's (Seek::
// BelowHome); placed only where ready(gate) agrees, which may prepare the
// ground beside it.
scenarioObject* MapBuilder::placeTownBelowHome(int type, const std::function<bool(mapPoint)>& ready) {
  const KitTemplate& shape = kitTemplate(98, type);
  const mapPoint home = towns_[0].entrance;
  // The towns fill the map from its foot, row by row, leaving the room
  // around the hero to its other objects.
  for (int y = size_ - 2; y > home.y(); --y) {
    for (int x = size_ - 2; x >= shape.width(); --x) {
      if (!fits(shape, x, y, 0)) continue;
      const mapPoint gate = entranceOf(shape, x, y, 0);
      // The anchor's row lies below the home gate's, but the town's own gate may not, so it is
      // tested separately; the same row is not enough.
      if (gate.y() <= home.y()) continue;
      // Asked last because it may change the ground: it should run only for a site that has passed
      // every other test.
      if (ready && !ready(gate)) continue;
      return &addObject(shape, x, y, 0);
    }
  }
  return nullptr;
}

// The first colour's first town of the type.
const scenarioObject* MapBuilder::ownTownOfType(int type) {
  const uint32_t shape = templateIndex(kitTemplate(98, type));
  for (const scenarioObject& object : map_.objects) {
    // Matches on the template, so a town must have been added with the kit's template for this
    // type to be found; the first in order of adding wins.
    if (object.templateIndex == shape && object.town.owner == 0) return &object;
  }
  return nullptr;
}

// The index among the towns of a scene's town.
int MapBuilder::townIndex(int town) const { return town == kNeutralTown ? spec_.players : town; }

// The index of the town whose taking wins, if a scene names it.
std::optional<int> MapBuilder::townToTake() const {
  for (const Scene* scene : scenes_) {
    // The first scene that names a town decides; later ones are not looked at.
    if (scene->townToTake) return townIndex(*scene->townToTake);
  }
  return std::nullopt;
}

// Takes the artifact out of the backpack of every hero placed so far.
void MapBuilder::takeFromBackpacks(int artifact) {
  for (scenarioObject& object : map_.objects) {
    heroPlacement& held = object.hero;
    const int kind = map_.templates[object.templateIndex].kind;
    if (kind != 34 && kind != 62 && kind != 70) continue;
    uint8_t kept = 0;
    for (int i = 0; i < held.backpackCount; ++i) {
      // Closes the gaps in place, which works because kept never passes i: taking 5 out of 5, 9,
      // 5, 7 leaves 9, 7 and a count of 2. Slots past the count keep their old values, and worn
      // artifacts are not touched.
      if (held.backpack[i] != artifact) held.backpack[kept++] = held.backpack[i];
    }
    held.backpackCount = kept;
  }
}

}  // namespace datakit::kitmaps

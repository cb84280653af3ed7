// Placing objects on a kit map: the room a template needs, the object
// with its template and record, and the objects every map gets.
#include "tools/datakit/scenario/map_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

namespace datakit::kitmaps {

uint32_t MapBuilder::templateIndex(const KitTemplate& entry) {
  auto found = templateIndex_.find(entry.sprite);
  if (found != templateIndex_.end()) return found->second;
  const auto index = static_cast<uint32_t>(map_.templates.size());
  map_.templates.push_back(entry.toTemplate());
  templateIndex_[entry.sprite] = index;
  return index;
}

// The entrance cell of an object of the template anchored there.
mapPoint MapBuilder::entranceOf(const KitTemplate& entry, int x, int y, int level) {
  for (int r = 0; r < entry.height(); ++r) {
    for (int c = 0; c < entry.width(); ++c) {
      if (MaskHas(entry.visitMask(), c, r)) return mapPoint::Pack(x - c, y - r, level);
    }
  }
  return mapPoint::Pack(x, y, level);
}

// Whether the template fits with its anchor there: its cells on free
// land, with a free ring around them.
bool MapBuilder::fits(const KitTemplate& entry, int x, int y, int level) const {
  for (int cy = y - entry.height(); cy <= y + 1; ++cy) {
    for (int cx = x - entry.width(); cx <= x + 1; ++cx) {
      if (!inside(cx, cy) || blocked_[at(cx, cy, level)] || !isLand(cx, cy, level)) return false;
    }
  }
  return true;
}

void MapBuilder::occupy(const KitTemplate& entry, int x, int y, int level) {
  for (int cy = y - entry.height() + 1; cy <= y; ++cy) {
    for (int cx = x - entry.width() + 1; cx <= x; ++cx) blocked_[at(cx, cy, level)] = 1;
  }
}

// Adds an object of the template at the anchor; its record is filled
// for its kind.
scenarioObject& MapBuilder::addObject(const KitTemplate& entry, int x, int y, int level) {
  occupy(entry, x, y, level);
  scenarioObject object;
  object.x = static_cast<uint8_t>(x);
  object.y = static_cast<uint8_t>(y);
  object.level = static_cast<uint8_t>(level);
  object.templateIndex = templateIndex(entry);
  fillRecord(entry, object);
  map_.objects.push_back(std::move(object));
  return map_.objects.back();
}

// Looks for room for the template, near (nearX, nearY) when radius is
// given, else anywhere on the level.
bool MapBuilder::findPlace(const KitTemplate& entry, int level, Place& place, int nearX, int nearY,
               int radius) {
  for (int attempt = 0; attempt < 400; ++attempt) {
    int x;
    int y;
    if (radius > 0) {
      x = nearX + random_.range(-radius, radius);
      y = nearY + random_.range(-radius, radius);
    } else {
      x = random_.range(entry.width(), size_ - 2);
      y = random_.range(entry.height(), size_ - 2);
    }
    if (!fits(entry, x, y, level)) continue;
    place = {x, y, level, entranceOf(entry, x, y, level)};
    return true;
  }
  return false;
}

scenarioObject* MapBuilder::placeSomewhere(const KitTemplate& entry, int level, Place* where, int nearX,
                               int nearY, int radius) {
  Place place;
  if (!findPlace(entry, level, place, nearX, nearY, radius)) return nullptr;
  if (where) *where = place;
  return &addObject(entry, place.x, place.y, level);
}

// Every template once (more of a few), the objects the conditions name,
// then further objects of common kinds.
void MapBuilder::placeObjects() {
  const KitTemplate& artifact = kitTemplate(5, 7);
  Place place;
  if (placeSomewhere(artifact, 0, &place)) artifactPlace_ = place.entrance;
  const KitTemplate& monster = kitTemplate(54, 14);
  if (placeSomewhere(monster, 0, &place)) monsterPlace_ = place.entrance;
  placeShipyard();
  if (spec_.everyKind) {
    for (const KitTemplate& entry : KitTemplates()) {
      for (int i = 0; i < entry.scattered; ++i) placeSomewhere(entry, 0);
    }
    placeSideBySide(kitTemplate(48, 0));
    placeSomewhere(kitTemplate(124, 0), 0);
    // Gates in pairs across the levels (unpaired on a one-level map).
    placeSomewhere(kitTemplate(103, 0), 0);
    if (levels_ > 1) placeSomewhere(kitTemplate(103, 0), 1);
  } else {
    static const std::array<std::pair<int, int>, 8> kFew = {
        {{53, 0}, {53, 6}, {17, 0}, {79, 6}, {79, 0}, {59, 0}, {65, 0}, {71, 0}}};
    for (const auto& [kind, subtype] : kFew) placeSomewhere(kitTemplate(kind, subtype), 0);
  }
  static const std::array<std::pair<int, int>, 10> kCommon = {
      {{79, 0}, {79, 2}, {79, 6}, {54, 0}, {54, 28}, {118, 0}, {120, 0}, {76, 0}, {71, 0}, {5, 12}}};
  for (int level = 0; level < levels_; ++level) {
    for (int i = 0; i < spec_.extraObjects; ++i) {
      const int pick = random_.range(0, static_cast<int>(kCommon.size()) - 1);
      const auto& [kind, subtype] = kCommon[static_cast<size_t>(pick)];
      placeSomewhere(kitTemplate(kind, subtype), level);
    }
  }
}

// Two objects in adjacent columns of one row.
void MapBuilder::placeSideBySide(const KitTemplate& entry) {
  for (int attempt = 0; attempt < 400; ++attempt) {
    const int x = random_.range(2, size_ - 3);
    const int y = random_.range(2, size_ - 3);
    if (!fits(entry, x, y, 0) || !fits(entry, x + 1, y, 0)) continue;
    addObject(entry, x, y, 0);
    addObject(entry, x + 1, y, 0);
    return;
  }
}

// The first free place for the object within the radius of the cell,
// nearest first.
scenarioObject* MapBuilder::placeClosest(const KitTemplate& entry, int x, int y, int radius) {
  const auto found = nearestWhere(x, y, 1, radius, [&](int cx, int cy) { return fits(entry, cx, cy, 0); });
  return found ? &addObject(entry, found->first, found->second, 0) : nullptr;
}

// A hero of the kit's template at (x, y) on the surface; its index among
// the map's objects.
size_t MapBuilder::addHero(int x, int y, Place& place) {
  const KitTemplate& heroShape = kitTemplate(34, 0);
  addObject(heroShape, x, y, 0);
  place = {x, y, 0, entranceOf(heroShape, x, y, 0)};
  return map_.objects.size() - 1;
}

// The cell nearest (x, y) where accept(cx, cy) holds: the rings around it
// from the first to the last (ring 0 is the cell itself), each row by row.
std::optional<std::pair<int, int>> MapBuilder::nearestWhere(int x, int y, int firstRing, int lastRing,
                                                           const std::function<bool(int, int)>& accept) const {
  for (int ring = firstRing; ring <= lastRing; ++ring) {
    for (int dy = -ring; dy <= ring; ++dy) {
      for (int dx = -ring; dx <= ring; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) == ring && accept(x + dx, y + dy)) return std::pair{x + dx, y + dy};
      }
    }
  }
  return std::nullopt;
}

// Whether the surface's cells from (left, top) to (right, bottom) are all
// on the map and free, and land where asked.
bool MapBuilder::groundFree(int left, int top, int right, int bottom, bool land) const {
  for (int cy = top; cy <= bottom; ++cy) {
    for (int cx = left; cx <= right; ++cx) {
      if (!inside(cx, cy) || blocked_[at(cx, cy, 0)] || (land && !isLand(cx, cy, 0))) return false;
    }
  }
  return true;
}

// A shipyard on a coast with a boat on the water beside it.
void MapBuilder::placeShipyard() {
  const KitTemplate& shipyard = kitTemplate(87, 0);
  const KitTemplate& boat = kitTemplate(8, 1);
  for (int attempt = 0; attempt < 4000; ++attempt) {
    const int x = random_.range(shipyard.width(), size_ - 3);
    const int y = random_.range(shipyard.height(), size_ - 3);
    bool fitsHere = true;
    for (int cy = y - shipyard.height() + 1; cy <= y && fitsHere; ++cy) {
      for (int cx = x - shipyard.width() + 1; cx <= x && fitsHere; ++cx) {
        fitsHere = !blocked_[at(cx, cy, 0)] && isLand(cx, cy, 0);
      }
    }
    if (!fitsHere) continue;
    // The entrance is the anchor; the boat waits two columns east.
    const int boatX = x + 2;
    if (!inside(boatX, y) || terrain_[at(boatX, y, 0)] != kWater || blocked_[at(boatX, y, 0)]) continue;
    addObject(shipyard, x, y, 0);
    addObject(boat, boatX, y, 0);
    return;
  }
}

}  // namespace datakit::kitmaps

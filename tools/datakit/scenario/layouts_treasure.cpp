// Scenes of treasure and magic: the spell book, the grail, the altar, the
// curios and the shrines.
#include "tools/datakit/scenario/map_builder.h"

#include <algorithm>
#include <utility>

namespace datakit::kitmaps {

// The grail's hero near its own town, where its whole ground is free:
// obelisks anchored three cells east of it (their entrance on its row),
// five east and three south, and one east and five south; the grail
// (radius 0) three cells west of it. The ground is then kept from every
// other object.
scenarioObject* MapBuilder::placeGrailHero(Place& place) {
  const mapPoint gate = towns_[0].entrance;
  auto free = [this](int x, int y) {
    return groundFree(x + kGrailLeft, y + kGrailTop, x + kGrailRight, y + kGrailBottom, true);
  };
  const auto found = nearestWhere(gate.x(), gate.y() + 5, 0, 20, free);
  if (!found) return nullptr;
  const auto [x, y] = *found;
  // Land to land: the cells' shores stay as they were made.
  for (int cy = y + kGrailTop; cy <= y + kGrailBottom; ++cy) {
    for (int cx = x + kGrailLeft; cx <= x + kGrailRight; ++cx) {
      terrain_[at(cx, cy, 0)] = kGrass;
      map_.cells[at(cx, cy, 0)].terrain = kGrass;
    }
  }
  const size_t hero = addHero(x, y, place);
  for (const auto& [ox, oy] : {std::pair{3, 0}, {5, 3}, {1, 5}}) addObject(kitTemplate(57, 0), x + ox, y + oy, 0);
  addObject(kitTemplate(kObjectGrail, 0), x - 3, y, 0).grailRadius = 0;
  for (int cy = y + kGrailTop; cy <= y + kGrailBottom; ++cy) {
    for (int cx = x + kGrailLeft; cx <= x + kGrailRight; ++cx) blocked_[at(cx, cy, 0)] = 1;
  }
  return &map_.objects[hero];
}

// The altar's hero near its own town's gate, with the altar's entrance
// three cells east of it (the altar's cells between) and the hill fort's
// one cell east and three south of it.
scenarioObject* MapBuilder::placeAltarHero(Place& place) {
  const KitTemplate& heroShape = kitTemplate(34, 0);
  const KitTemplate& altarShape = kitTemplate(2, 0);
  const KitTemplate& fortShape = kitTemplate(35, 0);
  const mapPoint gate = towns_[0].entrance;
  const auto found = nearestWhere(gate.x(), gate.y() + 4, 0, 8, [&](int x, int y) {
    return fits(heroShape, x, y, 0) && fits(altarShape, x + 3, y, 0) && fits(fortShape, x + 1, y + 3, 0);
  });
  if (!found) return nullptr;
  const auto [x, y] = *found;
  const size_t hero = addHero(x, y, place);
  addObject(altarShape, x + 3, y, 0);
  addObject(fortShape, x + 1, y + 3, 0);
  return &map_.objects[hero];
}

// The curios' hero near its own town, where its whole ground is free;
// its objects are laid out at once (placeCuriosObjects).
scenarioObject* MapBuilder::placeCuriosHero(Place& place) {
  const mapPoint gate = towns_[0].entrance;
  auto free = [this](int x, int y) {
    return groundFree(x + kCuriosLeft, y + kCuriosTop, x + kCuriosRight, y + kCuriosBottom, true);
  };
  const auto found = nearestWhere(gate.x(), gate.y() + 4, 0, 40, free);
  if (!found) return nullptr;
  const auto [x, y] = *found;
  const size_t hero = addHero(x, y, place);
  placeCuriosObjects(x, y);
  placeCuriosInPlaceObjects(x, y);
  return &map_.objects[hero];
}

// Around the curios' hero at (x, y), anchors relative to it:
// - row 0: the one-way teleporter's entrance (43) two cells east, its
//   exit (44) eight cells east and an artifact with a note (no guards)
//   two cells further;
// - row 3: lying artifacts, whose conditions the game start draws, and
//   one guarded by its definition;
// - row 6: a plain scroll, a guarded one, and types 107-109;
// - row 9: types 110, 112 and 113 and a two-way teleporter pair;
// - row 12: three hazard teleporters, entered from above.
// The ground is then kept from every other object.
void MapBuilder::placeCuriosObjects(int x, int y) {
  auto put = [&](int kind, int subtype, int dx, int dy) -> scenarioObject& {
    return addObject(kitTemplate(kind, subtype), x + dx, y + dy, 0);
  };
  put(43, 0, 2, 0);
  put(44, 0, 8, 0);
  scenarioObject& noted = put(5, 12, 10, 0);
  noted.hasMessage = 1;
  noted.message.message = "A note beside it reads: for whoever walks through the gate.";
  noted.message.hasGuards = 0;
  noted.message.guards.Clear();
  static constexpr int kLying[] = {7, 12, 20, 30, 7, 12};
  for (int i = 0; i < 6; ++i) put(5, kLying[i], 2 * i, 3).hasMessage = 0;
  scenarioObject& guarded = put(5, 20, 12, 3);
  guarded.hasMessage = 1;
  guarded.message.message = "";
  guarded.message.hasGuards = 1;
  guarded.message.guards.Clear();
  // Types A, B, A in slots of their own.
  guarded.message.guards.Add(0, 4, 0);
  guarded.message.guards.Add(2, 2, 1);
  guarded.message.guards.Add(0, 3, 2);
  scenarioObject& scroll = put(93, 0, 0, 6);
  scroll.hasMessage = 0;
  scroll.spell = 15;
  scenarioObject& guardedScroll = put(93, 0, 2, 6);
  guardedScroll.hasMessage = 1;
  guardedScroll.message.message = "";
  guardedScroll.message.hasGuards = 1;
  guardedScroll.message.guards.Clear();
  guardedScroll.message.guards.Add(0, 2, -1);
  guardedScroll.spell = 23;
  put(107, 0, 6, 6);
  put(108, 0, 9, 6);
  put(109, 0, 12, 6);
  put(110, 0, 0, 9);
  put(112, 0, 3, 9);
  put(113, 0, 6, 9);
  put(45, 1, 9, 9);
  put(45, 1, 13, 9);
  for (int dx : {2, 7, 12}) put(111, 0, dx, 12);
  for (int cy = y + kCuriosTop; cy <= y + kCuriosBottom; ++cy) {
    for (int cx = x + kCuriosLeft; cx <= x + kCuriosRight; ++cx) blocked_[at(cx, cy, 0)] = 1;
  }
}

// The second ground of the curios, a short walk south of the first (or
// wherever near it there is free land): columns 0..17 and rows 0..9 from
// its corner, anchors relative to the corner:
// - row 2: a tower (58) at 1, a beacon (60) at 4, an obelisk at 6, the
//   seer's reveal of the land (13, subtype 1) at 9, a garrison of the
//   second player with a few creatures at 13 and a passage (103) at 16,
//   whose partner lies at the same place underground (or the nearest
//   place with room);
// - row 5: a bottle (59) at 0, a sign without a text of its own (91) at
//   2 and one with its text at 4, a message stone (27) at 6, a lone
//   teleporter exit (44, subtype 2) at 8, the map of the message stones
//   (37) at 11, the abandoned hut (80) at 14 and a tavern (95) at 17;
// - row 8: the thieves guild (97) at 2, a trading post (99) at 6, the
//   war machine factory (106) at 10, an artifact merchant at 14 and a
//   university at 17.
// Two more message stones lie somewhere on each level.
void MapBuilder::placeCuriosInPlaceObjects(int heroX, int heroY) {
  constexpr int kWidth = 18, kHeight = 10;
  // The ground and a ring around it free land.
  const auto corner = nearestWhere(heroX - 2, heroY + 16, 0, 40, [this](int left, int top) {
    return groundFree(left - 1, top - 1, left + kWidth, top + kHeight, true);
  });
  if (!corner) return;
  const int left = corner->first, top = corner->second;
  auto put = [&](int kind, int subtype, int dx, int dy) -> scenarioObject& {
    return addObject(kitTemplate(kind, subtype), left + dx, top + dy, 0);
  };
  put(58, 0, 1, 2);
  put(60, 0, 4, 2);
  put(57, 0, 6, 2);
  put(13, 1, 9, 2);
  scenarioObject& garrison = put(kObjectGarrison, 0, 13, 2);
  garrison.owner = 1;
  garrison.army.Clear();
  garrison.army.Add(0, 3, -1);
  put(103, 0, 16, 2);
  if (levels_ > 1) {
    const KitTemplate& passage = kitTemplate(103, 0);
    if (fits(passage, left + 16, top + 2, 1)) {
      addObject(passage, left + 16, top + 2, 1);
    } else {
      for (int radius : {4, 8, 16, 32}) {
        if (placeSomewhere(passage, 1, nullptr, left + 16, top + 2, radius)) break;
      }
    }
  }
  put(59, 0, 0, 5);
  put(91, 0, 2, 5).text.clear();
  put(91, 0, 4, 5).text = "East: the seer's hut. South: the traders.";
  put(27, 0, 6, 5);
  put(44, 2, 8, 5);
  put(37, 0, 11, 5);
  put(80, 0, 14, 5);
  put(95, 0, 17, 5);
  put(97, 0, 2, 8);
  put(99, 0, 6, 8);
  put(106, 0, 10, 8);
  put(7, 0, 14, 8);
  put(104, 0, 17, 8);
  for (int cy = top; cy < top + kHeight; ++cy) {
    for (int cx = left; cx < left + kWidth; ++cx) blocked_[at(cx, cy, 0)] = 1;
  }
  for (int level = 0; level < levels_; ++level) {
    for (int i = 0; i < 2; ++i) placeSomewhere(kitTemplate(27, 0), level);
  }
}

// Around the shrines' first hero: a second hero of its own beside it,
// then one object of each kind that raises skills, teaches spells or
// gives morale, luck, movement or spell points; three gifts (a primary
// skill, a secondary skill, a spell), shrines of each level, three
// level-up trees and a filled spell-point doubler.
void MapBuilder::placeShrinesObjects() {
  if (ownHero_.IsNone()) return;
  const int hx = ownHero_.x(), hy = ownHero_.y();
  clearToLand(std::max(1, hx - 9), std::max(1, hy - 8), std::min(size_ - 2, hx + 9), std::min(size_ - 2, hy + 8), 0);
  for (const auto& [x, y] : {std::pair{hx + 1, hy - 1}, {hx - 1, hy - 1}, {hx + 1, hy + 1}, {hx - 1, hy + 1}}) {
    if (!inside(x, y) || blocked_[at(x, y, 0)] || !isLand(x, y, 0)) continue;
    scenarioObject& second = addObject(kitTemplate(34, 0), x, y, 0);
    second.hero.owner = 0;
    second.hero.heroId = -1;
    break;
  }
  auto near = [this, hx, hy](int kind) -> scenarioObject* {
    for (int radius : {4, 6, 8, 10, 12}) {
      if (scenarioObject* placed = placeSomewhere(kitTemplate(kind, 0), 0, nullptr, hx, hy, radius)) return placed;
    }
    return nullptr;
  };
  // The gifts first (a primary skill, a secondary skill, a spell), then
  // two shrines with spells the hero can learn (levels 1 and 2) and one
  // with a level-4 spell, above what its wisdom allows.
  for (int gift = 0; gift < 3; ++gift) {
    if (scenarioObject* object = near(81)) {
      object->bonusType = static_cast<uint8_t>(gift);
      object->bonus = static_cast<uint8_t>(gift == 2 ? 15 : gift);
    }
  }
  for (int kind = 88; kind <= 90; ++kind) {
    if (scenarioObject* object = near(kind)) object->spell = static_cast<uint8_t>(kind == 90 ? 13 : 10 + kind - 88);
  }
  // The larger objects before those of one cell.
  static constexpr int kOnce[] = {4, 102, 102, 102, 30, 23, 32, 41, 47, 51, 61, 63, 100,
                                  49,  11,  14,  28, 31, 38, 48, 52, 56, 64, 92, 94, 96};
  for (int kind : kOnce) near(kind);
}

}  // namespace datakit::kitmaps

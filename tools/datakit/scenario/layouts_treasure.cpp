// Scenes of treasure: the curios.
#include "tools/datakit/scenario/map_builder.h"

#include <algorithm>

namespace datakit::kitmaps {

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

}  // namespace datakit::kitmaps

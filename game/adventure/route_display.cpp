// The route the player chose for the current hero: searched from the
// hero, painted into the route overlay as arrows (a second set for the
// steps beyond today's movement points), cleared, and the go button that
// follows it.
#include "game/adventure/adv_manager.h"

#include "game/adventure/adventure_map_window.h"
#include "game/heroes/hero_record.h"
#include "game/pathfind/path_finder.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/ui/widget.h"

#include <algorithm>

namespace {

// The arrow of a route cell, frame - 2, by the direction of the step out of
// the cell (rows) and of the step into it (columns).
constexpr uint8_t kRouteArrows[8][8] = {
    {8, 0, 0, 0, 8, 16, 16, 16},     {17, 9, 1, 1, 1, 9, 17, 17},     {18, 18, 10, 2, 2, 2, 10, 18},
    {19, 19, 19, 11, 3, 3, 3, 11},   {12, 20, 20, 20, 12, 4, 4, 4},   {5, 13, 21, 21, 21, 13, 5, 5},
    {6, 6, 14, 22, 22, 22, 14, 6},   {7, 7, 7, 15, 23, 23, 23, 15},
};
constexpr int kDestinationFrame = 1;
constexpr int kFirstArrowFrame = 2;
// Steps beyond today's movement points show the second set of frames.
constexpr int kBeyondTodayFrames = 25;


hero* currentHero() { return gGame ? gGame->GetCurrentHero() : nullptr; }

void setGoButton(TAdventureMapWindow* window, bool enable) {
  if (!window) return;
  window->SendCommand(kEventCommand, enable ? kCommandClearFlags : kCommandSetFlags, kAdvItemMove,
                      kWidgetShaded | kWidgetUpdateScreen);
}

}  // namespace

int RouteArrowFrame(int directionOut, int directionIn) {
  return kFirstArrowFrame + kRouteArrows[directionOut & 7][directionIn & 7];
}

void advManager::ShowRoute(bool redraw, bool, bool updateGoButton) {
  if (!gTurn.IsLocalHumanTurn()) return;
  hero* h = currentHero();
  if (!h) {
    ClearRoute(redraw, false, true);
    return;
  }
  if (h->destX == -1 || h->destY == -1 || !gPathFinder) {
    ClearRoute(redraw, true, true);
    return;
  }
  SearchPathsFromCurrentHero(mapPoint::Pack(h->destX, h->destY, h->destLevel));
  const int steps = gPathFinder->BuildRoute(*h, kUnlimitedMapCost);
  if (steps <= 0 || !routeOverlay || !mapData) {
    ClearRoute(redraw, true, true);
    return;
  }

  const size_t words = static_cast<size_t>(mapData->size) * mapData->size * routeOverlayLevels;
  std::fill(routeOverlay, routeOverlay + words, 0);
  routeShown = 1;
  // The route runs destination end first.
  const std::vector<searchRecord*>& route = gPathFinder->Route();
  mapPoint at = mapPoint::Pack(h->placement.x, h->placement.y, h->placement.level);
  int pointsLeft = h->movementLeft;
  bool stepToday = false;
  for (int i = steps - 1; i >= 0; --i) {
    const searchRecord& step = *route[i];
    const int cost = GetHeroStepCost(*h, at, step.direction, pointsLeft);
    at = step.position;
    int frame = i == 0 ? kDestinationFrame : RouteArrowFrame(route[i - 1]->direction, step.direction);
    pointsLeft -= cost;
    if (pointsLeft < 0) {
      frame += kBeyondTodayFrames;
    } else {
      stepToday = true;
    }
    if (uint16_t* word = RouteFrameAt(at.x(), at.y(), at.level())) *word = static_cast<uint16_t>(frame);
  }
  if (updateGoButton) setGoButton(window, stepToday);
  if (redraw) {
    RedrawMapView(true);
    PresentMapView();
  }
}

void advManager::ClearRoute(bool redraw, bool clearDestination, bool disableGoButton) {
  if (!gTurn.IsLocalHumanTurn()) return;
  if (disableGoButton) setGoButton(window, false);
  if (clearDestination) {
    if (hero* h = currentHero()) h->destX = h->destY = -1;
  }
  if (!routeShown) return;
  // The overlay keeps its words: the view draws them only while a route
  // is shown.
  routeShown = 0;
  if (redraw) {
    RedrawMapView(true);
    PresentMapView();
  }
}

void advManager::SearchPathsFromCurrentHero(mapPoint destination) {
  hero* h = currentHero();
  if (!gTurn.IsLocalHumanTurn() || !h || !gPathFinder) return;
  if (gRouteSearch.valid && gRouteSearch.complete) return;
  const mapPoint start = mapPoint::Pack(h->placement.x, h->placement.y, h->placement.level);
  gPathFinder->SearchFromHero(*h, start, destination, kUnlimitedMapCost, movingObjectType == kMovingBoat, kPersonRoute,
                              h->movementLeft, gRouteSearch.valid != 0);
}

namespace {

// The overlay index of a cell, -1 outside the map or without an overlay.
ptrdiff_t routeIndex(const advManager& manager, int x, int y, int level) {
  const mapData* map = manager.mapData;
  if (!manager.routeOverlay || !map || x < 0 || y < 0 || level < 0 || x >= map->size || y >= map->size ||
      level >= manager.routeOverlayLevels) {
    return -1;
  }
  return x + static_cast<ptrdiff_t>(map->size) * (y + static_cast<ptrdiff_t>(level) * map->size);
}

}  // namespace

uint16_t* advManager::RouteFrameAt(int x, int y, int level) {
  const ptrdiff_t index = routeIndex(*this, x, y, level);
  return index < 0 ? nullptr : &routeOverlay[index];
}

uint16_t advManager::GetRouteFrame(int x, int y, int level) const {
  const ptrdiff_t index = routeIndex(*this, x, y, level);
  return index < 0 ? 0 : routeOverlay[index];
}

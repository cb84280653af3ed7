// A computer hero's walk to its destination: the route from the path
// finder, one step at a time through the adventure map's own moves, with
// town gates, town portal, dimension door, fly and water walk where the
// route asks for them, boats bought at the water's edge, digging on the dig
// spot and re-planning at stops.
#pragma once

#include "game/state/map_point.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct aiDestination;
struct hero;

// One step of a route, copied from the path finder's record (a visit on
// the way searches again).
struct aiRouteStep {
  mapPoint position;
  int32_t movementUsed = 0;
  int32_t routeCost = 0;
  uint8_t stateFlags = 0;
  uint8_t stepFlags = 0;
  uint8_t direction = 0;
  bool Has(uint8_t stateBit) const { return (stateFlags & stateBit) != 0; }
  bool HasStep(uint8_t stepBit) const { return (stepFlags & stepBit) != 0; }
};

// The share of the day's movement a dimension-door jump must save, by the
// casts the hero can still afford (1-6).
inline constexpr int kAIDoorThresholds[6] = {1000, 150, 100, 75, 50, 25};

// Walks the hero toward the destination; re-plans (fullSearch as the
// choice had it) at stops. False when the game has ended.
bool AIMoveHeroToDestination(hero& h, aiDestination& destination, bool fullSearch);
// Searches and builds the route to the hero's stored destination, start
// first; drops final steps that land on an entrance away from the step
// before. Stores the last kept cell as the destination; an empty route ends
// the hero's day.
int AIBuildRouteToDestination(hero& h, std::vector<aiRouteStep>& route, mapPoint* stop);
// One step; true when the walk may go on.
bool AIMoveHeroStep(hero& h, const aiRouteStep& step, bool lastStep, bool firstStep);
// The stretch from step `from` to the next stop needs spell 6 or 7: true
// when the movement covers it (casting the spell unless it is in force).
bool AIMoveWithSpell(hero& h, const std::vector<aiRouteStep>& route, size_t from, int spell, bool active);
// A dimension-door jump over the route from step i when it saves enough;
// true when the hero jumped.
bool AITryDimensionDoor(hero& h, const std::vector<aiRouteStep>& route, size_t i);
// The town at the position has its town gate, bought when missing.
bool AIEnsureTownGate(mapPoint position);
void AIShowHeroStep(const hero& h, int direction);

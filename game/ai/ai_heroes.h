// What the computer player uses of heroes and armies: the hero record with
// the fields the computer keeps in it (destination, route cost left,
// destination tag, roam area, turn-done flag, threat value), its primary
// skills and army, and the army's computer value.
#pragma once

#include "game/heroes/hero_record.h"
#include "game/state/army_group.h"
#include "game/state/map_point.h"

// The hero keeps to a roam area (a centre and a radius of 0 or more).
inline bool AIHasRoamArea(const hero& h) { return h.roamRadius >= 0 && h.roamCentreX != 255; }

// The hero has somewhere to go.
inline bool AIHasDestination(const hero& h) { return h.destX != -1 && h.destY != -1; }

// The hero can still act this turn.
inline bool AICanAct(const hero& h) { return h.movementLeft > 0 && !h.aiTurnDone; }

inline mapPoint AIHeroPosition(const hero& h) {
  return mapPoint::Pack(h.placement.x, h.placement.y, h.placement.level);
}

// The computer player's step rules: its values of objects, fights and boats.
#include "game/ai/computer_routes.h"

#include "game/ai/ai_boats.h"
#include "game/ai/object_values.h"

#include <cstddef>

// Feeds the computer's object and boat estimates to the path finder's step rules, and hands out
// one shared rules object for each kind of search.
int32_t computerRouteRules::ObjectValue(const hero& h, mapPoint position) const {
  return AIEvaluateObjectAt(h, position);
}

int32_t computerRouteRules::BoatPurchaseValue(const hero& h, mapPoint position) const {
  return AIGetBoatPurchaseValue(h, position);
}

const routeStepRules& AIRouteRules(routeKind kind) {
  // Indexed by the kind's number, so the entries must stand in the order of routeKind's values.
  // Being static, the objects outlive the references returned.
  static const computerRouteRules kRules[] = {
      computerRouteRules(routeKind::person), computerRouteRules(routeKind::reach),
      computerRouteRules(routeKind::enemyReach), computerRouteRules(routeKind::travel),
      computerRouteRules(routeKind::weighed)};
  return kRules[static_cast<size_t>(kind)];
}

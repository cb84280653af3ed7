// The computer player's route searches: the path finder's step rules of
// each kind with the computer's own values of objects, fights and boats.
#pragma once

#include "game/pathfind/route_rules.h"

class computerRouteRules final : public routeStepRules {
 public:
  using routeStepRules::routeStepRules;

  // AIEvaluateObjectAt.
  int32_t ObjectValue(const hero& h, mapPoint position) const override;
  // AIGetBoatPurchaseValue.
  int32_t BoatPurchaseValue(const hero& h, mapPoint position) const override;
};

// The computer's rules of the kind of search.
const routeStepRules& AIRouteRules(routeKind kind);

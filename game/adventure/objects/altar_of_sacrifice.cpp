// The altar of sacrifice: a human's hero gives up artifacts or creatures in
// the altar's window, and the altar's kind counts as visited by the team.
#include "game/adventure/adv_manager.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/visit_operations.h"
#include "game/screens/sacrifice_window.h"

void VisitAltarOfSacrifice(advManager& manager, hero& visitor, mapCell*, mapPoint, bool) {
  RunAltarOfSacrifice(visitor);
  // The army or the experience may have changed.
  manager.InvalidatePathSearch();
  FlagKindVisitedByTeam(VisitedKindIndex(2));
}

// The hill fort: a human upgrades creatures in its window (not built yet);
// the computer player upgrades its army there, and the fort's kind counts
// as visited by the team.
#include "game/adventure/adventure_hooks.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/visit_operations.h"
#include "game/shell/seam.h"

namespace {

constexpr int kHillFortKindIndex = 14;

}  // namespace

void ComputerVisitsHillFort(advManager&, hero& visitor, mapCell*, mapPoint, bool) {
  CallHook(gComputerPlayerHooks.upgradeArmy, &visitor);
  FlagKindVisitedByTeam(kHillFortKindIndex);
}

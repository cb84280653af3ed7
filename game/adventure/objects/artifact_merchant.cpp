// The computer player's side of the objects where a human decides in a
// window: the merchant, the hill fort, the university and the war machine
// factory hand the visit to the computer player.
#include "game/adventure/adventure_hooks.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/visit_operations.h"
#include "game/shell/seam.h"
#include "game/state/game.h"

#include <cstdio>

namespace {

constexpr int kHillFortKindIndex = 14;

}  // namespace

void ComputerVisitsArtifactMerchant(advManager&, hero& visitor, mapCell* cell, mapPoint position, bool) {
  if (cell->value >= gGame->merchantStocks.size()) {
    std::fprintf(stderr, "The merchant at %d,%d,%d names stock %u, which does not exist.\n", position.x(),
                 position.y(), position.level(), cell->value);
    return;
  }
  CallHook(gComputerPlayerHooks.visitArtifactMerchant, &visitor, static_cast<int>(cell->value));
}

void ComputerVisitsHillFort(advManager&, hero& visitor, mapCell*, mapPoint, bool) {
  CallHook(gComputerPlayerHooks.upgradeArmy, &visitor);
  FlagKindVisitedByTeam(kHillFortKindIndex);
}

void ComputerVisitsUniversity(advManager&, hero& visitor, mapCell* cell, mapPoint, bool) {
  CallHook(gComputerPlayerHooks.learnSkillAtObject, &visitor, cell);
}

void ComputerVisitsWarMachineFactory(advManager&, hero& visitor, mapCell*, mapPoint, bool) {
  CallHook(gComputerPlayerHooks.visitMachineFactory, &visitor);
}

// The war machine factory: a human buys machines in its window (not built
// yet); the computer player buys there itself.
#include "game/adventure/adventure_hooks.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/shell/seam.h"

void ComputerVisitsWarMachineFactory(advManager&, hero& visitor, mapCell*, mapPoint, bool) {
  CallHook(gComputerPlayerHooks.visitMachineFactory, &visitor);
}

// The war machine factory: a human buys machines in its window (not built
// yet); the computer player buys there itself.
#include "game/adventure/objects/visit_handlers.h"
#include "game/state/computer_player.h"

void ComputerVisitsWarMachineFactory(advManager&, hero& visitor, mapCell*, mapPoint, bool) {
  ComputerPlayer().VisitMachineFactory(&visitor);
}

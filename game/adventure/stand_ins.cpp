// Stand-ins for the turn timer until the network's own timer is built.
#include "game/adventure/least_rules.h"

#include "game/shell/seam.h"
#include "game/state/network_play.h"
#include "game/ui/requester.h"

// One question, asked where the requester asks it, so a dialog and the map
// never disagree about the turn's time.
bool TurnTimerExpired() { return CallHook(gRequesterHooks.turnTimerExpired, false); }
void ResetTurnTimer() { NetworkPlay().ResetTurnTimer(); }
void StartTurnTimer() { NetworkPlay().StartTurnTimer(); }

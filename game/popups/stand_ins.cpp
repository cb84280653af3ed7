// What the pop-ups read of parts not built yet: the turn timer until the
// network's own timer; it does the least said beside it.
#include "game/popups/stand_ins.h"

#include "game/shell/seam.h"
#include "game/ui/requester.h"

// One question, asked where the requester asks it, so a dialog and the map
// never disagree about the turn's time.
bool TurnTimerExpired() { return CallHook(gRequesterHooks.turnTimerExpired, false); }

// Stand-ins for what the adventure map reads of parts built later, each
// with what it answers until its part is built.
#pragma once

// The network turn timer: reset and started by the network game's
// (game/state/network_play.h); whether it expired is asked where the
// requester asks it (TurnTimerExpired, game/popups/stand_ins.h).
void ResetTurnTimer();
void StartTurnTimer();

struct hero;
// The town portal's town list: the town chosen, -1 none.
int ChooseTownForPortal(const hero& h);

// Stand-ins for what the pop-ups, the adventure map and the town screen read
// of parts built later, each with what it answers until its part is built.
#pragma once

// The network turn timer: expired, as the requester asks it
// (gRequesterHooks.turnTimerExpired; null: never). Reset and start go to
// the network game's (game/state/network_play.h).
bool TurnTimerExpired();

// A computer player's end-of-turn gifts of surplus resources to an ally: a
// computer ally gets silently what it wants; a human ally gets the whole
// offer, shown in a picture requester at this machine or sent as messages
// 1074 to another, and is asked for what the giver lacks (a requester, or
// messages 1075).
#pragma once

#include "game/state/owned_objects.h"

#include <cstdint>

struct aiKingdom;

// The time a request requester stays while a turn timer runs.
inline constexpr int kAIRequestCloseMs = 15000;

// What the giver offers the receiver, per resource: positive an amount to
// give, negative the giver's own shortfall, 0 nothing.
void AIGiftOffer(const aiKingdom& giver, int receiver, int32_t offer[kResourceCount]);
// The giver is the player whose turn it is; the receiver a living ally.
void AIShareResourcesWithAlly(aiKingdom& giver, int receiver);

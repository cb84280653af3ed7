// The hero and map-object messages (1050-1062) other machines send while
// their player moves: each is checked (only the player whose turn drives
// the game sends them; every index names something this game holds) and
// applied without recording or sending it again.
#pragma once

#include "game/net/net_refusals.h"

#include "game/adventure/adv_manager.h"
#include "game/state/map_point.h"

struct netMessage;

// One of 1050-1062 as read and checked: the fields its type carries (a
// step; a hero id; a mine, town, dwelling or garrison index; an owner or a
// player; a position), the others left as they are here.
struct heroNetMessage {
  int type = 0;
  heroStepMessage step;
  int heroId = -1;
  int index = -1;
  int owner = -1;
  mapPoint position;
};

// Reads and checks one message of 1050-1062 against the game: the sender
// is the player whose turn drives the game, the total length is the
// type's, every hero, index, owner and position names what the game holds.
// The cause of a refusal, else null.
const char* ReadHeroNetMessage(const netMessage& message, heroNetMessage& taken);

// Applies one received message; false when it was refused (a line on
// standard error says why). Types outside 1050-1062 are ignored (true).
bool DispatchHeroNetMessage(advManager& manager, const netMessage& message);

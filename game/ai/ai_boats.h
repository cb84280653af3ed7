// Boats for computer heroes: what getting a boat at a water cell costs the
// hero's player (the path finder asks while it searches), and the purchase
// at the water's edge, at an own town's boat cell (with its shipyard built
// first when needed) or at an owned shipyard's.
#pragma once

#include "game/state/map_point.h"

#include <cstdint>

struct hero;
struct player;
struct town;

// The boat's price: 10 of resource 0 and 1,000 gold.
inline constexpr int kAIBoatWood = 10;
inline constexpr int kAIBoatGold = 1000;
// The value of a water cell where the player can have no boat.
inline constexpr int32_t kAINoBoatValue = -200000;

// The player's first town (in list order) whose boat cell is there.
town* AIFindTownWithBoatSpot(const player& p, int x, int y, int level);
// One of the player's shipyards on the level has its boat cell there.
bool AIOwnsShipyardAt(const player& p, int x, int y, int level);
// Minus the weighted price of a boat there (with the town's shipyard when
// it lacks one); kAINoBoatValue where the player has no boat spot.
int32_t AIGetBoatPurchaseValue(const hero& h, mapPoint position);

enum class aiBoatPurchase {
  kBoatMade,
  kNoSpot,            // no own boat spot there, or a human's hero
  kNoMoney,           // the spot is there but not 10 of resource 0 and 1,000 gold
  kShipyardFailed,    // the town's shipyard could not be bought
  kCreationFailed,    // the game made no boat
};
aiBoatPurchase AIBuyBoatAt(hero& h, int x, int y, int level);

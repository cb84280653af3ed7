// What the computer player uses of the game state: the game object and its
// players, the map and its shroud, the owned objects, the turn's globals
// and the end of the game. The look-ups here check their index, so a value
// from a saved game never reaches an array unchecked.
#pragma once

#include "game/heroes/hero_record.h"
#include "game/state/army_group.h"
#include "game/state/game.h"
#include "game/state/game_end_state.h"
#include "game/state/map_cell.h"
#include "game/state/map_data.h"
#include "game/state/owned_objects.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"

#include <algorithm>

// The hero record of the id, null outside 0-127.
inline hero* AIHeroById(int id) { return id >= 0 && id < hero::kIds ? &gGame->heroes[id] : nullptr; }

// The game's difficulty, held to 0-4.
inline int AIDifficulty() { return std::clamp<int>(gGame->setup.difficulty, 0, 4); }

// Each hero of the player's list, in list order.
template <typename Visit>
void AIForEachHeroOf(const player& p, Visit visit) {
  for (int i = 0; i < p.heroCount && i < kMaxPlayerHeroes; ++i) {
    if (hero* h = AIHeroById(p.heroes[i])) visit(*h);
  }
}

// The player's planning weight of one unit of the resource; 0 for none.
inline double AIResourceWeight(int playerIndex, int resource) {
  if (!gGame || !IsPlayerIndex(playerIndex) || resource < 0 || resource >= kResourceCount) return 0;
  return gGame->players[playerIndex].income.planning.resourceWeight[resource];
}

// The cell is seen by one of the players in the mask.
inline bool AISeenBy(mapPoint position, int playerMask) {
  return (GetShroudBits(position.x(), position.y(), position.level()) & playerMask) != 0;
}

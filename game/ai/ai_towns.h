// What the computer player uses of towns: the town record (garrison and
// visiting heroes, garrison army, boat cell, buildings and their costs,
// the computer's threat counter) and the town the hero stands on.
#pragma once

#include "game/ai/ai_game_state.h"
#include "game/town/town_record.h"

// The computer player's count of enemy heroes that threaten the town, kept
// in the town's second reserved byte (saved with it, cleared when the town
// changes owner).
inline uint8_t& AIThreatCounter(town& t) { return t.reserved2; }

// The index of the town the hero stands on, -1 when none.
inline int AITownUnder(const hero& h) { return gGame->FindTownAt(h.placement.x, h.placement.y, h.placement.level); }

// Each town of the player's list that the game holds, in list order.
template <typename Visit>
void AIForEachTownOf(const player& p, Visit visit) {
  for (int i = 0; i < p.townCount && i < kMaxPlayerTowns; ++i) {
    if (p.towns[i] < gGame->towns.size()) visit(gGame->towns[p.towns[i]]);
  }
}

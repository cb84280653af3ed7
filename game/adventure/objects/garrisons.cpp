// Garrisons on the map: a hero of the owner's team exchanges creatures with
// one; any other hero fights its army first (an empty one gives way) and
// takes it for its player.
#include "game/adventure/map_battle.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/heroes/hero_record.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/town/screens/garrison_window.h"

#include <cstdio>

namespace {

// The garrison's index, once it is the visitor's team's (taken by a fight
// when it was not); -1 when the cell names none or the visitor lost.
int takeGarrison(advManager& manager, hero& visitor, const mapCell* cell, mapPoint position) {
  if (!cell || !gGame) return -1;
  if (cell->value >= gGame->garrisons.size()) {
    std::fprintf(stderr, "The garrison at %d,%d,%d names record %u, which does not exist.\n", position.x(),
                 position.y(), position.level(), cell->value);
    return -1;
  }
  const int index = static_cast<int>(cell->value);
  garrison& record = gGame->garrisons[cell->value];
  if (IsPlayerIndex(record.owner) && IsPlayerIndex(gTurn.currentPlayerIndex) &&
      gGame->AreAllies(record.owner, gTurn.currentPlayerIndex)) {
    return index;
  }
  if (record.army.CountStacks() > 0 &&
      StartAdventureBattle(manager,
                           {.position = position,
                            .attacker = &visitor,
                            .attackingArmy = &visitor.army,
                            .defendingPlayer = record.owner,
                            .defendingArmy = &record.army,
                            .seed = -1},
                           defeatedHeroes::kRemoved) != 0) {
    return -1;
  }
  gGame->SetGarrisonOwner(index, gTurn.currentPlayerIndex);
  visitor.CheckLevelUp();
  return index;
}

}  // namespace

void VisitGarrison(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool) {
  const int index = takeGarrison(manager, visitor, cell, position);
  if (index >= 0) ShowGarrisonWindow(&visitor, &gGame->garrisons[static_cast<size_t>(index)]);
}

void ComputerVisitsGarrison(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool) {
  const int index = takeGarrison(manager, visitor, cell, position);
  if (index >= 0) ComputerPlayer().VisitGarrison(&visitor, index);
}

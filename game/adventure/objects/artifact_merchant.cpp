// The artifact merchant: a human trades in its window (not built yet); the
// computer player's visit goes to the computer player with the merchant's
// stock.
#include "game/adventure/objects/visit_handlers.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"

#include <cstdio>

void ComputerVisitsArtifactMerchant(advManager&, hero& visitor, mapCell* cell, mapPoint position, bool) {
  if (cell->value >= gGame->merchantStocks.size()) {
    std::fprintf(stderr, "The merchant at %d,%d,%d names stock %u, which does not exist.\n", position.x(),
                 position.y(), position.level(), cell->value);
    return;
  }
  ComputerPlayer().VisitArtifactMerchant(&visitor, static_cast<int>(cell->value));
}

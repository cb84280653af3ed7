// The artifact merchant: a human trades in its market over the merchant's
// stock; the computer player's visit goes to the computer player with the
// same stock.
#include "game/adventure/objects/stand_ins.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"

#include <cstdio>

namespace {

// The stock the cell names; -1, with a line on standard error, when the
// game has none of that index.
int stockOf(const mapCell* cell, mapPoint position) {
  if (!cell || !gGame) return -1;
  if (cell->value >= gGame->merchantStocks.size()) {
    std::fprintf(stderr, "The merchant at %d,%d,%d names stock %u, which does not exist.\n", position.x(),
                 position.y(), position.level(), cell->value);
    return -1;
  }
  return static_cast<int>(cell->value);
}

}  // namespace

void VisitArtifactMerchant(advManager&, hero& visitor, mapCell* cell, mapPoint position, bool) {
  const int stock = stockOf(cell, position);
  if (stock >= 0) OpenMarketAtArtifactMerchant(visitor, stock);
}

void ComputerVisitsArtifactMerchant(advManager&, hero& visitor, mapCell* cell, mapPoint position, bool) {
  const int stock = stockOf(cell, position);
  if (stock >= 0) ComputerPlayer().VisitArtifactMerchant(&visitor, stock);
}

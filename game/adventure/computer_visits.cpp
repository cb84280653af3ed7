// The computer player's side of the objects where a human decides in a
// window: the merchant, the hill fort, the university and the war machine
// factory hand the visit to the computer player.
#include "game/adventure/visit_handlers.h"
#include "game/adventure/visit_operations.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"

#include <cstdio>

namespace {

constexpr int kHillFortKindIndex = 14;

}  // namespace

void ComputerVisitsArtifactMerchant(advManager&, hero& visitor, mapCell* cell, mapPoint position, bool) {
  if (cell->value >= gGame->merchantStocks.size()) {
    std::fprintf(stderr, "The merchant at %d,%d,%d names stock %u, which does not exist.\n", position.x(),
                 position.y(), position.level(), cell->value);
    return;
  }
  ComputerPlayer().VisitArtifactMerchant(&visitor, static_cast<int>(cell->value));
}

void ComputerVisitsHillFort(advManager&, hero& visitor, mapCell*, mapPoint, bool) {
  ComputerPlayer().UpgradeArmy(&visitor);
  FlagKindVisitedByTeam(kHillFortKindIndex);
}

void ComputerVisitsUniversity(advManager&, hero& visitor, mapCell* cell, mapPoint, bool) {
  ComputerPlayer().LearnSkillAtObject(&visitor, cell);
}

void ComputerVisitsWarMachineFactory(advManager&, hero& visitor, mapCell*, mapPoint, bool) {
  ComputerPlayer().VisitMachineFactory(&visitor);
}

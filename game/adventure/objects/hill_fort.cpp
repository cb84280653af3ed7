// The hill fort: a human upgrades creatures in its window (not built yet);
// the computer player upgrades its army there, and the fort's kind counts
// as visited by the team.
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/visit_operations.h"
#include "game/state/computer_player.h"

namespace {

constexpr int kHillFortKindIndex = 14;

}  // namespace

void ComputerVisitsHillFort(advManager&, hero& visitor, mapCell*, mapPoint, bool) {
  ComputerPlayer().UpgradeArmy(&visitor);
  FlagKindVisitedByTeam(kHillFortKindIndex);
}

// The hill fort: a human upgrades creatures in its window, the computer
// player upgrades its army by its own rule, and the fort's kind counts as
// visited by the team.
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/visit_operations.h"
#include "game/screens/hill_fort_window.h"
#include "game/state/computer_player.h"

namespace {

constexpr int kHillFortKindIndex = 14;

}  // namespace

void VisitHillFort(advManager&, hero&, mapCell*, mapPoint, bool) {
  RunHillFort();
  FlagKindVisitedByTeam(kHillFortKindIndex);
}

void ComputerVisitsHillFort(advManager&, hero& visitor, mapCell*, mapPoint, bool) {
  ComputerPlayer().UpgradeArmy(&visitor);
  FlagKindVisitedByTeam(kHillFortKindIndex);
}

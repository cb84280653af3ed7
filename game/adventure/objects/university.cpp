// The university: a human learns skills in its window, and the
// university's kind counts as visited by the team; the computer player
// (and every side in solo play) chooses what to learn there itself.
#include "game/adventure/map_services.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/visit_operations.h"
#include "game/state/computer_player.h"
#include "game/state/map_cell.h"
#include "game/state/owned_objects.h"
#include "game/state/turn_state.h"
#include "game/town/screens/university_window.h"

namespace {

constexpr int kUniversityKindIndex = 24;

}  // namespace

void VisitUniversity(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  if (!cell) return;
  if (!human || gTurn.soloPlay) {
    ComputerVisitsUniversity(manager, visitor, cell, position, human);
    return;
  }
  // A record the game lacks is reported on standard error.
  skillSet* skills = GetCellIndexedRecord16(*cell);
  if (!skills) return;
  RunUniversityWindow(visitor, skills->skills);
  FlagKindVisitedByTeam(kUniversityKindIndex);
}

void ComputerVisitsUniversity(advManager&, hero& visitor, mapCell* cell, mapPoint, bool) {
  ComputerPlayer().LearnSkillAtObject(&visitor, cell);
}

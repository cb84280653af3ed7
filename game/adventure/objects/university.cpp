// The university: a human learns skills in its window (not built yet);
// the computer player chooses what to learn there.
#include "game/adventure/objects/visit_handlers.h"
#include "game/state/computer_player.h"

void ComputerVisitsUniversity(advManager&, hero& visitor, mapCell* cell, mapPoint, bool) {
  ComputerPlayer().LearnSkillAtObject(&visitor, cell);
}

// The university: a human learns skills in its window (not built yet);
// the computer player chooses what to learn there.
#include "game/adventure/adventure_hooks.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/shell/seam.h"

void ComputerVisitsUniversity(advManager&, hero& visitor, mapCell* cell, mapPoint, bool) {
  CallHook(gComputerPlayerHooks.learnSkillAtObject, &visitor, cell);
}

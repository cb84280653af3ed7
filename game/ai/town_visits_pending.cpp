// The town purchases until they are built: nothing is bought.
#include "game/ai/town_visits.h"

void AITownVisitPurchases(aiKingdom&, hero&, town&) {}
void AIBuildMageGuildOnVisit(aiKingdom&, hero&, town&) {}

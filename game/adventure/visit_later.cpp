// The monster's and the town's visits, which do nothing until their rules
// are built.
#include "game/adventure/visit_handlers.h"

void VisitMonster(advManager&, mapCell*, hero&, mapPoint, bool) {}
void VisitTown(advManager&, mapCell*, mapPoint, bool) {}

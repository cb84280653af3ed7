// The purchases a computer hero makes in its own town: creatures from the
// town's pools and the mage-guild level it can use.
#pragma once

struct aiKingdom;
struct hero;
struct town;

void AITownVisitPurchases(aiKingdom& plan, hero& h, town& t);
void AIBuildMageGuildOnVisit(aiKingdom& plan, hero& h, town& t);

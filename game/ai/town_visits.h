// What a computer hero does in its own town besides moving on: it takes
// the garrison's best stacks, buys creatures, may build a dwelling whose
// creatures it takes along at once, and the next mage-guild level it can
// use.
#pragma once

struct aiKingdom;
struct hero;
struct town;

void AITownVisitPurchases(aiKingdom& plan, hero& h, town& t);
void AIBuildMageGuildOnVisit(aiKingdom& plan, hero& h, town& t);

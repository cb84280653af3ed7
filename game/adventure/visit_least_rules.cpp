// Stand-ins of the map battle and of the erase record for the other
// players' replay, each doing the least said beside it until its rules are
// built.
#include "game/adventure/visit_operations.h"

#include "game/state/army_group.h"

// No battle screen: the attacker wins only with the strictly stronger army
// by the computer player's value; the loser's army is emptied.
int StartAdventureBattle(advManager&, mapPoint, hero*, armyGroup* attackingArmy, int, town*, hero*,
                         armyGroup* defendingArmy, int, bool, bool) {
  const int attack = attackingArmy ? attackingArmy->GetAIValue() : 0;
  const int defence = defendingArmy ? defendingArmy->GetAIValue() : 0;
  const bool attackerWins = attack > defence;
  armyGroup* loser = attackerWins ? defendingArmy : attackingArmy;
  if (loser) loser->Clear();
  return attackerWins ? 0 : 1;
}

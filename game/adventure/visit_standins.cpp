// Stand-ins for the visit operations and the map battle that are built
// beside this code; each does the least said beside it.
#include "game/adventure/visit_standins.h"

#include "game/adventure/adv_manager.h"
#include "game/state/game.h"

#include <algorithm>


// The attacker wins when its army is worth more than the defenders'; the
// loser's army is emptied.
int StartAdventureBattle(advManager&, mapPoint, hero*, armyGroup* attackerArmy, int, town*, hero*,
                         armyGroup* defenderArmy, int, bool, bool) {
  const int attack = attackerArmy ? attackerArmy->GetAIValue() : 0;
  const int defence = defenderArmy ? defenderArmy->GetAIValue() : 0;
  armyGroup* loser = attack > defence ? defenderArmy : attackerArmy;
  if (loser) loser->Clear();
  return attack > defence ? 0 : 1;
}

// The object goes from every cell that lists it, without a fade.
void RemoveVisitedObject(advManager&, mapCell* cell, mapPoint, int) {
  if (!gGame || !cell) return;
  const int index = cell->objectIndex;
  if (index < 0 || static_cast<size_t>(index) >= gGame->map.objects.size()) return;
  for (mapCell& each : gGame->map.cells) {
    auto& refs = each.objectRefs;
    auto found = std::find_if(refs.begin(), refs.end(), [&](const cellObjectRef& r) { return r.objectIndex == index; });
    if (found == refs.end()) continue;
    refs.erase(found);
    gGame->map.RefreshCell(each, false);
  }
  cell->value = 0xFFFFFFFFu;
  gGame->MarkMonsterGuardedCells();
}

std::string AdventureEventText(int index) { return "Adventure event " + std::to_string(index) + " %s %d %s %d"; }

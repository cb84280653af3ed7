// What the monster, town and cell-text code calls of the visit operations
// and the battle that are being built beside it: the shared visit
// operations, the battle started on the map and the adventure event texts.
#pragma once

#include "game/state/map_point.h"

#include <string>

class advManager;
struct armyGroup;
struct hero;
struct mapCell;
struct town;

// The battle of the hero's (or no hero's) army against the defenders:
// 0 the attacker won, 1 the defender won, -1 neither side has creatures.
int StartAdventureBattle(advManager& manager, mapPoint position, hero* attacker, armyGroup* attackerArmy,
                         int defendingPlayer, town* defendingTown, hero* defender, armyGroup* defenderArmy,
                         int seed, bool removeLoser, bool isBankBattle);
// Takes a used-up object off the map with a fade (0 defeat, 1 pick-up).
void RemoveVisitedObject(advManager& manager, mapCell* cell, mapPoint position, int fadeKind);
// Adventure event text n ("advevent.txt"); empty where there is none.
std::string AdventureEventText(int index);

// The random draws of creatures that the map's monsters take, and the army
// value the computer player weighs; the game object's own draws (artifacts,
// spells, starting armies, the map's random objects) are members of game.
#pragma once

struct armyGroup;
struct hero;

// A creature 0-117 whose level lies in low-high, each alike; -1 when none
// does.
int PickRandomCreatureOfLevel(int low, int high);
// A wandering monster's first count: drawn within the creature's two map
// counts; 0 for an id outside the table.
int RandomCreatureCount(int creature);
// count x hit points over the slots holding creatures, plus 500 when a hero
// leads the army; held to the int32 limits.
int ComputeArmyValue(const armyGroup& army, const hero* leader);

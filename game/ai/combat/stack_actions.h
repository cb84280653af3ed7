// The combat AI's choice of a computer-controlled stack's action: shoot,
// attack the walls, walk or fly to strike, move towards a better hex, wait
// or defend, and where shooters stand during placement. The AI only fills
// the combat manager's pending action, which the battle carries out as it
// would a human's command.
#pragma once

#include <cstdint>

class combatManager;
class combatStack;

// The active stack's action for the side, stored in battle.action.
void AIStackAction(combatManager& battle, int side);
// The walker's and flyer's decision: the value of the chosen attack or
// move (0 when it only waits or defends). teleportTest looks at the hexes
// around enemies instead of the stack's reach; simulate decides for the
// round simulation. strikeDistance, when given, receives the path distance
// of the strike hex of an attack.
int AIMeleeTurn(combatManager& battle, combatStack& stack, bool teleportTest, bool simulate, int side,
                int* strikeDistance = nullptr);
void AIShooterAction(combatManager& battle, combatStack& stack, bool simulate, int side);
// A shooter's move during the placement phase.
void AIPlaceShooter(combatManager& battle, combatStack& stack);
// Turns going towards the hex into a move, wait or defend action; false
// when the stack cannot move there at all.
bool AIMoveTowards(combatManager& battle, combatStack& stack, int hex, const int32_t* hexValues, bool tactical);

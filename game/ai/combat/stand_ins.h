// The least forms of the combat AI's rules that are not built yet: the
// creature abilities, guarding a shooter, moving to safety and holding
// inside the walls. Each answers what is said beside it until its rules
// exist.
#pragma once

#include <cstdint>

class combatManager;
class combatStack;

// The side keeps its stacks inside its walls: never.
bool AIHoldsInsideWalls(combatManager& battle, int side);
// The stack uses its creature ability: never decides; the value stays.
bool AITryCreatureAbility(combatManager& battle, combatStack& stack, int side, int* value);
// The stack moves next to an own shooter to guard it: never moves.
bool AITryGuardShooter(combatManager& battle, combatStack& stack, int side, const int32_t* hexValues);
// The stack moves where it is safer: never moves.
bool AITryMoveToSafety(combatManager& battle, combatStack& stack, int side, const int32_t* hexValues);

// The moves of a computer-controlled stack besides its attack: a besieged
// side holding its walls, guarding an own shooter, stepping back to a
// safer hex, and the approach on one given stack of a stack that acts on
// its own (berserk).
#pragma once

#include <cstdint>

class combatManager;
class combatStack;
struct combatAIContext;

// The defenders of a siege keep inside their walls: every breach can be
// entered from within, the side is stronger at range, and all its living
// stacks stand inside.
bool AIHoldInsideWalls(combatManager& battle, const combatAIContext& context);
// The stack goes to (or stays on, defending) the best free cell beside an
// own shooter; false when no shooter has a cell it can reach.
bool AIGuardShooter(combatManager& battle, combatStack& stack, const combatAIContext& context);
// The stack on a dangerous hex (its value below 0) moves to the safest
// hex within its speed; false when it stays.
bool AIMoveToSafety(combatManager& battle, combatStack& stack, const int32_t* hexValues);
// The stack walks to the target and strikes it: the action kind chosen (a
// strike, a move towards it, or a skip when no route leads there).
int AIApproachAndAttack(combatManager& battle, combatStack& stack, combatStack& target);

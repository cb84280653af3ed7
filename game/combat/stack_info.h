// The creature information window of a battle stack: what it shows of the
// stack, and where the battle opens it beside the stack's hex.
#pragma once

#include "game/popups/view_army_window.h"

#include <utility>

class combatStack;

// The stack's current values for the window's battle form.
battleStackFacts StackInfoFacts(const combatStack& stack);
// The window's corner for a stack whose hex is at (hexX, hexY) on the
// screen: up and to the left of it, kept on the screen.
std::pair<int, int> StackInfoPlace(int hexX, int hexY);

// What the computer player uses of combat: the combat manager with its
// hexes, stacks, siege works and pending action, the stack record's
// queries and estimates.
#pragma once

#include "game/combat/combat_action.h"
#include "game/combat/combat_hex.h"
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"

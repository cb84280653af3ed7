// The game state's seam, empty until start-up connects it.
#include "game/state/state_hooks.h"

StateGameHooks gStateGameHooks;

// The engine's seams into the parts of the games built separately.
#include "cards/game/game_hooks.h"

KVLGameHooks gGameHooks;

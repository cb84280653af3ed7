// The table code's seams into the application.
#include "cards/game/app_hooks.h"

KVLAppHooks gAppHooks;

// The shell's seams, all empty until start-up connects them.
#include "game/shell/shell_hooks.h"

MouseHooks gMouseHooks;
WindowHooks gWindowHooks;
DialogHooks gDialogHooks;
MediaHooks gMediaHooks;
NetworkHooks gNetworkHooks;
GameHooks gGameHooks;

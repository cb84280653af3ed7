// The pending menu choice.
#include "game/menus/menu_choice.h"

int gPendingMenuChoice = kMenuNone;

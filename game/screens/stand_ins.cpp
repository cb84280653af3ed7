// Stand-ins for what the screens of this folder call of parts built later.
#include "game/screens/stand_ins.h"

// The spell book window replaces this.
void ShowSpellBookAtAltar(hero&, bool) {}

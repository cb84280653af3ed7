// The spell table's entries before the table loads: each field holds the
// answer its declaration names.
#include "game/heroes/least_tables.h"

spellTraits gSpellTraits[kSpellTraitCount];

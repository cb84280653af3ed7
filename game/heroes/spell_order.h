// The order in which spell lists are shown and shared between heroes.
#pragma once

#include <cstdint>

// Sorts the spell ids in place by the spell's level, then by its name
// compared byte by byte as unsigned characters (a prefix first); ids
// outside the spell table come last, in id order.
void SortSpellsByLevelAndName(int32_t* first, int32_t* last);
// Whether spell a comes before spell b in that order.
bool SpellComesBefore(int32_t a, int32_t b);

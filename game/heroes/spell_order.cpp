// Spells ordered by level and name.
#include "game/heroes/spell_order.h"

#include "game/heroes/spell_table.h"

#include <algorithm>
#include <climits>
#include <string_view>

// Both ids are looked up in the spell table and compared by level, then name, a null name counting
// as empty; SortSpellsByLevelAndName hands this to std::sort.
bool SpellComesBefore(int32_t a, int32_t b) {
  const spellTraits* first = GetSpellTraits(a);
  const spellTraits* second = GetSpellTraits(b);
  if (!first || !second) {
    // Two ids outside the table still need a strict order for std::sort, so their numbers decide.
    if (first || second) return first != nullptr;
    return a < b;
  }
  if (first->level != second->level) return first->level < second->level;
  // std::string_view compares through char_traits<char>, which compares as
  // unsigned char.
  return std::string_view(first->name ? first->name : "") < std::string_view(second->name ? second->name : "");
}

void SortSpellsByLevelAndName(int32_t* first, int32_t* last) {
  if (!first || !last || last <= first) return;
  std::sort(first, last, SpellComesBefore);
}

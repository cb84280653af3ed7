// Where a spell shows in the spell book the program opens: the book laid
// out with the program's own window on the dummy driver, for process tests
// that click a spell by its place on the page.
#pragma once

#include <functional>
#include <utility>

namespace testing_support {

// The screen point of the spell's slot on the page the book of the kind
// (kBookFromMap, kBookFromBattle) first opens at, for a hero expert in
// every school who can cast the spells that castable names; (-1, -1) when
// that page does not show it.
std::pair<int, int> FirstPageSlotPoint(int bookKind, int spell, const std::function<bool(int)>& castable);

}  // namespace testing_support

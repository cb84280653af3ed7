/*
 * Finds where a spell's slot lies on the screen by building the program's own spell book window
 * for a made-up hero and asking it what each slot holds.
 */
#include "tests/startup/spell_book_slots.h"

#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/popups/spellbook_window.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

namespace testing_support {

std::pair<int, int> FirstPageSlotPoint(int bookKind, int spell, const std::function<bool(int)>& castable) {
  ScreenHarness screen;
  EXPECT_TRUE(LoadSpellTraits());
  hero caster;
  caster.id = 0;
  caster.owner = 0;
  for (int skill = 14; skill <= 17; ++skill) caster.skillLevel[skill] = 3;
  for (int each = 0; each < hero::kSpells; ++each) caster.castable[each] = castable(each) ? 1 : 0;
  ResetSpellbookState();
  int slot = -1;
  {
    TSpellbookWindow book(caster, nullptr, bookKind, false);
    for (int s = 0; s < kSpellbookSlots; ++s) {
      if (book.GetSlotSpell(s) == spell) slot = s;
    }
  }
  ResetSpellbookState();
  if (slot < 0) return {-1, -1};
  constexpr int kColumns[4] = {117, 203, 333, 419};
  // Six slots fill a leaf, two across. Slot 9 is on the right leaf, second row, right column: x is
  // 90 + 419 + 39 = 548, y is 2 + 89 + 96 + 32 = 219.
  return {90 + kColumns[(slot / 6) * 2 + slot % 2] + 39, 2 + 89 + 96 * ((slot % 6) / 2) + 32};
}

}  // namespace testing_support

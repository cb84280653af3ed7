// The spells' table: each spell's record found by its number, an empty
// record for numbers outside the spells, and the work of a cast asked for
// a spell that has none.
#include "game/combat/combat_manager.h"
#include "game/combat/spells/spell_effects.h"
#include "tests/combat/bare_battle.h"

#include <gtest/gtest.h>

namespace {

TEST(SpellTable, RecordsAreFoundByTheirSpell) {
  for (int spell = 0; spell < kStackSpells; ++spell) {
    const spellEffect& effect = GetSpellEffect(spell);
    EXPECT_TRUE(effect.spell == spell || effect.spell == -1) << spell;
  }
  struct Case {
    int spell;
    int durationOnAnotherStack;  // from a cast of 3 rounds
    uint8_t breaksOn;
    bool permanent;
  };
  const Case cases[] = {
      {47, 255, 0, true},
      {kSpellFrenzy, 2, 0, false},
      {kSpellBerserk, 255, kBreaksWhenAttacking, false},
      {kSpellBlindness, 3, kBreaksWhenDamaged, false},
      {kSpellStoneGaze, 3, kBreaksWhenDamaged, false},
      {kSpellBindingRoots, 255, 0, false},
      {kSpellParalysis, 3, kBreaksWhenDamaged, false},
      {kSpellBless, 3, 0, false},
  };
  testing_support::bareBattle bare;
  const combatStack& other = bare.place(0, 3, 40, 4, 0, true);
  for (const Case& c : cases) {
    const spellEffect& effect = GetSpellEffect(c.spell);
    const int rounds = effect.duration ? effect.duration(other, 3) : 3;
    EXPECT_EQ(rounds, c.durationOnAnotherStack) << c.spell;
    EXPECT_EQ(effect.breaksOn, c.breaksOn) << c.spell;
    EXPECT_EQ(effect.permanent, c.permanent) << c.spell;
  }
  // Frenzy on the stack whose turn it is lasts that turn only.
  const combatStack& active = bare.place(bare.manager().activeSide, bare.manager().activeStackIndex, 80, 4, 0, true);
  EXPECT_EQ(GetSpellEffect(kSpellFrenzy).duration(active, 3), 1);
}

TEST(SpellTable, NumbersOutsideTheSpellsHaveNoRecordAndNoWork) {
  for (const int spell : {-1, -1000, kStackSpells, 1 << 20}) {
    const spellEffect& effect = GetSpellEffect(spell);
    EXPECT_EQ(effect.spell, -1) << spell;
    EXPECT_EQ(effect.cast, nullptr) << spell;
    EXPECT_EQ(effect.duration, nullptr) << spell;
  }
  testing_support::bareBattle bare;
  combatStack& target = bare.place(1, 0, 60, 10, 0, false);
  const int before = target.count;
  for (const int spell : {-1, 15, kStackSpells}) {
    CarryOutSpell({.battle = bare.manager(), .spell = spell, .hex = 60, .target = &target});
  }
  EXPECT_EQ(target.count, before);
  EXPECT_EQ(target.activeSpellCount, 0);
}

}  // namespace

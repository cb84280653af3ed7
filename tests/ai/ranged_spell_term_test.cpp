// The ranged strength of a side counts its hero's best damage spell, priced
// by the hero spell model with the side's fighting value as army value.
#include "game/ai/combat/combat_ai_context.h"
#include "game/ai/hero_values.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "tests/ai/combat_ai_fixture.h"

#include <gtest/gtest.h>

namespace {

class RangedSpellTerm : public combat_ai_testing::CombatAIField {
 protected:
  // The whole spell table is copied before the body changes entry 15, which is global and would
  // otherwise leak into other tests.
  RangedSpellTerm() : spells_(gSpellTraits) {
    spellTraits& bolt = gSpellTraits[15];
    bolt.level = 1;
    bolt.schools = kSchoolBit1;
    for (int& cost : bolt.cost) cost = 5;
    for (int& value : bolt.aiValue) value = 10;
    caster.id = 1;
    caster.level = 1;
    caster.primarySkills[2] = 4;
    caster.primarySkills[3] = 4;
    caster.castable[15] = 1;
    battle().heroes[0] = &caster;
    battle().heroes[1] = &enemy;
  }
  ~RangedSpellTerm() override {
    // The battle points at members of this fixture, so the pointers are cleared before those
    // heroes are destroyed.
    battle().heroes[0] = battle().heroes[1] = nullptr;
    gSpellTraits = spells_;
  }
  hero caster;
  hero enemy;

 private:
  std::array<spellTraits, kSpellTraitCount> spells_;
};

TEST_F(RangedSpellTerm, TheBestDamageSpellCountsWhenTheSideMayCast) {
  EXPECT_EQ(AIHeroRangedSpellValue(battle(), 0, 1000), 0) << "no spell book";
  // The caster already knows the spell; the book alone turns the zero above into a value.
  caster.doll[hero::kSpellBookSlot].id = 0;
  AIHeroSpellModel model(caster);
  // Must equal the army value passed to the call below, or the two prices differ.
  model.armyValue = 1000;
  const int expected = AIBestSpellValue(model, 0x4000);
  // Without this, two zeros would satisfy the comparison that follows.
  ASSERT_GT(expected, 0);
  EXPECT_EQ(AIHeroRangedSpellValue(battle(), 0, 1000), expected);
  EXPECT_EQ(AIHeroRangedSpellValue(battle(), 1, 1000), 0) << "the enemy has no book";
  // Worn by the enemy, yet it silences the caster's side as well.
  enemy.doll[0].id = 126;
  EXPECT_EQ(AIHeroRangedSpellValue(battle(), 0, 1000), 0) << "no magic on the field";
}

}  // namespace

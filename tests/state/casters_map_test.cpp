// The caster's duel map: the first colour's fighter on the cell west of
// the second colour's caster, who has the spell book, the blessing, the
// school book of the damage spells and spell points, the two armies alike.
#include "game/heroes/hero_tables.h"
#include "game/state/scenario_map.h"
#include "tools/datakit/scenario_builder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(KitMapContents, TheCasterStandsBesideTheFirstHeroWithTheSameArmy) {
  const scenarioMap made = datakit::BuildKitMap("casters.qzm");
  EXPECT_EQ(made.header.mapSize, 36);
  const scenarioObject* own = nullptr;
  const scenarioObject* caster = nullptr;
  for (const scenarioObject& object : made.objects) {
    if (made.templates[object.templateIndex].kind != 34) continue;
    if (object.hero.owner == 0 && !own) own = &object;
    if (object.hero.owner == 1 && !caster) caster = &object;
  }
  ASSERT_TRUE(own && caster);
  EXPECT_EQ(caster->x - own->x, 1) << "where the process test clicks it";
  EXPECT_EQ(caster->y, own->y);
  // Hero 9 starts with the spell book and the blessing, of a casting class.
  ASSERT_EQ(caster->hero.heroId, 9);
  const heroTraits& row = gHeroTraits[9];
  EXPECT_TRUE(row.hasSpellBook);
  EXPECT_EQ(row.startingSpell, 41);
  EXPECT_EQ(caster->hero.worn[88 % 13], 88) << "the school book of the lightning bolt";
  for (int slot = 0; slot < 7; ++slot) {
    EXPECT_EQ(caster->hero.armyTypes[slot], own->hero.armyTypes[slot]) << slot;
    EXPECT_EQ(caster->hero.armyCounts[slot], own->hero.armyCounts[slot]) << slot;
  }
}

}  // namespace

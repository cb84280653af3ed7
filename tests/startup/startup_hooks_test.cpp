// Start-up points the requester's table hooks at the rules tables.
#include "game/heroes/hero_tables.h"
#include "game/heroes/spell_table.h"
#include "game/startup/startup.h"
#include "game/ui/requester.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupHooks, TheRequesterNamesSpellsAndSkillsFromTheTables) {
  const spellTraits savedSpell = gSpellTraits[5];
  const secondarySkillTraits savedSkill = gSecondarySkills[3];
  gSpellTraits[5].name = "Scry";
  gSpellTraits[5].description[0] = "Shows the land.";
  gSecondarySkills[3].name = "Scouting";
  gSecondarySkills[3].levelText[2] = "Sees far.";
  ConnectShellHooks();
  EXPECT_STREQ(gRequesterHooks.spellName(5), "Scry");
  EXPECT_STREQ(gRequesterHooks.spellDescription(5), "Shows the land.");
  EXPECT_EQ(gRequesterHooks.spellName(80), nullptr);
  EXPECT_STREQ(gRequesterHooks.secondarySkillName(3), "Scouting");
  EXPECT_STREQ(gRequesterHooks.secondarySkillText(3, 2), "Sees far.");
  EXPECT_EQ(gRequesterHooks.secondarySkillText(28, 0), nullptr);
  gRequesterHooks = {};
  gSpellTraits[5] = savedSpell;
  gSecondarySkills[3] = savedSkill;
}

}  // namespace

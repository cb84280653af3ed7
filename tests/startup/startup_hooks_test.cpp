// Start-up points the requester's table hooks at the rules tables, and
// the requester, the sound manager and the network at the game's end and
// solo play.
#include "game/heroes/hero_tables.h"
#include "game/heroes/spell_table.h"
#include "game/net/net_game_hooks.h"
#include "game/resources/sound_manager.h"
#include "game/startup/connect_network.h"
#include "game/startup/startup.h"
#include "game/state/game_end_state.h"
#include "game/state/turn_state.h"
#include "game/shell/shell_hooks.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

#include <gtest/gtest.h>

namespace {

// The test overwrites one spell and one skill in the global tables before it connects the hooks,
// so a match shows that the hooks' texts come from those tables. The saved entries go back at the
// end, or later tests in the same process would meet the made-up names.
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
  // Index 80 gives null instead of a name, and so does skill 28 below.
  EXPECT_EQ(gRequesterHooks.spellName(80), nullptr);
  EXPECT_STREQ(gRequesterHooks.secondarySkillName(3), "Scouting");
  EXPECT_STREQ(gRequesterHooks.secondarySkillText(3, 2), "Sees far.");
  EXPECT_EQ(gRequesterHooks.secondarySkillText(28, 0), nullptr);
  gRequesterHooks = {};
  gSpellTraits[5] = savedSpell;
  gSecondarySkills[3] = savedSkill;
}

TEST(StartupHooks, TheGamesEndAndSoloPlayReachTheRequesterSoundAndNetwork) {
  ConnectShellHooks();
  ConnectNetwork();
  // The two flags differ in both rounds: round 0 is solo play with the game still going, round 1 a
  // finished game without solo play. A hook wired to the wrong flag would fail in either round.
  for (int state = 0; state < 2; ++state) {
    gGameEnd.over = state;
    gTurn.soloPlay = 1 - state;
    EXPECT_EQ(gRequesterHooks.gameOver(), state == 1);
    EXPECT_EQ(gNetGameHooks.gameOver(), state == 1);
    EXPECT_EQ(gRequesterHooks.soloPlay(), state == 0);
    EXPECT_EQ(gSoundGameHooks.soloPlay(), state == 0);
  }
  gGameEnd.over = 0;
  gTurn.soloPlay = 0;
  gRequesterHooks = {};
  gNetGameHooks = {};
  gSoundGameHooks = {};
  gNetworkHooks.pollAll = nullptr;
  gNetworkHooks.serviceMessages = nullptr;
  gNetworkHooks.reportJoinRefused = nullptr;
  gWindowNetworkHooks = {};
}

}  // namespace

// The restart of a scenario from the system options: a single scenario
// dealt again from its first day with the same players, a campaign's from
// the campaign's map with its rules.
#include "game/menus/menu_drivers.h"
#include "game/net/net_globals.h"
#include "game/state/campaign_file.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"
#include "tests/state/saved_game_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

using namespace state_testing;

namespace {

class RestartTest : public SavedGameTest {};

TEST_F(RestartTest, TheSameScenarioFromItsFirstDayWithTheSamePlayers) {
  // The second argument chooses a single scenario here and a campaign in the test below. A fatal
  // failure inside the helper returns only from the helper, so the macro is needed to stop the
  // test too.
  ASSERT_NO_FATAL_FAILURE(startKitGame("small07.qzm", false));
  std::strcpy(g().setup.scenarioFileName, "small07.qzm");
  g().players[0].SetName("Ann");
  g().players[2].human = 1;
  g().players[2].SetName("Cy");
  // Name and set-up are copied by value before any day is played, since the restart deals the same
  // game object again.
  const std::string scenario = g().header.name;
  const gameSetup setup = g().setup;
  playDays(3);
  // The first day counts as 1, so three days played give more than 3 and the restart has something
  // to undo.
  ASSERT_GT(g().DaysPlayed(), 3);
  // A marker the restart must wipe out: if the old resources were kept, the 1 would still be
  // there.
  g().players[0].resources[6] = 1;

  ASSERT_TRUE(RestartScenario());
  EXPECT_EQ(g().DaysPlayed(), 1);
  EXPECT_EQ(g().header.name, scenario);
  EXPECT_STREQ(g().mapFileName, "small07.qzm");
  EXPECT_EQ(g().GetPlayerName(0), "Ann");
  EXPECT_TRUE(g().players[0].IsLocalHuman());
  EXPECT_EQ(g().GetPlayerName(2), "Cy");
  EXPECT_TRUE(g().players[2].IsHuman());
  // Player 1 was never made human, so this shows that the restart carries over each player's own
  // kind.
  EXPECT_FALSE(g().players[1].IsHuman());
  EXPECT_EQ(gTurn.currentPlayerIndex, 0);
  EXPECT_NE(g().players[0].resources[6], 1) << "the resources the scenario gives";
  EXPECT_EQ(g().setup.difficulty, setup.difficulty);
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    EXPECT_EQ(g().setup.handicap[colour], setup.handicap[colour]) << colour;
    EXPECT_EQ(g().setup.townType[colour], setup.townType[colour]) << colour;
  }
}

TEST_F(RestartTest, ACampaignScenarioStartsAgainFromItsCampaignsMap) {
  ASSERT_NO_FATAL_FAILURE(startKitGame("small07.qzm", true));
  // Changed in the campaign's rules only, after the game was dealt, so a difficulty of 3 after the
  // restart must have come from the rules.
  g().campaign.scenarioRules[0][0].difficulty = 3;
  playDays(1);
  ASSERT_GT(g().DaysPlayed(), 1);
  ASSERT_TRUE(RestartScenario());
  EXPECT_EQ(g().DaysPlayed(), 1);
  EXPECT_EQ(g().header.name, "The first march");
  EXPECT_EQ(g().header.mapSize, 72);
  EXPECT_STREQ(g().mapFileName, "campaign.tmp");
  // The campaign's map is played from a file of its own, so it has to be on the disc as well as
  // named in the game.
  EXPECT_TRUE(std::filesystem::exists(CampaignCurrentMapPath()));
  EXPECT_EQ(gOwnPlayerIndex, 0);
  EXPECT_TRUE(g().players[0].IsLocalHuman());
  EXPECT_FALSE(g().players[1].IsHuman());
  EXPECT_EQ(g().setup.difficulty, 3) << "the scenario's rules";
  // The flag is global and would make later tests run as campaign games.
  gIsCampaignGame = false;
}

}  // namespace

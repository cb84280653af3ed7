// A kit game saved, loaded and saved again gives the same stream, right
// after its set-up and after twenty days of turns, ordinary and campaign;
// the loaded game is the saved one in what the players see of it.
#include "game/state/turn_state.h"
#include "tests/state/saved_game_fixture.h"

#include <gtest/gtest.h>

using namespace state_testing;

namespace {

struct RoundTrip {
  const char* map;
  bool campaign;
  int days;
};

class SavedGameRoundTrip : public SavedGameTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(SavedGameRoundTrip, SavesLoadsAndSavesTheSameStream) {
  const RoundTrip& trip = GetParam();
  ASSERT_NO_FATAL_FAILURE(startKitGame(trip.map, trip.campaign));
  playDays(trip.days);
  ASSERT_EQ(gGameEnd.over, 0);
  const std::vector<uint8_t> first = stream(g());
  ASSERT_GT(first.size(), 1000u);
  EXPECT_EQ(first[4], trip.campaign ? 'C' : 'G');
  if (trip.campaign) {
    EXPECT_EQ(g().campaign.carryHeroCount[0], std::min<int>(4, g().players[0].heroCount));
  }

  const int day = g().DaysPlayed();
  const int current = gTurn.currentPlayerIndex;
  const int32_t gold = g().players[0].resources[kResourceGold];
  gIsCampaignGame = !trip.campaign;  // the file decides
  std::string problem;
  ASSERT_TRUE(load(first, &problem)) << problem;
  EXPECT_EQ(gIsCampaignGame, trip.campaign);
  EXPECT_EQ(g().DaysPlayed(), day);
  EXPECT_EQ(gTurn.currentPlayerIndex, current);
  EXPECT_EQ(gTurn.currentPlayer, &g().players[current]);
  EXPECT_EQ(g().players[0].resources[kResourceGold], gold);
  EXPECT_EQ(gGame, &g());

  const std::vector<uint8_t> second = stream(g());
  ASSERT_EQ(first.size(), second.size());
  EXPECT_TRUE(first == second) << "the first difference is at byte "
                               << (std::mismatch(first.begin(), first.end(), second.begin()).first - first.begin());
}

INSTANTIATE_TEST_SUITE_P(KitGames, SavedGameRoundTrip,
                         ::testing::Values(RoundTrip{"small07.qzm", false, 0}, RoundTrip{"small07.qzm", true, 0},
                                           RoundTrip{"small07.qzm", false, 20}, RoundTrip{"small07.qzm", true, 20},
                                           RoundTrip{"medium.qzm", false, 20}));

}  // namespace

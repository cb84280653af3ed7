// Saved games of the data kit's scenarios: a new game set up from a kit
// map (ordinary or campaign), its saved stream, and the folders a save
// goes to, with the globals a load sets put back afterwards.
#pragma once

#include "game/shell/random.h"
#include "game/state/calendar.h"
#include "game/state/game_end_state.h"
#include "game/state/saved_game.h"
#include "tests/state/new_game_fixture.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace state_testing {

class SavedGameTest : public NewGameTest {
 protected:
  void SetUp() override {
    NewGameTest::SetUp();
    for (const char* folder : {"games", "data"}) std::filesystem::create_directories(zanthe_getpreffile(folder));
  }
  void TearDown() override {
    gGameEnd.allyVictory = 0;
    std::fill(std::begin(gSavedGameHumanFlags), std::end(gSavedGameHumanFlags), 0);
    gWeekKind = kNoWeekKind;
    gWeekSubject = gMonthKind = gMonthSubject = 0;
    NewGameTest::TearDown();
  }

  // A kit scenario set up as a new game: player 0 the human here, the
  // others computers; in a campaign, the campaign's first scenario won, so
  // that a save carries four heroes over into block 0.
  void startKitGame(const char* map, bool campaign) {
    gIsCampaignGame = campaign;
    // The heroes' own random values (those the saved form leaves to the
    // computer player) are drawn as the state is reset: drawn from the same
    // seed, a load draws them again alike.
    SeedRandom(kHeroDrawSeed);
    prepare(g());
    SeedRandom(1234);
    ASSERT_TRUE(start(map));
    g().SelectFirstHumanPlayer();
    gMoveBroadcast = 1;
    if (campaign) {
      campaignState& state = g().campaign;
      state.scenarioWon[0][0] = 1;
      state.scenarioRules[0][0].carryOutCount = 4;
      state.scenarioRules[0][0].carryOutBlock = 0;
      state.scenarioRules[0][0].keyArtifact1 = -1;
      state.scenarioRules[0][0].keyArtifact2 = -1;
    }
  }
  // Whole days of turns, every player ending its turn at once.
  void playDays(int days) {
    const int last = g().DaysPlayed() + days;
    while (g().DaysPlayed() < last && !gGameEnd.over) g().EndPlayerTurn();
  }
  // Loads the stream into the test's game, the heroes' own values drawn as
  // at the set-up.
  bool load(const std::vector<uint8_t>& bytes, std::string* problem) {
    SeedRandom(kHeroDrawSeed);
    return g().LoadGameFromBytes(bytes, problem);
  }
  static constexpr int kHeroDrawSeed = 77;
  // The game's uncompressed saved stream.
  static std::vector<uint8_t> stream(game& world) {
    ByteWriter writer;
    EXPECT_EQ(world.WriteSavedGame(writer), 0);
    return writer.take();
  }
  static std::string gamesFolder() { return zanthe_getpreffile("games"); }
  static std::string dataFolder() { return zanthe_getpreffile("data"); }
};

}  // namespace state_testing

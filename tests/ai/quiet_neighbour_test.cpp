// The kit's "Quiet neighbour", played headless: the computer's first
// colour against a person who only ends its days. Its hero comes down the
// road, takes the weakly held town within three weeks and the person is
// out of the game, whatever the seed.
#include "game/state/game_end_state.h"
#include "tests/ai/kit_match_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ai_testing::ComputerAgainstPerson;

constexpr int kLastDay = 21;
constexpr int kAnswers = 16;

class QuietNeighbour : public ComputerAgainstPerson {
 public:
  QuietNeighbour() : ComputerAgainstPerson("quiet.qzm") {}
  // Rounds until the person is out or the last day has passed: the
  // computer's turn as the turn flow starts it, the person doing nothing,
  // then the new day. Answers the day the person's town fell
  // (0: never).
  int playUntilTaken() {
    int fell = 0;
    while (g().DaysPlayed() <= kLastDay && !gGameEnd.over && !g().eliminated[kPerson]) {
      for (int colour : {kComputer, kPerson}) {
        if (colour == kComputer) {
          // The person here answers every window the turn shows it (the
          // capture's news, the defeat) at once.
          playComputerTurn(kAnswers);
        } else {
          ai_testing::GiveTurnTo(colour);
        }
        if (!fell && townsOf(kPerson) == 0) fell = g().DaysPlayed();
        if (gGameEnd.over) break;
      }
      // The capture itself checks whether the person is still in the game.
      if (fell) break;
      CheckGameOver(0);
      if (gGameEnd.over) break;
      g().NewDay();
    }
    return fell;
  }
  int townsOf(int colour) {
    int count = 0;
    for (const town& t : g().towns) count += t.owner == colour ? 1 : 0;
    return count;
  }
  int played_ = 0;
  std::vector<uint8_t> first_;
};

// Each seed: the town falls by the last day and the person is out of the
// game; the same seed plays the same game to the same saved stream.
TEST_F(QuietNeighbour, TheComputerTakesThePassiveNeighboursTownByDay21) {
  for (uint32_t seed : {1u, 2u, 3u, 1u}) {
    SCOPED_TRACE(seed);
    if (played_ > 0) {
      TearDown();
      SetUp();
    }
    ++played_;
    ASSERT_EQ(g().players[kPerson].heroCount, 0);
    ASSERT_EQ(townsOf(kPerson), 1);
    for (town& t : g().towns) {
      if (t.owner == kPerson) {
        ASSERT_TRUE(t.GetGarrisonArmy().HasAnyStack()) << "the town is held by its garrison";
      }
    }
    ASSERT_GE(g().players[kComputer].heroCount, 1);
    SeedRandom(seed);
    const int fell = playUntilTaken();
    EXPECT_GT(fell, 0) << "the town never fell";
    EXPECT_LE(fell, kLastDay);
    EXPECT_EQ(townsOf(kPerson), 0);
    EXPECT_EQ(g().players[kPerson].heroCount, 0) << "the person keeps nothing to stay in the game with";
    EXPECT_TRUE(g().eliminated[kPerson] || gGameEnd.over) << "the person is still in the game";
    ByteWriter writer;
    ASSERT_EQ(g().WriteSavedGame(writer), 0);
    if (seed == 1 && played_ == 1) {
      first_ = writer.take();
    } else if (seed == 1) {
      EXPECT_TRUE(first_ == writer.take()) << "the same seed played a different game";
    }
  }
}

}  // namespace

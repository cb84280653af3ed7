// The kit's "Isles", played headless: the computer's first colour, whose
// harbour town, walled in by rock, launches boats into a channel to the
// sea, lands a hero on the island of the mine and chest within the week.
#include "tests/ai/kit_match_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using ai_testing::ComputerAgainstPerson;

constexpr int kLastDay = 7;
constexpr int kAnswers = 16;
// The island, as the kit lays it.
constexpr int kIslandLeft = 14, kIslandTop = 14, kIslandRight = 22, kIslandBottom = 19;

class Isles : public ComputerAgainstPerson {
 public:
  Isles() : ComputerAgainstPerson("isles.qzm") {}
  bool onTheIsland() {
    const player& p = g().players[kComputer];
    for (int i = 0; i < p.heroCount; ++i) {
      const hero& h = g().heroes[p.heroes[i]];
      if (h.placement.level == 0 && h.placement.x >= kIslandLeft && h.placement.x <= kIslandRight &&
          h.placement.y >= kIslandTop && h.placement.y <= kIslandBottom && !g().FindBoatOfHero(h.id, 1)) {
        return true;
      }
    }
    return false;
  }
  // The computer's turns, the person doing nothing, until one of its heroes
  // stands on the island: the day it landed (0: never).
  int playUntilLanded() {
    while (g().DaysPlayed() <= kLastDay && !gGameEnd.over) {
      playComputerTurn(kAnswers);
      if (onTheIsland()) return g().DaysPlayed();
      g().NewDay();
    }
    return 0;
  }
};

// Played twice from the same seed: the same landing day and the same
// saved stream.
TEST_F(Isles, AComputerHeroLandsOnTheIslandWithinAWeek) {
  std::vector<uint8_t> first;
  int firstLanded = 0;
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    if (run > 1) {
      TearDown();
      SetUp();
    }
    ASSERT_GE(g().players[kComputer].heroCount, 1);
    ASSERT_FALSE(onTheIsland());
    const int landed = playUntilLanded();
    EXPECT_GT(landed, 0) << "no hero of the computer landed on the island";
    ByteWriter writer;
    ASSERT_EQ(g().WriteSavedGame(writer), 0);
    if (run == 1) {
      first = writer.take();
      firstLanded = landed;
    } else {
      EXPECT_EQ(landed, firstLanded);
      EXPECT_TRUE(first == writer.take()) << "the same seed played a different game";
    }
  }
}

}  // namespace

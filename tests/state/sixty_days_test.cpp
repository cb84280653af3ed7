// Sixty days of a kit scenario: two humans taking turns at one machine and
// a computer player that ends its turns at once. The calendar, the week's
// and month's kinds and every player's resources, day by day, come to a
// digest that only a change of the rules (or of the kit's map) changes.
#include "game/net/net_globals.h"
#include "game/shell/random.h"
#include "game/state/calendar.h"
#include "game/state/game_end_state.h"
#include "game/state/turn_state.h"
#include "tests/state/new_game_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

using namespace state_testing;

namespace {

class SixtyDaysTest : public NewGameTest {
 protected:
  void TearDown() override {
    gTurn.hotSeatGame = 0;
    gNetPlayerCount = 0;
    NewGameTest::TearDown();
  }
};

// FNV-1a over the values in order.
struct Digest {
  uint64_t hash = 1469598103934665603ull;
  void add(int64_t value) {
    for (int shift = 0; shift < 64; shift += 8) {
      hash ^= static_cast<uint64_t>(value >> shift) & 0xFF;
      hash *= 1099511628211ull;
    }
  }
};

TEST_F(SixtyDaysTest, TheCalendarKindsAndResourcesOfSixtyDays) {
  game& world = g();
  world.players[1].human = 1;
  world.players[1].playsHere = 1;
  world.setup.difficulty = 3;
  world.setup.handicap[1] = 1;
  SeedRandom(2024);
  ASSERT_TRUE(start("small07.qzm"));
  gMultiplayerMode = kMultiplayerHotSeat;
  gTurn.hotSeatGame = 1;
  gNetPlayerCount = 2;
  gMoveBroadcast = 1;
  world.SelectFirstHumanPlayer();
  ASSERT_EQ(gTurn.currentPlayerIndex, 0);

  Digest digest;
  std::ostringstream trace;
  std::vector<int> firstRound;
  int lastDay = world.DaysPlayed();
  while (world.DaysPlayed() <= 60 && !gGameEnd.over) {
    world.EndPlayerTurn();
    if (firstRound.size() < 3) firstRound.push_back(gTurn.currentPlayerIndex);
    if (world.DaysPlayed() == lastDay) continue;
    lastDay = world.DaysPlayed();
    for (int value : {int{world.day}, int{world.week}, int{world.month}, gWeekKind, gWeekSubject, gMonthKind,
                      gMonthSubject}) {
      digest.add(value);
      trace << value << ' ';
    }
    for (int colour = 0; colour < 3; ++colour) {
      for (int32_t amount : world.players[colour].resources) {
        digest.add(amount);
        trace << amount << ' ';
      }
    }
    trace << '\n';
  }
  EXPECT_EQ(gGameEnd.over, 0);
  EXPECT_EQ(firstRound, (std::vector<int>{1, 2, 0})) << "the humans, then the computer, then a new day";
  EXPECT_EQ(world.DaysPlayed(), 61);
  EXPECT_EQ(world.day, 5);
  EXPECT_EQ(world.week, 1);
  EXPECT_EQ(world.month, 3);
  EXPECT_EQ(digest.hash, 0xeb08282dc929eef3ull) << std::hex << digest.hash << std::dec << "\n" << trace.str();
}

}  // namespace

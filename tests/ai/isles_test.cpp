// The kit's "Isles", played headless: the computer's first colour, whose
// harbour town, walled in by rock, launches boats into a channel to the
// sea, lands a hero on the island of the mine and chest within the week.
#include "game/ai/ai_player.h"
#include "game/ai/computer_services.h"
#include "tests/adventure/kit_game_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using adventure_testing::KitGame;

constexpr int kComputer = 0;
constexpr int kPerson = 1;
constexpr int kLastDay = 7;
constexpr int kAnswers = 16;
// The island, as the kit lays it.
constexpr int kIslandLeft = 14, kIslandTop = 14, kIslandRight = 22, kIslandBottom = 19;

class Isles : public KitGame {
 public:
  Isles() : KitGame("isles.qzm") {}
  void SetUp() override {
    KitGame::SetUp();
    gAIPlayer = &ai;
    ConnectComputerPlayer();
    gPreferences.hideOtherMoves = 1;
    player& computer = g().players[kComputer];
    computer.human = 0;
    computer.playsHere = 0;
    player& person = g().players[kPerson];
    g().eliminated[kPerson] = 0;
    person.human = 1;
    person.playsHere = 1;
    gLocalPlayerBit = 1 << kPerson;
    gViewPlayerIndex = kPerson;
  }
  void TearDown() override {
    DisconnectComputerPlayer();
    gAIPlayer = nullptr;
    KitGame::TearDown();
  }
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
    while (g().DaysPlayed() <= kLastDay && !gGameOver) {
      gCurrentPlayerIndex = kComputer;
      gCurrentPlayer = &g().players[kComputer];
      gCurrentPlayerBit = 1 << kComputer;
      player& p = g().players[kComputer];
      for (int i = 0; i < p.heroCount; ++i) {
        hero& h = g().heroes[p.heroes[i]];
        h.maxMovement = h.movementLeft = h.GetMaxMovementNow();
      }
      screen.ClearScript();
      for (int i = 0; i < kAnswers; ++i) {
        screen.Key(kKeyReturn);
        screen.KeyUp(kKeyReturn);
      }
      g().StartPlayerTurn();
      ComputerPlayer().RunTurn(kComputer);
      if (onTheIsland()) return g().DaysPlayed();
      g().NewDay();
    }
    return 0;
  }
  aiPlayer ai;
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

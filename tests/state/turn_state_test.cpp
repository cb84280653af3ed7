// The turn state's own rules: the current player's index, record and bit
// set together; whose view this machine shows and the shroud bit it sees
// by; whether the turn is a local human's; whether the computer plays it
// for its human.
#include "game/state/player.h"
#include "game/state/turn_state.h"

#include <gtest/gtest.h>

namespace {

TEST(TurnState, TheCurrentPlayersIndexRecordAndBitChangeTogether) {
  player players[kPlayerCount];
  turnState turn;
  for (int index : {0, 3, 7}) {
    turn.SetCurrentPlayer(index, players[index]);
    EXPECT_EQ(turn.currentPlayerIndex, index);
    EXPECT_EQ(turn.currentPlayer, &players[index]);
    EXPECT_EQ(turn.currentPlayerBit, 1 << index);
  }
}

TEST(TurnState, AViewSeesByItsColoursShroudBitAndANumberThatIsNoColourByNone) {
  struct viewCase {
    int index;
    int bit;
  };
  const viewCase cases[] = {{0, 1}, {3, 8}, {7, 128}, {-1, 0}, {8, 0}};
  for (const viewCase& c : cases) {
    turnState turn;
    turn.ViewFrom(c.index);
    EXPECT_EQ(turn.viewPlayerIndex, c.index) << c.index;
    EXPECT_EQ(turn.localPlayerBit, c.bit) << c.index;
  }
}

TEST(TurnState, OnlyAHumanAtThisMachineHasALocalHumanTurn) {
  struct localCase {
    bool hasRecord;
    uint8_t human;
    uint8_t playsHere;
    bool local;
  };
  const localCase cases[] = {
      {false, 0, 0, false}, {true, 1, 1, true}, {true, 1, 0, false}, {true, 0, 1, false}, {true, 0, 0, false},
  };
  for (const localCase& c : cases) {
    player record;
    record.human = c.human;
    record.playsHere = c.playsHere;
    turnState turn;
    turn.currentPlayer = c.hasRecord ? &record : nullptr;
    EXPECT_EQ(turn.IsLocalHumanTurn(), c.local) << c.hasRecord << int{c.human} << int{c.playsHere};
  }
}

TEST(TurnState, TheComputerPlaysOnlyTheSoloPlayersTurnAndOnlyInSoloPlay) {
  struct soloCase {
    int soloPlay;
    int soloPlayPlayer;
    int current;
    bool soloTurn;
  };
  const soloCase cases[] = {{1, 2, 2, true}, {1, 2, 3, false}, {0, 2, 2, false}, {1, -1, 0, false}};
  for (const soloCase& c : cases) {
    turnState turn;
    turn.soloPlay = c.soloPlay;
    turn.soloPlayPlayer = c.soloPlayPlayer;
    turn.currentPlayerIndex = c.current;
    EXPECT_EQ(turn.IsSoloTurn(), c.soloTurn) << c.soloPlay << " " << c.soloPlayPlayer << " " << c.current;
  }
}

}  // namespace

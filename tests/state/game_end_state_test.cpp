// The end state's own rule: deciding the game sets it over with how it
// ended for this machine's side and leaves the score's bonuses as they
// were; a new record is undecided and nobody has found the grail.
#include "game/state/game_end_state.h"

#include <gtest/gtest.h>

namespace {

TEST(GameEndState, DecidingTheGameSetsItOverWithHowItEndedAndLeavesTheBonusesAlone) {
  for (int how : {kGameLost, kGameWon, kGameWonBefore}) {
    gameEndState end;
    end.result = -1;
    end.allEnemiesDefeated = 1;
    end.grailFinder = 3;
    end.allyVictory = 1;
    end.Decide(how);
    EXPECT_EQ(end.over, 1) << how;
    EXPECT_EQ(end.result, how);
    EXPECT_EQ(end.allEnemiesDefeated, 1) << how;
    EXPECT_EQ(end.grailFinder, 3) << how;
    EXPECT_EQ(end.allyVictory, 1) << how;
  }
}

TEST(GameEndState, ANewRecordIsUndecidedAndNobodyHasFoundTheGrail) {
  const gameEndState end;
  EXPECT_EQ(end.over, 0);
  EXPECT_EQ(end.result, kGameLost);
  EXPECT_EQ(end.allEnemiesDefeated, 0);
  EXPECT_EQ(end.grailFinder, -1);
  EXPECT_EQ(end.allyVictory, 0);
}

}  // namespace

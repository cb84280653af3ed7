// Game start and flow: fresh deals, replays with their history, restored
// games, the game list, winnable deals, a won game and the window title.
#include "cards/framework/grv_services.h"
#include "cards/game/card_game.h"
#include "cards/game/challenge_game.h"
#include "cards/game/player_fields.h"
#include "cards/game/saved_game.h"
#include "cards/game/game_start.h"
#include "cards/game/klondike.h"
#include "cards/game/table_buffers.h"
#include "cards/game/piles.h"
#include "cards/game/table_state.h"
#include "cards/game/undo.h"
#include "cards/game/utilities.h"
#include "tests/cards/game_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using game_test::cardsOf;
using game_test::lay;

namespace {

// These are values of gTableState.gameChoice, and they also index gWinnableGames and the per-game
// counts in the player fields. GameTable::SetUp chooses 12, so a test plays Klondike unless it
// sets another choice.
constexpr int16_t kKlondike = 12;
constexpr int16_t kFreeCell = 10;

class GameStart : public game_test::GameTable {
 protected:
  // The base TearDown leaves gWinnableGames alone, so the lists are emptied here; otherwise a seed
  // stored by one test would decide the deal of a later one.
  void TearDown() override {
    for (auto& list : gWinnableGames) list.clear();
    game_test::GameTable::TearDown();
  }
  // One card from the stock to the waste, as a recorded move.
  static void turnOneCard() {
    // Piles number their cards from 1 at the bottom, so the stock's card count is also the number
    // of its top card. The stock must hold at least one card.
    CGame& game = *gGame;
    GRVRect place;
    game.GetPile(CKlondike::kStock)->GetCardRect(game.CardCount(CKlondike::kStock), &place);
    game.MoveCard(gVelocity, &place, CKlondike::kStock, game.CardCount(CKlondike::kStock), CKlondike::kWaste, 1,
                  kDeckMove);
  }
  // Lays out a finished table by hand: every pile is emptied, then each foundation gets ace to
  // king of one suit, suit 1 on the first foundation and suit 4 on the fourth. The win is not
  // acted on until the test calls CheckIfScoreChanged.
  static void winTheGame() {
    for (int16_t p = 1; p <= gGame->GetNumberOfPiles(); ++p) lay(*gGame, p, {});
    for (int16_t suit = 1; suit <= 4; ++suit) {
      std::vector<game_test::Card> all;
      for (int16_t value = 1; value <= 13; ++value) all.push_back(game_test::up(value, suit));
      lay(*gGame, static_cast<int16_t>(CKlondike::kFirstFoundation + suit - 1), all);
    }
  }
};

TEST_F(GameStart, AFreshDeal) {
  PlayerFields().autoPlayUpOn = 0;
  StartAGame(0, 0);
  ASSERT_NE(gGame, nullptr);
  EXPECT_STREQ(gGame->gameName, "Klondike");
  EXPECT_EQ(gGame->GetNumberOfPiles(), 13);
  // The seven columns take 1 + 2 + ... + 7 = 28 of the 52 cards, which leaves 24.
  EXPECT_EQ(gGame->CardCount(CKlondike::kStock), 24);
  EXPECT_EQ(gTableState.gameStarted, 1);
  EXPECT_EQ(gTableState.gameWon, 0);
  EXPECT_EQ(gUndoManager.count, 0);
  EXPECT_EQ(gUndoManager.autoPlayAtDeal, 0);
  EXPECT_EQ(gTableState.movedACard, 0);
  EXPECT_EQ(gTableState.countCheat, 1);
  EXPECT_EQ(gThrowsAllowed, 1);
  EXPECT_EQ(gGame->cheated, 0);
  // The seed names the deal: dealing it again gives the same cards.
  const uint32_t seed = gGame->randSeed;
  // The cards are copied out because dealKlondike deletes the game they are read from. It seeds
  // the generator itself, so equal stocks show that randSeed alone fixes the deal.
  const auto stock = cardsOf(*gGame, CKlondike::kStock);
  dealKlondike(seed);
  EXPECT_EQ(cardsOf(*gGame, CKlondike::kStock), stock);
}

TEST_F(GameStart, TheSameDealAgainOffersEveryMoveForRedo) {
  StartAGame(0, 0);
  const uint32_t seed = gGame->randSeed;
  const auto dealt = cardsOf(*gGame, CKlondike::kStock);
  // Twenty turns stay within the 24 cards of the stock, so it never runs empty and each turn is
  // one recorded move.
  for (int i = 0; i < 20; ++i) turnOneCard();
  EXPECT_EQ(gUndoManager.count, 20);
  PlayerFields().undosThisGame = 0;
  StartAGame(0, 1);
  EXPECT_EQ(gGame->randSeed, seed);
  EXPECT_EQ(cardsOf(*gGame, CKlondike::kStock), dealt);
  // The replay keeps all 20 moves but puts the position before the first, so there is nothing to
  // undo and everything to redo. Each Redo below then brings one card back to the waste.
  EXPECT_EQ(gUndoManager.count, 20);
  EXPECT_EQ(gUndoManager.position, 0);
  EXPECT_FALSE(gCanDoUndo);
  EXPECT_TRUE(gCanDoRedo);
  for (int i = 0; i < 20; ++i) gUndoManager.Redo();
  EXPECT_EQ(gGame->CardCount(CKlondike::kWaste), 20);
  EXPECT_FALSE(gCanDoRedo);

  // After a cheat the replay starts with an empty history and keeps the cheat.
  gGame->cheated = 1;
  // A count of 3 differs from a fresh game's, so finding it after the restart shows that it was
  // carried over. The 20 moves redone above are what the empty history has lost.
  gGame->cheatCount = 3;
  StartAGame(0, 1);
  EXPECT_EQ(gGame->randSeed, seed);
  EXPECT_EQ(gUndoManager.count, 0);
  EXPECT_EQ(gGame->cheated, 1);
  EXPECT_EQ(gGame->cheatCount, 3);
}

TEST_F(GameStart, AWonSavedGameIsReplacedByAFreshDeal) {
  gSavedGame.gameName = "Klondike";
  gSavedGame.gameChoice = 12;
  // The seed serves as a marker: a restored game would carry 4242, a fresh one gets its own.
  gSavedGame.randSeed = 4242;
  gSavedGame.gameWon = 1;
  StartAGame(1, 0);
  ASSERT_NE(gGame, nullptr);
  EXPECT_NE(gGame->randSeed, 4242u);
  EXPECT_EQ(gTableState.gameWon, 0);
  EXPECT_EQ(gGame->CardCount(CKlondike::kStock), 24);
}

TEST_F(GameStart, GamesThatAreNotBuiltPlayKlondike) {
  // Member functions of a local struct cannot use the function's automatic variables, so the
  // counter is static. It outlives the test and is therefore set to 0 on each run.
  static int menus = 0;
  menus = 0;
  struct : KVLApplication {
    void FixGameMenu() override { ++menus; }
  } gameMenu;
  // Declared after gameMenu, so it is destroyed first and the library lets go of the application
  // before that object ends.
  game_test::ApplicationInUse inUse{gameMenu};
  for (int16_t choice : {int16_t{4}, int16_t{1}, int16_t{22}}) {
    gTableState.gameChoice = choice;
    StartAGame(0, 0);
    // StartAGame writes the replacement back into the table state, and the menu is corrected once
    // for each replaced choice, three times in all.
    EXPECT_EQ(gTableState.gameChoice, kKlondike) << choice;
    EXPECT_STREQ(gGame->gameName, "Klondike");
  }
  EXPECT_EQ(menus, 3);
  // FreeCell is built: it keeps its choice.
  gTableState.gameChoice = kFreeCell;
  StartAGame(0, 0);
  EXPECT_EQ(gTableState.gameChoice, kFreeCell);
  EXPECT_STREQ(gGame->gameName, "FreeCell");
  EXPECT_EQ(gGame->GetNumberOfPiles(), 17);
  EXPECT_EQ(menus, 3);
}

TEST_F(GameStart, WinnableDeals) {
  PlayerFields().winnableGamesOn = 1;
  // The first element of a list is the number of seeds that follow: {0} holds none, {1, 0x1234}
  // holds one.
  gWinnableGames[kKlondike] = {0};
  // The clock is read before and after the start, so a seed taken from the time must lie between
  // the two readings.
  const uint32_t before = GetRandSeed();
  StartAGame(0, 0);
  EXPECT_GE(gGame->randSeed, before);  // no list: the time
  EXPECT_LE(gGame->randSeed, GetRandSeed());
  EXPECT_EQ(gGame->winnableDeal, 1);

  // With a single seed listed, the deal is certain whichever entry is picked.
  gWinnableGames[kKlondike] = {1, 0x1234};
  StartAGame(0, 0);
  EXPECT_EQ(gGame->randSeed, 0x1234u);
  EXPECT_EQ(gGame->winnableDeal, 1);
}

TEST_F(GameStart, AWonGameIsBookedItsSeedKeptOnceAndTheNextOneDealt) {
  static std::vector<std::string> seen;
  seen.clear();
  struct : KVLApplication {
    void UpdateStats(bool finished) override { seen.push_back(finished ? "won" : "lost"); }
    void ViewStatisticsAfterWin() override { seen.push_back("statistics after a win"); }
    void ViewStatisticsAfterGivingUp() override { seen.push_back("statistics after giving up"); }
  } statistics;
  game_test::ApplicationInUse inUse{statistics};
  gWinnableGames[kKlondike] = {0};
  StartAGame(0, 0);
  // Noted now because CheckIfScoreChanged deals the next game as soon as it finds the win, and
  // gGame then has another seed.
  const uint32_t seed = gGame->randSeed;
  CheckIfScoreChanged();
  EXPECT_TRUE(seen.empty());
  winTheGame();
  CheckIfScoreChanged();
  // The order matters: the win is booked before the statistics are shown, so they can include it.
  EXPECT_EQ(seen, (std::vector<std::string>{"won", "statistics after a win"}));
  EXPECT_EQ(gWinnableGames[kKlondike], (WinnableList{1, static_cast<int32_t>(seed)}));
  EXPECT_NE(gGame->randSeed, seed);  // the next deal
  EXPECT_EQ(gTableState.gameWon, 0);
  EXPECT_EQ(gGame->Score(), 0);

  // The same seed won again is not listed twice.
  winTheGame();
  // The game on the table was dealt from another seed. Overwriting it makes this win count for the
  // seed already listed, and the list must stay at one entry.
  gGame->randSeed = seed;
  CheckIfScoreChanged();
  EXPECT_EQ(gWinnableGames[kKlondike], (WinnableList{1, static_cast<int32_t>(seed)}));
}

TEST_F(GameStart, ACheatedGameShowsTheScoreItHadBeforeTheCheat) {
  // The score box draws gTableBuffers.request.scoreToDraw: a value the test puts there stays
  // until the box is drawn again.
  constexpr int16_t kNotDrawn = -99;
  PlayerFields().showScore = 1;
  gTableBuffers.request.scoreToDraw = kNotDrawn;
  StartAGame(0, 0);
  EXPECT_EQ(gTableBuffers.request.scoreToDraw, 0);
  gTableBuffers.request.scoreToDraw = kNotDrawn;
  // Each card on a foundation scores one point here, so the ace and two give 2.
  lay(*gGame, CKlondike::kFirstFoundation, {game_test::up(1, 1), game_test::up(2, 1)});
  CheckIfScoreChanged();
  EXPECT_EQ(gGame->shownScore, 2);
  EXPECT_EQ(PlayerFields().currentScore, 2);
  EXPECT_EQ(gTableBuffers.request.scoreToDraw, 2);
  gTableBuffers.request.scoreToDraw = kNotDrawn;
  gGame->cheated = 1;
  // A third foundation card would raise the score to 3, but after the cheat the shown and stored
  // scores stay at 2 and the box is not drawn.
  lay(*gGame, CKlondike::kFirstFoundation + 1, {game_test::up(1, 2)});
  CheckIfScoreChanged();
  EXPECT_EQ(gGame->shownScore, 2);
  EXPECT_EQ(PlayerFields().currentScore, 2);
  EXPECT_EQ(gTableBuffers.request.scoreToDraw, kNotDrawn);
  PlayerFields().showScore = 0;
}

TEST_F(GameStart, WindowTitles) {
  StartAGame(0, 0);
  struct Case {
    int32_t played;
    bool finished;
    bool winnable;
    const char* title;
  };
  // An unfinished game is numbered one past the count of games played, a finished one by the count
  // itself: 20 unfinished gives 21st, 121 finished gives 121st. The cases also cover 11, 13 and
  // 111, which take "th" despite their last digit.
  const Case cases[] = {
      {0, false, false, "Corvelle CD Sample - 1st game of Klondike"},
      {1, false, false, "Corvelle CD Sample - 2nd game of Klondike"},
      {2, false, false, "Corvelle CD Sample - 3rd game of Klondike"},
      {3, false, false, "Corvelle CD Sample - 4th game of Klondike"},
      {10, false, false, "Corvelle CD Sample - 11th game of Klondike"},
      {12, false, false, "Corvelle CD Sample - 13th game of Klondike"},
      {20, false, false, "Corvelle CD Sample - 21st game of Klondike"},
      {111, true, false, "Corvelle CD Sample - 111th game of Klondike"},
      {121, true, true, "Corvelle CD Sample - 121st winnable game of Klondike"},
  };
  for (const Case& c : cases) {
    // Winnable games have a count of their own. The other count is set to 0, so a title built from
    // the wrong one would show a different number.
    PlayerFields().gamesPlayed[kKlondike] = c.winnable ? 0 : c.played;
    PlayerFields().winnableGamesPlayed[kKlondike] = c.winnable ? c.played : 0;
    PlayerFields().winnableGamesOn = c.winnable;
    EXPECT_EQ(MakeWindowTitle(c.finished), c.title);
  }
  PlayerFields().winnableGamesOn = 0;
  // A challenge replaces the numbered title with the file's name, cut after the last slash; a name
  // without a slash is used whole.
  gPlayingChallengeGame = 1;
  gChallengeFileSpec.SetFileName("/home/someone/games/friday.chal");
  EXPECT_EQ(MakeWindowTitle(false), "Challenge: friday.chal");
  gChallengeFileSpec.SetFileName("plain");
  EXPECT_EQ(MakeWindowTitle(false), "Challenge: plain");
}

}  // namespace

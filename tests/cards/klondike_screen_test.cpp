// Klondike on the screen: a fresh deal in the window at two sizes, and a
// game played by clicks in the window, undone and redone, with the
// window's picture compared with stored ones and with the table buffer
// (so that no trace of a flight or a highlight is left).
#include "cards/app/kvl_app.h"
#include "cards/app/kvl_program.h"
#include "cards/app/kvl_window.h"
#include "cards/framework/grv_services.h"
#include "cards/game/card_drawing.h"
#include "cards/game/card_game.h"
#include "cards/game/player_fields.h"
#include "cards/game/saved_game.h"
#include "cards/game/game_start.h"
#include "cards/game/klondike.h"
#include "cards/game/offscreen_views.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_state.h"
#include "cards/game/undo.h"
#include "cards/game/utilities.h"
#include "tests/cards/game_test_support.h"
#include "tests/cards/kvl_test_support.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

using game_test::card;
using game_test::cardsOf;

namespace {

constexpr int16_t kKlondike = 12;
// A deal with moves at once: the eight of spades goes on the nine of
// diamonds, the queen of clubs on a red king.
constexpr int32_t kSeed = 1;

class KlondikeScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cards_test::startGtk());
    game_test::useFakeClock(5);
    SetUpColors();
    window = kvl_test::makeGameWindow();
    // Start-up's second half is not run: the test starts the games.
    gFirstExpose = false;
    ConnectInputHandlers();
    PlayerFields().winnableGamesOn = 1;
    gWinnableGames[kKlondike] = {1, kSeed};
    gTableState.gameChoice = kKlondike;
  }
  void TearDown() override {
    kvl_test::closeGameWindow(window);
    for (auto& list : gWinnableGames) list.clear();
    SetFrameCounterClock(nullptr);
    gTableState.Reset();
    PlayerFields().winnableGamesOn = 0;
    PlayerFields().flyingCardsOn = 1;
    PlayerFields().autoPlayUpOn = 1;
  }

  // The window at size, the table views for it, then a game start as
  // start-up makes one.
  void startAt(int16_t size) {
    ASSERT_EQ(kvl_test::showGameWindowAt(window, size), 0);
    window->UpdateButtons();
  }


  cards_test::KitData kit;
  KVLProgram program;
  game_test::ApplicationInUse inUse{program};
  KVLWindow* window = nullptr;
};

TEST_F(KlondikeScreen, AFreshDealAtTwoSizes) {
  startAt(2);
  EXPECT_EQ(gGame->randSeed, static_cast<uint32_t>(kSeed));
  EXPECT_EQ(kvl_test::windowDifferences(), 0);
  EXPECT_EQ(kvl_test::compareWithGolden(window->Drawable(), "klondike_deal_size2.png", 0.001), "");
  startAt(5);
  EXPECT_EQ(kvl_test::windowDifferences(), 0);
  EXPECT_EQ(kvl_test::compareWithGolden(window->Drawable(), "klondike_deal_size5.png", 0.001), "");
}

TEST_F(KlondikeScreen, AGamePlayedByClicksUndoneAndRedone) {
  startAt(4);
  CGame& game = *gGame;
  // The eight of spades onto the nine of diamonds: the ace below it turns
  // up and goes home, the five below that turns up.
  ASSERT_EQ(cardsOf(game, 5).back(), card("8S"));
  kvl_test::clickTable(window, kvl_test::cardCentre(5, 4));
  EXPECT_EQ(cardsOf(game, 8).back(), card("8S"));
  EXPECT_EQ(cardsOf(game, CKlondike::kFirstFoundation + 2), (std::vector<game_test::Card>{card("AD")}));
  EXPECT_EQ(cardsOf(game, 5), (std::vector<game_test::Card>{card("kc"), card("5S")}));
  // The queen of clubs onto a red king, then the stock turned twice.
  kvl_test::clickTable(window, kvl_test::cardCentre(4, 3));
  kvl_test::clickTable(window, kvl_test::cardCentre(CKlondike::kStock, game.CardCount(CKlondike::kStock)));
  kvl_test::clickTable(window, kvl_test::cardCentre(CKlondike::kStock, game.CardCount(CKlondike::kStock)));
  EXPECT_EQ(game.CardCount(CKlondike::kWaste), 6);
  EXPECT_EQ(kvl_test::windowDifferences(), 0);
  const int16_t recorded = gUndoManager.count;
  EXPECT_GE(recorded, 8);

  // Everything taken back, by undo, to the fresh deal; then redone.
  while (gCanDoUndo) TryUndo();
  EXPECT_EQ(gUndoManager.position, 0);
  EXPECT_EQ(cardsOf(game, 5).back(), card("8S"));
  EXPECT_EQ(game.Score(), 0);
  EXPECT_EQ(game.CardCount(CKlondike::kStock), 24);
  EXPECT_EQ(kvl_test::windowDifferences(), 0);
  EXPECT_EQ(kvl_test::compareWithGolden(window->Drawable(), "klondike_deal_size4.png", 0.001), "");
  while (gCanDoRedo) gUndoManager.Redo();
  EXPECT_EQ(gUndoManager.position, recorded);
  EXPECT_EQ(game.CardCount(CKlondike::kWaste), 6);
  EXPECT_EQ(game.Score(), 1);
  window->UpdateButtons();
  EXPECT_EQ(kvl_test::windowDifferences(), 0);
  EXPECT_EQ(kvl_test::compareWithGolden(window->Drawable(), "klondike_played_size4.png", 0.001), "");
}

}  // namespace

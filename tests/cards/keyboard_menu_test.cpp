// The application's keys and menu bar, fed with GTK events on a window
// with a Klondike deal: undo, turning the stock, rank highlights held by
// their key, the Menu and Control keys, the playable-card highlight, and
// the menu items' states and commands (giving up a game to change games).
#include "cards/app/background_manager.h"
#include "cards/app/kvl_app.h"
#include "cards/app/kvl_menu.h"
#include "cards/app/kvl_program.h"
#include "cards/app/kvl_window.h"
#include "cards/app/music.h"
#include "cards/framework/grv_sound.h"
#include "cards/app/players.h"
#include "cards/app/preferences.h"
#include "cards/framework/grv_services.h"
#include "cards/game/card_drawing.h"
#include "cards/game/card_game.h"
#include "cards/game/cards.h"
#include "cards/game/player_fields.h"
#include "cards/game/saved_game.h"
#include "cards/game/game_registry.h"
#include "cards/game/game_start.h"
#include "cards/game/game_timer.h"
#include "cards/game/klondike.h"
#include "cards/game/offscreen_views.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_state.h"
#include "cards/game/undo.h"
#include "cards/game/utilities.h"
#include "tests/cards/game_test_support.h"
#include "tests/cards/kvl_test_support.h"
#include "tests/cards/program_table.h"
#include "tests/support/test_support.h"

#include <SDL_mixer.h>
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

using game_test::card;
using game_test::cardsOf;
using kvl_test::Answer;
using kvl_test::DialogAnswerer;

namespace {

struct Calls {
  int timerResets = 0;
  int freeCells = 0;
};
// The song position before any key: a request for the next song without
// a mixer leaves none (-1).
constexpr int32_t kNoSongRequested = 7;
Calls gCalls;

// The timer's clock. Typing reads it only to restart the idle timer, so
// its readings count the restarts.
int32_t timerClock() { return ++gCalls.timerResets; }

class KeyboardAndMenus : public kvl_test::ProgramTable {
 protected:
  void SetUp() override {
    gCalls = Calls{};
    gCurrentSong = kNoSongRequested;
    // FreeCell is played by a Klondike table here.
    realFreeCell = RegisterGame("FreeCell", []() -> CGame* {
      ++gCalls.freeCells;
      return new CKlondike;
    });
    kvl_test::ProgramTable::SetUp();
    SetTimerClock(timerClock);
    gCalls.timerResets = 0;
  }
  void TearDown() override {
    kvl_test::ProgramTable::TearDown();
    gCurrentSong = -1;
    RegisterGame("FreeCell", realFreeCell);
    SetTimerClock(nullptr);
    gCurrentKeyPressed = 0;
  }

  void key(GdkEventType type, unsigned keyval) { kvl_test::keyEvent(window, type, keyval); }
  void press(unsigned keyval) { key(GDK_KEY_PRESS, keyval); }
  void release(unsigned keyval) { key(GDK_KEY_RELEASE, keyval); }
  void tap(unsigned keyval) {
    press(keyval);
    release(keyval);
  }
  static GtkWidget* item(long key) { return gKVLMenu.FindItem(key); }
  static bool enabled(long key) { return gtk_widget_get_sensitive(item(key)); }
  static bool ticked(long key) { return gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item(key))); }
  static void choose(long key) { gtk_menu_item_activate(GTK_MENU_ITEM(item(key))); }
  void rebuildMenu() {
    gtk_widget_destroy(gKVLMenu.menuBar);
    ASSERT_EQ(gKVLMenu.menuBar, nullptr);
    gKVLMenu.Init(666);
  }

  KVLGameMaker realFreeCell = nullptr;
};

TEST_F(KeyboardAndMenus, BackSpaceUndoesAndSpaceTurnsTheStock) {
  // Nothing to undo: nothing happens.
  const int16_t atDeal = gUndoManager.position;
  tap(GDK_KEY_BackSpace);
  EXPECT_EQ(gUndoManager.position, atDeal);

  const int16_t stock = gGame->CardCount(CKlondike::kStock);
  tap(GDK_KEY_space);
  EXPECT_LT(gGame->CardCount(CKlondike::kStock), stock);
  EXPECT_GT(gGame->CardCount(CKlondike::kWaste), 0);
  tap(GDK_KEY_BackSpace);
  EXPECT_EQ(gGame->CardCount(CKlondike::kStock), stock);
  EXPECT_EQ(gGame->CardCount(CKlondike::kWaste), 0);
  // Every key restarts the idle timer.
  EXPECT_EQ(gCalls.timerResets, 3);
}

TEST_F(KeyboardAndMenus, UndoKeepsARankHighlight) {
  moveACard();
  press(GDK_KEY_k);
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 13);
  press(GDK_KEY_BackSpace);
  EXPECT_EQ(cardsOf(*gGame, 5).back(), card("8S"));
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 13);
}

TEST_F(KeyboardAndMenus, HoldingKHighlightsTheKingsUntilItsRelease) {
  press(GDK_KEY_j);
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 11);
  press(GDK_KEY_k);
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 13);
  EXPECT_EQ(gTheCardList.heldKey, 'k');
  EXPECT_TRUE(gTheCardList.AreMovesHilited());
  app.Idle();
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 13);
  // Letting go of another key leaves the kings highlighted.
  release(GDK_KEY_j);
  app.Idle();
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 13);
  release(GDK_KEY_k);
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 0);
  EXPECT_EQ(gTheCardList.heldKey, ' ');
  EXPECT_EQ(gCurrentKeyPressed, ' ');
  // Suits too, and Shift with a digit.
  press(GDK_KEY_Shift_L);
  EXPECT_EQ(GetKeyModifierBits(), kShiftBit);
  press(GDK_KEY_dollar);
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 4);
  release(GDK_KEY_dollar);
  release(GDK_KEY_Shift_L);
  tap(GDK_KEY_h);
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 0);
  press(GDK_KEY_h);
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), -4);
  release(GDK_KEY_h);
}

TEST_F(KeyboardAndMenus, MenuAndControlKeysTurnLettersOff) {
  press(GDK_KEY_Menu);
  EXPECT_EQ(gIsMenuPressed, 1);
  press(GDK_KEY_k);
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 0);
  EXPECT_EQ(gCalls.timerResets, 1);
  release(GDK_KEY_k);
  release(GDK_KEY_Menu);
  EXPECT_EQ(gIsMenuPressed, 0);

  press(GDK_KEY_Control_R);
  EXPECT_EQ(GetKeyModifierBits(), kControlBit);
  tap(GDK_KEY_k);
  tap(GDK_KEY_m);
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 0);
  EXPECT_EQ(gCurrentSong, kNoSongRequested);
  tap(GDK_KEY_z);  // iconifies; the game is untouched
  release(GDK_KEY_Control_R);
  EXPECT_EQ(gIsControlPressed, 0);
  EXPECT_NE(gGame, nullptr);

  tap(GDK_KEY_m);
  EXPECT_EQ(gCurrentSong, -1);
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 0);
}

TEST_F(KeyboardAndMenus, WithoutAGameOnlyTheTimerHearsLetters) {
  delete gGame;
  gGame = nullptr;
  press(GDK_KEY_k);
  tap(GDK_KEY_space);
  tap(GDK_KEY_m);
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 0);
  EXPECT_EQ(gTheCardList.heldKey, ' ');
  EXPECT_EQ(gCurrentSong, kNoSongRequested);
  EXPECT_EQ(gCalls.timerResets, 3);
  release(GDK_KEY_k);
}

TEST_F(KeyboardAndMenus, PlayableCardsFollowTheOptionAtEveryIdleStep) {
  PlayerFields().showPlayableCards = 1;
  app.Idle();
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), kHiliteAllMoves);
  EXPECT_TRUE(gTheCardList.AreMovesHilited());
  app.Idle();
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), kHiliteAllMoves);
  // The Options menu item turns it off; the next idle step takes it down.
  rebuildMenu();
  EXPECT_TRUE(ticked(kCmdShowPlayableCards));
  choose(kCmdShowPlayableCards);
  EXPECT_EQ(PlayerFields().showPlayableCards, 0);
  EXPECT_FALSE(ticked(kCmdShowPlayableCards));
  app.Idle();
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 0);
  // Not while a drag is tracked.
  PlayerFields().showPlayableCards = 1;
  gTableState.mouseTrackingMode = kTrackingOneCard;
  app.Idle();
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 0);
  gTableState.mouseTrackingMode = kTrackingNothing;
}

TEST_F(KeyboardAndMenus, TheMenusAsBuilt) {
  const struct {
    long key;
    bool enabled;
  } states[] = {{0, true},    {1, false},   {2, true},    {3, false},   {5, true},    {201, false}, {202, false},
                {203, true},  {204, false}, {205, false}, {206, false}, {207, true},  {209, true},  {210, false},
                {400, false}, {401, false}, {402, false}, {208, true},  {501, true},  {502, true},  {313, true},
                {315, true},  {303, false}, {314, false}, {325, false}, {100, false}, {101, false}};
  for (const auto& s : states) {
    ASSERT_NE(item(s.key), nullptr) << s.key;
    EXPECT_EQ(enabled(s.key), s.enabled) << s.key;
  }
  EXPECT_TRUE(ticked(315));
  EXPECT_FALSE(ticked(313));
  EXPECT_EQ(FindMenuItem("FreeCell", 303, 325), kFreeCell);
  EXPECT_EQ(FindMenuItem("Klondike", 303, 325), kKlondike);
  EXPECT_EQ(FindMenuItem("Nothing", 303, 325), -1);
  // The menu bar sits above the table.
  GList* children = gtk_container_get_children(GTK_CONTAINER(window->spare));
  ASSERT_NE(children, nullptr);
  EXPECT_EQ(children->data, gKVLMenu.menuBar);
  g_list_free(children);
  // Quit outside a main loop does nothing.
  gKVLMenu.DoCmd(kCmdQuit);
}

TEST_F(KeyboardAndMenus, TheEditMenuFollowsTheHistory) {
  EXPECT_FALSE(enabled(kCmdUndo));
  moveACard();
  EXPECT_TRUE(enabled(kCmdUndo));
  EXPECT_FALSE(enabled(kCmdRedo));
  choose(kCmdUndo);
  EXPECT_EQ(cardsOf(*gGame, 5).back(), card("8S"));
  EXPECT_TRUE(enabled(kCmdRedo));
  choose(kCmdRedo);
  EXPECT_EQ(cardsOf(*gGame, 8).back(), card("8S"));
}

TEST_F(KeyboardAndMenus, ChoosingTheOtherGameAfterAMoveAsksToGiveUp) {
  moveACard();
  CGame* before = gGame;
  {
    DialogAnswerer answerer({Answer::Cancel});
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item(313)), TRUE);
    ASSERT_EQ(answerer.shown.size(), 1u);
    EXPECT_EQ(answerer.shown[0].name, "AreYouSure");
  }
  // Declined: the same game, and the menu shows it again.
  EXPECT_EQ(gGame, before);
  EXPECT_EQ(gTableState.gameChoice, kKlondike);
  EXPECT_TRUE(ticked(315));
  EXPECT_FALSE(ticked(313));
  EXPECT_EQ(gPlayer->gamesEnded[kKlondike], 0);

  {
    DialogAnswerer answerer({Answer::Ok});
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item(313)), TRUE);
    EXPECT_EQ(answerer.shown.size(), 1u);
  }
  EXPECT_EQ(gTableState.gameChoice, kFreeCell);
  EXPECT_EQ(gCalls.freeCells, 1);
  EXPECT_TRUE(ticked(313));
  EXPECT_FALSE(ticked(315));
  EXPECT_EQ(gPlayer->gamesEnded[kKlondike], 1);
  EXPECT_EQ(gPlayer->winnableGamesPlayed[kKlondike], 1);
  EXPECT_EQ(gTableState.movedACard, 0);

  // Without a move the game changes at once.
  DialogAnswerer answerer;
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item(315)), TRUE);
  EXPECT_TRUE(answerer.shown.empty());
  EXPECT_EQ(gTableState.gameChoice, kKlondike);
}

TEST_F(KeyboardAndMenus, TheGameMenuFollowsTheChoiceWithoutACommand) {
  CGame* before = gGame;
  DialogAnswerer answerer;
  // The selected game chosen again: no change, no command.
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item(315)), TRUE);
  gTableState.gameChoice = kFreeCell;
  FixGameMenu();
  EXPECT_TRUE(ticked(313));
  EXPECT_EQ(gGame, before);
  EXPECT_EQ(gCalls.freeCells, 0);
  EXPECT_TRUE(answerer.shown.empty());
  EXPECT_EQ(gIgnoreMenuActivate, 0);
}

TEST_F(KeyboardAndMenus, ANewDealOfAWonGameAsksNothingAndCountsNothing) {
  moveACard();
  gTableState.gameWon = 1;
  DialogAnswerer answerer;
  choose(kCmdNewDeal);
  EXPECT_TRUE(answerer.shown.empty());
  EXPECT_EQ(gPlayer->gamesEnded[kKlondike], 0);
  EXPECT_EQ(gTableState.movedACard, 0);
  // Nor does one for a player who does not want to be asked, but it counts.
  moveACard();
  PlayerFields().askIfTheyWantToGiveUp = 0;
  choose(kCmdNewDeal);
  EXPECT_TRUE(answerer.shown.empty());
  EXPECT_EQ(gPlayer->gamesEnded[kKlondike], 1);
  PlayerFields().askIfTheyWantToGiveUp = 1;
}

TEST_F(KeyboardAndMenus, TheSoundItemNeedsAWorkingMixer) {
  EXPECT_FALSE(enabled(kCmdSound));
  gKVLMenu.DoCmd(kCmdSound);
  EXPECT_EQ(PlayerFields().soundOn, 1);
  kvl_test::OpenMixer mixer;
  ASSERT_TRUE(gSDLMixerEnabled);
  rebuildMenu();
  EXPECT_TRUE(enabled(kCmdSound));
  EXPECT_TRUE(ticked(kCmdSound));
  EXPECT_FALSE(enabled(210));  // music preferences stay off
  // Sound off ends the song; sound on starts none.
  ASSERT_EQ(PlaySongFile(kvl_test::kitSong()), GRVSongStart::Playing);
  choose(kCmdSound);
  EXPECT_EQ(PlayerFields().soundOn, 0);
  EXPECT_FALSE(ticked(kCmdSound));
  EXPECT_EQ(gMovieInProgress, 0);
  EXPECT_FALSE(Mix_PlayingMusic());
  choose(kCmdSound);
  EXPECT_EQ(PlayerFields().soundOn, 1);
  EXPECT_EQ(gMovieInProgress, 0);
}

}  // namespace

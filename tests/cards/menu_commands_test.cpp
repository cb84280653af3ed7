// Every command of the menu bar run through KVLMenu::DoCmd on the
// program's table, each with the effect it must have: new and replayed
// deals, quitting, undo and redo, the option switches, the dialogs, the
// choice of game, and the commands that do nothing.
#include "cards/app/choose_background.h"
#include "cards/app/help_dialog.h"
#include "cards/app/image_dialog.h"
#include "cards/app/kvl_menu.h"
#include "cards/app/kvl_sound.h"
#include "cards/app/players.h"
#include "cards/app/prefs_dialog.h"
#include "cards/app/statistics.h"
#include "cards/game/card_game.h"
#include "cards/game/cards.h"
#include "cards/game/piles.h"
#include "cards/game/player_fields.h"
#include "cards/game/table_state.h"
#include "cards/game/undo.h"
#include "tests/cards/kvl_test_support.h"
#include "tests/cards/program_table.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>

using kvl_test::Answer;
using kvl_test::DialogAnswerer;

namespace {

class MenuCommands : public kvl_test::ProgramTable {};

// The state a command finds: taken after the row's before step and just ahead of DoCmd, so a check
// measures the command alone. The game pointer is only compared for identity, since a new deal may
// have replaced the game it pointed to.
struct State {
  CGame* game = nullptr;
  uint32_t seed = 0;
  int16_t choice = 0;
  int16_t highlight = 0;
};

// One row of the table. A null before is skipped, but check is called for every row and must be
// set. An empty dialogs list is itself an expectation: the command must open no window other than
// statistics ones.
struct Case {
  long command;
  std::function<void()> before;
  // The dialogs the command shows, by window name, and their answers.
  std::vector<std::string> dialogs;
  std::deque<Answer> answers;
  // The picture an image dialog shows (0: none looked at).
  int picture;
  std::function<void(const State& was)> check;
};

TEST_F(MenuCommands, EveryCommandDoesWhatItsItemSays) {
  // Differs from the 0 each row starts with, so a highlight that was dropped shows up.
  const int16_t kHighlight = 13;
  auto unchanged = [](const State& was) {
    EXPECT_EQ(gGame, was.game);
    EXPECT_EQ(gTableState.gameChoice, was.choice);
    EXPECT_EQ(gTheCardList.GetHiliteNumber(), was.highlight);
  };
  const Case cases[] = {
      // A new deal asks before giving up a game in play.
      {kCmdNewDeal,
       [this] { moveACard(); },
       {"AreYouSure"},
       {Answer::Ok},
       0,
       [](const State&) {
         EXPECT_EQ(gTableState.movedACard, 0);
         EXPECT_EQ(gGame->GetPile(5)->count, 4);
         // The count is set to 0 after the starting deal, so 1 means that this command ended
         // exactly one game.
         EXPECT_EQ(gPlayer->gamesEnded[kKlondike], 1);
       }},
      // The same deal from its start, counting nothing.
      {kCmdReplayDeal,
       [this] { moveACard(); },
       {},
       {},
       0,
       [](const State& was) {
         EXPECT_EQ(gGame->randSeed, was.seed);
         EXPECT_EQ(gGame->GetPile(5)->count, 4);
         // A fixed card value, so it relies on the starting deal coming out the same on every run.
         EXPECT_EQ(gGame->GetPile(5)->Card(4)->value, 8);
         EXPECT_EQ(gPlayer->gamesEnded[kKlondike], 0);
       }},
      {kCmdUndo,
       [this] {
         moveACard();
         // Set after the move so that the highlight is in place when the undo runs, whatever the
         // move does to it.
         gTheCardList.SetHiliteNumber(kHighlight);
       },
       {},
       {},
       0,
       [&](const State&) {
         EXPECT_EQ(gCanDoRedo, 1);
         EXPECT_EQ(gTheCardList.GetHiliteNumber(), kHighlight);
       }},
      {kCmdRedo,
       [this] {
         moveACard();
         // Undoing directly leaves one move for the command to redo.
         gUndoManager.Undo();
       },
       {},
       {},
       0,
       [](const State&) { EXPECT_EQ(gCanDoRedo, 0); }},
      {103, nullptr, {}, {}, 0, unchanged},
      {104, nullptr, {}, {}, 0, unchanged},
      {105, nullptr, {}, {}, 0, unchanged},
      {106, nullptr, {}, {}, 0, unchanged},
      {kCmdShowPlayableCards, nullptr, {}, {}, 0, [](const State&) { EXPECT_EQ(PlayerFields().showPlayableCards, 1); }},
      // Without a working mixer the sound switch stays as it is.
      {kCmdSound, nullptr, {}, {}, 0, [](const State&) { EXPECT_EQ(PlayerFields().soundOn, 1); }},
      {kCmdChooseBackground,
       [&] { gTheCardList.SetHiliteNumber(kHighlight); },
       {},
       {},
       0,
       [&kHighlight](const State&) {
         // This dialog is still open when DoCmd returns, so the row lists no dialogs and the check
         // finds the window itself, then cancels it so that it does not stay up for later rows.
         GtkWidget* dialog = shownWindow(kChooseBackgroundName);
         EXPECT_NE(dialog, nullptr);
         EXPECT_EQ(gTheCardList.GetHiliteNumber(), kHighlight);
         if (dialog) gtk_button_clicked(GTK_BUTTON(kvl_test::findNamed(dialog, "cancel")));
       }},
      {kCmdStatistics,
       nullptr,
       {},
       {},
       0,
       [](const State&) {
         // The field was set to -1 before the command, so this value was stored by it.
         EXPECT_EQ(gStatistics.gameNumStatsToView, kKlondike);
         EXPECT_EQ(gStatistics.whichPhrase, 0);
       }},
      {kCmdPreferences,
       [&] { gTheCardList.SetHiliteNumber(kHighlight); },
       {kPrefsDialogName},
       {Answer::Cancel},
       0,
       [&](const State&) { EXPECT_EQ(gTheCardList.GetHiliteNumber(), kHighlight); }},
      {kCmdFirstGame + kFreeCell,
       [] { PlayerFields().playRandomGames = 1; },
       {},
       {},
       0,
       [](const State&) {
         EXPECT_EQ(gTableState.gameChoice, kFreeCell);
         EXPECT_EQ(PlayerFields().playRandomGames, 0);
       }},
      {kCmdFirstGame + kKlondike,
       [] { DoNewGameStuff(kFreeCell, 0, false, false); },
       {},
       {},
       0,
       [](const State&) { EXPECT_EQ(gTableState.gameChoice, kKlondike); }},
      // Game choices without a game of their own deal Klondike.
      {kCmdFirstGame,
       [this] { moveACard(); },
       {"AreYouSure"},
       {Answer::Ok},
       0,
       [](const State&) {
         EXPECT_EQ(gTableState.gameChoice, kKlondike);
         EXPECT_EQ(gPlayer->gamesEnded[kKlondike], 1);
         EXPECT_NE(gGame, nullptr);
       }},
      {kCmdLastGame, nullptr, {}, {}, 0, [](const State&) { EXPECT_EQ(gTableState.gameChoice, kKlondike); }},
      {kCmdAbout,
       [] { PlayerFields().useWeaselVoice = 1; },
       {kImageDialogName},
       {Answer::Click},
       32100,
       [](const State&) {
         // The greeting first.
         EXPECT_GE(gLastSoundPlayed, 14001);
         EXPECT_LE(gLastSoundPlayed, 14005);
       }},
      {kCmdHelp, nullptr, {kHelpDialogName}, {Answer::ReturnKey}, 0, unchanged},
      {kCmdInformation, nullptr, {kImageDialogName}, {Answer::ReturnKey}, 3000, unchanged},
      {kCmdMusicPreferences, nullptr, {}, {}, 0, unchanged},
      {999, nullptr, {}, {}, 0, unchanged},
  };
  for (const Case& c : cases) {
    // Names the command in a failure message, as the assertions below are shared by all rows.
    SCOPED_TRACE("command " + std::to_string(c.command));
    // Each starts from a fresh Klondike deal with nothing highlighted (a
    // game given up on the way shows its statistics, which are closed).
    {
      DialogAnswerer closer;
      DoNewGameStuff(kKlondike, 0, false, false);
    }
    gTheCardList.SetHiliteNumber(0);
    PlayerFields().showPlayableCards = 0;
    // Must come after the deal above, which can give up the previous row's game and count it as
    // ended.
    gPlayer->gamesEnded[kKlondike] = 0;
    gLastSoundPlayed = 0;
    gStatistics.gameNumStatsToView = -1;
    if (c.before) c.before();
    const State was{gGame, gGame->randSeed, gTableState.gameChoice, gTheCardList.GetHiliteNumber()};
    std::vector<std::string> names = c.dialogs;
    // With no dialog expected, every top-level window but the game's is watched. For command 103 a
    // stray dialog would make shown hold 1 entry against 0 expected. Statistics windows are
    // recorded apart and do not count here.
    if (names.empty()) names = {"*"};
    DialogAnswerer answerer(c.answers, names);
    bool picture = false;
    // Looks while the dialog is still up, before its answer closes it. The picture is expected
    // inside an event box that is the window's only child; other layouts leave picture false.
    answerer.inspect = [&](GtkWidget* dialog) {
      GtkWidget* box = gtk_bin_get_child(GTK_BIN(dialog));
      if (c.picture && box && GTK_IS_EVENT_BOX(box)) {
        picture = showsPixmap(gtk_bin_get_child(GTK_BIN(box)), c.picture);
      }
    };
    // A modal dialog runs its own loop inside this call, and the answerer closes it from there;
    // otherwise the call would not return.
    gKVLMenu.DoCmd(c.command);
    // Stops the test on a mismatch, because the loop below indexes shown by the expected count.
    ASSERT_EQ(answerer.shown.size(), c.dialogs.size());
    for (size_t i = 0; i < c.dialogs.size(); ++i) EXPECT_EQ(answerer.shown[i].name, c.dialogs[i]);
    if (c.command == kCmdStatistics) {
      ASSERT_EQ(answerer.statistics.size(), 1u);
      EXPECT_EQ(answerer.statistics[0].name, "StatsWindow");
    }
    if (c.picture) {
      EXPECT_TRUE(picture);
    }
    c.check(was);
    // Cleared here because the next row deals before it does its own resets, and the voice switch
    // is reset nowhere else.
    gTheCardList.SetHiliteNumber(0);
    PlayerFields().useWeaselVoice = 0;
  }
}

TEST_F(MenuCommands, QuitEndsTheMainLoop) {
  // Queued before the loop starts, so the command runs from inside gtk_main, once.
  g_idle_add(
      [](gpointer) {
        gKVLMenu.DoCmd(kCmdQuit);
        return G_SOURCE_REMOVE;
      },
      nullptr);
  // Returns only when the loop is quit, so a command that failed to quit would hang here instead
  // of failing an assertion.
  gtk_main();
  EXPECT_EQ(gtk_main_level(), 0u);
}

}  // namespace

// The modal question and message dialogs, their shared callbacks, the
// question table and the numbered errors.
#include "cards/framework/grv_dialog.h"
#include "cards/framework/grv_music.h"
#include "cards/framework/grv_services.h"
#include "cards/framework/grv_window.h"
#include "cards/game/dialogs.h"
#include "cards/game/player_fields.h"
#include "cards/game/table_state.h"
#include "tests/cards/cards_test_support.h"
#include "tests/cards/game_test_support.h"
#include "tests/cards/kvl_test_support.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

using kvl_test::Answer;
using kvl_test::DialogAnswerer;

namespace {

// Runs the modal dialogs without a user. A DialogAnswerer gives the prepared answers, records each
// dialog's name, title and message, and can pass the open dialog to an inspect callback; the
// blocking call then returns and its result is checked. Sounds go to a recording application that
// appends their ids to gSounds, which the fixture empties before each test. The last tests call
// the shared callbacks and the dialog's own methods directly, with no dialog on screen.
std::vector<int16_t> gSounds;

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cards_test::startGtk());
    gSounds.clear();
  }
  void TearDown() override {
    // The voice setting and the table state are shared by all tests, and a voice left on would add
    // sounds to the next one.
    PlayerFields().useWeaselVoice = 0;
    gTableState.Reset();
  }
  // The sounds the dialogs play, recorded.
  struct SoundRecorder : KVLApplication {
    void PlaySound(int16_t id) override { gSounds.push_back(id); }
  };

  cards_test::KitData kit;
  SoundRecorder sounds;
  // Built from sounds, so it must be declared after it; members are destroyed in reverse order,
  // which ends this one while the recorder still exists.
  game_test::ApplicationInUse inUse{sounds};
};

TEST_F(Dialogs, AnswersByButtonKeyAndCloseBox) {
  struct Case {
    Answer answer;
    bool accepted;
  };
  const Case cases[] = {{Answer::Ok, true},         {Answer::Cancel, false},    {Answer::ReturnKey, true},
                        {Answer::EscapeKey, false}, {Answer::CloseBox, false}};
  for (const Case& c : cases) {
    // A new answerer for each case starts with an empty record, so a size of 1 proves that exactly
    // one dialog opened.
    DialogAnswerer answerer({c.answer});
    EXPECT_EQ(AreYouSureDialog(0, "Title", "Question?"), c.accepted) << static_cast<int>(c.answer);
    ASSERT_EQ(answerer.shown.size(), 1u);
  }
}

TEST_F(Dialogs, TheQuestionDialogIsLaidOutAsNamed) {
  GRVWindow main;
  main.Init(0);
  DialogAnswerer answerer({Answer::Ok});
  // Shows that the callback ran at all; without it the expectations inside could be skipped
  // unnoticed.
  bool checked = false;
  answerer.inspect = [&](GtkWidget* dialog) {
    checked = true;
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(dialog)), GTK_WINDOW(main.window));
    EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(dialog)));
    EXPECT_EQ(gtk_container_get_border_width(GTK_CONTAINER(dialog)), 10u);
    for (const char* name : {"hbox1", "vbox1", "message", "hbox2", "ok", "cancel"}) {
      EXPECT_NE(kvl_test::findNamed(dialog, name), nullptr) << name;
    }
    EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(kvl_test::findNamed(dialog, "ok"))), "OK");
    EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(kvl_test::findNamed(dialog, "cancel"))), "Cancel");
  };
  // The picture id is not 0 here, so the hbox1 row that the callback looks for is there.
  EXPECT_TRUE(AreYouSureDialog(24002, "Give up?", "Really?"));
  EXPECT_TRUE(checked);
  ASSERT_EQ(answerer.shown.size(), 1u);
  EXPECT_EQ(answerer.shown[0].name, "AreYouSure");
  EXPECT_EQ(answerer.shown[0].title, "Give up?");
  EXPECT_EQ(answerer.shown[0].message, "Really?");

  // Without a picture there is no picture row.
  answerer.inspect = [](GtkWidget* dialog) { EXPECT_EQ(kvl_test::findNamed(dialog, "hbox1"), nullptr); };
  AreYouSureDialog(0, "t", "m");
  gtk_widget_destroy(main.window);
}

TEST_F(Dialogs, QuestionTable) {
  DialogAnswerer answerer;  // OK to everything
  // Id 0 is answered yes without a dialog or a sound, whereas the unknown id at the end of this
  // test is answered no without a dialog.
  EXPECT_TRUE(AreYouSure(0, 1));
  EXPECT_TRUE(answerer.shown.empty());
  EXPECT_TRUE(gSounds.empty());

  PlayerFields().useWeaselVoice = 1;
  // With the voice on and 1 as second argument, one sound is played, and either of two ids will
  // do. The next call passes 0 and adds none, so the count stays at 1.
  EXPECT_TRUE(AreYouSure(11000, 1));
  ASSERT_EQ(gSounds.size(), 1u);
  EXPECT_TRUE(gSounds[0] == 10000 || gSounds[0] == 10001);
  EXPECT_EQ(answerer.shown.back().title, "Give up?");
  EXPECT_EQ(answerer.shown.back().message, "Give up this game and deal a new one?");
  EXPECT_TRUE(AreYouSure(11004, 0));
  EXPECT_EQ(gSounds.size(), 1u);
  EXPECT_EQ(answerer.shown.back().title, "Start over?");

  // Two ids only inform: the answer is no even after OK.
  EXPECT_FALSE(AreYouSure(11100, 0));
  EXPECT_EQ(answerer.shown.back().title, "Challenge");
  EXPECT_EQ(answerer.shown.back().message, "This challenge game is over.");
  EXPECT_FALSE(AreYouSure(11114, 0));
  EXPECT_EQ(answerer.shown.back().message, "This challenge has been played on this file already.");

  EXPECT_TRUE(AreYouSure(11105, 0));
  EXPECT_EQ(answerer.shown.back().title, "Are you sure?");
  EXPECT_EQ(answerer.shown.back().message, "Play this challenge again?");
  const size_t before = answerer.shown.size();
  EXPECT_FALSE(AreYouSure(12345, 0));  // not a question of the table
  EXPECT_EQ(answerer.shown.size(), before);
}

TEST_F(Dialogs, ErrorsAndTheBackgroundError) {
  DialogAnswerer answerer;
  // Starts at -1 so that a callback that never ran cannot be mistaken for a dialog without
  // buttons.
  int buttons = -1;
  answerer.inspect = [&](GtkWidget* dialog) {
    buttons = (kvl_test::findNamed(dialog, "ok") ? 1 : 0) + (kvl_test::findNamed(dialog, "cancel") ? 1 : 0);
  };
  DoMyError(7);
  ASSERT_EQ(answerer.shown.size(), 1u);
  EXPECT_EQ(answerer.shown[0].name, "ErrorDialog");
  EXPECT_EQ(answerer.shown[0].title, "KVL");
  EXPECT_NE(answerer.shown[0].message.find("preferences file was damaged"), std::string::npos);
  EXPECT_EQ(buttons, 1);
  EXPECT_TRUE(gSounds.empty());

  // The free-cell message: in two lines, with a border round it, so that
  // no text runs to the window's edge.
  PlayerFields().useWeaselVoice = 1;
  // Pending events are run first, because the sizes are only settled once GTK has laid the dialog
  // out. The message must then end 10 pixels before the right edge: in a dialog 300 wide, at 290
  // or less.
  answerer.inspect = [&](GtkWidget* dialog) {
    while (gtk_events_pending()) gtk_main_iteration();
    EXPECT_EQ(gtk_container_get_border_width(GTK_CONTAINER(dialog)), 10u);
    GtkAllocation message;
    gtk_widget_get_allocation(kvl_test::findNamed(dialog, "message"), &message);
    EXPECT_LE(message.x + message.width, gtk_widget_get_allocated_width(dialog) - 10);
  };
  DoMyError(4);
  // Comparing the whole list shows that error 4 plays one sound and that error 7, reported with
  // the voice off, left none behind.
  EXPECT_EQ(gSounds, (std::vector<int16_t>{14500}));
  EXPECT_EQ(answerer.shown.back().message,
            "There are not enough free cells and empty columns\nto move that many cards at once.");

  // Code 0 means nothing to report, so the count stays at the two errors shown before; 15 then
  // brings up the third dialog.
  gTableState.bgError = 0;
  CheckBGError();
  EXPECT_EQ(answerer.shown.size(), 2u);
  gTableState.bgError = 15;
  CheckBGError();
  ASSERT_EQ(answerer.shown.size(), 3u);
  EXPECT_EQ(answerer.shown[2].message, "No table background could be found. The table stays plain.");
}

TEST_F(Dialogs, GreetingOnlyWithSpokenComments) {
  SayHello();
  EXPECT_TRUE(gSounds.empty());
  PlayerFields().useWeaselVoice = 1;
  SayHello();
  ASSERT_EQ(gSounds.size(), 1u);
  // Any of the five ids from 14001 to 14005 is accepted as the greeting.
  EXPECT_GE(gSounds[0], 14001);
  EXPECT_LE(gSounds[0], 14005);
}

TEST_F(Dialogs, EndingADialogTwiceLeavesTheOuterLoopRunning) {
  // A Return press activates OK, and its release answers OK again: the
  // second end must not end the loop the dialog was opened from.
  struct State {
    bool answer = false;
    bool outerStillRan = false;
  } state;
  DialogAnswerer answerer({Answer::ReturnKey});
  // The click ends the dialog once, and the prepared Return answer is the second end.
  answerer.inspect = [](GtkWidget* dialog) { gtk_button_clicked(GTK_BUTTON(kvl_test::findNamed(dialog, "ok"))); };
  // The dialog is opened from an idle callback so that gtk_main is already running and the
  // dialog's loop is nested inside it.
  g_idle_add(
      [](gpointer data) -> gboolean {
        auto* s = static_cast<State*>(data);
        s->answer = AreYouSureDialog(0, "t", "m");
        // Queued only after the dialog has returned, so it runs only if the outer loop is still
        // alive. Had the second end stopped that loop, gtk_main would return with outerStillRan
        // still false.
        g_idle_add(
            [](gpointer inner) -> gboolean {
              static_cast<State*>(inner)->outerStillRan = true;
              gtk_main_quit();
              return G_SOURCE_REMOVE;
            },
            s);
        // Runs once; kept in place, the idle source would open the dialog again.
        return G_SOURCE_REMOVE;
      },
      &state);
  gtk_main();
  EXPECT_TRUE(state.answer);
  EXPECT_TRUE(state.outerStillRan);
}

TEST_F(Dialogs, CheckFlagsAndFocusHooks) {
  int32_t flag = 0;
  // The button is null, so the callback cannot read its state: it flips the flag it is given, 0 to
  // 1 and back. A flag that starts out of step with its check box would therefore stay so.
  commonCheckToggled(nullptr, &flag);
  EXPECT_EQ(flag, 1);
  commonCheckToggled(nullptr, &flag);
  EXPECT_EQ(flag, 0);

  // A song that follows the focus pauses while a dialog is without it;
  // one that does not plays on.
  {
    // The mixer lives only in this block, so the call after it meets the case without a song.
    kvl_test::OpenMixer mixer;
    ASSERT_EQ(PlaySongFile(kvl_test::kitSong()), GRVSongStart::Playing);
    // Go by the effect of the value: with 0, losing the focus pauses the song and regaining it
    // resumes it; with 1, the song plays on.
    gMusicFollowsFocus = 0;
    FocusOutEvent(nullptr, nullptr, nullptr);
    EXPECT_TRUE(Mix_PausedMusic());
    FocusInEvent(nullptr, nullptr, nullptr);
    EXPECT_FALSE(Mix_PausedMusic());
    gMusicFollowsFocus = 1;
    FocusOutEvent(nullptr, nullptr, nullptr);
    EXPECT_FALSE(Mix_PausedMusic());
  }
  // Without a song nothing happens.
  FocusOutEvent(nullptr, nullptr, nullptr);
  EXPECT_EQ(gMovieInProgress, 0);

  // This dialog is never run, so End must cope without a loop of its own, and twice. Ending leaves
  // the result at 0, the answer no.
  GRVModalDialog dialog;
  dialog.End();
  dialog.End();
  EXPECT_TRUE(dialog.Ended());
  EXPECT_EQ(dialog.result, 0);
  // The dialog arrives through the callback's data pointer, and OK sets the result to 1 even
  // though the dialog has ended already.
  commonOkPressed(nullptr, &dialog);
  EXPECT_EQ(dialog.result, 1);
}

TEST_F(Dialogs, PendingErrorCodeIsClearedAfterReporting) {
  gErrorCode = 0;
  SetErrorCode(-108);
  MyCheckError();
  // A code left pending would be reported again by the next check.
  EXPECT_EQ(gErrorCode, 0);
}

}  // namespace

// The image dialog, the about box and the advert after a win: the picture
// and title shown, closing by a click or Return (and no other key), a
// missing picture, and when the advert follows a win.
#include "cards/app/image_dialog.h"
#include "cards/app/kvl_sound.h"
#include "cards/app/players.h"
#include "cards/app/statistics.h"
#include "cards/game/player_fields.h"
#include "tests/cards/kvl_test_support.h"
#include "tests/cards/program_table.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

using kvl_test::Answer;
using kvl_test::DialogAnswerer;

namespace {

// Walks from the window to its single child and from there to the picture inside it. Null means
// that the child is missing, can't hold a widget or is empty, and the missing-picture test relies
// on that result.
GtkWidget* pictureOf(GtkWidget* dialog) {
  GtkWidget* box = gtk_bin_get_child(GTK_BIN(dialog));
  return box && GTK_IS_BIN(box) ? gtk_bin_get_child(GTK_BIN(box)) : nullptr;
}

class ImageDialog : public kvl_test::ProgramTable {};

TEST_F(ImageDialog, ShowsItsPictureAndClosesOnAClickOrReturn) {
  // Each way of closing gets its own answerer and a new dialog, so neither depends on the state
  // left by the other.
  for (Answer answer : {Answer::Click, Answer::ReturnKey}) {
    DialogAnswerer answerer({answer}, {kImageDialogName});
    bool stillOpen = false;
    bool picture = false;
    std::string golden;
    answerer.inspect = [&](GtkWidget* dialog) {
      picture = showsPixmap(pictureOf(dialog), 3000);
      // Other keys leave it open.
      kvl_test::sendKey(dialog, GDK_KEY_a);
      kvl_test::sendKey(dialog, GDK_KEY_Escape);
      // Pending events are handled first, so that a close caused by one of the two keys would have
      // taken effect before the window is looked up.
      pump();
      stillOpen = shownWindow(kImageDialogName) == dialog;
      // The drawn surface belongs to the test and is released once it has been compared.
      cairo_surface_t* drawn = kvl_test::drawnWidget(dialog);
      golden = kvl_test::compareWithGolden(drawn, "image_dialog_information.png", 0.001);
      cairo_surface_destroy(drawn);
    };
    ShowImageDialog(3000, 102, 0);
    // An assertion that stops the test, since the next line reads the first element.
    ASSERT_EQ(answerer.shown.size(), 1u);
    EXPECT_EQ(answerer.shown[0].title, "KVL");
    EXPECT_TRUE(picture);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(golden, "");
    EXPECT_EQ(shownWindow(kImageDialogName), nullptr);
  }
}

TEST_F(ImageDialog, AMissingPictureLeavesAnEmptyTitledWindow) {
  for (Answer answer : {Answer::ReturnKey, Answer::CloseBox}) {
    kvl_test::OutputCapture output;
    DialogAnswerer answerer({answer}, {kImageDialogName});
    bool empty = false;
    // The window still opens without a picture; its holder is simply left without a child.
    answerer.inspect = [&](GtkWidget* dialog) { empty = pictureOf(dialog) == nullptr; };
    // Neither the picture nor the title text exists.
    ShowImageDialog(3999, 9999, 0);
    ASSERT_EQ(answerer.shown.size(), 1u);
    EXPECT_EQ(answerer.shown[0].title, "KVL");
    EXPECT_TRUE(empty);
    EXPECT_TRUE(output.contains("Couldn't create pixmap"));
  }
}

TEST_F(ImageDialog, TheAboutBoxShowsTheSplashPicture) {
  DialogAnswerer answerer({Answer::Click}, {kImageDialogName});
  bool picture = false;
  answerer.inspect = [&](GtkWidget* dialog) { picture = showsPixmap(pictureOf(dialog), 32100); };
  ShowAboutBox(1);
  EXPECT_EQ(answerer.shown.size(), 1u);
  EXPECT_TRUE(picture);
}

TEST_F(ImageDialog, TheAdvertFollowsAWinAfterMoreThanTenGames) {
  // Counted games of game choices 0 and 1 together.
  const struct {
    // The two counts are added and must exceed ten: 4 + 6 = 10 shows nothing, 4 + 7 = 11 shows the
    // advert. The last row guards the sum against overflow: in 32 signed bits it would wrap to -2
    // and the advert would be lost.
    int32_t first;
    int32_t second;
    bool advert;
  } cases[] = {{4, 6, false}, {0, 10, false}, {4, 7, true}, {11, 0, true}, {0x7FFFFFFF, 0x7FFFFFFF, true}};
  // The statistics are switched off so that the advert is the one dialog that a win can bring up,
  // and the number of shown dialogs can be compared with 0 or 1.
  PlayerFields().showStatsAfterGame = 0;
  PlayerFields().useWeaselVoice = 1;
  for (const auto& c : cases) {
    gPlayer->gamesPlayed[0] = c.first;
    gPlayer->gamesPlayed[1] = c.second;
    // Cleared for each row, or the sound of an earlier advert would still be found in a row that
    // expects none.
    gLastSoundPlayed = 0;
    DialogAnswerer answerer({Answer::Click}, {kImageDialogName});
    bool picture = false;
    answerer.inspect = [&](GtkWidget* dialog) { picture = showsPixmap(pictureOf(dialog), 3002); };
    ViewStatisticsAfterWin();
    EXPECT_EQ(answerer.shown.size(), c.advert ? 1u : 0u) << c.first << " + " << c.second;
    EXPECT_EQ(picture, c.advert);
    // With spoken comments on, the advert speaks first.
    EXPECT_EQ(gLastSoundPlayed == 14003, c.advert);
  }
}

}  // namespace

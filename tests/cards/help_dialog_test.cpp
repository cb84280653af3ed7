// The help dialog: the game's overview with its title picture, the other
// topics' pictures, the topic list from its texts, closing by Return, OK
// or the close box, and pictures that are missing.
#include "cards/app/help_dialog.h"
#include "cards/framework/grv_text_resources.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"
#include "tests/cards/kvl_test_support.h"
#include "tests/cards/program_table.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

using kvl_test::Answer;
using kvl_test::DialogAnswerer;
using kvl_test::findNamed;

namespace {

// Runs DisplayHelp against a scripted answer and looks at the dialog from the answerer's inspect
// callback. Widget checks belong in that callback: when DisplayHelp returns, the window is gone
// and gHelpTopicList is null again.
class HelpDialog : public kvl_test::ProgramTable {
 protected:
  // Widgets are found by the key they were attached under on the dialog object, not by position,
  // so layout changes don't affect the lookup. The dialog is attached to itself under
  // "HelpDialog".
  static GtkWidget* part(GtkWidget* dialog, const char* key) {
    return GTK_WIDGET(g_object_get_data(G_OBJECT(dialog), key));
  }
  // Selecting a row emits the list's row-selected signal before the call returns, so the pictures
  // can be checked right after it.
  static void selectTopic(int topic) {
    gtk_list_box_select_row(GTK_LIST_BOX(gHelpTopicList),
                            gtk_list_box_get_row_at_index(GTK_LIST_BOX(gHelpTopicList), topic));
  }
};

TEST_F(HelpDialog, TheOverviewOfTheGameThenAnyTopic) {
  gTableState.gameChoice = 12;
  DialogAnswerer answerer({Answer::ReturnKey}, {kHelpDialogName});
  answerer.inspect = [](GtkWidget* dialog) {
    EXPECT_EQ(part(dialog, "HelpDialog"), dialog);
    ASSERT_NE(gHelpTopicList, nullptr);
    // Topic 0 selected: the game's help and title, the first heading.
    GtkListBoxRow* selected = gtk_list_box_get_selected_row(GTK_LIST_BOX(gHelpTopicList));
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(gtk_list_box_row_get_index(selected), 0);
    // For game choice 12 topic 0 takes its picture from the game's own ids, 9013 and the title
    // 12012, while the heading 9601 is that of the first topic.
    EXPECT_TRUE(showsPixmap(part(dialog, "mainhelpscreen"), 9013));
    EXPECT_TRUE(showsPixmap(part(dialog, "helptopic"), 9601));
    EXPECT_TRUE(showsPixmap(part(dialog, "gametitle"), 12012));
    EXPECT_TRUE(gtk_widget_get_visible(part(dialog, "gametitle")));
    // The topics are named by their texts.
    for (int topic = 0; topic < 5; ++topic) {
      GtkListBoxRow* row = gtk_list_box_get_row_at_index(GTK_LIST_BOX(gHelpTopicList), topic);
      ASSERT_NE(row, nullptr);
      EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(gtk_bin_get_child(GTK_BIN(row)))), StringOrEmpty(9501 + topic));
    }
    // GTK returns null past the last row, so together with the loop this proves there are exactly
    // five topics.
    EXPECT_EQ(gtk_list_box_get_row_at_index(GTK_LIST_BOX(gHelpTopicList), 5), nullptr);

    // Topic 3 uses the general ids 9503 and 9604 and hides the game's title, which has to come
    // back when topic 0 is chosen again.
    selectTopic(3);
    EXPECT_FALSE(gtk_widget_get_visible(part(dialog, "gametitle")));
    EXPECT_TRUE(showsPixmap(part(dialog, "mainhelpscreen"), 9503));
    EXPECT_TRUE(showsPixmap(part(dialog, "helptopic"), 9604));
    selectTopic(0);
    EXPECT_TRUE(gtk_widget_get_visible(part(dialog, "gametitle")));
    EXPECT_TRUE(showsPixmap(part(dialog, "mainhelpscreen"), 9013));
    EXPECT_TRUE(showsPixmap(part(dialog, "helptopic"), 9601));
    // Nothing selected changes nothing.
    gtk_list_box_unselect_all(GTK_LIST_BOX(gHelpTopicList));
    EXPECT_TRUE(showsPixmap(part(dialog, "mainhelpscreen"), 9013));
  };
  DisplayHelp();
  ASSERT_EQ(answerer.shown.size(), 1u);
  EXPECT_EQ(answerer.shown[0].title, StringOrEmpty(9790));
  // The global list pointer is cleared with the dialog, so no later code can reach a destroyed
  // widget through it.
  EXPECT_EQ(gHelpTopicList, nullptr);
  EXPECT_EQ(shownWindow(kHelpDialogName), nullptr);
}

TEST_F(HelpDialog, OkAndTheCloseBoxEndItLikeReturn) {
  for (Answer answer : {Answer::Ok, Answer::CloseBox}) {
    DialogAnswerer answerer({answer}, {kHelpDialogName});
    DisplayHelp();
    EXPECT_EQ(answerer.shown.size(), 1u);
    EXPECT_EQ(shownWindow(kHelpDialogName), nullptr);
  }
}

TEST_F(HelpDialog, MissingPicturesAreLeftOut) {
  // A game choice without help pictures.
  gTableState.gameChoice = 30;
  // The capture has to start before DisplayHelp, because the message is printed while the dialog
  // is up or being built.
  kvl_test::OutputCapture output;
  DialogAnswerer answerer({Answer::ReturnKey}, {kHelpDialogName});
  // Starts false, so the check after the dialog also fails if inspect was never run.
  bool cleared = false;
  answerer.inspect = [&](GtkWidget* dialog) {
    cleared = gtk_image_get_storage_type(GTK_IMAGE(part(dialog, "mainhelpscreen"))) == GTK_IMAGE_EMPTY;
  };
  DisplayHelp();
  EXPECT_EQ(answerer.shown.size(), 1u);
  EXPECT_TRUE(cleared);
  EXPECT_TRUE(output.contains("Couldn't create pixmap"));
}

TEST_F(HelpDialog, TheNumberOfTopicsComesFromItsText) {
  // The count is kept within 1 to 50: "70" becomes 50, while "0", "-4" and "many" all become 1.
  const struct {
    const char* line;
    int topics;
  } cases[] = {{"9500 \"3\"", 3}, {"9500 \"70\"", 50}, {"9500 \"0\"", 1}, {"9500 \"many\"", 1}, {"9500 \"-4\"", 1}};
  for (const auto& c : cases) {
    // Parsing the same text id again replaces the earlier text, so each row stands on its own.
    GRVTextDatabase().Parse(c.line);
    EXPECT_EQ(HelpTopicCount(), c.topics) << c.line;
  }
  // With the text gone altogether the count falls back to 1, like an unreadable one.
  GRVTextDatabase().Clear();
  EXPECT_EQ(HelpTopicCount(), 1);
  // With one topic the list holds the overview alone.
  DialogAnswerer answerer({Answer::ReturnKey}, {kHelpDialogName});
  int rows = -1;
  answerer.inspect = [&](GtkWidget*) {
    rows = 0;
    while (gtk_list_box_get_row_at_index(GTK_LIST_BOX(gHelpTopicList), rows)) ++rows;
  };
  DisplayHelp();
  EXPECT_EQ(rows, 1);
}

}  // namespace

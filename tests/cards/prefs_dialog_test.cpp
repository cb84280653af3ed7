// The preferences dialog: the window sizes offered by screen width (one
// test on a screen of its own, 1024 pixels wide), a size applied at once
// and put back by Cancel, the options applied by OK or Return and not by
// Escape, the handedness, the disabled options, and a golden of the
// dialog.
#include "cards/app/kvl_window.h"
#include "cards/app/players.h"
#include "cards/app/prefs_dialog.h"
#include "cards/framework/grv_text_resources.h"
#include "cards/game/player_fields.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"
#include "tests/cards/cards_test_support.h"
#include "tests/cards/kvl_test_support.h"
#include "tests/cards/program_table.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

using kvl_test::Answer;
using kvl_test::DialogAnswerer;
using kvl_test::findNamed;

namespace {

void setTicked(GtkWidget* dialog, const char* name, bool on) {
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(findNamed(dialog, name)), on);
}

int sizeEntries(GtkWidget* dialog) {
  GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(findNamed(dialog, "size")));
  return gtk_tree_model_iter_n_children(model, nullptr);
}

std::string chosenSize(GtkWidget* dialog) {
  gchar* text = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(findNamed(dialog, "size")));
  std::string chosen = text ? text : "";
  g_free(text);
  return chosen;
}

int imagesIn(GtkWidget* widget) {
  int count = GTK_IS_IMAGE(widget) ? 1 : 0;
  if (GTK_IS_CONTAINER(widget)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child; child = child->next) count += imagesIn(GTK_WIDGET(child->data));
    g_list_free(children);
  }
  return count;
}

TEST(PrefsSizes, TheWiderTheScreenTheMoreSizes) {
  const struct {
    int width;
    int sizes;
  } cases[] = {{320, 3}, {640, 3}, {641, 4}, {800, 4}, {801, 5}, {1024, 5}, {1025, 6}, {1280, 6}, {1281, 7}, {4000, 7}};
  for (const auto& c : cases) EXPECT_EQ(PrefsWindowSizesOffered(c.width), c.sizes) << c.width;
}

TEST(PrefsSizes, AScreen1024PixelsWideOffersFive) {
  ASSERT_TRUE(cards_test::startGtk());
  cards_test::KitData kit;
  testing_support::PrivateXServer server("1024x768x24");
  ASSERT_FALSE(server.display().empty());
  GdkDisplay* own = gdk_display_open(server.display().c_str());
  ASSERT_NE(own, nullptr);
  GdkDisplayManager* manager = gdk_display_manager_get();
  GdkDisplay* usual = gdk_display_manager_get_default_display(manager);
  gdk_display_manager_set_default_display(manager, own);
  gTableState.windowSize = 6;
  SetSizeGlobalsFromWindowSize();
  int entries = 0;
  std::string shown;
  // Read and cancelled before it is first drawn: pictures drawn on a
  // display that is then closed would leave the drawing library's caches
  // of that display behind.
  struct Seen {
    int entries = 0;
    std::string shown;
    bool answered = false;
  } seen;
  g_idle_add_full(
      G_PRIORITY_HIGH,
      [](gpointer data) -> gboolean {
        auto* seen = static_cast<Seen*>(data);
        GList* windows = gtk_window_list_toplevels();
        GtkWidget* dialog = nullptr;
        for (GList* w = windows; w; w = w->next) {
          const gchar* name = gtk_widget_get_name(GTK_WIDGET(w->data));
          if (name && std::string(name) == kPrefsDialogName) dialog = GTK_WIDGET(w->data);
        }
        g_list_free(windows);
        if (!dialog) return G_SOURCE_CONTINUE;
        seen->entries = sizeEntries(dialog);
        seen->shown = chosenSize(dialog);
        seen->answered = true;
        gtk_button_clicked(GTK_BUTTON(findNamed(dialog, "cancel")));
        return G_SOURCE_REMOVE;
      },
      &seen, nullptr);
  DoPrefsDialog();
  EXPECT_TRUE(seen.answered);
  entries = seen.entries;
  shown = seen.shown;
  gdk_display_manager_set_default_display(manager, usual);
  // Closing the display lets go of the GL driver that the drawing library
  // loaded for it (Mesa's DRI driver, with its own libraries): when no
  // other display holds it, it is unloaded, and a block it keeps is then
  // reported as a leak of an unknown module. It stays loaded instead.
  testing_support::keepLoadedLibraries();
  gdk_display_close(own);
  EXPECT_EQ(entries, 5);
  // Size 6 is not offered: the largest offered one shows.
  EXPECT_EQ(shown, "1024 x 768");
  EXPECT_EQ(gTableState.windowSize, 6);
  gTableState.windowSize = -1;
}

class PrefsDialog : public kvl_test::ProgramTable {};

TEST_F(PrefsDialog, ANewSizeShowsAtOnceAndCancelPutsTheOldOneBack) {
  ASSERT_EQ(gTableState.windowSize, 4);
  for (Answer answer : {Answer::Cancel, Answer::CloseBox, Answer::Ok}) {
    DialogAnswerer answerer({answer}, {kPrefsDialogName});
    int16_t during = 0;
    int16_t widthDuring = 0;
    answerer.inspect = [&](GtkWidget* dialog) {
      EXPECT_EQ(sizeEntries(dialog), 6);
      EXPECT_EQ(chosenSize(dialog), "800 x 600");
      gtk_combo_box_set_active(GTK_COMBO_BOX(findNamed(dialog, "size")), 1);
      during = gTableState.windowSize;
      widthDuring = gTableState.windowWidth;
    };
    DoPrefsDialog();
    EXPECT_EQ(during, 2);
    EXPECT_EQ(widthDuring, WindowSizeOf(2).width);
    const int16_t expected = answer == Answer::Ok ? 2 : 4;
    EXPECT_EQ(gTableState.windowSize, expected);
    EXPECT_EQ(gTableState.windowWidth, WindowSizeOf(expected).width);
    EXPECT_EQ(window->bounds.Width(), WindowSizeOf(expected).width);
  }
  // The table is laid out and drawn again at the new size when the window
  // next shows (the X server's answer to the resize may come any time).
  pump();
  ASSERT_TRUE(gDoUpdateDraw || gTheWindow->bounds.Width() == WindowSizeOf(2).width);
  if (gDoUpdateDraw) ExposeEvent(nullptr, nullptr, nullptr);
  EXPECT_EQ(kvl_test::tableDifferences("prefs_resized"), 0);
  EXPECT_EQ(kvl_test::windowDifferences(), 0);
}

TEST_F(PrefsDialog, ReturnAppliesTheOptionsAndEscapeDoesNot) {
  ASSERT_EQ(PlayerFields().flyingCardsOn, 1);
  for (Answer answer : {Answer::EscapeKey, Answer::Cancel, Answer::ReturnKey}) {
    DialogAnswerer answerer({answer}, {kPrefsDialogName});
    answerer.inspect = [](GtkWidget* dialog) {
      setTicked(dialog, "flyingcards", false);
      setTicked(dialog, "statsaftergame", false);
      setTicked(dialog, "autoplay", false);
      setTicked(dialog, "righthanded", false);
      setTicked(dialog, "lefthanded", true);
    };
    DoPrefsDialog();
    const int16_t applied = answer == Answer::ReturnKey ? 0 : 1;
    EXPECT_EQ(PlayerFields().flyingCardsOn, applied);
    EXPECT_EQ(PlayerFields().showStatsAfterGame, applied);
    EXPECT_EQ(PlayerFields().autoPlayUpOn, applied);
    EXPECT_EQ(PlayerFields().leftHanded, 1 - applied);
  }
  // The right hand again; a press on the selected button changes nothing.
  DialogAnswerer answerer({Answer::Ok}, {kPrefsDialogName});
  answerer.inspect = [](GtkWidget* dialog) {
    gchar* tip = gtk_widget_get_tooltip_text(findNamed(dialog, "righthanded"));
    EXPECT_STREQ(tip, StringOrEmpty(3001));
    g_free(tip);
    gtk_button_clicked(GTK_BUTTON(findNamed(dialog, "righthanded")));
    gtk_button_clicked(GTK_BUTTON(findNamed(dialog, "righthanded")));
    EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(findNamed(dialog, "righthanded"))));
  };
  DoPrefsDialog();
  EXPECT_EQ(PlayerFields().leftHanded, 0);
  EXPECT_EQ(PlayerFields().flyingCardsOn, 0);
}

TEST_F(PrefsDialog, TheDisabledOptionsRedrawTheTableWhenTheyChange) {
  moveACard();
  const int16_t score = PlayerFields().showScore;
  DialogAnswerer answerer({Answer::Ok}, {kPrefsDialogName});
  answerer.inspect = [](GtkWidget* dialog) {
    for (const char* name : {"showscore", "weaselvoice", "tableoption"}) {
      EXPECT_FALSE(gtk_widget_get_sensitive(findNamed(dialog, name))) << name;
    }
    EXPECT_TRUE(gtk_widget_get_sensitive(findNamed(dialog, "flyingcards")));
    // Changed all the same, as only the program could.
    setTicked(dialog, "showscore", !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(findNamed(dialog, "showscore"))));
    setTicked(dialog, "tableoption", true);
  };
  DoPrefsDialog();
  EXPECT_EQ(PlayerFields().showScore, score ? 0 : 1);
  EXPECT_EQ(gPlayer->tableOption, 1);
  EXPECT_EQ(kvl_test::tableDifferences("prefs_redrawn"), 0);
  EXPECT_EQ(kvl_test::windowDifferences(), 0);
}

TEST_F(PrefsDialog, MissingPicturesAreLeftOutAndTheDialogStillWorks) {
  GRVTextDatabase().Parse("23000 PIXMAP \"no_such_mascot.xpm\"\n32200 PIXMAP \"no_such_hand.xpm\"\n");
  kvl_test::OutputCapture output;
  DialogAnswerer answerer({Answer::ReturnKey}, {kPrefsDialogName});
  int pictures = -1;
  answerer.inspect = [&](GtkWidget* dialog) {
    pictures = imagesIn(dialog);
    setTicked(dialog, "flyingcards", false);
  };
  DoPrefsDialog();
  ASSERT_EQ(answerer.shown.size(), 1u);
  // Only the right hand's picture is left.
  EXPECT_EQ(pictures, 1);
  EXPECT_TRUE(output.contains("Couldn't create pixmap"));
  EXPECT_EQ(PlayerFields().flyingCardsOn, 0);
}

TEST_F(PrefsDialog, AsItFirstShows) {
  DialogAnswerer answerer({Answer::Cancel}, {kPrefsDialogName});
  std::string golden;
  answerer.inspect = [&](GtkWidget* dialog) {
    cairo_surface_t* drawn = kvl_test::drawnWidget(dialog);
    golden = kvl_test::compareWithGolden(drawn, "prefs_dialog.png", 0.01);
    cairo_surface_destroy(drawn);
  };
  DoPrefsDialog();
  EXPECT_EQ(golden, "");
}

}  // namespace

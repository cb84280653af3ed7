// The choose-background dialog on the program's table: the page and entry
// of the player's choice, OK with and without a selection, Return, Escape,
// Cancel and the close box, a new random background on OK, and how the
// preview and the samples are drawn on each page.
#include "cards/app/background_manager.h"
#include "cards/app/background_view.h"
#include "cards/app/choose_background.h"
#include "cards/app/players.h"
#include "cards/framework/grv_image.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"
#include "tests/cards/cards_test_support.h"
#include "tests/cards/kvl_test_support.h"
#include "tests/cards/program_table.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

using cards_test::pixelAt;
using kvl_test::findNamed;

namespace {

// Opens the choose-background dialog for a given stored choice, works it through GTK calls and key
// events, and then checks the player's fields, the painted table and the drawn samples.
// DoChooseBackgroundDialog returns while the dialog is still up, so a test acts on the window
// itself and looks it up again to see whether it has closed. The helpers reach into the dialog by
// widget names and by the data attached to its widgets, so those names and keys have to stay in
// step with the dialog. A dialog left open by a test is destroyed before the table is taken down.
class ChooseBackground : public kvl_test::ProgramTable {
 protected:
  void TearDown() override {
    if (GtkWidget* left = shownWindow(kChooseBackgroundName)) gtk_widget_destroy(left);
    kvl_test::ProgramTable::TearDown();
  }
  // The dialog opened for the player's choice of kind and name.
  GtkWidget* open(int16_t kind, const std::string& name) {
    gPlayer->backgroundKind = kind;
    gPlayer->backgroundName = name;
    // The background is drawn for the new choice before the dialog opens, so pixels taken before
    // and after a test's action differ only by what that action did.
    gTableBuffers.images.backgroundOffView->Draw();
    DoChooseBackgroundDialog();
    GtkWidget* dialog = shownWindow(kChooseBackgroundName);
    EXPECT_NE(dialog, nullptr);
    return dialog;
  }
  static GtkWidget* list(GtkWidget* dialog, const char* name) { return findNamed(dialog, name); }
  static int rows(GtkWidget* dialog, const char* name) {
    // GTK returns null for an index past the last row, so the count stops at the number of rows.
    int count = 0;
    while (gtk_list_box_get_row_at_index(GTK_LIST_BOX(list(dialog, name)), count)) ++count;
    return count;
  }
  static int selectedRow(GtkWidget* dialog, const char* name) {
    GtkListBoxRow* row = gtk_list_box_get_selected_row(GTK_LIST_BOX(list(dialog, name)));
    return row ? gtk_list_box_row_get_index(row) : -1;
  }
  static void select(GtkWidget* dialog, const char* name, int index) {
    gtk_list_box_select_row(GTK_LIST_BOX(list(dialog, name)),
                            gtk_list_box_get_row_at_index(GTK_LIST_BOX(list(dialog, name)), index));
  }
  static std::string selection(GtkWidget* dialog) {
    // The dialog has to keep a string here at all times, an empty one when nothing is selected,
    // because a std::string cannot be made from a null pointer.
    return static_cast<const char*>(g_object_get_data(G_OBJECT(dialog), "selection"));
  }
  static void showPage(GtkWidget* dialog, int page) {
    gtk_notebook_set_current_page(GTK_NOTEBOOK(findNamed(dialog, "notebook1")), page);
  }
  static cairo_surface_t* sampleOf(GtkWidget* dialog, const char* listName, int index) {
    GtkListBoxRow* row = gtk_list_box_get_row_at_index(GTK_LIST_BOX(list(dialog, listName)), index);
    // A row points to its drawing area and the area to its surface. The surface still belongs to
    // the dialog, so callers must not destroy it.
    GtkWidget* area = GTK_WIDGET(g_object_get_data(G_OBJECT(row), "sample"));
    return static_cast<cairo_surface_t*>(g_object_get_data(G_OBJECT(area), "pixmap"));
  }
  // The preview as it is drawn now (the caller destroys it).
  static cairo_surface_t* drawnPreview(GtkWidget* dialog) {
    return kvl_test::drawnWidget(findNamed(dialog, "preview_area"), 240, 180);
  }
  // The background as painted now.
  static std::vector<uint32_t> background() {
    std::vector<uint32_t> pixels;
    // Every seventh pixel is enough to notice a repaint. As 7 and the 64-pixel tile width share no
    // factor, the points fall on other columns of the tile from one repeat to the next.
    for (int y = 0; y < gTableState.windowHeight; y += 7) {
      for (int x = 0; x < gTableState.windowWidth; x += 7)
        pixels.push_back(pixelAt(gTableBuffers.images.backgroundOffView->Image()->pixmap, x, y));
    }
    return pixels;
  }
};

TEST_F(ChooseBackground, OpensOnTheRandomPageWithTheStoredChoice) {
  GtkWidget* dialog = open(kRandomBackground, StringOrEmpty(9781));
  ASSERT_NE(dialog, nullptr);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), StringOrEmpty(9775));
  EXPECT_EQ(gtk_notebook_get_current_page(GTK_NOTEBOOK(findNamed(dialog, "notebook1"))), 3);
  EXPECT_EQ(sCurType, kRandomBackground);
  EXPECT_EQ(rows(dialog, "patt_list"), 5);
  EXPECT_EQ(rows(dialog, "grad_list"), 5);
  EXPECT_EQ(rows(dialog, "pic_list"), 1);
  EXPECT_EQ(rows(dialog, "rand_list"), 4);
  // The stored name decides the row: string 9781 is at row 1 of the random list, as 9783 is at row
  // 3 in a later test.
  EXPECT_EQ(selectedRow(dialog, "rand_list"), 1);
  EXPECT_EQ(selection(dialog), StringOrEmpty(9781));
  EXPECT_NE(g_object_get_data(G_OBJECT(findNamed(dialog, "preview_area")), "pixmap"), nullptr);
  for (int choice = 0; choice < 4; ++choice) EXPECT_NE(sampleOf(dialog, "rand_list", choice), nullptr);
  // Modal by its grab; the program's own loop runs on.
  EXPECT_EQ(gtk_grab_get_current(), dialog);
  kvl_test::sendKey(dialog, GDK_KEY_Escape);
  EXPECT_EQ(shownWindow(kChooseBackgroundName), nullptr);
  // Closing has to give up the grab, or the rest of the program would get no more input.
  EXPECT_EQ(gtk_grab_get_current(), nullptr);
  EXPECT_EQ(gPlayer->backgroundKind, kRandomBackground);
}

TEST_F(ChooseBackground, OpensOnTheCurrentEntryOfTheChosenKind) {
  GtkWidget* dialog = open(kPatternBackground, "Granite");
  EXPECT_EQ(gtk_notebook_get_current_page(GTK_NOTEBOOK(findNamed(dialog, "notebook1"))), 0);
  EXPECT_EQ(selectedRow(dialog, "patt_list"), 2);
  EXPECT_EQ(selection(dialog), "Granite");
  // Only the list of the chosen kind has a selected row.
  EXPECT_EQ(selectedRow(dialog, "rand_list"), -1);
}

TEST_F(ChooseBackground, OkWithNothingSelectedChangesNothing) {
  // This name matches no row of the random list, so the dialog opens on the right page but with an
  // empty selection.
  GtkWidget* dialog = open(kRandomBackground, "Random Any Type");
  EXPECT_EQ(selectedRow(dialog, "rand_list"), -1);
  EXPECT_EQ(selection(dialog), "");
  const std::vector<uint32_t> before = background();
  // OK with an empty selection still closes the dialog, but keeps the player's name and kind
  // instead of storing an empty name.
  gtk_button_clicked(GTK_BUTTON(findNamed(dialog, "ok")));
  EXPECT_EQ(shownWindow(kChooseBackgroundName), nullptr);
  EXPECT_EQ(gPlayer->backgroundKind, kRandomBackground);
  EXPECT_EQ(gPlayer->backgroundName, "Random Any Type");
  EXPECT_EQ(background(), before);
}

TEST_F(ChooseBackground, ReturnConfirmsTheSelectionAndRepaintsTheTable) {
  GtkWidget* dialog = open(kRandomBackground, "Random Any Type");
  showPage(dialog, 0);
  // Turning the page changes the current kind at once, before a row is selected. OK and Return
  // depend on this, since the kind and the selected name are stored together.
  EXPECT_EQ(sCurType, kPatternBackground);
  select(dialog, "patt_list", 2);
  EXPECT_EQ(selection(dialog), "Granite");
  // Unselected, then selected again.
  gtk_list_box_unselect_all(GTK_LIST_BOX(list(dialog, "patt_list")));
  EXPECT_EQ(selection(dialog), "");
  EXPECT_EQ(g_object_get_data(G_OBJECT(findNamed(dialog, "preview_area")), "pixmap"), nullptr);
  select(dialog, "patt_list", 2);
  kvl_test::sendKey(dialog, GDK_KEY_Return);
  EXPECT_EQ(shownWindow(kChooseBackgroundName), nullptr);
  EXPECT_EQ(gPlayer->backgroundKind, kPatternBackground);
  EXPECT_EQ(gPlayer->backgroundName, "Granite");
  ASSERT_NE(gBGManager.Current(), nullptr);
  EXPECT_EQ(gBGManager.Current()->name, "Granite");
  cairo_surface_t* tile = nullptr;
  cairo_surface_t* mask = nullptr;
  ASSERT_TRUE(GRVLoadPictureFile(GRVPixmapPath(6003).c_str(), &tile, &mask));
  // Column 70 is column 6 of the second tile, as 70 - 64 = 6, so the match shows that the pattern
  // repeats and is not just painted once at the corner.
  EXPECT_EQ(pixelAt(gTableBuffers.images.backgroundOffView->Image()->pixmap, 70, 10), pixelAt(tile, 6, 10));
  cairo_surface_destroy(tile);
  EXPECT_EQ(kvl_test::tableDifferences("chosen_background"), 0);
  // The window is compared as well as the table's image, since the new background also has to
  // reach the screen.
  EXPECT_EQ(kvl_test::windowDifferences(), 0);
}

TEST_F(ChooseBackground, EscapeCancelAndTheCloseBoxChangeNothing) {
  for (int way = 0; way < 3; ++way) {
    GtkWidget* dialog = open(kPatternBackground, "Weave");
    // A row is selected first, so there is a pending choice that leaving the dialog has to drop.
    select(dialog, "patt_list", 4);
    if (way == 0) {
      kvl_test::sendKey(dialog, GDK_KEY_Escape);
    } else if (way == 1) {
      gtk_button_clicked(GTK_BUTTON(findNamed(dialog, "cancel")));
    } else {
      gtk_window_close(GTK_WINDOW(dialog));
      // gtk_window_close only queues the request, so the main loop has to run before the dialog is
      // gone.
      pump();
    }
    EXPECT_EQ(shownWindow(kChooseBackgroundName), nullptr) << way;
    EXPECT_EQ(gPlayer->backgroundName, "Weave") << way;
    // Other keys do nothing.
  }
  GtkWidget* dialog = open(kPatternBackground, "Weave");
  // The dialog stays open after this key, and TearDown closes it.
  kvl_test::sendKey(dialog, GDK_KEY_a);
  EXPECT_EQ(shownWindow(kChooseBackgroundName), dialog);
}

TEST_F(ChooseBackground, OkOnARandomChoiceDrawsANewBackground) {
  // The last random background, kept while valid, is one no list has: had
  // it been kept the player would now have the first pattern.
  gTableState.randomBGIsValid = 1;
  gBGManager.randomKind = kPatternBackground;
  // Index 99 lies outside the lists, so the range check at the end can pass only if OK drew a new
  // index.
  gBGManager.randomIndex = 99;
  gPlayer->backgroundKind = kRandomBackground;
  gPlayer->backgroundName = StringOrEmpty(9783);
  // The dialog is opened directly because open() would draw the background first, while the
  // prepared random state is meant to be there when OK is clicked.
  DoChooseBackgroundDialog();
  GtkWidget* dialog = shownWindow(kChooseBackgroundName);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(selectedRow(dialog, "rand_list"), 3);
  gtk_button_clicked(GTK_BUTTON(findNamed(dialog, "ok")));
  EXPECT_EQ(gPlayer->backgroundKind, kRandomBackground);
  EXPECT_EQ(gPlayer->backgroundName, StringOrEmpty(9783));
  EXPECT_EQ(gTableState.randomBGIsValid, 1);
  ASSERT_NE(gBGManager.List(gBGManager.randomKind), nullptr);
  // The cast turns a negative index into a huge number, so this one comparison checks both ends of
  // the range.
  EXPECT_LT(static_cast<size_t>(gBGManager.randomIndex), gBGManager.List(gBGManager.randomKind)->size());
}

TEST_F(ChooseBackground, PatternsTileInThePreviewAndEverythingElseStretches) {
  GtkWidget* dialog = open(kPatternBackground, "Weave");
  ASSERT_EQ(selection(dialog), "Weave");
  cairo_surface_t* tiled = drawnPreview(dialog);
  // The tile is 64 pixels wide, so a pixel and the one 64 to its right have to be equal. The bound
  // on x keeps the second one inside the 240-pixel preview.
  for (int y = 0; y < 180; y += 9) {
    for (int x = 0; x + 64 < 240; x += 11) ASSERT_EQ(pixelAt(tiled, x, y), pixelAt(tiled, x + 64, y)) << x << "," << y;
  }
  EXPECT_EQ(kvl_test::compareWithGolden(tiled, "choose_background_tiled.png"), "");
  // The same picture on another page is stretched over the preview.
  showPage(dialog, 2);
  // The selected picture is still Weave; just the current kind has changed, and that decides
  // between tiling and stretching.
  EXPECT_EQ(sCurType, kPictureBackground);
  cairo_surface_t* stretched = drawnPreview(dialog);
  EXPECT_GT(kvl_test::differingPixels(tiled, stretched, 240, 180), 0);
  EXPECT_EQ(kvl_test::compareWithGolden(stretched, "choose_background_stretched.png"), "");
  // Drawn previews belong to the test and are destroyed here, unlike the sample below, which stays
  // with the dialog.
  cairo_surface_destroy(tiled);
  cairo_surface_destroy(stretched);

  // A gradient sample paints all its 64 rows, stretched across.
  cairo_surface_t* sample = sampleOf(dialog, "grad_list", 0);
  ASSERT_NE(sample, nullptr);
  const std::vector<GRVColor> column = GradientColumn({0x1000, 0x2000, 0x6000}, {0x6000, 0x8000, 0xc000}, 64);
  // The first, a middle and the last row are compared, so a gradient that stops short of the
  // sample's height is noticed.
  for (int y : {0, 31, 63}) {
    const GRVColor& c = column[static_cast<size_t>(y)];
    // The upper byte of each 16-bit channel becomes the 8-bit one: red 0x1000, green 0x2000 and
    // blue 0x6000 give 0x102060.
    const uint32_t rgb = (uint32_t{c.red} >> 8) << 16 | (uint32_t{c.green} >> 8) << 8 | uint32_t{c.blue} >> 8;
    EXPECT_EQ(pixelAt(sample, 0, y), rgb) << y;
    // The same colour at the right edge shows that the column was stretched over the full width of
    // 64 pixels.
    EXPECT_EQ(pixelAt(sample, 63, y), rgb) << y;
  }
}

}  // namespace

// The choose-background dialog.
#include "cards/app/choose_background.h"

#include "cards/app/background_manager.h"
#include "cards/app/background_view.h"
#include "cards/app/kvl_window.h"
#include "cards/app/players.h"
#include "cards/framework/grv_dialog.h"
#include "cards/framework/grv_file_spec.h"
#include "cards/framework/grv_graphics.h"
#include "cards/framework/grv_image.h"
#include "cards/framework/grv_services.h"
#include "cards/game/dialogs.h"
#include "cards/game/resource_ids.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_buttons.h"
#include "cards/game/table_picture.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"

#include <gtk/gtk.h>

#include <cstring>
#include <string>

// Builds the choose-background dialog, fills it from the background manager and applies the choice
// to the player and the table. The window carries the dialog's state as object data: the selected
// entry's name, the notebook, the preview and the list of each page. Selecting a row copies its
// name into that buffer and lends its sample's surface to the preview; OK combines the buffer with
// sCurType, the kind that follows the notebook page. The window is built first, then come the row
// handlers, the rows with the initial selection, and last the page handler, and the initial state
// depends on this order.
int32_t sCurType = kPatternBackground;

namespace {

constexpr int16_t kTitle = 9775;
constexpr int16_t kFirstTabLabel = 9776;
constexpr int16_t kFirstRandomChoice = 9780;
constexpr int kHeading = 11000;
constexpr int kSampleSize = 64;
constexpr int kPreviewWidth = 240;
constexpr int kPreviewHeight = 180;
constexpr size_t kSelectionBytes = 256;

constexpr char kSelectionKey[] = "selection";
constexpr char kPixmapKey[] = "pixmap";
constexpr char kSampleKey[] = "sample";
constexpr char kNameKey[] = "name";
constexpr char kPreviewName[] = "preview_area";
constexpr char kNotebookName[] = "notebook1";

// listName serves twice: as the list widget's name and as the key under which the window keeps the
// list for listOfPage.
struct Page {
  const char* tabName;
  const char* scrolledName;
  const char* viewportName;
  const char* listName;
};
// Page n shows kind n + 1.
constexpr Page kPages[] = {
    {"patternslabel", "scrolledwindow4", "viewport4", "patt_list"},
    {"gradientslabel", "scrolledwindow3", "viewport3", "grad_list"},
    {"pictureslabel", "scrolledwindow2", "viewport2", "pic_list"},
    {"randomlabel", "scrolledwindow1", "viewport1", "rand_list"},
};

// Entry i goes with text 9780 + i, so row 1 of the random page pairs patterndice.xpm with text
// 9781. The order differs from that of kPages, where patterns come first.
const char* const kDice[] = {"gradientdice.xpm", "patterndice.xpm", "picturedice.xpm", "allbackgroundsdice.xpm"};

GtkWidget* named(GtkWidget* widget, const char* name) {
  gtk_widget_set_name(widget, name);
  return widget;
}

// The buffer belongs to the window and is freed with it, so a name needed after the window has
// gone must be copied.
char* selectionOf(GtkWidget* window) { return static_cast<char*>(g_object_get_data(G_OBJECT(window), kSelectionKey)); }

cairo_surface_t* pixmapOf(GtkWidget* widget) {
  return static_cast<cairo_surface_t*>(g_object_get_data(G_OBJECT(widget), kPixmapKey));
}

// A sample's own surface: released with the sample.
void giveSurface(GtkWidget* area, cairo_surface_t* surface) {
  // The destroy function passes the caller's reference to the area: replacing the data or
  // finalising the widget releases the surface, and the caller must not destroy it as well.
  g_object_set_data_full(G_OBJECT(area), kPixmapKey, surface, reinterpret_cast<GDestroyNotify>(cairo_surface_destroy));
}

// ---------------------------------------------------------------------------
// Samples

GtkWidget* sampleArea(int width, int height) {
  GtkWidget* area = gtk_drawing_area_new();
  gtk_widget_set_size_request(area, width, height);
  // The unary plus turns the lambda into a plain function pointer, which the G_CALLBACK cast
  // needs.
  g_signal_connect(area, "draw", G_CALLBACK(+[](GtkWidget* widget, cairo_t* cr, gpointer) {
                     return DrawSample(widget, cr, kSampleSize, kSampleSize);
                   }),
                   nullptr);
  return area;
}

// A list row: the sample's drawing area and the name.
void addSample(GtkWidget* list, GtkWidget* area, const std::string& name) {
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 5);
  gtk_box_pack_start(GTK_BOX(row), area, FALSE, FALSE, 0);
  GtkWidget* label = gtk_label_new(name.c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  gtk_label_set_yalign(GTK_LABEL(label), 0.5f);
  gtk_box_pack_start(GTK_BOX(row), label, TRUE, TRUE, 0);
  GtkWidget* item = gtk_list_box_row_new();
  gtk_container_add(GTK_CONTAINER(item), row);
  // These are plain pointers without a destroy function: the row contains both widgets, which
  // keeps them alive for rowSelected to read back.
  g_object_set_data(G_OBJECT(item), kSampleKey, area);
  g_object_set_data(G_OBJECT(item), kNameKey, label);
  gtk_list_box_insert(GTK_LIST_BOX(list), item, -1);
}

// A sample of a picture file, without its mask; none when the file cannot
// be read.
void addFileSample(GtkWidget* list, const std::string& path, const std::string& name) {
  GtkWidget* area = sampleArea(kSampleSize, kSampleSize);
  cairo_surface_t* pixels = nullptr;
  cairo_surface_t* mask = nullptr;
  // On success both surfaces are the caller's to release: the mask, which may be null, goes at
  // once and the pixels pass to the area.
  if (GRVLoadPictureFile(path.c_str(), &pixels, &mask)) {
    if (mask) cairo_surface_destroy(mask);
    giveSurface(area, pixels);
  }
  // The row is added even when the picture is lacking, so row numbers stay equal to entry numbers
  // and choose_background can select by index.
  addSample(list, area, name);
}

// The gradient of entry index painted into a new w x h surface: one column
// of rows, stretched over the rest.
cairo_surface_t* gradientSample(int index, int w, int h) {
  const BGInfo& entry = gBGManager.gradients[static_cast<size_t>(index)];
  std::string text;
  GradientSpec gradient;
  // An entry whose text is missing or does not parse gives null; addGradientSample then still
  // lists the name, beside an empty sample.
  if (!GetMyString(entry.resourceID, text) || !ParseGradientText(text, &gradient)) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(surface);
  // One colour for each of the h rows. With h = 64, a component going from 0 to 6400 rises by 100
  // a row and ends at 6300.
  const std::vector<GRVColor> column = GradientColumn(gradient.top, gradient.bottom, h);
  for (int y = 0; y < h; ++y) {
    const GRVColor& c = column[static_cast<size_t>(y)];
    cairo_set_source_rgb(cr, GRVComponent(c.red), GRVComponent(c.green), GRVComponent(c.blue));
    cairo_rectangle(cr, 0, y, 1, 1);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  // Completes cairo's drawing into the image before its pixels are used as the source of the
  // stretch.
  cairo_surface_flush(surface);
  // Source and target are the same surface but do not overlap: for w = 64, column 0 is the source
  // and columns 1 to 63 are filled. A surface one pixel wide has nothing left to fill.
  if (w > 1) StretchBlit(surface, nullptr, surface, 0, 0, 1, h, 0, 1, w - 1, h);
  return surface;
}

void addGradientSample(GtkWidget* list, int index) {
  GtkWidget* area = sampleArea(kSampleSize, kSampleSize);
  if (cairo_surface_t* surface = gradientSample(index, kSampleSize, kSampleSize)) giveSurface(area, surface);
  addSample(list, area, gBGManager.gradients[static_cast<size_t>(index)].name);
}

// The page number indexes kPages unchecked, so it must be 0 to 3; for a kind that is sCurType - 1.
GtkWidget* listOfPage(GtkWidget* window, int page) {
  return GTK_WIDGET(g_object_get_data(G_OBJECT(window), kPages[page].listName));
}

// An index without a row leaves the selection as it is.
void selectRow(GtkWidget* list, int index) {
  if (GtkListBoxRow* row = gtk_list_box_get_row_at_index(GTK_LIST_BOX(list), index)) {
    gtk_list_box_select_row(GTK_LIST_BOX(list), row);
  }
}

// ---------------------------------------------------------------------------
// Handlers

void closeDialog(GtkWidget* window) {
  // Takes back the input grab that choose_background added, while the window still exists.
  gtk_grab_remove(window);
  gtk_widget_destroy(window);
}

// With nothing selected this only closes the dialog. Otherwise the background is opened, painted
// into its off-screen view, drawn under the table and copied to the window, each step using the
// result of the one before.
void okPressed(GtkWidget*, gpointer data) {
  GtkWidget* window = GTK_WIDGET(data);
  const std::string selection = selectionOf(window);
  if (selection.empty()) {
    closeDialog(window);
    return;
  }
  // A new random background even when the same choice is stored.
  if (sCurType == kRandomBackground) gTableState.randomBGIsValid = 0;
  if (gTheWindow) gTheWindow->HideButtons();
  if (gPlayer) gPlayer->backgroundKind = static_cast<int16_t>(sCurType);
  if (gBGManager.OpenNamedBackground(static_cast<int16_t>(sCurType), selection.c_str()) != kGRVNoErr) {
    VDebugStr("Error in CBackgroundDlg::DrawSample opening background. bgtype = %d", sCurType);
    return;
  }
  if (gPlayer) gPlayer->backgroundName = selection;
  // The table drawing copies this view behind the cards, so it has to hold the new background
  // before DrawWholeTable runs.
  if (gTableBuffers.images.backgroundOffView) gTableBuffers.images.backgroundOffView->Draw();
  // Directs the drawing to offscreen1, the buffer that CopyOffscreen1ToWindow then brings to the
  // screen.
  gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
  DrawWholeTable();
  if (gTheWindow) gTheWindow->UpdateButtons();
  CopyOffscreen1ToWindow(GRVRect{0, 0, gTableState.windowHeight, gTableState.windowWidth});
  closeDialog(window);
}

void cancelPressed(GtkWidget*, gpointer data) { closeDialog(GTK_WIDGET(data)); }

// Both handlers ignore their first argument, so null stands in for the button. Either may destroy
// the window, so it is not touched afterwards.
gboolean keyReleased(GtkWidget*, GdkEventKey* event, gpointer data) {
  if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) {
    okPressed(nullptr, data);
  } else if (event->keyval == GDK_KEY_Escape) {
    cancelPressed(nullptr, data);
  }
  return FALSE;
}

void pageSwitched(GtkNotebook*, GtkWidget*, guint page, gpointer) {
  if (page < std::size(kPages)) {
    // Pages count from 0 and kinds from 1: page 2, the pictures, becomes kind 3.
    sCurType = static_cast<int32_t>(page) + 1;
  } else {
    g_warning("Invalid notebook tab selection.");
  }
}

// "row-selected": a row, or none when the selection went.
void rowSelected(GtkListBox*, GtkListBoxRow* row, gpointer data) {
  GtkWidget* window = GTK_WIDGET(data);
  char* selection = selectionOf(window);
  GtkWidget* preview = GTK_WIDGET(g_object_get_data(G_OBJECT(window), kPreviewName));
  if (!selection || !preview) return;
  if (!row) {
    selection[0] = '\0';
    // Clears the pointer only. The preview's entry has no destroy function, so the surface stays
    // with the sample it was borrowed from.
    g_object_set_data(G_OBJECT(preview), kPixmapKey, nullptr);
  } else {
    GtkWidget* label = GTK_WIDGET(g_object_get_data(G_OBJECT(row), kNameKey));
    GtkWidget* sample = GTK_WIDGET(g_object_get_data(G_OBJECT(row), kSampleKey));
    // Cuts a name longer than 255 bytes to fit and terminates it; OK later looks the background up
    // by this text.
    g_strlcpy(selection, label ? gtk_label_get_text(GTK_LABEL(label)) : "", kSelectionBytes);
    // Borrowed: the sample keeps it.
    g_object_set_data(G_OBJECT(preview), kPixmapKey, sample ? pixmapOf(sample) : nullptr);
  }
  gtk_widget_queue_draw(preview);
}

// ---------------------------------------------------------------------------
// Building

GtkWidget* buildWindow() {
  GtkWidget* window = GRVNewDialogWindow(kChooseBackgroundName, StringOrEmpty(kTitle), nullptr);
  gtk_widget_add_events(window, GDK_KEY_RELEASE_MASK);
  // Zero-filled, so the selection reads as an empty string until a row is selected.
  g_object_set_data_full(G_OBJECT(window), kSelectionKey, g_malloc0(kSelectionBytes), g_free);
  // Closed by its close box like Cancel.
  g_signal_connect(window, "delete_event", G_CALLBACK(+[](GtkWidget* widget, GdkEvent*, gpointer) {
                     closeDialog(widget);
                     // TRUE stops GTK's default handling, which would destroy the window a second
                     // time.
                     return TRUE;
                   }),
                   nullptr);

  GtkWidget* table = named(gtk_grid_new(), "table");
  gtk_container_set_border_width(GTK_CONTAINER(table), 5);
  gtk_grid_set_row_spacing(GTK_GRID(table), 5);
  gtk_grid_set_column_spacing(GTK_GRID(table), 5);
  gtk_container_add(GTK_CONTAINER(window), table);
  // A picture that cannot be made is left out and its grid cell stays empty.
  if (GtkWidget* mascot = CreatePixmapWidget(kMascot)) gtk_grid_attach(GTK_GRID(table), named(mascot, "plainweaselpix"), 0, 0, 1, 1);
  if (GtkWidget* heading = CreatePixmapWidget(kHeading)) gtk_grid_attach(GTK_GRID(table), named(heading, "choosebackpix"), 1, 0, 3, 1);

  GtkWidget* notebook = named(gtk_notebook_new(), kNotebookName);
  g_object_set_data(G_OBJECT(window), kNotebookName, notebook);
  gtk_widget_set_hexpand(notebook, TRUE);
  gtk_widget_set_vexpand(notebook, TRUE);
  gtk_grid_attach(GTK_GRID(table), notebook, 0, 1, 2, 3);
  for (size_t page = 0; page < std::size(kPages); ++page) {
    GtkWidget* scrolled = named(gtk_scrolled_window_new(nullptr, nullptr), kPages[page].scrolledName);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
    GtkWidget* viewport = named(gtk_viewport_new(nullptr, nullptr), kPages[page].viewportName);
    GtkWidget* list = named(gtk_list_box_new(), kPages[page].listName);
    gtk_container_add(GTK_CONTAINER(viewport), list);
    gtk_container_add(GTK_CONTAINER(scrolled), viewport);
    gtk_widget_show_all(scrolled);
    GtkWidget* tab = named(gtk_label_new(StringOrEmpty(static_cast<int16_t>(kFirstTabLabel + page))), kPages[page].tabName);
    gtk_notebook_append_page(GTK_NOTEBOOK(notebook), scrolled, tab);
    g_object_set_data(G_OBJECT(window), kPages[page].listName, list);
  }

  GtkWidget* preview = named(gtk_drawing_area_new(), kPreviewName);
  gtk_widget_set_size_request(preview, kPreviewWidth, kPreviewHeight);
  g_object_set_data(G_OBJECT(window), kPreviewName, preview);
  gtk_grid_attach(GTK_GRID(table), preview, 2, 1, 2, 1);

  GtkWidget* buttons = gtk_button_box_new(GTK_ORIENTATION_HORIZONTAL);
  gtk_button_box_set_layout(GTK_BUTTON_BOX(buttons), GTK_BUTTONBOX_SPREAD);
  GtkWidget* ok = named(gtk_button_new_with_label(StringOrEmpty(kOkLabel)), "ok");
  GtkWidget* cancel = named(gtk_button_new_with_label(StringOrEmpty(kCancelLabel)), "cancel");
  gtk_widget_set_size_request(ok, 10, 20);
  gtk_widget_set_size_request(cancel, 10, 20);
  // A widget must be able to be the default before gtk_window_set_default may name it.
  gtk_widget_set_can_default(ok, TRUE);
  gtk_container_add(GTK_CONTAINER(buttons), ok);
  gtk_container_add(GTK_CONTAINER(buttons), cancel);
  gtk_grid_attach(GTK_GRID(table), buttons, 2, 3, 2, 1);
  gtk_window_set_default(GTK_WINDOW(window), ok);

  g_signal_connect(window, "key_release_event", G_CALLBACK(keyReleased), window);
  g_signal_connect(ok, "clicked", G_CALLBACK(okPressed), window);
  g_signal_connect(cancel, "clicked", G_CALLBACK(cancelPressed), window);
  g_signal_connect(preview, "draw", G_CALLBACK(+[](GtkWidget* widget, cairo_t* cr, gpointer) {
                     return DrawSample(widget, cr, kPreviewWidth, kPreviewHeight);
                   }),
                   nullptr);
  return window;
}

}  // namespace

// Serves the 64 x 64 samples and the preview alike. The style's background is painted first, so an
// area without a pixmap still shows an empty field. The mode comes from sCurType and not from the
// widget, so it follows the page being shown.
int DrawSample(GtkWidget* area, cairo_t* cr, int w, int h) {
  GtkStyleContext* style = gtk_widget_get_style_context(area);
  gtk_render_background(style, cr, 0, 0, w, h);
  cairo_surface_t* pixmap = pixmapOf(area);
  if (!pixmap || w <= 0 || h <= 0) return FALSE;
  const int width = cairo_image_surface_get_width(pixmap);
  const int height = cairo_image_surface_get_height(pixmap);
  cairo_surface_t* painted = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  if (sCurType == kPatternBackground) {
    // The rectangle's fields run top, left, bottom, right, hence h before w. A 64 x 64 pattern on
    // the 240 x 180 preview takes 4 columns by 3 rows, 12 copies, with the last column and row
    // running past the edge.
    for (const GRVRect& place : TilePlaces(width, height, GRVRect{0, 0, static_cast<int16_t>(h), static_cast<int16_t>(w)})) {
      GRVCopyPixels(painted, nullptr, pixmap, 0, 0, width, height, place.left, place.top);
    }
  } else {
    StretchBlit(painted, nullptr, pixmap, 0, 0, width, height, 0, 0, w, h);
  }
  cairo_set_source_surface(cr, painted, 0, 0);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  // The context holds its own reference to its source surface, so this gives up only the one taken
  // at creation.
  cairo_surface_destroy(painted);
  return FALSE;
}

void DoChooseBackgroundDialog() {
  MyShowArrowCursor();
  MyCheckError();
  choose_background();
  MyCheckError();
}

void choose_background() {
  GtkWidget* window = buildWindow();

  const int32_t kind = PlayerFields().backgroundKind;
  // sCurType - 1 is used as a page number below, so a stored kind outside 1 to 4, such as 0, falls
  // back to patterns.
  sCurType = kind >= kPatternBackground && kind <= kRandomBackground ? kind : int32_t{kPatternBackground};
  GtkWidget* notebook = GTK_WIDGET(g_object_get_data(G_OBJECT(window), kNotebookName));
  for (size_t page = 0; page < std::size(kPages); ++page) {
    // Connected before any row is selected, so that the initial selection runs rowSelected and
    // fills the name buffer and the preview. Otherwise OK would find an empty name and just close.
    g_signal_connect(listOfPage(window, static_cast<int>(page)), "row-selected", G_CALLBACK(rowSelected), window);
  }

  GtkWidget* patterns = listOfPage(window, 0);
  for (const BGInfo& entry : gBGManager.patterns) addFileSample(patterns, gBGManager.FileOf(entry), entry.name);
  GtkWidget* pictures = listOfPage(window, 2);
  for (const BGInfo& entry : gBGManager.pictures) addFileSample(pictures, gBGManager.FileOf(entry), entry.name);
  GtkWidget* gradients = listOfPage(window, 1);
  for (size_t i = 0; i < gBGManager.gradients.size(); ++i) addGradientSample(gradients, static_cast<int>(i));

  // currentIndex counts entries within the current kind and equals the row number, as rows were
  // added in entry order. Random choices are not entries of the manager, so they are matched by
  // name below.
  if (sCurType != kRandomBackground && gBGManager.currentIndex != CBackgroundManager::kNoIndex) {
    selectRow(listOfPage(window, sCurType - 1), gBGManager.currentIndex);
  }
  GtkWidget* randoms = listOfPage(window, 3);
  const std::string dice = GRVMediaFolder() + "/pixmaps/";
  for (int choice = 0; choice < 4; ++choice) {
    const std::string name = StringOrEmpty(static_cast<int16_t>(kFirstRandomChoice + choice));
    addFileSample(randoms, dice + kDice[choice], name);
    // Selected only after addFileSample has made the row and attached its surface, which the
    // preview borrows at that moment.
    if (sCurType == kRandomBackground && gPlayer && name == gPlayer->backgroundName) selectRow(randoms, choice);
  }

  gtk_widget_show_all(window);
  // GTK refuses to switch to a page whose child is hidden, so this has to follow
  // gtk_widget_show_all.
  gtk_notebook_set_current_page(GTK_NOTEBOOK(notebook), sCurType - 1);
  // Connected last, so that neither appending the pages nor setting the first one can overwrite
  // sCurType through pageSwitched.
  g_signal_connect(notebook, "switch-page", G_CALLBACK(pageSwitched), nullptr);
  // The function returns with the dialog still open; from here the handlers do the work until
  // closeDialog removes the grab.
  gtk_grab_add(window);
}

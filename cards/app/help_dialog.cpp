// The help dialog.
#include "cards/app/help_dialog.h"

#include "cards/framework/grv_dialog.h"
#include "cards/framework/grv_image.h"
#include "cards/game/resource_ids.h"
#include "cards/game/table_buttons.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>

// Shows the modal help dialog and swaps its pictures as topics are selected. DisplayHelp builds
// the window, stores the widgets that change as object data on it and shows topic 0 before
// connecting the handlers. After that HelpTopicSelected turns the selected row into a topic number
// and showTopic finds the stored widgets by key. gHelpTopicList links the handler to the open
// dialog and is reset when the window is destroyed.
GtkWidget* gHelpTopicList = nullptr;

namespace {

constexpr int16_t kTitle = 9790;
constexpr int16_t kTopicCount = 9500;
constexpr int16_t kFirstTopicName = 9501;
constexpr int kMostTopics = 50;
constexpr int kLogo = 24502;
constexpr int kFirstHeading = 9601;
constexpr int kFirstGameHelp = 9001;
// The same number as kTopicCount, but a picture id here and a text id there. Topic 3 uses name
// text 9504, heading picture 9604 and help picture 9503.
constexpr int kTopicHelp = 9500;
constexpr int kFirstGameTitle = 12000;

// The window's widgets by their keys.
constexpr char kWindowKey[] = "HelpDialog";
constexpr char kHeadingKey[] = "helptopic";
constexpr char kMainKey[] = "mainhelpscreen";
constexpr char kTitleKey[] = "gametitle";
constexpr char kOkKey[] = "ok";

// Shows pixmap id in an image widget; a picture that cannot be loaded is
// left out.
void showPicture(GtkWidget* image, int id) {
  GdkPixbuf* picture = LoadPixmap(image, id);
  if (!picture) {
    g_warning("Couldn't create pixmap");
    gtk_image_clear(GTK_IMAGE(image));
    return;
  }
  gtk_image_set_from_pixbuf(GTK_IMAGE(image), picture);
  // The image widget keeps its own reference, so the one from LoadPixmap is given up here.
  g_object_unref(picture);
}

GtkWidget* namedImage(GtkWidget* window, const char* key) {
  GtkWidget* image = gtk_image_new();
  gtk_widget_set_name(image, key);
  g_object_set_data(G_OBJECT(window), key, image);
  return image;
}

// Gives null for a null window or an unknown key, which showTopic checks before it touches
// anything.
GtkWidget* widgetOf(void* window, const char* key) {
  return window ? GTK_WIDGET(g_object_get_data(G_OBJECT(window), key)) : nullptr;
}

// The pictures of topic i.
void showTopic(void* window, int topic) {
  GtkWidget* title = widgetOf(window, kTitleKey);
  GtkWidget* main = widgetOf(window, kMainKey);
  GtkWidget* heading = widgetOf(window, kHeadingKey);
  if (!title || !main || !heading) return;
  // The title picture is loaded once by DisplayHelp and is only shown or hidden here.
  gtk_widget_set_visible(title, topic == 0);
  // Topic 0 depends on the game: choice 4 shows picture 9005. Other topics are the same for all
  // games.
  showPicture(main, topic == 0 ? kFirstGameHelp + gTableState.gameChoice : kTopicHelp + topic);
  showPicture(heading, kFirstHeading + topic);
}

}  // namespace

int HelpTopicCount() {
  std::string text;
  int count = 0;
  if (!GetMyString(kTopicCount, text) || std::sscanf(text.c_str(), "%d", &count) != 1) return 1;
  // A text of 0 gives 1 and a text of 80 gives 50, so there is at least one topic and DisplayHelp
  // can select row 0.
  return std::clamp(count, 1, kMostTopics);
}

void HelpTopicSelected(GtkListBox*, GtkListBoxRow*, void* window) {
  if (!gHelpTopicList) return;
  // Asks the list for its selection and ignores the row argument, so the handler also works when
  // called without one.
  GtkListBoxRow* selected = gtk_list_box_get_selected_row(GTK_LIST_BOX(gHelpTopicList));
  if (!selected) return;
  showTopic(window, gtk_list_box_row_get_index(selected));
}

void DisplayHelp() {
  MyShowArrowCursor();
  GRVModalDialog dialog;
  GtkWidget* window = GRVNewDialogWindow(kHelpDialogName, StringOrEmpty(kTitle), &dialog);
  g_object_set_data(G_OBJECT(window), kWindowKey, window);

  GtkWidget* grid = gtk_grid_new();
  gtk_container_set_border_width(GTK_CONTAINER(grid), 10);
  gtk_grid_set_row_spacing(GTK_GRID(grid), 5);
  gtk_grid_set_column_spacing(GTK_GRID(grid), 5);
  gtk_container_add(GTK_CONTAINER(window), grid);

  GtkWidget* left = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  if (GtkWidget* logo = CreatePixmapWidget(kLogo)) gtk_box_pack_start(GTK_BOX(left), logo, FALSE, FALSE, 0);
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC, GTK_POLICY_NEVER);
  gtk_box_pack_start(GTK_BOX(left), scrolled, TRUE, TRUE, 0);
  GtkWidget* list = gtk_list_box_new();
  gtk_widget_set_name(list, "topics");
  gtk_container_add(GTK_CONTAINER(scrolled), list);
  gtk_grid_attach(GTK_GRID(grid), left, 0, 0, 1, 1);

  GtkWidget* right = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_widget_set_hexpand(right, TRUE);
  gtk_widget_set_vexpand(right, TRUE);
  gtk_box_pack_start(GTK_BOX(right), namedImage(window, kHeadingKey), TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(right), namedImage(window, kMainKey), FALSE, FALSE, 0);
  gtk_grid_attach(GTK_GRID(grid), right, 1, 0, 1, 1);

  GtkWidget* bottom = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 10);
  gtk_box_pack_start(GTK_BOX(bottom), namedImage(window, kTitleKey), FALSE, FALSE, 0);
  GtkWidget* buttons = gtk_button_box_new(GTK_ORIENTATION_HORIZONTAL);
  GtkWidget* ok = gtk_button_new_with_label(StringOrEmpty(kOkLabel));
  gtk_widget_set_name(ok, kOkKey);
  gtk_widget_set_size_request(ok, 10, 20);
  g_object_set_data(G_OBJECT(window), kOkKey, ok);
  gtk_container_add(GTK_CONTAINER(buttons), ok);
  gtk_box_pack_start(GTK_BOX(bottom), buttons, TRUE, TRUE, 0);
  gtk_grid_attach(GTK_GRID(grid), bottom, 1, 1, 1, 1);

  const int topics = HelpTopicCount();
  for (int topic = 0; topic < topics; ++topic) {
    GtkWidget* name = gtk_label_new(StringOrEmpty(static_cast<int16_t>(kFirstTopicName + topic)));
    // GTK wraps each label in a row of its own, so the row index equals the topic number.
    gtk_label_set_xalign(GTK_LABEL(name), 0.0f);
    gtk_list_box_insert(GTK_LIST_BOX(list), name, -1);
  }
  showPicture(widgetOf(window, kTitleKey), kFirstGameTitle + gTableState.gameChoice);
  gHelpTopicList = list;
  gtk_list_box_select_row(GTK_LIST_BOX(list), gtk_list_box_get_row_at_index(GTK_LIST_BOX(list), 0));
  // The "row-selected" handler is not connected yet, so selecting row 0 shows no pictures by
  // itself and topic 0 is drawn explicitly.
  showTopic(window, 0);

  // The handlers receive the address of a local dialog object, which holds because Run returns
  // only when the dialog is closed.
  g_signal_connect(window, "key_release_event", G_CALLBACK(commonKeyRelease1), &dialog);
  g_signal_connect(ok, "clicked", G_CALLBACK(commonCancelPressed), &dialog);
  g_signal_connect(list, "row-selected", G_CALLBACK(HelpTopicSelected), window);
  // The list goes with the window.
  g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { gHelpTopicList = nullptr; }), nullptr);
  dialog.Run(window);
}

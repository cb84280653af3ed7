// The image dialog, the about box and the adverts.
#include "cards/app/image_dialog.h"

#include "cards/app/kvl_sound.h"
#include "cards/app/players.h"
#include "cards/framework/grv_dialog.h"
#include "cards/framework/grv_image.h"
#include "cards/framework/grv_text_resources.h"
#include "cards/game/player_fields.h"
#include "cards/game/table_buttons.h"
#include "cards/game/utilities.h"

#include <gtk/gtk.h>

namespace {

// Shows a single picture in a modal window; the about box and the adverts are calls to the same
// function with fixed picture numbers. ShowImageDialog picks the title, builds the window around
// an event box, connects mouse and key releases to a local dialog object and runs it until it
// closes. CheckForAdAfterWin decides from the current player's game counts whether an advert
// appears at all.
constexpr int kProgramTitle = 102;
constexpr int kAboutPicture = 32100;
constexpr int kFirstAdvert = 3000;
constexpr int16_t kAdvertSound = 14003;
constexpr int16_t kWinAdvert = 2;
constexpr int64_t kGamesBeforeAdvert = 10;

// The picture with any transparency dropped: the window shows it whole.
GtkWidget* opaquePicture(int picture) {
  GdkPixbuf* loaded = LoadPixmap(nullptr, picture);
  if (!loaded) {
    g_warning("Couldn't create pixmap");
    return nullptr;
  }
  // opaque starts as a second name for loaded. With alpha it becomes a new pixbuf and loaded is
  // released inside the branch, so the unref after the image is made drops exactly one reference
  // either way.
  GdkPixbuf* opaque = loaded;
  if (gdk_pixbuf_get_has_alpha(loaded)) {
    opaque = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, gdk_pixbuf_get_width(loaded), gdk_pixbuf_get_height(loaded));
    gdk_pixbuf_fill(opaque, 0);
    gdk_pixbuf_composite(loaded, opaque, 0, 0, gdk_pixbuf_get_width(loaded), gdk_pixbuf_get_height(loaded), 0, 0, 1,
                         1, GDK_INTERP_NEAREST, 255);
    g_object_unref(loaded);
  }
  GtkWidget* image = gtk_image_new_from_pixbuf(opaque);
  g_object_unref(opaque);
  return image;
}

}  // namespace

void ShowImageDialog(int picture, int title, int) {
  const char* text = nullptr;
  if (!GetStringResource(static_cast<int16_t>(title), &text) || !text) text = StringOrEmpty(kProgramTitle);
  GRVModalDialog dialog;
  GtkWidget* window = GRVNewDialogWindow(kImageDialogName, text, &dialog);
  // An image widget has no window of its own to receive button events, so the picture sits in an
  // event box that does.
  GtkWidget* box = gtk_event_box_new();
  gtk_widget_add_events(box, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
  gtk_container_add(GTK_CONTAINER(window), box);
  g_signal_connect(box, "button_release_event", G_CALLBACK(+[](GtkWidget* widget, GdkEvent*, gpointer data) {
                     commonCancelPressed(widget, data);
                     return TRUE;
                   }),
                   &dialog);
  g_signal_connect(window, "key_release_event", G_CALLBACK(commonKeyRelease1), &dialog);
  if (GtkWidget* image = opaquePicture(picture)) gtk_container_add(GTK_CONTAINER(box), image);
  dialog.Run(window);
}

void ShowAboutBox(unsigned short) { ShowImageDialog(kAboutPicture, kProgramTitle, 0); }

void ShowAd(int16_t n) {
  if (IsOn(PlayerFields().useWeaselVoice)) KVLPlaySound(kAdvertSound);
  MyShowArrowCursor();
  ShowImageDialog(kFirstAdvert + n, kProgramTitle, 0);
}

void CheckForAdAfterWin() {
  if (!gPlayer) return;
  const int64_t played = int64_t{gPlayer->gamesPlayed[0]} + gPlayer->gamesPlayed[1];
  // The test is strict: 4 + 6 = 10 games show nothing, 5 + 6 = 11 show picture 3000 + 2 = 3002.
  if (played > kGamesBeforeAdvert) ShowAd(kWinAdvert);
}

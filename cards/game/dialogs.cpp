// Question and message dialogs.
#include "cards/game/application.h"
#include "cards/game/dialogs.h"

#include "cards/framework/grv_dialog.h"
#include "cards/framework/grv_image.h"
#include "cards/framework/grv_services.h"
#include "cards/framework/grv_text_resources.h"
#include "cards/framework/grv_window.h"
#include "cards/game/player_fields.h"
#include "cards/game/resource_ids.h"
#include "cards/game/table_buttons.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"

#include <gtk/gtk.h>

namespace {

// Builds the modal dialogs, runs them and hands back the player's answer. AreYouSure finds a
// numbered question in a table and passes its texts and picture to AreYouSureDialog, while
// DoMyError turns an error number into a text for DisplayOkDialog. Both paths meet in buildDialog,
// which wires the buttons and keys to a GRVModalDialog living on the caller's stack, whose Run
// then shows the window. When the player's voice setting is on, a sound is started before the
// dialog opens. The error checks read codes left in shared globals by other code.
constexpr int16_t kErrorTitle = 9722;
constexpr int16_t kErrorMessages = 1000;
constexpr int16_t kErrorPicture = 24001;
constexpr int16_t kErrorSound = 14500;

// One row of the question table. The id is what callers pass, while title and message are string
// numbers, so several ids may share one text: 11101 and 11102 both show title 11103 with message
// 11104.
struct Question {
  int16_t id;
  int16_t title;
  int16_t message;
  int16_t picture;
};

// AreYouSure searches from the top and stops at the first match, so a second row with the same id
// would never be reached.
constexpr Question kQuestions[] = {
    {11000, 9710, 9711, 24002},  {11004, 9712, 9713, 24002},  {11005, 9714, 9715, 24002},
    {11100, 11100, 11101, 24005}, {11101, 11103, 11104, 24005}, {11102, 11103, 11104, 24005},
    {11103, 11103, 11104, 24005}, {11104, 11103, 11104, 24005}, {11105, 11103, 11108, 24005},
    {11106, 11103, 11105, 24005}, {11107, 11103, 11106, 24005}, {11108, 11103, 11104, 24005},
    {11109, 11103, 11104, 24005}, {11110, 11103, 11104, 24005}, {11111, 11103, 11106, 24005},
    {11112, 11103, 11106, 24005}, {11113, 11103, 11109, 24005}, {11114, 11100, 11102, 24005},
    {11115, 11103, 11105, 24005}, {11116, 11103, 11104, 24005}, {11117, 11103, 11104, 24005},
    {11118, 11103, 11110, 24005}, {11119, 11103, 11104, 24005}, {11120, 11103, 11104, 24005},
    {11121, 11103, 11104, 24005}, {11122, 11103, 11104, 24005},
};
// Questions that only inform: whatever the player presses, the answer is no.
constexpr int16_t kInformOnly[] = {11100, 11114};

GtkWidget* labelledButton(const char* name, int16_t label, int width, int height) {
  GtkWidget* button = gtk_button_new_with_label(StringOrEmpty(label));
  gtk_widget_set_name(button, name);
  // GTK takes a size request as a minimum, so a longer label still widens the button.
  gtk_widget_set_size_request(button, width, height);
  return button;
}

// The dialog's window: picture (when given) beside a column of the message
// and the button row; the buttons are wired to the dialog.
GtkWidget* buildDialog(const char* name, int16_t pictureID, const char* title, const char* message, bool withCancel,
                       GRVModalDialog* dialog) {
  GtkWidget* window = GRVNewDialogWindow(name, title, dialog);
  // A border on both kinds: without one a long message runs to the window's
  // edge.
  gtk_container_set_border_width(GTK_CONTAINER(window), 10);

  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 10);
  gtk_widget_set_name(column, "vbox1");
  if (pictureID != 0) {
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 10);
    gtk_widget_set_name(row, "hbox1");
    // A picture that can't be made is left out, and the row then holds the column alone.
    if (GtkWidget* picture = CreatePixmapWidget(pictureID)) gtk_box_pack_start(GTK_BOX(row), picture, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row), column, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(window), row);
  } else {
    gtk_container_add(GTK_CONTAINER(window), column);
  }
  GtkWidget* label = gtk_label_new(message ? message : "");
  gtk_widget_set_name(label, "message");
  gtk_box_pack_start(GTK_BOX(column), label, TRUE, TRUE, 0);

  GtkWidget* buttons = gtk_button_box_new(GTK_ORIENTATION_HORIZONTAL);
  gtk_widget_set_name(buttons, "hbox2");
  gtk_button_box_set_layout(GTK_BUTTON_BOX(buttons), GTK_BUTTONBOX_SPREAD);
  gtk_box_pack_start(GTK_BOX(column), buttons, FALSE, FALSE, 0);
  GtkWidget* ok = withCancel ? labelledButton("ok", kOkLabel, 10, 20) : labelledButton("ok", kOkLabel, 50, 25);
  gtk_container_add(GTK_CONTAINER(buttons), ok);
  // With two buttons each has its own handler. With one, OK shares the cancel handler, which does
  // no harm because DisplayOkDialog ignores what Run returns.
  if (withCancel) {
    g_signal_connect(ok, "clicked", G_CALLBACK(commonOkPressed), dialog);
    GtkWidget* cancel = labelledButton("cancel", kCancelLabel, 10, 20);
    gtk_container_add(GTK_CONTAINER(buttons), cancel);
    g_signal_connect(cancel, "clicked", G_CALLBACK(commonCancelPressed), dialog);
    g_signal_connect(window, "key_release_event", G_CALLBACK(commonKeyRelease2), dialog);
  } else {
    g_signal_connect(ok, "clicked", G_CALLBACK(commonCancelPressed), dialog);
    g_signal_connect(window, "key_release_event", G_CALLBACK(commonKeyRelease1), dialog);
  }
  // The focus makes OK the button the keyboard acts on first. It is set once the button sits
  // inside the window.
  gtk_widget_grab_focus(ok);
  return window;
}

}  // namespace

bool AreYouSureDialog(int16_t pictureID, const char* title, const char* message) {
  GRVModalDialog dialog;
  // Only a result of exactly 1 counts as yes; any other way of ending the dialog is a no.
  return dialog.Run(buildDialog(kAreYouSureName, pictureID, title, message, true, &dialog)) == 1;
}

bool AreYouSure(int16_t id, int16_t speak) {
  // Id 0 returns before the cursor changes or a sound plays, so callers can pass it for steps that
  // need no confirmation.
  if (id == 0) return true;
  MyShowArrowCursor();
  if (speak == 1 && IsOn(PlayerFields().useWeaselVoice)) Application().PlaySound(GetRandomSoundID(10000, 2));
  for (const Question& question : kQuestions) {
    if (question.id != id) continue;
    bool answer = AreYouSureDialog(question.picture, StringOrEmpty(question.title), StringOrEmpty(question.message));
    for (int16_t informing : kInformOnly) {
      // The dialog has already been shown by now; only its answer is overruled.
      if (informing == id) answer = false;
    }
    return answer;
  }
  // An id without a row asks nothing and counts as a refusal, so the caller doesn't go ahead
  // unconfirmed.
  VDebugStr("AreYouSure: no question %d", id);
  return false;
}

void DisplayOkDialog(int16_t pictureID, const char* title, const char* message) {
  MyShowArrowCursor();
  GRVModalDialog dialog;
  dialog.Run(buildDialog(kErrorDialogName, pictureID, title, message, false, &dialog));
}

void DoMyError(int16_t n) {
  if (IsOn(PlayerFields().useWeaselVoice)) Application().PlaySound(kErrorSound);
  // Error 5, for example, shows string 1005. The sum is an int, hence the cast back to the width
  // of a string number.
  DisplayOkDialog(kErrorPicture, StringOrEmpty(kErrorTitle), StringOrEmpty(static_cast<int16_t>(kErrorMessages + n)));
}

void MyCheckError() {
  if (gErrorCode == 0) return;
  VDebugStr("Error #%d", gErrorCode);
  // Cleared after logging, so that the next call doesn't report the same error again.
  gErrorCode = 0;
}

void CheckBGError() {
  // The code is read but not reset here, so each call made while it is nonzero shows the dialog.
  if (gTableState.bgError != 0) DoMyError(gTableState.bgError);
}

void SayHello() {
  if (IsOn(PlayerFields().useWeaselVoice)) Application().PlaySound(GetRandomSoundID(14001, 5));
}

// The modal dialog loop and its shared callbacks.
#include "cards/framework/grv_dialog.h"

#include "cards/framework/grv_music.h"
#include "cards/framework/grv_services.h"
#include "cards/framework/grv_window.h"

#include <gtk/gtk.h>

// Runs a dialog window in a nested main loop of its own until a callback calls End. The GTK
// callbacks receive the GRVModalDialog as their data pointer, so it must outlive the window; Run
// sees to that by destroying the window itself. The ended flag is never reset, so one object
// serves one run. The loop is released only here, after Run has finished with it.
GRVModalDialog::~GRVModalDialog() {
  if (loop_) g_main_loop_unref(loop_);
}

int32_t GRVModalDialog::Run(GtkWidget* window) {
  if (!window) return result;
  gtk_widget_show_all(window);
  gtk_grab_add(window);
  // If End came before the loop existed, nothing would be left to quit it, so it is not started.
  if (!ended_) {
    loop_ = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop_);
  }
  gtk_grab_remove(window);
  gtk_widget_destroy(window);
  // FALSE keeps this from blocking when no event is waiting.
  gtk_main_iteration_do(FALSE);
  return result;
}

void GRVModalDialog::End() {
  if (ended_) return;
  ended_ = true;
  if (loop_) g_main_loop_quit(loop_);
}

namespace {
GRVModalDialog* dialogOf(void* data) { return static_cast<GRVModalDialog*>(data); }

bool isReturn(const GdkEventKey* event) {
  return event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter;
}
}  // namespace

int commonDeleteEvent(GtkWidget*, GdkEvent*, void* dialog) {
  if (dialog) dialogOf(dialog)->End();
  // The dialog's runner destroys the window after its loop.
  return TRUE;
}

void commonOkPressed(GtkWidget*, void* dialog) {
  if (!dialog) return;
  dialogOf(dialog)->result = 1;
  dialogOf(dialog)->End();
}

void commonCancelPressed(GtkWidget*, void* dialog) {
  if (dialog) dialogOf(dialog)->End();
}

int commonKeyRelease1(GtkWidget*, GdkEventKey* event, void* dialog) {
  if (dialog && isReturn(event)) dialogOf(dialog)->End();
  return FALSE;
}

int commonKeyRelease2(GtkWidget* widget, GdkEventKey* event, void* dialog) {
  if (isReturn(event)) {
    // Reusing the button handlers gives keys and clicks the same answer, and leaves the null check
    // to them.
    commonOkPressed(widget, dialog);
  } else if (event->keyval == GDK_KEY_Escape) {
    commonCancelPressed(widget, dialog);
  }
  return FALSE;
}

void commonCheckToggled(GtkWidget*, void* flag) {
  // The flag must be a live int32_t; there is no null check.
  auto* value = static_cast<int32_t*>(flag);
  *value = *value ? 0 : 1;
}

int FocusInEvent(GtkWidget*, GdkEventFocus*, void*) {
  ActivateMovie(1);
  // FALSE lets GTK go on with its own focus handling.
  return FALSE;
}

int FocusOutEvent(GtkWidget*, GdkEventFocus*, void*) {
  ActivateMovie(0);
  return FALSE;
}

GtkWidget* GRVNewDialogWindow(const char* name, const char* title, GRVModalDialog* dialog) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(window, name);
  gtk_window_set_title(GTK_WINDOW(window), title ? title : "");
  gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_set_modal(GTK_WINDOW(window), TRUE);
  if (gGRVWindow && gGRVWindow->window) {
    gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(gGRVWindow->window));
  }
  // Without a dialog the close box keeps GTK's default, which destroys the window.
  if (dialog) g_signal_connect(window, "delete_event", G_CALLBACK(commonDeleteEvent), dialog);
  g_signal_connect(window, "focus_in_event", G_CALLBACK(FocusInEvent), nullptr);
  g_signal_connect(window, "focus_out_event", G_CALLBACK(FocusOutEvent), nullptr);
  return window;
}

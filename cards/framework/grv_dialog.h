// The modal dialogs' common parts: the nested loop a dialog runs until one
// of the shared callbacks ends it, those callbacks (close box, OK, Cancel,
// Return and Escape, check buttons, focus changes for the music), and the
// dialogs' pictures.
//
// Each dialog has its own loop, so ending it twice (a Return press that
// activates OK and its release that answers OK again) never ends the loop
// of whatever opened the dialog.
#pragma once

#include <cstdint>

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkEventKey GdkEventKey;
typedef struct _GdkEventFocus GdkEventFocus;
typedef union _GdkEvent GdkEvent;
typedef struct _GMainLoop GMainLoop;

// One running dialog: its answer flag (1 = accepted, 0 before and
// otherwise) and its nested loop. The callbacks below take it as their data.
class GRVModalDialog {
 public:
  GRVModalDialog() = default;
  ~GRVModalDialog();
  GRVModalDialog(const GRVModalDialog&) = delete;
  GRVModalDialog& operator=(const GRVModalDialog&) = delete;

  // Shows the window, takes the input for it, runs the nested loop until a
  // callback ends it, then destroys the window and lets GTK settle once.
  // Returns the answer flag.
  int32_t Run(GtkWidget* window);
  // Ends the loop (once; later calls do nothing).
  void End();
  bool Ended() const { return ended_; }

  int32_t result = 0;

 private:
  GMainLoop* loop_ = nullptr;
  bool ended_ = false;
};

// A new top-level window for a dialog: named (for styles and tests),
// titled, centred on the screen, not resizable, kept above the program's
// window, with its focus changes told to the music. When a running dialog
// is given, the close box ends it.
GtkWidget* GRVNewDialogWindow(const char* name, const char* title, GRVModalDialog* dialog);

// "delete_event": ends the dialog; the window is destroyed by Run.
int commonDeleteEvent(GtkWidget* widget, GdkEvent* event, void* dialog);
// OK's "clicked": answer 1, end.
void commonOkPressed(GtkWidget* widget, void* dialog);
// Cancel's "clicked": end, the answer stays 0.
void commonCancelPressed(GtkWidget* widget, void* dialog);
// "key_release_event" of one-button dialogs: Return ends the dialog.
int commonKeyRelease1(GtkWidget* widget, GdkEventKey* event, void* dialog);
// "key_release_event" of OK/Cancel dialogs: Return is OK, Escape Cancel.
int commonKeyRelease2(GtkWidget* widget, GdkEventKey* event, void* dialog);
// A check button's "clicked": flips a 32-bit flag between 0 and 1.
void commonCheckToggled(GtkWidget* widget, void* flag);
// "focus_in_event" and "focus_out_event": resume and pause the music
// (ActivateMovie).
int FocusInEvent(GtkWidget* widget, GdkEventFocus* event, void* data);
int FocusOutEvent(GtkWidget* widget, GdkEventFocus* event, void* data);

// The preferences dialog: the window size (applied at once while the
// dialog is open, put back on Cancel), the left- or right-handed table,
// and the on/off options, applied when the dialog is accepted.
#pragma once

typedef struct _GtkWidget GtkWidget;

inline constexpr const char kPrefsDialogName[] = "PrefsDialog";

// How many of the seven window sizes a screen that many pixels wide is
// offered: more than 1280 all 7, more than 1024 6, more than 800 5, more
// than 640 4, otherwise 3.
int PrefsWindowSizesOffered(int screenWidth);
// Shows the dialog and returns when it is closed and its changes applied.
void DoPrefsDialog();
// Window size index + 1 applied at once. Always true.
bool PrefsWindowSizeSelected(GtkWidget* item, int index);

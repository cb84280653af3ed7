// The choose-background dialog: notebook pages of patterns, gradients,
// pictures and the four random choices, each entry with a 64 x 64 sample
// beside its name, and a larger preview of the selected one. OK stores the
// choice in the player record, makes it current and repaints the table.
// Modal through its input grab alone: the program's main loop runs on,
// and the dialog closes itself.
#pragma once

#include <cstdint>

typedef struct _GtkWidget GtkWidget;
typedef struct _cairo cairo_t;

inline constexpr const char kChooseBackgroundName[] = "back_window";

// The kind (1..4) of the notebook page shown.
extern int32_t sCurType;

// Reports pending errors around choose_background; returns once the
// dialog shows.
void DoChooseBackgroundDialog();
// Builds, fills and shows the dialog.
void choose_background();
// Paints a sample (or the preview) of w x h: the pixel surface attached to
// it as "pixmap", tiled on the pattern page and stretched on the others.
int DrawSample(GtkWidget* area, cairo_t* cr, int w, int h);

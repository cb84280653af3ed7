// The multiplayer menu's pictures: its frame with sunken places for the
// list of players, the name field and the status line, the map picture
// under the list, and the host and join dialogs' background with places
// for their two fields and status line.
#include "tools/datakit/datakit.h"
#include "tools/datakit/placeholder_art.h"

#include <cairo.h>

namespace datakit {
namespace {

void sunkenBar(cairo_t* cr, double x, double y, double width, double height) {
  cairo_rectangle(cr, x, y, width, height);
  cairo_set_source_rgb(cr, 0.16, 0.13, 0.10);
  cairo_fill(cr);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, 0.05, 0.04, 0.03);
  cairo_move_to(cr, x + 0.5, y + height - 0.5);
  cairo_line_to(cr, x + 0.5, y + 0.5);
  cairo_line_to(cr, x + width - 0.5, y + 0.5);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.78, 0.72, 0.60);
  cairo_move_to(cr, x + width - 0.5, y + 1.5);
  cairo_line_to(cr, x + width - 0.5, y + height - 0.5);
  cairo_line_to(cr, x + 1.5, y + height - 0.5);
  cairo_stroke(cr);
}

void writeMultiplayerPictures(Kit&) {
  {
    Canvas frame = panelCanvas("mupopup.pcx", 454, 490, 0.62f);
    cairo_t* cr = frame.cr();
    sunkenBar(cr, 15, 76, 340, 337);  // the map and the players' list
    sunkenBar(cr, 19, 436, 334, 18);  // the name
    sunkenBar(cr, 8, 465, 438, 18);   // the status line
    addCanvasPicture8("mupopup.pcx", frame);
  }
  addPicture8("mumap.pcx", 338, 335, 0.33f);
  {
    Canvas dialog = panelCanvas("MuDialog.pcx", 232, 212, 0.62f);
    cairo_t* cr = dialog.cr();
    sunkenBar(cr, 17, 66, 198, 23);
    sunkenBar(cr, 17, 115, 198, 23);
    sunkenBar(cr, 8, 186, 216, 18);
    addCanvasPicture8("MuDialog.pcx", dialog);
  }
}
DATAKIT_STEP(111, writeMultiplayerPictures);

}  // namespace
}  // namespace datakit

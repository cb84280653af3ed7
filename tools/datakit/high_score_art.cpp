// The high-score screens' pictures: the name dialog's background with a
// sunken bar under its field, and the two list backgrounds (campaigns,
// single scenarios) with a sunken box under every heading and cell.
#include "tools/datakit/canvas.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/placeholder_art.h"

namespace datakit {
namespace {

void sunkenBox(cairo_t* cr, double x, double y, double width, double height) {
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

// The columns' boxes: rank, player, scenario or campaign, then the days
// and score of a scenario or the score of a campaign.
Canvas listBackground(const char* name, bool campaigns, float hue) {
  Canvas canvas = panelCanvas(name, 800, 600, hue);
  cairo_t* cr = canvas.cr();
  struct Box {
    int x, width;
  };
  const Box scenarioBoxes[] = {{88, 58}, {163, 122}, {303, 210}, {531, 52}, {601, 52}};
  const Box campaignBoxes[] = {{88, 58}, {163, 122}, {303, 210}, {531, 122}};
  const Box* boxes = campaigns ? campaignBoxes : scenarioBoxes;
  const int count = campaigns ? 4 : 5;
  for (int line = 0; line < 12; ++line) {
    const int y = line == 0 ? 11 : 53 + 50 * (line - 1);
    for (int i = 0; i < count; ++i) sunkenBox(cr, boxes[i].x, y, boxes[i].width, 26);
  }
  return canvas;
}

void writeHighScoreArt(Kit&) {
  Canvas dialog = panelCanvas("HighName.pcx", 232, 212, 0.10f);
  sunkenBox(dialog.cr(), 18, 105, 199, 23);
  addCanvasPicture8("HighName.pcx", dialog);
  addCanvasPicture8("hiscore.pcx", listBackground("hiscore.pcx", false, 0.58f));
  addCanvasPicture8("hiscore2.pcx", listBackground("hiscore2.pcx", true, 0.08f));
}
DATAKIT_STEP(112, writeHighScoreArt);

}  // namespace
}  // namespace datakit

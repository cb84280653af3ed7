// The pictures: the default 8- and 24-bit picture entries of the bitmap
// archive, the credits picture (a real PCX file in data/video/) and the
// window icon.
#include "game/resources/picture_entry.h"
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/image_files.h"
#include "tools/datakit/lod_archives.h"
#include "tools/datakit/placeholder_art.h"

namespace datakit {

namespace {

// A panel that tiles without seams: a quarter of it mirrored into the
// other three.
Canvas seamlessTile(const std::string& name, int size, float hue) {
  Canvas quarter = panelCanvas(name, size / 2, size / 2, hue, false);
  Canvas tile(size, size);
  cairo_t* cr = tile.cr();
  for (int corner = 0; corner < 4; ++corner) {
    cairo_save(cr);
    const bool right = corner & 1, lower = corner & 2;
    cairo_translate(cr, right ? size : 0, lower ? size : 0);
    cairo_scale(cr, right ? -1 : 1, lower ? -1 : 1);
    cairo_set_source_surface(cr, quarter.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  return tile;
}

void addPicture24(const std::string& name, int width, int height, float hue) {
  addCanvasPicture24(name, panelCanvas(name, width, height, hue));
}

// The frame drawn over the current hero's portrait: a gold rim, clear
// inside, so that the portrait shows through.
Canvas selectionRim(int width, int height) {
  Canvas canvas(width, height);
  cairo_rectangle(canvas.cr(), 1, 1, width - 2, height - 2);
  strokeWith(canvas.cr(), rgbOf(0xF0D040), 2);
  return canvas;
}

// The quick views' backgrounds: dark, so that their yellow and white
// words read on them.
Canvas quickViewBackground(int width, int height, uint32_t seed) {
  Canvas canvas(width, height);
  drawPanelRect(canvas, 0, 0, width, height, Material::Leather, rgbOf(0x3A2C20), seed, 3);
  return canvas;
}

void writePictures(Kit& kit) {
  // What a missing picture is replaced with.
  addPicture8("default.pcx", 200, 100, 0.58f);
  addPicture24("dfault24.pcx", 200, 100, 0.08f);
  // The dialog background tile and the box behind the requester's buttons.
  addCanvasPicture8("diboxbck.pcx", seamlessTile("diboxbck.pcx", 256, 0.12f));
  addPicture8("Box64x30.pcx", 66, 32, 0.45f);
  // The shield over the adventure map's view while a computer player moves.
  addPicture8("aishield.pcx", 592, 544, 0.62f);
  // The screen behind the load bar, and the backgrounds of the quick views
  // and of the creature stack pop-up.
  addPicture8("loadbar.pcx", 800, 600, 0.30f);
  addCanvasPicture8("heroqvbk.pcx", quickViewBackground(192, 196, 11));
  // The adventure window's roll-over line and its empty and selected hero
  // portraits.
  addPicture8("AdRollvr.pcx", 592, 18, 0.08f);
  addPicture8("hpsxxx.pcx", 48, 32, 0.66f);
  addCanvasPicture8("hpsyyy.pcx", selectionRim(48, 32), true);
  addCanvasPicture8("townqvbk.pcx", quickViewBackground(192, 196, 12));
  addPicture8("CrStkPu.pcx", 298, 311, 0.35f);

  // The menus: the game-type captions, the selection window's two
  // backgrounds, its right-hand panel and its list panel.
  addPicture24("newgame.pcx", 300, 48, 0.15f);
  addPicture24("loadgame.pcx", 300, 48, 0.55f);
  addPicture24("gamselb0.pcx", 800, 600, 0.40f);
  addPicture24("gamselb1.pcx", 800, 600, 0.45f);
  addPicture8("GSelPop1.pcx", 370, 585, 0.10f);
  // The list panel reaches under the right-hand panel; that part is
  // transparent, so that drawing the list alone leaves the details as they are.
  addShapedPicture8("SCSelBck.pcx", 445, 585, 0.65f, [](int x, int) { return x < 357; });
  // The set-up panel: its background, a row picture per colour, the random
  // town and hero, no hero, and the pop-ups' random town and hero.
  // Its right part is transparent: the scenario information draws it over
  // the right-hand panel, which starts 393 pixels in (as the set-up panel
  // of the selection window meets its right-hand panel).
  addShapedPicture8("AdvOptBk.pcx", 557, 585, 0.20f, [](int x, int) { return x < 393; });
  const char* const letters = "rbygopts";
  for (int colour = 0; colour < 8; ++colour) {
    addPicture8(std::string("adop") + letters[colour] + "pnl.pcx", 338, 50, 0.125f * static_cast<float>(colour));
  }
  addPicture8("hpsrand.pcx", 48, 32, 0.30f);
  addPicture8("hpsrand6.pcx", 48, 32, 0.90f);
  addPicture8("hpsrand0.pcx", 48, 32, 0.50f);
  addPicture8("hpsrand1.pcx", 48, 32, 0.70f);
  // The hot-seat dialog.
  // The hot-seat dialog, with a sunken bar under each of its eight name
  // fields.
  {
    Canvas dialog = panelCanvas("muhotsea.pcx", 363, 407, 0.58f);
    cairo_t* cr = dialog.cr();
    for (int i = 0; i < 8; ++i) {
      const double top = 82 + 30 * i;
      cairo_rectangle(cr, 59, top, 281, 18);
      cairo_set_source_rgb(cr, 0.16, 0.13, 0.10);
      cairo_fill(cr);
      cairo_set_line_width(cr, 1);
      cairo_set_source_rgb(cr, 0.05, 0.04, 0.03);
      cairo_move_to(cr, 59.5, top + 17.5);
      cairo_line_to(cr, 59.5, top + 0.5);
      cairo_line_to(cr, 339.5, top + 0.5);
      cairo_stroke(cr);
      cairo_set_source_rgb(cr, 0.78, 0.72, 0.60);
      cairo_move_to(cr, 339.5, top + 1.5);
      cairo_line_to(cr, 339.5, top + 17.5);
      cairo_line_to(cr, 60.5, top + 17.5);
      cairo_stroke(cr);
    }
    addCanvasPicture8("muhotsea.pcx", dialog);
  }
  // The strip under the save-name field.
  addPicture8("gsstrip.pcx", 363, 65, 0.35f);
  // The lobby's chat panel: the frame of the two name lists, the input
  // line and the track beside the chat text.
  addPicture8("CHATPLUG.pcx", 340, 114, 0.12f);
  addPicture8("ircentry.pcx", 331, 18, 0.05f);
  addPicture8("selslide.pcx", 19, 167, 0.15f);

  IndexedPicture credits = placeholder8("credits.pcx", 800, 600, 0.75f);
  kit.write("valdremoor/data/video/credits.pcx", encodePcx8(800, 600, credits.pixels, credits.palette));
  // The frame around the intro video.
  IndexedPicture rim = placeholder8("IntroRim.pcx", 800, 600, 0.12f);
  kit.write("valdremoor/data/video/IntroRim.pcx", encodePcx8(800, 600, rim.pixels, rim.palette));

  kit.write("valdremoor/icon.bmp", encodeBmp24(32, 32, placeholder24("V", 32, 32, 0.33f)));
}
DATAKIT_STEP(110, writePictures);

}  // namespace
}  // namespace datakit

// The art of the tavern, the thieves guild and the university beside their
// backgrounds: the tavern's description panel, status bar and selection
// frame; the guild's rank strips and the players' banners; the
// university's purchase page, its building and the skill states' plates
// (0 known, 1 learnable, 2 not learnable).
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/icons.h"
#include "tools/datakit/placeholder_art.h"
#include "tools/datakit/sprites.h"

#include "game/resources/sprite.h"

namespace datakit {
namespace {

constexpr const char* kBanners[8] = {"PRRed.pcx",    "PRBlue.pcx",   "PRTan.pcx",  "PRGreen.pcx",
                                     "PROrange.pcx", "PRPurple.pcx", "PRTeal.pcx", "PRRose.pcx"};

Canvas selectionFrame(int width, int height) {
  Canvas canvas(width, height);
  cairo_rectangle(canvas.cr(), 1.5, 1.5, width - 3, height - 3);
  cairo_set_source_rgb(canvas.cr(), 0.94, 0.82, 0.25);
  cairo_set_line_width(canvas.cr(), 3);
  cairo_stroke(canvas.cr());
  return canvas;
}

// A banner hanging from its pole in the player's colour, cut to a point.
Canvas banner(int player) {
  Canvas canvas(62, 109);
  cairo_t* cr = canvas.cr();
  const Rgb colour = rgbOf(PlayerColourHex(player));
  cairo_rectangle(cr, 4, 2, 54, 4);
  cairo_set_source_rgb(cr, 0.45, 0.32, 0.18);
  cairo_fill(cr);
  cairo_move_to(cr, 8, 6);
  cairo_line_to(cr, 54, 6);
  cairo_line_to(cr, 54, 104);
  cairo_line_to(cr, 31, 90);
  cairo_line_to(cr, 8, 104);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.12, 0.09, 0.05);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  return canvas;
}

void addTavernGuildUniversityArt(Kit&) {
  addPicture8("TPTavDes.pcx", 234, 36, 0.10f);
  addPicture8("TPTavRol.pcx", 381, 19, 0.12f);
  addCanvasPicture8("TPTavSel.pcx", selectionFrame(62, 68), true);
  // The rank columns' strips, darker and lighter by turns.
  addPaintedSprite("PRStrips.def", kSpriteInterface, 66, 540, 1, {7}, [](Canvas& canvas, int, int frame) {
    const uint32_t tint = frame % 2 == 0 ? 0x3A2E22 : 0x4A3C2C;
    drawPanelRect(canvas, 1, 0, 64, 540, Material::Wood, rgbOf(tint), 40 + static_cast<uint32_t>(frame), 1);
  });
  for (int player = 0; player < 8; ++player) addCanvasPicture8(kBanners[player], banner(player), true);
  addPicture8("univers2.pcx", 465, 388, 0.33f);
  addPicture8("univbldg.pcx", 114, 80, 0.16f);
  addPaintedSprite("Univcolr.def", kSpriteInterface, 100, 18, 1, {3}, [](Canvas& canvas, int, int frame) {
    constexpr uint32_t kStates[3] = {0x2F4F8F, 0x2F7F3A, 0x8F2F2A};
    drawPanelRect(canvas, 0, 0, 100, 18, Material::Metal, rgbOf(kStates[frame % 3]), 50 + static_cast<uint32_t>(frame),
                  1);
  });
}
DATAKIT_STEP(137, addTavernGuildUniversityArt);

}  // namespace
}  // namespace datakit

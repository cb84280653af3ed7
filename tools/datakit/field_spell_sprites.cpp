// The pictures of the features the field spells lay: a patch of quicksand
// and a buried mine (one hex, painted flat with the ground), the two force
// fields (a shimmering pane over two or three hexes rising up the field)
// and a fire wall's burning piece. Each picture's bottom meets its anchor
// hex's bottom: it stands one row (42 pixels) higher for every row above
// the kind's lowest anchor row.
#include "game/resources/sprite.h"
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/sprites.h"

#include <cmath>
#include <numbers>

namespace datakit {
namespace {

constexpr int kHexWidth = 44;
constexpr int kHexHeight = 52;
constexpr int kRowHeight = 42;
constexpr int kFrames = 4;

void paintQuicksand(Canvas& canvas, int frame) {
  cairo_t* cr = canvas.cr();
  const double cx = kHexWidth / 2.0, cy = kHexHeight / 2.0;
  for (int ring = 4; ring >= 1; --ring) {
    ellipse(cr, cx, cy, 4.5 * ring, 3.4 * ring);
    setColour(cr, mix(rgbOf(0xD8B878), rgbOf(0x8A6A38), (ring + frame) % 4 / 3.0), 0.85);
    cairo_fill(cr);
  }
}

void paintMine(Canvas& canvas, int frame) {
  cairo_t* cr = canvas.cr();
  const double cx = kHexWidth / 2.0, cy = kHexHeight / 2.0 + 4;
  ellipse(cr, cx, cy, 13, 7);
  setColour(cr, rgbOf(0x5A4A3A));
  cairo_fill(cr);
  ellipse(cr, cx, cy - 3, 8, 5);
  setColour(cr, rgbOf(0x303030));
  cairo_fill(cr);
  ellipse(cr, cx, cy - 7, 2, 2);
  setColour(cr, frame % 2 ? rgbOf(0xFF4020) : rgbOf(0x902010));
  cairo_fill(cr);
}

// A pane leaning up the rows: its foot on the anchor hex, its top on the
// highest cell.
void paintForceField(Canvas& canvas, int rows, int frame) {
  cairo_t* cr = canvas.cr();
  const int height = kHexHeight + kRowHeight * rows;
  polygon(cr, {8, height - 8.0, 28, height - 4.0, kHexWidth + 14.0 * rows, 10, kHexWidth - 6.0 + 14.0 * rows, 4});
  setColour(cr, frame % 2 ? rgbOf(0x78C0FF) : rgbOf(0x68B0F0));
  cairo_fill(cr);
  for (int line = 1; line <= 3; ++line) {
    const double t = line / 4.0 + 0.05 * frame;
    cairo_move_to(cr, 8 + 20 * t, height - 8 + 4 * t);
    cairo_line_to(cr, kHexWidth + 14.0 * rows - 20 * (1 - t), 10 - 6 * t);
    setColour(cr, rgbOf(0xE0F4FF));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
}

void paintFire(Canvas& canvas, int frame) {
  cairo_t* cr = canvas.cr();
  ArtRandom random(static_cast<uint32_t>(61 + frame));
  const int height = kHexHeight + 2 * kRowHeight;
  for (int tongue = 0; tongue < 6; ++tongue) {
    const double x = 8 + 5.5 * tongue + random.range(-2, 2);
    const double top = height - 60 - random.range(0, 30);
    polygon(cr, {x - 6, height - 10.0, x + 6, height - 10.0, x + random.range(-3, 3), top});
    setColour(cr, mix(rgbOf(0xFFE060), rgbOf(0xE04010), random.unit()), 0.9);
    cairo_fill(cr);
  }
}

void addFieldSpellSprites(Kit&) {
  addPaintedSprite("C17SPE1.DEF", kSpriteSprite, kHexWidth, kHexHeight, 1, {kFrames},
                   [](Canvas& canvas, int, int frame) { paintQuicksand(canvas, frame); });
  addPaintedSprite("C09spF1.def", kSpriteSprite, kHexWidth, kHexHeight, 1, {kFrames},
                   [](Canvas& canvas, int, int frame) { paintMine(canvas, frame); });
  addPaintedSprite("C15spE1.def", kSpriteSprite, kHexWidth + 22, kHexHeight + 2 * kRowHeight, 1, {kFrames},
                   [](Canvas& canvas, int, int frame) { paintForceField(canvas, 2, frame); });
  addPaintedSprite("C15spE10.def", kSpriteSprite, kHexWidth + 44, kHexHeight + 3 * kRowHeight, 1, {kFrames},
                   [](Canvas& canvas, int, int frame) { paintForceField(canvas, 3, frame); });
  addPaintedSprite("C07spF61.def", kSpriteSprite, kHexWidth, kHexHeight + 2 * kRowHeight, 1, {kFrames},
                   [](Canvas& canvas, int, int frame) { paintFire(canvas, frame); });
}
DATAKIT_STEP(134, addFieldSpellSprites);

}  // namespace
}  // namespace datakit

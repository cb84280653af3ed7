// The missiles of the two spells that fly from the hero's hand: the magic
// bolt, a violet orb with a fading tail, and the ice ray, a pale shard
// with a trail of frost. Each comes as five sprites, one per angle of
// flight (0, -16, -34, -56 and -83 degrees), of four flickering frames.
#include "game/resources/sprite.h"
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/sprites.h"

#include <cmath>
#include <numbers>
#include <string>

namespace datakit {
namespace {

constexpr int kAngles = 5;
constexpr double kAngleDegrees[kAngles] = {0, -16, -34, -56, -83};
constexpr int kFrames = 4;
constexpr int kSize = 48;

void paintBolt(Canvas& canvas, int sprite, int frame, bool ice) {
  cairo_t* cr = canvas.cr();
  cairo_save(cr);
  cairo_translate(cr, kSize / 2.0, kSize / 2.0);
  // Screen y grows downwards: a flight going down turns clockwise.
  cairo_rotate(cr, -kAngleDegrees[sprite] * std::numbers::pi / 180);
  const double flicker = 1.0 + 0.12 * ((frame % 2) ? 1 : -1);
  const Rgb core = ice ? rgbOf(0xF0FCFF) : rgbOf(0xF8E0FF);
  const Rgb glow = ice ? rgbOf(0x70C8F8) : rgbOf(0xA040E0);
  for (int tail = 4; tail >= 1; --tail) {
    ellipse(cr, -5.0 * tail, 0, 4.5 - 0.6 * tail, 3.0 - 0.4 * tail);
    setColour(cr, glow, 0.25 + 0.12 * (4 - tail));
    cairo_fill(cr);
  }
  if (ice) {
    polygon(cr, {14 * flicker, 0, 2, -5, -6, 0, 2, 5});
    setColour(cr, glow);
    cairo_fill(cr);
    polygon(cr, {10 * flicker, 0, 2, -2.5, -3, 0, 2, 2.5});
  } else {
    ellipse(cr, 2, 0, 8 * flicker, 6 * flicker);
    setColour(cr, glow);
    cairo_fill(cr);
    ellipse(cr, 3, 0, 4 * flicker, 3 * flicker);
  }
  setColour(cr, core);
  cairo_fill(cr);
  cairo_restore(cr);
}

void addSpellMissileSprites(Kit&) {
  for (int sprite = 0; sprite < kAngles; ++sprite) {
    for (const bool ice : {false, true}) {
      const std::string name = (ice ? "c08spw" : "c20spx") + std::to_string(sprite) + ".def";
      addPaintedSprite(name, kSpriteSprite, kSize, kSize, 1, {kFrames},
                       [sprite, ice](Canvas& canvas, int, int frame) { paintBolt(canvas, sprite, frame, ice); });
    }
  }
}
DATAKIT_STEP(134, addSpellMissileSprites);

}  // namespace
}  // namespace datakit

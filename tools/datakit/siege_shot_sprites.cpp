// The pictures of a shot at a siege's works: the explosion of a boulder
// that hits (eight frames, a flash of fire and stone chips growing and
// fading) and the dust of one that misses (five frames).
#include "game/resources/sprite.h"
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/sprites.h"

#include <cmath>
#include <numbers>

namespace datakit {
namespace {

constexpr int kExplosionFrames = 8;
constexpr int kDustFrames = 5;
constexpr int kSize = 80;

void paintExplosion(Canvas& canvas, int frame) {
  cairo_t* cr = canvas.cr();
  ArtRandom random(41);
  const double t = (frame + 1.0) / kExplosionFrames;
  const double fade = frame < kExplosionFrames / 2 ? 1.0 : 1.0 - (t - 0.5) * 1.6;
  ellipse(cr, kSize / 2, kSize / 2, 8 + 26 * t, 6 + 20 * t);
  setColour(cr, mix(rgbOf(0xFFF0A0), rgbOf(0xC04010), t), fade);
  cairo_fill(cr);
  ellipse(cr, kSize / 2, kSize / 2, 4 + 12 * t, 3 + 9 * t);
  setColour(cr, rgbOf(0xFFFFE0), fade);
  cairo_fill(cr);
  for (int chip = 0; chip < 14; ++chip) {
    const double a = random.range(0, 2 * std::numbers::pi), r = random.range(10, 36) * t;
    cairo_rectangle(cr, kSize / 2 + r * std::cos(a) - 2, kSize / 2 + r * std::sin(a) - 2, 4, 4);
    setColour(cr, mix(rgbOf(0x7A6A58), rgbOf(0x4A4038), random.unit()));
    cairo_fill(cr);
  }
}

void paintDust(Canvas& canvas, int frame) {
  cairo_t* cr = canvas.cr();
  ArtRandom random(43);
  const double t = (frame + 1.0) / kDustFrames;
  for (int puff = 0; puff < 7; ++puff) {
    const double x = kSize / 2 + random.range(-18, 18) * t, y = kSize / 2 + random.range(-10, 10) * t;
    ellipse(cr, x, y, 6 + 8 * t, 4 + 6 * t);
    setColour(cr, mix(rgbOf(0xB8A888), rgbOf(0x8A7A60), random.unit()), 1.0 - 0.5 * t);
    cairo_fill(cr);
  }
}

void addSiegeShotSprites(Kit&) {
  addPaintedSprite("SGEXPL.DEF", kSpriteSprite, kSize, kSize, 1, {kExplosionFrames},
                   [](Canvas& canvas, int, int frame) { paintExplosion(canvas, frame); });
  addPaintedSprite("CSGRCK.DEF", kSpriteSprite, kSize, kSize, 1, {kDustFrames},
                   [](Canvas& canvas, int, int frame) { paintDust(canvas, frame); });
}
DATAKIT_STEP(134, addSiegeShotSprites);

}  // namespace
}  // namespace datakit

// The battle pop-ups' morale and luck icons, "imrls.def" and "ilcks.def":
// frames 0-6 for the values -3 to +3, a row of small signs, dark and red
// below zero, a plain dash at zero, bright above.
#include "game/resources/sprite.h"
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/icons.h"
#include "tools/datakit/sprites.h"

#include <cstdlib>

namespace datakit {
namespace {

constexpr int kWidth = 22;
constexpr int kHeight = 12;
constexpr int kValues = 7;

void paintValue(Canvas& canvas, int frame, Icon sign, uint32_t good) {
  const int value = frame - 3;
  if (value == 0) {
    cairo_rectangle(canvas.cr(), 6, 5, 10, 2);
    setColour(canvas.cr(), rgbOf(0xC0C0C0));
    cairo_fill(canvas.cr());
    return;
  }
  const int signs = std::abs(value);
  const double step = static_cast<double>(kWidth) / signs;
  for (int i = 0; i < signs; ++i) {
    drawIcon(canvas, value > 0 ? sign : Icon::Minus, step * (i + 0.5), kHeight / 2.0, kHeight - 2,
             rgbOf(value > 0 ? good : 0xD04030));
  }
}

void addCombatInfoArt(Kit&) {
  addPaintedSprite("imrls.def", kSpriteInterface, kWidth, kHeight, 1, {kValues},
                   [](Canvas& canvas, int, int frame) { paintValue(canvas, frame, Icon::Flag, 0xF0D060); });
  addPaintedSprite("ilcks.def", kSpriteInterface, kWidth, kHeight, 1, {kValues},
                   [](Canvas& canvas, int, int frame) { paintValue(canvas, frame, Icon::Star, 0x80E060); });
}
DATAKIT_STEP(130, addCombatInfoArt);

}  // namespace
}  // namespace datakit

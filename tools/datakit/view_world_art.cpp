// The view world's art: the right-hand panel "VWorld.pcx" and the legend
// symbols "VWsymbol.def", nine sets of 19 (the eight player colours, then
// the neutral grey): 0 town, 1 hero, 2 artifact, 3 and 4 for the legend
// alone, 5-11 the seven mines, 12-18 the seven resources. Each symbol is a
// small mark centred in its 32 x 32 frame, the rest transparent.
#include "game/resources/sprite.h"
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/icons.h"
#include "tools/datakit/placeholder_art.h"
#include "tools/datakit/sprites.h"

namespace datakit {
namespace {

constexpr int kSide = 32;
constexpr int kSetSize = 19;
constexpr int kSets = 9;
constexpr uint32_t kNeutral = 0xA0A0A0;
// The resources' own tints, marked in the middle of mine and resource
// symbols so that the seven can be told apart.
constexpr uint32_t kResourceTints[7] = {0x8B5A2B, 0xC0C0D0, 0x7A7A7A, 0xE0C040, 0xD04040, 0x60C0E0, 0xFFD700};

void paintSymbol(Canvas& canvas, int frame) {
  const int set = frame / kSetSize, symbol = frame % kSetSize;
  const Rgb ink = rgbOf(set < 8 ? PlayerColourHex(set) : kNeutral);
  cairo_t* cr = canvas.cr();
  const double c = kSide / 2.0;
  static constexpr Icon kFirst[5] = {Icon::Castle, Icon::Flag, Icon::Star, Icon::Eye, Icon::Question};
  if (symbol < 5) {
    drawIcon(canvas, kFirst[symbol], c, c, 11, ink);
    return;
  }
  const int resource = symbol < 12 ? symbol - 5 : symbol - 12;
  if (symbol < 12) {
    // A mine: a square in the set's colour with the resource's tint inside.
    cairo_rectangle(cr, c - 5, c - 5, 10, 10);
  } else {
    // A resource: a diamond.
    polygon(cr, {c, c - 6, c + 6, c, c, c + 6, c - 6, c});
  }
  setColour(cr, ink);
  cairo_fill(cr);
  ellipse(cr, c, c, 2.5, 2.5);
  setColour(cr, rgbOf(kResourceTints[resource]));
  cairo_fill(cr);
}

void writeViewWorldArt(Kit&) {
  addPicture8("VWorld.pcx", 190, 381, 0.58f);
  addPaintedSprite("VWsymbol.def", kSpriteInterface, kSide, kSide, 1, {kSets * kSetSize},
                   [](Canvas& canvas, int, int frame) { paintSymbol(canvas, frame); });
}
DATAKIT_STEP(111, writeViewWorldArt);

}  // namespace
}  // namespace datakit

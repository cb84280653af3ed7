// The kingdom overview's art: the background, title bar and strip
// background; the row frames "OVSlot.def" (0-3 empty rows, 4 and 5 a hero
// row with worn artifacts or the backpack, 6 a town row); the strip's site
// pictures "FlagPort.def" (0-55 dwellings, then special mine, garrison,
// guarded garrison, random mine, other dwelling, shipyard); the mine
// pictures "OvMines.def"; and its buttons: "OvButn1.def" (heroes tab 0-2,
// exit 3-4), "OvButn3.def" (the plate of the view buttons, captioned by
// the program), "OvButn4.def" (strip first, last, up, down in pairs) and
// "OvButn6.def" (towns tab).
#include "game/resources/sprite.h"
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/icons.h"
#include "tools/datakit/placeholder_art.h"
#include "tools/datakit/sprites.h"

#include <string>

namespace datakit {
namespace {

constexpr uint32_t kResourceTints[7] = {0x8B5A2B, 0xC0C0D0, 0x7A7A7A, 0xE0C040, 0xD04040, 0x60C0E0, 0xFFD700};

// A row's plate: dark leather under a hero's or a town's row, so that
// their white and yellow words read; stone for an empty row.
void paintSlot(Canvas& canvas, int frame) {
  const bool empty = frame < 4;
  drawPanel(canvas, empty ? Material::Stone : Material::Leather, rgbOf(empty ? 0x505060 : 0x46342A),
            static_cast<uint32_t>(300 + frame), 3.0);
}

void paintSite(Canvas& canvas, int frame) {
  drawPanel(canvas, Material::Wood, rgbOf(0x6B4A2A), static_cast<uint32_t>(400 + frame), 2.0);
  if (frame < 56) {
    drawIcon(canvas, Icon::Tent, 25, 20, 26, rgbOf(0xE0D0A0));
    drawCaption(canvas, std::to_string(frame), 0, 34, 50, 14);
    return;
  }
  static constexpr Icon kSites[6] = {Icon::Anvil, Icon::Shield, Icon::Sword, Icon::Question, Icon::Tent, Icon::Wave};
  drawIcon(canvas, kSites[frame - 56], 25, 25, 30, rgbOf(0xE0D0A0));
}

void paintMine(Canvas& canvas, int frame) {
  drawPanel(canvas, Material::Stone, rgbOf(0x404048), static_cast<uint32_t>(500 + frame), 2.0);
  cairo_t* cr = canvas.cr();
  polygon(cr, {34, 8, 50, 28, 34, 44, 18, 28});
  setColour(cr, rgbOf(kResourceTints[frame]));
  cairo_fill(cr);
}

void paintPlate(Canvas& canvas, int state, Icon icon, uint32_t seed) {
  drawPlate(canvas, 0, 0, canvas.width(), canvas.height(), PlateLook{}, state, seed);
  const double side = std::min(canvas.width(), canvas.height()) - 6;
  drawIcon(canvas, icon, canvas.width() / 2.0, canvas.height() / 2.0, side, stateInk(rgbOf(0xF0E0B0), state));
}

void writeOverviewArt(Kit&) {
  addPicture8("OvCast.pcx", 800, 600, 0.08f);
  addPicture8("OvTitle.pcx", 702, 20, 0.10f);
  addPicture8("FlagBack.pcx", 66, 398, 0.12f);
  addPaintedSprite("OVSlot.def", kSpriteInterface, 701, 113, 1, {7},
                   [](Canvas& canvas, int, int frame) { paintSlot(canvas, frame); });
  addPaintedSprite("FlagPort.def", kSpriteInterface, 50, 50, 1, {62},
                   [](Canvas& canvas, int, int frame) { paintSite(canvas, frame); });
  addPaintedSprite("OvMines.def", kSpriteInterface, 68, 54, 1, {7},
                   [](Canvas& canvas, int, int frame) { paintMine(canvas, frame); });
  addPaintedSprite("OvButn1.def", kSpriteInterface, 48, 32, 1, {5}, [](Canvas& canvas, int, int frame) {
    if (frame < 3) {
      paintPlate(canvas, frame, Icon::Helm, 601);
    } else {
      paintPlate(canvas, frame - 3, Icon::Check, 602);
    }
  });
  addPaintedSprite("OvButn3.def", kSpriteInterface, 108, 16, 1, {4}, [](Canvas& canvas, int, int frame) {
    drawPlate(canvas, 0, 0, canvas.width(), canvas.height(), PlateLook{}, frame, 603);
  });
  addPaintedSprite("OvButn4.def", kSpriteInterface, 61, 18, 1, {8}, [](Canvas& canvas, int, int frame) {
    static constexpr Icon kArrows[4] = {Icon::ArrowUp, Icon::ArrowDown, Icon::ArrowUp, Icon::ArrowDown};
    paintPlate(canvas, frame % 2, kArrows[frame / 2], static_cast<uint32_t>(610 + frame / 2));
  });
  addPaintedSprite("OvButn6.def", kSpriteInterface, 48, 32, 1, {3},
                   [](Canvas& canvas, int, int frame) { paintPlate(canvas, frame, Icon::Castle, 604); });
}
DATAKIT_STEP(130, writeOverviewArt);

}  // namespace
}  // namespace datakit

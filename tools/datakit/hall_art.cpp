// The town hall's and the castle's art: the slot bars and check marks, the
// castle's two backgrounds with their panels, its stat icon strip and the creature
// backgrounds of each town type.
#include "game/resources/sprite.h"
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/canvas.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/icons.h"
#include "tools/datakit/placeholder_art.h"
#include "tools/datakit/sprites.h"

namespace datakit {
namespace {

constexpr uint32_t kTypeColours[8] = {0x4A78C0, 0x3C9A48, 0xB0B8C8, 0xB03020,
                                      0x505060, 0x703C90, 0xA07838, 0x607830};

void fill(Canvas& canvas, double x, double y, double w, double h, uint32_t colour) {
  cairo_rectangle(canvas.cr(), x, y, w, h);
  setColour(canvas.cr(), rgbOf(colour));
  cairo_fill(canvas.cr());
}

// Bars: built (green), can buy (gold), not yet (red), never (grey).
void paintBar(Canvas& canvas, int frame) {
  constexpr uint32_t kBars[4] = {0x2E7D32, 0xC8A030, 0x9A2E24, 0x5A5A5A};
  fill(canvas, 0, 0, 150, 17, kBars[frame]);
  fill(canvas, 0, 0, 150, 2, 0xE0D8B0);
}

// Checks: built (a tick), not yet (a cross), no resources (a coin).
void paintCheck(Canvas& canvas, int frame) {
  constexpr Icon kIcons[3] = {Icon::Check, Icon::Cross, Icon::Coin};
  constexpr uint32_t kInk[3] = {0x60E060, 0xE04030, 0xF0D060};
  fill(canvas, 1, 1, 14, 14, 0x201810);
  drawIcon(canvas, kIcons[frame], 8, 8, 12, rgbOf(kInk[frame]));
}

void addHallArt(Kit&) {
  addPaintedSprite("TPTHBar.def", kSpriteInterface, 150, 17, 1, {4},
                   [](Canvas& canvas, int, int frame) { paintBar(canvas, frame); });
  addPaintedSprite("TPTHChk.def", kSpriteInterface, 16, 16, 1, {3},
                   [](Canvas& canvas, int, int frame) { paintCheck(canvas, frame); });
  // The castle: the panels' places, seven (the last centred) or eight.
  for (int panels : {7, 8}) {
    Canvas canvas(800, 600);
    fill(canvas, 0, 0, 800, 600, 0x3A2A1A);
    for (int p = 0; p < panels; ++p) {
      const int x = panels == 7 && p == 6 ? 206 : 10 + 394 * (p % 2);
      const int y = 22 + 133 * (p / 2);
      fill(canvas, x, y, 386, 126, 0x5A4028);
      fill(canvas, x + 4, y + 21, 150, 70, 0x2A2018);
    }
    fill(canvas, 3, 555, 741, 18, 0x201810);
    addCanvasPicture8(panels == 7 ? "TPCastl7.pcx" : "TPCastl8.pcx", canvas);
  }
  // The stat icons in the rows' order: attack, defence, damage, health,
  // speed, growth.
  {
    Canvas canvas(23, 121);
    fill(canvas, 0, 0, 23, 121, 0x2A2018);
    constexpr Icon kRows[6] = {Icon::Sword, Icon::Shield, Icon::Skull, Icon::Plus, Icon::Horse, Icon::People};
    constexpr int kRowY[6] = {4, 24, 45, 65, 86, 106};
    for (int row = 0; row < 6; ++row) drawIcon(canvas, kRows[row], 11.5, kRowY[row] + 8, 15, rgbOf(0xF0E0B0));
    addCanvasPicture8("TPCaInfo.pcx", canvas);
  }
  const char* const backgrounds[9] = {"TPCasNeu.pcx", "TPCasCas.pcx", "TPCasRam.pcx", "TPCasTow.pcx", "TPCasInf.pcx",
                                      "TPCasNec.pcx", "TPCasDun.pcx", "TPCasStr.pcx", "TPCasFor.pcx"};
  for (int index = 0; index < 9; ++index) {
    Canvas canvas(100, 120);
    fill(canvas, 0, 0, 100, 120, index == 0 ? 0x505050 : kTypeColours[index - 1]);
    fill(canvas, 0, 80, 100, 40, 0x3A2A1A);
    addCanvasPicture8(backgrounds[index], canvas);
  }
}
DATAKIT_STEP(136, addHallArt);

}  // namespace
}  // namespace datakit

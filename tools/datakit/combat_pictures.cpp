// The battlefield's pictures: a landscape for every terrain, ground and
// siege (no caption: the battle shows what it is), the hex grid and its
// shadow, the box behind stack counts, and the combat window's panels and
// the results window's background.
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/figures.h"
#include "tools/datakit/placeholder_art.h"
#include "tools/datakit/structures.h"

#include <cmath>
#include <string>

namespace datakit {
namespace {

// The combat view above the window's panel.
constexpr int kBackgroundWidth = 800;
// Together with the 44 rows of cbar.pcx below, 556 makes a total of 600, so a change here has to
// be matched in the panels' height.
constexpr int kBackgroundHeight = 556;

// One row of the table below, holding what battlefield() needs to paint a picture: the name it is
// stored under, four 0xRRGGBB colours, the shapes along the horizon and the town to show, if any.
// The name also seeds the random scatter, so renaming a row rearranges its patches and scenery.
struct Battlefield {
  const char* name;
  uint32_t skyTop;
  uint32_t skyBottom;
  uint32_t ground;   // the field
  uint32_t ground2;  // its darker patches
  // Each value needs its own case in scenery(), which does the drawing.
  enum { None, Trees, DeadTrees, Mountains, Rocks, Water, Deck, Cave } scenery;
  // Zero is a real type, handed on to drawCastle(), so "no siege" has to be negative.
  int siegeType;  // -1: not a siege
};

// Rows may share colours: SgCsBack.pcx has those of CmBkGrTr.pcx but no trees. Each row is painted
// by itself, so their order does not affect the pictures.
const Battlefield kBattlefields[] = {
    {"CmBkMag.pcx", 0x402060, 0xC080E0, 0x6A5A8A, 0x4A3A6A, Battlefield::Rocks, -1},
    {"CmBkCur.pcx", 0x202020, 0x6A6A5A, 0x4A4A3A, 0x2A2A20, Battlefield::DeadTrees, -1},
    {"CmBkBoat.pcx", 0x5A8AD0, 0xD0E8F8, 0x2A5A9A, 0x1A4A7A, Battlefield::Water, -1},
    {"CmBkDeck.pcx", 0x5A8AD0, 0xD0E8F8, 0x8A6A40, 0x6A4A28, Battlefield::Deck, -1},
    {"CmBkBch.pcx", 0x5A9AE0, 0xE0F0F8, 0xD8C890, 0xB8A870, Battlefield::Water, -1},
    {"CmBkDrDd.pcx", 0x7A8AA0, 0xD8D0C0, 0x7A5A38, 0x5A3E24, Battlefield::DeadTrees, -1},
    {"CmBkDrMt.pcx", 0x6A90C8, 0xE0E8F0, 0x7A5A38, 0x5A3E24, Battlefield::Mountains, -1},
    {"CmBkDrTr.pcx", 0x6A90C8, 0xE0E8F0, 0x7A5A38, 0x5A3E24, Battlefield::Trees, -1},
    {"CmBkDes.pcx", 0xC0A070, 0xF8E8C0, 0xD8B870, 0xC09850, Battlefield::Rocks, -1},
    {"CmBkGrTr.pcx", 0x5A90D8, 0xE0F0F8, 0x4A8A34, 0x3A6A28, Battlefield::Trees, -1},
    {"CmBkGrMt.pcx", 0x5A90D8, 0xE0F0F8, 0x4A8A34, 0x3A6A28, Battlefield::Mountains, -1},
    {"CmBkSnTr.pcx", 0x8AA0C0, 0xF0F4F8, 0xE8EEF4, 0xC0CCD8, Battlefield::Trees, -1},
    {"CmBkSnMt.pcx", 0x8AA0C0, 0xF0F4F8, 0xE8EEF4, 0xC0CCD8, Battlefield::Mountains, -1},
    {"CmBkSwmp.pcx", 0x4A6A5A, 0xB0C0A0, 0x3A5A3A, 0x2A4A3A, Battlefield::DeadTrees, -1},
    {"CmBkRgh.pcx", 0x7A90B0, 0xE0D8C8, 0x9A8060, 0x7A6444, Battlefield::Rocks, -1},
    {"CmBkSub.pcx", 0x100C08, 0x3A3028, 0x4A4038, 0x2E2620, Battlefield::Cave, -1},
    {"CmBkLava.pcx", 0x300808, 0xC04018, 0x4A2A20, 0x8A2A10, Battlefield::Rocks, -1},
    {"SgCsBack.pcx", 0x5A90D8, 0xE0F0F8, 0x4A8A34, 0x3A6A28, Battlefield::None, 0},
    {"SgRmBack.pcx", 0x6AA0C8, 0xE0F0D0, 0x3A7A30, 0x2A5A24, Battlefield::Trees, 1},
    {"SgTwBack.pcx", 0x8AA0C0, 0xF0F4F8, 0xE8EEF4, 0xC0CCD8, Battlefield::None, 2},
    {"SgInBack.pcx", 0x300808, 0xC04018, 0x4A2A20, 0x6A2A18, Battlefield::Rocks, 3},
    {"SgNcBack.pcx", 0x202020, 0x6A6A5A, 0x4A4A3A, 0x2A2A20, Battlefield::DeadTrees, 4},
    {"SgDnBack.pcx", 0x100C08, 0x3A3028, 0x4A4038, 0x2E2620, Battlefield::Cave, 5},
    {"SgStBack.pcx", 0x7A90B0, 0xE0D8C8, 0x9A8060, 0x7A6444, Battlefield::Rocks, 6},
    {"SgFrBack.pcx", 0x4A6A5A, 0xB0C0A0, 0x3A5A3A, 0x2A4A3A, Battlefield::DeadTrees, 7},
};

// The field's horizon, where the hexes begin.
constexpr double kHorizon = 130;

// Draws the row's shapes along the horizon, over the finished sky and field. It continues the
// caller's random sequence, so its positions depend on how many numbers the patches took before
// it.
void scenery(Canvas& canvas, const Battlefield& field, ArtRandom& random) {
  cairo_t* cr = canvas.cr();
  // Mixed into mountains, living crowns and rocks, so that the same shapes suit snow as well as
  // grass; the other scenery has fixed colours.
  const Rgb ground = rgbOf(field.ground);
  switch (field.scenery) {
    case Battlefield::Mountains:
      for (int i = 0; i < 6; ++i) {
        const double x = random.range(0, kBackgroundWidth), w = random.range(160, 280), h = random.range(60, 110);
        // The foot lies 4 pixels below the horizon, so no gap shows where the slope meets the
        // field.
        polygon(cr, {x - w / 2, kHorizon + 4, x, kHorizon - h, x + w / 2, kHorizon + 4});
        // The gradient starts at this mountain's own peak: with h = 80 it runs from y = 50 to 130,
        // so low and high mountains both get the full range.
        fillVertical(cr, mix(rgbOf(0xF0F0F0), rgbOf(field.skyTop), 0.3), mix(ground, rgbOf(0x6A6A7A), 0.5),
                     kHorizon - h, kHorizon);
      }
      break;
    case Battlefield::Trees:
    case Battlefield::DeadTrees:
      for (int i = 0; i < 14; ++i) {
        const double x = random.range(0, kBackgroundWidth), size = random.range(40, 70);
        // The trunk ends slightly below the horizon: for size 60 it runs from y = 106 to 133.
        cairo_rectangle(cr, x - 3, kHorizon - size * 0.4, 6, size * 0.45);
        setColour(cr, rgbOf(0x4A3018));
        cairo_fill(cr);
        if (field.scenery == Battlefield::Trees) {
          // For size 60 the crown is centred at y = 97 with a radius of about 19, reaching down to
          // 116 and so covering the trunk's top at 106.
          cairo_arc(cr, x, kHorizon - size * 0.55, size * 0.32, 0, 6.2832);
          setColour(cr, mix(rgbOf(0x2A6A2A), ground, 0.3));
          cairo_fill(cr);
        } else {
          cairo_set_line_width(cr, 2);
          // b is -1, then 1: one branch to each side, both gathered in one path and stroked
          // together after the loop.
          for (int b = -1; b <= 1; b += 2) {
            cairo_move_to(cr, x, kHorizon - size * 0.3);
            cairo_line_to(cr, x + b * size * 0.2, kHorizon - size * 0.6);
          }
          setColour(cr, rgbOf(0x3A2A18));
          cairo_stroke(cr);
        }
      }
      break;
    case Battlefield::Rocks:
      for (int i = 0; i < 10; ++i) {
        const double x = random.range(0, kBackgroundWidth), w = random.range(30, 70);
        polygon(cr, {x - w / 2, kHorizon + 4, x - w * 0.3, kHorizon - w * 0.4, x + w * 0.2, kHorizon - w * 0.5,
                     x + w / 2, kHorizon + 4});
        setColour(cr, mix(ground, rgbOf(0x505050), 0.5));
        cairo_fill(cr);
      }
      break;
    case Battlefield::Water:
      // The band runs from y = 100 to 134, hiding the seam between sky and field.
      cairo_rectangle(cr, 0, kHorizon - 30, kBackgroundWidth, 34);
      fillVertical(cr, rgbOf(0x3A6AB0), rgbOf(0x2A5A9A), kHorizon - 30, kHorizon + 4);
      break;
    case Battlefield::Deck:
      cairo_rectangle(cr, 0, kHorizon - 30, kBackgroundWidth, 34);
      setColour(cr, rgbOf(0x3A6AB0));
      cairo_fill(cr);
      // The uprights come after the water so that they stand in front of it.
      for (double x : {120.0, 680.0}) {
        cairo_rectangle(cr, x - 5, 0, 10, kHorizon);
        setColour(cr, rgbOf(0x5A3A1E));
        cairo_fill(cr);
      }
      break;
    case Battlefield::Cave:
      for (int i = 0; i < 12; ++i) {
        const double x = random.range(0, kBackgroundWidth), w = random.range(20, 50);
        // Spikes hanging from the top edge; their tips end at y = 110 at the lowest, clear of the
        // horizon at 130.
        polygon(cr, {x - w / 2, 0, x + w / 2, 0, x, random.range(40, 110)});
        setColour(cr, rgbOf(0x2A221C));
        cairo_fill(cr);
      }
      break;
    case Battlefield::None: break;
  }
}

// Paints from back to front, each layer covering part of the last: sky, textured ground, colour
// wash, patches, scenery and, for a siege, the town.
Canvas battlefield(const Battlefield& field) {
  Canvas canvas(kBackgroundWidth, kBackgroundHeight);
  cairo_t* cr = canvas.cr();
  cairo_rectangle(cr, 0, 0, kBackgroundWidth, kHorizon);
  fillVertical(cr, rgbOf(field.skyTop), rgbOf(field.skyBottom), 0, kHorizon);
  drawPanelRect(canvas, 0, kHorizon, kBackgroundWidth, kBackgroundHeight - kHorizon, Material::Stone,
                rgbOf(field.ground), static_cast<uint32_t>(field.ground), 0);
  // The field: the terrain's colour over the texture, darker patches in it.
  cairo_rectangle(cr, 0, kHorizon, kBackgroundWidth, kBackgroundHeight - kHorizon);
  // At 0.78 opacity the wash lets about a fifth of the stone texture show through.
  setColour(cr, rgbOf(field.ground), 0.78);
  cairo_fill(cr);
  // Seeded by the name, so a picture's scatter does not depend on the other rows or their order.
  ArtRandom random(std::string(field.name));
  for (int i = 0; i < 40; ++i) {
    ellipse(cr, random.range(0, kBackgroundWidth), random.range(kHorizon + 20, kBackgroundHeight),
            random.range(30, 90), random.range(10, 26));
    // Translucent, so overlapping patches deepen: two layers cover about 58 percent, since 1 -
    // 0.65 * 0.65 is 0.58.
    setColour(cr, rgbOf(field.ground2), 0.35);
    cairo_fill(cr);
  }
  scenery(canvas, field, random);
  if (field.siegeType >= 0) {
    // The besieged town stands behind its walls, which the battle draws
    // piece by piece.
    drawCastle(canvas, field.siegeType, 2, 600, 0, 200, 200);
  }
  return canvas;
}

// A hex of the grid, 45 x 52 pixels: its rim (the grid) or its inside (the
// shadow under a hex the pointer is over); the rest is transparent.
void addHex(const std::string& name, bool rim) {
  Canvas canvas(45, 52);
  cairo_t* cr = canvas.cr();
  // The corners keep 1 pixel from the edges, which leaves room for the outer half of the 1.4-pixel
  // rim, 0.7 pixels.
  polygon(cr, {22.5, 1, 44, 13.5, 44, 38.5, 22.5, 51, 1, 38.5, 1, 13.5});
  if (rim) {
    setColour(cr, rgbOf(0x1A2A10));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
  } else {
    setColour(cr, rgbOf(0x202818));
    cairo_fill(cr);
  }
  // The battlefields omit this last argument, as they paint their whole canvas and have nothing to
  // leave transparent.
  addCanvasPicture8(name, canvas, true);
}

void addCombatPictures(Kit&) {
  // The canvas is a temporary that lasts until the call returns, so only one landscape is held
  // here at a time.
  for (const Battlefield& field : kBattlefields) addCanvasPicture8(field.name, battlefield(field));
  addHex("ccellgrd.pcx", true);
  addHex("ccellshd.pcx", false);
  addPicture8("CmNumWin.pcx", 32, 12, 0.15f);
  // The window's panels and the status line's background.
  addPicture8("cbar.pcx", kBackgroundWidth, 44, 0.55f);
  addPicture8("CoPlacbr.pcx", kBackgroundWidth, 44, 0.60f);
  addPicture8("cRollovr.pcx", 400, 32, 0.65f);
  addPicture8("CPResult.pcx", 470, 561, 0.62f);
}
DATAKIT_STEP(112, addCombatPictures);

}  // namespace
}  // namespace datakit

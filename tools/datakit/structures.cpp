// Castles, map objects, resources and the town screen's buildings.
#include "tools/datakit/structures.h"

#include "tools/datakit/art_primitives.h"
#include "tools/datakit/drawn_log.h"
#include "tools/datakit/figures.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <tuple>

namespace datakit {
namespace {

// Paints buildings, scenery and resource piles as cairo vector shapes, with sizes given as
// fractions of the box or size passed in. Small helpers at the top build a path and then fill and
// stroke it, and the larger pictures are put together from them back to front, so the order of
// calls decides what covers what. For a map object, the kind number is first turned into a figure,
// the figure's case draws it, and the kind and subtype then pick colours, emblems and small
// variations. Colour goes to the canvas's main plane, while ground shadows and the owner's banner
// cloth go to planes of their own. No state is kept here between calls, so animation comes only
// from the frame number passed in.
constexpr double kPi = std::numbers::pi;

// Consumes the current path: the fill keeps it so that the stroke can follow the same edge, and
// the stroke then clears it. Callers therefore build one shape, call this, and start the next with
// an empty path. The edge is the fill colour shaded to 0.35, so every shape gets a rim that
// matches it.
void outlined(cairo_t* cr, const Rgb& colour, double width = 1.0) {
  setColour(cr, colour);
  cairo_fill_preserve(cr);
  setColour(cr, shade(colour, 0.35));
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// A wall of stone blocks in the rectangle.
void stoneWall(cairo_t* cr, double x, double y, double width, double height, const Rgb& stone) {
  cairo_rectangle(cr, x, y, width, height);
  fillVertical(cr, shade(stone, 1.1), shade(stone, 0.8), y, y + height, true);
  setColour(cr, shade(stone, 0.35));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 0.6);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
  // Seams lie a sixth of the height apart but never closer than 3 units, so a low wall does not
  // turn into solid lines. A wall 48 high gets seams at 8, 16, 24, 32 and 40; the loop stops a
  // unit short of the foot so that none falls on the outline.
  const double row = std::max(3.0, height / 6);
  for (double ry = y + row; ry < y + height - 1; ry += row) {
    cairo_move_to(cr, x, ry);
    cairo_line_to(cr, x + width, ry);
  }
  // The seams were gathered as separate open lines in one path, and this single stroke draws them
  // all.
  cairo_stroke(cr);
}

// The merlons are squares standing on top of y, with gaps as wide as themselves. With count
// merlons there are count - 1 gaps, hence the division by count * 2 - 1, which makes the last
// merlon end exactly at x + width. A width of 30 gives 6 merlons and a step of about 2.7; narrow
// walls still get two.
void battlements(cairo_t* cr, double x, double y, double width, const Rgb& stone) {
  const int count = std::max(2, static_cast<int>(width / 5));
  const double step = width / (count * 2 - 1);
  for (int i = 0; i < count; ++i) {
    cairo_rectangle(cr, x + i * 2 * step, y - step, step, step);
  }
  outlined(cr, stone, 0.8);
}

// The gradient runs from left to right across the eaves, lighter on the left, which makes the flat
// triangle look round. The height is measured from the eaves at baseY up to the tip.
void roofCone(cairo_t* cr, double cx, double baseY, double width, double height, const Rgb& roof) {
  polygon(cr, {cx - width / 2, baseY, cx + width / 2, baseY, cx, baseY - height});
  cairo_pattern_t* light = cairo_pattern_create_linear(cx - width / 2, 0, cx + width / 2, 0);
  cairo_pattern_add_color_stop_rgb(light, 0, shade(roof, 1.25).r, shade(roof, 1.25).g, shade(roof, 1.25).b);
  cairo_pattern_add_color_stop_rgb(light, 1, shade(roof, 0.7).r, shade(roof, 0.7).g, shade(roof, 0.7).b);
  cairo_set_source(cr, light);
  cairo_fill_preserve(cr);
  // Cairo's context holds its own reference to the source pattern, so this gives up only the one
  // taken at creation. It has to be done on each call or the pattern leaks.
  cairo_pattern_destroy(light);
  setColour(cr, shade(roof, 0.35));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

// The height is that of the wall alone. A pointed roof adds 1.3 times the width on top and
// overhangs by an eighth of the width on each side, so a tower 20 wide and 50 high reaches 76
// above its base. Callers that place something on the tip have to add that roof themselves, as
// drawCastle does for its banner.
void tower(cairo_t* cr, double cx, double baseY, double width, double height, const Rgb& stone, const Rgb& roof,
           bool pointed) {
  stoneWall(cr, cx - width / 2, baseY - height, width, height, stone);
  if (pointed) {
    roofCone(cr, cx, baseY - height, width * 1.25, width * 1.3, roof);
  } else {
    battlements(cr, cx - width / 2, baseY - height, width, stone);
  }
  // A window.
  cairo_rectangle(cr, cx - width * 0.1, baseY - height * 0.7, width * 0.2, height * 0.15);
  setColour(cr, rgbOf(0x201810));
  cairo_fill(cr);
}

// A banner on a pole whose cloth is drawn in the owner plane.
void banner(Canvas& canvas, double x, double topY, double size) {
  cairo_t* cr = canvas.cr();
  cairo_move_to(cr, x, topY + size * 1.4);
  cairo_line_to(cr, x, topY);
  setColour(cr, rgbOf(0x3A2A18));
  cairo_set_line_width(cr, std::max(1.0, size / 8));
  cairo_stroke(cr);
  cairo_t* owner = canvas.owner();
  // Without antialiasing a pixel is either wholly cloth or not cloth at all, so the owner plane
  // gets no half-covered edge pixels. The setting stays on that context until a restore, such as
  // the one in drawMapObject.
  cairo_set_antialias(owner, CAIRO_ANTIALIAS_NONE);
  // The cloth starts half a unit right of the pole's centre line and takes the top 0.6 of the
  // size, while the pole goes down to 1.4 of it, so the pole shows below the cloth.
  polygon(owner, {x + 0.5, topY, x + size, topY + size * 0.25, x + 0.5, topY + size * 0.6});
  cairo_fill(owner);
}

// Both callers' radii are half extents, not full widths, and the shape goes only to the shadow
// plane, so it never covers the picture whatever the order of the calls.
void groundShadow(Canvas& canvas, double cx, double cy, double rx, double ry) {
  ellipse(canvas.shadow(), cx, cy, rx, ry);
  cairo_fill(canvas.shadow());
}

Rgb stoneOf(int townType) {
  static constexpr uint32_t kStones[] = {0xB8B0A0, 0x9A8A6A, 0xE0DCD0, 0x6A4A40, 0x707078, 0x5A5060, 0xA08060, 0x7A8A70};
  // The remainder keeps any number inside the table. Type 8, which the random castle passes, wraps
  // round to the first stone.
  return rgbOf(kStones[static_cast<size_t>(townType) % 8]);
}

// Here x is the left edge of the wall, not its centre as in tower() and tree(). The eaves stick
// out by 0.12 of the width on each side and the roof rises 0.55 of the width above the wall, so a
// house 40 wide and 30 high stands 52 tall. The door is centred, from 0.38 to 0.62 of the width.
void house(cairo_t* cr, double x, double baseY, double width, double height, const Rgb& wall, const Rgb& roof) {
  cairo_rectangle(cr, x, baseY - height, width, height);
  outlined(cr, wall);
  polygon(cr, {x - width * 0.12, baseY - height, x + width * 1.12, baseY - height, x + width / 2,
               baseY - height - width * 0.55});
  outlined(cr, roof);
  cairo_rectangle(cr, x + width * 0.38, baseY - height * 0.55, width * 0.24, height * 0.55);
  setColour(cr, rgbOf(0x3A2410));
  cairo_fill(cr);
}

void tree(cairo_t* cr, double cx, double baseY, double size, const Rgb& leaves, bool pine) {
  cairo_rectangle(cr, cx - size * 0.07, baseY - size * 0.35, size * 0.14, size * 0.35);
  outlined(cr, rgbOf(0x5A3A1E), 0.8);
  if (pine) {
    // The tiers are drawn from the bottom up so that each covers the tip of the one below. Their
    // feet lie at 0.25, 0.5 and 0.75 of the size with half widths of 0.4, 0.3 and 0.2, and the top
    // one ends at 1.15 of the size, a little above the nominal height.
    for (int i = 0; i < 3; ++i) {
      const double y = baseY - size * (0.25 + i * 0.25);
      polygon(cr, {cx - size * (0.4 - i * 0.1), y, cx + size * (0.4 - i * 0.1), y, cx, y - size * 0.4});
      outlined(cr, shade(leaves, 0.9 + i * 0.1), 0.8);
    }
  } else {
    // The two low crowns come first and the larger upper one covers where they meet. Only the
    // first entry names std::tuple, and the plain braces after it take their type from that one,
    // so the first must keep the full form.
    for (const auto& [dx, dy, r] : {std::tuple{-0.18, 0.55, 0.26}, {0.18, 0.55, 0.26}, {0.0, 0.75, 0.3}}) {
      cairo_arc(cr, cx + dx * size, baseY - dy * size, r * size, 0, 2 * kPi);
      outlined(cr, leaves, 0.8);
    }
  }
}

// The peak lies left of the centre at 0.1 of the width, with a lower shoulder on the right. The
// gradient runs from the upper left corner to the lower right one, so the light comes from the
// same side as on roofCone.
void rock(cairo_t* cr, double cx, double baseY, double width, double height, const Rgb& colour) {
  polygon(cr, {cx - width / 2, baseY, cx - width * 0.4, baseY - height * 0.6, cx - width * 0.1, baseY - height,
               cx + width * 0.3, baseY - height * 0.8, cx + width / 2, baseY});
  cairo_pattern_t* light = cairo_pattern_create_linear(cx - width / 2, baseY - height, cx + width / 2, baseY);
  cairo_pattern_add_color_stop_rgb(light, 0, shade(colour, 1.3).r, shade(colour, 1.3).g, shade(colour, 1.3).b);
  cairo_pattern_add_color_stop_rgb(light, 1, shade(colour, 0.6).r, shade(colour, 0.6).g, shade(colour, 0.6).b);
  cairo_set_source(cr, light);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(light);
  setColour(cr, shade(colour, 0.3));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

// The box takes the lower half of the size and the lid the rest. A closed lid is a half circle
// with a radius of half the size, so the whole chest is as tall as it is wide; an open one is a
// flap ending at 0.85 of the size with a gold ellipse in the mouth of the box.
void chest(cairo_t* cr, double cx, double baseY, double size, const Rgb& wood, bool open) {
  cairo_rectangle(cr, cx - size / 2, baseY - size * 0.5, size, size * 0.5);
  outlined(cr, wood);
  if (open) {
    polygon(cr, {cx - size / 2, baseY - size * 0.5, cx + size / 2, baseY - size * 0.5, cx + size * 0.45,
                 baseY - size * 0.85, cx - size * 0.45, baseY - size * 0.85});
    outlined(cr, shade(wood, 0.8));
    ellipse(cr, cx, baseY - size * 0.5, size * 0.4, size * 0.08);
    outlined(cr, rgbOf(0xF0C830), 0.6);
  } else {
    // With y growing downwards, the angles from pi to two pi trace the upper half of the circle.
    // Closing the path adds the flat edge along the box, which the outline would otherwise lack.
    cairo_arc(cr, cx, baseY - size * 0.5, size / 2, kPi, 2 * kPi);
    cairo_close_path(cr);
    outlined(cr, shade(wood, 1.1));
  }
  // Drawn last because the lock straddles the seam between lid and box, from 0.41 to 0.55 of the
  // size above the base.
  cairo_rectangle(cr, cx - size * 0.06, baseY - size * 0.55, size * 0.12, size * 0.14);
  outlined(cr, rgbOf(0xE0B840), 0.6);
}

}  // namespace

// --- Resources ---

void drawResourceHeap(Canvas& canvas, int resource, double cx, double baseline, double size) {
  // Numbers 0 to 5 have a heap each and every other number is drawn as gold, so no value leaves
  // the picture blank. The heaps stand on the baseline and scale with the size. No shadow is drawn
  // here; map objects add theirs before calling.
  cairo_t* cr = canvas.cr();
  const double s = size;
  switch (resource) {
    case 0:  // wood: a stack of logs
      for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < 3 - row; ++i) {
          // Each row has one log fewer and is shifted by half the spacing of 0.3, so the logs rest
          // in the gaps below. The single top log in row 2 comes to -0.3 + 0 + 0.3, which is
          // exactly cx.
          const double x = cx - s * 0.3 + i * s * 0.3 + row * s * 0.15, y = baseline - s * 0.12 - row * s * 0.22;
          ellipse(cr, x, y, s * 0.13, s * 0.12);
          outlined(cr, rgbOf(0x9A6A38), 0.8);
          ellipse(cr, x, y, s * 0.05, s * 0.045);
          outlined(cr, rgbOf(0xD8B078), 0.5);
        }
      }
      break;
    case 1:  // mercury: a flask of silver
      cairo_arc(cr, cx, baseline - s * 0.28, s * 0.26, 0, 2 * kPi);
      outlined(cr, rgbOf(0xC8D0DC));
      cairo_rectangle(cr, cx - s * 0.08, baseline - s * 0.72, s * 0.16, s * 0.22);
      outlined(cr, rgbOf(0xA8B0C0));
      cairo_arc(cr, cx - s * 0.08, baseline - s * 0.36, s * 0.07, 0, 2 * kPi);
      setColour(cr, rgbOf(0xFFFFFF), 0.8);
      cairo_fill(cr);
      break;
    case 2:  // ore: grey lumps
      for (int i = 0; i < 4; ++i) {
        // Two lumps below and two above: i % 2 picks the column and i / 2 the row. The upper pair
        // is drawn later and moved 0.12 to the right, so it overlaps the lower one.
        rock(cr, cx - s * 0.25 + (i % 2) * s * 0.35 + (i / 2) * s * 0.12, baseline - (i / 2) * s * 0.2,
             s * 0.38, s * 0.3, rgbOf(0x6A6A70));
      }
      break;
    case 3:  // sulfur: yellow heap
      polygon(cr, {cx - s * 0.45, baseline, cx - s * 0.2, baseline - s * 0.4, cx + s * 0.05, baseline - s * 0.5,
                   cx + s * 0.3, baseline - s * 0.35, cx + s * 0.45, baseline});
      outlined(cr, rgbOf(0xE8D040));
      break;
    case 4:  // crystal: red shards
      for (int i = -1; i <= 1; ++i) {
        // The tips spread by 0.22 a step against 0.18 at the foot, so the outer shards lean
        // outwards. The middle one is 0.75 of the size high and the others 0.55.
        polygon(cr, {cx + i * s * 0.18 - s * 0.09, baseline, cx + i * s * 0.18 + s * 0.09, baseline,
                     cx + i * s * 0.22, baseline - s * (0.55 + (i == 0 ? 0.2 : 0))});
        outlined(cr, rgbOf(0xE04060), 0.8);
      }
      break;
    case 5:  // gems: coloured stones
      for (int i = 0; i < 5; ++i) {
        static constexpr uint32_t kGems[] = {0x30C050, 0x3060E0, 0xE03030, 0xA040E0, 0xF0F0F0};
        // Three stones in the first row and two in the second, since i / 3 turns 1 from i = 3 on.
        // The colour table has one entry per stone, so a change of the loop's count needs the
        // table changed too.
        const double x = cx - s * 0.3 + (i % 3) * s * 0.3, y = baseline - s * 0.12 - (i / 3) * s * 0.2;
        polygon(cr, {x, y - s * 0.12, x + s * 0.12, y, x, y + s * 0.1, x - s * 0.12, y});
        outlined(cr, rgbOf(kGems[i]), 0.6);
      }
      break;
    default:  // gold: a heap of coins
      for (int i = 0; i < 7; ++i) {
        // Four coins lie below and three above, the upper ones shifted by 0.1, half the spacing,
        // to lie over the gaps. Coin 4 starts the second row at -0.2 of the size.
        const double x = cx - s * 0.3 + (i % 4) * s * 0.2 + (i / 4) * s * 0.1, y = baseline - s * 0.1 - (i / 4) * s * 0.16;
        ellipse(cr, x, y, s * 0.13, s * 0.07);
        outlined(cr, rgbOf(0xF0C030), 0.7);
      }
      break;
  }
}

void drawHole(Canvas& canvas, int terrain) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  static constexpr uint32_t kEarth[] = {0x5A4028, 0xB09860, 0x4A5A2A, 0xA0A8B0, 0x3A4A30,
                                        0x6A5A44, 0x3A3028, 0x4A2A20, 0x20406A, 0x303030};
  // The terrain number wraps into the ten earth colours, so 10 is drawn like 0.
  const Rgb earth = rgbOf(kEarth[static_cast<size_t>(terrain) % 10]);
  ellipse(cr, w / 2, h * 0.62, w * 0.38, h * 0.22);
  outlined(cr, shade(earth, 1.2));
  // The pit's centre lies slightly lower than that of the rim, 0.64 against 0.62 of the height.
  // That leaves 0.11 of the height of earth showing at the far edge and 0.07 at the near one,
  // which gives the hole depth.
  ellipse(cr, w / 2, h * 0.64, w * 0.26, h * 0.13);
  setColour(cr, rgbOf(0x140C06));
  cairo_fill(cr);
}

// --- Castles ---

void drawCastle(Canvas& canvas, int townType, int fortification, double x, double y, double width, double height) {
  // Draws back to front: houses, curtain wall, corner towers, keep, gate, banners. Fortification 0
  // gives the keep alone, 1 adds the wall with its corner towers, and 2 puts roofs on those towers
  // and adds two turrets beside the keep. Coordinates are taken as given, with no transform of its
  // own.
  cairo_t* cr = canvas.cr();
  const Rgb stone = stoneOf(townType);
  const Rgb roof = rgbOf(TownColourHex(townType, false));
  // The castle stands at 0.92 of the height because the shadow's half height is 0.08, so the
  // shadow ends exactly at the lower edge of the box.
  const double base = y + height * 0.92;
  const double cx = x + width / 2;
  groundShadow(canvas, cx + width * 0.06, base, width * 0.46, height * 0.08);
  // Houses of the town behind and beside the keep.
  const Rgb plaster = mix(rgbOf(0xD8C8A8), stone, 0.3);
  house(cr, x + width * 0.04, base - height * 0.02, width * 0.18, height * 0.2, plaster, shade(roof, 0.9));
  house(cr, x + width * 0.78, base - height * 0.02, width * 0.18, height * 0.22, plaster, shade(roof, 0.9));
  if (fortification >= 1) {
    // A curtain wall with corner towers.
    stoneWall(cr, x + width * 0.12, base - height * 0.32, width * 0.76, height * 0.32, stone);
    battlements(cr, x + width * 0.12, base - height * 0.32, width * 0.76, stone);
    tower(cr, x + width * 0.14, base, width * 0.12, height * 0.48, stone, roof, fortification >= 2);
    tower(cr, x + width * 0.86, base, width * 0.12, height * 0.48, stone, roof, fortification >= 2);
  }
  // The keep, its style by town kind: pointed or flat-topped, broad or tall.
  const bool pointed = townType % 2 == 0 || fortification >= 2;
  const double keepWidth = width * (townType == 5 || townType == 7 ? 0.3 : 0.24);
  // Half the box height, plus 0.08 for each step of fortification and 0.1 for town type 2. That
  // type at fortification 1 gets 0.5 + 0.08 + 0.1 = 0.68 of the height, and the roof or
  // battlements come on top of it.
  const double keepHeight = height * (0.5 + 0.08 * fortification + (townType == 2 ? 0.1 : 0));
  tower(cr, cx, base - height * 0.04, keepWidth, keepHeight, stone, roof, pointed);
  if (fortification >= 2) {
    tower(cr, cx - keepWidth * 0.85, base - height * 0.06, keepWidth * 0.5, keepHeight * 0.7, stone, roof, true);
    tower(cr, cx + keepWidth * 0.85, base - height * 0.06, keepWidth * 0.5, keepHeight * 0.7, stone, roof, true);
  }
  // The gate.
  const double gateWidth = width * 0.1, gateHeight = height * 0.16;
  // The arc continues the open path, so cairo joins the left side to it without a break. Its
  // radius is half the gate's width, which makes it end directly above the right side. The gate is
  // drawn after the keep and the wall because it has to lie over both.
  cairo_move_to(cr, cx - gateWidth / 2, base);
  cairo_line_to(cr, cx - gateWidth / 2, base - gateHeight * 0.6);
  cairo_arc(cr, cx, base - gateHeight * 0.6, gateWidth / 2, kPi, 2 * kPi);
  cairo_line_to(cr, cx + gateWidth / 2, base);
  cairo_close_path(cr);
  outlined(cr, rgbOf(0x3A2414));
  // The owner's banners over the keep and the towers.
  const double flag = std::max(5.0, width * 0.07);
  // Finds the keep's top again from its foot and wall height. The 1.3 is the roof height used in
  // tower(), so both must change together. The pole begins 0.6 of a flag above that point and is
  // 1.4 flags long, so its lower 0.8 overlaps the roof or battlements.
  banner(canvas, cx, base - height * 0.04 - keepHeight - (pointed ? keepWidth * 1.3 : keepWidth * 0.2) - flag * 0.6,
         flag);
  if (fortification >= 1) {
    banner(canvas, x + width * 0.14, base - height * 0.48 - flag * 1.8, flag * 0.8);
    banner(canvas, x + width * 0.86, base - height * 0.48 - flag * 1.8, flag * 0.8);
  }
}

// --- Map objects ---

namespace {

// The order must match the name table in drawMapObjectInBox, which is indexed by these values. New
// figures go before Shroud with their name at the same place in the table, because the size check
// there takes Shroud to be the last.
enum class Thing {
  Castle, RandomCastle, Hero, Prison, Boat, Shipyard, Monster, RandomMonster, Artifact, RandomArtifact,
  Resource, RandomResource, Mine, Dwelling, Garrison, Lighthouse, Sign, Bottle, Portal, Passage, Shrine, Obelisk,
  Chest, Campfire, Tower, Mill, WaterWheel, Ruin, Trees, Rocks, Hole, Marker, SeerHut, Tent, Well, Statue, Wagon, Scroll,
  Fountain, Temple, Hut, KeyTent, KeyGate, Shroud,
};

// A key lying across (cx, cy), size long: its bow on the left.
void drawKey(cairo_t* cr, double cx, double cy, double size, Rgb colour) {
  cairo_arc(cr, cx - size * 0.3, cy, size * 0.18, 0, 2 * kPi);
  // The inner circle runs against the direction of the outer one, so under cairo's default winding
  // rule the two cancel and the bow keeps a hole. Drawn the same way round, the middle would be
  // filled.
  cairo_arc_negative(cr, cx - size * 0.3, cy, size * 0.08, 2 * kPi, 0);
  outlined(cr, colour, 0.5);
  // The shaft begins at -0.12 of the size, exactly where the bow's outer edge lies (-0.3 + 0.18).
  cairo_rectangle(cr, cx - size * 0.12, cy - size * 0.05, size * 0.6, size * 0.1);
  outlined(cr, colour, 0.5);
  for (double tooth : {0.3, 0.42}) {
    cairo_rectangle(cr, cx + size * tooth, cy, size * 0.07, size * 0.16);
    outlined(cr, colour, 0.5);
  }
}

// The eight colours of the keys, by the key givers' and gates' subtype.
Rgb keyColourOf(int subtype) {
  static constexpr uint32_t kColours[] = {0x70B8F0, 0x40A040, 0xD03030, 0x3050C0,
                                          0x9A6A3A, 0x9050B0, 0xF0F0F0, 0x303030};
  // The remainder of a negative number is negative in C++, so 8 is added before the second
  // remainder. A subtype of -1 becomes -1, then 7, and takes the last colour; 9 takes the second.
  return rgbOf(kColours[(subtype % 8 + 8) % 8]);
}

// Many kinds share a figure, and a kind that is not listed becomes a plain hut, apart from 26 and
// 36, which get the small marker. Some figures look at the kind again when drawn (shrine, chest,
// tent, well, and tower and statue through emblemOf), so a kind moved to one of them may also need
// an entry there.
Thing thingOf(int kind) {
  switch (kind) {
    // The lookouts, and the message stones and the map of them.
    case 58: return Thing::Tower;
    case 60: return Thing::Lighthouse;
    case 27: case 37: return Thing::Sign;
    case 98: return Thing::Castle;
    case 77: return Thing::RandomCastle;
    case 34: case 70: return Thing::Hero;
    case 62: return Thing::Prison;
    case 8: return Thing::Boat;
    case 87: return Thing::Shipyard;
    case 54: return Thing::Monster;
    case 71: case 72: case 73: case 74: case 75: case 162: case 163: case 164: return Thing::RandomMonster;
    case 5: return Thing::Artifact;
    case 65: case 66: case 67: case 68: case 69: return Thing::RandomArtifact;
    case 79: return Thing::Resource;
    case 76: return Thing::RandomResource;
    case 53: return Thing::Mine;
    case 17: case 20: return Thing::Dwelling;
    case 33: return Thing::Garrison;
    case 42: return Thing::Lighthouse;
    case 59: return Thing::Bottle;
    case 91: return Thing::Sign;
    case 43: case 44: case 45: case 111: return Thing::Portal;
    case 103: return Thing::Passage;
    case 88: case 89: case 90: return Thing::Shrine;
    case 57: return Thing::Obelisk;
    case 6: case 82: case 101: return Thing::Chest;
    case 12: case 29: return Thing::Campfire;
    case 4: case 23: case 32: case 41: case 61: case 104: case 113: return Thing::Tower;
    case 39: case 55: case 112: return Thing::Mill;
    case 16: case 24: case 25: case 84: case 85: case 108: return Thing::Ruin;
    case 120: return Thing::Trees;
    case 118: return Thing::Rocks;
    case 124: return Thing::Hole;
    case 83: return Thing::SeerHut;
    case 78: case 7: return Thing::Tent;
    case 48: case 30: return Thing::Well;
    case 51: case 107: case 81: case 100: case 102: return Thing::Statue;
    case 105: return Thing::Wagon;
    case 109: return Thing::WaterWheel;
    case 93: return Thing::Scroll;
    case 47: return Thing::Fountain;
    case 63: case 86: case 22: return Thing::Temple;
    case 10: return Thing::KeyTent;
    case 9: return Thing::KeyGate;
    case 15: return Thing::Shroud;
    default: return kind == 26 || kind == 36 ? Thing::Marker : Thing::Hut;
  }
}

// What a building of the map shows over its door, by kind.
Icon emblemOf(int kind) {
  switch (kind) {
    case 4: case 51: case 106: case 107: return Icon::Sword;
    case 23: case 32: case 104: return Icon::Book;
    case 41: case 113: return Icon::Star;
    case 61: return Icon::Crown;
    case 81: case 100: case 102: return Icon::Star;
    default: return Icon::Question;
  }
}

}  // namespace

namespace {
// Declared ahead because the public functions below call it and its body comes after them. Both
// unnamed namespaces in this file's scope are one and the same, so the later definition matches
// this declaration.
void drawMapObjectInBox(Canvas& canvas, int kind, int subtype, int frame, double w, double h);
}  // namespace

void drawMapObject(Canvas& canvas, int kind, int subtype, int frame) {
  // The whole canvas is the box, so the object fills it from the upper left corner.
  drawMapObject(canvas, kind, subtype, frame, 0, 0, canvas.width(), canvas.height());
}

void drawMapObject(Canvas& canvas, int kind, int subtype, int frame, double x, double y, double width,
                   double height) {
  // Every plane draws in the box's coordinates.
  cairo_t* planes[] = {canvas.cr(), canvas.shadow(), canvas.owner()};
  // All three planes have to move together, or the shadow and the banner's cloth would stay behind
  // when the picture is placed elsewhere. The box is only an origin and a size, not a clip, so a
  // shape may reach beyond it.
  for (cairo_t* plane : planes) {
    cairo_save(plane);
    cairo_translate(plane, x, y);
  }
  drawMapObjectInBox(canvas, kind, subtype, frame, width, height);
  // Undoes the shift and also any setting left behind while drawing, such as the antialiasing that
  // banner() turns off on the owner plane.
  for (cairo_t* plane : planes) cairo_restore(plane);
}

namespace {

// Draws one frame in coordinates where (0, 0) is the box's upper left corner and w and h are its
// size. Most cases lay the shadow first and then stack shapes upwards from the base line. Figures
// that take a scaled transform save and restore it around the call, so that the following shapes
// are in box units again.
void drawMapObjectInBox(Canvas& canvas, int kind, int subtype, int frame, double w, double h) {
  cairo_t* cr = canvas.cr();
  // The ground line lies 3 units above the lower edge, which leaves room for the front half of the
  // shadow.
  const double base = h - 3;
  // Seeded from the kind and subtype but not from the frame, so an object gets the same random
  // sizes in each frame and does not jitter when animated.
  ArtRandom random(static_cast<uint32_t>(kind * 1000 + subtype));
  const Thing thing = thingOf(kind);
  static constexpr const char* kFigures[] = {
      "Castle", "RandomCastle", "Hero", "Prison", "Boat", "Shipyard", "Monster", "RandomMonster", "Artifact",
      "RandomArtifact", "Resource", "RandomResource", "Mine", "Dwelling", "Garrison", "Lighthouse", "Sign", "Bottle",
      "Portal", "Passage", "Shrine", "Obelisk", "Chest", "Campfire", "Tower", "Mill", "WaterWheel", "Ruin", "Trees",
      "Rocks", "Hole", "Marker", "SeerHut", "Tent", "Well", "Statue", "Wagon", "Scroll", "Fountain", "Temple", "Hut",
      "KeyTent", "KeyGate", "Shroud"};
  // Guards only the number of names. Two names in swapped places would pass here and put the wrong
  // figure in the log.
  static_assert(std::size(kFigures) == static_cast<size_t>(Thing::Shroud) + 1);
  // The log entry joins the kind and the figure's name, such as "120 Trees", and is made once for
  // each frame drawn.
  noteFigure(std::to_string(kind) + " " + kFigures[static_cast<size_t>(thing)]);
  // The shadow lies 2 units right of the centre, and its half height is at least 2.5 so that it
  // still shows under small objects. A box 32 high would give 1.92 and gets 2.5, while one 96 high
  // gets 5.76.
  auto shadowUnder = [&](double width) { groundShadow(canvas, w / 2 + 2, base, width / 2, std::max(2.5, h * 0.06)); };
  // Each figure has its case and there is no default, so a compiler that warns about unhandled
  // enumerators can point out a new one that is not drawn yet.
  switch (thing) {
    // For castles the subtype is the town type, and the map picture has fortification 1, with a
    // curtain wall.
    case Thing::Castle: drawCastle(canvas, subtype, 1, 0, 0, w, h); break;
    case Thing::RandomCastle:
      drawCastle(canvas, 8, 1, 0, 0, w, h);
      drawIcon(canvas, Icon::Question, w / 2, h * 0.6, h * 0.3, rgbOf(0xFFE080));
      break;
    case Thing::Hero: {
      shadowUnder(w * 0.5);
      cairo_save(cr);
      cairo_translate(cr, w / 2, base);
      // The figure is drawn around an origin at its feet and scaled by the box height in both
      // directions, so a wide footprint does not stretch it.
      cairo_scale(cr, h * 0.8, h * 0.8);
      drawMountedHero(cr, rgbOf(0x8A2020), rgbOf(0x8A6A48), 2, 0, false);
      cairo_restore(cr);
      break;
    }
    case Thing::Prison:
      shadowUnder(w * 0.8);
      cairo_rectangle(cr, w * 0.15, h * 0.25, w * 0.7, base - h * 0.25);
      outlined(cr, rgbOf(0x504840));
      for (int i = 0; i < 5; ++i) {
        // The bars go over the dark cell. The fifth ends at 0.2 + 4 * 0.14 + 0.05 = 0.81 of the
        // width, inside the cell's right edge at 0.85.
        cairo_rectangle(cr, w * 0.2 + i * w * 0.14, h * 0.3, w * 0.05, base - h * 0.32);
        outlined(cr, rgbOf(0xA0A0A8), 0.6);
      }
      break;
    case Thing::Boat:
      cairo_save(cr);
      cairo_translate(cr, w / 2, base - 2);
      cairo_scale(cr, h * 0.9, h * 0.9);
      drawBoat(cr, 1, 2, 0);
      cairo_restore(cr);
      break;
    case Thing::Shipyard:
      shadowUnder(w * 0.8);
      house(cr, w * 0.08, base, w * 0.4, h * 0.35, rgbOf(0xC8B890), rgbOf(0x6A4A2A));
      cairo_rectangle(cr, w * 0.5, base - h * 0.12, w * 0.46, h * 0.08);
      outlined(cr, rgbOf(0x8A6A40));
      cairo_save(cr);
      cairo_translate(cr, w * 0.72, base - h * 0.14);
      cairo_scale(cr, h * 0.55, h * 0.55);
      drawBoat(cr, 1, 2, 0);
      cairo_restore(cr);
      break;
    case Thing::Monster: {
      shadowUnder(w * 0.5);
      // The sine of a quarter turn per frame gives 0, 1, 0, -1, so the first value goes through 0,
      // 0.6, 0, -0.6 and the movement repeats after four frames. Other figures below use the same
      // cycle.
      const Pose pose{0.6 * std::sin(frame * kPi / 2), 0.02 * std::sin(frame * kPi / 2), 0, 0, 0, 0, 0, 0};
      cairo_save(cr);
      cairo_translate(cr, w * 0.52, base);
      // The negative horizontal scale mirrors the creature. The transform has to be undone before
      // anything that must read the right way round is drawn.
      cairo_scale(cr, -h * 0.9, h * 0.9);
      drawCreature(cr, LookOfCreature(subtype), pose);
      cairo_restore(cr);
      break;
    }
    case Thing::RandomMonster: {
      shadowUnder(w * 0.5);
      CreatureLook look;
      look.body = rgbOf(0x4A4A58);
      look.accent = rgbOf(0x2A2A34);
      look.skin = rgbOf(0x8A8A98);
      look.hood = true;
      cairo_save(cr);
      cairo_translate(cr, w * 0.52, base);
      cairo_scale(cr, -h * 0.75, h * 0.75);
      drawCreature(cr, look, Pose{0.5 * std::sin(frame * kPi / 2)});
      cairo_restore(cr);
      // Comes after the restore, so the question mark is neither mirrored nor scaled with the
      // creature.
      drawIcon(canvas, Icon::Question, w * 0.5, h * 0.45, h * 0.35, rgbOf(0xF0E070));
      break;
    }
    case Thing::Artifact:
    case Thing::RandomArtifact: {
      shadowUnder(w * 0.6);
      cairo_rectangle(cr, w * 0.3, base - h * 0.2, w * 0.4, h * 0.2);
      outlined(cr, rgbOf(0x8A8478));
      static constexpr Icon kShapes[] = {Icon::Sword, Icon::Shield, Icon::Crown, Icon::Helm, Icon::Star, Icon::Book};
      // Artifacts go through the six shapes in turn, so subtype 7 shows the shield again. The
      // random artifact takes the question mark without looking at the subtype.
      const Icon icon = thing == Thing::RandomArtifact ? Icon::Question : kShapes[subtype % 6];
      drawIcon(canvas, icon, w / 2, base - h * 0.45, h * 0.45, rgbOf(0xF0C848));
      break;
    }
    case Thing::Resource:
      shadowUnder(w * 0.7);
      // The smaller side of the box sets the size, so the heap stays within a footprint that is
      // wide and low or tall and narrow.
      drawResourceHeap(canvas, subtype, w / 2, base, std::min(w, h) * 0.85);
      break;
    case Thing::RandomResource:
      shadowUnder(w * 0.6);
      ellipse(cr, w / 2, base - h * 0.3, w * 0.3, h * 0.3);
      outlined(cr, rgbOf(0xB89868));
      drawIcon(canvas, Icon::Question, w / 2, base - h * 0.3, h * 0.35, rgbOf(0x4A3018));
      break;
    case Thing::Mine: {
      shadowUnder(w * 0.9);
      rock(cr, w / 2, base, w * 0.95, h * 0.9, rgbOf(0x7A6A58));
      cairo_move_to(cr, w * 0.38, base);
      cairo_line_to(cr, w * 0.38, base - h * 0.3);
      // The arch has a radius of 0.12 of the width around the middle, which meets the two sides at
      // 0.38 and 0.62.
      cairo_arc(cr, w / 2, base - h * 0.3, w * 0.12, kPi, 2 * kPi);
      cairo_line_to(cr, w * 0.62, base);
      cairo_close_path(cr);
      outlined(cr, rgbOf(0x1A120A));
      cairo_rectangle(cr, w * 0.36, base - h * 0.34, w * 0.28, h * 0.05);
      outlined(cr, rgbOf(0x7A5430), 0.6);
      // The same heap as the resource itself, smaller and in front of the rock, tells the mines
      // apart. Subtypes from 7 on wrap round, so 7 shows wood.
      drawResourceHeap(canvas, subtype % 7, w * 0.8, base, h * 0.4);
      banner(canvas, w * 0.2, base - h * 0.85, h * 0.2);
      break;
    }
    case Thing::Dwelling: {
      shadowUnder(w * 0.9);
      const Rgb roof = rgbOf(TownColourHex(subtype % 8, false));
      house(cr, w * 0.2, base, w * 0.6, h * 0.5, rgbOf(0xB8A078), roof);
      drawIcon(canvas, Icon::People, w / 2, base - h * 0.72, h * 0.25, rgbOf(0xF0E0B0));
      banner(canvas, w * 0.85, base - h * 0.85, h * 0.2);
      break;
    }
    case Thing::Garrison:
      shadowUnder(w * 0.9);
      for (int i = 0; i < 6; ++i) {
        // Each stake is 0.12 of the width with 0.03 between neighbours, and the sixth ends at
        // 0.92. The feet are measured from the ground line but the points from the top of the box.
        polygon(cr, {w * 0.05 + i * w * 0.15, base, w * 0.05 + i * w * 0.15 + w * 0.12, base,
                     w * 0.05 + i * w * 0.15 + w * 0.12, h * 0.3, w * 0.11 + i * w * 0.15, h * 0.2,
                     w * 0.05 + i * w * 0.15, h * 0.3});
        outlined(cr, rgbOf(0x8A6038), 0.7);
      }
      banner(canvas, w * 0.5, h * 0.05, h * 0.18);
      break;
    case Thing::Lighthouse:
      shadowUnder(w * 0.5);
      tower(cr, w / 2, base, w * 0.28, h * 0.7, rgbOf(0xE8E0D0), rgbOf(0xB03030), true);
      cairo_arc(cr, w / 2, base - h * 0.62, w * 0.08, 0, 2 * kPi);
      setColour(cr, rgbOf(0xFFE060));
      cairo_fill(cr);
      banner(canvas, w * 0.8, base - h * 0.7, h * 0.2);
      break;
    case Thing::Sign:
      shadowUnder(w * 0.4);
      cairo_rectangle(cr, w * 0.47, base - h * 0.7, w * 0.06, h * 0.7);
      outlined(cr, rgbOf(0x6A4A28), 0.6);
      polygon(cr, {w * 0.2, base - h * 0.75, w * 0.75, base - h * 0.75, w * 0.85, base - h * 0.62, w * 0.75,
                   base - h * 0.5, w * 0.2, base - h * 0.5});
      outlined(cr, rgbOf(0xB88A50), 0.8);
      break;
    case Thing::Bottle:
      shadowUnder(w * 0.4);
      ellipse(cr, w / 2, base - h * 0.25, w * 0.18, h * 0.22);
      outlined(cr, rgbOf(0x40A070));
      cairo_rectangle(cr, w * 0.45, base - h * 0.62, w * 0.1, h * 0.18);
      outlined(cr, rgbOf(0x40A070), 0.6);
      break;
    case Thing::Portal: {
      shadowUnder(w * 0.7);
      // Moves the blend between the two blues through 0.5, 1, 0.5 and 0, one pulse in four frames.
      const double glow = 0.5 + 0.5 * std::sin(frame * kPi / 2);
      ellipse(cr, w / 2, base - h * 0.4, w * 0.32, h * 0.38);
      outlined(cr, rgbOf(0x6A6A78), 1.2);
      ellipse(cr, w / 2, base - h * 0.4, w * 0.22, h * 0.28);
      setColour(cr, mix(rgbOf(0x4060E0), rgbOf(0x80E0FF), glow));
      cairo_fill(cr);
      break;
    }
    case Thing::Passage:
      shadowUnder(w * 0.9);
      rock(cr, w / 2, base, w * 0.95, h * 0.9, rgbOf(0x6A5A4A));
      polygon(cr, {w * 0.3, base, w * 0.4, base - h * 0.4, w * 0.6, base - h * 0.4, w * 0.7, base});
      setColour(cr, rgbOf(0x100A06));
      cairo_fill(cr);
      break;
    case Thing::Shrine:
    case Thing::Temple: {
      shadowUnder(w * 0.8);
      const Rgb marble = thing == Thing::Shrine ? rgbOf(0xE0DCD0) : rgbOf(0xA89878);
      cairo_rectangle(cr, w * 0.15, base - h * 0.1, w * 0.7, h * 0.1);
      outlined(cr, marble);
      for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, w * 0.2 + i * w * 0.17, base - h * 0.55, w * 0.08, h * 0.45);
        outlined(cr, marble, 0.6);
      }
      polygon(cr, {w * 0.12, base - h * 0.55, w * 0.88, base - h * 0.55, w / 2, base - h * 0.8});
      outlined(cr, shade(marble, 0.9));
      if (thing == Thing::Shrine) {
        static constexpr uint32_t kLevels[] = {0x60A0F0, 0xA060F0, 0xF0C040};
        // Kinds 88, 89 and 90 take the first, second and third colour; for 90 the sum is 5, and
        // its remainder 2. The added 3 does not change the result for these kinds.
        drawIcon(canvas, Icon::Star, w / 2, base - h * 0.64, h * 0.16, rgbOf(kLevels[(kind - 88 + 3) % 3]));
      }
      break;
    }
    case Thing::Obelisk:
      shadowUnder(w * 0.4);
      polygon(cr, {w * 0.35, base, w * 0.65, base, w * 0.58, base - h * 0.8, w / 2, base - h * 0.92, w * 0.42,
                   base - h * 0.8});
      outlined(cr, rgbOf(0x9A9088));
      break;
    case Thing::Chest:
      shadowUnder(w * 0.6);
      // Kind 6 gets violet instead of brown wood, and 101 is the one shown open, so the three
      // kinds that share this figure can be told apart.
      chest(cr, w / 2, base, std::min(w, h) * 0.6, kind == 6 ? rgbOf(0x5A3A7A) : rgbOf(0x8A5A2A), kind == 101);
      break;
    case Thing::Campfire: {
      shadowUnder(w * 0.6);
      for (int i = -1; i <= 1; i += 2) {
        // Each log is turned about the same centre by 0.4 radians, one either way. Saving and
        // restoring inside the loop keeps the second turn from adding to the first.
        cairo_save(cr);
        cairo_translate(cr, w / 2, base - h * 0.08);
        cairo_rotate(cr, i * 0.4);
        cairo_rectangle(cr, -w * 0.3, -h * 0.04, w * 0.6, h * 0.08);
        outlined(cr, rgbOf(0x6A4424), 0.6);
        cairo_restore(cr);
      }
      // Lets the flame's tip move between 0.62 and 0.78 of the height. Both curves use the same
      // tip, so the outline meets itself in each frame.
      const double flicker = 0.08 * std::sin(frame * kPi / 2);
      cairo_move_to(cr, w / 2, base - h * (0.7 + flicker));
      cairo_curve_to(cr, w * 0.75, base - h * 0.35, w * 0.65, base - h * 0.1, w / 2, base - h * 0.1);
      cairo_curve_to(cr, w * 0.35, base - h * 0.1, w * 0.25, base - h * 0.35, w / 2, base - h * (0.7 + flicker));
      outlined(cr, rgbOf(0xF08020), 0.6);
      ellipse(cr, w / 2, base - h * 0.25, w * 0.08, h * 0.12);
      setColour(cr, rgbOf(0xFFE060));
      cairo_fill(cr);
      break;
    }
    case Thing::Tower:
      shadowUnder(w * 0.7);
      tower(cr, w * 0.45, base, w * 0.3, h * 0.6, rgbOf(0xA09890), rgbOf(0x4060A0), true);
      house(cr, w * 0.62, base, w * 0.3, h * 0.25, rgbOf(0xC8B898), rgbOf(0x6A4A2A));
      drawIcon(canvas, emblemOf(kind), w * 0.45, base - h * 0.3, h * 0.22, rgbOf(0xF0D070));
      break;
    case Thing::Mill: {
      shadowUnder(w * 0.7);
      house(cr, w * 0.3, base, w * 0.4, h * 0.45, rgbOf(0xD0C0A0), rgbOf(0x8A4A2A));
      // The sails turn by an eighth of pi a frame and stand a quarter turn apart, so after four
      // frames the picture is the same as at the start and the loop runs on without a jump.
      const double turn = frame * kPi / 8;
      for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, base - h * 0.55);
        cairo_rotate(cr, turn + i * kPi / 2);
        cairo_rectangle(cr, -w * 0.03, 0, w * 0.06, h * 0.38);
        outlined(cr, rgbOf(0xE8E0D0), 0.6);
        cairo_restore(cr);
      }
      break;
    }
    case Thing::WaterWheel: {
      // A mill house by a stream, its paddle wheel turning in the water.
      shadowUnder(w * 0.8);
      cairo_rectangle(cr, w * 0.05, base - h * 0.12, w * 0.9, h * 0.12);
      outlined(cr, rgbOf(0x3A78C0), 0.5);
      house(cr, w * 0.08, base - h * 0.06, w * 0.46, h * 0.5, rgbOf(0xC8B898), rgbOf(0x7A3A22));
      const double cx = w * 0.7, cy = base - h * 0.3, radius = h * 0.26;
      cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
      cairo_set_line_width(cr, std::max(1.5, h * 0.05));
      setColour(cr, rgbOf(0x6A4A2A));
      // The rim is stroked without a fill, so the house and the water stay visible between the
      // spokes.
      cairo_stroke(cr);
      // Eight spokes stand a quarter of pi apart, so with a twelfth of pi per frame the wheel
      // looks the same again after three frames.
      const double turn = frame * kPi / 12;
      for (int i = 0; i < 8; ++i) {
        const double a = turn + i * kPi / 4;
        cairo_move_to(cr, cx, cy);
        // The spokes go past the rim to 1.15 of the radius as paddles. The lowest point is 0.3 -
        // 0.299 of the height above the ground line, well inside the band of water, which is 0.12
        // high.
        cairo_line_to(cr, cx + std::cos(a) * radius * 1.15, cy + std::sin(a) * radius * 1.15);
      }
      cairo_set_line_width(cr, std::max(1.0, h * 0.03));
      setColour(cr, rgbOf(0x8A6A3A));
      cairo_stroke(cr);
      cairo_arc(cr, cx, cy, radius * 0.15, 0, 2 * kPi);
      outlined(cr, rgbOf(0x4A3420), 0.5);
      break;
    }
    case Thing::Ruin:
      shadowUnder(w * 0.9);
      stoneWall(cr, w * 0.1, base - h * 0.45, w * 0.25, h * 0.45, rgbOf(0x8A8478));
      stoneWall(cr, w * 0.6, base - h * 0.6, w * 0.25, h * 0.6, rgbOf(0x8A8478));
      stoneWall(cr, w * 0.1, base - h * 0.18, w * 0.8, h * 0.18, rgbOf(0x7A7468));
      drawIcon(canvas, Icon::Skull, w * 0.48, base - h * 0.4, h * 0.25, rgbOf(0xE8E0C8));
      break;
    case Thing::Trees:
      for (int i = 0; i < 3; ++i) {
        const double cx = w * (0.2 + 0.3 * i), size = h * (0.75 + 0.15 * random.unit());
        // Each tree gets a shadow that fits its own size instead of one wide shadow under the
        // group.
        groundShadow(canvas, cx + 3, base, size * 0.3, 3);
        // The middle tree is the pine and stands 3 units higher than the two others, as if further
        // back.
        tree(cr, cx, base - (i % 2) * 3, size, rgbOf(0x2E7A30), i == 1);
      }
      break;
    case Thing::Rocks:
      shadowUnder(w * 0.9);
      rock(cr, w * 0.35, base, w * 0.55, h * 0.7, rgbOf(0x8A8070));
      rock(cr, w * 0.7, base, w * 0.45, h * 0.5, rgbOf(0x7A7064));
      break;
    case Thing::Hole: drawHole(canvas, 0); break;
    case Thing::Marker:
      cairo_arc(cr, w / 2, h / 2, std::min(w, h) * 0.12, 0, 2 * kPi);
      outlined(cr, rgbOf(0xE8D8A0), 0.6);
      break;
    case Thing::SeerHut:
      shadowUnder(w * 0.9);
      house(cr, w * 0.2, base, w * 0.6, h * 0.45, rgbOf(0x9A8060), rgbOf(0x4A6A3A));
      drawIcon(canvas, Icon::Question, w / 2, base - h * 0.72, h * 0.28, rgbOf(0xF0E070));
      break;
    case Thing::Tent:
      shadowUnder(w * 0.8);
      polygon(cr, {w * 0.15, base, w / 2, base - h * 0.75, w * 0.85, base});
      outlined(cr, kind == 78 ? rgbOf(0xB04030) : rgbOf(0xC8B080));
      polygon(cr, {w * 0.42, base, w / 2, base - h * 0.4, w * 0.58, base});
      setColour(cr, rgbOf(0x2A1A10));
      cairo_fill(cr);
      break;
    case Thing::Well:
      shadowUnder(w * 0.6);
      ellipse(cr, w / 2, base - h * 0.2, w * 0.3, h * 0.12);
      outlined(cr, rgbOf(0x8A8478));
      cairo_rectangle(cr, w * 0.2, base - h * 0.2, w * 0.6, h * 0.18);
      outlined(cr, rgbOf(0x8A8478));
      ellipse(cr, w / 2, base - h * 0.2, w * 0.22, h * 0.07);
      // The surface is drawn after the front wall so that its lower half is not hidden. Kind 48
      // has blue water and the other kind of well has green.
      setColour(cr, kind == 48 ? rgbOf(0x4090F0) : rgbOf(0x30C060));
      cairo_fill(cr);
      break;
    case Thing::Statue:
      shadowUnder(w * 0.5);
      cairo_rectangle(cr, w * 0.3, base - h * 0.2, w * 0.4, h * 0.2);
      outlined(cr, rgbOf(0x9A9490));
      drawIcon(canvas, emblemOf(kind), w / 2, base - h * 0.5, h * 0.45, rgbOf(0xC8C4BC));
      break;
    case Thing::Wagon:
      shadowUnder(w * 0.8);
      cairo_rectangle(cr, w * 0.15, base - h * 0.45, w * 0.7, h * 0.25);
      outlined(cr, rgbOf(0x8A6038));
      for (double x : {0.3, 0.7}) {
        cairo_arc(cr, w * x, base - h * 0.15, h * 0.13, 0, 2 * kPi);
        outlined(cr, rgbOf(0x5A3A1E));
      }
      break;
    case Thing::Scroll:
      shadowUnder(w * 0.5);
      drawIcon(canvas, Icon::Scroll, w / 2, base - h * 0.35, h * 0.55, rgbOf(0xE8D8A8));
      break;
    case Thing::Fountain:
      shadowUnder(w * 0.6);
      ellipse(cr, w / 2, base - h * 0.15, w * 0.35, h * 0.12);
      outlined(cr, rgbOf(0xC8C0B0));
      cairo_rectangle(cr, w * 0.46, base - h * 0.55, w * 0.08, h * 0.4);
      outlined(cr, rgbOf(0xC8C0B0), 0.6);
      cairo_arc(cr, w / 2, base - h * 0.6, w * 0.12, 0, 2 * kPi);
      setColour(cr, rgbOf(0xA0E0FF), 0.9);
      cairo_fill(cr);
      break;
    case Thing::Hut:
      shadowUnder(w * 0.8);
      house(cr, w * 0.2, base, w * 0.6, h * 0.45, rgbOf(0xB8A888), rgbOf(0x7A5030));
      break;
    case Thing::KeyTent:
      // A striped tent of the key's colour with the key hung over its door.
      shadowUnder(w * 0.8);
      polygon(cr, {w * 0.1, base, w / 2, base - h * 0.8, w * 0.9, base});
      outlined(cr, keyColourOf(subtype));
      for (double stripe : {0.3, 0.7}) {
        cairo_move_to(cr, w / 2, base - h * 0.8);
        cairo_line_to(cr, w * stripe, base);
        setColour(cr, shade(keyColourOf(subtype), 0.7));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
      }
      polygon(cr, {w * 0.42, base, w / 2, base - h * 0.35, w * 0.58, base});
      setColour(cr, rgbOf(0x2A1A10));
      cairo_fill(cr);
      drawKey(cr, w * 0.78, base - h * 0.62, h * 0.3, keyColourOf(subtype));
      break;
    case Thing::KeyGate: {
      // Two stone posts and a barred gate of the key's colour between them.
      shadowUnder(w * 0.9);
      const Rgb stone = rgbOf(0x8A8478);
      for (double post : {0.08, 0.78}) {
        // The posts cover 0.08 to 0.22 and 0.78 to 0.92 of the width. The crossbar below starts at
        // 0.22 and is 0.56 wide, so it fits exactly between them and has to change with them.
        cairo_rectangle(cr, w * post, base - h * 0.85, w * 0.14, h * 0.85);
        outlined(cr, stone);
      }
      const Rgb bars = keyColourOf(subtype);
      cairo_rectangle(cr, w * 0.22, base - h * 0.62, w * 0.56, h * 0.08);
      outlined(cr, bars, 0.6);
      for (int i = 0; i < 6; ++i) {
        cairo_rectangle(cr, w * 0.25 + i * w * 0.09, base - h * 0.7, w * 0.03, h * 0.7);
        outlined(cr, bars, 0.5);
      }
      drawKey(cr, w / 2, base - h * 0.88, h * 0.22, bars);
      break;
    }
    case Thing::Shroud: {
      // A dark tower wreathed in cloud.
      shadowUnder(w * 0.7);
      tower(cr, w / 2, base, w * 0.3, h * 0.7, rgbOf(0x4A4450), rgbOf(0x201C28), true);
      // The clouds move sideways by up to 0.03 of the width in a cycle of four frames. They are
      // drawn after the tower at 0.85 opacity, so it shows through them faintly.
      const double drift = 0.03 * std::sin(frame * kPi / 2);
      for (int i = 0; i < 4; ++i) {
        ellipse(cr, w * (0.25 + 0.17 * i + drift), base - h * (0.55 + 0.08 * (i % 2)), w * 0.16, h * 0.1);
        setColour(cr, rgbOf(0x605A6A), 0.85);
        cairo_fill(cr);
      }
      break;
    }
  }
}

}  // namespace

// --- The town screen's buildings ---

void drawTownBuilding(Canvas& canvas, int townType, int building, int frame, double x, double y, double width,
                      double height) {
  // The building number picks the picture and the town type only the stone, roof and trim colours,
  // except for castles, where it also shapes the keep. Unlike map objects, everything here is
  // placed in canvas coordinates from x and y, and the save covers only the main plane. The frame
  // matters just for the boat.
  cairo_t* cr = canvas.cr();
  const Rgb stone = stoneOf(townType);
  const Rgb roof = rgbOf(TownColourHex(townType, false));
  const Rgb trim = rgbOf(TownColourHex(townType, true));
  const double base = y + height;
  const double cx = x + width / 2;
  cairo_save(cr);
  if (building <= 4) {
    // The mage guild: a tower a storey taller with each level.
    const double storey = height / 6.5;
    tower(cr, cx, base, width * 0.35, storey * (building + 1.5), mix(stone, rgbOf(0x8080C0), 0.3), trim, true);
    drawIcon(canvas, Icon::Star, cx, base - storey * 0.8, std::min(width, storey) * 0.5, rgbOf(0xA0E0FF));
  } else if (building == 5) {
    house(cr, x + width * 0.15, base, width * 0.7, height * 0.5, rgbOf(0xC8A878), rgbOf(0x8A3A20));
    cairo_rectangle(cr, x + width * 0.75, base - height * 0.5, width * 0.15, height * 0.12);
    outlined(cr, rgbOf(0xE8C060), 0.6);
  } else if (building == 6 || building == 20) {
    cairo_rectangle(cr, x + width * 0.05, base - height * 0.15, width * 0.9, height * 0.1);
    outlined(cr, rgbOf(0x8A6A40));
    cairo_save(cr);
    cairo_translate(cr, cx, base - height * 0.2);
    cairo_scale(cr, height * 0.75, height * 0.75);
    drawBoat(cr, 1, 2, frame * 0.25);
    cairo_restore(cr);
  } else if (building >= 7 && building <= 9) {
    drawCastle(canvas, townType, building - 7 + (building == 9 ? 0 : 0), x, y, width, height);
  } else if (building >= 10 && building <= 13) {
    // The halls: columns and a dome, grander with each level.
    const double grand = (building - 9) / 4.0;
    const double top = base - height * (0.4 + 0.3 * grand);
    cairo_rectangle(cr, x + width * 0.1, top, width * 0.8, base - top);
    outlined(cr, mix(stone, rgbOf(0xF0E8D8), 0.5));
    for (int i = 0; i < 5; ++i) {
      cairo_rectangle(cr, x + width * (0.14 + i * 0.16), top + height * 0.06, width * 0.06, base - top - height * 0.06);
      outlined(cr, rgbOf(0xF0ECE0), 0.6);
    }
    cairo_arc(cr, cx, top, width * (0.15 + 0.12 * grand), kPi, 2 * kPi);
    cairo_close_path(cr);
    outlined(cr, building == 13 ? rgbOf(0xE8C040) : roof);
  } else if (building == 14) {
    for (int i = 0; i < 3; ++i) {
      const double sx = x + width * (0.05 + i * 0.31);
      cairo_rectangle(cr, sx, base - height * 0.3, width * 0.28, height * 0.3);
      outlined(cr, rgbOf(0xB89060));
      // The awning sticks out by 2 units on each side, and the stalls are 0.31 of the width apart
      // at 0.28 wide, so a narrow gap stays between them.
      polygon(cr, {sx - 2, base - height * 0.3, sx + width * 0.28 + 2, base - height * 0.3, sx + width * 0.14,
                   base - height * 0.5});
      outlined(cr, i % 2 ? rgbOf(0xC04040) : rgbOf(0xE0D0A0));
    }
  } else if (building == 15) {
    cairo_rectangle(cr, x + width * 0.3, base - height * 0.6, width * 0.4, height * 0.6);
    outlined(cr, rgbOf(0xB0A080));
    roofCone(cr, cx, base - height * 0.6, width * 0.5, height * 0.2, rgbOf(0x8A5A30));
  } else if (building == 16) {
    house(cr, x + width * 0.1, base, width * 0.55, height * 0.45, rgbOf(0x8A7A68), rgbOf(0x4A4A50));
    drawIcon(canvas, Icon::Anvil, x + width * 0.8, base - height * 0.15, width * 0.3, rgbOf(0x606068));
  } else if (building >= 30) {
    // Dwellings: a house whose size grows with its creatures' level; the
    // upgraded one carries a second banner.
    const int level = (building - 30) % 7;
    const double scale = 0.55 + 0.06 * level;
    house(cr, cx - width * scale / 2, base, width * scale, height * scale * 0.7, mix(stone, rgbOf(0xD8C8A8), 0.5),
          roof);
    const double flag = std::max(5.0, height * 0.12);
    // This pennant is drawn on the main plane and not through banner(), so it has a fixed colour
    // instead of going to the owner plane.
    cairo_move_to(cr, cx + width * scale * 0.45, base - height * scale * 0.7);
    cairo_line_to(cr, cx + width * scale * 0.45, base - height * scale * 0.7 - flag * 2);
    setColour(cr, rgbOf(0x3A2A18));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    polygon(cr, {cx + width * scale * 0.45, base - height * scale * 0.7 - flag * 2, cx + width * scale * 0.45 + flag,
                 base - height * scale * 0.7 - flag * 1.6, cx + width * scale * 0.45,
                 base - height * scale * 0.7 - flag * 1.2});
    // From building 37 on the cloth is gold; below that it has the town's trim colour.
    outlined(cr, building >= 37 ? rgbOf(0xF0C040) : trim, 0.6);
  } else {
    // The town kind's special buildings: towers, statues and monuments.
    const int variant = building % 3;
    if (variant == 0) {
      tower(cr, cx, base, width * 0.3, height * 0.75, stone, roof, true);
    } else if (variant == 1) {
      cairo_rectangle(cr, cx - width * 0.2, base - height * 0.15, width * 0.4, height * 0.15);
      outlined(cr, stone);
      drawIcon(canvas, building == 26 ? Icon::Crown : Icon::Star, cx, base - height * 0.45, height * 0.45, trim);
    } else {
      polygon(cr, {cx - width * 0.3, base, cx + width * 0.3, base, cx, base - height * 0.8});
      outlined(cr, mix(stone, trim, 0.3));
    }
  }
  cairo_restore(cr);
}

}  // namespace datakit

// The battlefield's works and obstacles: every town type's siege pieces
// (wall sections whole, damaged and fallen, the fixed wall pieces, the
// gate's arch, the towers and the keep standing and in ruins, the covers
// their archers stand behind, the top of the wall, the moat and its lip,
// and the drawbridge raised half-way, lowered and broken), each terrain's
// obstacles (bones, rocks, stumps, bushes, ice, reeds, lava...) shaped to
// the cells they block, the large obstacles painted into the ground, and
// the drawbridge's sound. Pieces stand where the battle draws them, so each
// picture is measured from its place to the hexes it covers.
#include "game/combat/siege_tables.h"
#include "game/pathfind/hex_grid.h"
#include "game/resources/sprite.h"
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/figures.h"
#include "tools/datakit/placeholder_art.h"
#include "tools/datakit/sprites.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace datakit {
namespace {

// Hexes are 52 tall but rows step by only 42, so neighbouring rows overlap by 10 pixels. The
// grid's top and the field's bottom are battlefield coordinates; a picture subtracts its own place
// from them to get its size and the spots inside it.
constexpr int kHexW = 44;
constexpr int kHexH = 52;
constexpr int kRowH = 42;
constexpr int kGridTopY = 86;
constexpr int kFieldBottomY = 556;

// Odd rows start 22 pixels, half a hex, left of even ones. Column 5 of row 4 begins at 36 + 44 * 5
// = 256, the same column of row 5 at 234.
int hexLeft(int hex) { return (RowOfHex(hex) % 2 ? 14 : 36) + kHexW * ColumnOfHex(hex); }
int hexTop(int hex) { return kGridTopY + kRowH * RowOfHex(hex); }

Rgb stoneOf(int townType) { return mix(rgbOf(0x8A8478), rgbOf(TownColourHex(townType, false)), 0.25); }

// Courses of blocks over a filled shape (the current path is used and kept).
void blocks(cairo_t* cr, double x0, double y0, double width, double height, const Rgb& stone) {
  cairo_save(cr);
  // The caller's outline becomes the clip, so the course lines and joints below can run over the
  // whole box and still end at the shape's edge, whether that is a jagged top or an arch.
  cairo_clip_preserve(cr);
  fillVertical(cr, mix(stone, rgbOf(0xFFFFFF), 0.15), mix(stone, rgbOf(0x000000), 0.25), y0, y0 + height);
  cairo_set_line_width(cr, 1);
  setColour(cr, mix(stone, rgbOf(0x000000), 0.45));
  for (double y = y0 + 10; y < y0 + height; y += 10) {
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, x0 + width, y);
    // Joints move by half of the 18-pixel block on every other course: the line at y0 + 10 gets a
    // shift of 9, the one at y0 + 20 gets 0. Each joint rises from its line to the one above it.
    const double shift = std::fmod((y - y0) / 10, 2) * 9;
    for (double x = x0 + shift; x < x0 + width; x += 18) {
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x, y - 10);
    }
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  // The path is not part of what cairo_save and cairo_restore keep, so the caller's outline is
  // gone on return. A caller that needs the shape again has to lay it again.
  cairo_new_path(cr);
}

void battlements(cairo_t* cr, double x, double y, double width, const Rgb& stone) {
  // A merlon is drawn only if its full 8 pixels fit. Over a width of 72 from x = 4 they start at
  // 4, 18, 32, 46 and 60; the next, at 74, would pass 76 and is left out.
  for (double bx = x; bx + 8 <= x + width; bx += 14) {
    cairo_rectangle(cr, bx, y, 8, 9);
  }
  setColour(cr, mix(stone, rgbOf(0xFFFFFF), 0.1));
  // The fill keeps the path so that the same rectangles can be outlined next.
  cairo_fill_preserve(cr);
  strokeWith(cr, mix(stone, rgbOf(0x000000), 0.5), 1);
}

// The size of a wall piece's picture: from its place to below its hex.
void wallSize(int townType, int piece, int& width, int& height) {
  const siegePiece& at = gSiegePieces[townType][piece];
  const int hex = at.drawKey;
  width = std::max(60, hexLeft(hex) + kHexW + 6 - at.x);
  // The cut at the field's bottom is applied last and so beats the minimum of 60: a piece placed
  // at y = 520 gets a height of 36. A piece must be placed above 556 for its height to stay
  // positive.
  height = std::min(kFieldBottomY - at.y, std::max(60, hexTop(hex) + kHexH - at.y));
}

// A wall section: whole (state 2), damaged (state 1).
Canvas wallPicture(int townType, int piece, bool damaged) {
  int width = 0, height = 0;
  wallSize(townType, piece, width, height);
  Canvas canvas(width, height);
  cairo_t* cr = canvas.cr();
  const Rgb stone = stoneOf(townType);
  const double top = 10;
  if (damaged) {
    polygon(cr, {2, top + 30, width * 0.35, top + 14, width * 0.5, top + 40, width * 0.7, top + 22, width - 2.0,
                 top + 34, width - 2.0, height - 2.0, 2, height - 2.0});
  } else {
    // The wall starts at y = 18 while the battlements reach from 10 to 19, so the one-pixel
    // overlap leaves no gap between them. The bottom edge ends 2 pixels short of the picture's.
    cairo_rectangle(cr, 2, top + 8, width - 4, height - top - 10);
  }
  blocks(cr, 0, top, width, height - top, stone);
  if (!damaged) {
    battlements(cr, 2, top, width - 4, stone);
  } else {
    cairo_set_line_width(cr, 2);
    setColour(cr, rgbOf(0x201810));
    // The crack starts at the middle point of the broken top, half the width across and 40 below
    // the top, so it has to move together with that corner of the polygon.
    cairo_move_to(cr, width * 0.5, top + 40);
    cairo_line_to(cr, width * 0.42, top + 70);
    cairo_line_to(cr, width * 0.55, top + 95);
    cairo_stroke(cr);
  }
  return canvas;
}

// A round tower (or the keep, wider): standing with its roof, or a stump
// of rubble.
Canvas towerPicture(int townType, int width, int height, bool standing) {
  Canvas canvas(width, height);
  cairo_t* cr = canvas.cr();
  const Rgb stone = stoneOf(townType);
  // This is the y where the masonry begins. A standing tower keeps 24 pixels above it for the
  // battlements and the roof, whose eaves sit at 16; a ruin of height 200 starts at 110 and leaves
  // the space above it clear apart from rubble.
  const double body = standing ? 24 : height * 0.55;
  cairo_rectangle(cr, 6, body, width - 12, height - body);
  blocks(cr, 0, body, width, height - body, stone);
  if (standing) {
    battlements(cr, 4, body - 8, width - 8, stone);
    polygon(cr, {width / 2.0, 0, width - 8.0, body - 8, 8, body - 8});
    setColour(cr, rgbOf(TownColourHex(townType, true)));
    cairo_fill(cr);
  } else {
    // The seed comes from the town type and the width, not from the clock, so the rubble repeats
    // on every run. Both towers and the keep are 80 wide, so within one town type they share a
    // seed, such as 383 for type 2.
    ArtRandom random(static_cast<uint32_t>(301 + townType + width));
    for (int chunk = 0; chunk < 9; ++chunk) {
      ellipse(cr, random.range(8, width - 8), body + random.range(-6, 6), random.range(5, 11), random.range(4, 8));
      setColour(cr, mix(stone, rgbOf(0x000000), random.range(0.1, 0.4)));
      cairo_fill(cr);
    }
  }
  return canvas;
}

// The parapet over a tower's archer.
Canvas coverPicture(int townType, int width) {
  Canvas canvas(width, 40);
  cairo_t* cr = canvas.cr();
  const Rgb stone = stoneOf(townType);
  // The parapet fills the bottom 14 rows and its battlements begin at y = 18, which leaves the
  // upper part of the picture clear.
  cairo_rectangle(cr, 4, 26, width - 8, 14);
  blocks(cr, 0, 26, width, 14, stone);
  battlements(cr, 4, 18, width - 8, stone);
  return canvas;
}

Canvas archPicture(int townType, int piece) {
  int width = 0, height = 0;
  wallSize(townType, piece, width, height);
  Canvas canvas(width, height);
  cairo_t* cr = canvas.cr();
  const Rgb stone = stoneOf(townType);
  cairo_rectangle(cr, 2, 10, width - 4, height - 12);
  cairo_new_sub_path(cr);
  // The opening of the gate, left open in the picture.
  const double gateTop = height * 0.45;
  cairo_move_to(cr, width * 0.2, height - 2.0);
  cairo_line_to(cr, width * 0.2, gateTop + width * 0.3);
  // The centre lies one radius below gateTop, so the crown touches gateTop exactly, and the arc
  // begins and ends at 0.2 and 0.8 of the width, where the straight sides stand. At 60 by 100 the
  // centre is at y = 63, the radius 18 and the crown at 45.
  cairo_arc(cr, width * 0.5, gateTop + width * 0.3, width * 0.3, M_PI, 2 * M_PI);
  cairo_line_to(cr, width * 0.8, height - 2.0);
  cairo_close_path(cr);
  // The wall and the opening are one path and both run the same way round, so cairo's default
  // winding rule would fill the gate. The rule must be set before blocks, because its clip follows
  // the rule too.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  blocks(cr, 0, 10, width, height - 10, stone);
  battlements(cr, 2, 2, width - 4, stone);
  return canvas;
}

// The drawbridge's planks: 0 broken, 1 lowered, 2 half-way up.
Canvas bridgePicture(int state) {
  Canvas canvas(110, 80);
  cairo_t* cr = canvas.cr();
  const Rgb wood = rgbOf(0x7A5230);
  if (state == 2) {
    // Half-way up, the bridge takes only the right part of the canvas, 44 pixels wide instead of
    // 100, and its plank lines close up to match: 7 pixels apart instead of 17.
    polygon(cr, {60, 10, 104, 4, 104, 70, 60, 76});
  } else {
    polygon(cr, {4, 24, 104, 16, 104, 64, 4, 72});
  }
  setColour(cr, wood);
  cairo_fill_preserve(cr);
  strokeWith(cr, rgbOf(0x3A2410), 1.5);
  for (int plank = 1; plank < 6; ++plank) {
    const double x = state == 2 ? 60 + plank * 7 : 4 + plank * 17;
    cairo_move_to(cr, x, state == 2 ? 8 : 20);
    cairo_line_to(cr, x, state == 2 ? 74 : 68);
  }
  strokeWith(cr, rgbOf(0x4A3018), 1);
  if (state == 0) {
    // Broken through the middle.
    polygon(cr, {30, 10, 70, 14, 54, 44, 66, 78, 26, 78});
    // Clearing turns the pixels transparent instead of painting over them, so it has to come after
    // the planks and their lines. The operator stays set on the context until it is put back.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  }
  return canvas;
}

Canvas bridgeCoverPicture() {
  Canvas canvas(110, 80);
  cairo_t* cr = canvas.cr();
  cairo_rectangle(cr, 2, 62, 104, 10);
  setColour(cr, rgbOf(0x5A3A1E));
  cairo_fill(cr);
  for (double x : {10.0, 96.0}) {
    // Both lines end at the same point near the top right corner, one from each end of the bar,
    // and are stroked together after the loop.
    cairo_move_to(cr, x, 66);
    cairo_line_to(cr, 104, 4);
  }
  strokeWith(cr, rgbOf(0x303030), 2);
  return canvas;
}

// The moat (water, or its earthen lip) along the moat hexes of every row
// (and the outer line), measured from the picture's place.
Canvas moatPicture(int townType, bool lip) {
  const siegePiece& at = gSiegePieces[townType][lip ? kPieceMoatLip : kPieceMoat];
  const bool outer = townType == 7;
  const int width = 220;
  const int height = kFieldBottomY - at.y;
  Canvas canvas(width, height);
  cairo_t* cr = canvas.cr();
  for (int row = 0; row < kBattleRows; ++row) {
    const int first = outer ? gOuterMoatHexByRow[row] : gMoatHexByRow[row];
    const double x = hexLeft(first) - at.x - (lip ? 6 : 0);
    const double w = (outer ? 2 : 1) * kHexW + (lip ? 12 : 0);
    const double y = hexTop(first) + 8 - at.y - (lip ? 4 : 0);
    // Every row but the last is 4 pixels taller: water is 48 high against a row step of 42, so
    // each piece runs 6 pixels into the next and the band has no gaps. The last row is 44. The
    // lip's rectangle goes 6 pixels beyond the water at each side and 4 above and below.
    roundedRect(cr, x, y, w, kHexH - 8 + (lip ? 8 : 0) + (row < kBattleRows - 1 ? kRowH - kHexH + 14 : 0), 8);
  }
  // The lip is the earthen bank around the water, which shows through.
  if (lip) {
    strokeWith(cr, rgbOf(0x5A4630), 6);
  } else {
    fillVertical(cr, rgbOf(0x3A6AA0), rgbOf(0x1A3A6A), 0, height, true);
    cairo_fill(cr);
  }
  return canvas;
}

Canvas wallTopPicture(int townType) {
  Canvas canvas(130, 40);
  cairo_t* cr = canvas.cr();
  cairo_rectangle(cr, 2, 14, 126, 24);
  blocks(cr, 0, 14, 130, 24, mix(stoneOf(townType), rgbOf(0xFFFFFF), 0.1));
  return canvas;
}

// What a state means depends on the piece: the drawbridge tells all three apart, the towers and
// the keep only ask whether it is above 0, and the moat, covers, gate and wall top ignore it. A
// piece without a case of its own is painted as a wall section.
Canvas piecePicture(int townType, int piece, int state) {
  switch (piece) {
    case kPieceDrawbridge: return bridgePicture(state);
    case kPieceDrawbridgeCover: return bridgeCoverPicture();
    case kPieceMoat: return moatPicture(townType, false);
    case kPieceMoatLip: return moatPicture(townType, true);
    case kPieceWallTop: return wallTopPicture(townType);
    case kPieceUpperTower:
    case kPieceLowerTower: return towerPicture(townType, 80, piece == kPieceUpperTower ? 150 : 56, state > 0);
    case kPieceKeep: return towerPicture(townType, 80, 200, state > 0);
    case kPieceKeepCover:
    case kPieceLowerTowerCover:
    case kPieceUpperTowerCover: return coverPicture(townType, 80);
    case kPieceGate: return archPicture(townType, piece);
    default: return wallPicture(townType, piece, state == 1);
  }
}

void addSiegePieces() {
  for (int type = 0; type < kSiegeTownTypes; ++type) {
    for (int piece = 0; piece < kSiegePieces; ++piece) {
      for (int state = 0; state < kSiegePiecePictures; ++state) {
        const std::string& name = gSiegePieces[type][piece].pictures[state];
        bool earlier = false;
        // States of one piece may share a picture name. The lowest state with that name paints it
        // and later ones are skipped, so a name shared by states 1 and 2 shows state 1. Names are
        // compared within a single piece only.
        for (int before = 0; before < state; ++before) earlier |= gSiegePieces[type][piece].pictures[before] == name;
        if (name.empty() || earlier) continue;
        addCanvasPicture8(name, piecePicture(type, piece, state), true);
      }
    }
  }
}

// --- Obstacles ---

enum class look { Bones, Rock, Stump, Bush, Ice, Reeds, Lava, Cactus, Crystal, Wreck, Shells };

// What the obstacle's name and terrains say it is.
look lookOf(const std::string& name, uint32_t mask) {
  // The first match wins, so the order matters: parts of the name, matched with their case, come
  // before the terrain bits. A mask with bits 2 and 3 gives Ice, because bit 2 is tested last, and
  // whatever matches nothing becomes a rock.
  auto has = [&name](const char* part) { return name.find(part) != std::string::npos; };
  if (has("Dino") || has("Skel") || has("BDT")) return look::Bones;
  if (has("Lg") || has("St0") || has("TF")) return look::Stump;
  if (has("Rk") || has("Rg")) return look::Rock;
  if (mask & (1u << 3)) return look::Ice;
  if (mask & (1u << 4)) return look::Reeds;
  if (mask & (1u << 7)) return look::Lava;
  if (mask & (1u << 1)) return look::Cactus;
  if (mask & (1u << 6)) return look::Crystal;
  if (mask & (1u << 8)) return look::Wreck;
  if (mask & kTerrainMaskBeach) return look::Shells;
  if (mask & (1u << 2)) return look::Bush;
  return look::Rock;
}

// One cell's share of an obstacle, centred at (cx, cy); flat ones lie on
// the ground, the others stand up from it.
void paintCell(cairo_t* cr, look kind, double cx, double cy, bool flat, ArtRandom& random, int frame) {
  // The lift raises the tops of standing obstacles by 18 pixels while most bases stay put; bones
  // and bushes move up as a whole by half of it.
  const double lift = flat ? 0 : 18;
  switch (kind) {
    case look::Bones:
      cairo_set_line_width(cr, 4);
      for (int bone = 0; bone < 3; ++bone) {
        // Half a turn covers every direction, since each bone runs through the centre to both
        // sides. The reach of 14 across but 6 down makes them look as if they lie on the ground.
        const double a = random.range(0, M_PI);
        cairo_move_to(cr, cx - 14 * std::cos(a), cy - 6 * std::sin(a) - lift / 2);
        cairo_line_to(cr, cx + 14 * std::cos(a), cy + 6 * std::sin(a) - lift / 2);
      }
      strokeWith(cr, rgbOf(0xE8E0C8), 4);
      break;
    case look::Rock:
    case look::Crystal:
      polygon(cr, {cx - 18, cy + 8, cx - 12, cy - 8 - lift, cx + 4, cy - 14 - lift, cx + 17, cy - 2, cx + 14, cy + 9});
      setColour(cr, kind == look::Rock ? mix(rgbOf(0x7A7468), rgbOf(0x4A4640), random.unit())
                                       : mix(rgbOf(0x80C0E0), rgbOf(0xA070D0), random.unit()));
      cairo_fill_preserve(cr);
      strokeWith(cr, rgbOf(0x302C28), 1);
      break;
    case look::Stump:
      cairo_rectangle(cr, cx - 9, cy - 6 - lift, 18, 14 + lift);
      setColour(cr, rgbOf(0x6A4424));
      cairo_fill(cr);
      ellipse(cr, cx, cy - 6 - lift, 9, 4);
      setColour(cr, rgbOf(0xC09A60));
      cairo_fill(cr);
      break;
    case look::Bush:
      for (int leaf = 0; leaf < 4; ++leaf) {
        ellipse(cr, cx + random.range(-10, 10), cy - lift / 2 + random.range(-6, 4), 10, 8);
        setColour(cr, mix(rgbOf(0x2A6A20), rgbOf(0x4A8A30), random.unit()));
        cairo_fill(cr);
      }
      break;
    case look::Ice:
      polygon(cr, {cx - 16, cy + 8, cx - 6, cy - 10 - lift, cx + 2, cy - 2, cx + 10, cy - 16 - lift, cx + 16, cy + 8});
      setColour(cr, rgbOf(0xD8ECF8));
      cairo_fill_preserve(cr);
      strokeWith(cr, rgbOf(0x7090B0), 1);
      break;
    case look::Reeds:
      ellipse(cr, cx, cy + 4, 18, 8);
      setColour(cr, rgbOf(0x3A5A4A));
      cairo_fill(cr);
      for (int reed = -2; reed <= 2; ++reed) {
        cairo_move_to(cr, cx + 6 * reed, cy + 4);
        // The tips spread wider than the feet, 7 pixels per reed against 6, so the clump fans out:
        // the outermost reed stands at 12 and ends at 14, give or take 2.
        cairo_line_to(cr, cx + 7 * reed + random.range(-2, 2), cy - 14 - lift);
      }
      strokeWith(cr, rgbOf(0x6A8A3A), 2);
      break;
    case look::Lava:
      polygon(cr, {cx - 18, cy + 8, cx - 8, cy - 10 - lift, cx + 10, cy - 8 - lift, cx + 18, cy + 8});
      setColour(cr, rgbOf(0x3A2A24));
      cairo_fill(cr);
      ellipse(cr, cx, cy + 2, 6, 3);
      // The glow is the only thing painted by frame, which is why addObstacleSprite gives a second
      // frame to lava alone.
      setColour(cr, frame % 2 ? rgbOf(0xFF8020) : rgbOf(0xE05010));
      cairo_fill(cr);
      break;
    case look::Cactus:
      cairo_rectangle(cr, cx - 4, cy - 14 - lift, 8, 22 + lift);
      cairo_rectangle(cr, cx - 12, cy - 8 - lift / 2, 8, 4);
      cairo_rectangle(cr, cx + 4, cy - 12 - lift / 2, 8, 4);
      setColour(cr, rgbOf(0x4A8A3A));
      cairo_fill(cr);
      break;
    case look::Wreck:
      polygon(cr, {cx - 18, cy, cx + 18, cy - 4, cx + 12, cy + 8, cx - 14, cy + 10});
      setColour(cr, rgbOf(0x5A3A20));
      cairo_fill(cr);
      break;
    case look::Shells:
      for (int shell = 0; shell < 3; ++shell) {
        ellipse(cr, cx + random.range(-12, 12), cy + random.range(-4, 6), 6, 4);
        setColour(cr, mix(rgbOf(0xF0E0D0), rgbOf(0xE0B0A0), random.unit()));
        cairo_fill(cr);
      }
      break;
  }
}

// Where a cell's centre lies in the obstacle's picture: the anchor's
// picture starts at its hex's left and stands a row higher for each row
// above the kind's lowest anchor row; the offsets are those of an anchor
// on an even row.
void cellCentre(const obstacleKind& kind, int offset, double& x, double& y) {
  // The anchor is any hex on an even row, as the offsets require, far enough inside the field for
  // its neighbours to exist; its own position cancels out. With offset 0 and a minimumRow of 2 the
  // centre is at x = 22, y = 42 + 26 + 4 = 72.
  const int anchor = HexFromColumnRow(5, 4);
  const int cell = anchor + offset;
  x = hexLeft(cell) - hexLeft(anchor) + kHexW / 2.0;
  y = hexTop(cell) - hexTop(anchor) + kRowH * (kind.minimumRow - 1) + kHexH / 2.0 + 4;
}

constexpr int kObstacleFrames = 2;

void addObstacleSprite(const obstacleKind& kind) {
  // The extra half hex makes room for cells on odd rows, which lie shifted by 22 pixels: a kind 2
  // hexes wide gets 110 pixels.
  const int width = kind.width * kHexW + kHexW / 2;
  const int height = kHexH + kRowH * (kind.minimumRow - 1);
  const std::string name = kind.spriteName;
  const look appearance = lookOf(name, kind.terrainMask);
  const int frames = appearance == look::Lava ? kObstacleFrames : 1;
  addPaintedSprite(name, kSpriteSprite, width, height, 1, {frames}, [&kind, appearance, name](Canvas& canvas, int,
                                                                                             int frame) {
    cairo_t* cr = canvas.cr();
    // The generator is made anew from the name for each frame, so all frames of a sprite draw the
    // same numbers. Made once outside, it would give randomly placed parts a new position in each
    // frame.
    ArtRandom random(name);
    for (int k = 0; k < kind.cellCount; ++k) {
      double x = 0, y = 0;
      cellCentre(kind, kind.offsets[k], x, y);
      paintCell(cr, appearance, x, y, kind.background != 0, random, frame);
    }
  });
}

void addLargeObstacle(const largeObstacle& large) {
  int right = large.x + 20, bottom = large.y + 20;
  // The hex list ends at the first negative entry or when the array is full; the index is tested
  // first so that nothing past the end is read. The box grows to the furthest right and bottom
  // edges of those hexes.
  for (int k = 0; k < largeObstacle::kMaxHexes && large.hexes[k] >= 0; ++k) {
    right = std::max(right, hexLeft(large.hexes[k]) + kHexW);
    bottom = std::max(bottom, hexTop(large.hexes[k]) + kHexH);
  }
  Canvas canvas(right - large.x, std::min(bottom, kFieldBottomY) - large.y);
  cairo_t* cr = canvas.cr();
  const std::string name = large.picture;
  ArtRandom random(name);
  const look appearance = lookOf(name, large.terrainMask);
  for (int k = 0; k < largeObstacle::kMaxHexes && large.hexes[k] >= 0; ++k) {
    const double cx = hexLeft(large.hexes[k]) - large.x + kHexW / 2.0;
    const double cy = hexTop(large.hexes[k]) - large.y + kHexH / 2.0;
    // The shadow goes down before the cell's own shape. It is 52 pixels across, wider than a hex,
    // so the shadows of neighbouring cells run together.
    ellipse(cr, cx, cy + 4, 26, 16);
    setColour(cr, rgbOf(0x000000), 0.25);
    cairo_fill(cr);
    // Large obstacles are painted standing and still: a look of bones is replaced by rock, and
    // lava keeps the glow of frame 0.
    paintCell(cr, appearance == look::Bones ? look::Rock : appearance, cx, cy, false, random, 0);
  }
  addCanvasPicture8(name, canvas, true);
}

void addSiegeArt(Kit&) {
  addSiegePieces();
  for (const obstacleKind& kind : gObstacleKinds) addObstacleSprite(kind);
  // Rows 18 and 21 name the same picture.
  for (int index = 0; index < kLargeObstacles; ++index) {
    // Row 18 paints the shared picture, so its size and cells follow that row's place and hexes.
    if (index != 21) addLargeObstacle(gLargeObstacles[index]);
  }
}
DATAKIT_STEP(134, addSiegeArt);

}  // namespace
}  // namespace datakit

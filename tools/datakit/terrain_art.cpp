// The adventure map's ground: a seamless texture of each terrain kind with
// eight variations (water with its shore frames), rivers and roads that
// join their neighbours, the map's edge and the shroud. Water, lava and
// rivers move through the palette ranges the game cycles.
//
// Frames of water: 0-3 shore along the top, 4-7 shore along the left,
// 8-11 a corner of land at the top left, 12-15 land at the top and left,
// 16-19 land all round, 20-32 open water; the map's flags mirror and flip
// them into the other directions. Frames of rivers and roads: 0-3 north to
// south, 4-7 west to east, 8 north to east, 9 a junction north, east and
// south, 10 a crossing, 11 an end coming from the north.
#include "game/adventure/shroud_edges.h"
#include "game/resources/sprite.h"
#include "game/state/map_cell.h"
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/lod_archives.h"
#include "tools/datakit/sprite_writer.h"
#include "tools/datakit/terrain_frames.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace datakit {
namespace {

constexpr int kTile = 32;
constexpr double kPi = std::numbers::pi;

// Value noise that repeats every period pixels, so tiles meet seamlessly.
double latticeAt(int x, int y, int period, uint32_t seed) {
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double tileNoise(double x, double y, int cells, uint32_t seed) {
  const double scale = static_cast<double>(kTile) / cells;
  const double gx = x / scale, gy = y / scale;
  const int x0 = static_cast<int>(std::floor(gx)), y0 = static_cast<int>(std::floor(gy));
  const double fx = gx - x0, fy = gy - y0;
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  auto at = [&](int dx, int dy) { return latticeAt(x0 + dx, y0 + dy, cells, seed); };
  return (at(0, 0) * (1 - sx) + at(1, 0) * sx) * (1 - sy) + (at(0, 1) * (1 - sx) + at(1, 1) * sx) * sy;
}

struct GroundLook {
  uint32_t dark;
  uint32_t light;
  int cells;      // noise cells per tile
  double speckle; // fine grain
};

// Dirt, sand, grass, snow, swamp, rough, underground, lava, water, rock.
constexpr GroundLook kGrounds[] = {
    {0x5E4224, 0x8A6A40, 4, 0.12}, {0xC8B070, 0xE8D8A0, 4, 0.10}, {0x2E6A24, 0x5A9A3A, 4, 0.16},
    {0xB8C4D0, 0xF4F8FC, 2, 0.05}, {0x2A4430, 0x4A6A44, 4, 0.12}, {0x7A6448, 0xA89070, 8, 0.18},
    {0x3A3028, 0x5E5040, 4, 0.14}, {0x3A1A14, 0x6A2A1C, 4, 0.14}, {0x1A4A8A, 0x2A6AB0, 2, 0.04},
    {0x3A3430, 0x6A625A, 8, 0.16},
};

void paintGround(Canvas& canvas, int terrain, uint32_t seed) {
  const GroundLook& look = kGrounds[terrain];
  const Rgb dark = rgbOf(look.dark), light = rgbOf(look.light);
  cairo_surface_t* surface = canvas.surface();
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < kTile; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < kTile; ++x) {
      double t = 0.65 * tileNoise(x, y, look.cells, seed) + 0.35 * tileNoise(x, y, look.cells * 2, seed + 1);
      t += look.speckle * (latticeAt(x, y, kTile, seed + 2) - 0.5) * 2;
      const Rgb c = mix(dark, light, std::clamp(t, 0.0, 1.0));
      auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
      row[x] = 0xFF000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
    }
  }
  cairo_surface_mark_dirty(surface);
}

// Small things that lie on the ground, kept inside the tile so that tiles
// still meet.
void decorate(Canvas& canvas, int terrain, int frame) {
  cairo_t* cr = canvas.cr();
  ArtRandom random(static_cast<uint32_t>(terrain * 100 + frame));
  const int count = 2 + frame % 3;
  for (int i = 0; i < count; ++i) {
    const double x = random.range(5, 27), y = random.range(5, 27);
    switch (terrain) {
      case 2:  // grass: tufts and a flower now and then
        cairo_set_line_width(cr, 1);
        setColour(cr, rgbOf(0x8AC050));
        for (int blade = -1; blade <= 1; ++blade) {
          cairo_move_to(cr, x, y);
          cairo_line_to(cr, x + blade * 2, y - 4);
        }
        cairo_stroke(cr);
        if (random.unit() < 0.3) {
          cairo_arc(cr, x + 3, y - 2, 1.1, 0, 2 * kPi);
          setColour(cr, random.unit() < 0.5 ? rgbOf(0xF0E040) : rgbOf(0xF06080));
          cairo_fill(cr);
        }
        break;
      case 0:
      case 5:
      case 6:  // pebbles
        ellipse(cr, x, y, random.range(1, 2.5), random.range(0.8, 1.6));
        setColour(cr, terrain == 5 ? rgbOf(0x9A8A78) : rgbOf(0x3A2A18));
        cairo_fill(cr);
        break;
      case 1:  // sand ripples
        cairo_set_line_width(cr, 0.8);
        setColour(cr, rgbOf(0xB89C5C));
        cairo_move_to(cr, x - 4, y);
        cairo_curve_to(cr, x - 1, y - 2, x + 1, y + 2, x + 4, y);
        cairo_stroke(cr);
        break;
      case 3:  // snow: blue shadows of drifts
        ellipse(cr, x, y, random.range(3, 5), 1.2);
        setColour(cr, rgbOf(0xA8B8D0), 0.8);
        cairo_fill(cr);
        break;
      case 4:  // swamp: pools and reeds
        ellipse(cr, x, y, random.range(2.5, 4), 1.6);
        setColour(cr, rgbOf(0x2A4A50));
        cairo_fill(cr);
        cairo_set_line_width(cr, 0.8);
        setColour(cr, rgbOf(0x7A9A40));
        cairo_move_to(cr, x + 3, y);
        cairo_line_to(cr, x + 3.5, y - 5);
        cairo_stroke(cr);
        break;
      case 7:  // lava: glowing cracks (cycled afterwards)
        break;
      case 9:  // rock: faint cracks
        cairo_set_line_width(cr, 0.8);
        setColour(cr, rgbOf(0x3A3834));
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + random.range(-4, 4), y + random.range(-4, 4));
        cairo_stroke(cr);
        break;
      default: break;
    }
  }
}

// Where the shore of a water frame lies: the land's share of the pixel.
double landShare(int frame, int x, int y) {
  const double px = x + 0.5, py = y + 0.5;
  const int variant = frame % 4;
  const double wobble = 1.5 * std::sin((px + variant * 5) * kPi / 16) + variant * 0.5;
  const double band = 9 + wobble;
  auto fromEdge = [&](double distance) { return std::clamp((band - distance) / 2.0, 0.0, 1.0); };
  if (frame < 4) return fromEdge(py);
  if (frame < 8) return fromEdge(px + 1.5 * std::sin((py + variant * 5) * kPi / 16) - wobble);
  if (frame < 12) return fromEdge(std::sqrt(px * px + py * py) - 4);
  if (frame < 16) return std::max(fromEdge(py), fromEdge(px));
  if (frame < 20) {
    const double dx = px - kTile / 2.0, dy = py - kTile / 2.0;
    return std::clamp((std::sqrt(dx * dx + dy * dy) - (7 + variant)) / 2.0, 0.0, 1.0);
  }
  return 0.0;
}

// Palette ranges the game cycles for the ground.
constexpr int kWaterCycleFirst = 229, kWaterCycleLast = 240;
constexpr int kShallowCycleFirst = 242, kShallowCycleLast = 253;
constexpr int kLavaCycleFirst = 246, kLavaCycleLast = 254;

// Fills a cycled range with a ramp that rises and falls once round it, so
// that turning it moves a highlight across the pixels.
void cycleRamp(std::array<uint8_t, 768>& palette, int first, int last, uint32_t base, uint32_t highlight) {
  const int count = last - first + 1;
  for (int i = 0; i < count; ++i) {
    const double t = 0.5 - 0.5 * std::cos(2 * kPi * i / count);
    const Rgb c = mix(rgbOf(base), rgbOf(highlight), t * t);
    palette[(first + i) * 3] = static_cast<uint8_t>(c.r * 255);
    palette[(first + i) * 3 + 1] = static_cast<uint8_t>(c.g * 255);
    palette[(first + i) * 3 + 2] = static_cast<uint8_t>(c.b * 255);
  }
}

// The phase of a pixel in a cycled range: waves that run diagonally and
// repeat every tile.
int wavePhase(int x, int y, int count, uint32_t seed) {
  const double along = (x * 2 + y) % kTile / static_cast<double>(kTile);
  const double t = along + 0.25 * tileNoise(x, y, 4, seed);
  return static_cast<int>(std::floor(t * count)) % count;
}

const char* const kTerrainTiles[] = {"dirttl.def", "sandtl.def", "grastl.def", "snowtl.def", "swmptl.def",
                                     "rougtl.def", "subbtl.def", "lavatl.def", "watrtl.def", "rocktl.def"};

// The radar colour (entry 8) and the blocked colour (entry 9) of each terrain.
constexpr uint32_t kRadarColours[][2] = {
    {0x7A5A32, 0x4A3620}, {0xD8C878, 0x8C8250}, {0x4A9A3A, 0x2C5E24}, {0xE8ECF0, 0x9AA0A8}, {0x3C6A4A, 0x24402C},
    {0x9A8460, 0x5E503A}, {0x5A4A3A, 0x362C22}, {0x6A3A32, 0x3E221E}, {0x2A5AA8, 0x1A3866}, {0x202020, 0x101010},
};

void addTerrainTiles() {
  for (int terrain = 0; terrain < 10; ++terrain) {
    const bool water = terrain == kTerrainWater, lava = terrain == 7;
    const int frames = water ? 33 : 8;
    std::vector<Canvas> canvases;
    std::vector<std::vector<uint8_t>> cycled(static_cast<size_t>(frames));
    for (int f = 0; f < frames; ++f) {
      Canvas canvas(kTile, kTile);
      std::vector<uint8_t>& marks = cycled[static_cast<size_t>(f)];
      marks.assign(kTile * kTile, 0);
      const uint32_t seed = static_cast<uint32_t>(terrain * 64 + (water ? f % 4 : f));
      if (water) {
        // Sand where the land is, a darker rim, then water.
        Canvas sand(kTile, kTile);
        paintGround(sand, 1, seed);
        paintGround(canvas, terrain, seed);
        sand.flush();
        canvas.flush();
        unsigned char* out = cairo_image_surface_get_data(canvas.surface());
        unsigned char* from = cairo_image_surface_get_data(sand.surface());
        const int stride = cairo_image_surface_get_stride(canvas.surface());
        for (int y = 0; y < kTile; ++y) {
          for (int x = 0; x < kTile; ++x) {
            const double land = landShare(f, x, y);
            uint32_t* o = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(y) * stride) + x;
            const uint32_t* s = reinterpret_cast<const uint32_t*>(from + static_cast<size_t>(y) * stride) + x;
            if (land > 0.5) {
              *o = *s;
            } else if (land > 0.05) {
              *o = 0xFF2A5A78u;  // wet sand at the water's edge
            } else {
              marks[static_cast<size_t>(y * kTile + x)] = 1 + (land > 0.0 ? 1 : 0);
            }
          }
        }
        cairo_surface_mark_dirty(canvas.surface());
      } else {
        paintGround(canvas, terrain, seed);
        decorate(canvas, terrain, f);
        if (lava) {
          for (int y = 0; y < kTile; ++y) {
            for (int x = 0; x < kTile; ++x) {
              const double crack = std::fabs(tileNoise(x, y, 4, seed + 9) - 0.5);
              if (crack < 0.06) marks[static_cast<size_t>(y * kTile + x)] = 1;
            }
          }
        }
      }
      canvases.push_back(std::move(canvas));
    }
    PaletteLayout layout;
    layout.fixed = {{8, kRadarColours[terrain][0]}, {9, kRadarColours[terrain][1]}};
    layout.transparent = false;
    if (water) layout.reserved = {{kWaterCycleFirst, kWaterCycleLast}, {kShallowCycleFirst, kShallowCycleLast}};
    if (lava) layout.reserved = {{kLavaCycleFirst, kLavaCycleLast}};
    std::vector<const Canvas*> all;
    for (const Canvas& canvas : canvases) all.push_back(&canvas);
    IndexedArt art = toIndexed(all, layout);
    if (water) {
      cycleRamp(art.palette, kWaterCycleFirst, kWaterCycleLast, 0x1E4C88, 0x5A9AD8);
      cycleRamp(art.palette, kShallowCycleFirst, kShallowCycleLast, 0x2A6A9A, 0x8AC8E8);
    }
    if (lava) cycleRamp(art.palette, kLavaCycleFirst, kLavaCycleLast, 0xC03010, 0xFFD040);
    for (int f = 0; f < frames; ++f) {
      for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
          const uint8_t mark = cycled[static_cast<size_t>(f)][static_cast<size_t>(y * kTile + x)];
          if (!mark) continue;
          const uint32_t seed = static_cast<uint32_t>(terrain * 64 + f % 4);
          uint8_t index;
          if (lava) {
            index = static_cast<uint8_t>(kLavaCycleFirst + wavePhase(x, y, kLavaCycleLast - kLavaCycleFirst + 1, seed));
          } else if (mark == 2) {
            index = static_cast<uint8_t>(kShallowCycleFirst + wavePhase(x, y, 12, seed));
          } else {
            index = static_cast<uint8_t>(kWaterCycleFirst + wavePhase(x, y, 12, seed));
          }
          art.frames[static_cast<size_t>(f)][static_cast<size_t>(y * kTile + x)] = index;
        }
      }
    }
    addEntry(spriteArchive(), kTerrainTiles[terrain],
             EncodeIndexedSprite(kTerrainTiles[terrain], kSpriteTileset, kTile, kTile, 0, art.palette, {art.frames}));
  }
}

// The connections of a river or road frame: north, east, south, west.
struct Joins {
  bool north, east, south, west;
};
Joins joinsOf(int frame) {
  if (frame < 4) return {true, false, true, false};
  if (frame < 8) return {false, true, false, true};
  switch (frame) {
    case 8: return {true, true, false, false};
    case 9: return {true, true, true, false};
    case 10: return {true, true, true, true};
    default: return {true, false, false, false};
  }
}

// The band's path through the tile, from the middle to each joined edge;
// straight frames wander a little by their variant.
void bandPath(cairo_t* cr, int frame) {
  const Joins joins = joinsOf(frame);
  const double c = kTile / 2.0;
  const double wander = frame < 8 ? (frame % 4 - 1.5) * 1.5 : 0.0;
  auto to = [&](double x, double y) {
    cairo_move_to(cr, c, c);
    cairo_curve_to(cr, c + (x - c) * 0.4 + wander, c + (y - c) * 0.4 - wander, x, y, x, y);
  };
  if (joins.north) to(c, -1);
  if (joins.east) to(kTile + 1, c);
  if (joins.south) to(c, kTile + 1);
  if (joins.west) to(-1, c);
}

struct OverlayLook {
  const char* name;
  bool river;
  uint32_t edge;
  uint32_t middle;
  int cycleFirst;  // 0: none
  int cycleLast;
  uint32_t cycleBase;
  uint32_t cycleLight;
};

constexpr OverlayLook kOverlays[] = {
    {"clrrvr.def", true, 0x2A5A3A, 0x3A78C0, 183, 194, 0x3070B8, 0x90D0F0},
    {"icyrvr.def", true, 0x8AA0B0, 0xC8E0F0, 0, 0, 0, 0},
    {"mudrvr.def", true, 0x4A3A20, 0x7A6030, 228, 239, 0x6A5428, 0xA89060},
    {"lavrvr.def", true, 0x3A1A10, 0xE04010, 240, 248, 0xC02808, 0xFFD040},
    {"dirtrd.def", false, 0x5A3E20, 0x9A7A4A, 0, 0, 0, 0},
    {"gravrd.def", false, 0x6A6460, 0xA8A098, 0, 0, 0, 0},
    {"cobbrd.def", false, 0x4A4440, 0x8A847C, 0, 0, 0, 0},
};

void addOverlays() {
  for (const OverlayLook& look : kOverlays) {
    std::vector<Canvas> canvases;
    std::vector<std::vector<uint8_t>> flowing;
    for (int f = 0; f < 12; ++f) {
      Canvas canvas(kTile, kTile);
      cairo_t* cr = canvas.cr();
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      const double width = look.river ? 9 : 11;
      bandPath(cr, f);
      strokeWith(cr, rgbOf(look.edge), width + 3);
      bandPath(cr, f);
      strokeWith(cr, rgbOf(look.middle), width);
      if (!look.river) {
        // Stones or ruts along the road.
        ArtRandom random(static_cast<uint32_t>(f + 7));
        cairo_set_line_width(cr, 1);
        bandPath(cr, f);
        cairo_set_dash(cr, (const double[]){2, 3}, 2, random.range(0, 4));
        setColour(cr, shade(rgbOf(look.middle), 0.7));
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
      }
      // The middle of a river flows: mark it for the cycled entries.
      std::vector<uint8_t> marks(kTile * kTile, 0);
      if (look.cycleFirst) {
        Canvas mask(kTile, kTile);
        cairo_set_line_cap(mask.cr(), CAIRO_LINE_CAP_ROUND);
        bandPath(mask.cr(), f);
        strokeWith(mask.cr(), {1, 1, 1}, width - 3);
        mask.flush();
        for (int y = 0; y < kTile; ++y) {
          for (int x = 0; x < kTile; ++x) marks[static_cast<size_t>(y * kTile + x)] = mask.pixel(x, y)[0] >= 128;
        }
      }
      canvases.push_back(std::move(canvas));
      flowing.push_back(std::move(marks));
    }
    PaletteLayout layout;
    if (look.cycleFirst) layout.reserved = {{look.cycleFirst, look.cycleLast}};
    // The mud river's other two ranges stay out of the colours too.
    if (std::string(look.name) == "mudrvr.def") layout.reserved.push_back({183, 188}), layout.reserved.push_back({240, 245});
    if (std::string(look.name) == "clrrvr.def") layout.reserved.push_back({195, 200});
    std::vector<const Canvas*> all;
    for (const Canvas& canvas : canvases) all.push_back(&canvas);
    IndexedArt art = toIndexed(all, layout);
    if (look.cycleFirst) {
      cycleRamp(art.palette, look.cycleFirst, look.cycleLast, look.cycleBase, look.cycleLight);
      const int count = look.cycleLast - look.cycleFirst + 1;
      for (int f = 0; f < 12; ++f) {
        for (int y = 0; y < kTile; ++y) {
          for (int x = 0; x < kTile; ++x) {
            if (!flowing[static_cast<size_t>(f)][static_cast<size_t>(y * kTile + x)]) continue;
            art.frames[static_cast<size_t>(f)][static_cast<size_t>(y * kTile + x)] =
                static_cast<uint8_t>(look.cycleFirst + wavePhase(x, y, count, 3));
          }
        }
      }
    }
    addEntry(spriteArchive(), look.name,
             EncodeIndexedSprite(look.name, kSpriteTileset, kTile, kTile, 2, art.palette, {art.frames}));
  }
}

// The map's edge: dark stone with a lit rim, 36 frames of pieces.
void addEdge() {
  DrawnSprite edge{"edg.def", kSpriteTileset, kTile, kTile, 0, {}};
  edge.groups.resize(1);
  for (int f = 0; f < 36; ++f) {
    Canvas canvas(kTile, kTile);
    drawPanel(canvas, Material::Night, rgbOf(0x101018), static_cast<uint32_t>(f), 0);
    edge.groups[0].push_back(std::move(canvas));
  }
  PaletteLayout layout;
  layout.transparent = false;
  AddDrawnSprite(edge, layout);
}

// The shroud: plain dark tiles, and edge pieces for the cells beside seen
// ones, whose darkness fades ragged towards the seen sides.
constexpr int kShroudEdgeFrames = 34;

// The mask of unseen neighbours that a frame is drawn for: the first mask
// whose code names the frame unmirrored (the alternate frames of odd
// columns and rows take their pair's).
int maskOfEdgeFrame(int frame) {
  for (int mask = 0; mask < 256; ++mask) {
    int n = kShroudEdgeCodes[mask];
    if (n == 0 || n >= 100) continue;
    if (n - 1 == frame || (frame == 1 && n == 1) || (frame == 5 && n == 5) || (frame == 3 && n == 3)) return mask;
  }
  return 0xFF;
}

// How far a pixel is from the nearest seen side or corner, in pixels.
double distanceToSeen(int mask, double x, double y) {
  double best = 99;
  const double right = kTile - x, bottom = kTile - y;
  if (!(mask & 1)) best = std::min(best, y);
  if (!(mask & 2)) best = std::min(best, right);
  if (!(mask & 4)) best = std::min(best, bottom);
  if (!(mask & 8)) best = std::min(best, x);
  if (!(mask & 16)) best = std::min(best, std::hypot(right, y));
  if (!(mask & 32)) best = std::min(best, std::hypot(right, bottom));
  if (!(mask & 64)) best = std::min(best, std::hypot(x, bottom));
  if (!(mask & 128)) best = std::min(best, std::hypot(x, y));
  return best;
}

void addShroud() {
  DrawnSprite plain{"tshrc.def", kSpriteAdvObj, kTile, kTile, 1, {}};
  plain.groups.resize(1);
  for (int f = 0; f < 4; ++f) {
    Canvas canvas(kTile, kTile);
    drawPanel(canvas, Material::Night, rgbOf(0x080810), static_cast<uint32_t>(f + 40), 0);
    plain.groups[0].push_back(std::move(canvas));
  }
  AddDrawnSprite(plain, PaletteLayout{});
  DrawnSprite edges{"tshre.def", kSpriteAdvObj, kTile, kTile, 1, {}};
  edges.groups.resize(1);
  for (int f = 0; f < kShroudEdgeFrames; ++f) {
    const int mask = maskOfEdgeFrame(f);
    Canvas canvas(kTile, kTile);
    drawPanel(canvas, Material::Night, rgbOf(0x080810), static_cast<uint32_t>(f + 50), 0);
    canvas.flush();
    unsigned char* data = cairo_image_surface_get_data(canvas.surface());
    const int stride = cairo_image_surface_get_stride(canvas.surface());
    cairo_t* shadow = canvas.shadow();
    for (int y = 0; y < kTile; ++y) {
      for (int x = 0; x < kTile; ++x) {
        const double ragged = 3.0 * (tileNoise(x, y, 8, static_cast<uint32_t>(f)) - 0.5);
        const double d = distanceToSeen(mask, x + 0.5, y + 0.5) + ragged;
        if (d < 13) reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride)[x] = 0;
        if (d >= 6 && d < 13) {
          cairo_rectangle(shadow, x, y, 1, 1);
          cairo_fill(shadow);
        }
      }
    }
    cairo_surface_mark_dirty(canvas.surface());
    edges.groups[0].push_back(std::move(canvas));
  }
  AddDrawnSprite(edges, PaletteLayout{});
}

void addGround(Kit&) {
  addTerrainTiles();
  addOverlays();
  addEdge();
  addShroud();
}
DATAKIT_STEP(131, addGround);

}  // namespace
}  // namespace datakit

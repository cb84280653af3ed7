// Shapes, materials, plates and icons.
#include "tools/datakit/art_primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace datakit {

// Paints textured panels, button plates and small icons onto a cairo canvas. paintMaterial
// computes a texture from hashed lattice noise and writes it straight into the surface's memory,
// while bevels, edges and icons go through the canvas's cairo context. drawPanelRect joins the
// two, texture first and bevel over it, and drawPanel and drawPlate build on that. The shape
// functions only add to the current path, which a later fill or stroke consumes. drawIcon scales
// the context to a unit square and runs iconPath twice, for a shadow and then the icon. Textures
// depend only on position, material, tint and seed, so equal calls give equal pixels.
ArtRandom::ArtRandom(const std::string& text) : ArtRandom(0u) {
  // FNV-1a over the bytes of the text. This replaces the state that the delegated constructor set,
  // so the 0u passed there has no effect on the sequence.
  uint32_t h = 2166136261u;
  for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  // The state must not be zero, because next() would then return zero for ever. Setting the lowest
  // bit rules that out, at the price that two hashes differing only in that bit give the same
  // sequence.
  state_ = h | 1u;
}

// A xorshift step: each line can be undone, so a state that is not zero never becomes zero. The
// whole new state is the result.
uint32_t ArtRandom::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

void roundedRect(cairo_t* cr, double x, double y, double width, double height, double radius) {
  // A radius over half the shorter side would make the corner arcs overlap. For a 40 by 10 box and
  // radius 8 it becomes 5, which turns the short ends into half circles.
  radius = std::min({radius, width / 2, height / 2});
  // Without a new sub-path, cairo_arc would draw a line from any current point to the first
  // corner. The straight sides come from that same joining: each arc is linked to the end of the
  // one before it.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + width - radius, y + radius, radius, -std::numbers::pi / 2, 0);
  cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, std::numbers::pi / 2);
  cairo_arc(cr, x + radius, y + height - radius, radius, std::numbers::pi / 2, std::numbers::pi);
  cairo_arc(cr, x + radius, y + radius, radius, std::numbers::pi, 3 * std::numbers::pi / 2);
  cairo_close_path(cr);
}

// Adds to the path only; the caller fills or strokes it. At least one full pair is required, since
// the first two values are read unchecked. A leftover odd value at the end is ignored.
void polygon(cairo_t* cr, std::initializer_list<double> points) {
  const double* p = points.begin();
  cairo_move_to(cr, p[0], p[1]);
  for (size_t i = 2; i + 1 < points.size(); i += 2) cairo_line_to(cr, p[i], p[i + 1]);
  cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The lower bound keeps the matrix invertible: a zero scale would put the cairo context into an
  // error state. A radius of 0 thus gives a tiny dot of 0.01.
  cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  // Restoring drops the scale but not the path, which cairo keeps outside its saved state. A later
  // stroke therefore has an even width all round instead of one stretched with the ellipse.
  cairo_restore(cr);
}

// y0 and y1 place the two colours in user space, independent of the height of the path; beyond
// them the end colours carry on. With preserve the path survives, so that an outline can be
// stroked after the fill.
void fillVertical(cairo_t* cr, const Rgb& top, const Rgb& bottom, double y0, double y1, bool preserve) {
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(gradient, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, gradient);
  preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
  // The context holds its own reference to the pattern, so this gives up only the local one and
  // the gradient stays the current source.
  cairo_pattern_destroy(gradient);
}

// The colour and line width stay set in the context afterwards, so later drawing has to set its
// own.
void strokeWith(cairo_t* cr, const Rgb& colour, double width, bool preserve) {
  setColour(cr, colour);
  cairo_set_line_width(cr, width);
  preserve ? cairo_stroke_preserve(cr) : cairo_stroke(cr);
}

namespace {

// Value noise: a lattice of random values, smoothly interpolated.
double latticeValue(int x, int y, uint32_t seed) {
  // Unsigned arithmetic makes overflow wrap in a defined way, also for negative coordinates. The
  // same x, y and seed give the same value, so no lattice has to be stored.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // Keeps 16 bits of the mixed hash and maps them to 0 to 1, both ends included.
  return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double smoothNoise(double x, double y, uint32_t seed) {
  // Floor, not a plain cast, so that cells left of or above zero keep their fractions between 0
  // and 1; a cast would round -0.5 to 0 instead of -1.
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const double fx = x - x0, fy = y - y0;
  // Smoothstep weights: 0.25 becomes 0.156 and 0.5 stays 0.5. The slope is zero at both ends of a
  // cell, so neighbouring cells meet without a visible crease.
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double top = latticeValue(x0, y0, seed) * (1 - sx) + latticeValue(x0 + 1, y0, seed) * sx;
  const double bottom = latticeValue(x0, y0 + 1, seed) * (1 - sx) + latticeValue(x0 + 1, y0 + 1, seed) * sx;
  return top * (1 - sy) + bottom * sy;
}

// The two colours are the ends of the blend that paintMaterial makes for each pixel; cloud and
// grain say how far noise may push it away from the middle.
struct MaterialLook {
  Rgb light;
  Rgb dark;
  double cloud;  // how much the large-scale noise shows
  double grain;  // how much the fine noise shows
  double scale;  // cloud size in pixels
  bool streaks;  // wood grain
};

MaterialLook lookOf(Material material, const Rgb& tint) {
  switch (material) {
    case Material::Parchment: return {mix(rgbOf(0xEAD9B0), tint, 0.25), mix(rgbOf(0xC8AE7C), tint, 0.25), 0.22, 0.05, 40, false};
    case Material::Stone: return {mix(rgbOf(0x8A8A86), tint, 0.3), mix(rgbOf(0x4E4E4C), tint, 0.3), 0.35, 0.10, 18, false};
    case Material::Wood: return {mix(rgbOf(0x9A6A3C), tint, 0.3), mix(rgbOf(0x5A3A1E), tint, 0.3), 0.25, 0.06, 30, true};
    case Material::Leather: return {mix(rgbOf(0x7A3E2A), tint, 0.3), mix(rgbOf(0x4A2216), tint, 0.3), 0.30, 0.08, 14, false};
    case Material::Metal: return {mix(rgbOf(0xB8B8C0), tint, 0.3), mix(rgbOf(0x5C5C66), tint, 0.3), 0.15, 0.04, 60, false};
    case Material::Night: return {mix(rgbOf(0x2A3050), tint, 0.4), mix(rgbOf(0x0E1020), tint, 0.4), 0.30, 0.05, 70, false};
  }
  // Reached only for a value outside the enumerators. As the switch has no default, a compiler can
  // warn when a new material is not handled.
  return {tint, shade(tint, 0.6), 0.2, 0.05, 30, false};
}

// Writes the material's pixels straight into the colour surface (opaque).
void paintMaterial(Canvas& canvas, int x0, int y0, int width, int height, Material material, const Rgb& tint,
                   uint32_t seed) {
  // Works in whole canvas pixels and bypasses the cairo context, so a transform or clip set there
  // has no effect here, and whatever was in the rectangle is overwritten.
  const MaterialLook look = lookOf(material, tint);
  cairo_surface_t* surface = canvas.surface();
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // Clips the rectangle to the canvas, as direct writes have no other bounds check. With x0 = -5
  // and width 20, columns 0 to 14 are painted; a rectangle wholly outside paints nothing.
  const int x1 = std::min(canvas.width(), x0 + width), y1 = std::min(canvas.height(), y0 + height);
  for (int y = std::max(0, y0); y < y1; ++y) {
    // The stride counts bytes and may be larger than four times the width, so each row is found
    // from the byte pointer before the cast.
    uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = std::max(0, x0); x < x1; ++x) {
      double sx = x, sy = y;
      // Stretches the noise along x and squeezes it along y. At scale 30 a patch becomes 200
      // pixels long and under 19 high, which reads as horizontal grain.
      if (look.streaks) sx *= 0.15, sy *= 1.6;
      // Starts in the middle of the blend and adds two layers of noise, the second three times
      // finer and with its own seed so that it does not repeat the first. Sampling uses canvas
      // coordinates, so adjoining rectangles of one material and seed continue the same pattern.
      double t = 0.5 + look.cloud * (smoothNoise(sx / look.scale, sy / look.scale, seed) - 0.5) * 2 +
                 look.cloud * 0.5 * (smoothNoise(sx / (look.scale / 3), sy / (look.scale / 3), seed + 7) - 0.5);
      // One value per pixel, taken from the unstretched x and y, so speckles stay single pixels
      // even on wood.
      t += look.grain * (latticeValue(x, y, seed + 3) - 0.5) * 2;
      // The layers can add up to more than the range: for stone, 0.5 + 0.35 + 0.0875 + 0.10 =
      // 1.0375.
      t = std::clamp(t, 0.0, 1.0);
      const Rgb c = mix(look.dark, look.light, t);
      auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
      // One native-endian 32-bit word with alpha on top. Full alpha means premultiplied and plain
      // colour are the same, so no scaling is needed.
      row[x] = 0xFF000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
    }
  }
  // Cairo has to be told that the pixels changed behind its back before it draws on the surface
  // again.
  cairo_surface_mark_dirty(surface);
}

// Draws nested one-pixel outlines, a light line along left and top and a dark one along right and
// bottom. Raised gives alphas of 0.45 light and 0.25 dark at the outermost ring, otherwise 0.1 and
// 0.6.
void bevel(cairo_t* cr, double x, double y, double width, double height, double rim, bool raised) {
  if (rim <= 0) return;
  const double light = raised ? 0.35 : 0.0, dark = raised ? 0.0 : 0.35;
  // Only whole rings are drawn. A rim of 3 gives three with fades 1, 2/3 and 1/3; a rim below 1
  // gives none.
  for (int i = 0; i < static_cast<int>(rim); ++i) {
    // The half pixel centres each line on a row or column of pixels, so it stays sharp when x and
    // y are whole numbers.
    const double inset = i + 0.5;
    const double fade = 1.0 - i / rim;
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 1, 1, 0.9, (light + 0.1) * fade);
    cairo_move_to(cr, x + inset, y + height - inset);
    cairo_line_to(cr, x + inset, y + inset);
    cairo_line_to(cr, x + width - inset, y + inset);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, (dark + 0.25) * fade);
    cairo_move_to(cr, x + width - inset, y + inset);
    cairo_line_to(cr, x + width - inset, y + height - inset);
    cairo_line_to(cr, x + inset, y + height - inset);
    cairo_stroke(cr);
  }
}

}  // namespace

// The texture is placed at coordinates cut to whole pixels while the bevel uses the exact ones, so
// the two line up only for whole numbers. The bevel has to come second, as the texture is opaque.
void drawPanelRect(Canvas& canvas, double x, double y, double width, double height, Material material,
                   const Rgb& tint, uint32_t seed, double rimWidth) {
  paintMaterial(canvas, static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height),
                material, tint, seed);
  bevel(canvas.cr(), x, y, width, height, rimWidth, true);
}

void drawPanel(Canvas& canvas, Material material, const Rgb& tint, uint32_t seed, double rimWidth) {
  drawPanelRect(canvas, 0, 0, canvas.width(), canvas.height(), material, tint, seed, rimWidth);
}

void drawPlate(Canvas& canvas, double x, double y, double width, double height, const PlateLook& look, int state,
               uint32_t seed) {
  // The rim is 0 here because the plate draws its own bevel further in, inside the dark edge.
  // Using one seed for all states of a button keeps its texture the same from frame to frame.
  drawPanelRect(canvas, x, y, width, height, look.material, look.base, seed, 0);
  cairo_t* cr = canvas.cr();
  // A dark edge all round, then the bevel: sunk when pressed.
  cairo_rectangle(cr, x + 0.5, y + 0.5, width - 1, height - 1);
  strokeWith(cr, rgbOf(0x20140A), 1);
  // A tenth of the shorter side, held between 2 and 4: a 48 by 32 plate gets 3.2, which bevel
  // draws as three rings.
  const double rim = std::clamp(std::min(width, height) / 10.0, 2.0, 4.0);
  bevel(cr, x + 1, y + 1, width - 2, height - 2, rim, state != 1);
  // The washes go on last and cover edge and bevel too. State 0 gets none, nor does a number
  // outside 1 to 3.
  if (state == 2) {
    cairo_rectangle(cr, x, y, width, height);
    cairo_set_source_rgba(cr, 0.45, 0.45, 0.45, 0.55);
    cairo_fill(cr);
  } else if (state == 3) {
    cairo_rectangle(cr, x, y, width, height);
    cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.18);
    cairo_fill(cr);
  } else if (state == 1) {
    cairo_rectangle(cr, x, y, width, height);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
    cairo_fill(cr);
  }
}

// Takes the same state numbers as drawPlate, so one value serves both calls. States 0 and 1 return
// the ink unchanged.
Rgb stateInk(const Rgb& ink, int state) {
  if (state == 2) return mix(ink, rgbOf(0x8A8A8A), 0.7);
  if (state == 3) return shade(ink, 1.3);
  return ink;
}

// --- Icons ---

namespace {

// At angle 0 the blade points up, towards negative y. Positive angles turn clockwise on screen, so
// pi / 4 puts the tip at the upper right.
void sword(cairo_t* cr, double angle) {
  cairo_save(cr);
  cairo_rotate(cr, angle);
  polygon(cr, {-0.06, 0.15, 0.06, 0.15, 0.06, -0.38, 0.0, -0.48, -0.06, -0.38});
  cairo_fill(cr);
  cairo_rectangle(cr, -0.2, 0.13, 0.4, 0.07);
  cairo_fill(cr);
  cairo_rectangle(cr, -0.04, 0.2, 0.08, 0.2);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Points up at angle 0 and turns clockwise, so pi / 2 points right. The outline reaches at most
// 0.42 from the centre along its axis.
void arrow(cairo_t* cr, double angle) {
  cairo_save(cr);
  cairo_rotate(cr, angle);
  polygon(cr, {0, -0.42, 0.36, 0.02, 0.14, 0.02, 0.14, 0.4, -0.14, 0.4, -0.14, 0.02, -0.36, 0.02});
  cairo_fill(cr);
  cairo_restore(cr);
}

void stairs(cairo_t* cr, bool down) {
  for (int i = 0; i < 4; ++i) {
    // The step sets how far a column's top is lowered. Its height shrinks by the same amount, so
    // all four columns end at y = 0.4; going up just reverses the order from left to right.
    const double step = down ? i : 3 - i;
    cairo_rectangle(cr, -0.4 + i * 0.2, -0.35 + step * 0.18, 0.2, 0.75 - step * 0.18);
  }
  cairo_fill(cr);
}

// The shapes in a unit square centred on the origin, filled with the
// current source; the caller draws them twice, dark and offset, then lit.
void iconPath(cairo_t* cr, Icon icon) {
  constexpr double pi = std::numbers::pi;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Every case must use up its path with a fill or stroke. The path is not part of what drawIcon
  // saves and restores, so leftovers would show up in the next pass or the next drawing. Line
  // widths are fractions of the icon: 0.14 at size 50 is 7 pixels.
  switch (icon) {
    case Icon::ArrowUp: arrow(cr, 0); break;
    case Icon::ArrowDown: arrow(cr, pi); break;
    case Icon::ArrowLeft: arrow(cr, -pi / 2); break;
    case Icon::ArrowRight: arrow(cr, pi / 2); break;
    case Icon::Check:
      cairo_set_line_width(cr, 0.14);
      cairo_move_to(cr, -0.34, 0.0);
      cairo_line_to(cr, -0.1, 0.28);
      cairo_line_to(cr, 0.36, -0.3);
      cairo_stroke(cr);
      break;
    case Icon::Cross:
      cairo_set_line_width(cr, 0.14);
      cairo_move_to(cr, -0.3, -0.3);
      cairo_line_to(cr, 0.3, 0.3);
      cairo_move_to(cr, 0.3, -0.3);
      cairo_line_to(cr, -0.3, 0.3);
      cairo_stroke(cr);
      break;
    case Icon::Horse:
      // A horse's head and neck in profile.
      polygon(cr, {-0.3, 0.42, -0.18, -0.05, -0.05, -0.3, 0.02, -0.44, 0.08, -0.3, 0.36, -0.1, 0.38, 0.02, 0.26,
                   0.06, 0.08, -0.02, 0.1, 0.42});
      cairo_fill(cr);
      break;
    case Icon::Moon:
      cairo_arc(cr, 0, 0, 0.36, 0, 2 * pi);
      cairo_new_sub_path(cr);
      cairo_arc_negative(cr, 0.15, -0.1, 0.3, 2 * pi, 0);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_fill(cr);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      break;
    case Icon::Sun:
      cairo_arc(cr, 0, 0, 0.2, 0, 2 * pi);
      cairo_fill(cr);
      cairo_set_line_width(cr, 0.07);
      for (int i = 0; i < 8; ++i) {
        const double a = i * pi / 4;
        cairo_move_to(cr, 0.28 * std::cos(a), 0.28 * std::sin(a));
        cairo_line_to(cr, 0.42 * std::cos(a), 0.42 * std::sin(a));
      }
      cairo_stroke(cr);
      break;
    case Icon::Book:
      polygon(cr, {-0.42, -0.28, -0.02, -0.2, -0.02, 0.36, -0.42, 0.28});
      polygon(cr, {0.42, -0.28, 0.02, -0.2, 0.02, 0.36, 0.42, 0.28});
      cairo_fill(cr);
      break;
    case Icon::Gear:
      for (int i = 0; i < 8; ++i) {
        cairo_save(cr);
        // Points are transformed as they are added, so each tooth stays turned after the restore.
        // Teeth and disc go into a single fill, so where they overlap the translucent shadow is
        // laid down only once.
        cairo_rotate(cr, i * pi / 4);
        cairo_rectangle(cr, -0.07, -0.44, 0.14, 0.2);
        cairo_restore(cr);
      }
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, 0, 0.3, 0, 2 * pi);
      cairo_fill(cr);
      break;
    case Icon::Scroll:
      cairo_rectangle(cr, -0.28, -0.32, 0.56, 0.64);
      cairo_fill(cr);
      ellipse(cr, 0, -0.34, 0.36, 0.08);
      ellipse(cr, 0, 0.34, 0.36, 0.08);
      cairo_fill(cr);
      break;
    case Icon::Castle:
      polygon(cr, {-0.42, 0.4, -0.42, -0.2, -0.32, -0.2, -0.32, -0.3, -0.22, -0.3, -0.22, -0.1, -0.1, -0.1, -0.1,
                   -0.42, 0.1, -0.42, 0.1, -0.1, 0.22, -0.1, 0.22, -0.3, 0.32, -0.3, 0.32, -0.2, 0.42, -0.2, 0.42,
                   0.4});
      cairo_fill(cr);
      break;
    case Icon::StairsDown: stairs(cr, true); break;
    case Icon::StairsUp: stairs(cr, false); break;
    case Icon::Hourglass:
      polygon(cr, {-0.3, -0.42, 0.3, -0.42, 0.04, 0, 0.3, 0.42, -0.3, 0.42, -0.04, 0});
      cairo_fill(cr);
      break;
    case Icon::Helm:
      // With y pointing down, pi to 2 * pi is the upper half of the circle. The lines after it
      // form the cheeks and leave a slot 0.16 wide for the face.
      cairo_arc(cr, 0, 0.05, 0.34, pi, 2 * pi);
      cairo_line_to(cr, 0.34, 0.38);
      cairo_line_to(cr, 0.08, 0.38);
      cairo_line_to(cr, 0.08, 0.1);
      cairo_line_to(cr, -0.08, 0.1);
      cairo_line_to(cr, -0.08, 0.38);
      cairo_line_to(cr, -0.34, 0.38);
      cairo_close_path(cr);
      cairo_fill(cr);
      // The plume starts at y = -0.29, the top of the dome (0.05 - 0.34), and widens upwards.
      polygon(cr, {-0.04, -0.29, 0.04, -0.29, 0.14, -0.46, -0.14, -0.46});
      cairo_fill(cr);
      break;
    // Both flags share one shape; drawIcon picks the different colour.
    case Icon::Flag:
    case Icon::WhiteFlag:
      cairo_rectangle(cr, -0.32, -0.44, 0.07, 0.88);
      polygon(cr, {-0.25, -0.42, 0.38, -0.3, 0.2, -0.16, 0.38, -0.02, -0.25, -0.04});
      cairo_fill(cr);
      break;
    case Icon::Shield:
      cairo_move_to(cr, -0.34, -0.38);
      cairo_line_to(cr, 0.34, -0.38);
      cairo_curve_to(cr, 0.34, 0.1, 0.2, 0.3, 0, 0.44);
      cairo_curve_to(cr, -0.2, 0.3, -0.34, 0.1, -0.34, -0.38);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case Icon::Sword: sword(cr, pi / 4); break;
    case Icon::Retreat:
      // A figure running to the left.
      cairo_arc(cr, -0.02, -0.32, 0.1, 0, 2 * pi);
      cairo_fill(cr);
      cairo_set_line_width(cr, 0.1);
      cairo_move_to(cr, 0.06, -0.18);
      cairo_line_to(cr, 0.0, 0.1);
      cairo_line_to(cr, -0.24, 0.4);
      cairo_move_to(cr, 0.0, 0.1);
      cairo_line_to(cr, 0.2, 0.24);
      cairo_line_to(cr, 0.16, 0.42);
      cairo_move_to(cr, -0.28, -0.08);
      cairo_line_to(cr, 0.04, -0.12);
      cairo_line_to(cr, 0.3, 0.0);
      cairo_stroke(cr);
      break;
    case Icon::CrossedSwords:
      sword(cr, pi / 4);
      sword(cr, -pi / 4);
      break;
    case Icon::Eye:
      cairo_move_to(cr, -0.44, 0);
      cairo_curve_to(cr, -0.2, -0.34, 0.2, -0.34, 0.44, 0);
      cairo_curve_to(cr, 0.2, 0.34, -0.2, 0.34, -0.44, 0);
      cairo_close_path(cr);
      cairo_new_sub_path(cr);
      // The pupil runs against the direction of the outline, so under the winding fill rule the
      // two cancel and leave a hole. A plain cairo_arc would fill the eye solid.
      cairo_arc_negative(cr, 0, 0, 0.13, 2 * pi, 0);
      cairo_fill(cr);
      break;
    case Icon::Puzzle:
      cairo_rectangle(cr, -0.34, -0.34, 0.68, 0.68);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0.34, 0, 0.12, 0, 2 * pi);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, -0.34, 0.12, 0, 2 * pi);
      cairo_fill(cr);
      break;
    case Icon::Shovel:
      cairo_save(cr);
      cairo_rotate(cr, pi / 5);
      cairo_rectangle(cr, -0.04, -0.46, 0.08, 0.56);
      cairo_rectangle(cr, -0.14, -0.46, 0.28, 0.07);
      cairo_move_to(cr, -0.16, 0.08);
      cairo_line_to(cr, 0.16, 0.08);
      cairo_line_to(cr, 0.14, 0.32);
      cairo_line_to(cr, 0, 0.46);
      cairo_line_to(cr, -0.14, 0.32);
      cairo_close_path(cr);
      cairo_fill(cr);
      cairo_restore(cr);
      break;
    case Icon::Info:
      cairo_arc(cr, 0, -0.3, 0.09, 0, 2 * pi);
      cairo_fill(cr);
      cairo_rectangle(cr, -0.08, -0.14, 0.16, 0.5);
      cairo_rectangle(cr, -0.18, 0.3, 0.36, 0.08);
      cairo_fill(cr);
      break;
    case Icon::Replay:
      cairo_set_line_width(cr, 0.1);
      // Sweeps 270 degrees, from -162 to 108, leaving the gap at the lower left. The triangle
      // below sits on the starting end and points down into that gap.
      cairo_arc(cr, 0, 0, 0.3, -pi * 0.9, pi * 0.6);
      cairo_stroke(cr);
      polygon(cr, {-0.44, -0.2, -0.2, -0.2, -0.34, 0.04});
      cairo_fill(cr);
      break;
    case Icon::People:
      for (double dx : {-0.2, 0.2}) {
        // Heads and shoulders each start a sub-path, since otherwise cairo would join one arc to
        // the next with a line that the fill turns into stray area.
        cairo_new_sub_path(cr);
        cairo_arc(cr, dx, -0.2, 0.12, 0, 2 * pi);
        cairo_new_sub_path(cr);
        cairo_arc(cr, dx, 0.3, 0.2, pi, 2 * pi);
      }
      cairo_fill(cr);
      break;
    case Icon::MapSize:
      cairo_set_line_width(cr, 0.08);
      cairo_rectangle(cr, -0.36, -0.36, 0.72, 0.72);
      cairo_stroke(cr);
      arrow(cr, pi / 4);
      break;
    case Icon::Trophy:
      cairo_move_to(cr, -0.3, -0.4);
      cairo_line_to(cr, 0.3, -0.4);
      cairo_curve_to(cr, 0.3, 0.0, 0.1, 0.1, 0.06, 0.12);
      cairo_line_to(cr, 0.06, 0.3);
      cairo_line_to(cr, 0.22, 0.4);
      cairo_line_to(cr, -0.22, 0.4);
      cairo_line_to(cr, -0.06, 0.3);
      cairo_line_to(cr, -0.06, 0.12);
      cairo_curve_to(cr, -0.1, 0.1, -0.3, 0.0, -0.3, -0.4);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case Icon::Skull:
      cairo_arc(cr, 0, -0.08, 0.32, 0, 2 * pi);
      cairo_fill(cr);
      cairo_rectangle(cr, -0.18, 0.14, 0.36, 0.26);
      cairo_fill(cr);
      break;
    case Icon::Plus:
      cairo_rectangle(cr, -0.36, -0.08, 0.72, 0.16);
      cairo_rectangle(cr, -0.08, -0.36, 0.16, 0.72);
      cairo_fill(cr);
      break;
    case Icon::Minus:
      cairo_rectangle(cr, -0.36, -0.08, 0.72, 0.16);
      cairo_fill(cr);
      break;
    case Icon::Split:
      arrow(cr, -pi / 2);
      cairo_save(cr);
      cairo_translate(cr, 0, 0);
      cairo_restore(cr);
      cairo_rectangle(cr, -0.04, -0.44, 0.08, 0.88);
      cairo_fill(cr);
      break;
    case Icon::Star:
      for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, starting straight up and alternating between the outer
        // radius 0.44 and the inner 0.18. The first must be a move, the rest are lines.
        const double a = -pi / 2 + i * pi / 5;
        const double r = i % 2 ? 0.18 : 0.44;
        i ? cairo_line_to(cr, r * std::cos(a), r * std::sin(a)) : cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
      }
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case Icon::Coin:
      cairo_arc(cr, 0, 0, 0.38, 0, 2 * pi);
      cairo_fill(cr);
      break;
    case Icon::Wave:
      cairo_set_line_width(cr, 0.1);
      for (double y : {-0.2, 0.05, 0.3}) {
        cairo_move_to(cr, -0.42, y);
        cairo_curve_to(cr, -0.2, y - 0.2, 0.0, y + 0.2, 0.2, y);
        cairo_curve_to(cr, 0.3, y - 0.1, 0.38, y - 0.1, 0.44, y);
      }
      cairo_stroke(cr);
      break;
    case Icon::Knob:
      roundedRect(cr, -0.3, -0.4, 0.6, 0.8, 0.12);
      cairo_fill(cr);
      break;
    case Icon::Question:
      cairo_set_line_width(cr, 0.12);
      // The hook runs 252 degrees, from the left over the top to the lower right, and the line
      // then leads back to the middle above the dot.
      cairo_arc(cr, 0, -0.16, 0.2, pi, pi * 2.4);
      cairo_line_to(cr, 0, 0.14);
      cairo_stroke(cr);
      cairo_arc(cr, 0, 0.34, 0.08, 0, 2 * pi);
      cairo_fill(cr);
      break;
    case Icon::Bars:
      // Bars grow by 0.2 each, from 0.2 to 0.8, and the top moves up by as much, so all stand on y
      // = 0.4.
      for (int i = 0; i < 4; ++i) cairo_rectangle(cr, -0.4 + i * 0.22, 0.4 - (i + 1) * 0.2, 0.14, (i + 1) * 0.2);
      cairo_fill(cr);
      break;
    case Icon::Torch:
      cairo_rectangle(cr, -0.05, -0.05, 0.1, 0.48);
      cairo_fill(cr);
      cairo_move_to(cr, 0, -0.46);
      cairo_curve_to(cr, 0.24, -0.2, 0.16, 0.0, 0, 0.0);
      cairo_curve_to(cr, -0.16, 0.0, -0.24, -0.2, 0, -0.46);
      cairo_fill(cr);
      break;
    case Icon::Tent:
      polygon(cr, {0, -0.42, 0.44, 0.36, -0.44, 0.36});
      cairo_fill(cr);
      break;
    case Icon::Crown:
      polygon(cr, {-0.4, 0.3, -0.4, -0.3, -0.2, 0.0, 0, -0.36, 0.2, 0.0, 0.4, -0.3, 0.4, 0.3});
      cairo_fill(cr);
      break;
    case Icon::Network:
      cairo_set_line_width(cr, 0.07);
      cairo_move_to(cr, -0.28, 0.22);
      cairo_line_to(cr, 0, -0.26);
      cairo_line_to(cr, 0.28, 0.22);
      cairo_close_path(cr);
      cairo_stroke(cr);
      // The first element names std::pair because the list's type is deduced from it; the bare
      // braces after it could not supply one. The points are the corners of the triangle just
      // stroked.
      for (const auto& [x, y] : {std::pair{-0.28, 0.22}, {0.0, -0.26}, {0.28, 0.22}}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, 0.12, 0, 2 * pi);
      }
      cairo_fill(cr);
      break;
    case Icon::Anvil:
      polygon(cr, {-0.44, -0.2, 0.36, -0.2, 0.3, 0.0, 0.12, 0.04, 0.2, 0.3, -0.2, 0.3, -0.12, 0.04, -0.3, 0.0});
      cairo_fill(cr);
      break;
  }
}

}  // namespace

// The size must be above zero, since a zero scale leaves the cairo context in an error state that
// blocks later drawing too.
void drawIcon(Canvas& canvas, Icon icon, double cx, double cy, double size, const Rgb& ink) {
  noteIcon(IconName(icon));
  cairo_t* cr = canvas.cr();
  for (int pass = 0; pass < 2; ++pass) {
    cairo_save(cr);
    // The shadow is shifted right and down by a 24th of the size but at least one pixel: 2 for
    // size 48, 1 for size 18. The shift comes before the scaling, so it is in the caller's units.
    const double offset = pass == 0 ? std::max(1.0, size / 24) : 0;
    cairo_translate(cr, cx + offset, cy + offset);
    cairo_scale(cr, size, size);
    if (pass == 0) {
      cairo_set_source_rgba(cr, 0.05, 0.03, 0.01, 0.8);
    } else if (icon == Icon::WhiteFlag) {
      setColour(cr, rgbOf(0xF4F4F0));
    } else {
      setColour(cr, ink);
    }
    iconPath(cr, icon);
    // Undoes the scaling as well as the caps, joins and line widths that iconPath set, so the
    // second pass and the caller start from the state before.
    cairo_restore(cr);
  }
}

}  // namespace datakit

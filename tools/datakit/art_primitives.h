// The kit's drawing vocabulary: a seeded random source for texture, shapes,
// textured panels and bevelled plates, and small icons that say what a
// button or picture is for without words.
#pragma once

#include "tools/datakit/canvas.h"
#include "tools/datakit/icons.h"

#include <cstdint>
#include <string>

namespace datakit {

// A small generator for texture and variation, the same on every run.
class ArtRandom {
 public:
  explicit ArtRandom(uint32_t seed) : state_(seed * 2654435761u + 0x6D2B79F5u) {}
  explicit ArtRandom(const std::string& text);
  uint32_t next();
  double unit() { return (next() >> 8) / 16777216.0; }  // [0, 1)
  double range(double low, double high) { return low + (high - low) * unit(); }

 private:
  uint32_t state_;
};

void roundedRect(cairo_t* cr, double x, double y, double width, double height, double radius);
// A closed polygon through the points (x0, y0, x1, y1, ...).
void polygon(cairo_t* cr, std::initializer_list<double> points);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// Fills the current path with a vertical gradient from top to bottom.
void fillVertical(cairo_t* cr, const Rgb& top, const Rgb& bottom, double y0, double y1, bool preserve = false);
void strokeWith(cairo_t* cr, const Rgb& colour, double width, bool preserve = false);

// Surfaces a panel can be made of.
enum class Material { Parchment, Stone, Wood, Leather, Metal, Night };
// The whole canvas covered with the material, speckled, with a bevelled
// rim of rimWidth pixels (0 for none).
void drawPanel(Canvas& canvas, Material material, const Rgb& tint, uint32_t seed, double rimWidth = 3.0);
// A rectangle of the canvas covered the same way.
void drawPanelRect(Canvas& canvas, double x, double y, double width, double height, Material material,
                   const Rgb& tint, uint32_t seed, double rimWidth);
// The look of a button's state frames: 0 normal, 1 pressed, 2 shaded, 3 lit.
struct PlateLook {
  Rgb base = rgbOf(0x6B4A2A);
  Material material = Material::Wood;
};
void drawPlate(Canvas& canvas, double x, double y, double width, double height, const PlateLook& look, int state,
               uint32_t seed);
// Darkens (shaded frame) or lightens (lit frame) what is drawn after a plate.
Rgb stateInk(const Rgb& ink, int state);

// Icons, drawn centred in a square of the given size (icons.h names them).
void drawIcon(Canvas& canvas, Icon icon, double cx, double cy, double size, const Rgb& ink);

}  // namespace datakit

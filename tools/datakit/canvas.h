// Full-colour drawing for the kit's art: a cairo picture with two planes
// beside it (the shadow a sprite casts, and what is drawn in an owner's
// colour) and captions set with pango, which go into the drawn log.
#pragma once

#include "tools/datakit/drawn_log.h"

#include <cairo.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// A colour with channels in [0, 1].
struct Rgb {
  double r = 0;
  double g = 0;
  double b = 0;
};
Rgb rgbOf(uint32_t hex);
Rgb mix(const Rgb& a, const Rgb& b, double t);
// Darker below 1, lighter above (towards white).
Rgb shade(const Rgb& colour, double factor);
void setColour(cairo_t* cr, const Rgb& colour, double alpha = 1.0);

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(Canvas&& other) noexcept;
  Canvas& operator=(Canvas&& other) noexcept;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // The colours.
  cairo_t* cr() const { return cr_; }
  // What this plane covers becomes the shadow code where no colour is drawn.
  cairo_t* shadow();
  // What this plane covers is drawn in an owner's colour (a sprite's
  // outline code, or a picture's player-colour entries by the plane's
  // coverage) over the colours.
  cairo_t* owner();

  // Unpremultiplied alpha, red, green and blue of a pixel.
  std::array<uint8_t, 4> pixel(int x, int y) const;
  uint8_t shadowAt(int x, int y) const { return planeAt(shadowSurface_, x, y); }
  uint8_t ownerAt(int x, int y) const { return planeAt(ownerSurface_, x, y); }
  // The colour surface, flushed, for copying into another canvas.
  cairo_surface_t* surface() const;
  // Finishes every plane's drawing before its pixels are read.
  void flush() const;

 private:
  uint8_t planeAt(cairo_surface_t* plane, int x, int y) const;
  void release();

  int width_ = 0;
  int height_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  cairo_surface_t* shadowSurface_ = nullptr;
  cairo_t* shadow_ = nullptr;
  cairo_surface_t* ownerSurface_ = nullptr;
  cairo_t* owner_ = nullptr;
};

// How a caption is set: the largest size up to maxSize that fits its box.
struct CaptionStyle {
  double maxSize = 18;
  double minSize = 6;
  bool bold = true;
  bool serif = true;
  Rgb ink = rgbOf(0xFFF2C8);
  Rgb outline = rgbOf(0x1E140A);
  double outlineWidth = 2.5;
};

// Sets the text centred in the box (lines split at '\n') and records it as
// a caption of the entry being drawn.
void drawCaption(Canvas& canvas, const std::string& text, double x, double y, double width, double height,
                 const CaptionStyle& style = {});

}  // namespace datakit

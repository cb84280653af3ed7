// Cairo canvases and pango captions.
#include "tools/datakit/canvas.h"


#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace datakit {

// Draws the kit's pictures with cairo and sets their text with pango. A Canvas owns a colour
// surface and, once asked for, two coverage planes for shadow and owner; each surface is paired
// with a drawing context. Pixels are read straight from surface memory, so flush() has to come
// between the last drawing and the first read. Colours stay as fractions until they reach a
// context.
Rgb rgbOf(uint32_t hex) {
  return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0};
}

// A t of 0 gives a and 1 gives b; t is not clamped, so values outside that range overshoot.
Rgb mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A factor of 1.25 goes a quarter of the way to white, taking a channel of 0.4 to 0.55; from 2
// upwards the result is plain white.
Rgb shade(const Rgb& colour, double factor) {
  if (factor <= 1.0) return {colour.r * factor, colour.g * factor, colour.b * factor};
  return mix(colour, {1, 1, 1}, std::min(1.0, factor - 1.0));
}

void setColour(cairo_t* cr, const Rgb& colour, double alpha) {
  cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
}

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cr_ = cairo_create(surface_);
  // Cairo hands back an object in an error state instead of null, and a context made on a failed
  // surface carries that error, so this one check covers both calls.
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo could not make a canvas");
}

Canvas::~Canvas() { release(); }

// Clearing the pointers lets the destructor or a later assignment run this again without freeing
// anything twice.
void Canvas::release() {
  for (cairo_t* context : {cr_, shadow_, owner_}) {
    if (context) cairo_destroy(context);
  }
  for (cairo_surface_t* surface : {surface_, shadowSurface_, ownerSurface_}) {
    if (surface) cairo_surface_destroy(surface);
  }
  cr_ = shadow_ = owner_ = nullptr;
  surface_ = shadowSurface_ = ownerSurface_ = nullptr;
}

// The members start out null by their initialisers, so the assignment finds nothing to release
// here.
Canvas::Canvas(Canvas&& other) noexcept { *this = std::move(other); }

Canvas& Canvas::operator=(Canvas&& other) noexcept {
  if (this == &other) return *this;
  release();
  width_ = other.width_;
  height_ = other.height_;
  // After release() this side holds only nulls, so the swaps leave the source with no surfaces; it
  // can then only be destroyed or assigned to.
  std::swap(surface_, other.surface_);
  std::swap(cr_, other.cr_);
  std::swap(shadowSurface_, other.shadowSurface_);
  std::swap(shadow_, other.shadow_);
  std::swap(ownerSurface_, other.ownerSurface_);
  std::swap(owner_, other.owner_);
  return *this;
}

namespace {
// An A8 surface stores alpha alone and starts at zero, so the opaque source makes each drawn pixel
// record its coverage.
std::pair<cairo_surface_t*, cairo_t*> makePlane(int width, int height) {
  cairo_surface_t* plane = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* context = cairo_create(plane);
  cairo_set_source_rgba(context, 0, 0, 0, 1);
  return {plane, context};
}
}  // namespace

// The plane is made at the first request; until then shadowAt reads 0 everywhere.
cairo_t* Canvas::shadow() {
  if (!shadow_) std::tie(shadowSurface_, shadow_) = makePlane(width_, height_);
  return shadow_;
}

cairo_t* Canvas::owner() {
  if (!owner_) std::tie(ownerSurface_, owner_) = makePlane(width_, height_);
  return owner_;
}

cairo_surface_t* Canvas::surface() const {
  cairo_surface_flush(surface_);
  return surface_;
}

std::array<uint8_t, 4> Canvas::pixel(int x, int y) const {
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  uint32_t argb;
  // Cairo keeps each pixel as a native-endian 32-bit word with alpha on top, so copying the whole
  // word makes the shifts below right on either byte order.
  std::copy_n(data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4,
              reinterpret_cast<unsigned char*>(&argb));
  const uint8_t a = static_cast<uint8_t>(argb >> 24);
  if (a == 0) return {0, 0, 0, 0};
  auto channel = [&](int shift) {
    // Stored channels are premultiplied by alpha. Adding a / 2 rounds to nearest: a stored 64 at
    // alpha 128 gives 16384 / 128 = 128.
    return static_cast<uint8_t>(std::min(255u, (((argb >> shift) & 0xFF) * 255 + a / 2) / a));
  };
  return {a, channel(16), channel(8), channel(0)};
}

void Canvas::flush() const {
  for (cairo_surface_t* surface : {surface_, shadowSurface_, ownerSurface_}) {
    if (surface) cairo_surface_flush(surface);
  }
}

uint8_t Canvas::planeAt(cairo_surface_t* plane, int x, int y) const {
  if (!plane) return 0;
  return cairo_image_surface_get_data(plane)[static_cast<size_t>(y) * cairo_image_surface_get_stride(plane) + x];
}

// --- Captions ---

namespace {
// The caller owns the returned layout and must unref it; the size is in pixels, not points.
PangoLayout* captionLayout(cairo_t* cr, const std::string& text, const CaptionStyle& style, double size) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, style.serif ? "DejaVu Serif" : "DejaVu Sans");
  pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  pango_layout_set_text(layout, text.c_str(), -1);
  return layout;
}
}  // namespace

void drawCaption(Canvas& canvas, const std::string& text, double x, double y, double width, double height,
                 const CaptionStyle& style) {
  if (text.empty()) return;
  noteCaption(text);
  cairo_t* cr = canvas.cr();
  double size = style.maxSize;
  PangoLayout* layout = nullptr;
  PangoRectangle ink{}, logical{};
  // Shrinks by half a pixel until text and outline fit. A 54 by 16 box with a 2.5 outline leaves
  // 49 by 11 for the text. At minSize the loop stops even if the text is still too big, so it may
  // spill over.
  for (;;) {
    layout = captionLayout(cr, text, style, size);
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    const double margin = style.outlineWidth;
    if ((logical.width + 2 * margin <= width && ink.height + 2 * margin <= height) || size <= style.minSize) break;
    g_object_unref(layout);
    size -= 0.5;
  }
  pango_layout_set_width(layout, static_cast<int>(logical.width * PANGO_SCALE));
  // Centres by the advance width across but by the inked height down, so unused space above or
  // below the letters does not shift them.
  const double left = x + (width - logical.width) / 2.0 - logical.x;
  const double top = y + (height - ink.height) / 2.0 - ink.y;
  cairo_save(cr);
  cairo_move_to(cr, std::round(left), std::round(top));
  pango_cairo_layout_path(cr, layout);
  if (style.outlineWidth > 0) {
    setColour(cr, style.outline);
    cairo_set_line_width(cr, style.outlineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The path is kept for the fill, which then covers the inner half of the stroke; about 1.25
    // pixels of a 2.5 outline stay visible around the letters.
    cairo_stroke_preserve(cr);
  }
  setColour(cr, style.ink);
  cairo_fill(cr);
  cairo_restore(cr);
  g_object_unref(layout);
}

}  // namespace datakit

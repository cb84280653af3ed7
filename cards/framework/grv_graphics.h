// The drawing state a view and its image share (what a graphics context
// held): colours, the fill (solid or a tile) and the clip mask, and the
// two primitives every view drawing goes through.
#pragma once

#include "cards/framework/grv_geometry.h"

#include <cairo.h>

#include <functional>
#include <memory>

class GRVGraphicsContext {
 public:
  GRVGraphicsContext() = default;
  ~GRVGraphicsContext();
  GRVGraphicsContext(const GRVGraphicsContext&) = delete;
  GRVGraphicsContext& operator=(const GRVGraphicsContext&) = delete;

  // The tile for tiled fills (referenced), or null.
  void SetTile(cairo_surface_t* tile);
  cairo_surface_t* Tile() const { return tile_; }
  // The clip mask (an A8 surface, referenced) with its top-left corner at
  // (x, y) of the drawing plane; null draws everywhere.
  void SetClip(cairo_surface_t* mask, int x, int y);
  cairo_surface_t* ClipMask() const { return clip_; }
  // A rectangular clip (in place of a mask): drawing goes straight to the
  // target inside it.
  void SetClipRect(const GRVRect& rect);
  bool HasClipRect() const { return clipIsRect_; }
  const GRVRect& ClipRect() const { return clipRect_; }
  int ClipX() const { return clipX_; }
  int ClipY() const { return clipY_; }

  GRVColor foreground{0, 0, 0};
  GRVColor background{0xFFFF, 0xFFFF, 0xFFFF};
  bool tiled = false;  // fill style: the tile, else the foreground

 private:
  cairo_surface_t* tile_ = nullptr;
  cairo_surface_t* clip_ = nullptr;
  bool clipIsRect_ = false;
  GRVRect clipRect_;
  int clipX_ = 0;
  int clipY_ = 0;
};

using GRVGC = std::shared_ptr<GRVGraphicsContext>;

// Fills the shape the path callback lays down (pixel-exact, without
// smoothing, overlapping parts filled once unless the callback picks the
// even-odd rule) with the context's fill, or its foreground when solid is set,
// through the context's clip; combined with what is there by op.
void GRVFillShape(cairo_surface_t* target, const GRVGraphicsContext& gc, bool solid,
                  const std::function<void(cairo_t*)>& path, cairo_operator_t op = CAIRO_OPERATOR_OVER);

// Copies width x height pixels from (sx, sy) of source to (dx, dy) of
// target: through mask (A8, its corner at mx, my) when one is given, else
// through the context's clip mask or clip rectangle (when a context is
// given).
void GRVCopyPixels(cairo_surface_t* target, const GRVGraphicsContext* gc, cairo_surface_t* source, int sx, int sy,
                   int width, int height, int dx, int dy, cairo_surface_t* mask = nullptr, int mx = 0, int my = 0);

// Paints colour through mask (A8, its corner at x, y) inside the context's
// clip rectangle, when it has one; a context with a clip mask is not
// for this.
void GRVPaintThroughMask(cairo_surface_t* target, const GRVGraphicsContext& gc, const GRVColor& colour,
                         cairo_surface_t* mask, int x, int y);

// Cairo's 0..1 component of a 16-bit colour component.
inline double GRVComponent(uint16_t value) { return value / 65535.0; }

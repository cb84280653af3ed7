// Shared drawing state and the fill and copy primitives.
#include "cards/framework/grv_graphics.h"

#include <cmath>

GRVGraphicsContext::~GRVGraphicsContext() {
  SetTile(nullptr);
  SetClip(nullptr, 0, 0);
}

void GRVGraphicsContext::SetTile(cairo_surface_t* tile) {
  if (tile) cairo_surface_reference(tile);
  if (tile_) cairo_surface_destroy(tile_);
  tile_ = tile;
}

void GRVGraphicsContext::SetClip(cairo_surface_t* mask, int x, int y) {
  if (mask) cairo_surface_reference(mask);
  if (clip_) cairo_surface_destroy(clip_);
  clip_ = mask;
  clipX_ = x;
  clipY_ = y;
  clipIsRect_ = false;
}

void GRVGraphicsContext::SetClipRect(const GRVRect& rect) {
  SetClip(nullptr, 0, 0);
  clipIsRect_ = true;
  clipRect_ = rect;
}

namespace {
// Limits what follows to the context's clip rectangle, when it has one.
void clipToRect(cairo_t* cr, const GRVGraphicsContext* gc) {
  if (!gc || !gc->HasClipRect()) return;
  const GRVRect& r = gc->ClipRect();
  cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
  cairo_clip(cr);
}

// Paints the current source inside the current path, through the mask.
void fillThrough(cairo_t* cr, cairo_surface_t* mask, int mx, int my) {
  if (!mask) {
    cairo_fill(cr);
    return;
  }
  // The group is as large as the clip: limited to the path's extents, a
  // card-sized copy composites a card-sized group, not a window-sized one.
  // Outside the path the group is transparent, so the picture is the same.
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  cairo_path_extents(cr, &x1, &y1, &x2, &y2);
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, std::floor(x1), std::floor(y1), std::ceil(x2) - std::floor(x1), std::ceil(y2) - std::floor(y1));
  cairo_clip(cr);
  cairo_append_path(cr, path);
  cairo_path_destroy(path);
  cairo_push_group(cr);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_mask_surface(cr, mask, mx, my);
}
}  // namespace

void GRVFillShape(cairo_surface_t* target, const GRVGraphicsContext& gc, bool solid,
                  const std::function<void(cairo_t*)>& path, cairo_operator_t op) {
  if (!target) return;
  cairo_t* cr = cairo_create(target);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_operator(cr, op);
  // Overlapping pixel squares add up; a path may choose even-odd itself.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  if (!solid && gc.tiled && gc.Tile()) {
    // Tiles start at the drawing plane's origin.
    cairo_set_source_surface(cr, gc.Tile(), 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
  } else {
    cairo_set_source_rgb(cr, GRVComponent(gc.foreground.red), GRVComponent(gc.foreground.green),
                         GRVComponent(gc.foreground.blue));
  }
  clipToRect(cr, &gc);
  path(cr);
  fillThrough(cr, gc.ClipMask(), gc.ClipX(), gc.ClipY());
  cairo_destroy(cr);
}

void GRVCopyPixels(cairo_surface_t* target, const GRVGraphicsContext* gc, cairo_surface_t* source, int sx, int sy,
                   int width, int height, int dx, int dy, cairo_surface_t* mask, int mx, int my) {
  if (!target || !source || width <= 0 || height <= 0) return;
  const bool rectClip = !mask && gc && gc->HasClipRect();
  if (!mask && gc) {
    mask = gc->ClipMask();
    mx = gc->ClipX();
    my = gc->ClipY();
  }
  cairo_t* cr = cairo_create(target);
  if (rectClip) clipToRect(cr, gc);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, source, dx - sx, dy - sy);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, dx, dy, width, height);
  if (mask) {
    // SOURCE would clear what the mask leaves out; copy over instead.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  }
  fillThrough(cr, mask, mx, my);
  cairo_destroy(cr);
}

void GRVPaintThroughMask(cairo_surface_t* target, const GRVGraphicsContext& gc, const GRVColor& colour,
                         cairo_surface_t* mask, int x, int y) {
  if (!target || !mask) return;
  cairo_t* cr = cairo_create(target);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  clipToRect(cr, &gc);
  cairo_set_source_rgb(cr, GRVComponent(colour.red), GRVComponent(colour.green), GRVComponent(colour.blue));
  cairo_mask_surface(cr, mask, x, y);
  cairo_destroy(cr);
}

// Region bitmaps and their combination.
#include "cards/framework/grv_region.h"

#include "cards/framework/grv_raster.h"

#include <glib.h>

#include <algorithm>
#include <cstring>
#include <vector>

// Keeps clip shapes as cairo masks and combines them pixel by pixel. Setting a rectangle only
// records its bounds and marks the bitmap stale; Materialise fills in the pixels once a
// combination or a bitmap reader needs them. The combining methods turn drawing-plane coordinates
// into mask coordinates by subtracting each region's top-left corner. Code that writes pixels
// flushes or creates the cairo surface first and calls Touch afterwards.
GtkWidget* GRVRegion::winWindow = nullptr;

namespace {
constexpr uint8_t kIn = 0xFF;

// g_error ends the program, so callers need not test the surface. Cairo starts an image surface
// with every byte zero, which means outside.
cairo_surface_t* newMask(int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) g_error("Failed to create region pixmap.");
  return surface;
}
}  // namespace

GRVRegion::~GRVRegion() {
  if (bitmap_) cairo_surface_destroy(bitmap_);
}

uint8_t* GRVRegion::Row(int y) const {
  return cairo_image_surface_get_data(bitmap_) + static_cast<size_t>(y) * cairo_image_surface_get_stride(bitmap_);
}

uint8_t GRVRegion::At(int x, int y) const { return Row(y)[x]; }

void GRVRegion::Touch() const { cairo_surface_mark_dirty(bitmap_); }

// A bitmap large enough in both directions is reused with its old pixels. Otherwise it is replaced
// without copying: a 100 x 10 bitmap asked for 50 x 20 becomes 50 x 20. Either way, a caller that
// builds a shape has to clear it next.
void GRVRegion::Reserve(int width, int height) const {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (bitmap_ && width <= bitmapWidth_ && height <= bitmapHeight_) {
    cairo_surface_flush(bitmap_);
    return;
  }
  if (bitmap_) cairo_surface_destroy(bitmap_);
  bitmap_ = newMask(width, height);
  bitmapWidth_ = width;
  bitmapHeight_ = height;
}

void GRVRegion::Clear() const {
  std::memset(Row(0), 0, static_cast<size_t>(cairo_image_surface_get_stride(bitmap_)) * bitmapHeight_);
}

void GRVRegion::SetEmpty() {
  if (bitmapStale_) {
    // The bitmap is kept; what it holds no longer matters.
    bitmapStale_ = false;
    // A pending rectangle still gets its bitmap here, so that the emptied region has one and
    // Offset goes on moving its bounds.
    Reserve(bounds.Width(), bounds.Height());
  }
  bounds = GRVRect{};
  rectangle_ = false;
}

void GRVRegion::Materialise() const {
  if (!bitmapStale_) return;
  bitmapStale_ = false;
  Reserve(bounds.Width(), bounds.Height());
  Clear();
  for (int y = 0; y < bounds.Height(); ++y) std::memset(Row(y), kIn, static_cast<size_t>(bounds.Width()));
  Touch();
}

// Needed before single pixels change: while rectangle_ is true, Contains and Set answer from the
// bounds alone, so cleared pixels would go unnoticed.
void GRVRegion::BecomeShape() {
  Materialise();
  rectangle_ = false;
}

bool GRVRegion::Contains(int h, int v) const {
  if (IsRectangle()) return bounds.Contains(h, v);
  if (!bitmap_ || IsEmpty() || !bounds.Contains(h, v)) return false;
  int x = h - bounds.left;
  int y = v - bounds.top;
  if (x >= bitmapWidth_ || y >= bitmapHeight_) return false;
  cairo_surface_flush(bitmap_);
  return At(x, y) != 0;
}

void GRVRegion::Set(const GRVRect* rect) {
  if (rect->IsEmpty()) {
    SetEmpty();
    return;
  }
  // The bitmap is filled only when a reader needs it.
  bounds = *rect;
  rectangle_ = true;
  bitmapStale_ = true;
}

void GRVRegion::Set(const GRVRound* round) {
  const GRVRect& r = round->rect;
  if (r.IsEmpty()) {
    SetEmpty();
    return;
  }
  // Left set, the flag would make the next Materialise paint a full rectangle over the rounded
  // shape.
  bitmapStale_ = false;
  rectangle_ = false;
  const int w = r.Width();
  const int h = r.Height();
  const int ow = round->ovalWidth;
  const int oh = round->ovalHeight;
  Reserve(w, h);
  Clear();
  auto plot = [&](int x, int y) {
    // An oval larger than the rectangle yields coordinates below zero, which are dropped here: a
    // width of 10 with an oval of 14 starts the right corners at -5.
    if (x >= 0 && y >= 0 && x < bitmapWidth_ && y < bitmapHeight_) Row(y)[x] = kIn;
  };
  auto fill = [&](int x, int y, int width, int height) {
    for (int j = y; j < y + height; ++j) {
      for (int i = x; i < x + width; ++i) plot(i, j);
    }
  };
  // quarterEllipse covers x to x + w inclusive, hence the extra minus one: for a width of 20 and
  // an oval of 8, the right-hand box spans columns 11 to 19, the last one.
  grv_raster::quarterEllipse(w - ow - 1, 0, ow, oh, 0, true, plot);
  grv_raster::quarterEllipse(0, 0, ow, oh, 90, true, plot);
  grv_raster::quarterEllipse(0, h - oh - 1, ow, oh, 180, true, plot);
  grv_raster::quarterEllipse(w - ow - 1, h - oh - 1, ow, oh, 270, true, plot);
  fill(ow / 2, 0, w - ow, h);
  fill(0, oh / 2, w, h - oh);
  Touch();
  bounds = r;
}

void GRVRegion::Set(const GRVRegion* other) {
  // Without this, a shape copied onto itself would be cleared before its pixels are read.
  if (other == this) return;
  if (other->IsRectangle()) {
    Set(&other->bounds);
    return;
  }
  if (other->IsEmpty() || !other->bitmap_) {
    SetEmpty();
    return;
  }
  bitmapStale_ = false;
  rectangle_ = false;
  const int w = std::min(other->bounds.Width(), other->bitmapWidth_);
  const int h = std::min(other->bounds.Height(), other->bitmapHeight_);
  Reserve(other->bounds.Width(), other->bounds.Height());
  Clear();
  cairo_surface_flush(other->bitmap_);
  for (int y = 0; y < h; ++y) std::memcpy(Row(y), other->Row(y), static_cast<size_t>(w));
  Touch();
  bounds = other->bounds;
}

void GRVRegion::Offset(int16_t dh, int16_t dv) {
  if (!bitmap_ && !bitmapStale_) return;
  bounds.left = static_cast<int16_t>(bounds.left + dh);
  bounds.right = static_cast<int16_t>(bounds.right + dh);
  bounds.top = static_cast<int16_t>(bounds.top + dv);
  bounds.bottom = static_cast<int16_t>(bounds.bottom + dv);
}

void GRVRegion::Stipple() {
  if (IsEmpty()) return;
  BecomeShape();
  if (!bitmap_) return;
  cairo_surface_flush(bitmap_);
  const int w = std::min(bounds.Width(), bitmapWidth_);
  const int h = std::min(bounds.Height(), bitmapHeight_);
  // The checkerboard is the drawing plane's: pixel (h, v) stays when h + v
  // is even, wherever the region lies, so stipples of overlapping regions
  // agree where they meet.
  const int parity = (bounds.left + bounds.top) & 1;
  for (int y = 0; y < h; ++y) {
    uint8_t* row = Row(y);
    // x starts at the first pixel whose h + v is odd. With bounds at left 3, top 2 the parity is
    // 1, so row 0 starts at x = 0, pixel (3, 2) with the sum 5, and row 1 starts at x = 1, pixel
    // (4, 3) with the sum 7.
    for (int x = 1 - ((y + parity) & 1); x < w; x += 2) row[x] = 0;
  }
  Touch();
}

namespace {
// Visits every pixel of area (in drawing-plane coordinates) with its place
// in each of two regions' bitmaps.
template <class Visit>
void forEachPixel(const GRVRect& area, const GRVRect& a, const GRVRect& b, Visit&& visit) {
  for (int v = area.top; v < area.bottom; ++v) {
    for (int h = area.left; h < area.right; ++h) visit(h - a.left, v - a.top, h - b.left, v - b.top);
  }
}
}  // namespace

void GRVRegion::Union(const GRVRegion* other) {
  // Fills a pending rectangle, so that a null bitmap below means that other has no pixels at all.
  other->Materialise();
  if (other->IsEmpty() || !other->bitmap_) return;
  if (IsEmpty() || (!bitmap_ && !bitmapStale_)) {
    Set(other);
    return;
  }
  GRVRect joined = bounds;
  joined.Union(&other->bounds);
  // A rectangle inside a rectangle leaves it as it is.
  if (IsRectangle() && other->IsRectangle() && joined == bounds) return;
  BecomeShape();
  GRVRect u = bounds;
  u.Union(&other->bounds);
  cairo_surface_flush(other->bitmap_);
  if (!(u == bounds)) {
    // The old pixels move into a fresh zeroed mask, shifted by as much as the top-left corner
    // moved: if the left edge goes from 10 to 4, old column 0 lands in column 6.
    cairo_surface_t* grown = newMask(u.Width(), u.Height());
    uint8_t* data = cairo_image_surface_get_data(grown);
    const int stride = cairo_image_surface_get_stride(grown);
    cairo_surface_flush(bitmap_);
    const int w = std::min(bounds.Width(), bitmapWidth_);
    const int h = std::min(bounds.Height(), bitmapHeight_);
    for (int y = 0; y < h; ++y) {
      std::memcpy(data + static_cast<size_t>(y + bounds.top - u.top) * stride + (bounds.left - u.left), Row(y),
                  static_cast<size_t>(w));
    }
    cairo_surface_destroy(bitmap_);
    bitmap_ = grown;
    bitmapWidth_ = u.Width();
    bitmapHeight_ = u.Height();
    bounds = u;
  } else {
    cairo_surface_flush(bitmap_);
  }
  GRVRect area = other->bounds;
  area.right = static_cast<int16_t>(std::min<int>(area.right, area.left + other->bitmapWidth_));
  area.bottom = static_cast<int16_t>(std::min<int>(area.bottom, area.top + other->bitmapHeight_));
  forEachPixel(area, bounds, other->bounds, [&](int x, int y, int ox, int oy) { Row(y)[x] |= other->At(ox, oy); });
  Touch();
}

void GRVRegion::Intersect(const GRVRegion* other, GRVRegion* result) {
  GRVRegion* target = result ? result : this;
  if (IsEmpty() || (!bitmap_ && !bitmapStale_)) return;
  GRVRect r = bounds;
  r.Intersect(&other->bounds);
  if (other->IsEmpty() || (!other->bitmap_ && !other->bitmapStale_) || r.IsEmpty()) {
    target->SetEmpty();
    return;
  }
  // Two rectangles meet in a rectangle.
  if (IsRectangle() && other->IsRectangle()) {
    target->Set(&r);
    return;
  }
  Materialise();
  other->Materialise();
  // Computed aside first, so that the target may be either operand.
  std::vector<uint8_t> pixels(static_cast<size_t>(r.Width()) * r.Height(), 0);
  cairo_surface_flush(bitmap_);
  cairo_surface_flush(other->bitmap_);
  // Row by row: pixels outside either bitmap count as outside.
  const int width = r.Width();
  for (int v = r.top; v < r.bottom; ++v) {
    const int y = v - bounds.top;
    const int oy = v - other->bounds.top;
    if (y >= bitmapHeight_ || oy >= other->bitmapHeight_) continue;
    const uint8_t* mine = Row(y);
    const uint8_t* theirs = other->Row(oy);
    uint8_t* out = pixels.data() + static_cast<size_t>(v - r.top) * width;
    const int left = r.left - bounds.left;
    const int otherLeft = r.left - other->bounds.left;
    // The count is negative when a bitmap ends left of the overlap; the loop then copies nothing
    // and the row stays outside.
    const int columns = std::min({width, bitmapWidth_ - left, other->bitmapWidth_ - otherLeft});
    for (int i = 0; i < columns; ++i) out[i] = mine[left + i] & theirs[otherLeft + i];
  }
  // The operands are no longer read from here on, so the target may be reshaped even when it is
  // one of them. Clearing the flag keeps a later Materialise from painting a rectangle over the
  // result.
  target->bitmapStale_ = false;
  target->rectangle_ = false;
  target->Reserve(r.Width(), r.Height());
  target->Clear();
  for (int y = 0; y < r.Height(); ++y) {
    std::memcpy(target->Row(y), pixels.data() + static_cast<size_t>(y) * r.Width(), static_cast<size_t>(r.Width()));
  }
  target->Touch();
  target->bounds = r;
}

void GRVRegion::Subtract(const GRVRegion* other) {
  if (IsEmpty() || other->IsEmpty()) return;
  other->Materialise();
  BecomeShape();
  if (!bitmap_ || !other->bitmap_) return;
  GRVRect r = bounds;
  r.Intersect(&other->bounds);
  r.right = static_cast<int16_t>(std::min({static_cast<int>(r.right), bounds.left + bitmapWidth_, other->bounds.left + other->bitmapWidth_}));
  r.bottom = static_cast<int16_t>(std::min({static_cast<int>(r.bottom), bounds.top + bitmapHeight_, other->bounds.top + other->bitmapHeight_}));
  if (r.IsEmpty()) return;
  cairo_surface_flush(bitmap_);
  cairo_surface_flush(other->bitmap_);
  forEachPixel(r, bounds, other->bounds, [&](int x, int y, int ox, int oy) {
    // Mask bytes are 0 or 255, so the complement says what to keep: 255 & ~255 gives 0, and 255 &
    // ~0 gives 255. The bounds stay even when no pixel is left, so IsEmpty still answers false.
    Row(y)[x] &= static_cast<uint8_t>(~other->At(ox, oy));
  });
  Touch();
}

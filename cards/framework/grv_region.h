// GRVRegion: a one-bit clip shape held as a mask bitmap (a cairo A8 image,
// 0 outside and 255 inside) whose pixel (0, 0) lies at the bounds'
// top-left corner; the bitmap may be larger than the bounds. Regions are
// combined pixel by pixel (union, intersection, difference, stipple).
#pragma once

#include "cards/framework/grv_geometry.h"

#include <cairo.h>

typedef struct _GtkWidget GtkWidget;

class GRVRegion {
 public:
  // The main window's top-level widget, recorded at start-up. Cairo masks
  // need no window, so the regions themselves do not use it.
  static GtkWidget* winWindow;

  GRVRegion() = default;
  ~GRVRegion();
  GRVRegion(const GRVRegion&) = delete;
  GRVRegion& operator=(const GRVRegion&) = delete;

  // Bounds all zero; the bitmap is kept.
  void SetEmpty();
  void Reset() { SetEmpty(); }
  // A rectangle of zero or negative width or height empties the region.
  void Set(const GRVRect* rect);
  // A rounded rectangle: four quarter-ellipse corners and two crossing
  // rectangles.
  void Set(const GRVRound* round);
  // A copy of another region (an empty one empties this).
  void Set(const GRVRegion* other);
  // Moves the bounds (only when there is a bitmap; the bits stay).
  void Offset(int16_t dh, int16_t dv);
  // Clears every other pixel: a checkerboard of the drawing plane, which
  // keeps the pixels (h, v) whose h + v is even.
  void Stipple();
  // This becomes the union with other.
  void Union(const GRVRegion* other);
  // The intersection of this and other goes to result, or to this when
  // result is null. An empty this changes nothing.
  void Intersect(const GRVRegion* other, GRVRegion* result);
  // Clears this region's pixels wherever other's are set; bounds stay.
  void Subtract(const GRVRegion* other);

  bool IsEmpty() const { return bounds.IsEmpty(); }
  // Whether the region is its bounds rectangle, every pixel inside: such a
  // region is drawn through as a rectangle, and its bitmap is only filled
  // in when someone asks for it.
  bool IsRectangle() const { return rectangle_ && !IsEmpty(); }
  // Whether the pixel at (h, v) of the drawing plane is inside.
  bool Contains(int h, int v) const;
  cairo_surface_t* Bitmap() const {
    Materialise();
    return bitmap_;
  }
  int BitmapWidth() const {
    Materialise();
    return bitmapWidth_;
  }
  int BitmapHeight() const {
    Materialise();
    return bitmapHeight_;
  }

  GRVRect bounds;

 private:
  // Fills the bitmap of a rectangle region that has not been filled yet.
  void Materialise() const;
  // The region stops being a plain rectangle (after its bitmap is filled).
  void BecomeShape();
  // Makes sure the bitmap holds at least width x height pixels, replacing
  // a smaller one by one of exactly that size.
  void Reserve(int width, int height) const;
  // Zeroes the whole bitmap.
  void Clear() const;
  uint8_t* Row(int y) const;
  uint8_t At(int x, int y) const;
  void Touch() const;  // tells cairo the pixels changed

  // The bitmap is kept across changes of shape; a rectangle region fills
  // it lazily (bitmapStale_), so the const readers may fill it.
  mutable cairo_surface_t* bitmap_ = nullptr;
  mutable int bitmapWidth_ = 0;
  mutable int bitmapHeight_ = 0;
  mutable bool bitmapStale_ = false;
  bool rectangle_ = false;
};

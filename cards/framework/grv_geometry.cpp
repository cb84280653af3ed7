// Rectangles and polygons.
#include "cards/framework/grv_geometry.h"

#include <algorithm>

// Keeps rectangle bounds by comparing edges and lets a polygon's points widen its bounds.
void GRVRect::Union(const GRVRect* other) {
  top = std::min(top, other->top);
  left = std::min(left, other->left);
  bottom = std::max(bottom, other->bottom);
  right = std::max(right, other->right);
}

void GRVRect::Intersect(const GRVRect* other) {
  top = std::max(top, other->top);
  left = std::max(left, other->left);
  bottom = std::min(bottom, other->bottom);
  right = std::min(right, other->right);
}

void SetRect(Rect* rect, int32_t a, int32_t b, int32_t c, int32_t d) {
  rect->a = a;
  rect->b = b;
  rect->c = c;
  rect->d = d;
}

void GRVPolygon::Add(int16_t h, int16_t v) {
  if (points_.size() == capacity_) {
    capacity_ += kGrowth;
    points_.reserve(capacity_);
  }
  // Point (5, 3) covers left 5, right 6, top 3, bottom 4. The first pixel replaces the bounds,
  // because a union with the zero default would drag in the corner (0, 0).
  GRVRect pixel{v, h, static_cast<int16_t>(v + 1), static_cast<int16_t>(h + 1)};
  if (points_.empty()) {
    bounds_ = pixel;
  } else {
    bounds_.Union(&pixel);
  }
  points_.push_back({h, v});
}

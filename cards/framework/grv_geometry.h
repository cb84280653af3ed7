// The value types of the card program's drawing: points, rectangles,
// rounded rectangles, lines and colours in 16-bit coordinates, and
// polygons. A rectangle covers left <= x < right and top <= y < bottom.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct GRVPoint {
  int16_t v = 0;  // vertical
  int16_t h = 0;  // horizontal
};

struct GRVRect {
  int16_t top = 0;
  int16_t left = 0;
  int16_t bottom = 0;
  int16_t right = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  // True when the rectangle covers no pixel.
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(int h, int v) const { return h >= left && h < right && v >= top && v < bottom; }
  // This becomes the bounding box of both.
  void Union(const GRVRect* other);
  // This becomes the larger top and left and the smaller bottom and right;
  // the result may be empty.
  void Intersect(const GRVRect* other);

  bool operator==(const GRVRect&) const = default;
};

struct GRVRound {
  GRVRect rect;
  int16_t ovalHeight = 0;  // corner oval
  int16_t ovalWidth = 0;
};

struct GRVLine {
  GRVPoint first;
  GRVPoint second;
};

// 16 bits a component, 0xFFFF full.
struct GRVColor {
  uint16_t red = 0;
  uint16_t green = 0;
  uint16_t blue = 0;

  bool operator==(const GRVColor&) const = default;
};

// Four 32-bit numbers filled in order by SetRect.
struct Rect {
  int32_t a = 0;
  int32_t b = 0;
  int32_t c = 0;
  int32_t d = 0;
};
void SetRect(Rect* rect, int32_t a, int32_t b, int32_t c, int32_t d);

// A point list for filled polygons, grown 100 points at a time.
class GRVPolygon {
 public:
  struct Point {
    int16_t x = 0;
    int16_t y = 0;
  };
  static constexpr size_t kInitialCapacity = 20;
  static constexpr size_t kGrowth = 100;

  GRVPolygon() { points_.reserve(kInitialCapacity); capacity_ = kInitialCapacity; }

  // Appends a point and widens the bounds to include its pixel.
  void Add(int16_t h, int16_t v);
  const std::vector<Point>& Points() const { return points_; }
  size_t Count() const { return points_.size(); }
  size_t Capacity() const { return capacity_; }
  const GRVRect& Bounds() const { return bounds_; }

 private:
  std::vector<Point> points_;
  size_t capacity_ = 0;
  GRVRect bounds_;
};

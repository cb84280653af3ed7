// Pixel rules shared by the regions and the views: the quarter ellipses of
// rounded corners and straight lines, each pixel handed to a callback.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace grv_raster {

// A quarter of the ellipse inscribed in the box (x, y, w, h), whose outline
// runs through the pixels x..x+w and y..y+h as X arcs do. startDegrees
// (0, 90, 180 or 270) names the quarter, counter-clockwise from 3 o'clock.
// filled: every pixel inside; otherwise only the pixels on the edge.
template <class Pixel>
void quarterEllipse(int x, int y, int w, int h, int startDegrees, bool filled, Pixel&& pixel) {
  if (w < 0 || h < 0) return;
  // Doubled coordinates keep the half-pixel centre exact.
  const int64_t cx2 = 2 * static_cast<int64_t>(x) + w;
  const int64_t cy2 = 2 * static_cast<int64_t>(y) + h;
  const int64_t a = w;
  const int64_t b = h;
  auto inside = [&](int i, int j) {
    int64_t dx = 2 * static_cast<int64_t>(i) - cx2;
    int64_t dy = 2 * static_cast<int64_t>(j) - cy2;
    if (a == 0) return dx == 0 && std::llabs(dy) <= b;
    if (b == 0) return dy == 0 && std::llabs(dx) <= a;
    return dx * dx * b * b + dy * dy * a * a <= a * a * b * b;
  };
  const bool right = startDegrees == 0 || startDegrees == 270;
  const bool top = startDegrees == 0 || startDegrees == 90;
  for (int j = y; j <= y + h; ++j) {
    int64_t dy = 2 * static_cast<int64_t>(j) - cy2;
    if (top ? dy > 0 : dy < 0) continue;
    for (int i = x; i <= x + w; ++i) {
      int64_t dx = 2 * static_cast<int64_t>(i) - cx2;
      if (right ? dx < 0 : dx > 0) continue;
      if (!inside(i, j)) continue;
      if (filled || !inside(i - 1, j) || !inside(i + 1, j) || !inside(i, j - 1) || !inside(i, j + 1)) pixel(i, j);
    }
  }
}

// The pixels of the line from (x0, y0) to (x1, y1), both ends included.
template <class Pixel>
void line(int x0, int y0, int x1, int y1, Pixel&& pixel) {
  int dx = std::abs(x1 - x0);
  int dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1;
  int sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    pixel(x0, y0);
    if (x0 == x1 && y0 == y1) return;
    int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

}  // namespace grv_raster

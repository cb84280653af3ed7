// Colour pictures for KVL's placeholder art, written as XPM files.
#include "tools/datakit/kvl_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace datakit::kvl {

// Draws shapes, text and other pictures into a pixel array in memory and turns the result into the
// text of an XPM file. Each shape works out which pixels it covers and passes them to one clipped
// write, so callers may draw partly outside the picture. Colours carry their opacity in the top
// byte, and a write replaces the old pixel without blending, so later calls cover earlier ones.
// The export numbers the colours in use, writes them as a table and spells the rows with their
// codes.
Picture::Picture(int width, int height, uint32_t colour)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, colour) {}

void Picture::set(int x, int y, uint32_t colour) {
  // Rows lie one after another: in a picture 10 wide, (3, 2) is element 23.
  if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[static_cast<size_t>(y) * width_ + x] = colour;
}

void Picture::fill(int x, int y, int w, int h, uint32_t colour) {
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) set(i, j, colour);
  }
}

void Picture::frame(int x, int y, int w, int h, uint32_t colour) {
  fill(x, y, w, 1, colour);
  fill(x, y + h - 1, w, 1, colour);
  fill(x, y, 1, h, colour);
  fill(x + w - 1, y, 1, h, colour);
}

void Picture::roundRect(int x, int y, int w, int h, int r, uint32_t colour) {
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      // dx and dy are zero except in the bands r wide along the sides, so the circle test cuts
      // only the corners. With w = 72 and r = 6, column 0 and column 71 both give dx = 6: kept
      // where dy is 0, dropped in the corner where dy is 6.
      int dx = i < r ? r - i : (i >= w - r ? i - (w - r - 1) : 0);
      int dy = j < r ? r - j : (j >= h - r ? j - (h - r - 1) : 0);
      if (dx * dx + dy * dy <= r * r) set(x + i, y + j, colour);
    }
  }
}

void Picture::disc(double cx, double cy, double r, uint32_t colour) {
  // The cast cuts toward zero, so the box is one pixel wider on all sides; the distance test,
  // taken at pixel centres, decides what is drawn.
  for (int j = static_cast<int>(cy - r) - 1; j <= static_cast<int>(cy + r) + 1; ++j) {
    for (int i = static_cast<int>(cx - r) - 1; i <= static_cast<int>(cx + r) + 1; ++i) {
      double dx = i + 0.5 - cx;
      double dy = j + 0.5 - cy;
      if (dx * dx + dy * dy <= r * r) set(i, j, colour);
    }
  }
}

void Picture::triangle(double x0, double y0, double x1, double y1, double x2, double y2, uint32_t colour) {
  auto edge = [](double ax, double ay, double bx, double by, double px, double py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  };
  int left = static_cast<int>(std::floor(std::min({x0, x1, x2})));
  int right = static_cast<int>(std::ceil(std::max({x0, x1, x2})));
  int top = static_cast<int>(std::floor(std::min({y0, y1, y2})));
  int bottom = static_cast<int>(std::ceil(std::max({y0, y1, y2})));
  for (int j = top; j <= bottom; ++j) {
    for (int i = left; i <= right; ++i) {
      double px = i + 0.5;
      double py = j + 0.5;
      double a = edge(x0, y0, x1, y1, px, py);
      double b = edge(x1, y1, x2, y2, px, py);
      double c = edge(x2, y2, x0, y0, px, py);
      // A pixel is inside when its centre lies on the same side of all three edges. Both signs are
      // accepted, so the corners may come in either turning order, and zero counts as inside, so
      // two triangles sharing an edge leave no gap.
      if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0)) set(i, j, colour);
    }
  }
}

void Picture::text(const TextRasteriser& font, int x, int y, const std::string& text, uint32_t colour) {
  // An empty text measures nothing; the image is still at least 1 x 1.
  GreyImage ink(std::max(1, font.measure(text)), std::max(1, font.lineHeight()));
  font.draw(ink, 0, 0, text);
  for (int j = 0; j < ink.height; ++j) {
    for (int i = 0; i < ink.width; ++i) {
      // A hard threshold instead of blended edges: text adds no more than one colour to the
      // picture, which keeps the XPM colour table short.
      if (ink.at(i, j) >= 128) set(x + i, y + j, colour);
    }
  }
}

void Picture::centredText(const TextRasteriser& font, int y, const std::string& text, uint32_t colour) {
  // A text wider than the picture starts at a negative x and loses both ends to the clipping in
  // set.
  this->text(font, (width_ - font.measure(text)) / 2, y, text, colour);
}

void Picture::paste(const Picture& other, int x, int y) {
  for (int j = 0; j < other.height(); ++j) {
    for (int i = 0; i < other.width(); ++i) {
      if (other.at(i, j) >> 24) set(x + i, y + j, other.at(i, j));
    }
  }
}

std::string toXpm(const Picture& picture, const std::string& name) {
  // Characters that need no escaping inside a C string.
  static const std::string symbols =
      " .+@#$%&*=-;>,')!~{]^/(_:<[}|1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ`";
  std::map<uint32_t, size_t> index;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      uint32_t c = picture.at(x, y);
      // All fully transparent pixels share one key. The row loop below must fold them in the same
      // way, or index[c] would add a new key with number 0 and write the wrong code.
      if ((c >> 24) == 0) c = kTransparent;
      index.emplace(c, 0);
    }
  }
  size_t n = 0;
  // The map is sorted by colour, so the numbering depends on the set of colours and not on where
  // they appear.
  for (auto& [colour, i] : index) i = n++;
  const size_t perPixel = index.size() <= symbols.size() ? 1 : 2;
  if (index.size() > symbols.size() * symbols.size()) throw std::runtime_error("too many colours in " + name);
  auto code = [&](size_t i) {
    // There are 92 symbols, so a 93rd colour moves the whole picture to two characters a pixel.
    // Colour 100 is then symbols 1 and 8, written \".*\".
    return perPixel == 1 ? std::string(1, symbols[i]) : std::string{symbols[i / symbols.size()], symbols[i % symbols.size()]};
  };

  std::string out = "/* XPM */\nstatic char * " + name + "[] = {\n";
  out += "\"" + std::to_string(picture.width()) + " " + std::to_string(picture.height()) + " " +
         std::to_string(index.size()) + " " + std::to_string(perPixel) + "\",\n";
  for (const auto& [colour, i] : index) {
    char value[16];
    if ((colour >> 24) == 0) {
      std::snprintf(value, sizeof value, "None");
    } else {
      std::snprintf(value, sizeof value, "#%06X", colour & 0xFFFFFF);
    }
    out += "\"" + code(i) + " c " + value + "\",\n";
  }
  for (int y = 0; y < picture.height(); ++y) {
    out += "\"";
    for (int x = 0; x < picture.width(); ++x) {
      uint32_t c = picture.at(x, y);
      if ((c >> 24) == 0) c = kTransparent;
      out += code(index[c]);
    }
    out += y + 1 < picture.height() ? "\",\n" : "\"};\n";
  }
  return out;
}

}  // namespace datakit::kvl

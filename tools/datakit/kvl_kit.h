// What the KVL generator files share: the catalogue of pixmap and sound
// files (so "KVL.txt" names exactly the files that are written), and a
// small colour picture with an XPM writer.
#pragma once

#include "tools/datakit/datakit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datakit::kvl {

struct NamedFile {
  int id;
  std::string file;
};

// Pixmap ids and their files in "pixmaps/".
std::vector<NamedFile> pixmapFiles();
// Sound ids and their files in "sounds/".
std::vector<NamedFile> soundFiles();

// The game list of the Game menu (menu strings 303 + index).
const std::vector<std::string>& gameNames();

// Colours are 0xAARRGGBB; alpha 0 is transparent, anything else opaque.
constexpr uint32_t kTransparent = 0x00000000;
constexpr uint32_t opaque(uint32_t rgb) { return 0xFF000000u | rgb; }

class Picture {
 public:
  Picture(int width, int height, uint32_t colour);

  int width() const { return width_; }
  int height() const { return height_; }
  uint32_t at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void set(int x, int y, uint32_t colour);
  void fill(int x, int y, int w, int h, uint32_t colour);
  void frame(int x, int y, int w, int h, uint32_t colour);
  // A rectangle with round corners of radius r.
  void roundRect(int x, int y, int w, int h, int r, uint32_t colour);
  void disc(double cx, double cy, double r, uint32_t colour);
  void triangle(double x0, double y0, double x1, double y1, double x2, double y2, uint32_t colour);
  // Text in one colour (glyph coverage of half or more is inked).
  void text(const TextRasteriser& font, int x, int y, const std::string& text, uint32_t colour);
  void centredText(const TextRasteriser& font, int y, const std::string& text, uint32_t colour);
  // Copies another picture in, its transparent pixels left out.
  void paste(const Picture& other, int x, int y);

 private:
  int width_;
  int height_;
  std::vector<uint32_t> pixels_;
};

// The picture as an XPM file; transparent pixels get the colour None.
std::string toXpm(const Picture& picture, const std::string& name);

}  // namespace datakit::kvl

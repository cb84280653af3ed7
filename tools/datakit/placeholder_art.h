// Pictures without art of their own: a panel of a material chosen by the
// picture's name and tinted by a hue, with a bevelled rim, and the caption
// the picture table gives it (never its file name), as an indexed picture
// with its palette or as 24-bit colours.
#pragma once

#include "tools/datakit/canvas.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/indexed_art.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace datakit {

struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;         // one palette index a pixel; 0 is never used
  std::array<uint8_t, 768> palette{};  // red, green, blue
};

// Red, green and blue bytes of a hue, saturation and value in [0, 1].
std::array<uint8_t, 3> colourOfHsv(float hue, float saturation, float value);

// The text in the largest size that fits, centred, as grey coverage (the
// videos' frames).
GreyImage nameCoverage(const std::string& name, int width, int height);

// What a kit video shows in words instead of its file name.
std::string VideoTitle(const std::string& videoName);

// The panel of a picture, drawn in full colour.
Canvas panelCanvas(const std::string& name, int width, int height, float hue, bool rim = true);
// A canvas as an indexed picture (entries 1-255); with transparency, what
// is not drawn is entry 0.
IndexedPicture indexedPicture(const Canvas& canvas, bool transparent = false);

IndexedPicture placeholder8(const std::string& name, int width, int height, float hue);
// Adds an indexed picture to the bitmap archive as an 8-bit picture entry.
void addIndexedPicture8(const std::string& name, const IndexedPicture& art);
// Adds placeholder8's picture to the bitmap archive as an 8-bit picture
// entry under its name.
void addPicture8(const std::string& name, int width, int height, float hue);
// The same picture with the pixels outside the shape left transparent
// (index 0).
void addShapedPicture8(const std::string& name, int width, int height, float hue,
                       const std::function<bool(int x, int y)>& inside);
// Adds a drawn canvas as an 8-bit picture entry.
void addCanvasPicture8(const std::string& name, const Canvas& canvas, bool transparent = false);
// Adds a drawn canvas as a 24-bit picture entry.
void addCanvasPicture24(const std::string& name, const Canvas& canvas);
// Blue, green, red bytes, top row first.
std::vector<uint8_t> placeholder24(const std::string& name, int width, int height, float hue);
std::vector<uint8_t> canvasBgr(const Canvas& canvas);

}  // namespace datakit

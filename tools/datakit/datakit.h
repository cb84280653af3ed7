// The data-kit generator's shared pieces: the kit being written, the step
// registry through which each generator file adds its content, and small
// picture helpers for placeholder art.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace datakit {

// The installation being written: valdremoor's folder and KVL's folder.
struct Kit {
  std::filesystem::path root;
  std::filesystem::path valdremoor() const { return root / "valdremoor"; }
  std::filesystem::path kvl() const { return root / "kvl"; }

  // Writes a file below the kit root, creating its folders.
  void write(const std::filesystem::path& relative, std::span<const uint8_t> bytes) const;
  void writeText(const std::filesystem::path& relative, const std::string& text) const;
};

// A generator step; steps run in ascending order (ties by name), so a step
// can use what an earlier one wrote.
using StepFunction = void (*)(Kit&);
bool registerStep(const char* name, int order, StepFunction run);

#define DATAKIT_STEP(order, function) \
  static const bool function##_registered = ::datakit::registerStep(#function, order, function)

// An 8-bit grey picture with the text drawn on it, for placeholder art.
struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // one byte a pixel, 0 = background, 255 = ink
  GreyImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
  uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Glyphs rasterised from the kit's font (a real TrueType face).
class TextRasteriser {
 public:
  explicit TextRasteriser(int pixelHeight);
  ~TextRasteriser();
  TextRasteriser(const TextRasteriser&) = delete;
  TextRasteriser& operator=(const TextRasteriser&) = delete;

  // Width in pixels of the text on one line.
  int measure(const std::string& text) const;
  // Draws the text with its top-left corner at (x, y), clipped to the image.
  void draw(GreyImage& image, int x, int y, const std::string& text) const;
  int lineHeight() const;
  int ascent() const;

 private:
  struct Face;
  Face* face_;
};

// The font file the kit rasterises from.
std::string fontPath();

}  // namespace datakit

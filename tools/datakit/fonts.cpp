// The ".fnt" fonts of the bitmap archive: real glyphs rasterised from the
// kit's TrueType face at the size each font name stands for. Ink becomes
// the text colour (255) and the anti-aliased edge the shade colour.
#include "game/resources/font.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/lod_archives.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <string>

namespace datakit {
namespace {

constexpr uint8_t kInk = 255;
constexpr uint8_t kShade = 1;
constexpr int kInkCoverage = 140;
constexpr int kShadeCoverage = 50;

// The text fields draw their caret with the underscore's glyph. Its thin
// stroke, smoothed over two rows, would stay under the ink threshold and
// the caret would not show: the row where the stroke is strongest (or the
// one under the baseline) becomes one line of full ink.
constexpr int kCaretCode = '_';

void markCaretStroke(GreyImage& image, int ascent) {
  int strongest = -1, most = 0;
  for (int y = 0; y < image.height; ++y) {
    int sum = 0;
    for (int x = 0; x < image.width; ++x) sum += image.at(x, y);
    if (sum > most) most = sum, strongest = y;
  }
  if (strongest < 0) strongest = std::min(ascent + 1, image.height - 1);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) image.at(x, y) = y == strongest ? 255 : 0;
  }
}

std::vector<uint8_t> fontEntry(int pixelHeight) {
  TextRasteriser text(pixelHeight);
  int lineHeight = text.lineHeight();
  std::vector<uint8_t> glyphs;
  ByteWriter metrics, offsets;
  for (int code = 0; code < 256; ++code) {
    // Control codes have no glyph; everything printable in Latin-1 has one.
    bool printable = (code >= 32 && code < 127) || code >= 160;
    std::string character(1, static_cast<char>(code));
    int width = printable ? text.measure(character) : 0;
    GreyImage image(std::max(width, 1), lineHeight);
    if (width) text.draw(image, 0, 0, character);
    if (code == kCaretCode && width) markCaretStroke(image, text.ascent());
    metrics.i32(0);
    metrics.i32(width);
    metrics.i32(0);
    offsets.u32(static_cast<uint32_t>(glyphs.size()));
    // A plus sign's upright falls between two columns at small sizes, and
    // both halves stay below the ink: it would read as a minus. Its
    // strongest row and column are inked wherever the sign touches them.
    int strongRow = -1, strongColumn = -1;
    if (code == '+' && width) {
      int bestRow = 0, bestColumn = 0;
      for (int y = 0; y < lineHeight; ++y) {
        int sum = 0;
        for (int x = 0; x < width; ++x) sum += image.at(x, y);
        if (sum > bestRow) bestRow = sum, strongRow = y;
      }
      for (int x = 0; x < width; ++x) {
        int sum = 0;
        for (int y = 0; y < lineHeight; ++y) sum += image.at(x, y);
        if (sum > bestColumn) bestColumn = sum, strongColumn = x;
      }
    }
    for (int y = 0; y < lineHeight; ++y) {
      for (int x = 0; x < width; ++x) {
        uint8_t coverage = image.at(x, y);
        const bool stroke = (y == strongRow || x == strongColumn) && coverage >= kShadeCoverage;
        glyphs.push_back(coverage >= kInkCoverage || stroke ? kInk : coverage >= kShadeCoverage ? kShade : 0);
      }
    }
  }
  ByteWriter out;
  out.bytes("FNT1", 4);
  out.u8(0);
  out.u8(static_cast<uint8_t>(lineHeight));
  out.i8(0);
  out.zeros(25);
  out.bytes(metrics.data());
  out.bytes(offsets.data());
  out.bytes(glyphs);
  if (out.size() != kFontHeaderSize + glyphs.size()) throw std::runtime_error("font header of the wrong size");
  return out.take();
}

struct FontSize {
  const char* name;
  int pixels;
};
const FontSize kFonts[] = {
    {"default.fnt", 12}, {"tiny.fnt", 9},      {"smalfont.fnt", 12}, {"medfont.fnt", 15}, {"bigfont.fnt", 19},
    {"Calli10R.fnt", 13}, {"Verd10B.fnt", 13}, {"Credits.fnt", 22},  {"HiScore.fnt", 17},
};

void addFonts(Kit&) {
  for (const FontSize& f : kFonts) addEntry(bitmapArchive(), f.name, fontEntry(f.pixels));
}
DATAKIT_STEP(140, addFonts);

}  // namespace
}  // namespace datakit

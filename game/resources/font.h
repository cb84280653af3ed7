// Bitmap fonts: ".fnt" entries of the bitmap archive. A font draws 8-bit
// glyphs into a 16-bit picture in colours of the game palette, measures
// texts, and draws a text into a box with word wrap, alignment, passages
// highlighted between braces and a caret.
//
// The entry is a 4,128-byte header (line height, vertical offset, the left
// bearing, glyph width and right bearing of each of the 256 character
// codes, and where each glyph starts) followed by the glyphs: glyph width
// x line height bytes each, 0 transparent, 255 the text colour, anything
// else the shade colour (palette entry 32). Entries are checked whole
// before a font is made of them (CheckFontEntry).
#pragma once

#include "game/resources/resource.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class Bitmap16Bit;
class TPalette16;

// Alignment flags of font::DrawText.
enum : int {
  kAlignCentre = 1,
  kAlignRight = 2,
  kAlignMiddle = 4,
  kAlignBottom = 8,
};

inline constexpr size_t kFontHeaderSize = 4128;
// The widest glyph and the largest bearing an entry may give.
inline constexpr int kMaxGlyphWidth = 255;
inline constexpr int kMaxBearing = 255;

// Whether the bytes are a font entry every operation can use: the header
// is whole, widths and bearings are in range, and every glyph lies inside
// the glyph data.
bool CheckFontEntry(std::span<const uint8_t> entry);

class font : public resource {
 public:
  font();
  ~font() override;
  // Copies the header and the glyphs; the palette starts empty. A header
  // and glyphs that fail the check make a font without glyphs.
  font(const char* name, const uint8_t* header, size_t glyphSize, const uint8_t* glyphs);

  void SetColors(const TPalette16& palette);
  const TPalette16& GetPalette() const { return *palette_; }
  int GetLineHeight() const { return lineHeight_; }
  int GetVerticalOffset() const { return verticalOffset_; }

  // The palette entry of a text colour: with bit 8 set the rest of the
  // number, else colour + 9 (+ 10 with emphasis for colours 1, 4 and 7).
  static int ColourIndex(int colour, bool emphasis = false);

  int CharWidth(int character) const;
  int StringWidth(const char* text) const;
  int TextWidth(const char* text) const;
  int MaxLineWidth(const char* text) const;
  int LongestWordWidth(const char* text) const;
  int LineCount(const char* text, int width) const;
  int WrappedWidth(const char* text, int width) const;

  void DrawChar(int character, Bitmap16Bit& picture, int x, int y, int entry) const;
  void DrawCaret(Bitmap16Bit& picture, int x, int y, int entry, int boxRight, bool emphasis) const;
  void DrawLine(const char* text, int length, Bitmap16Bit& picture, int x, int y, int colour, int boxX, int boxY,
                int boxWidth, int boxHeight, int caret) const;
  void DrawString(const char* text, Bitmap16Bit& picture, int x, int y, int colour) const;
  void DrawText(const char* text, Bitmap16Bit& picture, int x, int y, int width, int height, int colour,
                int alignment, int caret = -1) const;

  void RefreshColors(bool boosted) override;

  // Where a wrapped line ends: see the .cpp.
  struct LineBreak {
    int end = 0;         // one past the line's last character
    int next = 0;        // where the next line starts
    int width = 0;       // the width the line is aligned by
    int widthLeft = 0;   // the width left after the break search
    bool last = false;   // the text ends with this line
  };
  LineBreak WrapLine(const char* text, int start, int width, bool bearings, bool lastLineInBox) const;

 private:
  struct Metrics {
    int left = 0;
    int width = 0;
    int right = 0;
    uint32_t offset = 0;
  };
  const Metrics& Of(unsigned char c) const { return metrics_[c]; }
  int Advance(unsigned char c) const { return metrics_[c].left + metrics_[c].width + metrics_[c].right; }

  std::array<uint8_t, kFontHeaderSize> header_{};
  std::array<Metrics, 256> metrics_{};
  int lineHeight_ = 0;
  int verticalOffset_ = 0;
  std::unique_ptr<TPalette16> palette_;
  std::vector<uint8_t> glyphs_;
};

// The fonts every screen shares, loaded by the top-level loop and released
// at termination.
extern font* gTinyFont;
extern font* gSmallFont;
extern font* gMediumFont;
extern font* gBigFont;
extern font* gCalliFont;
void LoadSharedFonts();
void ReleaseSharedFonts();

namespace ResourceManager {
// A font entry of the bitmap archive in the colours of "game.pal";
// "default.fnt" stands in for a missing or damaged entry.
font* GetFont(const char* name);
}  // namespace ResourceManager

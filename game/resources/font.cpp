// Fonts: the entry check, measuring, wrapping, drawing, and the getter.
#include "game/resources/font.h"

#include "game/resources/bitmap16.h"
#include "game/resources/palette.h"
#include "game/resources/resource_manager.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <memory>

namespace {

// Checks, measures, wraps and draws bitmap fonts, and loads the ones the program shares.
// CheckFontEntry stands before both the cache loader and the constructor, and drawing relies on
// the glyph bounds it proves. WrapLine decides where a line ends; LineCount, WrappedWidth and
// DrawText walk a text by calling it again at the position it returned. DrawText hands each line
// to DrawLine, which places characters through DrawChar. Colours come from the font's own palette,
// set on loading and again by RefreshColors.
constexpr size_t kLineHeightAt = 5;
constexpr size_t kVerticalOffsetAt = 6;
constexpr size_t kMetricsAt = 32;
// Directly behind the metrics: 32 + 256 characters x 12 bytes = 3,104.
constexpr size_t kOffsetsAt = 3104;
constexpr int kShadeEntry = 32;
constexpr unsigned char kCaretCharacter = '_';

bool isBrace(unsigned char c) { return c == '{' || c == '}'; }

const unsigned char* bytesOf(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

}  // namespace

bool CheckFontEntry(std::span<const uint8_t> entry) {
  if (entry.size() < kFontHeaderSize) return false;
  size_t glyphSize = entry.size() - kFontHeaderSize;
  int lineHeight = entry[kLineHeightAt];
  ByteReader metrics(entry.subspan(kMetricsAt, kOffsetsAt - kMetricsAt));
  ByteReader offsets(entry.subspan(kOffsetsAt, kFontHeaderSize - kOffsetsAt));
  for (int c = 0; c < 256; ++c) {
    int left = metrics.i32(), width = metrics.i32(), right = metrics.i32();
    uint32_t offset = offsets.u32();
    // Compared without abs(), which cannot negate the smallest int.
    auto outside = [](int value, int low, int high) { return value < low || value > high; };
    if (outside(width, 0, kMaxGlyphWidth) || outside(left, -kMaxBearing, kMaxBearing) ||
        outside(right, -kMaxBearing, kMaxBearing)) {
      return false;
    }
    // A glyph is width x line height bytes without padding. The offset is tested first so the
    // subtraction cannot wrap: a 6 x 10 glyph at offset 50 of 100 needs 60 bytes, finds 50 and
    // fails the entry.
    size_t bytes = static_cast<size_t>(width) * lineHeight;
    if (offset > glyphSize || bytes > glyphSize - offset) return false;
  }
  return metrics.ok() && offsets.ok();
}

font::font() : resource("", kResourceFont), palette_(std::make_unique<TPalette16>()) {}

font::~font() = default;

// header must point to kFontHeaderSize bytes; glyphs is not touched when glyphSize is 0. The parts
// are joined into one entry so that the same check serves here and in buildFont.
font::font(const char* name, const uint8_t* header, size_t glyphSize, const uint8_t* glyphs)
    : resource(name, kResourceFont), palette_(std::make_unique<TPalette16>()) {
  std::vector<uint8_t> entry(header, header + kFontHeaderSize);
  if (glyphSize) entry.insert(entry.end(), glyphs, glyphs + glyphSize);
  // A damaged entry leaves the font without glyphs: nothing can be read
  // outside its data.
  if (!CheckFontEntry(entry)) return;
  std::copy(header, header + kFontHeaderSize, header_.begin());
  glyphs_.assign(entry.begin() + kFontHeaderSize, entry.end());
  lineHeight_ = header_[kLineHeightAt];
  // Read as a signed byte, so 254 means -2 and moves lines up; DrawLine adds it to y.
  verticalOffset_ = static_cast<int8_t>(header_[kVerticalOffsetAt]);
  ByteReader metrics(std::span<const uint8_t>(header_).subspan(kMetricsAt));
  for (Metrics& m : metrics_) {
    m.left = metrics.i32();
    m.width = metrics.i32();
    m.right = metrics.i32();
  }
  ByteReader offsets(std::span<const uint8_t>(header_).subspan(kOffsetsAt));
  // The offsets form a table of their own behind all the metrics, hence the second pass over the
  // same array.
  for (Metrics& m : metrics_) m.offset = offsets.u32();
}

void font::SetColors(const TPalette16& palette) { palette_->FromColors(palette.GetColors()); }

// Bit 256 marks a palette entry given directly: 256 + 40 gives 40. Other colours are moved up by
// 9, and emphasis adds one more for 1, 4 and 7 only, so 1 gives 10, or 11 with emphasis.
int font::ColourIndex(int colour, bool emphasis) {
  if (colour & 256) return colour & ~256;
  if (emphasis && (colour == 1 || colour == 4 || colour == 7)) return colour + 10;
  return colour + 9;
}

// The cast maps a negative char to its byte: -28 becomes 228.
int font::CharWidth(int character) const { return Advance(static_cast<unsigned char>(character)); }

// Counts every byte, braces and newlines included, unlike TextWidth, which leaves both out.
int font::StringWidth(const char* text) const {
  int width = 0;
  for (const unsigned char* c = bytesOf(text); c && *c; ++c) width += Advance(*c);
  return width;
}

int font::TextWidth(const char* text) const {
  int width = 0;
  for (const unsigned char* c = bytesOf(text); c && *c; ++c) {
    if (!isBrace(*c) && *c != '\n') width += Advance(*c);
  }
  return width;
}

int font::MaxLineWidth(const char* text) const {
  int widest = 0, line = 0;
  for (const unsigned char* c = bytesOf(text); c && *c; ++c) {
    if (*c == '\n') {
      line = 0;
    } else if (!isBrace(*c)) {
      line += Advance(*c);
    }
    // Updated at each character, so a last line without a newline behind it counts too.
    widest = std::max(widest, line);
  }
  return widest;
}

int font::LongestWordWidth(const char* text) const {
  int widest = 0, word = 0;
  for (const unsigned char* c = bytesOf(text); c && *c; ++c) {
    if (*c == ' ' || *c == '\n') {
      word = 0;
    } else if (!isBrace(*c)) {
      word += Advance(*c);
    }
    widest = std::max(widest, word);
  }
  return widest;
}

// One line of the wrap: characters are measured from the start (braces
// passed over) until one makes the width exceed the box or a newline or
// the end comes. When the width exceeds the box, a walk back from the last
// measured character looks for a space to break at; a word with no space
// is cut at the first character that does not fit, and on the last line
// that fits in the box the text is cut at the rightmost character that
// still fits. The character at a break is drawn on no line.
font::LineBreak font::WrapLine(const char* text, int start, int width, bool bearings, bool lastLineInBox) const {
  const unsigned char* t = bytesOf(text);
  int m = start;
  while (isBrace(t[m])) ++m;
  int measured = 0;
  // A first glyph reaching left of the pen needs that much more room: a left of -2 adds 2.
  if (bearings && t[m] && Of(t[m]).left < 0) measured = -Of(t[m]).left;
  int i = m, last = -1;
  while (t[i] && t[i] != '\n') {
    if (isBrace(t[i])) {
      ++i;
      continue;
    }
    measured += Advance(t[i]);
    // last ends on the character that overflowed the box, if one did, and that is where the walk
    // back begins.
    last = i++;
    if (measured > width) break;
  }
  int overhang = 0;
  // The last glyph may also stick out to the right, and this alone can push a line past the box.
  // It is taken off again before the walk back, which works in advances.
  if (bearings && last >= 0 && Of(t[last]).right < 0) overhang = -Of(t[last]).right;
  measured += overhang;

  LineBreak out;
  if (measured <= width) {
    out.end = i;
    out.width = out.widthLeft = measured;
    out.last = t[i] == 0;
    // At a newline this steps over it. At the end of the text it points behind the NUL, so callers
    // must test last before looking at text[next].
    out.next = i + 1;
    return out;
  }
  measured -= overhang;
  int left = measured, cut = -1, stop = -1;
  bool atSpace = false;
  // left is the width of the text before j. With every advance 10 and a box of 35, "ab cd"
  // overflows at 'c' with 40; taking 'c' off leaves 30, and the space is found at index 2. The
  // line ends there with width 20 once the space is taken off, and the next starts at 3. On the
  // last line in the box the walk stops at 'c' instead, with width 30.
  for (int j = last; j >= start; --j) {
    if (t[j] == ' ') {
      stop = j;
      atSpace = true;
      break;
    }
    if (isBrace(t[j])) continue;
    left -= Advance(t[j]);
    if (left < width && cut < 0) cut = j;
    if (lastLineInBox && left < width) {
      stop = j;
      break;
    }
  }
  if (stop > start) {
    if (atSpace) left -= Advance(' ');
    out.end = stop;
    out.width = left;
  } else {
    out.end = cut >= 0 ? cut : last;
    out.width = measured;
  }
  out.widthLeft = left;
  out.next = out.end + 1;
  return out;
}

int font::LineCount(const char* text, int width) const {
  if (!text || !*text) return 0;
  int lines = 0;
  for (int position = 0;;) {
    LineBreak line = WrapLine(text, position, width, false, false);
    ++lines;
    // The end is also tested at the next position, so a closing newline adds no line: "a\n" counts
    // as 1.
    if (line.last || !text[line.next]) return lines;
    position = line.next;
  }
}

int font::WrappedWidth(const char* text, int width) const {
  if (!text || !*text) return 0;
  int widest = 0;
  for (int position = 0;;) {
    // Wraps with the same arguments as LineCount, so both see the same breaks.
    LineBreak line = WrapLine(text, position, width, false, false);
    widest = std::max(widest, line.widthLeft);
    if (line.last || !text[line.next]) return widest;
    position = line.next;
  }
}

void font::DrawChar(int character, Bitmap16Bit& picture, int x, int y, int entry) const {
  // glyphs_ is empty for a font whose entry was refused, and then nothing is drawn.
  if (character < 0 || character > 255 || glyphs_.empty()) return;
  const Metrics& m = Of(static_cast<unsigned char>(character));
  const uint16_t* colors = palette_->GetColors();
  uint16_t ink = colors[entry & 0xFF], shade = colors[kShadeEntry];
  int left = x + m.left;
  for (int row = 0; row < lineHeight_; ++row) {
    int py = y + row;
    if (py < 0 || py >= picture.GetHeight()) continue;
    const uint8_t* glyph = glyphs_.data() + m.offset + static_cast<size_t>(row) * m.width;
    uint16_t* out = picture.GetPixelAddress(0, py);
    for (int col = 0; col < m.width; ++col) {
      int px = left + col;
      // Clipped pixel by pixel, so a character may hang over any edge of the picture. Glyph byte 0
      // leaves the picture as it is, 255 takes the ink, and other values take the shade.
      if (!glyph[col] || px < 0 || px >= picture.GetWidth()) continue;
      out[px] = glyph[col] == 255 ? ink : shade;
    }
  }
}

void font::DrawCaret(Bitmap16Bit& picture, int x, int y, int entry, int /*boxRight*/, bool emphasis) const {
  DrawChar(kCaretCharacter, picture, x, y, entry + (emphasis ? 1 : 0));
}

void font::DrawLine(const char* text, int length, Bitmap16Bit& picture, int x, int y, int colour, int boxX, int boxY,
                    int boxWidth, int boxHeight, int caret) const {
  const unsigned char* t = bytesOf(text);
  int lineY = y + verticalOffset_;
  if (length > 0 && Of(t[0]).left < 0) x -= Of(t[0]).left;
  // A line that does not fit the box's height entirely is left out, not cut.
  if (lineY < boxY || lineY + lineHeight_ > boxY + boxHeight) return;
  int entry = ColourIndex(colour);
  // Starts afresh on each call, so an opening brace works only to the end of its own line.
  bool highlighted = false;
  int pen = x, i = 0;
  // Passes over characters that begin left of the box while still moving the pen and following the
  // braces, so the first one drawn has the right place and highlight.
  for (; i < length; ++i) {
    if (isBrace(t[i])) {
      highlighted = t[i] == '{';
      continue;
    }
    if (pen + Of(t[i]).left >= boxX) break;
    pen += Advance(t[i]);
  }
  // Nothing is left to draw, as with an empty line, so a wanted caret goes where the pen stopped.
  if (i >= length && caret != -1) {
    DrawCaret(picture, pen, lineY, entry, boxX + boxWidth, false);
    return;
  }
  for (; i < length; ++i) {
    if (isBrace(t[i])) {
      highlighted = t[i] == '{';
      continue;
    }
    // A character that would cross the right edge ends the line; none is drawn in part.
    if (pen + Advance(t[i]) > boxX + boxWidth) break;
    DrawChar(t[i], picture, pen, lineY, entry + (highlighted ? 1 : 0));
    if (i == caret) DrawCaret(picture, pen, lineY, entry, boxX + boxWidth, false);
    pen += Advance(t[i]);
  }
  // Covers a caret behind the last character drawn: for "ab" with caret 2, i is 2 here.
  if (caret == i) DrawCaret(picture, pen, lineY, entry, boxX + boxWidth, highlighted);
}

void font::DrawString(const char* text, Bitmap16Bit& picture, int x, int y, int colour) const {
  if (!text) return;
  // The whole picture serves as the box and the text stays one line, with no wrapping.
  DrawLine(text, static_cast<int>(std::char_traits<char>::length(text)), picture, x, y, colour, 0, 0,
           picture.GetWidth(), picture.GetHeight(), -1);
}

void font::DrawText(const char* text, Bitmap16Bit& picture, int x, int y, int width, int height, int colour,
                    int alignment, int caret) const {
  if (!text) return;
  if (!*text) {
    if (caret != -1) DrawCaret(picture, x, y, ColourIndex(colour), x + width, false);
    return;
  }
  int offset = 0;
  if (alignment & (kAlignMiddle | kAlignBottom)) {
    int textHeight = LineCount(text, width) * lineHeight_;
    if (alignment & kAlignMiddle) {
      // Three lines of 10 in a box of 50 start at 10 when centred and at 20 at the bottom. Text
      // too tall for a box under two lines high has its first line centred instead: height 16
      // gives (16 - 10) / 2 = 3.
      if (textHeight < height) {
        offset = (height - textHeight) / 2;
      } else if (height < 2 * lineHeight_) {
        offset = (height - lineHeight_) / 2;
      }
    }
    if ((alignment & kAlignBottom) && textHeight < height) offset = height - textHeight;
  }
  int horizontal = alignment & ~(kAlignMiddle | kAlignBottom);
  // The test for offset 0 lets the first line be tried even in a box lower than one line; DrawLine
  // still makes its own height test.
  for (int position = 0; offset + lineHeight_ <= height || offset == 0;) {
    // The last argument is true when no further line fits below. With height 25 and lines of 10 it
    // is false at offset 0 (20) and true at offset 10 (30), so the second line is filled as far as
    // possible.
    LineBreak line = WrapLine(text, position, width, true, offset + 2 * lineHeight_ > height);
    int shift = horizontal == kAlignCentre ? (width - line.width) / 2 : horizontal == kAlignRight ? width - line.width : 0;
    DrawLine(text + position, line.end - position, picture, x + shift, y + offset, colour, x, y, width, height, caret);
    offset += lineHeight_;
    if (line.last || !text[line.next]) break;
    position = line.next;
    // A font without height would never fill the box.
    if (lineHeight_ <= 0) break;
  }
}

void font::RefreshColors(bool) {
  // This palette is owned and deleted here, unlike the one in GetFont, which goes back through
  // Release.
  std::unique_ptr<TPalette16> palette(ResourceManager::GetPalette("game.pal", true));
  if (palette) SetColors(*palette);
}

font* gTinyFont = nullptr;
font* gSmallFont = nullptr;
font* gMediumFont = nullptr;
font* gBigFont = nullptr;
font* gCalliFont = nullptr;

namespace {
struct SharedFont {
  font** slot;
  const char* name;
};
// Pairs each global with its entry name, so loading and releasing run over the same list.
const SharedFont kSharedFonts[] = {{&gTinyFont, "tiny.fnt"},
                                   {&gSmallFont, "smalfont.fnt"},
                                   {&gMediumFont, "medfont.fnt"},
                                   {&gBigFont, "bigfont.fnt"},
                                   {&gCalliFont, "Calli10R.fnt"}};
}  // namespace

void LoadSharedFonts() {
  for (const SharedFont& shared : kSharedFonts) {
    // Slots already filled are left alone, so calling again fetches only fonts that are still
    // null, including ones that failed before.
    if (!*shared.slot) *shared.slot = ResourceManager::GetFont(shared.name);
  }
}

// Each slot is set to null after its release, so LoadSharedFonts can fill it again.
void ReleaseSharedFonts() {
  for (const SharedFont& shared : kSharedFonts) {
    ResourceManager::Release(*shared.slot);
    *shared.slot = nullptr;
  }
}

namespace {

resource* buildFont(const char* cacheName, const std::vector<uint8_t>& bytes, void*) {
  // The constructor cannot report a bad entry, so it is refused here. The check also proves the
  // entry is at least as long as the header, which the subtraction below needs.
  if (!CheckFontEntry(bytes)) return nullptr;
  return new font(cacheName, bytes.data(), bytes.size() - kFontHeaderSize, bytes.data() + kFontHeaderSize);
}

}  // namespace

namespace ResourceManager {

font* GetFont(const char* name) {
  if (!name) return nullptr;
  constexpr const char* kGetter = "GetFont";
  resource* found = nullptr;
  switch (FindForGetter(name, kGetter, kResourceFont, IsKind<font>, found)) {
    case CacheLookup::Hit: return static_cast<font*>(found);
    case CacheLookup::WrongKind: return nullptr;
    case CacheLookup::Miss: break;
  }
  auto* made = static_cast<font*>(
      LoadEntry(gBitmapArchive, kBitmapArchiveName, name, "default.fnt", kGetter, kResourceFont, buildFont));
  // A failed load is not added to the cache, so the next request tries again.
  if (!made) return nullptr;
  Add(made);
  // The font has a palette of its own, so the shared one is given back at once. Without a palette
  // the font is still returned, with its colours as constructed.
  if (TPalette16* palette = GetPalette("game.pal")) {
    made->SetColors(*palette);
    Release(palette);
  }
  return made;
}

}  // namespace ResourceManager

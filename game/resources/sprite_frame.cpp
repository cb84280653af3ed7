// Sprite frames: the data check, clipping, the run decoders of the four
// kinds, the pixel operations of each drawing routine, and compression.
#include "game/resources/sprite_frame.h"

#include "game/resources/bitmap16.h"
#include "game/resources/palette.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

// Keeps a palette-indexed picture, raw or as runs, and draws clipped parts of it into 16-bit pixel
// buffers. SetData admits only data whose rows CheckFrameData found complete, and the decoders
// rely on that for their offsets. The drawing routines pick a pixel operation to suit the frame's
// kind, sometimes through a sibling routine, and hand it to Blit, which clips, has DecodeRow
// replay each row's runs and applies the operation. The two masks are shared by all frames and
// must match the pixel layout before anything is darkened or blended. Trim and Compress rewrite
// raw frames in place, and Trim has to come first because it leaves run-coded frames alone.
uint16_t gHalfMask = 0x7BEF;
// The starting values of both masks fit 5-6-5 pixels; SetPixelFormat replaces them.
uint16_t gQuarterMask = 0x39E7;

namespace {

// Negative, so it cannot collide with a code read from the data: 0 to 254 in kind 1, 0 to 6 in the
// other run kinds.
constexpr int kLiteral = -1;
constexpr int kSegmentWidth = 32;
constexpr uint8_t kLongLiteralCode = 255;
constexpr int kShortLiteralCode = 7;

// Entry index of the offset table at the start of a frame's data: 32-bit
// offsets in kind 1, 16-bit ones in kinds 2 and 3 (0 past the data's end).
size_t tableOffset(std::span<const uint8_t> data, size_t index, int kind) {
  ByteReader table(data);
  if (kind == 1) return table.skip(index * 4) ? table.u32() : 0;
  return table.skip(index * 2) ? table.u16() : 0;
}

// Literal indices at and below these are special codes in each kind.
int highestCode(int kind) { return kind == 1 ? 9 : kind == 2 ? 4 : 5; }

// The mask clears the bits that the shift pushes from one channel into the next. In 5-6-5, white
// 0xFFFF shifts to 0x7FFF and is masked to 0x7BEF.
uint16_t half(uint16_t p) { return static_cast<uint16_t>((p >> 1) & gHalfMask); }
// Both parts are rounded down per channel, so their sum cannot carry into the next one: white
// gives 0x7BEF + 0x39E7 = 0xB5D6.
uint16_t threeQuarters(uint16_t p) { return static_cast<uint16_t>(half(p) + ((p >> 2) & gQuarterMask)); }
uint16_t blend(uint16_t colour, uint16_t p) { return static_cast<uint16_t>(half(colour) + half(p)); }

// Walks the runs of one row from its first byte; each run is handed to
// visit(code or kLiteral, length, literal bytes). Returns false (and stops)
// when a run or its literals would pass the end of the data, or when visit
// asks to stop by returning false.
template <typename Visit>
bool walkRuns(int kind, const uint8_t* at, const uint8_t* end, const Visit& visit) {
  // Kind 1 has two header bytes, the code and the length less one; the other run kinds pack a
  // 3-bit code and a 5-bit length less one into one byte. 0xE3 has 7 in its top bits, so it
  // announces 3 + 1 = 4 literal bytes.
  for (;;) {
    int code, length;
    if (kind == 1) {
      if (end - at < 2) return false;
      code = at[0] == kLongLiteralCode ? kLiteral : at[0];
      length = at[1] + 1;
      at += 2;
    } else {
      if (end - at < 1) return false;
      code = at[0] >> 5 == kShortLiteralCode ? kLiteral : at[0] >> 5;
      length = (at[0] & 31) + 1;
      at += 1;
    }
    const uint8_t* literals = nullptr;
    if (code == kLiteral) {
      if (end - at < length) return false;
      literals = at;
      at += length;
    }
    // Runs carry no end mark, so the walk goes on until the visitor has enough pixels or the data
    // runs out.
    if (!visit(code, length, literals)) return true;
  }
}

// Whether the runs starting at offset cover exactly (kind 3 segments) or
// at least (other kinds) width pixels inside the data.
bool runsCover(int kind, std::span<const uint8_t> data, size_t offset, int width, bool exact) {
  // An offset equal to the size passes here and fails at the first run; a larger one must be
  // refused before it is added to the data pointer.
  if (offset > data.size()) return false;
  int covered = 0;
  bool complete = false;
  walkRuns(kind, data.data() + offset, data.data() + data.size(), [&](int, int length, const uint8_t*) {
    covered += length;
    complete = covered >= width;
    return !complete;
  });
  // Segment runs must end on the border: lengths 20 and 12 pass, 20 and 20 do not. DecodeRow clips
  // runs only to the wanted columns, so an overrun would draw into the next segment.
  return complete && (!exact || covered == width);
}

struct Geometry {
  int fullWidth, fullHeight, left, top, storedWidth, storedHeight;
};

// Cuts the source rectangle against the buffer, then against the stored part of the frame. Source
// coordinates stay in stored order, so with mirror or flip the destination runs the other way and
// each cut moves the opposite corner. A cut can only lower w or h, so one test at the end is
// enough even if they went negative on the way.
bool clipTo(const Geometry& g, int sx, int sy, int w, int h, int dx, int dy, int dw, int dh, bool mirror, bool flip,
            CSpriteFrame::Window& out) {
  // In a picture 100 wide, a mirrored request for sx 10 and w 20 means columns 70 to 89, with
  // column 70 drawn rightmost.
  if (mirror) sx = g.fullWidth - sx - w;
  if (flip) sy = g.fullHeight - sy - h;
  // Pixels lost on the buffer's left are the first source columns in plain drawing but the last
  // ones when mirrored. With sx 70, w 20 and dx -5, plain drawing keeps columns 75 to 89 and
  // mirrored drawing 70 to 84.
  if (dx < 0) {
    if (!mirror) sx -= dx;
    w += dx;
    dx = 0;
  }
  if (dy < 0) {
    if (!flip) sy -= dy;
    h += dy;
    dy = 0;
  }
  if (dx + w > dw) {
    if (mirror) sx += dx + w - dw;
    w = dw - dx;
  }
  if (dy + h > dh) {
    if (flip) sy += dy + h - dh;
    h = dh - dy;
  }
  // Margins hold no pixels. Skipping the left one moves a plain destination right; a mirrored one
  // loses its right end instead and dx stays.
  if (sx < g.left) {
    if (!mirror) dx += g.left - sx;
    w -= g.left - sx;
    sx = g.left;
  }
  if (sy < g.top) {
    if (!flip) dy += g.top - sy;
    h -= g.top - sy;
    sy = g.top;
  }
  if (sx + w > g.left + g.storedWidth) {
    if (mirror) dx += sx + w - (g.left + g.storedWidth);
    w = g.left + g.storedWidth - sx;
  }
  if (sy + h > g.top + g.storedHeight) {
    if (flip) dy += sy + h - (g.top + g.storedHeight);
    h = g.top + g.storedHeight - sy;
  }
  if (w <= 0 || h <= 0) return false;
  out = {sx - g.left, sy - g.top, w, h, dx, dy};
  return true;
}

// ---- pixel operations: what each routine does to a destination pixel ----

// Literals in palette colours; special codes in palette colours too unless
// they are skipped.
struct PaletteColours {
  const uint16_t* colors;
  bool skipSpecials;
  // Blit asks this once per run, so a refused run costs no work per pixel.
  bool touches(int) const { return !skipSpecials; }
  void literal(uint16_t& d, uint8_t i) const { d = colors[i]; }
  void special(uint16_t& d, int code) const { d = colors[code & 0xFF]; }
};

// Literals in palette colours (or blended), shadows darken, the outline
// codes take the outline colour.
struct Shadowed {
  const uint16_t* colors;
  uint16_t outline;
  bool translucent;
  // Has to list each code that special changes, because Blit drops the others. An outline of 0
  // means none, so the colour value 0 cannot serve as an outline.
  bool touches(int code) const { return code == 1 || code == 4 || code == 6 || code == 7 || (outline && code == 5); }
  void literal(uint16_t& d, uint8_t i) const { d = translucent ? blend(colors[i], d) : colors[i]; }
  void special(uint16_t& d, int code) const {
    // The outline wins over the shade for codes 6 and 7; without one, 6 darkens like 4 and 7 like
    // 1.
    if (outline && (code == 5 || code == 6 || code == 7)) {
      d = outline;
    } else if (code == 1 || code == 7) {
      d = threeQuarters(d);
    } else if (code == 4 || code == 6) {
      d = half(d);
    }
  }
};

// Literals in palette colours (or blended); only the outline code is drawn.
struct Outlined {
  const uint16_t* colors;
  uint16_t outline;
  bool translucent;
  bool touches(int code) const { return outline && code == kCodeOutline; }
  void literal(uint16_t& d, uint8_t i) const { d = translucent ? blend(colors[i], d) : colors[i]; }
  void special(uint16_t& d, int) const { d = translucent ? blend(outline, d) : outline; }
};

// Literals in palette colours (or blended); special codes left alone.
struct LiteralsOnly {
  const uint16_t* colors;
  bool translucent;
  bool touches(int) const { return false; }
  void literal(uint16_t& d, uint8_t i) const { d = translucent ? blend(colors[i], d) : colors[i]; }
  void special(uint16_t&, int) const {}
};

// Only the shadow codes: literals leave the destination alone. With the
// flipped codes, 2 and 3 are shadows too.
struct ShadowOnly {
  bool flippedCodes;
  bool touches(int code) const {
    return code == 1 || code == 4 || (flippedCodes && (code == 2 || code == 3));
  }
  void literal(uint16_t&, uint8_t) const {}
  void special(uint16_t& d, int code) const { d = (code == 1 || code == 2) ? threeQuarters(d) : half(d); }
};
// Lets Blit pass over literal runs whole when the operation does nothing with them.
template <typename Pixel>
constexpr bool kDrawsLiterals = !std::is_same_v<Pixel, ShadowOnly>;

}  // namespace

// Decides whether each stored row can be decoded from the data. Raw frames need a byte per pixel;
// run kinds need a full offset table and, at each offset, enough runs to fill the row or segment.
// A frame with a zero side passes without data, as there is nothing to decode.
bool CheckFrameData(int kind, std::span<const uint8_t> data, int storedWidth, int storedHeight) {
  if (kind < 0 || kind > 3 || storedWidth < 0 || storedHeight < 0) return false;
  if (storedWidth > CSpriteFrame::kMaxSide || storedHeight > CSpriteFrame::kMaxSide) return false;
  if (storedWidth == 0 || storedHeight == 0) return true;
  size_t rows = static_cast<size_t>(storedHeight);
  switch (kind) {
    case 0: return data.size() >= rows * static_cast<size_t>(storedWidth);
    case 1:
    case 2: {
      ByteReader offsets(data);
      for (size_t r = 0; r < rows; ++r) {
        const size_t offset = kind == 1 ? offsets.u32() : offsets.u16();
        if (!offsets.ok() || !runsCover(kind, data, offset, storedWidth, false)) return false;
      }
      return true;
    }
    default: {
      // Table entries are found as row times segments per row, which needs whole segments: a width
      // of 96 gives 3 entries per row.
      if (storedWidth % kSegmentWidth != 0) return false;
      size_t segments = rows * static_cast<size_t>(storedWidth / kSegmentWidth);
      ByteReader offsets(data);
      for (size_t s = 0; s < segments; ++s) {
        const size_t offset = offsets.u16();
        if (!offsets.ok() || !runsCover(3, data, offset, kSegmentWidth, true)) return false;
      }
      return true;
    }
  }
}

CSpriteFrame::CSpriteFrame() : resource(nullptr, kResourceSprite) {}

CSpriteFrame::CSpriteFrame(const char* name, int fullWidth, int fullHeight, const uint8_t* data, int dataSize,
                           int kind, int storedWidth, int storedHeight, int left, int top)
    : resource(name, kResourceSprite),
      kind_(kind),
      fullWidth_(fullWidth),
      fullHeight_(fullHeight),
      storedWidth_(storedWidth),
      storedHeight_(storedHeight),
      left_(left),
      top_(top),
      rowWidth_(storedWidth) {
  // Must be set before SetData, which falls back on it when dataSize is 0.
  imageSize_ = storedWidth * storedHeight;
  SetData(data, dataSize);
}

CSpriteFrame::CSpriteFrame(const char* name, int width, int height, const uint8_t* data, int dataSize, int kind)
    : CSpriteFrame(name, width, height, data, dataSize, kind, width, height, 0, 0) {}

CSpriteFrame::CSpriteFrame(const char* name, int /*flag*/) : resource(name, kResourceSprite) {}

// Checks the data against the kind and stored size already set, then copies it, so the caller
// keeps its own buffer. A dataSize of 0 stands for one byte per stored pixel. A refused frame
// keeps its full size and margins but draws nothing.
void CSpriteFrame::SetData(const uint8_t* data, int dataSize) {
  int bytes = dataSize ? dataSize : imageSize_;
  // Null data passes only with a count of 0. The max keeps a negative count from becoming a huge
  // span size.
  valid_ = bytes >= 0 && (bytes == 0 || data) &&
           CheckFrameData(kind_, std::span<const uint8_t>(data, data ? size_t(std::max(bytes, 0)) : 0),
                          storedWidth_, storedHeight_);
  if (!valid_) {
    // Nothing of a damaged frame is kept, so no routine can read it, and
    // its kind is one the routines know.
    storedWidth_ = storedHeight_ = imageSize_ = rowWidth_ = dataSize_ = kind_ = 0;
    data_.clear();
    return;
  }
  data_.assign(data, data + bytes);
  dataSize_ = bytes;
}

// Uses only the number of bits in each mask and takes red to be on top, then green, then blue,
// without gaps. 5-6-5 gives 15 << 11 | 31 << 5 | 15 = 0x7BEF for the half mask; 5-5-5 gives
// 0x3DEF.
void CSpriteFrame::SetPixelFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  int r = std::popcount(redMask & 0xFFFF), g = std::popcount(greenMask & 0xFFFF), b = std::popcount(blueMask & 0xFFFF);
  auto part = [](int bits, int divisor) { return ((1u << bits) - 1) / divisor; };
  gHalfMask = static_cast<uint16_t>(part(r, 2) << (g + b) | part(g, 2) << b | part(b, 2));
  gQuarterMask = static_cast<uint16_t>(part(r, 4) << (g + b) | part(g, 4) << b | part(b, 4));
}

void CSpriteFrame::Free() {
  dataSize_ = imageSize_ = kind_ = fullWidth_ = fullHeight_ = storedWidth_ = storedHeight_ = 0;
  left_ = top_ = rowWidth_ = 0;
  data_.clear();
  // Clearing alone keeps the capacity, so the memory is asked back here.
  data_.shrink_to_fit();
}

// Replays one stored row and calls visit for each stretch of a run inside the wanted columns.
// Positions given to visit count from column, and literals point at the first visible pixel, or
// are null for a code. Offsets are not checked against the data here, so the layout must be the
// frame's own and the row and columns must lie in the stored part.
template <typename Visit>
void CSpriteFrame::DecodeRow(int layout, int row, int column, int span, const Visit& visit) const {
  const uint8_t* data = data_.data();
  const uint8_t* end = data + data_.size();
  int stop = column + span;
  // Hands the visible part of the run [start, start + length) on.
  auto clipRun = [&](int start, int code, int length, const uint8_t* literals) {
    // With column 10 and span 5, a literal run over 8 to 15 is passed on as position 0, length 5,
    // its literals advanced by 2.
    int from = std::max(start, column), to = std::min(start + length, stop);
    if (from < to) visit(from - column, to - from, code, literals ? literals + (from - start) : nullptr);
  };
  if (layout == 0) {
    visit(0, span, kLiteral, data + static_cast<size_t>(row) * rowWidth_ + column);
    return;
  }
  if (layout == 1 || layout == 2) {
    // The table knows only where rows start, so the walk begins at the row's first run even when
    // the wanted columns lie far to the right.
    size_t offset = tableOffset(data_, static_cast<size_t>(row), layout);
    int position = 0;
    walkRuns(layout, data + offset, end, [&](int code, int length, const uint8_t* literals) {
      clipRun(position, code, length, literals);
      position += length;
      return position < stop;
    });
    return;
  }
  // Kind 3: each 32-pixel segment has its own offset, so decoding starts at
  // the segment that holds the first visible column.
  int segments = storedWidth_ / kSegmentWidth;
  // Column 40 with span 30 stops at 70, so segments 1 and 2 are decoded.
  for (int segment = column / kSegmentWidth; segment * kSegmentWidth < stop; ++segment) {
    size_t offset = tableOffset(data_, static_cast<size_t>(row) * segments + segment, 3);
    int position = segment * kSegmentWidth;
    walkRuns(3, data + offset, end, [&](int code, int length, const uint8_t* literals) {
      clipRun(position, code, length, literals);
      position += length;
      return position < (segment + 1) * kSegmentWidth;
    });
  }
}

bool CSpriteFrame::Clip(int sx, int sy, int width, int height, int dx, int dy, int dw, int dh, bool mirror, bool flip,
                        Window& window) const {
  Geometry g{fullWidth_, fullHeight_, left_, top_, storedWidth_, storedHeight_};
  return clipTo(g, sx, sy, width, height, dx, dy, dw, dh, mirror, flip, window);
}

// Draws the clipped window one stored row at a time. A step of 2 or 4 keeps one column and one row
// out of that many, and the source rectangle then counts in reduced pixels.
template <typename Pixel>
void CSpriteFrame::Blit(int layout, int sx, int sy, int width, int height, uint16_t* destination, int dx, int dy,
                        int dw, int dh, int pitch, bool mirror, bool flip, int step, const Pixel& pixel) const {
  if (!destination || data_.empty() || storedWidth_ <= 0 || storedHeight_ <= 0) return;
  // A frame is read only with its own layout, or a layout that the check
  // of its own data also covers.
  if (layout != kind_) return;
  // Rounds up, so reduced pixel n stands for full column n * step and none falls before the
  // margin. With left_ 5, stored width 10 and step 2, left is 3 and the reduced width 8 - 3 = 5:
  // full columns 6, 8, 10, 12 and 14.
  auto reduced = [step](int n) { return (n + step - 1) / step; };
  int left = reduced(left_), top = reduced(top_);
  Geometry g{reduced(fullWidth_), reduced(fullHeight_), left, top, reduced(left_ + storedWidth_) - left,
             reduced(top_ + storedHeight_) - top};
  Window w;
  if (!clipTo(g, sx, sy, width, height, dx, dy, dw, dh, mirror, flip, w)) return;
  // Back to stored columns: in that example window column 0 becomes (0 + 3) * 2 - 5 = 1.
  int column = (w.column + left) * step - left_;
  int firstRow = (w.row + top) * step - top_;
  // Ends on the last sampled column, since a whole further step could pass the stored width: 5
  // pixels at step 2 span 9 columns.
  int span = (w.width - 1) * step + 1;
  for (int k = 0; k < w.height; ++k) {
    int destinationRow = flip ? w.dy + w.height - 1 - k : w.dy + k;
    // The pitch counts bytes, so the row offset is added before going back to 16-bit pixels.
    uint16_t* out = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(destination) +
                                                static_cast<ptrdiff_t>(destinationRow) * pitch);
    DecodeRow(layout, firstRow + k * step, column, span, [&](int at, int count, int code, const uint8_t* literals) {
      if (code == kLiteral ? !kDrawsLiterals<Pixel> : !pixel.touches(code)) return;
      if (step == 1) {
        // Every stored pixel is drawn: the run is one span of the row.
        if (!mirror) {
          uint16_t* d = out + w.dx + at;
          if (code == kLiteral) {
            for (int j = 0; j < count; ++j) pixel.literal(d[j], literals[j]);
          } else {
            for (int j = 0; j < count; ++j) pixel.special(d[j], code);
          }
        } else {
          // The window's first stored column lands on its right edge and the run continues
          // leftwards.
          uint16_t* d = out + w.dx + w.width - 1 - at;
          if (code == kLiteral) {
            for (int j = 0; j < count; ++j) pixel.literal(*(d - j), literals[j]);
          } else {
            for (int j = 0; j < count; ++j) pixel.special(*(d - j), code);
          }
        }
        return;
      }
      // The first stored pixel of the run that falls on the step.
      int first = (at + step - 1) / step * step;
      // With step 4, a run of 6 pixels at 5 starts at 8: destination pixel 2 takes literal 8 - 5 =
      // 3, and 12 is already outside the run.
      for (int j = first; j < at + count; j += step) {
        int index = j / step;
        uint16_t& d = out[mirror ? w.dx + w.width - 1 - index : w.dx + index];
        if (code == kLiteral) {
          pixel.literal(d, literals[j - at]);
        } else {
          pixel.special(d, code);
        }
      }
    });
  }
}

#define FRAME_ARGS sx, sy, width, height, destination, dx, dy, dw, dh, pitch
#define SPRITE_FRAME_DRAW_PARAMS                                                                            \
  int sx, int sy, int width, int height, uint16_t *destination, int dx, int dy, int dw, int dh, int pitch, \
      const TPalette16 &palette

// Only kind 1 heeds skipSpecials. The routines pass kinds on to each other, and each kind ends in
// a Blit of its own: kind 1 here, kinds 0 and 2 in DrawFlipped, kind 3 in DrawOutlined.
// Redirecting one of those cases can make the calls circle.
void CSpriteFrame::Draw(SPRITE_FRAME_DRAW_PARAMS, bool mirror, bool skipSpecials) const {
  switch (kind_) {
    case 1: Blit(1, FRAME_ARGS, mirror, false, 1, PaletteColours{palette.GetColors(), skipSpecials}); break;
    case 3: DrawOutlined(FRAME_ARGS, palette, mirror, 0); break;
    default: DrawFlipped(FRAME_ARGS, palette, mirror, false); break;
  }
}

void CSpriteFrame::DrawShadowed(SPRITE_FRAME_DRAW_PARAMS, bool mirror, uint16_t outline, bool translucent) const {
  if (kind_ == 1) {
    Blit(1, FRAME_ARGS, mirror, false, 1, Shadowed{palette.GetColors(), outline, translucent});
  } else if (translucent) {
    // Only kind-1 frames can be read as kind 1; the others get the
    // translucent drawing of their own kind.
    DrawTranslucentIf(FRAME_ARGS, palette, mirror, true);
  } else if (kind_ == 3) {
    DrawOutlined(FRAME_ARGS, palette, mirror, outline);
  } else {
    DrawFlipped(FRAME_ARGS, palette, mirror, false);
  }
}

// With an outline of 0, kind 3 shows its literals alone, while kind 1 still gets its shadows
// through DrawShadowed.
void CSpriteFrame::DrawOutlined(SPRITE_FRAME_DRAW_PARAMS, bool mirror, uint16_t outline) const {
  switch (kind_) {
    case 3: Blit(3, FRAME_ARGS, mirror, false, 1, Outlined{palette.GetColors(), outline, false}); break;
    case 1: DrawShadowed(FRAME_ARGS, palette, mirror, outline, false); break;
    default: DrawFlipped(FRAME_ARGS, palette, mirror, false); break;
  }
}

void CSpriteFrame::DrawTranslucent(SPRITE_FRAME_DRAW_PARAMS, uint16_t outline, bool mirror) const {
  Blit(3, FRAME_ARGS, mirror, false, 1, Outlined{palette.GetColors(), outline, true});
}

// Asks for kind 3 outright, so Blit draws nothing for a frame of another kind; DrawTranslucent and
// the reduced shadow routines work the same way.
void CSpriteFrame::DrawShadow(SPRITE_FRAME_DRAW_PARAMS, bool mirror) const {
  (void)palette;
  Blit(3, FRAME_ARGS, mirror, false, 1, ShadowOnly{false});
}

void CSpriteFrame::DrawFlipped(SPRITE_FRAME_DRAW_PARAMS, bool mirror, bool flip) const {
  switch (kind_) {
    case 0:
    case 2: Blit(kind_, FRAME_ARGS, mirror, flip, 1, LiteralsOnly{palette.GetColors(), false}); break;
    case 1: Draw(FRAME_ARGS, palette, mirror, true); break;
    default: DrawOutlined(FRAME_ARGS, palette, mirror, 0); break;
  }
}

// Codes 2 and 3 darken here too, unlike in DrawShadow. Raw frames are left out because they decode
// to literals, which ShadowOnly ignores.
void CSpriteFrame::DrawShadowFlipped(SPRITE_FRAME_DRAW_PARAMS, bool mirror, bool flip) const {
  (void)palette;
  // Each run-coded kind is read with its own layout.
  if (kind_ != 0) Blit(kind_, FRAME_ARGS, mirror, flip, 1, ShadowOnly{true});
}

// Kinds 1 and 3 have their literals mixed half and half with the destination; kinds 0 and 2 are
// drawn opaque either way.
void CSpriteFrame::DrawTranslucentIf(SPRITE_FRAME_DRAW_PARAMS, bool mirror, bool translucent) const {
  if (!translucent) {
    Draw(FRAME_ARGS, palette, mirror, true);
    return;
  }
  switch (kind_) {
    case 1: Blit(1, FRAME_ARGS, mirror, false, 1, LiteralsOnly{palette.GetColors(), true}); break;
    case 3: DrawTranslucent(FRAME_ARGS, palette, 0, mirror); break;
    default: DrawFlipped(FRAME_ARGS, palette, mirror, false); break;
  }
}

namespace {
// What the reduced-size routines do with each kind.
template <typename Draw>
void reducedBy(int kind, const Draw& draw, uint16_t outline, const uint16_t* colors) {
  // Each case passes a different type, so draw has to be a generic callable and Blit is
  // instantiated for each operation.
  switch (kind) {
    case 1: draw(Shadowed{colors, outline, false}); break;
    case 3: draw(Outlined{colors, outline, false}); break;
    default: draw(LiteralsOnly{colors, false}); break;
  }
}
}  // namespace

// The source rectangle counts in half-size pixels, so a picture 64 wide is covered by a width of
// 32; dx and dy remain buffer pixels.
void CSpriteFrame::DrawHalf(SPRITE_FRAME_DRAW_PARAMS, uint16_t outline) const {
  reducedBy(kind_, [&](const auto& op) { Blit(kind_, FRAME_ARGS, false, false, 2, op); }, outline,
            palette.GetColors());
}

void CSpriteFrame::DrawQuarter(SPRITE_FRAME_DRAW_PARAMS, uint16_t outline) const {
  reducedBy(kind_, [&](const auto& op) { Blit(kind_, FRAME_ARGS, false, false, 4, op); }, outline,
            palette.GetColors());
}

void CSpriteFrame::DrawShadowHalf(SPRITE_FRAME_DRAW_PARAMS) const {
  (void)palette;
  Blit(3, FRAME_ARGS, false, false, 2, ShadowOnly{false});
}

void CSpriteFrame::DrawShadowQuarter(SPRITE_FRAME_DRAW_PARAMS) const {
  (void)palette;
  Blit(3, FRAME_ARGS, false, false, 4, ShadowOnly{false});
}

// Passing 0 as outline leaves kind 3 with literals only, while kind 1 keeps its shadows.
void CSpriteFrame::DrawFlippedHalf(SPRITE_FRAME_DRAW_PARAMS, bool mirror, bool flip) const {
  reducedBy(kind_, [&](const auto& op) { Blit(kind_, FRAME_ARGS, mirror, flip, 2, op); }, 0, palette.GetColors());
}

void CSpriteFrame::DrawFlippedQuarter(SPRITE_FRAME_DRAW_PARAMS, bool mirror, bool flip) const {
  reducedBy(kind_, [&](const auto& op) { Blit(kind_, FRAME_ARGS, mirror, flip, 4, op); }, 0, palette.GetColors());
}

#undef FRAME_ARGS
#undef SPRITE_FRAME_DRAW_PARAMS

void CSpriteFrame::DrawWhole(uint16_t* destination, int dx, int dy, int dw, int dh, int pitch,
                             const TPalette16& palette, bool mirror) const {
  Draw(0, 0, fullWidth_, fullHeight_, destination, dx, dy, dw, dh, pitch, palette, mirror, true);
}

void CSpriteFrame::Draw(int sx, int sy, int width, int height, Bitmap16Bit& destination, int dx, int dy,
                        const TPalette16& palette, bool mirror, bool skipSpecials) const {
  Draw(sx, sy, width, height, destination.GetPixels(), dx, dy, destination.GetWidth(), destination.GetHeight(),
       destination.GetPitch(), palette, mirror, skipSpecials);
}

// Takes coordinates in the full picture and returns the palette index or the special code there.
// Margins and points outside give 0, which cannot be told apart from a stored 0.
int CSpriteFrame::GetPixel(int x, int y) const {
  int column = x - left_, row = y - top_;
  if (data_.empty() || column < 0 || row < 0 || column >= storedWidth_ || row >= storedHeight_) return 0;
  int value = 0;
  DecodeRow(kind_, row, column, 1, [&](int, int, int code, const uint8_t* literals) {
    value = code == kLiteral ? literals[0] : code;
  });
  return value;
}

// Cuts a raw frame down to the smallest rectangle holding all its nonzero pixels. Returns 0 when
// done or when there is nothing to do, including a frame of zeros only, and 2 when memory runs
// out, with the frame unchanged.
int CSpriteFrame::Trim() {
  if (kind_ != 0 || data_.empty()) return 0;
  auto at = [&](int x, int y) { return data_[static_cast<size_t>(y) * rowWidth_ + x]; };
  int first = storedWidth_, last = -1, top = storedHeight_, bottom = -1;
  for (int y = 0; y < storedHeight_; ++y) {
    for (int x = 0; x < storedWidth_; ++x) {
      if (!at(x, y)) continue;
      first = std::min(first, x);
      last = std::max(last, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (last < 0) return 0;
  int width = last - first + 1, height = bottom - top + 1;
  std::vector<uint8_t> trimmed;
  try {
    trimmed.resize(static_cast<size_t>(width) * height);
  } catch (const std::bad_alloc&) {
    return 2;
  }
  // Copies with the old row width and the old data, so the members may change only afterwards.
  for (int y = 0; y < height; ++y) {
    std::memcpy(trimmed.data() + static_cast<size_t>(y) * width, &data_[static_cast<size_t>(y + top) * rowWidth_ + first],
                width);
  }
  // The margins grow by what was cut, so the picture keeps its place: nonzero columns 3 to 6 of 10
  // leave a width of 4 and add 3 to left_.
  left_ += first;
  top_ += top;
  storedWidth_ = rowWidth_ = width;
  storedHeight_ = height;
  imageSize_ = width * height;
  data_ = std::move(trimmed);
  dataSize_ = static_cast<int>(data_.size());
  return 0;
}

namespace {

// Codes one stretch of kind-0 pixels as runs: indices above the kind's
// highest code are literals.
void writeRuns(std::vector<uint8_t>& out, const uint8_t* pixels, int count, int kind) {
  int limit = highestCode(kind);
  int longest = kind == 1 ? 256 : 32;
  // In kind 3, pixels 0 0 0 9 12 become 0x02 for three of code 0, then 0xE1 for two literals, then
  // 9 and 12. A run also breaks at the longest length its header can hold.
  for (int i = 0; i < count;) {
    bool literal = pixels[i] > limit;
    int code = literal ? -1 : pixels[i];
    int length = 1;
    while (i + length < count && length < longest) {
      uint8_t next = pixels[i + length];
      if (literal ? next <= limit : next != code) break;
      ++length;
    }
    if (kind == 1) {
      out.push_back(literal ? kLongLiteralCode : static_cast<uint8_t>(code));
      out.push_back(static_cast<uint8_t>(length - 1));
    } else {
      out.push_back(static_cast<uint8_t>((literal ? kShortLiteralCode : code) << 5 | (length - 1)));
    }
    if (literal) out.insert(out.end(), pixels + i, pixels + i + length);
    i += length;
  }
}

}  // namespace

// Recodes a raw frame as kind 1, 2 or 3. The result is built aside and data_ and kind_ change
// together at the end, so an early return leaves the frame raw and drawable as before.
void CSpriteFrame::Compress(int kind) {
  if (kind_ != 0 || kind < 1 || kind > 3 || data_.empty()) return;
  if (kind == 3 && storedWidth_ % kSegmentWidth != 0) return;
  // With no index from 0 to 4, kind 2 would store each pixel as a literal and only add headers and
  // a table.
  if (kind >= 2 && std::none_of(data_.begin(), data_.end(), [](uint8_t p) { return p <= 4; })) return;
  int segmentsPerRow = kind == 3 ? storedWidth_ / kSegmentWidth : 1;
  int pieceWidth = kind == 3 ? kSegmentWidth : storedWidth_;
  size_t pieces = static_cast<size_t>(storedHeight_) * segmentsPerRow;
  size_t offsetSize = kind == 1 ? 4 : 2;
  std::vector<uint8_t> out(pieces * offsetSize, 0);
  for (size_t piece = 0; piece < pieces; ++piece) {
    size_t offset = out.size();
    // Offsets of 16 bits cannot reach further; the frame stays raw then.
    if (offsetSize == 2 && offset > 0xFFFF) return;
    // Offsets count from the start of the data, table included, and are written low byte first.
    for (size_t b = 0; b < offsetSize; ++b) out[piece * offsetSize + b] = static_cast<uint8_t>(offset >> (8 * b));
    size_t row = piece / segmentsPerRow, segment = piece % segmentsPerRow;
    // Coding each row or segment by itself keeps runs from crossing its border, as the exact check
    // of kind 3 demands.
    writeRuns(out, &data_[row * rowWidth_ + segment * kSegmentWidth], pieceWidth, kind);
  }
  data_ = std::move(out);
  dataSize_ = static_cast<int>(data_.size());
  kind_ = kind;
}

// One picture of a DEF sprite: a rectangle of 8-bit palette indices and
// special codes placed inside a larger full picture by a left and a top
// margin, stored raw (kind 0) or run-length coded (kinds 1-3), and the
// routines that decode it straight into a 16-bit buffer with clipping,
// mirroring, flipping, shadows, outlines and translucency.
//
// Frame data comes from archives, so a frame is checked once, when it is
// built (CheckFrameData): every row offset, run and literal must lie inside
// the data and the runs must cover the stored width. The routines then
// decode without further checks. A frame that fails the check holds no
// data and draws nothing.
#pragma once

#include "game/resources/resource.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class Bitmap16Bit;
class TPalette16;

// Channel masks of the screen for the shadow and blend arithmetic: every
// channel halved, and every channel quartered.
extern uint16_t gHalfMask;
extern uint16_t gQuarterMask;

// Special codes of kind 1-3 pixels.
enum SpriteCode : int {
  kCodeTransparent = 0,
  kCodeLightShadow = 1,
  kCodeShadow = 4,
  kCodeOutline = 5,
  kCodeOutlineOverShadow = 6,
  kCodeOutlineOverLightShadow = 7,
};

// True when data holds a well-formed frame of the kind and stored size.
bool CheckFrameData(int kind, std::span<const uint8_t> data, int storedWidth, int storedHeight);

class CSpriteFrame : public resource {
 public:
  // Frames as big as this at most; a DEF that asks for more is refused.
  static constexpr int kMaxSide = 4096;

  CSpriteFrame();
  // From a 32-byte frame header. Copies dataSize bytes (the image size when
  // dataSize is 0).
  CSpriteFrame(const char* name, int fullWidth, int fullHeight, const uint8_t* data, int dataSize, int kind,
               int storedWidth, int storedHeight, int left, int top);
  // From a 16-byte frame header: full and stored sizes alike, no margins.
  CSpriteFrame(const char* name, int width, int height, const uint8_t* data, int dataSize, int kind);
  // An empty named frame.
  CSpriteFrame(const char* name, int flag);

  static void SetPixelFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

  int GetDataSize() const { return dataSize_; }
  int GetKind() const { return kind_; }
  int GetFullWidth() const { return fullWidth_; }
  int GetFullHeight() const { return fullHeight_; }
  int GetStoredWidth() const { return storedWidth_; }
  int GetStoredHeight() const { return storedHeight_; }
  int GetLeftMargin() const { return left_; }
  int GetTopMargin() const { return top_; }
  const uint8_t* GetData() const { return data_.empty() ? nullptr : data_.data(); }
  // Whether the data passed the check (an empty frame is valid).
  bool IsValid() const { return valid_; }

  // The index or code at (x, y) of the full picture; 0 outside the stored
  // rectangle.
  int GetPixel(int x, int y) const;
  // Kind 0 only: drops all-zero edge columns and rows. 0 done, 2 when the
  // new buffer cannot be made.
  int Trim();
  // Kind 0 only: codes the frame as kind 1, 2 or 3.
  void Compress(int kind);
  void Free();

  // The destination window of a draw, after clipping: stored column and row
  // of its first pixel, its size and where it lands.
  struct Window {
    int column = 0;
    int row = 0;
    int width = 0;
    int height = 0;
    int dx = 0;
    int dy = 0;
  };
  // Source (sx, sy, width, height) in the full picture as drawn, destination
  // (dx, dy) in a dw x dh buffer. False when nothing is left to draw.
  bool Clip(int sx, int sy, int width, int height, int dx, int dy, int dw, int dh, bool mirror, bool flip,
            Window& window) const;

  // Every routine takes the source in full-picture coordinates, the
  // destination buffer (pixels, x, y, width, height, pitch in bytes) and the
  // palette that translates literal indices, then its own arguments.
#define SPRITE_FRAME_DRAW_ARGS                                                                             \
  int sx, int sy, int width, int height, uint16_t *destination, int dx, int dy, int dw, int dh, int pitch, \
      const TPalette16 &palette
  void Draw(SPRITE_FRAME_DRAW_ARGS, bool mirror, bool skipSpecials) const;
  void DrawShadowed(SPRITE_FRAME_DRAW_ARGS, bool mirror, uint16_t outline, bool translucent) const;
  void DrawOutlined(SPRITE_FRAME_DRAW_ARGS, bool mirror, uint16_t outline) const;
  void DrawTranslucent(SPRITE_FRAME_DRAW_ARGS, uint16_t outline, bool mirror) const;
  void DrawShadow(SPRITE_FRAME_DRAW_ARGS, bool mirror) const;
  void DrawFlipped(SPRITE_FRAME_DRAW_ARGS, bool mirror, bool flip) const;
  void DrawShadowFlipped(SPRITE_FRAME_DRAW_ARGS, bool mirror, bool flip) const;
  void DrawTranslucentIf(SPRITE_FRAME_DRAW_ARGS, bool mirror, bool translucent) const;
  void DrawHalf(SPRITE_FRAME_DRAW_ARGS, uint16_t outline) const;
  void DrawQuarter(SPRITE_FRAME_DRAW_ARGS, uint16_t outline) const;
  void DrawShadowHalf(SPRITE_FRAME_DRAW_ARGS) const;
  void DrawShadowQuarter(SPRITE_FRAME_DRAW_ARGS) const;
  void DrawFlippedHalf(SPRITE_FRAME_DRAW_ARGS, bool mirror, bool flip) const;
  void DrawFlippedQuarter(SPRITE_FRAME_DRAW_ARGS, bool mirror, bool flip) const;
#undef SPRITE_FRAME_DRAW_ARGS

  // The full picture with Draw, skipping specials.
  void DrawWhole(uint16_t* destination, int dx, int dy, int dw, int dh, int pitch, const TPalette16& palette,
                 bool mirror) const;
  // Into a picture.
  void Draw(int sx, int sy, int width, int height, Bitmap16Bit& destination, int dx, int dy,
            const TPalette16& palette, bool mirror, bool skipSpecials) const;

 private:
  void SetData(const uint8_t* data, int dataSize);
  // The decoding core: hands every visible pixel to the pixel operation,
  // reading the frame with the given layout kind, every step-th stored
  // pixel of every step-th stored row.
  template <typename Pixel>
  void Blit(int layout, int sx, int sy, int width, int height, uint16_t* destination, int dx, int dy, int dw, int dh,
            int pitch, bool mirror, bool flip, int step, const Pixel& pixel) const;
  template <typename Visit>
  void DecodeRow(int layout, int row, int column, int span, const Visit& visit) const;

  int dataSize_ = 0;
  int imageSize_ = 0;
  int kind_ = 0;
  int fullWidth_ = 0;
  int fullHeight_ = 0;
  int storedWidth_ = 0;
  int storedHeight_ = 0;
  int left_ = 0;
  int top_ = 0;
  int rowWidth_ = 0;
  bool valid_ = true;
  std::vector<uint8_t> data_;
};

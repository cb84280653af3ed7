// 8-bit indexed pictures. Bitmap816 carries its colours twice, as read
// (TPalette24) and as screen pixels (TPalette16), and draws into 16-bit
// buffers through the latter; it is what the interface pictures are.
// Bitmap8Bit is a plain 8-bit picture with a 24-bit palette.
#pragma once

#include "game/resources/byte_picture.h"
#include "game/resources/palette.h"

#include <cstdint>

class Bitmap16Bit;

class Bitmap816 : public BytePicture {
 public:
  // Unnamed; pixels allocated when both sides are non-zero.
  Bitmap816(int width, int height);
  // Named (type 16); copies size bytes (width x height when 0) and the 16-bit colours.
  Bitmap816(const char* name, int width, int height, const uint8_t* pixels, const TPalette16& palette, int size);
  // Named and empty: the PCX loader of this kind only says what it was asked for.
  Bitmap816(const char* folder, const char* name);
  ~Bitmap816() override;

  void SetPixels(int width, int height, const uint8_t* pixels, const TPalette16& palette, int size);

  int GetPitch() const { return GetWidth(); }
  TPalette16& GetPalette16() { return palette16_; }
  TPalette24& GetPalette24() { return palette24_; }

  // Each source index drawn as its 16-bit colour; with transparent, index 0
  // is not drawn. Clipped to the buffer (pitch in bytes).
  void DrawToBuffer(int sx, int sy, int width, int height, uint16_t* destination, int dx, int dy, int dw, int dh,
                    int destinationPitch, bool transparent) const;
  void DrawToBitmap16(int sx, int sy, int width, int height, Bitmap16Bit& destination, int dx, int dy,
                      bool transparent) const;
  // Writes the colour wherever the source index is non-zero.
  void FillMask(int sx, int sy, int width, int height, uint16_t* destination, int dx, int dy, int dw, int dh,
                int destinationPitch, uint16_t colour) const;
  // FillMask into an 800 x 600 buffer of pitch 1,600.
  virtual void FillMaskToScreen(int sx, int sy, int width, int height, uint16_t* destination, int dx, int dy,
                                uint16_t colour) const;

  void SetPaletteColors(const uint16_t* colors) { palette16_.FromColors(colors); }
  void SetPalette24(const TPalette24& palette) { palette24_ = palette; }
  // Screen colours made again from the 24-bit palette.
  void RebuildPalette16();

  void RefreshColors(bool boosted) override;

 private:
  template <typename Plot>
  void ForEachSourcePixel(int sx, int sy, int width, int height, uint16_t* destination, int dx, int dy, int dw,
                          int dh, int destinationPitch, Plot plot) const;

  TPalette16 palette16_;
  TPalette24 palette24_;
};

class Bitmap8Bit : public BytePicture {
 public:
  Bitmap8Bit();
  Bitmap8Bit(const char* name, int width, int height, const uint8_t* pixels, const TPalette24& palette, int size);
  // Named and empty: the PCX loader of this kind only says what it was asked for.
  Bitmap8Bit(const char* name, const char* folder);

  void SetPixels(int width, int height, const uint8_t* pixels, const TPalette24& palette, int size);

  int GetPitch() const { return GetWidth(); }
  const uint8_t* GetPaletteColors() const { return palette_.GetColors(); }

 private:
  TPalette24 palette_;
};

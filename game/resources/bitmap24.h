// Bitmap24Bit: a 24-bit picture (blue, green, red bytes, rows without
// padding), converted into the screen format when drawn.
#pragma once

#include "game/resources/byte_picture.h"

#include <cstdint>

class Bitmap16Bit;

class Bitmap24Bit : public BytePicture {
 public:
  Bitmap24Bit();
  // Named (type 17); copies size bytes (width x height x 3 when 0).
  Bitmap24Bit(const char* name, int width, int height, const uint8_t* pixels, int size);
  // Named and empty: the PCX loader of this kind only says what it was asked for.
  Bitmap24Bit(const char* name, const char* folder);

  void SetPixels(int width, int height, const uint8_t* pixels, int size) { CopyPixelsIn(width, height, pixels, size); }

  // Converts and copies a rectangle into a 16-bit buffer (pitch in bytes),
  // clipped to it.
  void DrawToBuffer16(int sx, int sy, int width, int height, uint16_t* destination, int dx, int dy, int dw, int dh,
                      int destinationPitch) const;
  void DrawToBitmap16(int sx, int sy, int width, int height, Bitmap16Bit& destination, int dx, int dy) const;
  // Changes the colours of a rectangle in place; negative arguments leave
  // their component alone.
  void AdjustHsv(int x, int y, int width, int height, float targetHue, float hueAmount, float saturationFactor,
                 float valueFactor);
  void AdjustHsvAll(float targetHue, float hueAmount, float saturationFactor, float valueFactor) {
    AdjustHsv(0, 0, GetWidth(), GetHeight(), targetHue, hueAmount, saturationFactor, valueFactor);
  }
};

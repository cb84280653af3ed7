// Bitmap16Bit: a picture in the screen's 16-bit format, and the drawing
// primitives every screen is made of (copies with or without the
// transparent key, fills, frames, darkening and recolouring). The window
// manager's back buffer is one that views the display's pixels.
#pragma once

#include "game/resources/resource.h"

#include <cstdint>
#include <memory>

class Bitmap816;

class Bitmap16Bit : public resource {
 public:
  // The pixel value that pictures drawn with the transparent flag skip.
  static constexpr uint16_t kTransparentPixel = 1;

  // Unnamed; pixels allocated when both sides are non-zero.
  Bitmap16Bit(int width, int height);
  // Named (type 18); pixels allocated, contents undefined.
  Bitmap16Bit(const char* name, int width, int height);
  // Named; copies size bytes of pixels (width x height x 2 when size is 0).
  Bitmap16Bit(const char* name, int width, int height, const uint8_t* pixels, int size);
  ~Bitmap16Bit() override;

  // Named after name; loads the PCX file folder + name, staying empty when
  // that fails.
  static Bitmap16Bit* FromPcxFile(const char* name, const char* folder);

  void Free();
  void SetPixels(int width, int height, const uint8_t* pixels, int size);
  // Views someone else's pixels (pitch in bytes); never frees them.
  void Attach(int width, int height, int pitch, uint16_t* pixels);
  // 0 done, 1 the file was not read as a PCX picture, 2 the conversion failed.
  int LoadPcx(const char* path);

  int GetDataSize() const { return dataSize_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetPitch() const { return pitch_; }
  bool IsBorrowed() const { return borrowed_; }
  uint16_t* GetPixels() { return pixels_; }
  const uint16_t* GetPixels() const { return pixels_; }
  uint16_t* GetPixelAddress(int x, int y) {
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels_) + y * pitch_ + x * 2);
  }
  const uint16_t* GetPixelAddress(int x, int y) const { return const_cast<Bitmap16Bit*>(this)->GetPixelAddress(x, y); }

  // Copies a rectangle into a 16-bit buffer (pitch in bytes), clipped to
  // the buffer; with transparent, source pixels of value 1 are skipped.
  void DrawToBuffer(int sx, int sy, int width, int height, uint16_t* destination, int dx, int dy, int dw, int dh,
                    int destinationPitch, bool transparent) const;
  void DrawToBitmap(int sx, int sy, int width, int height, Bitmap16Bit& destination, int dx, int dy,
                    bool transparent) const;
  // Fills this picture from the source rectangle at (x, y) of this picture's size.
  void CopyFromBuffer(const uint16_t* source, int x, int y, int sourceWidth, int sourceHeight, int sourcePitch);
  void CopyFromBitmap(const Bitmap16Bit& source, int x, int y);

  // Rectangle operations, cut to the picture.
  void FillRect(int x, int y, int width, int height, uint16_t colour);
  void FrameRect(int x, int y, int width, int height, uint16_t colour);
  void DarkenRect(int x, int y, int width, int height);
  // Halves the pixels whose mask pixel (mask x + column, mask y + row) is non-zero.
  void DarkenRectMasked(int x, int y, int width, int height, const Bitmap816& mask, int maskX, int maskY);
  void TintRect(int x, int y, int width, int height, uint16_t colour);
  void ColorizeRect(int x, int y, int width, int height, float hue, float saturation);
  void Colorize(float hue, float saturation) { ColorizeRect(0, 0, width_, height_, hue, saturation); }
  void GreyRect(int x, int y, int width, int height);
  void Greyscale() { GreyRect(0, 0, width_, height_); }
  void BlurFrom(const Bitmap16Bit& source, int x, int y);
  // Mode 6 turns 5-6-5 pixels into 1-5-5-5, any other mode the reverse.
  void ConvertLayout(int mode);

  static void SetPixelMasks(uint32_t red, uint32_t green, uint32_t blue);

  void RefreshColors(bool boosted) override;

 private:
  void Allocate(int width, int height, size_t bytes);
  template <typename Change>
  void ForEachPixel(int x, int y, int width, int height, Change change);

  int dataSize_ = 0;
  int imageSize_ = 0;
  int width_ = 0;
  int height_ = 0;
  int pitch_ = 0;
  uint16_t* pixels_ = nullptr;
  std::unique_ptr<uint16_t[]> owned_;
  bool borrowed_ = false;
};

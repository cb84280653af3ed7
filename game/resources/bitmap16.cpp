// The 16-bit picture and its drawing primitives. Colour arithmetic goes
// through the screen masks, never a fixed 5-6-5 layout.
#include "game/resources/bitmap16.h"

#include "game/resources/bitmap8.h"
#include "game/resources/blit_clip.h"
#include "game/resources/palette.h"
#include "game/resources/pixel_format.h"
#include "game/resources/resource_manager.h"
#include "game/shell/display.h"
#include "zanthe/zanthe.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {
// The picture of a PCX file; null when the file is missing or not a PCX
// picture.
SDL_Surface* loadPcxFile(const char* path) {
  // Binary mode keeps the platform from translating line-end bytes inside the picture data.
  SDL_RWops* file = SDL_RWFromFile(path, "rb");
  if (!file) return nullptr;
  SDL_Surface* surface = nullptr;
  // The signature is tested first, so a file of another kind gives null instead of reaching the
  // decoder.
  if (IMG_isPCX(file)) {
    // Decoding has to begin at the first byte of the file, wherever the signature test left the
    // read position.
    SDL_RWseek(file, 0, RW_SEEK_SET);
    surface = IMG_LoadPCX_RW(file);
  }
  // The surface holds its own decoded pixels, so the file is closed on both paths; the caller
  // frees the surface.
  SDL_RWclose(file);
  return surface;
}

uint16_t* rowOf(uint16_t* pixels, int pitch, int y) {
  // The pitch counts bytes, so the step to row y is taken on a byte pointer. Widening y first
  // makes the product a pointer-sized one rather than an int.
  return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch);
}
const uint16_t* rowOf(const uint16_t* pixels, int pitch, int y) {
  return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch);
}

// Blocks of eight pixels with a select rather than a branch, on rows that
// do not overlap, so the compiler turns each block into vector operations.
void copyRowSkippingKey(uint16_t* __restrict to, const uint16_t* __restrict from, int count) {
  constexpr uint16_t key = Bitmap16Bit::kTransparentPixel;
  int i = 0;
  // A count of 19 takes two blocks for pixels 0-15 and leaves 16-18 to the loop below; a count
  // under 8 uses that loop alone.
  for (; i + 8 <= count; i += 8) {
    // A key pixel writes the destination's own value back, so every pixel is stored and no branch
    // is needed.
    for (int k = 0; k < 8; ++k) to[i + k] = from[i + k] == key ? to[i + k] : from[i + k];
  }
  for (; i < count; ++i) to[i] = from[i] == key ? to[i] : from[i];
}

uint16_t pixelOfChannels(uint32_t r, uint32_t g, uint32_t b) {
  // Each channel is placed under its own mask, so the three parts can be joined with OR.
  return static_cast<uint16_t>(UnscaledChannel(r, gRedMask) | UnscaledChannel(g, gGreenMask) |
                               UnscaledChannel(b, gBlueMask));
}

// Hue and saturation at a pixel's own value (the value is its largest channel).
uint16_t colorizedPixel(uint16_t p, float hue, float saturation) {
  uint32_t r = ScaledChannel(p, gRedMask), g = ScaledChannel(p, gGreenMask), b = ScaledChannel(p, gBlueMask);
  float value = static_cast<float>(std::max({r, g, b})) / 2147483648.0f;
  // A hue is a fraction of the colour circle, below 1. From 1 upwards it means no recolouring, and
  // the pixel comes back unchanged.
  if (hue >= 1.0f) return p;
  HsvToRgb(hue, saturation, value, r, g, b);
  return pixelOfChannels(r, g, b);
}
}  // namespace

Bitmap16Bit::Bitmap16Bit(int width, int height) : resource(nullptr, 0) {
  // The size is worked out only for two positive sides, since a negative one would turn into a
  // huge size_t. Otherwise Allocate gets 0 bytes.
  Allocate(width, height, width > 0 && height > 0 ? size_t(width) * height * 2 : 0);
}

Bitmap16Bit::Bitmap16Bit(const char* name, int width, int height) : resource(name, kResourceBitmap16) {
  Allocate(width, height, width > 0 && height > 0 ? size_t(width) * height * 2 : 0);
}

Bitmap16Bit::Bitmap16Bit(const char* name, int width, int height, const uint8_t* pixels, int size)
    : resource(name, kResourceBitmap16) {
  SetPixels(width, height, pixels, size);
}

// Only owned_ releases memory; pixels_ is a plain view, so attached pixels stay with their owner.
Bitmap16Bit::~Bitmap16Bit() = default;

void Bitmap16Bit::Allocate(int width, int height, size_t bytes) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pitch_ = width_ * 2;
  imageSize_ = width_ * height_ * 2;
  // This keeps the size that was asked for, which may differ from width x height x 2 held in
  // imageSize_.
  dataSize_ = static_cast<int>(bytes);
  // Never smaller than the image, so drawing can not read past the pixels
  // whatever size was given.
  size_t words = std::max(bytes, size_t(imageSize_)) / 2 + 1;
  // The trailing parentheses zero the buffer, so pixels that are never filled read as 0. With
  // nothing to hold, the pointer stays null, which the drawing methods test for.
  owned_.reset(bytes || imageSize_ ? new uint16_t[words]() : nullptr);
  pixels_ = owned_.get();
  borrowed_ = false;
}

void Bitmap16Bit::Free() {
  owned_.reset();
  pixels_ = nullptr;
  borrowed_ = false;
  dataSize_ = imageSize_ = width_ = height_ = pitch_ = 0;
}

void Bitmap16Bit::SetPixels(int width, int height, const uint8_t* pixels, int size) {
  // The old buffer goes before the copy, so pixels must not point into this picture's own storage.
  Free();
  size_t bytes = size > 0 ? size_t(size) : size_t(std::max(width, 0)) * std::max(height, 0) * 2;
  Allocate(width, height, bytes);
  // With a size smaller than the image, the pixels after the copied bytes stay 0.
  if (pixels && pixels_) std::memcpy(pixels_, pixels, bytes);
}

void Bitmap16Bit::Attach(int width, int height, int pitch, uint16_t* pixels) {
  // Releases an owned buffer before the view replaces it. The attached pixels must outlive their
  // use here.
  Free();
  width_ = width;
  height_ = height;
  // The pitch may be larger than width x 2, which is why rows are reached through it and not
  // through the width.
  pitch_ = pitch;
  imageSize_ = dataSize_ = width * height * 2;
  pixels_ = pixels;
  borrowed_ = true;
}

Bitmap16Bit* Bitmap16Bit::FromPcxFile(const char* name, const char* folder) {
  auto* picture = new Bitmap16Bit(name, 0, 0);
  std::string path = zanthe_getdatafile_prompt(std::string(folder ? folder : "") + name);
  // The result is not passed on: after a failure the caller gets a picture of 0 x 0, never null,
  // and has to delete it either way.
  picture->LoadPcx(path.c_str());
  return picture;
}

int Bitmap16Bit::LoadPcx(const char* path) {
  SDL_Surface* loaded = loadPcxFile(path);
  if (!loaded) return 1;
  SDL_Surface* screen = x11_getvideosurface();
  SDL_Surface* converted = nullptr;
  if (screen) {
    // Converting to the display's own format lets later copies move pixels without translating
    // them.
    converted = SDL_ConvertSurface(loaded, screen->format, 0);
  } else {
    // Before the display opens the screen's masks say the format.
    Uint32 format = SDL_MasksToPixelFormatEnum(16, gRedMask, gGreenMask, gBlueMask, 0);
    if (format != SDL_PIXELFORMAT_UNKNOWN) converted = SDL_ConvertSurfaceFormat(loaded, format, 0);
  }
  SDL_FreeSurface(loaded);
  // The rows are copied below as 16-bit pixels, so any other pixel size is refused. Up to this
  // point the picture still has its former contents, and a failed load leaves them alone.
  if (!converted || converted->format->BytesPerPixel != 2) {
    if (converted) SDL_FreeSurface(converted);
    return 2;
  }
  // Row by row with the surface's pitch: rows of odd width are padded.
  Free();
  Allocate(converted->w, converted->h, size_t(converted->w) * converted->h * 2);
  SDL_LockSurface(converted);
  for (int y = 0; y < height_; ++y) {
    std::memcpy(GetPixelAddress(0, y), static_cast<const uint8_t*>(converted->pixels) + y * converted->pitch,
                size_t(width_) * 2);
  }
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return 0;
}

void Bitmap16Bit::DrawToBuffer(int sx, int sy, int width, int height, uint16_t* destination, int dx, int dy, int dw,
                               int dh, int destinationPitch, bool transparent) const {
  BlitRect r{sx, sy, width, height, dx, dy};
  // ClipBlit cuts the rectangle against both the source and the destination, so the loops below
  // need no bounds checks.
  if (!pixels_ || !destination || !ClipBlit(r, dw, dh, width_, height_)) return;
  const size_t rowBytes = size_t(r.width) * 2;
  // Equal pitches that match the row length mean that both sides are copied at full width, with no
  // gap between rows.
  if (!transparent && pitch_ == destinationPitch && size_t(pitch_) == rowBytes) {
    // Whole rows on both sides lie end to end: one copy of the block, as
    // fast as memcpy, unless the two blocks overlap (a picture drawn onto
    // itself keeps the row-by-row order it has always had).
    const auto* from = reinterpret_cast<const uint8_t*>(rowOf(pixels_, pitch_, r.sy) + r.sx);
    auto* to = reinterpret_cast<uint8_t*>(rowOf(destination, destinationPitch, r.dy) + r.dx);
    const size_t bytes = rowBytes * size_t(r.height);
    const auto low = reinterpret_cast<uintptr_t>(from), high = reinterpret_cast<uintptr_t>(to);
    // The blocks are apart when one ends at or before the start of the other.
    if (high + bytes <= low || low + bytes <= high) {
      std::memcpy(to, from, bytes);
      return;
    }
  }
  for (int row = 0; row < r.height; ++row) {
    const uint16_t* from = rowOf(pixels_, pitch_, r.sy + row) + r.sx;
    uint16_t* to = rowOf(destination, destinationPitch, r.dy + row) + r.dx;
    if (!transparent) {
      // memmove, because source and destination may be the same picture and a row can overlap
      // itself.
      std::memmove(to, from, size_t(r.width) * 2);
      continue;
    }
    copyRowSkippingKey(to, from, r.width);
  }
}

void Bitmap16Bit::DrawToBitmap(int sx, int sy, int width, int height, Bitmap16Bit& destination, int dx, int dy,
                               bool transparent) const {
  DrawToBuffer(sx, sy, width, height, destination.pixels_, dx, dy, destination.width_, destination.height_,
               destination.pitch_, transparent);
}

void Bitmap16Bit::CopyFromBuffer(const uint16_t* source, int x, int y, int sourceWidth, int sourceHeight,
                                 int sourcePitch) {
  if (!source || !pixels_) return;
  int w = width_, h = height_, ox = 0, oy = 0;
  // A negative start moves the target instead of the source. With x = -3 and a width of 10,
  // columns 0-2 keep their old pixels and 7 columns are filled from source column 0.
  if (x < 0) ox = -x, w -= ox, x = 0;
  if (y < 0) oy = -y, h -= oy, y = 0;
  w = std::min(w, sourceWidth - x);
  h = std::min(h, sourceHeight - y);
  if (w <= 0 || h <= 0) return;
  for (int row = 0; row < h; ++row) {
    std::memmove(GetPixelAddress(ox, oy + row), rowOf(source, sourcePitch, y + row) + x, size_t(w) * 2);
  }
}

void Bitmap16Bit::CopyFromBitmap(const Bitmap16Bit& source, int x, int y) {
  CopyFromBuffer(source.pixels_, x, y, source.width_, source.height_, source.pitch_);
}

template <typename Change>
void Bitmap16Bit::ForEachPixel(int x, int y, int width, int height, Change change) {
  // The cut changes x, y, width and height in place, so the i and row handed to change count from
  // the cut rectangle's corner, not from the one the caller gave.
  if (!pixels_ || !ClipToPicture(x, y, width, height, width_, height_)) return;
  for (int row = 0; row < height; ++row) {
    uint16_t* p = GetPixelAddress(x, y + row);
    for (int i = 0; i < width; ++i) change(p[i], i, row);
  }
}

void Bitmap16Bit::FillRect(int x, int y, int width, int height, uint16_t colour) {
  ForEachPixel(x, y, width, height, [colour](uint16_t& p, int, int) { p = colour; });
}

void Bitmap16Bit::FrameRect(int x, int y, int width, int height, uint16_t colour) {
  // Cutting first gives the lambda the final width and height. A frame that reaches past the
  // picture is therefore drawn along the picture's edge; the second cut in ForEachPixel changes
  // nothing.
  if (!pixels_ || !ClipToPicture(x, y, width, height, width_, height_)) return;
  ForEachPixel(x, y, width, height, [&](uint16_t& p, int i, int row) {
    if (row == 0 || row == height - 1 || i == 0 || i == width - 1) p = colour;
  });
}

void Bitmap16Bit::DarkenRect(int x, int y, int width, int height) {
  uint16_t half = HalfMask();
  // The shift halves all channels at once but pushes each one's lowest bit into its neighbour, and
  // the mask clears those bits. In 5-6-5, red 0xF800 shifts to 0x7C00, and clearing the stray
  // green bit leaves 0x7800.
  ForEachPixel(x, y, width, height, [half](uint16_t& p, int, int) { p = static_cast<uint16_t>((p >> 1) & half); });
}

void Bitmap16Bit::DarkenRectMasked(int x, int y, int width, int height, const Bitmap816& mask, int maskX,
                                   int maskY) {
  uint16_t half = HalfMask();
  // The mask is addressed from the rectangle as given, before any cut.
  int originX = x, originY = y;
  if (!pixels_ || !ClipToPicture(x, y, width, height, width_, height_)) return;
  ForEachPixel(x, y, width, height, [&](uint16_t& p, int i, int row) {
    // With x = -5 the cut moves x to 0, and x - originX = 5 skips the five mask columns that fell
    // outside.
    int mx = maskX + (x - originX) + i, my = maskY + (y - originY) + row;
    // Pixels beyond the mask's edges are left as they are.
    if (mx < 0 || my < 0 || mx >= mask.GetWidth() || my >= mask.GetHeight()) return;
    if (mask.GetPixels()[size_t(my) * mask.GetWidth() + mx] != 0) p = static_cast<uint16_t>((p >> 1) & half);
  });
}

void Bitmap16Bit::TintRect(int x, int y, int width, int height, uint16_t colour) {
  // Each channel becomes 0 to 1 relative to its own mask, so channels of 5 and 6 bits compare
  // evenly. A mask of 0 would divide by zero and counts as 0.
  auto fraction = [colour](uint32_t mask) { return mask ? float(colour & mask) / float(mask) : 0.0f; };
  float r = fraction(gRedMask), g = fraction(gGreenMask), b = fraction(gBlueMask);
  float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  // Black has no largest channel to divide by, so it gets saturation 0. Greys get 0 as well, and
  // skip the hue step, where d would be 0.
  float saturation = mx == 0.0f ? 0.0f : d / mx;
  float hue = 0.0f;
  if (saturation != 0.0f) {
    // The largest channel picks the sector of the circle: red around 0 degrees, green 120, blue
    // 240. Pure magenta has r = b = 1 and g = 0, giving 60 x (0 - 1) = -60, which wraps to 300.
    if (r == mx) {
      hue = 60.0f * ((g - b) / d);
    } else if (g == mx) {
      hue = 60.0f * ((b - r) / d + 2.0f);
    } else {
      hue = 60.0f * ((r - g) / d + 4.0f);
    }
    if (hue < 0.0f) hue += 360.0f;
  }
  // Only hue and saturation are taken from the colour; each pixel keeps its own value, so the
  // shading survives the tint.
  ColorizeRect(x, y, width, height, hue / 360.0f, saturation);
}

void Bitmap16Bit::ColorizeRect(int x, int y, int width, int height, float hue, float saturation) {
  // Tinted areas are mostly runs of one colour: the last pixel's answer is
  // kept.
  uint16_t lastIn = 0, lastOut = colorizedPixel(0, hue, saturation);
  ForEachPixel(x, y, width, height, [&](uint16_t& p, int, int) {
    if (p != lastIn) {
      lastIn = p;
      lastOut = colorizedPixel(p, hue, saturation);
    }
    p = lastOut;
  });
}

void Bitmap16Bit::GreyRect(int x, int y, int width, int height) {
  ForEachPixel(x, y, width, height, [](uint16_t& p, int, int) {
    // The largest channel is the same value that colorizedPixel keeps, so a grey pixel is as
    // bright as its strongest channel.
    uint32_t v = std::max({ScaledChannel(p, gRedMask), ScaledChannel(p, gGreenMask), ScaledChannel(p, gBlueMask)});
    p = pixelOfChannels(v, v, v);
  });
}

void Bitmap16Bit::BlurFrom(const Bitmap16Bit& source, int x, int y) {
  if (!pixels_ || !source.pixels_ || x < 0 || y < 0) return;
  // When (x, y) lies past the source, the count is zero or negative and the loops do not run.
  // Pixels without a source pixel keep their contents.
  int rows = std::min(height_, source.height_ - y);
  int columns = std::min(width_, source.width_ - x);
  const uint32_t masks[3] = {gRedMask, gGreenMask, gBlueMask};
  for (int j = 0; j < rows; ++j) {
    uint16_t* out = GetPixelAddress(0, j);
    for (int i = 0; i < columns; ++i) {
      int cx = x + i, cy = y + j;
      uint32_t sums[3] = {0, 0, 0};
      uint32_t count = 0;
      auto take = [&](int px, int py) {
        if (px < 0 || py < 0 || px >= source.width_ || py >= source.height_) return;
        uint16_t p = *source.GetPixelAddress(px, py);
        // Channels are summed in place under their masks. At most 16 values of 16 bits are added,
        // which fits easily in 32 bits.
        for (int c = 0; c < 3; ++c) sums[c] += p & masks[c];
        ++count;
      };
      // The average takes the arms of a cross, four pixels each way, without the centre. Near an
      // edge fewer count: the corner of a large source has only 8.
      for (int k = 1; k <= 4; ++k) {
        take(cx - k, cy);
        take(cx + k, cy);
        take(cx, cy - k);
        take(cx, cy + k);
      }
      // A one-pixel source has no neighbours: the pixel stays as it is.
      if (count == 0) {
        out[i] = *source.GetPixelAddress(cx, cy);
        continue;
      }
      uint32_t p = 0;
      // Division can leave a remainder below the channel's lowest bit, and the mask drops it.
      // Green 0x20 and 0x40 sum to 0x60, halve to 0x30 and are masked to 0x20.
      for (int c = 0; c < 3; ++c) p |= (sums[c] / count) & masks[c];
      out[i] = static_cast<uint16_t>(p);
    }
  }
}

void Bitmap16Bit::ConvertLayout(int mode) {
  ForEachPixel(0, 0, width_, height_, [mode](uint16_t& p, int, int) {
    uint32_t r8, g8, b8;
    if (mode == 6) {
      r8 = ((p >> 11) & 0x1F) << 3, g8 = ((p >> 5) & 0x3F) << 2, b8 = (p & 0x1F) << 3;
      // Green gives up its lowest bit to fit in five: 0xFFFF becomes 0x7FFF.
      p = static_cast<uint16_t>(((r8 >> 3) << 10) | ((g8 >> 3) << 5) | (b8 >> 3));
    } else {
      r8 = ((p >> 10) & 0x1F) << 3, g8 = ((p >> 5) & 0x1F) << 3, b8 = (p & 0x1F) << 3;
      // Green returns to six bits with its lowest bit 0, so 0x7FFF becomes 0xFFDF and a round trip
      // does not restore full white.
      p = static_cast<uint16_t>(((r8 >> 3) << 11) | ((g8 >> 2) << 5) | (b8 >> 3));
    }
  });
}

// The masks are shared by the colour arithmetic of all pictures. Changing them does not convert
// pixels already stored; ConvertLayout does that separately.
void Bitmap16Bit::SetPixelMasks(uint32_t red, uint32_t green, uint32_t blue) { SetScreenMasks(red, green, blue); }

void Bitmap16Bit::RefreshColors(bool /*boosted*/) {
  // An unnamed picture has type 0 and no resource to be read again from.
  if (GetType() != kResourceBitmap16) return;
  Bitmap16Bit* fresh = ResourceManager::GetBitmap16(GetName(), true);
  if (!fresh) return;
  // Drawing into the existing buffer keeps this picture's size and pixel address, so pointers to
  // it stay valid. The copy is not transparent, so pixels of the key value are carried over too.
  fresh->DrawToBitmap(0, 0, fresh->width_, fresh->height_, *this, 0, 0, false);
  delete fresh;
}

// Palette conversion, colour cycling and the HSV colour effects.
#include "game/resources/palette.h"

#include "game/resources/resource_manager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Holds 256-colour palettes as 24-bit bytes or 16-bit screen pixels and changes them in place. A
// TPalette16 is filled from bytes either by the counts and shifts of a given format or by the
// global screen masks. The 16-bit effects run through forEachEffectEntry, which unpacks a pixel by
// the masks, takes its HSV form, lets a small function change it and packs it again; the 24-bit
// effects work on the bytes directly. The player palettes start out null, and until they are
// loaded the copy functions at the end do nothing.
TPalette16* gPlayerColors16 = nullptr;
TPalette24* gPlayerColors24 = nullptr;

namespace {
// Shifts entries [first, last] of any array by one place n times: n > 0
// toward first (first wraps to last), n < 0 toward last.
template <typename T, size_t N>
void rotateEntries(std::array<T, N>& a, size_t width, int first, int last, int n) {
  // width is the number of array elements in one colour: 3 for bytes, 1 for pixels, so N / width
  // is 256 for both palettes. A range outside the palette, or one with fewer than two colours, is
  // left as it is.
  if (first < 0 || last >= static_cast<int>(N / width) || first >= last || n == 0) return;
  auto begin = a.begin() + static_cast<ptrdiff_t>(first * width);
  auto end = a.begin() + static_cast<ptrdiff_t>((last + 1) * width);
  size_t span = static_cast<size_t>(last - first + 1);
  // Whole turns cancel out: over entries 10 to 13 the span is 4, so n = 5 rotates by one place and
  // n = 8 by none.
  size_t steps = static_cast<size_t>(std::abs(n)) % span;
  if (n > 0) {
    // std::rotate makes its middle argument the new first element: A B C D becomes B C D A for n =
    // 1, and D A B C for n = -1 in the other branch.
    std::rotate(begin, begin + static_cast<ptrdiff_t>(steps * width), end);
  } else {
    std::rotate(begin, end - static_cast<ptrdiff_t>(steps * width), end);
  }
}

// The per-entry HSV walk shared by the effects of both palette kinds.
template <typename ToChannels, typename FromChannels, typename Change>
void forEachEffectEntry(int first, ToChannels toChannels, FromChannels fromChannels, Change change) {
  for (int i = first; i < 256; ++i) {
    uint32_t r, g, b;
    toChannels(i, r, g, b);
    Hsv c;
    RgbToHsv(r, g, b, c.h, c.s, c.v);
    // change may use either form of the colour, but its result has to end up in r, g and b; c is
    // dropped after the call.
    change(c, r, g, b);
    fromChannels(i, r, g, b);
  }
}
}  // namespace

uint16_t PixelByCountsAndShifts(uint8_t r, uint8_t g, uint8_t b, const ScreenPixelFormat& format) {
  auto channel = [](uint8_t v, const ChannelFormat& c) -> uint32_t {
    if (c.bits <= 0) return 0;
    // Keeps the top bits of the byte: with 5 bits at shift 11, 200 becomes 25 and then 0xC800. The
    // cap at 8 keeps the right shift from going negative for wider channels.
    return (static_cast<uint32_t>(v) >> (8 - std::min(c.bits, 8))) << c.shift;
  };
  return static_cast<uint16_t>(channel(r, format.red) | channel(g, format.green) | channel(b, format.blue));
}

// ---- TPalette24 ----

TPalette24::TPalette24() : resource(nullptr, 0) {}

TPalette24::TPalette24(const uint8_t* rgb) : resource(nullptr, 0) { std::memcpy(colors_.data(), rgb, colors_.size()); }

TPalette24::TPalette24(const uint8_t* entries, ChannelOrder order, const char* name)
    : resource(name, kResourcePalette) {
  // Green sits at offset 1 in both orders, so just red and blue swap places; the fourth byte of an
  // entry is not read.
  int redAt = order == ChannelOrder::RGBX ? 0 : 2;
  int blueAt = order == ChannelOrder::RGBX ? 2 : 0;
  for (int i = 0; i < kColors; ++i) {
    colors_[i * 3] = entries[i * 4 + redAt];
    colors_[i * 3 + 1] = entries[i * 4 + 1];
    colors_[i * 3 + 2] = entries[i * 4 + blueAt];
  }
}

// The copy takes the colours but no name, so it has type 0 and count -1 and does not pass for the
// cached original.
TPalette24::TPalette24(const TPalette24& other) : resource(nullptr, 0), colors_(other.colors_) {}

TPalette24& TPalette24::operator=(const TPalette24& other) {
  // The target keeps its own name, type and reference count.
  if (this != &other) colors_ = other.colors_;
  return *this;
}

void TPalette24::RotateRange(int first, int last, int n) { rotateEntries(colors_, 3, first, last, n); }

void TPalette24::Grayscale() {
  for (int i = kFirstEffectEntry; i < kColors; ++i) {
    uint8_t* c = &colors_[static_cast<size_t>(i) * 3];
    uint8_t top = std::max({c[0], c[1], c[2]});
    c[0] = c[1] = c[2] = top;
  }
}

void TPalette24::AdjustHsv(float targetHue, float weight, float saturationFactor, float valueFactor) {
  for (int i = kFirstEffectEntry; i < kColors; ++i) {
    uint8_t* c = &colors_[static_cast<size_t>(i) * 3];
    AdjustHsvBytes(c[0], c[1], c[2], targetHue, weight, saturationFactor, valueFactor);
  }
}

void TPalette24::Colorize(float hue, float saturation) {
  for (int i = kFirstEffectEntry; i < kColors; ++i) {
    uint8_t* c = &colors_[static_cast<size_t>(i) * 3];
    Hsv hsv;
    RgbToHsv(c[0] * kByteScale, c[1] * kByteScale, c[2] * kByteScale, hsv.h, hsv.s, hsv.v);
    // The entry keeps its brightness alone; its own hue and saturation are computed and then
    // replaced by the arguments.
    HsvToBytes(hue, saturation, hsv.v, c[0], c[1], c[2]);
  }
}

// ---- TPalette16 ----

TPalette16::TPalette16() : resource(nullptr, 0) {}

TPalette16::TPalette16(const uint16_t* colors) : resource(nullptr, 0) { FromColors(colors); }

TPalette16::TPalette16(const TPalette16& other) : resource(nullptr, 0), colors_(other.colors_) {}

TPalette16::TPalette16(const TPalette24& palette, const ScreenPixelFormat& format, const char* name)
    : resource(name, kResourcePalette) {
  SetFromRGB(palette.GetColors(), format);
}

// Goes through gRedMask, gGreenMask and gBlueMask, which must be set by now: with zero masks every
// pixel comes out 0.
TPalette16::TPalette16(const TPalette24& palette, const char* name) : resource(name, kResourcePalette) {
  SetFromEntriesByMasks(palette.GetColors(), 3, 0, 1, 2);
}

TPalette16::TPalette16(const uint8_t* entries, ChannelOrder order, const ScreenPixelFormat& format)
    : resource(nullptr, 0) {
  if (order == ChannelOrder::RGBX) {
    SetFromRGBX(entries, format);
  } else {
    SetFromBGRX(entries, format);
  }
}

TPalette16::TPalette16(const uint8_t* entries, ChannelOrder order) : resource(nullptr, 0) {
  if (order == ChannelOrder::RGBX) {
    SetFromEntriesByMasks(entries, 4, 0, 1, 2);
  } else {
    SetFromEntriesByMasks(entries, 4, 2, 1, 0);
  }
}

TPalette16& TPalette16::operator=(const TPalette16& other) {
  if (this != &other) colors_ = other.colors_;
  return *this;
}

void TPalette16::FromColors(const uint16_t* colors) { std::memcpy(colors_.data(), colors, sizeof colors_); }

// redAt, greenAt and blueAt are byte offsets inside an entry and stride is its length, so one loop
// serves packed RGB and both four-byte orders.
void TPalette16::SetFromEntries(const uint8_t* bytes, size_t stride, int redAt, int greenAt, int blueAt,
                                const ScreenPixelFormat& format) {
  for (size_t i = 0; i < kColors; ++i) {
    const uint8_t* e = bytes + i * stride;
    colors_[i] = PixelByCountsAndShifts(e[redAt], e[greenAt], e[blueAt], format);
  }
}

void TPalette16::SetFromEntriesByMasks(const uint8_t* bytes, size_t stride, int redAt, int greenAt, int blueAt) {
  for (size_t i = 0; i < kColors; ++i) {
    const uint8_t* e = bytes + i * stride;
    colors_[i] = PixelFromRgb(e[redAt], e[greenAt], e[blueAt]);
  }
}

void TPalette16::SetFromRGB(const uint8_t* rgb, const ScreenPixelFormat& format) {
  SetFromEntries(rgb, 3, 0, 1, 2, format);
}

void TPalette16::SetFromRGBX(const uint8_t* entries, const ScreenPixelFormat& format) {
  SetFromEntries(entries, 4, 0, 1, 2, format);
}

void TPalette16::SetFromBGRX(const uint8_t* entries, const ScreenPixelFormat& format) {
  SetFromEntries(entries, 4, 2, 1, 0, format);
}

// Replaces the three masks for the whole program and leaves gScreenPixelFormat and pixels already
// converted as they were.
void TPalette16::SetMasks(uint32_t red, uint32_t green, uint32_t blue) { SetScreenMasks(red, green, blue); }

void TPalette16::RotateRange(int first, int last, int n) { rotateEntries(colors_, 1, first, last, n); }

namespace {
auto pixelChannels(std::array<uint16_t, 256>& colors) {
  return [&colors](int i, uint32_t& r, uint32_t& g, uint32_t& b) {
    r = ScaledChannel(colors[i], gRedMask);
    g = ScaledChannel(colors[i], gGreenMask);
    b = ScaledChannel(colors[i], gBlueMask);
  };
}
auto channelsToPixel(std::array<uint16_t, 256>& colors) {
  return [&colors](int i, uint32_t r, uint32_t g, uint32_t b) {
    // Divides by the same factor that ScaledChannel multiplied by, so an unchanged channel comes
    // back exactly: red 0x8000 under mask 0xF800 is multiplied by 33825 and divided by 33825
    // again.
    colors[i] = static_cast<uint16_t>(UnscaledChannel(r, gRedMask) | UnscaledChannel(g, gGreenMask) |
                                      UnscaledChannel(b, gBlueMask));
  };
}
}  // namespace

void TPalette16::Grayscale() {
  forEachEffectEntry(kFirstEffectEntry, pixelChannels(colors_), channelsToPixel(colors_),
                     [](Hsv&, uint32_t& r, uint32_t& g, uint32_t& b) { r = g = b = std::max({r, g, b}); });
}

void TPalette16::ScaleSaturation(float factor) {
  forEachEffectEntry(kFirstEffectEntry, pixelChannels(colors_), channelsToPixel(colors_),
                     [&](Hsv& c, uint32_t& r, uint32_t& g, uint32_t& b) {
                       HsvToRgb(c.h, ScaleHsvComponent(c.s, factor), c.v, r, g, b);
                     });
}

void TPalette16::ScaleValue(float factor) {
  forEachEffectEntry(kFirstEffectEntry, pixelChannels(colors_), channelsToPixel(colors_),
                     [&](Hsv& c, uint32_t& r, uint32_t& g, uint32_t& b) {
                       HsvToRgb(c.h, c.s, ScaleHsvComponent(c.v, factor), r, g, b);
                     });
}

void TPalette16::ShiftHue(float targetHue, float weight) {
  forEachEffectEntry(kFirstEffectEntry, pixelChannels(colors_), channelsToPixel(colors_),
                     [&](Hsv& c, uint32_t& r, uint32_t& g, uint32_t& b) {
                       HsvToRgb(MoveHue(c.h, targetHue, weight), c.s, c.v, r, g, b);
                     });
}

// A negative argument leaves its component alone, so (-1, -1, s, v) changes just saturation and
// value. The changes share one conversion, so the pixel is packed once instead of three times.
void TPalette16::AdjustHsv(float targetHue, float weight, float saturationFactor, float valueFactor) {
  forEachEffectEntry(kFirstEffectEntry, pixelChannels(colors_), channelsToPixel(colors_),
                     [&](Hsv& c, uint32_t& r, uint32_t& g, uint32_t& b) {
                       if (weight >= 0.0f) c.h = MoveHue(c.h, targetHue, weight);
                       if (saturationFactor >= 0.0f) c.s = ScaleHsvComponent(c.s, saturationFactor);
                       if (valueFactor >= 0.0f) c.v = ScaleHsvComponent(c.v, valueFactor);
                       HsvToRgb(c.h, c.s, c.v, r, g, b);
                     });
}

void TPalette16::Colorize(float hue, float saturation) {
  forEachEffectEntry(kFirstEffectEntry, pixelChannels(colors_), channelsToPixel(colors_),
                     [&](Hsv& c, uint32_t& r, uint32_t& g, uint32_t& b) { HsvToRgb(hue, saturation, c.v, r, g, b); });
}

void TPalette16::RefreshColors(bool /*boosted*/) {
  if (GetType() != kResourcePalette) return;
  // The private copy is needed because a cached lookup could return this very palette; it also
  // leaves the cache map unchanged while the manager walks it. This method owns the copy and
  // deletes it.
  TPalette16* fresh = ResourceManager::GetPalette(GetName(), true);
  if (!fresh) return;
  // Copied into the existing array, so pointers from GetColors stay valid.
  colors_ = fresh->colors_;
  delete fresh;
}

// ---- player colours ----

void SetPlayerColors16(uint16_t* colors, int player) {
  if (!colors || !gPlayerColors16 || player < 0 || player >= kPlayerCount) return;
  // Player 3 reads 32 pixels from index 96 and writes them to 224 through 255, so colors must have
  // room for 256 entries.
  std::memcpy(colors + kFirstPlayerColorEntry, gPlayerColors16->GetColors() + player * kPlayerColorCount,
              kPlayerColorCount * sizeof(uint16_t));
}

void SetPlayerColors24(uint8_t* colors, int player) {
  if (!colors || !gPlayerColors24 || player < 0 || player >= kPlayerCount) return;
  std::memcpy(colors + kFirstPlayerColorEntry * 3, gPlayerColors24->GetColors() + player * kPlayerColorCount * 3,
              kPlayerColorCount * 3);
}

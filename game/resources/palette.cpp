// Palette conversion, colour cycling and the HSV colour effects.
#include "game/resources/palette.h"

#include "game/resources/resource_manager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

TPalette16* gPlayerColors16 = nullptr;
TPalette24* gPlayerColors24 = nullptr;

namespace {
constexpr float kChannelMax = 2147483647.0f;
constexpr float kChannelTop = 2147483648.0f;
// 24-bit channels go to the effects' scale as byte * 0x808080.
constexpr uint32_t kByteScale = 0x808080;

uint32_t toChannel(float v) {
  v = std::clamp(v, 0.0f, kChannelTop);
  return v >= kChannelTop ? 0x80000000u : static_cast<uint32_t>(v);
}

// Shifts entries [first, last] of any array by one place n times: n > 0
// toward first (first wraps to last), n < 0 toward last.
template <typename T, size_t N>
void rotateEntries(std::array<T, N>& a, size_t width, int first, int last, int n) {
  if (first < 0 || last >= static_cast<int>(N / width) || first >= last || n == 0) return;
  auto begin = a.begin() + static_cast<ptrdiff_t>(first * width);
  auto end = a.begin() + static_cast<ptrdiff_t>((last + 1) * width);
  size_t span = static_cast<size_t>(last - first + 1);
  size_t steps = static_cast<size_t>(std::abs(n)) % span;
  if (n > 0) {
    std::rotate(begin, begin + static_cast<ptrdiff_t>(steps * width), end);
  } else {
    std::rotate(begin, end - static_cast<ptrdiff_t>(steps * width), end);
  }
}

struct Hsv {
  float h, s, v;
};

// The per-entry HSV walk shared by the effects of both palette kinds.
template <typename ToChannels, typename FromChannels, typename Change>
void forEachEffectEntry(int first, ToChannels toChannels, FromChannels fromChannels, Change change) {
  for (int i = first; i < 256; ++i) {
    uint32_t r, g, b;
    toChannels(i, r, g, b);
    Hsv c;
    RgbToHsv(r, g, b, c.h, c.s, c.v);
    change(c, r, g, b);
    fromChannels(i, r, g, b);
  }
}
}  // namespace

void RgbToHsv(uint32_t red, uint32_t green, uint32_t blue, float& hue, float& saturation, float& value) {
  uint32_t max = std::max({red, green, blue});
  uint32_t min = std::min({red, green, blue});
  value = static_cast<float>(max) / kChannelMax;
  saturation = max == 0 ? 0.0f : static_cast<float>(max - min) / static_cast<float>(max);
  if (max == min) {
    hue = 0.0f;
    return;
  }
  float range = static_cast<float>(max - min);
  float rc = static_cast<float>(max - red) / range;
  float gc = static_cast<float>(max - green) / range;
  float bc = static_cast<float>(max - blue) / range;
  if (red == max) {
    hue = (bc - gc) / 6.0f;
  } else if (green == max) {
    hue = (rc - bc) / 6.0f + 1.0f / 3.0f;
  } else {
    hue = (gc - rc) / 6.0f + 2.0f / 3.0f;
  }
  if (hue < 0.0f) hue += 1.0f;
}

void HsvToRgb(float hue, float saturation, float value, uint32_t& red, uint32_t& green, uint32_t& blue) {
  float v = value * kChannelTop;
  if (saturation == 0.0f) {
    red = green = blue = toChannel(v);
    return;
  }
  float h6 = hue * 6.0f;
  int sector = static_cast<int>(h6);
  float f = h6 - static_cast<float>(sector);
  uint32_t V = toChannel(v);
  uint32_t p = toChannel(v * (1.0f - saturation));
  uint32_t q = toChannel(v * (1.0f - saturation * f));
  uint32_t t = toChannel(v * (1.0f - saturation * (1.0f - f)));
  switch (sector) {
    case 0: red = V, green = t, blue = p; break;
    case 1: red = q, green = V, blue = p; break;
    case 2: red = p, green = V, blue = t; break;
    case 3: red = p, green = q, blue = V; break;
    case 4: red = t, green = p, blue = V; break;
    case 5: red = V, green = p, blue = q; break;
    default: break;
  }
}

float ScaleHsvComponent(float component, float factor) {
  return factor <= 1.0f ? component * factor : 1.0f - (1.0f - component) / factor;
}

float MoveHue(float hue, float target, float weight) {
  float diff = target - hue;
  hue += weight * diff;
  if (std::fabs(diff) > 0.5f) {
    hue += diff > 0.0f ? 1.0f - weight : weight;
    if (hue >= 1.0f) hue -= 1.0f;
  }
  return hue;
}

void AdjustHsvBytes(uint8_t& red, uint8_t& green, uint8_t& blue, float targetHue, float weight,
                    float saturationFactor, float valueFactor) {
  uint32_t r = red * kByteScale, g = green * kByteScale, b = blue * kByteScale;
  Hsv c;
  RgbToHsv(r, g, b, c.h, c.s, c.v);
  if (weight >= 0.0f) c.h = MoveHue(c.h, targetHue, weight);
  if (valueFactor >= 0.0f) c.v = ScaleHsvComponent(c.v, valueFactor);
  if (saturationFactor >= 0.0f) {
    // Bright, nearly grey colours would turn garish under a plain boost,
    // so they gain saturation more gently.
    if (saturationFactor > 1.0f && c.v > 0.75f && c.s < 0.25f) {
      c.s = c.s * saturationFactor * (1.0f - c.v) * 4.0f;
    } else {
      c.s = ScaleHsvComponent(c.s, saturationFactor);
    }
  }
  HsvToRgb(c.h, c.s, c.v, r, g, b);
  red = static_cast<uint8_t>(std::min<uint32_t>(r / kByteScale, 255));
  green = static_cast<uint8_t>(std::min<uint32_t>(g / kByteScale, 255));
  blue = static_cast<uint8_t>(std::min<uint32_t>(b / kByteScale, 255));
}

uint16_t PixelByCountsAndShifts(uint8_t r, uint8_t g, uint8_t b, const ScreenPixelFormat& format) {
  auto channel = [](uint8_t v, const ChannelFormat& c) -> uint32_t {
    if (c.bits <= 0) return 0;
    return (static_cast<uint32_t>(v) >> (8 - std::min(c.bits, 8))) << c.shift;
  };
  return static_cast<uint16_t>(channel(r, format.red) | channel(g, format.green) | channel(b, format.blue));
}

// ---- TPalette24 ----

TPalette24::TPalette24() : resource(nullptr, 0) {}

TPalette24::TPalette24(const uint8_t* rgb) : resource(nullptr, 0) { std::memcpy(colors_.data(), rgb, colors_.size()); }

TPalette24::TPalette24(const uint8_t* entries, ChannelOrder order, const char* name)
    : resource(name, kResourcePalette) {
  int redAt = order == ChannelOrder::RGBX ? 0 : 2;
  int blueAt = order == ChannelOrder::RGBX ? 2 : 0;
  for (int i = 0; i < kColors; ++i) {
    colors_[i * 3] = entries[i * 4 + redAt];
    colors_[i * 3 + 1] = entries[i * 4 + 1];
    colors_[i * 3 + 2] = entries[i * 4 + blueAt];
  }
}

TPalette24::TPalette24(const TPalette24& other) : resource(nullptr, 0), colors_(other.colors_) {}

TPalette24& TPalette24::operator=(const TPalette24& other) {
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

namespace {
auto byteChannels(std::array<uint8_t, 768>& colors) {
  return [&colors](int i, uint32_t& r, uint32_t& g, uint32_t& b) {
    r = colors[i * 3] * kByteScale;
    g = colors[i * 3 + 1] * kByteScale;
    b = colors[i * 3 + 2] * kByteScale;
  };
}
auto channelsToBytes(std::array<uint8_t, 768>& colors) {
  return [&colors](int i, uint32_t r, uint32_t g, uint32_t b) {
    colors[i * 3] = static_cast<uint8_t>(std::min<uint32_t>(r / kByteScale, 255));
    colors[i * 3 + 1] = static_cast<uint8_t>(std::min<uint32_t>(g / kByteScale, 255));
    colors[i * 3 + 2] = static_cast<uint8_t>(std::min<uint32_t>(b / kByteScale, 255));
  };
}
}  // namespace

void TPalette24::AdjustHsv(float targetHue, float weight, float saturationFactor, float valueFactor) {
  for (int i = kFirstEffectEntry; i < kColors; ++i) {
    uint8_t* c = &colors_[static_cast<size_t>(i) * 3];
    AdjustHsvBytes(c[0], c[1], c[2], targetHue, weight, saturationFactor, valueFactor);
  }
}

void TPalette24::Colorize(float hue, float saturation) {
  forEachEffectEntry(kFirstEffectEntry, byteChannels(colors_), channelsToBytes(colors_),
                     [&](Hsv& c, uint32_t& r, uint32_t& g, uint32_t& b) { HsvToRgb(hue, saturation, c.v, r, g, b); });
}

// ---- TPalette16 ----

TPalette16::TPalette16() : resource(nullptr, 0) {}

TPalette16::TPalette16(const uint16_t* colors) : resource(nullptr, 0) { FromColors(colors); }

TPalette16::TPalette16(const TPalette16& other) : resource(nullptr, 0), colors_(other.colors_) {}

TPalette16::TPalette16(const TPalette24& palette, const ScreenPixelFormat& format, const char* name)
    : resource(name, kResourcePalette) {
  SetFromRGB(palette.GetColors(), format);
}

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
  TPalette16* fresh = ResourceManager::GetPalette(GetName(), true);
  if (!fresh) return;
  colors_ = fresh->colors_;
  delete fresh;
}

// ---- player colours ----

void SetPlayerColors16(uint16_t* colors, int player) {
  if (!colors || !gPlayerColors16 || player < 0 || player >= kPlayerCount) return;
  std::memcpy(colors + kFirstPlayerColorEntry, gPlayerColors16->GetColors() + player * kPlayerColorCount,
              kPlayerColorCount * sizeof(uint16_t));
}

void SetPlayerColors24(uint8_t* colors, int player) {
  if (!colors || !gPlayerColors24 || player < 0 || player >= kPlayerCount) return;
  std::memcpy(colors + kFirstPlayerColorEntry * 3, gPlayerColors24->GetColors() + player * kPlayerColorCount * 3,
              kPlayerColorCount * 3);
}

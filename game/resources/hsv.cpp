// The HSV colour model of the colour effects, on channels scaled to 0..2^31.
#include "game/resources/hsv.h"

#include <algorithm>
#include <cmath>

namespace {
// Converts colours between channel triples and hue, saturation and value, and builds the colour
// effects on that. AdjustHsvBytes takes bytes up to the wide channel scale, runs RgbToHsv, changes
// the components, and returns through HsvToBytes and HsvToRgb. No state is kept between calls.
constexpr float kChannelMax = 2147483647.0f;
// A float holds 24 significant bits, so the literal above also rounds to 2^31 and both constants
// have the same value.
constexpr float kChannelTop = 2147483648.0f;

uint32_t toChannel(float v) {
  v = std::clamp(v, 0.0f, kChannelTop);
  return v >= kChannelTop ? 0x80000000u : static_cast<uint32_t>(v);
}
}  // namespace

void RgbToHsv(uint32_t red, uint32_t green, uint32_t blue, float& hue, float& saturation, float& value) {
  uint32_t max = std::max({red, green, blue});
  uint32_t min = std::min({red, green, blue});
  value = static_cast<float>(max) / kChannelMax;
  saturation = max == 0 ? 0.0f : static_cast<float>(max - min) / static_cast<float>(max);
  // Grey has no hue, and the range divided by below would be zero.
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
  // Only the red branch can go below zero: for equal red and blue with no green it gives -1/6,
  // which becomes 5/6.
  if (hue < 0.0f) hue += 1.0f;
}

void HsvToRgb(float hue, float saturation, float value, uint32_t& red, uint32_t& green, uint32_t& blue) {
  float v = value * kChannelTop;
  if (saturation == 0.0f) {
    red = green = blue = toChannel(v);
    return;
  }
  float h6 = hue * 6.0f;
  // Hue 0.5 gives sector 3 with f = 0, so q equals V and the result is cyan.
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
  // The direct way is over half the circle, so go round the other way. From 0.1 to 0.9 with weight
  // 0.25: 0.1 + 0.2 + 0.75 = 1.05, wrapped to 0.05.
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
  // Value is scaled before saturation, so the brightness test below sees the new value.
  if (valueFactor >= 0.0f) c.v = ScaleHsvComponent(c.v, valueFactor);
  if (saturationFactor >= 0.0f) {
    // Bright, nearly grey colours would turn garish under a plain boost,
    // so they gain saturation more gently.
    if (saturationFactor > 1.0f && c.v > 0.75f && c.s < 0.25f) {
      // The last two factors fall from 1 at value 0.75 to 0 at value 1. Saturation 0.2 doubled at
      // value 0.8 gives 0.32, where the other branch would give 0.6.
      c.s = c.s * saturationFactor * (1.0f - c.v) * 4.0f;
    } else {
      c.s = ScaleHsvComponent(c.s, saturationFactor);
    }
  }
  HsvToBytes(c.h, c.s, c.v, red, green, blue);
}

void HsvToBytes(float hue, float saturation, float value, uint8_t& red, uint8_t& green, uint8_t& blue) {
  // Loaded first because HsvToRgb writes nothing for sector 6; the bytes then come back unchanged.
  uint32_t r = red * kByteScale, g = green * kByteScale, b = blue * kByteScale;
  HsvToRgb(hue, saturation, value, r, g, b);
  red = static_cast<uint8_t>(std::min<uint32_t>(r / kByteScale, 255));
  green = static_cast<uint8_t>(std::min<uint32_t>(g / kByteScale, 255));
  blue = static_cast<uint8_t>(std::min<uint32_t>(b / kByteScale, 255));
}

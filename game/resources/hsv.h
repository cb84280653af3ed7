// The HSV colour model behind the colour effects of palettes and pictures:
// hue, saturation and value as floats in [0, 1], channels as unsigned
// integers on a scale of 0 to 2^31 (an 8-bit channel times 0x808080).
#pragma once

#include <cstdint>

struct Hsv {
  float h = 0;
  float s = 0;
  float v = 0;
};

// 24-bit channels go to the effects' scale as byte * 0x808080.
inline constexpr uint32_t kByteScale = 0x808080;

void RgbToHsv(uint32_t red, uint32_t green, uint32_t blue, float& hue, float& saturation, float& value);
// A hue of 1 (sector 6) leaves the channels as they were.
void HsvToRgb(float hue, float saturation, float value, uint32_t& red, uint32_t& green, uint32_t& blue);
// The same for 8-bit channels.
void HsvToBytes(float hue, float saturation, float value, uint8_t& red, uint8_t& green, uint8_t& blue);
// A component c scaled by k: c * k up to 1, else toward 1 without reaching it.
float ScaleHsvComponent(float component, float factor);
// Moves a hue toward a target by weight, the shorter way round the circle.
float MoveHue(float hue, float target, float weight);
// The HSV adjustment of one 24-bit colour, shared by 24-bit palettes and
// pictures: a negative argument leaves its component alone; a boost of
// saturation is gentler on bright, nearly grey colours.
void AdjustHsvBytes(uint8_t& red, uint8_t& green, uint8_t& blue, float targetHue, float weight,
                    float saturationFactor, float valueFactor);

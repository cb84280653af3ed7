// The screen's 16-bit pixel format, known once the display is open: the
// three channel masks that every colour conversion and every effect on
// 16-bit pixels goes through, and the bit count and shift of each channel.
// Until the masks are set every conversion gives black.
#pragma once

#include <cstdint>

extern uint32_t gRedMask;
extern uint32_t gGreenMask;
extern uint32_t gBlueMask;

struct ChannelFormat {
  int bits = 0;   // bit positions from the lowest to the highest set bit
  int shift = 0;  // zero bits below the lowest set bit
};

struct ScreenPixelFormat {
  ChannelFormat red;
  ChannelFormat green;
  ChannelFormat blue;
};

// The counts and shifts of the screen masks, for the conversions that use them.
extern ScreenPixelFormat gScreenPixelFormat;

ChannelFormat ChannelFormatOfMask(uint32_t mask);

// Sets the three masks used by pictures and palettes.
void SetScreenMasks(uint32_t red, uint32_t green, uint32_t blue);

// The lowest bit above a channel: an 8-bit value c goes into the channel as
// ((c * StepAbove(mask)) >> 8) & mask.
inline uint32_t StepAbove(uint32_t mask) { return (mask * 2) & ~mask; }

inline uint32_t ChannelFromByte(uint32_t value, uint32_t mask) { return ((value * StepAbove(mask)) >> 8) & mask; }

// A 16-bit pixel of the 8-bit red, green and blue, through the masks.
inline uint16_t PixelFromRgb(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint16_t>(ChannelFromByte(r, gRedMask) | ChannelFromByte(g, gGreenMask) |
                               ChannelFromByte(b, gBlueMask));
}

// (p >> 1) & HalfMask() halves every channel of p.
inline uint16_t HalfMask() {
  return static_cast<uint16_t>(((gRedMask >> 1) & gRedMask) | ((gGreenMask >> 1) & gGreenMask) |
                               ((gBlueMask >> 1) & gBlueMask));
}

// Channel values on the 0..2^31 scale that the HSV effects work on: the
// channel's bits times (2^31 - 1) / mask, and back.
inline uint32_t ChannelScale(uint32_t mask) { return mask ? 0x7FFFFFFFu / mask : 0; }
inline uint32_t ScaledChannel(uint32_t pixel, uint32_t mask) { return (pixel & mask) * ChannelScale(mask); }
inline uint32_t UnscaledChannel(uint32_t value, uint32_t mask) {
  uint32_t scale = ChannelScale(mask);
  return scale ? (value / scale) & mask : 0;
}

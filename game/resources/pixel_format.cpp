// The screen pixel format shared by pictures, palettes and sprites.
#include "game/resources/pixel_format.h"

// Keeps the global masks and measures where a channel lies in a pixel.
uint32_t gRedMask = 0;
uint32_t gGreenMask = 0;
uint32_t gBlueMask = 0;
ScreenPixelFormat gScreenPixelFormat;

ChannelFormat ChannelFormatOfMask(uint32_t mask) {
  ChannelFormat format;
  // A zero mask returns here, since the loops need a set bit to stop.
  if (mask == 0) return format;
  while (!(mask & (1u << format.shift))) ++format.shift;
  int highest = 31;
  while (!(mask & (1u << highest))) --highest;
  // 0x7E0 has highest 10 and shift 5, so 6 bits.
  format.bits = highest - format.shift + 1;
  return format;
}

void SetScreenMasks(uint32_t red, uint32_t green, uint32_t blue) {
  gRedMask = red;
  gGreenMask = green;
  gBlueMask = blue;
}

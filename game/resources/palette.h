// 256-colour palettes: TPalette24 holds the colours as read (red, green,
// blue bytes), TPalette16 the same colours as screen pixels, which the
// blitters index. Also the ".pal" entry format, the HSV conversions, colour
// cycling, the colour effects and the player colours.
//
// Effects change entries 10 to 255 only: entries 0 to 9 are the special
// codes of sprite pixels and are never touched.
#pragma once

#include "game/resources/hsv.h"
#include "game/resources/palette_entry.h"
#include "game/resources/pixel_format.h"
#include "game/resources/resource.h"
#include <array>
#include <cstdint>

// The byte order of four-byte palette entries.
enum class ChannelOrder { RGBX, BGRX };

class TPalette24 : public resource {
 public:
  static constexpr int kColors = 256;
  static constexpr int kFirstEffectEntry = 10;

  TPalette24();
  // 768 bytes of red, green, blue.
  explicit TPalette24(const uint8_t* rgb);
  // 256 four-byte entries; named when a name is given.
  TPalette24(const uint8_t* entries, ChannelOrder order, const char* name = nullptr);
  TPalette24(const TPalette24& other);
  TPalette24& operator=(const TPalette24& other);

  uint8_t* GetColors() { return colors_.data(); }
  const uint8_t* GetColors() const { return colors_.data(); }

  // Colour cycling: n > 0 moves each colour of [first, last] one place
  // down n times (first wraps to last), n < 0 one place up -n times.
  void RotateRange(int first, int last, int n);
  void Grayscale();
  void AdjustHsv(float targetHue, float weight, float saturationFactor, float valueFactor);
  void Colorize(float hue, float saturation);

 private:
  std::array<uint8_t, kColors * 3> colors_{};
};

class TPalette16 : public resource {
 public:
  static constexpr int kColors = 256;
  static constexpr int kFirstEffectEntry = 10;

  TPalette16();
  explicit TPalette16(const uint16_t* colors);
  TPalette16(const TPalette16& other);
  // Converted by the counts and shifts of a pixel format; named when a
  // name is given (a cached ".pal" palette, type 96).
  TPalette16(const TPalette24& palette, const ScreenPixelFormat& format, const char* name = nullptr);
  // Converted by the screen masks.
  explicit TPalette16(const TPalette24& palette, const char* name = nullptr);
  TPalette16(const uint8_t* entries, ChannelOrder order, const ScreenPixelFormat& format);
  TPalette16(const uint8_t* entries, ChannelOrder order);
  TPalette16& operator=(const TPalette16& other);

  uint16_t* GetColors() { return colors_.data(); }
  const uint16_t* GetColors() const { return colors_.data(); }

  void FromColors(const uint16_t* colors);
  void SetFromRGB(const uint8_t* rgb, const ScreenPixelFormat& format);
  void SetFromRGBX(const uint8_t* entries, const ScreenPixelFormat& format);
  void SetFromBGRX(const uint8_t* entries, const ScreenPixelFormat& format);
  static void SetMasks(uint32_t red, uint32_t green, uint32_t blue);

  void RotateRange(int first, int last, int n);
  void Grayscale();
  void ScaleSaturation(float factor);
  void ScaleValue(float factor);
  void ShiftHue(float targetHue, float weight);
  void AdjustHsv(float targetHue, float weight, float saturationFactor, float valueFactor);
  void Colorize(float hue, float saturation);

  // A cached palette reads its entry again (with the boost as it now stands).
  void RefreshColors(bool boosted) override;

 private:
  void SetFromEntries(const uint8_t* bytes, size_t stride, int redAt, int greenAt, int blueAt,
                      const ScreenPixelFormat& format);
  void SetFromEntriesByMasks(const uint8_t* bytes, size_t stride, int redAt, int greenAt, int blueAt);

  std::array<uint16_t, kColors> colors_{};
};

// Screen pixel of 8-bit channels by counts and shifts.
uint16_t PixelByCountsAndShifts(uint8_t r, uint8_t g, uint8_t b, const ScreenPixelFormat& format);

// The player-colour palettes ("Players.pal": 32 colours per player, players
// in colour order), loaded by the top-level loop and deleted at shutdown.
extern TPalette16* gPlayerColors16;
extern TPalette24* gPlayerColors24;
inline constexpr int kPlayerCount = 8;
inline constexpr int kPlayerColorCount = 32;
inline constexpr int kFirstPlayerColorEntry = 224;

// Copy player's 32 colours into entries 224-255; nothing for a player
// outside 0-7 or while the player palettes are not loaded.
void SetPlayerColors16(uint16_t* colors, int player);
void SetPlayerColors24(uint8_t* colors, int player);

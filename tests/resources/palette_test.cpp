// Palettes: conversion into 5-6-5 and 5-5-5 pixels, the pixel-format
// counts and shifts, colour cycling and the colour effects.
#include "game/resources/palette.h"
#include "game/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Small 256-entry palettes with known colours are packed into 16-bit pixels, cycled or recoloured,
// and compared with values worked out by hand. The pixel format is global state: SetPixelFormat
// fills both gScreenPixelFormat and the channel masks, and packing and the 16-bit effects depend
// on them. Tests that pack colours therefore set the format first and do not rely on what an
// earlier test left behind. The 8-bit-per-channel palettes serve as source for the 16-bit ones and
// as a second, finer check.
constexpr uint32_t kMasks565[3] = {0xF800, 0x07E0, 0x001F};
// Five bits for each channel, with the top bit of the pixel unused.
constexpr uint32_t kMasks555[3] = {0x7C00, 0x03E0, 0x001F};

// Taking the array by reference lets the compiler reject anything that does not hold exactly three
// masks.
void useMasks(const uint32_t (&m)[3]) { ResourceManager::SetPixelFormat(m[0], m[1], m[2]); }

// Entries that are not listed stay black, so an empty list gives an all-black palette. The buffer
// holds 256 colours, which is the most a caller may list.
TPalette24 paletteOf(std::initializer_list<std::array<uint8_t, 3>> colours) {
  uint8_t rgb[768] = {};
  int i = 0;
  for (const auto& c : colours) {
    rgb[i * 3] = c[0], rgb[i * 3 + 1] = c[1], rgb[i * 3 + 2] = c[2];
    ++i;
  }
  return TPalette24(rgb);
}

// Entry i: a ramp of distinct colours, so moves are visible.
TPalette24 ramp() {
  uint8_t rgb[768];
  // Entry 100 becomes (100, 155, 50). Red equals the index, so the red byte alone identifies an
  // entry.
  for (int i = 0; i < 256; ++i) rgb[i * 3] = uint8_t(i), rgb[i * 3 + 1] = uint8_t(255 - i), rgb[i * 3 + 2] = uint8_t(i / 2);
  return TPalette24(rgb);
}

TEST(PixelFormat, CountsAndShiftsOfTheMasks) {
  // The count is the number of set bits and the shift the position of the lowest one: 0x07E0 has
  // six bits starting at bit 5. An empty mask must give 0 for both.
  struct Case {
    uint32_t r, g, b;
    ChannelFormat red, green, blue;
  } cases[] = {
      {0xF800, 0x07E0, 0x001F, {5, 11}, {6, 5}, {5, 0}},
      {0x7C00, 0x03E0, 0x001F, {5, 10}, {5, 5}, {5, 0}},
      {0, 0, 0, {0, 0}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    ResourceManager::SetPixelFormat(c.r, c.g, c.b);
    EXPECT_EQ(gScreenPixelFormat.red.bits, c.red.bits);
    EXPECT_EQ(gScreenPixelFormat.red.shift, c.red.shift);
    EXPECT_EQ(gScreenPixelFormat.green.bits, c.green.bits);
    EXPECT_EQ(gScreenPixelFormat.green.shift, c.green.shift);
    EXPECT_EQ(gScreenPixelFormat.blue.bits, c.blue.bits);
    EXPECT_EQ(gScreenPixelFormat.blue.shift, c.blue.shift);
    EXPECT_EQ(gRedMask, c.r);
  }
}

TEST(Palette16, ConversionByCountsAndShiftsAndByMasksAgree) {
  struct Case {
    // A pointer to the whole array keeps its length of three, which useMasks requires.
    const uint32_t (*masks)[3];
    std::array<uint8_t, 3> colour;
    uint16_t pixel;
  } cases[] = {
      {&kMasks565, {255, 255, 255}, 0xFFFF}, {&kMasks565, {8, 4, 8}, 0x0821}, {&kMasks565, {0, 0, 0}, 0x0000},
      {&kMasks565, {255, 0, 0}, 0xF800},     {&kMasks565, {7, 3, 7}, 0x0000}, {&kMasks555, {255, 255, 255}, 0x7FFF},
      {&kMasks555, {8, 8, 8}, 0x0421},       {&kMasks555, {0, 255, 0}, 0x03E0},
  };
  for (const Case& c : cases) {
    useMasks(*c.masks);
    TPalette24 source = paletteOf({c.colour});
    // Low bits are cut off, not rounded. In 5-6-5 the colour (8, 4, 8) is one step in each
    // channel, 0x0800 + 0x0020 + 0x0001 = 0x0821, while (7, 3, 7) stays below a step and packs to
    // 0.
    EXPECT_EQ(TPalette16(source, gScreenPixelFormat).GetColors()[0], c.pixel) << "counts and shifts";
    EXPECT_EQ(TPalette16(source).GetColors()[0], c.pixel) << "masks";
  }
}

TEST(Palette16, FourByteEntriesInEitherOrder) {
  useMasks(kMasks565);
  uint8_t entries[1024] = {};
  entries[0] = 255;  // first byte full, the others empty
  EXPECT_EQ(TPalette16(entries, ChannelOrder::RGBX, gScreenPixelFormat).GetColors()[0], 0xF800);
  EXPECT_EQ(TPalette16(entries, ChannelOrder::BGRX, gScreenPixelFormat).GetColors()[0], 0x001F);
  EXPECT_EQ(TPalette16(entries, ChannelOrder::RGBX).GetColors()[0], 0xF800);
  EXPECT_EQ(TPalette16(entries, ChannelOrder::BGRX).GetColors()[0], 0x001F);
  // The 24-bit palette keeps red, green, blue, so the blue that came first in the input ends up at
  // index 2.
  EXPECT_EQ(TPalette24(entries, ChannelOrder::BGRX).GetColors()[2], 255);
}

TEST(Palette16, ConversionBeforeTheMasksAreKnownIsBlack) {
  // With empty masks no channel has a bit to hold colour, so even white must pack to 0 by both
  // routes.
  ResourceManager::SetPixelFormat(0, 0, 0);
  TPalette24 white = paletteOf({{255, 255, 255}});
  EXPECT_EQ(TPalette16(white).GetColors()[0], 0);
  EXPECT_EQ(TPalette16(white, gScreenPixelFormat).GetColors()[0], 0);
}

TEST(Palette, RotateRangeCyclesOnlyTheRange) {
  useMasks(kMasks565);
  TPalette16 before(ramp());
  struct Case {
    int first, last, n;
    // The range includes both ends, so 229..240 holds 12 entries. A negative n moves colours up:
    // by -3, entry 232 takes the colour of 229, and entry 229 that of 229 + (0 + 12 - 3) % 12 =
    // 238. A full turn of 12 changes nothing, and neither does a reversed range or one reaching
    // outside the palette.
    std::function<int(int)> from;  // where entry i's colour came from
  } cases[] = {
      {229, 240, -1, [](int i) { return i == 229 ? 240 : (i > 229 && i <= 240 ? i - 1 : i); }},
      {229, 240, 1, [](int i) { return i == 240 ? 229 : (i >= 229 && i < 240 ? i + 1 : i); }},
      {229, 240, -3, [](int i) { return i >= 229 && i <= 240 ? 229 + (i - 229 + 12 - 3) % 12 : i; }},
      {229, 240, 0, [](int i) { return i; }},
      {229, 240, 12, [](int i) { return i; }},
      {240, 229, -1, [](int i) { return i; }},
      {-5, 300, -1, [](int i) { return i; }},
  };
  for (const Case& c : cases) {
    TPalette16 p16(before);
    p16.RotateRange(c.first, c.last, c.n);
    TPalette24 p24(ramp());
    p24.RotateRange(c.first, c.last, c.n);
    for (int i = 0; i < 256; ++i) {
      ASSERT_EQ(p16.GetColors()[i], before.GetColors()[c.from(i)]) << c.first << ".." << c.last << " by " << c.n << " at " << i;
      // Needed beside the 16-bit check, because entries such as 229 and 230 pack to the same 5-6-5
      // pixel and a slip between them would not show there.
      ASSERT_EQ(p24.GetColors()[i * 3], ramp().GetColors()[c.from(i) * 3]) << i;
    }
  }
}

// The masks must still be those the pixel was packed with, or the channels are cut at the wrong
// bits.
float hueOf(uint16_t pixel) {
  float h, s, v;
  RgbToHsv(ScaledChannel(pixel, gRedMask), ScaledChannel(pixel, gGreenMask), ScaledChannel(pixel, gBlueMask), h, s, v);
  return h;
}

TEST(Palette16, EffectsLeaveTheFirstTenEntriesAlone) {
  useMasks(kMasks565);
  const TPalette16 original(ramp());
  const std::pair<const char*, std::function<void(TPalette16&)>> effects[] = {
      {"Grayscale", [](TPalette16& p) { p.Grayscale(); }},
      {"ScaleSaturation", [](TPalette16& p) { p.ScaleSaturation(0.3f); }},
      {"ScaleValue", [](TPalette16& p) { p.ScaleValue(2.0f); }},
      {"ShiftHue", [](TPalette16& p) { p.ShiftHue(0.5f, 1.0f); }},
      {"AdjustHsv", [](TPalette16& p) { p.AdjustHsv(0.67f, 1.0f, 2.0f, 2.0f); }},
      {"Colorize", [](TPalette16& p) { p.Colorize(0.3f, 0.5f); }},
  };
  for (const auto& [name, effect] : effects) {
    TPalette16 p(original);
    effect(p);
    bool changed = false;
    for (int i = 0; i < 256; ++i) {
      if (i < 10) {
        EXPECT_EQ(p.GetColors()[i], original.GetColors()[i]) << name << " entry " << i;
      } else {
        // One changed entry from 10 upward is enough. Some colours may come out of an effect as
        // they went in, so asking for a change everywhere would be too strict.
        changed |= p.GetColors()[i] != original.GetColors()[i];
      }
    }
    EXPECT_TRUE(changed) << name;
  }
  TPalette24 p24(ramp());
  p24.AdjustHsv(0.5f, 1.0f, 0.0f, 0.5f);
  p24.Grayscale();
  p24.Colorize(0.2f, 1.0f);
  // Ten entries of three bytes each make the 30 protected bytes, checked after three effects in a
  // row.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(p24.GetColors()[i], ramp().GetColors()[i]) << i;
}

TEST(Palette, ColourEffectExamples) {
  useMasks(kMasks565);
  // The colour boost keeps pure red red.
  TPalette24 red = paletteOf({});
  // Entry 20 is used because the effects skip the first ten. Pure red already has full saturation
  // and value, so a boost has no room to change it.
  red.GetColors()[20 * 3] = 255;
  red.AdjustHsv(-1.0f, -1.0f, 1.5f, 1.2f);
  EXPECT_EQ(red.GetColors()[20 * 3], 255);
  EXPECT_EQ(red.GetColors()[20 * 3 + 1], 0);
  EXPECT_EQ(red.GetColors()[20 * 3 + 2], 0);

  // A grey entry has hue 0 and saturation 0 and comes back grey.
  float h, s, v;
  RgbToHsv(1000000, 1000000, 1000000, h, s, v);
  // Exact comparison works because equal channels have no spread, so neither hue nor saturation
  // picks up a rounding error.
  EXPECT_EQ(h, 0.0f);
  EXPECT_EQ(s, 0.0f);
  uint32_t r = 0, g = 0, b = 0;
  HsvToRgb(h, s, v, r, g, b);
  EXPECT_EQ(r, g);
  EXPECT_EQ(g, b);
  // A bright grey stays grey under the colour boost.
  TPalette24 grey = paletteOf({});
  grey.GetColors()[30 * 3] = grey.GetColors()[30 * 3 + 1] = grey.GetColors()[30 * 3 + 2] = 230;
  grey.AdjustHsv(-1.0f, -1.0f, 1.5f, 1.2f);
  EXPECT_EQ(grey.GetColors()[30 * 3], grey.GetColors()[30 * 3 + 1]);
  EXPECT_EQ(grey.GetColors()[30 * 3], grey.GetColors()[30 * 3 + 2]);
  EXPECT_GT(grey.GetColors()[30 * 3], 230);

  // Target hue 0.9 at weight 0.5 moves hue 0.1 the short way round, to 0.
  // Hues are a circle: 0.99999994 and 0 are the same red.
  auto circularDistance = [](float a, float b) { return std::min(std::fabs(a - b), 1.0f - std::fabs(a - b)); };
  // From 0.1 down through 0 to 0.9 is a distance of 0.2, and half of it lands on 0. The case with
  // weight 0.25 goes from 0.3 toward 0.9 by the shorter 0.4, a quarter of which gives 0.2.
  EXPECT_LT(circularDistance(MoveHue(0.1f, 0.9f, 0.5f), 0.0f), 1e-6f);
  EXPECT_LT(circularDistance(MoveHue(0.9f, 0.1f, 0.5f), 0.0f), 1e-6f);
  EXPECT_LT(circularDistance(MoveHue(0.2f, 0.4f, 0.5f), 0.3f), 1e-6f);
  EXPECT_LT(circularDistance(MoveHue(0.3f, 0.9f, 0.25f), 0.2f), 1e-6f);
  uint32_t hr, hg, hb;
  HsvToRgb(0.1f, 1.0f, 1.0f, hr, hg, hb);
  TPalette16 tint;
  uint8_t rgb[768] = {};
  rgb[40 * 3] = uint8_t(hr / 0x808080), rgb[40 * 3 + 1] = uint8_t(hg / 0x808080), rgb[40 * 3 + 2] = uint8_t(hb / 0x808080);
  tint = TPalette16(TPalette24(rgb));
  // Packing into five and six bits shifts the hue a little, hence the wide tolerance.
  EXPECT_NEAR(hueOf(tint.GetColors()[40]), 0.1f, 0.02f);
  tint.AdjustHsv(0.9f, 0.5f, -1.0f, -1.0f);
  float moved = hueOf(tint.GetColors()[40]);
  // The result lies near 0 and may fall on either side of it, so both ends of the hue circle count
  // as right.
  EXPECT_TRUE(moved < 0.03f || moved > 0.97f) << moved;

  // Scaling: a factor up to 1 multiplies, above 1 moves toward 1.
  EXPECT_FLOAT_EQ(ScaleHsvComponent(0.5f, 0.5f), 0.25f);
  // A factor of 2 halves the distance to 1, taking 0.5 to 0.75. A value already at 1 stays there.
  EXPECT_FLOAT_EQ(ScaleHsvComponent(0.5f, 2.0f), 0.75f);
  EXPECT_FLOAT_EQ(ScaleHsvComponent(1.0f, 1.5f), 1.0f);

  // Grayscale takes the brightest channel.
  TPalette16 bright(paletteOf({}));
  bright.GetColors()[50] = 0xF800;
  bright.Grayscale();
  // Full channels lose their last step to the truncating channel scales.
  EXPECT_EQ(bright.GetColors()[50], 0xFFDE);
  TPalette24 bright24 = paletteOf({});
  // Only green is set, so red and blue reaching 200 shows that the maximum is taken and not an
  // average.
  bright24.GetColors()[50 * 3 + 1] = 200;
  bright24.Grayscale();
  EXPECT_EQ(bright24.GetColors()[50 * 3], 200);
  EXPECT_EQ(bright24.GetColors()[50 * 3 + 2], 200);
}

TEST(Palette, PlayerColoursGoToTheTopThirtyTwoEntries) {
  useMasks(kMasks565);
  uint16_t players[256];
  uint8_t players24[768];
  // The 16-bit colours start at 1, so a copied entry can be told from the zeros in the target.
  for (int i = 0; i < 256; ++i) players[i] = uint16_t(i + 1), players24[i * 3] = uint8_t(i);
  TPalette16 colours16(players);
  TPalette24 colours24(players24);

  uint16_t target[256] = {};
  uint8_t target24[768] = {};
  // Relies on the global palette pointers still being null at this point.
  SetPlayerColors16(target, 2);
  EXPECT_EQ(target[224], 0) << "nothing while the player palettes are not loaded";

  gPlayerColors16 = &colours16;
  gPlayerColors24 = &colours24;
  SetPlayerColors16(target, 2);
  SetPlayerColors24(target24, 2);
  for (int i = 0; i < 32; ++i) {
    // Each player owns 32 consecutive entries. Player 2 starts at 2 * 32 = 64, and the colours are
    // stored one higher, so target entry 224 receives 65.
    EXPECT_EQ(target[224 + i], 64 + i + 1);
    EXPECT_EQ(target24[(224 + i) * 3], 64 + i);
  }
  EXPECT_EQ(target[223], 0);
  // Eight blocks of 32 fill the 256 entries, so valid players are 0 to 7 and these two lie just
  // outside.
  for (int player : {-1, 8}) {
    uint16_t untouched[256] = {};
    SetPlayerColors16(untouched, player);
    EXPECT_EQ(untouched[224], 0) << player;
  }
  // The globals point at locals of this test and must be cleared before those go out of scope.
  gPlayerColors16 = nullptr;
  gPlayerColors24 = nullptr;
}

}  // namespace

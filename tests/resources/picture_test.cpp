// Pictures: clipping and transparency of every copy, the rectangle
// operations and their colour arithmetic, the picture entry format and the
// PCX loader.
#include "game/resources/bitmap16.h"
#include "game/resources/bitmap24.h"
#include "game/resources/bitmap8.h"
#include "game/resources/picture_entry.h"
#include "game/resources/resource_manager.h"
#include "tests/support/test_support.h"
#include "tools/datakit/image_files.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <functional>

using namespace testing_support;

namespace {

// Small pictures with known pixels are drawn, filled, tinted or blurred, and the result is
// compared pixel by pixel with values worked out beforehand. The copy tests number the source
// pixels and draw into a Buffer whose rows end in a gap, so wrong clipping and wrong pitch both
// show. The channel masks are global, so tests that pack, tint, darken or average 16-bit pixels
// call this function first. The entry and PCX tests build their input bytes in place and check
// that short or damaged data is refused.
void use565() { ResourceManager::SetPixelFormat(0xF800, 0x07E0, 0x001F); }

// A picture whose pixel (x, y) is 1000 + 100 y + x, so any pixel says
// where it came from.
void number(Bitmap16Bit& picture) {
  // The 20 x 10 source runs from 1000 to 1919, so no pixel equals the background 7 or the
  // transparent key 1. Values stay distinct as long as the width does not exceed 100.
  for (int y = 0; y < picture.GetHeight(); ++y) {
    for (int x = 0; x < picture.GetWidth(); ++x) *picture.GetPixelAddress(x, y) = uint16_t(1000 + 100 * y + x);
  }
}

// A destination buffer with a gap at the end of each row, so a pitch
// mistake shows.
struct Buffer {
  // The pitch is in bytes and the words are 16 bits wide: a width of 16 gives 38 bytes, 19 words,
  // of which the last three are the gap. The pitch must be declared before words, whose size is
  // computed from it.
  int width, height, pitch;
  std::vector<uint16_t> words;
  Buffer(int w, int h, uint16_t fill = 7) : width(w), height(h), pitch(w * 2 + 6), words(size_t(pitch / 2) * h, fill) {}
  uint16_t at(int x, int y) const { return words[size_t(y) * (pitch / 2) + x]; }
};

TEST(Bitmap16, DrawsAreClippedToTheDestination) {
  Bitmap16Bit source(20, 10);
  number(source);
  // Clipping on the left or top must also advance the source. At x = -10 the first visible column
  // comes from source column 10, and the 10 rows are cut to the 8 of the destination. A source
  // rectangle of 20 x 20 starting at (15, 5) shrinks to the 5 x 5 pixels that exist.
  struct Case {
    const char* what;
    int sx, sy, w, h, dx, dy;
    int firstX, firstY, columns, rows;  // where the drawn block lands
    int sourceX, sourceY;               // what its top-left pixel came from
  } cases[] = {
      {"inside", 2, 1, 5, 4, 3, 2, 3, 2, 5, 4, 2, 1},
      {"x of -10", 0, 0, 20, 10, -10, 0, 0, 0, 10, 8, 10, 0},
      {"y of -3", 0, 0, 20, 10, 0, -3, 0, 0, 16, 7, 0, 3},
      {"past the right edge", 0, 0, 20, 10, 10, 0, 10, 0, 6, 8, 0, 0},
      {"past the bottom", 0, 0, 20, 10, 0, 5, 0, 5, 16, 3, 0, 0},
      {"fully left", 0, 0, 20, 10, -20, 0, 0, 0, 0, 0, 0, 0},
      {"fully right", 0, 0, 20, 10, 16, 0, 0, 0, 0, 0, 0, 0},
      {"zero width", 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0},
      {"source rectangle past the source", 15, 5, 20, 20, 0, 0, 0, 0, 5, 5, 15, 5},
  };
  for (const Case& c : cases) {
    Buffer dest(16, 8);
    source.DrawToBuffer(c.sx, c.sy, c.w, c.h, dest.words.data(), c.dx, c.dy, dest.width, dest.height, dest.pitch, false);
    for (int y = 0; y < dest.height; ++y) {
      for (int x = 0; x < dest.width; ++x) {
        bool inBlock = x >= c.firstX && x < c.firstX + c.columns && y >= c.firstY && y < c.firstY + c.rows;
        // For the case with y of -3, destination (0, 0) must hold 1000 + 100 * 3 = 1300.
        // Everything outside the block keeps the background 7.
        uint16_t expected = inBlock ? uint16_t(1000 + 100 * (c.sourceY + y - c.firstY) + c.sourceX + x - c.firstX) : 7;
        ASSERT_EQ(dest.at(x, y), expected) << c.what << " at " << x << "," << y;
      }
    }
    // The gap after each row is never written.
    for (int y = 0; y < dest.height; ++y) {
      for (int k = 0; k < 3; ++k) ASSERT_EQ(dest.words[size_t(y) * (dest.pitch / 2) + dest.width + k], 7) << c.what;
    }
  }
}

TEST(Bitmap16, TheTransparentKeyIsOne) {
  Bitmap16Bit source(4, 1);
  // Zero is included to show that it is an ordinary colour here. The value 1 is the one skipped.
  const uint16_t pixels[4] = {1, 0, 0x1234, 1};
  std::memcpy(source.GetPixels(), pixels, sizeof pixels);
  Buffer dest(4, 1, 9);
  source.DrawToBuffer(0, 0, 4, 1, dest.words.data(), 0, 0, 4, 1, dest.pitch, true);
  EXPECT_EQ(dest.at(0, 0), 9);
  EXPECT_EQ(dest.at(1, 0), 0);
  EXPECT_EQ(dest.at(2, 0), 0x1234);
  EXPECT_EQ(dest.at(3, 0), 9);
  source.DrawToBuffer(0, 0, 4, 1, dest.words.data(), 0, 0, 4, 1, dest.pitch, false);
  // With transparency off the key is copied like any other value and replaces the background.
  EXPECT_EQ(dest.at(0, 0), 1);
}

TEST(Bitmap816, IndexZeroIsTransparentOnlyWhenAsked) {
  use565();
  uint16_t colours[256] = {};
  // Index 0 gets a visible colour, so an opaque draw can be told from a skipped pixel.
  colours[0] = 0xAAAA;
  colours[5] = 0x5555;
  const uint8_t pixels[3] = {0, 5, 0};
  Bitmap816 picture("p.pcx", 3, 1, pixels, TPalette16(colours), 0);
  Buffer dest(3, 1, 9);
  picture.DrawToBuffer(0, 0, 3, 1, dest.words.data(), 0, 0, 3, 1, dest.pitch, true);
  EXPECT_EQ(dest.at(0, 0), 9);
  EXPECT_EQ(dest.at(1, 0), 0x5555);
  picture.DrawToBuffer(0, 0, 3, 1, dest.words.data(), 0, 0, 3, 1, dest.pitch, false);
  EXPECT_EQ(dest.at(0, 0), 0xAAAA);
  EXPECT_EQ(dest.at(2, 0), 0xAAAA);

  Buffer masked(3, 1, 9);
  // Writes the given colour wherever the index is not zero and ignores the picture's own palette.
  picture.FillMask(0, 0, 3, 1, masked.words.data(), -1, 0, 3, 1, masked.pitch, 0x0F0F);
  EXPECT_EQ(masked.at(0, 0), 0x0F0F);  // source column 1 lands at 0
  EXPECT_EQ(masked.at(1, 0), 9);

  std::vector<uint16_t> screen(800 * 600, 0);
  // No size is passed, so the 800 x 600 screen is implied. Source column 1 lands on the last pixel
  // of the last row, and column 2 would already lie beyond the edge.
  picture.FillMaskToScreen(0, 0, 3, 1, screen.data(), 798, 599, 0x1111);
  EXPECT_EQ(screen[599 * 800 + 799], 0x1111);
}

TEST(Bitmap16, RectangleOperationsStopAtTheEdges) {
  use565();
  // A rectangle starting left of the picture loses the part outside: x = -2 with width 3 leaves
  // only column 0. In a frame of height 1 or 2 the top and bottom edges cover everything, so a
  // hollow middle appears only from height 3 on.
  struct Case {
    const char* what;
    std::function<void(Bitmap16Bit&)> draw;
    std::vector<std::string> rows;  // '#' drawn, '.' untouched
  } cases[] = {
      {"fill past the right edge", [](auto& p) { p.FillRect(3, 1, 10, 2, 0xFFFF); },
       {".....", "...##", "...##", "....."}},
      {"fill from the right edge", [](auto& p) { p.FillRect(5, 0, 3, 3, 0xFFFF); }, {".....", ".....", ".....", "....."}},
      {"fill from the left of the picture", [](auto& p) { p.FillRect(-2, 0, 3, 1, 0xFFFF); },
       {"#....", ".....", ".....", "....."}},
      {"frame of height 1", [](auto& p) { p.FrameRect(0, 1, 4, 1, 0xFFFF); }, {".....", "####.", ".....", "....."}},
      {"frame of height 2", [](auto& p) { p.FrameRect(1, 1, 3, 2, 0xFFFF); }, {".....", ".###.", ".###.", "....."}},
      {"frame of height 4", [](auto& p) { p.FrameRect(0, 0, 4, 4, 0xFFFF); }, {"####.", "#..#.", "#..#.", "####."}},
  };
  for (const Case& c : cases) {
    Bitmap16Bit picture(5, 4);
    // Clears the picture first, so the test does not depend on what a new one contains.
    picture.FillRect(0, 0, 5, 4, 0);
    c.draw(picture);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(*picture.GetPixelAddress(x, y), c.rows[y][x] == '#' ? 0xFFFF : 0) << c.what << " at " << x << "," << y;
      }
    }
  }
}

TEST(Bitmap16, ColourArithmeticGoesThroughTheMasks) {
  use565();
  Bitmap16Bit picture(4, 1);
  picture.FillRect(0, 0, 4, 1, 0xFFFF);
  picture.DarkenRect(0, 0, 2, 1);
  // Each channel is halved by itself: 31 to 15, 63 to 31, 31 to 15. Shifting the whole word would
  // give 0x7FFF instead, with bits leaking into the neighbouring channel.
  EXPECT_EQ(*picture.GetPixelAddress(0, 0), 0x7BEF);
  EXPECT_EQ(*picture.GetPixelAddress(2, 0), 0xFFFF);

  // Tinting with a grey gives saturation 0: every pixel grey at its value
  // (the channel scales truncate, so full channels may lose their last step).
  auto isGreyAt = [](uint16_t p, int level5) {
    // Green has six bits, so it is halved before being compared with the five-bit level. One step
    // of difference is accepted for truncation.
    int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    return std::abs(r - level5) <= 1 && std::abs(g / 2 - level5) <= 1 && std::abs(b - level5) <= 1;
  };
  // The last colour has red 16, green 0 and blue 16, so its value, the brightest channel, is 16.
  const uint16_t colours[4] = {0xF800, 0x07E0, 0x001F, 0x8010};
  std::memcpy(picture.GetPixels(), colours, sizeof colours);
  picture.TintRect(0, 0, 4, 1, 0xFFFF);
  for (int x = 0; x < 3; ++x) EXPECT_TRUE(isGreyAt(*picture.GetPixelAddress(x, 0), 31)) << std::hex << *picture.GetPixelAddress(x, 0);
  EXPECT_TRUE(isGreyAt(*picture.GetPixelAddress(3, 0), 16));

  // Tinting with pure blue turns a pure red pixel blue at the same value.
  std::memcpy(picture.GetPixels(), colours, sizeof colours);
  picture.TintRect(0, 0, 1, 1, 0x001F);
  // The mask covers red and green together, and both must be gone.
  EXPECT_EQ(*picture.GetPixelAddress(0, 0) & 0xFFE0, 0);
  EXPECT_GE(*picture.GetPixelAddress(0, 0) & 0x1F, 30);
  picture.Colorize(1.0f, 1.0f);  // a hue of 1 leaves pixels alone
  EXPECT_EQ(*picture.GetPixelAddress(1, 0), 0x07E0);
  picture.Greyscale();
  EXPECT_TRUE(isGreyAt(*picture.GetPixelAddress(1, 0), 31));
  EXPECT_TRUE(isGreyAt(*picture.GetPixelAddress(3, 0), 16));

  // 24-bit pixels are blue, green, red.
  const uint8_t blue[3] = {255, 0, 0}, red[3] = {0, 0, 255};
  Buffer out(2, 1);
  // Both single-pixel pictures go into the same row, at columns 0 and 1, to show the channel order
  // of each.
  Bitmap24Bit("b", 1, 1, blue, 0).DrawToBuffer16(0, 0, 1, 1, out.words.data(), 0, 0, 2, 1, out.pitch);
  Bitmap24Bit("r", 1, 1, red, 0).DrawToBuffer16(0, 0, 1, 1, out.words.data(), 1, 0, 2, 1, out.pitch);
  EXPECT_EQ(out.at(0, 0), 0x001F);
  EXPECT_EQ(out.at(1, 0), 0xF800);
}

TEST(Bitmap16, DarkenRectMaskedFollowsTheMask) {
  use565();
  // The mask rows are 0 1 0 and 1 0 1. Read from column 1 they begin 1 0 and 0 1, so the darkened
  // pixels form a diagonal. A mask starting at the wrong column would give the opposite pattern.
  const uint8_t maskPixels[6] = {0, 1, 0, 1, 0, 1};  // 3 x 2
  Bitmap816 mask("mask", 3, 2, maskPixels, TPalette16(), 0);
  Bitmap16Bit picture(4, 2);
  picture.FillRect(0, 0, 4, 2, 0xFFFF);
  picture.DarkenRectMasked(0, 0, 4, 2, mask, 1, 0);
  // Column i of row j reads mask (1 + i, j); column 3 lies past the mask.
  EXPECT_EQ(*picture.GetPixelAddress(0, 0), 0x7BEF);
  EXPECT_EQ(*picture.GetPixelAddress(1, 0), 0xFFFF);
  EXPECT_EQ(*picture.GetPixelAddress(0, 1), 0xFFFF);
  EXPECT_EQ(*picture.GetPixelAddress(1, 1), 0x7BEF);
  EXPECT_EQ(*picture.GetPixelAddress(3, 0), 0xFFFF);
}

TEST(Bitmap16, CopyFromBufferFillsFromTheTopLeft) {
  Bitmap16Bit source(20, 10);
  number(source);
  Bitmap16Bit copy(8, 4);
  copy.FillRect(0, 0, 8, 4, 7);
  // Source columns -5 to -1 do not exist, so the first five columns of the copy keep their 7.
  // Column 5 receives source column 0, and its top pixel is 1000 + 200 = 1200.
  copy.CopyFromBitmap(source, -5, 2);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      uint16_t expected = x < 5 ? 7 : uint16_t(1000 + 100 * (2 + y) + (x - 5));
      EXPECT_EQ(*copy.GetPixelAddress(x, y), expected) << x << "," << y;
    }
  }
  copy.CopyFromBitmap(source, 18, 9);  // cut to the source: two columns, one row
  EXPECT_EQ(*copy.GetPixelAddress(1, 0), 1000 + 900 + 19);
  // Neither copy reaches this column, so it still holds the initial fill.
  EXPECT_EQ(*copy.GetPixelAddress(2, 0), 7);
}

TEST(Bitmap16, BlurAveragesTheSixteenNeighbours) {
  use565();
  Bitmap16Bit source(9, 9);
  source.FillRect(0, 0, 9, 9, 0);
  source.FillRect(0, 4, 9, 1, 0x001F);  // one blue row through the centre
  Bitmap16Bit blurred(9, 9);
  blurred.BlurFrom(source, 0, 0);
  // At the centre: 8 row neighbours of 31 and 8 column neighbours of 0.
  EXPECT_EQ(*blurred.GetPixelAddress(4, 4), (8 * 31) / 16);
  // At the corner only the 4 + 4 neighbours inside count: one blue of 8.
  EXPECT_EQ(*blurred.GetPixelAddress(0, 0), 31 / 8);

  Bitmap16Bit one(1, 1), out(1, 1);
  *one.GetPixelAddress(0, 0) = 0x1234;
  // A single pixel has no neighbours, so there is no count to divide by and the source pixel must
  // be kept.
  out.BlurFrom(one, 0, 0);
  EXPECT_EQ(*out.GetPixelAddress(0, 0), 0x1234) << "nothing to average";
}

TEST(Bitmap16, LayoutConversionBetween565And1555) {
  Bitmap16Bit picture(3, 1);
  const uint16_t pixels565[3] = {0xFFFF, 0xF800, 0x07E0};
  std::memcpy(picture.GetPixels(), pixels565, sizeof pixels565);
  // The argument 6 converts to 1-5-5-5 and 0 converts back to 5-6-5. Green 63 is cut to 31 on the
  // way out and returns as 62, which is why white comes back as 0xFFDF.
  picture.ConvertLayout(6);
  EXPECT_EQ(*picture.GetPixelAddress(0, 0), 0x7FFF);
  EXPECT_EQ(*picture.GetPixelAddress(1, 0), 0x7C00);
  EXPECT_EQ(*picture.GetPixelAddress(2, 0), 0x03E0);
  picture.ConvertLayout(0);
  EXPECT_EQ(*picture.GetPixelAddress(0, 0), 0xFFDF) << "the lowest green bit is lost";
  EXPECT_EQ(*picture.GetPixelAddress(1, 0), 0xF800);
}

TEST(Bitmap16, AttachViewsPixelsWithoutOwningThem) {
  std::vector<uint16_t> screen(10 * 4, 0);
  {
    // The inner block ends the view's life before the screen is checked, so the buffer must
    // outlast the view.
    Bitmap16Bit view(0, 0);
    // A pitch of 20 bytes is 10 words, two more than the width of 8.
    view.Attach(8, 4, 20, screen.data());
    EXPECT_TRUE(view.IsBorrowed());
    view.FillRect(7, 3, 5, 5, 0x4444);
  }
  EXPECT_EQ(screen[3 * 10 + 7], 0x4444);
  // This word is in the gap beside the last column. The 5 x 5 fill had to be cut to the single
  // pixel at (7, 3).
  EXPECT_EQ(screen[3 * 10 + 8], 0);
}

TEST(Bitmap24, AdjustHsvChangesOnlyTheRectangle) {
  std::vector<uint8_t> pixels(4 * 3, 0);
  for (int i = 0; i < 4; ++i) pixels[i * 3 + 2] = 200;  // red
  Bitmap24Bit picture("p", 2, 2, pixels.data(), 0);
  // Only pixel (1, 1) is inside the picture, so the rectangle is cut to it. Its three bytes start
  // at 9, with blue first and red at 11.
  picture.AdjustHsv(1, 1, 5, 5, 0.67f, 1.0f, -1.0f, -1.0f);
  const uint8_t* p = picture.GetPixels();
  EXPECT_EQ(p[2], 200) << "outside the rectangle";
  EXPECT_GT(p[9], 150) << "moved to blue";
  EXPECT_LT(p[11], 10);
}

TEST(PictureEntry, GoldenBytesAndShortDataRefused) {
  PictureEntry entry;
  entry.width = 2;
  entry.height = 1;
  entry.pixels = {7, 9};
  entry.palette[3] = 0xAB;
  ByteWriter out;
  entry.write(out, 1);
  // Three little-endian 32-bit fields hold data size, width and height, then come the two pixels.
  // The palette of 768 bytes follows at offset 14.
  std::vector<uint8_t> expected = {2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 7, 9};
  expected.resize(14 + 768, 0);
  expected[14 + 3] = 0xAB;
  EXPECT_EQ(out.data(), expected);

  PictureEntry back;
  ByteReader in(out.data());
  ASSERT_TRUE(back.read(in, 1));
  EXPECT_EQ(back.pixels, entry.pixels);
  EXPECT_EQ(back.palette[3], 0xAB);

  // An 8-bit entry must be followed by its palette, even when the picture is empty, while a 24-bit
  // entry has none. With the huge sides the product of width and height is 1 when cut to 32 bits,
  // so a size check done in that width would let them through.
  struct Case {
    const char* what;
    uint32_t size;
    int32_t width, height;
    size_t bytesPresent;
    int bytesPerPixel;
    bool good;
  } cases[] = {
      {"exact 8-bit", 6, 3, 2, 6 + 768, 1, true},
      {"palette missing", 6, 3, 2, 6, 1, false},
      {"data shorter than the picture", 5, 3, 2, 5 + 768, 1, false},
      {"24-bit needs three bytes a pixel", 6, 3, 2, 6, 3, false},
      {"exact 24-bit", 18, 3, 2, 18, 3, true},
      {"size past the entry", 100, 3, 2, 18, 3, false},
      {"negative width", 6, -3, 2, 6 + 768, 1, false},
      {"huge sides", 0xFFFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 10, 1, false},
      {"empty picture", 0, 0, 0, 768, 1, true},
  };
  for (const Case& c : cases) {
    ByteWriter bytes;
    bytes.u32(c.size);
    bytes.i32(c.width);
    bytes.i32(c.height);
    // Zeros are enough, because only the number of bytes present decides the outcome.
    bytes.zeros(c.bytesPresent);
    PictureEntry parsed;
    ByteReader reader(bytes.data());
    EXPECT_EQ(parsed.read(reader, c.bytesPerPixel), c.good) << c.what;
  }
}

TEST(Bitmap16, LoadsPcxFilesOfOddWidthRowByRow) {
  use565();
  TempDir dir;
  // PCX calls for an even number of bytes in a row, so a width of 33 needs a padding byte. A
  // loader that treated it as a pixel would slip by one column on every row.
  const int width = 33, height = 5;
  std::vector<uint8_t> indices(width * height);
  for (int y = 0; y < height; ++y) {
    // The pattern moves one column per row, so neighbouring rows differ and a repeated or swapped
    // row is noticed.
    for (int x = 0; x < width; ++x) indices[y * width + x] = uint8_t((x + y) % 3);
  }
  std::array<uint8_t, 768> palette{};
  palette[3] = 255;      // 1: red
  palette[6 + 2] = 255;  // 2: blue
  writeBytes(dir.file("odd.pcx"), datakit::encodePcx8(width, height, indices, palette));
  writeText(dir.file("not.pcx"), "this is not a picture");

  Bitmap16Bit picture("odd.pcx", 0, 0);
  // The picture starts at 0 x 0 and takes its size from the file.
  ASSERT_EQ(picture.LoadPcx(dir.file("odd.pcx").c_str()), 0);
  ASSERT_EQ(picture.GetWidth(), width);
  ASSERT_EQ(picture.GetHeight(), height);
  const uint16_t expected[3] = {0x0000, 0xF800, 0x001F};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) ASSERT_EQ(*picture.GetPixelAddress(x, y), expected[(x + y) % 3]) << x << "," << y;
  }
  Bitmap16Bit other("x", 0, 0);
  // A file that is no picture and a file that does not exist give the same result 1, and the
  // picture stays empty.
  EXPECT_EQ(other.LoadPcx(dir.file("not.pcx").c_str()), 1);
  EXPECT_EQ(other.LoadPcx(dir.file("missing.pcx").c_str()), 1);
  EXPECT_EQ(other.GetWidth(), 0);
}

}  // namespace

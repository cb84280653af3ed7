// Sprite frames: the golden cases of the blitters (kind-1 runs, mirroring,
// shadow codes, translucency, margins, segments, clipping), a property
// test that every compression kind draws what kind 0 draws, and the data
// check that keeps damaged frames from being read.
#include "game/resources/sprite_frame.h"

#include "game/resources/palette.h"
#include "zanthe/additive_random.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Draws small hand-made frames into 16-bit buffers and compares single pixels with values worked
// out by hand, then compares the encodings with each other on random frames. A frame is built from
// bytes, a kind, its full size and optionally a smaller stored rectangle with margins; the draw
// calls clip it against the buffer and map its indices through a palette. kFill marks pixels that
// must stay untouched. The half and quarter masks are shared by all frames, so the fixture sets
// the pixel format before each test.
constexpr uint16_t kFill = 0x1234;

// A palette whose entry i is 0x100 + i, so a drawn index is easy to read back.
TPalette16 indexPalette() {
  uint16_t colors[256];
  for (int i = 0; i < 256; ++i) colors[i] = uint16_t(0x100 + i);
  return TPalette16(colors);
}

// A destination of 16-bit pixels. The pitch is in bytes, hence twice the width, while at() counts
// in pixels and does no range check.
struct Buffer {
  int width, height;
  std::vector<uint16_t> pixels;
  Buffer(int w, int h, uint16_t fill = kFill) : width(w), height(h), pixels(size_t(w) * h, fill) {}
  uint16_t* data() { return pixels.data(); }
  int pitch() const { return width * 2; }
  uint16_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Kind-1 data of one row: the offset table, then the runs.
std::vector<uint8_t> kind1Row(const std::vector<uint8_t>& runs) {
  ByteWriter out;
  out.u32(4);
  out.bytes(runs);
  return out.take();
}

// A kind-1 row of two runs: ten pixels of code 0, then the literals 20,
// 21 and 22.
const std::vector<uint8_t> kExampleRuns = {0, 9, 255, 2, 20, 21, 22};

class SpriteFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { CSpriteFrame::SetPixelFormat(0xF800, 0x07E0, 0x001F); }
  TPalette16 palette = indexPalette();
};

// A mask clears the bits that a shift pushes into the neighbouring channel. For 5-6-5 the halved
// channels are 0x7800, 0x03E0 and 0x000F, together 0x7BEF; shifting by two leaves 0x3800, 0x01E0
// and 0x0007, together 0x39E7.
TEST_F(SpriteFrameTest, PixelFormatMasks) {
  EXPECT_EQ(gHalfMask, 0x7BEF);
  EXPECT_EQ(gQuarterMask, 0x39E7);
  // Changes the shared masks for 5-5-5; the fixture's SetUp puts 5-6-5 back before another test
  // draws.
  CSpriteFrame::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
  EXPECT_EQ(gHalfMask, 0x3DEF);
  EXPECT_EQ(gQuarterMask, 0x1CE7);
}

TEST_F(SpriteFrameTest, KindOneRowWithAndWithoutSpecials) {
  std::vector<uint8_t> data = kind1Row(kExampleRuns);
  CSpriteFrame frame("row", 13, 1, data.data(), int(data.size()), 1, 13, 1, 0, 0);
  ASSERT_TRUE(frame.IsValid());
  Buffer skipped(13, 1);
  // The last two arguments are mirror and skip codes. With skipping on, the ten code 0 pixels
  // leave the fill alone; with it off, further down, they are drawn as palette entry 0.
  frame.Draw(0, 0, 13, 1, skipped.data(), 0, 0, 13, 1, skipped.pitch(), palette, false, true);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(skipped.at(x, 0), kFill) << x;
  EXPECT_EQ(skipped.at(10, 0), 0x100 + 20);
  EXPECT_EQ(skipped.at(12, 0), 0x100 + 22);

  Buffer coloured(13, 1);
  frame.Draw(0, 0, 13, 1, coloured.data(), 0, 0, 13, 1, coloured.pitch(), palette, false, false);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(coloured.at(x, 0), 0x100) << x;

  Buffer mirrored(13, 1);
  frame.Draw(0, 0, 13, 1, mirrored.data(), 0, 0, 13, 1, mirrored.pitch(), palette, true, true);
  // Mirroring sends column x to 12 - x, so literal 20 moves from column 10 to 2 and literal 22
  // from 12 to 0.
  EXPECT_EQ(mirrored.at(2, 0), 0x100 + 20);
  EXPECT_EQ(mirrored.at(0, 0), 0x100 + 22);
  for (int x = 3; x < 13; ++x) EXPECT_EQ(mirrored.at(x, 0), kFill) << x;

  EXPECT_EQ(frame.GetPixel(11, 0), 21);
  EXPECT_EQ(frame.GetPixel(3, 0), 0);
  // Column 13 is just outside the frame and reads as 0, the same as a code 0 pixel.
  EXPECT_EQ(frame.GetPixel(13, 0), 0);
}

// On white, halving gives 0x7BEF, and half plus quarter gives 0x7BEF + 0x39E7 = 0xB5D6. Code 4
// halves and code 1 keeps three quarters. Codes 5, 6 and 7 take the outline colour when there is
// one; without it 5 draws nothing, 6 acts like 4 and 7 like 1. Codes 0 and 2 leave the pixel as it
// was.
TEST_F(SpriteFrameTest, ShadowAndOutlineCodes) {
  struct Case {
    uint8_t code;
    uint16_t outline;
    bool translucent;
    uint16_t expected;
  } cases[] = {
      {4, 0, false, 0x7BEF},      {1, 0, false, 0xB5D6},     {5, 0, false, 0xFFFF},
      {6, 0, false, 0x7BEF},      {7, 0, false, 0xB5D6},     {6, 0xF800, false, 0xF800},
      {5, 0xF800, false, 0xF800}, {7, 0xF800, false, 0xF800}, {2, 0xF800, false, 0xFFFF},
      {4, 0, true, 0x7BEF},       {0, 0, false, 0xFFFF},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> data = kind1Row({c.code, 0});
    CSpriteFrame frame("code", 1, 1, data.data(), int(data.size()), 1, 1, 1, 0, 0);
    Buffer white(1, 1, 0xFFFF);
    frame.DrawShadowed(0, 0, 1, 1, white.data(), 0, 0, 1, 1, white.pitch(), palette, false, c.outline, c.translucent);
    EXPECT_EQ(white.at(0, 0), c.expected) << int(c.code) << " outline " << c.outline;
  }
}

// Source and destination are halved and added: 0xF800 becomes 0x7800, 0x001F becomes 0x000F, and
// the sum is 0x780F. The result depends on what was there before, so the second call gets a fresh
// blue buffer.
TEST_F(SpriteFrameTest, TranslucentLiteralBlends) {
  uint16_t colors[256] = {};
  colors[20] = 0xF800;
  TPalette16 red(colors);
  std::vector<uint8_t> data = kind1Row({255, 0, 20});
  CSpriteFrame frame("blend", 1, 1, data.data(), int(data.size()), 1, 1, 1, 0, 0);
  Buffer blue(1, 1, 0x001F);
  frame.DrawShadowed(0, 0, 1, 1, blue.data(), 0, 0, 1, 1, blue.pitch(), red, false, 0, true);
  EXPECT_EQ(blue.at(0, 0), 0x780F);
  Buffer blue2(1, 1, 0x001F);
  frame.DrawTranslucentIf(0, 0, 1, 1, blue2.data(), 0, 0, 1, 1, blue2.pitch(), red, false, true);
  EXPECT_EQ(blue2.at(0, 0), 0x780F);
}

TEST_F(SpriteFrameTest, MarginsAndMirroring) {
  std::vector<uint8_t> data(40, 50);
  data[0] = 60;  // the first stored column
  // Forty stored columns sit in a 64-wide frame behind a left margin of 8, which leaves 16 empty
  // on the right. Plain drawing covers 8 to 47. Mirroring swaps the margins, so it covers 16 to 55
  // and the first stored column lands on 55.
  CSpriteFrame frame("margin", 64, 1, data.data(), 0, 0, 40, 1, 8, 0);
  Buffer plain(64, 1);
  frame.DrawWhole(plain.data(), 0, 0, 64, 1, plain.pitch(), palette, false);
  EXPECT_EQ(plain.at(7, 0), kFill);
  EXPECT_EQ(plain.at(8, 0), 0x100 + 60);
  EXPECT_EQ(plain.at(47, 0), 0x100 + 50);
  EXPECT_EQ(plain.at(48, 0), kFill);

  Buffer mirrored(64, 1);
  frame.DrawWhole(mirrored.data(), 0, 0, 64, 1, mirrored.pitch(), palette, true);
  EXPECT_EQ(mirrored.at(15, 0), kFill);
  EXPECT_EQ(mirrored.at(16, 0), 0x100 + 50);
  EXPECT_EQ(mirrored.at(55, 0), 0x100 + 60);
  EXPECT_EQ(mirrored.at(56, 0), kFill);

  CSpriteFrame::Window window;
  // Clip reports the stored part after mirroring: 64 - 8 - 40 = 16 for the start, with the full 40
  // columns left.
  ASSERT_TRUE(frame.Clip(0, 0, 64, 1, 0, 0, 64, 1, true, false, window));
  EXPECT_EQ(window.dx, 16);
  EXPECT_EQ(window.width, 40);
}

TEST_F(SpriteFrameTest, NegativeDestinationDropsColumns) {
  std::vector<uint8_t> data;
  for (int x = 0; x < 20; ++x) data.push_back(uint8_t(10 + x));
  CSpriteFrame frame("cut", 20, 1, data.data(), 0, 0);
  Buffer plain(20, 1);
  frame.Draw(0, 0, 20, 1, plain.data(), -5, 0, 20, 1, plain.pitch(), palette, false, true);
  // Five columns fall off the left edge, so buffer column 0 shows source column 5 with index 15,
  // and source column 19 ends up at 14.
  EXPECT_EQ(plain.at(0, 0), 0x100 + 15);
  EXPECT_EQ(plain.at(14, 0), 0x100 + 29);
  EXPECT_EQ(plain.at(15, 0), kFill);
  Buffer mirrored(20, 1);
  frame.Draw(0, 0, 20, 1, mirrored.data(), -5, 0, 20, 1, mirrored.pitch(), palette, true, true);
  // Mirrored, the picture's last five columns are the ones cut off.
  EXPECT_EQ(mirrored.at(0, 0), 0x100 + 24);
  EXPECT_EQ(mirrored.at(14, 0), 0x100 + 10);
}

TEST_F(SpriteFrameTest, KindThreeStartsAtTheSegmentOfTheFirstColumn) {
  std::vector<uint8_t> raw(96);
  for (int x = 0; x < 96; ++x) raw[x] = uint8_t(10 + x);
  CSpriteFrame frame("segments", 96, 1, raw.data(), 0, 0);
  frame.Compress(3);
  // Kind 3 is made only when the frame has a code pixel somewhere.
  EXPECT_EQ(frame.GetKind(), 0);
  // Index 0 is a code, and one such pixel is enough for Compress(3) to take effect.
  raw[0] = 0;
  CSpriteFrame coded("segments2", 96, 1, raw.data(), 0, 0);
  coded.Compress(3);
  ASSERT_EQ(coded.GetKind(), 3);
  Buffer out(4, 1);
  // Segments are 32 columns wide, so column 70 lies in the third one, 6 pixels after its start at
  // 64. Decoding from there must still give index 10 + 70 = 80.
  coded.DrawOutlined(70, 0, 4, 1, out.data(), 0, 0, 4, 1, out.pitch(), palette, false, 0);
  EXPECT_EQ(out.at(0, 0), 0x100 + 80);
  EXPECT_EQ(out.at(3, 0), 0x100 + 83);
  EXPECT_EQ(coded.GetPixel(70, 0), 80);
  EXPECT_EQ(coded.GetPixel(0, 0), 0);
}

// The frame is filled with code 4, which DrawShadowed would darken, so an untouched buffer shows
// that this call passes over kind 0 altogether.
TEST_F(SpriteFrameTest, ShadowFlippedOnKindZeroDrawsNothing) {
  std::vector<uint8_t> data(16, 4);
  CSpriteFrame frame("raw", 4, 4, data.data(), 0, 0);
  Buffer out(4, 4);
  frame.DrawShadowFlipped(0, 0, 4, 4, out.data(), 0, 0, 4, 4, out.pitch(), palette, false, true);
  for (uint16_t p : out.pixels) EXPECT_EQ(p, kFill);
}

// The two set pixels, at (1, 2) and (3, 3), span columns 1 to 3 and rows 2 to 3, which gives a 3
// by 2 stored area with margins 1 and 2. GetPixel keeps taking coordinates of the full frame, so
// callers need not know about the trim.
TEST_F(SpriteFrameTest, TrimDropsEmptyEdges) {
  std::vector<uint8_t> data(6 * 5, 0);
  data[2 * 6 + 1] = 12;
  data[3 * 6 + 3] = 13;
  CSpriteFrame frame("trim", 6, 5, data.data(), 0, 0);
  EXPECT_EQ(frame.Trim(), 0);
  EXPECT_EQ(frame.GetLeftMargin(), 1);
  EXPECT_EQ(frame.GetTopMargin(), 2);
  EXPECT_EQ(frame.GetStoredWidth(), 3);
  EXPECT_EQ(frame.GetStoredHeight(), 2);
  EXPECT_EQ(frame.GetPixel(1, 2), 12);
  EXPECT_EQ(frame.GetPixel(3, 3), 13);
}

// ---- every kind draws what kind 0 draws ----

// Literal-only runs of the short kinds, written independently of Compress.
std::vector<uint8_t> encodeShort(const std::vector<uint8_t>& raw, int width, int height, int kind) {
  int pieceWidth = kind == 3 ? 32 : width;
  int perRow = width / pieceWidth;
  std::vector<uint8_t> out(size_t(height) * perRow * 2);
  for (int piece = 0; piece < height * perRow; ++piece) {
    // Read before the piece is appended, so it is where the piece will start. It has to fit 16
    // bits; the largest frame tested, 96 by 12, needs about 1260 bytes.
    size_t offset = out.size();
    out[piece * 2] = uint8_t(offset);
    out[piece * 2 + 1] = uint8_t(offset >> 8);
    const uint8_t* pixels = &raw[size_t(piece / perRow) * width + (piece % perRow) * pieceWidth];
    for (int x = 0; x < pieceWidth; x += 32) {
      int length = std::min(32, pieceWidth - x);
      // The top three bits hold 7 for literals and the low five the length less one, which limits
      // a run to 32 pixels: a full one is 7 << 5 | 31 = 255.
      out.push_back(uint8_t(7 << 5 | (length - 1)));
      out.insert(out.end(), pixels + x, pixels + x + length);
    }
  }
  return out;
}

TEST_F(SpriteFrameTest, EveryKindDrawsTheSamePixelsAsKindZero) {
  // The fixed seed repeats the same 200 trials on each run, so the trial number in a failure is
  // enough to find the case again.
  AdditiveRandom random(77);
  auto roll = [&](int n) { return random.next() % n; };
  for (int trial = 0; trial < 200; ++trial) {
    int width = 32 * (1 + roll(3)), height = 1 + roll(12);
    int left = roll(6), top = roll(4);
    int fullWidth = width + left + roll(6), fullHeight = height + top + roll(4);
    std::vector<uint8_t> raw(size_t(width) * height);
    // Indices start at 10, above the codes, because encodeShort writes nothing but literals.
    // Compress(3) would leave such a frame at kind 0, which is why kinds 2 and 3 are encoded by
    // hand.
    for (uint8_t& p : raw) p = uint8_t(10 + roll(246));

    CSpriteFrame plain("k0", fullWidth, fullHeight, raw.data(), 0, 0, width, height, left, top);
    CSpriteFrame long1("k1", fullWidth, fullHeight, raw.data(), 0, 0, width, height, left, top);
    long1.Compress(1);
    ASSERT_EQ(long1.GetKind(), 1);
    std::vector<uint8_t> short2 = encodeShort(raw, width, height, 2), short3 = encodeShort(raw, width, height, 3);
    CSpriteFrame kind2("k2", fullWidth, fullHeight, short2.data(), int(short2.size()), 2, width, height, left, top);
    CSpriteFrame kind3("k3", fullWidth, fullHeight, short3.data(), int(short3.size()), 3, width, height, left, top);
    ASSERT_TRUE(kind2.IsValid());
    ASSERT_TRUE(kind3.IsValid());

    // The source window may reach past the frame and the destination may start up to 20 columns
    // left of the buffer or 5 rows above it, so the trials cover clipping at the edges as well as
    // the decoding.
    int sx = roll(fullWidth), sy = roll(fullHeight);
    int w = 1 + roll(fullWidth), h = 1 + roll(fullHeight);
    int dx = roll(40) - 20, dy = roll(10) - 5;
    bool mirror = roll(2), flip = roll(2);
    int step = 1 << roll(3);
    // Draws two pictures, slightly shifted, into one buffer, so a difference in either call shows
    // in one comparison. At half and quarter size the source position is divided by the same step,
    // which keeps it inside the shrunken frame.
    auto draw = [&](const CSpriteFrame& frame) {
      Buffer out(80, 24);
      if (step == 1) {
        frame.Draw(sx, sy, w, h, out.data(), dx, dy, out.width, out.height, out.pitch(), palette, mirror, true);
        // Kinds 1 and 3 are handed on without the flip, so only kinds 0 and
        // 2 turn upside down at full size.
        frame.DrawFlipped(sx, sy, w, h, out.data(), dx + 3, dy + 2, out.width, out.height, out.pitch(), palette,
                          mirror, false);
      } else if (step == 2) {
        frame.DrawHalf(sx / 2, sy / 2, w, h, out.data(), dx, dy, out.width, out.height, out.pitch(), palette, 0);
        frame.DrawFlippedHalf(sx / 2, sy / 2, w, h, out.data(), dx + 3, dy, out.width, out.height, out.pitch(),
                              palette, mirror, flip);
      } else {
        frame.DrawQuarter(sx / 4, sy / 4, w, h, out.data(), dx, dy, out.width, out.height, out.pitch(), palette, 0);
        frame.DrawFlippedQuarter(sx / 4, sy / 4, w, h, out.data(), dx + 3, dy, out.width, out.height, out.pitch(),
                                 palette, mirror, flip);
      }
      return out.pixels;
    };
    std::vector<uint16_t> expected = draw(plain);
    EXPECT_EQ(draw(long1), expected) << "kind 1, trial " << trial;
    EXPECT_EQ(draw(kind2), expected) << "kind 2, trial " << trial;
    EXPECT_EQ(draw(kind3), expected) << "kind 3, trial " << trial;
    // Steps through the full frame, margins included, where the kinds must agree too.
    for (int y = 0; y < fullHeight; y += 3) {
      for (int x = 0; x < fullWidth; x += 5) {
        ASSERT_EQ(kind3.GetPixel(x, y), plain.GetPixel(x, y));
        ASSERT_EQ(long1.GetPixel(x, y), plain.GetPixel(x, y));
      }
    }
  }
}

// Damage must be caught when the frame is made: the check fails, the frame is invalid, and drawing
// it leaves the buffer alone.
TEST_F(SpriteFrameTest, DamagedDataIsRefused) {
  struct Case {
    const char* what;
    int kind, width, height;
    std::vector<uint8_t> data;
  } cases[] = {
      {"raw too short", 0, 4, 2, std::vector<uint8_t>(7, 20)},
      {"row offset past the end", 1, 2, 1, {100, 0, 0, 0, 255, 1, 20, 21}},
      {"literals past the end", 1, 4, 1, {4, 0, 0, 0, 255, 3, 20}},
      {"runs do not cover the row", 1, 4, 1, {4, 0, 0, 0, 0, 1}},
      {"short run past the end", 2, 4, 1, {2, 0, 7 << 5 | 3, 20}},
      {"segment width not a multiple of 32", 3, 16, 1, {2, 0, 15}},
      {"run crossing a segment", 3, 64, 1, {4, 0, 6, 0, 15, 31, 31}},
      {"unknown kind", 4, 1, 1, {0}},
  };
  TPalette16 pal = indexPalette();
  for (const Case& c : cases) {
    EXPECT_FALSE(CheckFrameData(c.kind, c.data, c.width, c.height)) << c.what;
    CSpriteFrame frame("bad", c.width, c.height, c.data.data(), int(c.data.size()), c.kind);
    EXPECT_FALSE(frame.IsValid()) << c.what;
    Buffer out(8, 2);
    // Code skipping is off, so even a code 0 pixel would be drawn and break the comparison with
    // kFill.
    frame.Draw(0, 0, c.width, c.height, out.data(), 0, 0, 8, 2, out.pitch(), pal, false, false);
    for (uint16_t p : out.pixels) EXPECT_EQ(p, kFill) << c.what;
  }
}

}  // namespace

// Fonts: measuring, wrapping, alignment, highlighted passages and the
// caret on a small synthetic font, the kit's fonts, and damaged entries.
#include "game/resources/font.h"

#include "game/resources/bitmap16.h"
#include "game/resources/palette.h"
#include "tests/resources/resources_fixture.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <utility>

#include <memory>

using namespace resources_testing;

namespace {

// Letters are 4 pixels wide with ink on their first row only; the space is
// 2 wide; "_" has its ink on the last row, so a caret is told from a letter
// by the row it inks. Code 200 is 6 wide; "\n" is 3 wide.
std::vector<uint8_t> syntheticFont(int lineHeight) {
  ByteWriter metrics, offsets;
  std::vector<uint8_t> glyphs;
  for (int c = 0; c < 256; ++c) {
    // Codes outside these cases get width 0: they still have a metrics record and an offset but
    // add no pixels. The braces fall in the 4-wide range, so a measure that counts them differs
    // from one that skips them.
    int width = c == ' ' ? 2 : c == 200 ? 6 : c == '\n' ? 3 : (c >= 33 && c < 127) ? 4 : 0;
    metrics.i32(0);
    metrics.i32(width);
    metrics.i32(0);
    // The offset is taken before the character's own pixels are added, and it counts from the
    // start of the glyph data, not of the entry. With two rows, 'a' starts at 6 + 4 + 64 * 8 =
    // 522.
    offsets.u32(uint32_t(glyphs.size()));
    for (int y = 0; y < lineHeight; ++y) {
      bool inked = c == '_' ? y == lineHeight - 1 : y == 0;
      for (int x = 0; x < width; ++x) glyphs.push_back(inked && c != ' ' ? 255 : 0);
    }
  }
  ByteWriter out;
  out.zeros(5);
  out.u8(uint8_t(lineHeight));
  out.i8(0);
  // Fills the fixed header up to 32 bytes (5 + 1 + 1 + 25). After 256 records of 12 bytes and 256
  // offsets of 4, the glyphs begin at byte 4128.
  out.zeros(25);
  out.bytes(metrics.data());
  out.bytes(offsets.data());
  out.bytes(glyphs);
  return out.take();
}

std::unique_ptr<font> makeFont(int lineHeight) {
  // This vector is gone once the function returns while the font lives on, so the tests depend on
  // the font holding its own copy of the glyphs.
  std::vector<uint8_t> entry = syntheticFont(lineHeight);
  auto f = std::make_unique<font>("test.fnt", entry.data(), entry.size() - kFontHeaderSize,
                                  entry.data() + kFontHeaderSize);
  uint16_t colors[256];
  // Each entry gets a different value and none is 0, so a drawn pixel can be told from the cleared
  // background and traced to its entry: entry 10 is 0x10A.
  for (int i = 0; i < 256; ++i) colors[i] = uint16_t(0x100 + i);
  f->SetColors(TPalette16(colors));
  return f;
}

struct Canvas {
  Bitmap16Bit picture;
  explicit Canvas(int width, int height) : picture(width, height) { picture.FillRect(0, 0, width, height, 0); }
  // One character per pixel: '.' nothing, 'a' colour 1 (entry 10), 'h' its
  // highlighted entry, '?' anything else.
  std::string row(int y) const {
    std::string text;
    for (int x = 0; x < picture.GetWidth(); ++x) {
      uint16_t p = *picture.GetPixelAddress(x, y);
      text += p == 0 ? '.' : p == 0x100 + 10 ? 'a' : p == 0x100 + 11 ? 'h' : '?';
    }
    return text;
  }
};

class FontTest : public ::testing::Test {
 protected:
  // Must stay above f: members are initialised in the order they are declared, and f binds to what
  // fp points at.
  std::unique_ptr<font> fp = makeFont(2);
  font& f = *fp;
};

TEST_F(FontTest, Measurements) {
  EXPECT_EQ(f.CharWidth('a'), 4);
  EXPECT_EQ(f.CharWidth(200), 6);
  // Braces only mark a highlight for TextWidth, so the four letters give 16; StringWidth counts
  // all six characters and gives 24.
  EXPECT_EQ(f.TextWidth("a{bc}d"), 16);
  EXPECT_EQ(f.StringWidth("a{bc}d"), 24);
  EXPECT_EQ(f.TextWidth("ab\ncd"), 16);
  EXPECT_EQ(f.MaxLineWidth("ab\nc{d}e"), 12);
  // StringWidth also adds the newline's own 3 pixels: 4 * 4 + 3 = 19, where TextWidth gave 16.
  EXPECT_EQ(f.StringWidth("ab\ncd"), 19);
  EXPECT_EQ(f.LongestWordWidth("ab cde\nf"), 12);
  EXPECT_EQ(f.LineCount("", 10), 0);
  // The text needs 8 + 2 + 8 = 18 pixels, so 17 is the widest limit that still breaks it.
  EXPECT_EQ(f.LineCount("ab cd", 17), 2);
  EXPECT_EQ(f.LineCount("ab cd", 18), 1);
  // The space at the break is not counted, so the wider line is 8, not 10.
  EXPECT_EQ(f.WrappedWidth("ab cd", 17), 8);
  EXPECT_EQ(f.WrappedWidth("", 17), 0);
}

TEST_F(FontTest, WrappingAndAlignment) {
  struct Case {
    const char* what;
    const char* text;
    int width, height, alignment;
    std::vector<std::string> rows;  // every other row: the letters' rows
  } cases[] = {
      {"fits, left", "ab", 12, 2, 0, {"aaaaaaaa...."}},
      {"fits, centred", "ab", 12, 2, kAlignCentre, {"..aaaaaaaa.."}},
      {"fits, right", "ab", 12, 2, kAlignRight, {"....aaaaaaaa"}},
      {"both horizontal bits align left", "ab", 12, 2, 3, {"aaaaaaaa...."}},
      {"break at the space", "ab cd", 17, 4, 0, {"aaaaaaaa.........", "aaaaaaaa........."}},
      {"a word without a space is cut", "abcdef", 10, 6, 0, {"aaaaaaaa..", "aaaaaaaa..", ".........."}},
      {"the last line cuts inside a word", "ab cd", 17, 2, 0, {"aaaaaaaa..aaaa..."}},
      {"a newline ends the line", "a\nbc", 12, 4, 0, {"aaaa........", "aaaaaaaa...."}},
      {"highlight", "a{bc}d", 16, 2, 0, {"aaaahhhhhhhhaaaa"}},
      {"a highlight does not carry over a break", "{ab cd}", 17, 4, 0, {"hhhhhhhh.........", "aaaaaaaa........."}},
  };
  for (const Case& c : cases) {
    Canvas canvas(c.width, c.height);
    // The height limits the number of lines. With room for only one, "ab cd" at width 17 is filled
    // letter by letter: 8 + 2 + 4 = 14 fits, and the "d" that would reach 18 is left out.
    f.DrawText(c.text, canvas.picture, 0, 0, c.width, c.height, 1, c.alignment);
    for (size_t line = 0; line < c.rows.size(); ++line) {
      // The font is two rows high, so line n has its letters on row 2n.
      EXPECT_EQ(canvas.row(int(line) * 2), c.rows[line]) << c.what << ", line " << line;
    }
  }
}

TEST_F(FontTest, MiddleAlignmentStartsHalfTheSpareHeightDown) {
  std::unique_ptr<font> tallFont = makeFont(16);
  font& tall = *tallFont;
  Canvas canvas(20, 50);
  // Two lines of 16 rows take 32 of the 50; half of the spare 18 puts the first at row 9 and the
  // second at 9 + 16 = 25. The blank row 8 rules out an earlier start.
  tall.DrawText("ab\ncd", canvas.picture, 0, 0, 20, 50, 1, kAlignMiddle);
  EXPECT_EQ(canvas.row(8), std::string(20, '.'));
  EXPECT_EQ(canvas.row(9).substr(0, 8), "aaaaaaaa");
  EXPECT_EQ(canvas.row(25).substr(0, 8), "aaaaaaaa");
  Canvas bottom(20, 50);
  // A single line ends at the bottom edge, so it starts at 50 - 16 = 34.
  tall.DrawText("ab", bottom.picture, 0, 0, 20, 50, 1, kAlignBottom);
  EXPECT_EQ(bottom.row(34).substr(0, 8), "aaaaaaaa");
}

TEST_F(FontTest, Caret) {
  Canvas after(16, 2);
  // The last argument is the caret's position in the text. At 2 the "_" follows both letters, at x
  // = 8, and inks row 1, which the letters leave blank.
  f.DrawText("ab", after.picture, 0, 0, 16, 2, 1, 0, 2);
  EXPECT_EQ(after.row(0), "aaaaaaaa........");
  EXPECT_EQ(after.row(1), "........aaaa....");
  Canvas empty(8, 2);
  f.DrawText("", empty.picture, 0, 0, 8, 2, 1, 0, 0);
  EXPECT_EQ(empty.row(1), "aaaa....");
  Canvas nothing(8, 2);
  // Empty text still shows a caret at position 0, but a null pointer draws nothing at all.
  f.DrawText(nullptr, nothing.picture, 0, 0, 8, 2, 1, 0, 0);
  EXPECT_EQ(nothing.row(1), "........");
}

TEST_F(FontTest, ColourIndices) {
  EXPECT_EQ(font::ColourIndex(1), 10);
  EXPECT_EQ(font::ColourIndex(4, true), 14);
  // The highlighted index is not a fixed step from the colour number: 4 gives 14, but 2 gives 11.
  EXPECT_EQ(font::ColourIndex(2, true), 11);
  // 256 + n names palette entry n directly, so drawing with 256 + 10 inks the same entry as colour
  // 1.
  EXPECT_EQ(font::ColourIndex(256 + 40), 40);
  Canvas direct(4, 2);
  f.DrawString("a", direct.picture, 0, 0, 256 + 10);
  EXPECT_EQ(direct.row(0), "aaaa");
}

TEST(FontEntry, DamagedEntriesAreRefused) {
  std::vector<uint8_t> good = syntheticFont(2);
  // The undamaged entry has to pass first, or the refusals below would prove nothing.
  EXPECT_TRUE(CheckFontEntry(good));
  auto patched = [&](size_t at, uint32_t value) { return patchedU32(good, at, value); };
  // These positions follow syntheticFont's layout and must change with it. Within a record the
  // width sits at +4, between the bearings at +0 and +8.
  const size_t metricsOfA = 32 + 'a' * 12, offsetOfA = 3104 + 'a' * 4;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 4000)},
      {"glyph offset past the end", patched(offsetOfA, uint32_t(good.size()))},
      {"negative width", patched(metricsOfA + 4, 0xFFFFFFFF)},
      {"glyph wider than the data", patched(metricsOfA + 4, 255)},
      {"huge bearing", patched(metricsOfA, 0x10000)},
      {"the smallest int as a bearing", patched(metricsOfA + 8, 0x80000000)},
      {"glyphs cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
  };
  for (const Case& c : cases) EXPECT_FALSE(CheckFontEntry(c.bytes)) << c.what;
  // Here the constructor runs without CheckFontEntry, on the entry whose 'a' is said to start at
  // 4902 although there are only 774 glyph bytes. The width of 0 checked below shows that the
  // character was dropped.
  font damaged("bad.fnt", cases[1].bytes.data(), cases[1].bytes.size() - kFontHeaderSize,
               cases[1].bytes.data() + kFontHeaderSize);
  Bitmap16Bit picture(8, 8);
  damaged.DrawString("abc", picture, 0, 0, 1);
  EXPECT_EQ(damaged.CharWidth('a'), 0);
}

class FontGetterTest : public ArchiveTest {};

TEST_F(FontGetterTest, KitFontsHaveRealGlyphsAndTheGameColours) {
  ASSERT_NO_FATAL_FAILURE(openKit());
  for (const char* name : {"smalfont.fnt", "BigFont.fnt", "tiny.fnt", "medfont.fnt", "Calli10R.fnt", "Verd10B.fnt"}) {
    // An unreadable font is replaced by the default with a message, so a non-null pointer is not
    // enough: the silence on stderr is what shows that the named entry itself was used.
    testing::internal::CaptureStderr();
    font* f = ResourceManager::GetFont(name);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << name;
    ASSERT_NE(f, nullptr) << name;
    EXPECT_GT(f->GetLineHeight(), 8) << name;
    EXPECT_GT(f->TextWidth("Valdremoor"), f->TextWidth("Val")) << name;
    Bitmap16Bit picture(100, 30);
    picture.FillRect(0, 0, 100, 30, 0);
    f->DrawString("Wm", picture, 0, 0, 1);
    int inked = 0;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 100; ++x) inked += *picture.GetPixelAddress(x, y) == f->GetPalette().GetColors()[10];
    }
    EXPECT_GT(inked, 20) << name;
    EXPECT_EQ(f->GetPalette().GetColors()[10], 0xFFFF) << "colour 1 is the game palette's white";
    ResourceManager::Release(f);
  }
}

// "+1" must not read as "-1": in every kit font the plus sign's upright is
// inked, not only its bar.
TEST_F(FontGetterTest, KitFontsTellPlusFromMinus) {
  ASSERT_NO_FATAL_FAILURE(openKit());
  for (const char* name : {"smalfont.fnt", "BigFont.fnt", "tiny.fnt", "medfont.fnt", "Calli10R.fnt", "Verd10B.fnt"}) {
    font* f = ResourceManager::GetFont(name);
    ASSERT_NE(f, nullptr) << name;
    const uint16_t ink = f->GetPalette().GetColors()[10];
    // The inked rows and pixels of one sign.
    const auto inkOf = [&](const char* sign) {
      Bitmap16Bit picture(30, 30);
      picture.FillRect(0, 0, 30, 30, 0);
      f->DrawString(sign, picture, 0, 0, 1);
      int rows = 0, pixels = 0;
      for (int y = 0; y < 30; ++y) {
        int inRow = 0;
        for (int x = 0; x < 30; ++x) inRow += *picture.GetPixelAddress(x, y) == ink;
        // A row counts once however many pixels it has, so rows measures how tall the ink is and
        // pixels how much there is.
        rows += inRow > 0;
        pixels += inRow;
      }
      return std::pair{rows, pixels};
    };
    const auto [plusRows, plusPixels] = inkOf("+");
    const auto [minusRows, minusPixels] = inkOf("-");
    EXPECT_GE(minusRows, 1) << name;
    // A plus with only its bar would ink about as many rows as the minus. If the minus has 1 row,
    // the plus needs at least 3.
    EXPECT_GE(plusRows, minusRows + 2) << name << ": the upright is inked";
    EXPECT_GT(plusPixels, minusPixels) << name;
    ResourceManager::Release(f);
  }
}

TEST_F(FontGetterTest, ADamagedFontEntryGivesTheDefault) {
  std::vector<uint8_t> good = syntheticFont(2);
  ASSERT_TRUE(bitmaps.Add("default.fnt", 1, good, true));
  // 4200 bytes keep the 4128 before the glyphs but only 72 of the 774 glyph bytes, so the data for
  // 'a', at 522, is cut off.
  ASSERT_TRUE(bitmaps.Add("cut.fnt", 1, std::span<const uint8_t>(good.data(), 4200), true));
  open();
  testing::internal::CaptureStderr();
  font* f = ResourceManager::GetFont("cut.fnt");
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->CharWidth('a'), 4);
  EXPECT_NE(err.find("ResourceManager::GetFont could not read the 'font' resource 'cut.fnt'"), std::string::npos)
      << err;
  ResourceManager::Release(f);
}

}  // namespace

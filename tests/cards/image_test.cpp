// Pictures from XPM files and from the data kit by pixmap id, patterns,
// and the pixmap path rule.
#include "cards/framework/grv_image.h"
#include "cards/framework/grv_services.h"
#include "cards/framework/grv_text_resources.h"
#include "tests/cards/cards_test_support.h"
#include "tests/support/test_support.h"
#include "zanthe/zanthe.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <vector>

using namespace cards_test;
using namespace testing_support;

namespace {

// 3 x 2: red, None, blue / blue, red, None.
constexpr const char* kSmallXpm =
    "/* XPM */\n"
    "static char * small[] = {\n"
    "\"3 2 3 1\",\n"
    "\"r c #FF0000\",\n"
    "\"b c #0000FF\",\n"
    "\"  c None\",\n"
    "\"r b\",\n"
    "\"br \"};\n";

// Reads one byte per pixel straight from the surface's memory, so pending drawing is flushed
// first. Rows are stride bytes apart, not width: a mask 3 pixels wide has rows of 4 bytes, which
// puts pixel (2, 1) at byte 6.
uint8_t maskAt(cairo_surface_t* mask, int x, int y) {
  cairo_surface_flush(mask);
  return cairo_image_surface_get_data(mask)[static_cast<size_t>(y) * cairo_image_surface_get_stride(mask) + x];
}

TEST(Image, LoadsAnXpmWithItsMask) {
  TempDir dir;
  writeText(dir.file("small.xpm"), kSmallXpm);
  GRVImage image;
  image.LoadFromFile(dir.file("small.xpm").c_str());
  ASSERT_NE(image.pixmap, nullptr);
  // Rectangles are written top, left, bottom, right, so 3 wide and 2 high gives {0, 0, 2, 3}.
  EXPECT_EQ(image.bounds, (GRVRect{0, 0, 2, 3}));
  EXPECT_EQ(image.ownsBits, 1);
  EXPECT_EQ(pixelAt(image.pixmap, 0, 0), 0xFF0000u);
  EXPECT_EQ(pixelAt(image.pixmap, 2, 0), 0x0000FFu);
  ASSERT_NE(image.mask, nullptr);
  // Opaque pixels are 0xFF in the mask and those of colour None are 0. The second row is "br ", so
  // its third pixel is clear.
  EXPECT_EQ(maskAt(image.mask, 0, 0), 0xFF);
  EXPECT_EQ(maskAt(image.mask, 1, 0), 0);
  EXPECT_EQ(maskAt(image.mask, 2, 1), 0);

  // Drawn with mode 3, the transparent pixels leave the view as it was.
  OffscreenCanvas canvas(5, 5);
  GRVRect src = image.bounds;
  // Row 1 to 3 and column 1 to 4 keep the picture's size. Its pixel (0, 0) lands on (1, 1), and
  // the clear pixel (1, 0) lands on (2, 1), where the canvas stays white.
  GRVRect dst{1, 1, 3, 4};
  canvas.view.Draw(&image, 3, &src, &dst);
  EXPECT_EQ(canvas.at(1, 1), 0xFF0000u);
  EXPECT_EQ(canvas.at(2, 1), 0xFFFFFFu);

  GRVImage missing;
  missing.LoadFromFile(dir.file("none.xpm").c_str());
  EXPECT_EQ(missing.pixmap, nullptr);
  EXPECT_EQ(missing.bounds, GRVRect{});
  // The header promises 9999 x 9999 pixels but no colours or rows follow, so the load has to fail
  // instead of leaving a half-filled picture.
  writeText(dir.file("broken.xpm"), "/* XPM */\nstatic char * x[] = {\"9999 9999 1 1\"};\n");
  missing.LoadFromFile(dir.file("broken.xpm").c_str());
  EXPECT_EQ(missing.pixmap, nullptr);
}

TEST(Image, AllocationAndDisposal) {
  // The error code is a global shared with other tests, so it is cleared before this test and
  // again after the failure it provokes.
  gErrorCode = 0;
  GRVImage image;
  image.Init(nullptr, 24, 30, 20);
  // Init takes width before height and just sets the bounds; the surface is made by AllocateBits.
  EXPECT_EQ(image.bounds, (GRVRect{0, 0, 20, 30}));
  EXPECT_EQ(image.pixmap, nullptr);
  image.AllocateBits();
  ASSERT_NE(image.pixmap, nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(image.pixmap), 30);
  EXPECT_NE(image.gc, nullptr);
  image.DisposeBits();
  EXPECT_EQ(image.pixmap, nullptr);
  EXPECT_EQ(image.ownsBits, 0);

  // An empty size can't be allocated: the pixmap stays null and the error code reports it.
  image.Init(nullptr, 24, 0, 0);
  image.AllocateBits();
  EXPECT_EQ(image.pixmap, nullptr);
  EXPECT_EQ(gErrorCode, -108);
  gErrorCode = 0;
}

TEST(Image, PixmapPathsPreferTheCd) {
  KitData kit;
  const char* name = nullptr;
  ASSERT_TRUE(GetPixmapResource(700, &name));
  EXPECT_EQ(GRVPixmapPath(700), std::string(zanthe_getdatapath()) + "/pixmaps/" + name);
  // Once a CD path is set it replaces the data path for the same id; the folder and file name
  // after it stay the same.
  zanthe_setcdrompath("/media/cdrom");
  EXPECT_EQ(GRVPixmapPath(700), std::string("/media/cdrom/pixmaps/") + name);
  zanthe_setcdrompath("");
  EXPECT_EQ(GRVPixmapPath(-1), "");
}

TEST(Image, PicturesAndPatternsFromTheKit) {
  KitData kit;
  GRVPicture back;
  back.Load(2001);
  ASSERT_NE(back.pixmap, nullptr);
  EXPECT_EQ(back.frame, back.bounds);
  EXPECT_GT(back.bounds.Width(), 0);

  GRVImage pile;
  pile.Load(0, 1500);
  // The bounds again put height first: this picture is 48 wide and 68 high.
  EXPECT_EQ(pile.bounds, (GRVRect{0, 0, 68, 48}));

  GRVPattern pattern;
  pattern.Load(6001);
  EXPECT_TRUE(pattern.isPixmap);
  pattern.Reset();
  EXPECT_FALSE(pattern.isPixmap);
  EXPECT_EQ(pattern.pixmap, nullptr);
  // A failed load leaves the pattern without a pixmap, as after Reset.
  pattern.Load(-3);  // no such pixmap
  EXPECT_FALSE(pattern.isPixmap);
  pattern.SetBlack();
  EXPECT_EQ(pattern.color, (GRVColor{255, 255, 255}));
  pattern.Reset();
  EXPECT_EQ(pattern.color, GRVColor{});

  GdkPixbuf* icon = LoadPixmap(nullptr, 700);
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(gdk_pixbuf_get_has_alpha(icon));
  // LoadPixmap hands its caller a reference, which has to be given back.
  g_object_unref(icon);
  EXPECT_EQ(LoadPixmap(nullptr, -3), nullptr);
}

// A picture is decoded once: every later load shares its pixels, which
// stay as long as a load holds them.
TEST(Image, APictureIsDecodedOnceAndShared) {
  KitData kit;
  GRVImage first;
  first.Load(0, 1500);
  GRVImage second;
  second.Load(0, 1500);
  ASSERT_NE(first.pixmap, nullptr);
  // Equal pointers, not just equal pixels, show that the second load did not decode the file
  // again.
  EXPECT_EQ(first.pixmap, second.pixmap);
  GRVForgetDecodedPixmaps();
  GRVImage third;
  third.Load(0, 1500);
  // Comparing addresses is sound here because the first image still holds its pixels; had they
  // been freed, a new surface could have got the same address.
  EXPECT_NE(third.pixmap, first.pixmap);  // read again once forgotten
  EXPECT_EQ(third.bounds, first.bounds);
  first.DisposeBits();
  EXPECT_EQ(cairo_image_surface_get_width(second.pixmap), 48);  // still held by the second load
  std::string error;
  cairo_surface_t* pixels = nullptr;
  cairo_surface_t* mask = nullptr;
  // A failed load explains itself in the error text and leaves the output pointer null.
  EXPECT_FALSE(GRVLoadPixmap(-3, &pixels, &mask, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(pixels, nullptr);
}

// The backs of the 23 game choices differ in their colours only: nothing
// of one back's own (a number, a word) shows in white on it.
TEST(Image, TheKitsCardBacksDifferOnlyInColour) {
  KitData kit;
  // Turns a back into one flag per pixel, row by row, telling whether it is pure white. Two backs
  // match when their white pixels lie in the same places, whatever their other colours are. A back
  // that can't be loaded gives an empty list.
  auto whitePixels = [](int16_t id) {
    GRVImage back;
    back.Load(0, id);
    std::vector<bool> white;
    if (!back.pixmap) return white;
    for (int y = 0; y < back.bounds.Height(); ++y) {
      for (int x = 0; x < back.bounds.Width(); ++x) white.push_back(pixelAt(back.pixmap, x, y) == 0xFFFFFF);
    }
    return white;
  };
  const std::vector<bool> first = whitePixels(2001);
  // Without this check, backs that all failed to load would compare equal as empty lists and the
  // test would pass.
  ASSERT_FALSE(first.empty());
  for (int16_t id = 2002; id <= 2023; ++id) EXPECT_EQ(whitePixels(id), first) << "back " << id;
}

}  // namespace

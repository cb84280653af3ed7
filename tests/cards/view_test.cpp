// Views drawing into off-screen images: colours, shapes, clip masks and
// the mask stack, image copies and scaling, visibility and placement.
#include "cards/framework/grv_region.h"
#include "cards/framework/grv_services.h"
#include "tests/cards/cards_test_support.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>

using namespace cards_test;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

// Which pixels of an area differ from white, a row a line.
std::string inked(OffscreenCanvas& canvas, const GRVRect& area) {
  std::string text;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) text += canvas.at(x, y) == kWhite ? '.' : '#';
    text += '\n';
  }
  return text;
}

std::string gPrinted;
void capturePrint(const gchar* text) { gPrinted += text; }

// A source image whose pixel (x, y) holds the value y * 16 + x.
struct NumberedImage {
  NumberedImage(int width, int height) {
    image.Init(nullptr, 24, static_cast<int16_t>(width), static_cast<int16_t>(height));
    image.AllocateBits();
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) setPixel(image.pixmap, x, y, static_cast<uint32_t>(y * 16 + x));
    }
  }
  GRVImage image;
};

TEST(View, PaintFillsInTheCurrentColourBlackByDefault) {
  OffscreenCanvas canvas(20, 10);
  EXPECT_FALSE(canvas.view.CurrentColor().set);
  GRVRect r = rect(2, 3, 5, 7);
  canvas.view.Paint(&r);
  EXPECT_EQ(inked(canvas, rect(1, 2, 6, 8)),
            "......\n"
            ".####.\n"
            ".####.\n"
            ".####.\n"
            "......\n");
  EXPECT_EQ(canvas.at(3, 2), kBlack);
  GRVColor red = colorOf(kRed);
  canvas.view.SetForeColor(&red);
  canvas.view.Paint(&r);
  EXPECT_EQ(canvas.at(3, 2), kRed);
}

TEST(View, FrameOfARectangleLeavesTheColourWhite) {
  OffscreenCanvas canvas(10, 10);
  GRVColor red = colorOf(kRed);
  canvas.view.SetForeColor(&red);
  GRVRect all = rect(0, 0, 10, 10);
  canvas.view.Paint(&all);
  GRVRect r = rect(1, 1, 3, 3);
  canvas.view.Frame(&r);
  EXPECT_EQ(canvas.at(1, 1), kWhite);
  EXPECT_EQ(canvas.at(3, 3), kRed);
  EXPECT_EQ(canvas.view.CurrentColor().rgb, colorOf(kWhite));
  GRVRect later = rect(5, 5, 6, 6);
  canvas.view.Paint(&later);  // later shapes are white too
  EXPECT_EQ(canvas.at(5, 5), kWhite);
}

TEST(View, RoundedFrameGeometry) {
  OffscreenCanvas canvas(24, 20);
  GRVRound round{rect(2, 2, 18, 22), 8, 8};
  canvas.view.Frame(&round);
  SCOPED_TRACE(inked(canvas, rect(0, 0, 20, 24)));
  // Straight edges between the corners, on the first and last rows and
  // columns inside the rectangle; corners cut round.
  EXPECT_EQ(canvas.at(2 + 4, 2), kBlack);      // top edge starts at left + r
  EXPECT_EQ(canvas.at(21 - 4, 2), kBlack);
  EXPECT_EQ(canvas.at(2, 2 + 4), kBlack);      // left edge starts at top + r
  EXPECT_EQ(canvas.at(21, 10), kBlack);        // right edge at right - 1
  EXPECT_EQ(canvas.at(12, 17), kBlack);        // bottom edge at bottom - 1
  EXPECT_EQ(canvas.at(2, 2), kWhite);          // corners are cut
  EXPECT_EQ(canvas.at(21, 17), kWhite);
  EXPECT_EQ(canvas.at(12, 10), kWhite);        // a frame, not a fill
  EXPECT_EQ(canvas.at(12, 18), kWhite);        // nothing outside
  // The outline is closed: every row has ink at both ends.
  for (int y = 2 + 4; y <= 17 - 4; ++y) {
    EXPECT_EQ(canvas.at(2, y), kBlack) << y;
    EXPECT_EQ(canvas.at(21, y), kBlack) << y;
  }
}

// Without a clip mask a rounded frame is painted through a mask of its
// outline; through a mask it is laid down pixel by pixel. Both give the
// same pixels, and a clip rectangle cuts the first as a mask would.
TEST(View, RoundedFramesAreTheSameThroughAMaskOrNot) {
  const GRVRound rounds[] = {{rect(2, 2, 18, 22), 8, 8}, {rect(1, 3, 30, 20), 8, 6}, {rect(0, 0, 5, 4), 2, 2}};
  for (GRVRound round : rounds) {
    OffscreenCanvas plain(24, 32);
    plain.view.Frame(&round);
    OffscreenCanvas masked(24, 32);
    GRVRegion shape;
    GRVRegion corner;
    setRegion(shape, 0, 0, 32, 24);
    setRegion(corner, 0, 0, 1, 1);
    shape.Subtract(&corner);  // a shape (a bitmap), yet covering the frame
    const GRVRect all = shape.bounds;
    masked.view.PushMask(&shape);
    ASSERT_NE(masked.view.GC()->ClipMask(), nullptr);
    masked.view.Frame(&round);
    EXPECT_EQ(inked(plain, all), inked(masked, all));

    OffscreenCanvas clipped(24, 32);
    GRVRegion left;
    setRegion(left, 0, 0, 32, 12);
    clipped.view.PushMask(&left);
    EXPECT_EQ(clipped.view.GC()->ClipMask(), nullptr);  // a rectangle clips as a rectangle
    clipped.view.Frame(&round);
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 24; ++x) EXPECT_EQ(clipped.at(x, y), x < 12 ? plain.at(x, y) : kWhite) << x << "," << y;
    }
  }
}

TEST(View, LinesIncludeBothEnds) {
  OffscreenCanvas canvas(8, 6);
  GRVLine line{{1, 1}, {4, 6}};
  canvas.view.Draw(&line);
  EXPECT_EQ(canvas.at(1, 1), kBlack);
  EXPECT_EQ(canvas.at(6, 4), kBlack);
  int ink = 0;
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) ink += canvas.at(x, y) == kBlack;
  }
  EXPECT_EQ(ink, 6);  // one pixel a column from 1 to 6
  GRVLine across{{3, 0}, {3, 7}};
  canvas.view.Draw(&across);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(canvas.at(x, 3), kBlack) << x;
}

TEST(View, PolygonFill) {
  OffscreenCanvas canvas(10, 10);
  GRVPolygon triangle;
  triangle.Add(1, 1);
  triangle.Add(8, 1);
  triangle.Add(1, 8);
  canvas.view.Paint(&triangle);
  EXPECT_EQ(canvas.at(2, 2), kBlack);
  EXPECT_EQ(canvas.at(7, 7), kWhite);
  EXPECT_EQ(canvas.at(0, 0), kWhite);
}

TEST(View, ClipMaskAndTheMaskStack) {
  g_set_print_handler(capturePrint);
  gPrinted.clear();
  OffscreenCanvas canvas(10, 6);
  GRVRegion left;
  setRegion(left, 0, 0, 6, 3);
  GRVRegion band;
  setRegion(band, 2, 0, 4, 10);
  GRVRegion dot;
  setRegion(dot, 5, 9, 6, 10);

  canvas.view.PushMask(&left);
  canvas.view.PushMask(&band);
  EXPECT_EQ(canvas.view.MaskDepth(), 2);
  canvas.view.PushMask(&dot);  // the third: warned about, applied anyway
  EXPECT_EQ(gPrinted, "Warning: mask stack overflow!\n");
  EXPECT_EQ(canvas.view.MaskDepth(), 2);
  EXPECT_EQ(canvas.view.GetMask(), &dot);
  GRVRect all = rect(0, 0, 6, 10);
  canvas.view.Paint(&all);
  EXPECT_EQ(inked(canvas, all),
            "..........\n"
            "..........\n"
            "..........\n"
            "..........\n"
            "..........\n"
            ".........#\n");

  // The overflow saved nothing: the band, current before it, is gone, and
  // the pop returns to the mask saved before the band.
  canvas.view.PopMask();
  EXPECT_EQ(canvas.view.GetMask(), &left);
  GRVColor red = colorOf(kRed);
  canvas.view.SetForeColor(&red);
  canvas.view.Paint(&all);
  EXPECT_EQ(canvas.at(1, 1), kRed);
  EXPECT_EQ(canvas.at(5, 2), kWhite);

  canvas.view.PopMask();  // depth 0: no clip at all
  EXPECT_EQ(canvas.view.MaskDepth(), 0);
  EXPECT_EQ(canvas.view.GC()->ClipMask(), nullptr);
  GRVColor blue = colorOf(kBlue);
  canvas.view.SetForeColor(&blue);
  canvas.view.Paint(&all);
  EXPECT_EQ(canvas.at(0, 0), kBlue);
  EXPECT_EQ(canvas.at(9, 5), kBlue);
  canvas.view.PopMask();  // nothing to pop
  EXPECT_EQ(canvas.view.MaskDepth(), 0);
  g_set_print_handler(nullptr);
}

TEST(View, SetMaskCopiesIntoTheViewsOwnRegion) {
  OffscreenCanvas canvas(6, 6);
  GRVRegion shape;
  GRVRect r = rect(1, 1, 3, 3);
  shape.Set(&r);
  GRVRegion* own = canvas.view.GetMask();
  canvas.view.SetMask(&shape);
  EXPECT_EQ(canvas.view.GetMask(), own);
  EXPECT_EQ(own->bounds, r);
  GRVRect all = rect(0, 0, 6, 6);
  canvas.view.Paint(&all);
  EXPECT_EQ(inked(canvas, all), "......\n.##...\n.##...\n......\n......\n......\n");

  // The clip is the copy: the caller's region set anew for something else
  // (as a shared region is) changes nothing of this view's.
  GRVRect elsewhere = rect(4, 0, 6, 3);
  shape.Set(&elsewhere);
  OffscreenCanvas again(6, 6);
  again.view.SetMask(&shape);
  GRVRect smaller = rect(0, 3, 2, 5);
  shape.Set(&smaller);
  again.view.Paint(&all);
  EXPECT_EQ(inked(again, all), "......\n......\n......\n......\n###...\n###...\n");
  // An empty mask is no mask.
  GRVRegion none;
  again.view.SetMask(&none);
  again.view.Paint(&all);
  EXPECT_EQ(inked(again, all), "######\n######\n######\n######\n######\n######\n");
}

TEST(View, PaintRegionUsesItsBoundsAndTheTile) {
  OffscreenCanvas canvas(8, 4);
  GRVImage tile;
  tile.Init(nullptr, 24, 2, 1);
  tile.AllocateBits();
  setPixel(tile.pixmap, 0, 0, kRed);
  setPixel(tile.pixmap, 1, 0, kBlue);
  GRVPattern pattern;
  pattern.isPixmap = true;
  pattern.pixmap = cairo_surface_reference(tile.pixmap);
  canvas.view.SetPattern(&pattern);
  GRVRegion region;
  GRVRect r = rect(1, 2, 3, 6);
  region.Set(&r);
  canvas.view.Paint(&region);
  EXPECT_EQ(canvas.at(2, 1), kRed);  // tiles start at the origin
  EXPECT_EQ(canvas.at(3, 1), kBlue);
  EXPECT_EQ(canvas.at(5, 2), kBlue);
  EXPECT_EQ(canvas.at(6, 2), kWhite);
  GRVRect solid = rect(0, 0, 1, 1);
  canvas.view.Paint(&solid);  // a rectangle paint is always solid...
  EXPECT_EQ(canvas.at(0, 0), kBlack);
  canvas.view.Paint(&region);  // ...and leaves the fill solid
  EXPECT_EQ(canvas.at(3, 1), kBlack);
}

TEST(View, StretchBlitDoublesAndHalves) {
  NumberedImage source(10, 10);
  OffscreenCanvas big(20, 20);
  GRVRect src = rect(0, 0, 10, 10);
  GRVRect twice = rect(0, 0, 20, 20);
  big.view.Draw(&source.image, 0, &src, &twice);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) ASSERT_EQ(big.at(x, y), static_cast<uint32_t>((y / 2) * 16 + x / 2)) << x << "," << y;
  }
  OffscreenCanvas small(5, 5);
  GRVRect half = rect(0, 0, 5, 5);
  small.view.Draw(&source.image, 0, &src, &half);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) ASSERT_EQ(small.at(x, y), static_cast<uint32_t>((2 * y) * 16 + 2 * x)) << x << "," << y;
  }
  // Into a place of the destination, from a part of the source.
  OffscreenCanvas part(12, 12);
  GRVRect corner = rect(2, 3, 4, 5);
  GRVRect placed = rect(5, 6, 9, 10);
  part.view.Draw(&source.image, 0, &corner, &placed);
  EXPECT_EQ(part.at(6, 5), static_cast<uint32_t>(2 * 16 + 3));
  EXPECT_EQ(part.at(9, 8), static_cast<uint32_t>(3 * 16 + 4));
  EXPECT_EQ(part.at(5, 5), kWhite);
}

TEST(View, ImageMasksApplyOnlyToUnscaledCopies) {
  NumberedImage source(4, 4);
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, 4, 4);
  unsigned char* bits = cairo_image_surface_get_data(mask);
  bits[0] = 0xFF;  // only pixel (0, 0) is opaque
  cairo_surface_mark_dirty(mask);
  source.image.mask = mask;

  GRVRect src = rect(0, 0, 4, 4);
  for (int16_t mode : {0, 3}) {
    OffscreenCanvas canvas(12, 12);
    GRVRect dst = rect(2, 2, 6, 6);
    canvas.view.Draw(&source.image, mode, &src, &dst);
    EXPECT_EQ(canvas.at(2, 2), 0u) << mode;
    EXPECT_EQ(canvas.at(3, 2), kWhite) << mode;
  }
  // Another size: scaled, the mask ignored.
  OffscreenCanvas scaled(12, 12);
  GRVRect bigger = rect(0, 0, 8, 8);
  scaled.view.Draw(&source.image, 0, &src, &bigger);
  EXPECT_EQ(scaled.at(2, 0), 1u);
  // Mode 3 never scales: the source size lands at the destination corner.
  OffscreenCanvas unscaled(12, 12);
  unscaled.view.Draw(&source.image, 3, &src, &bigger);
  EXPECT_EQ(unscaled.at(0, 0), 0u);
  EXPECT_EQ(unscaled.at(1, 0), kWhite);
  EXPECT_EQ(unscaled.at(5, 5), kWhite);

  // A bad image draws nothing.
  GRVImage empty;
  unscaled.view.Draw(&empty, 0, &src, &bigger);
  unscaled.view.Draw(static_cast<GRVImage*>(nullptr), 0, &src, &bigger);
  unscaled.view.Draw(static_cast<cairo_surface_t*>(nullptr), 0, &src, &bigger);
  EXPECT_EQ(unscaled.at(1, 0), kWhite);
}

TEST(View, PlainPixmapCopiesIgnoreMode) {
  NumberedImage source(4, 4);
  OffscreenCanvas canvas(10, 10);
  GRVRect src = rect(1, 1, 3, 3);
  GRVRect dst = rect(5, 5, 9, 9);
  canvas.view.Draw(source.image.pixmap, 0, &src, &dst);
  EXPECT_EQ(canvas.at(5, 5), static_cast<uint32_t>(16 + 1));
  EXPECT_EQ(canvas.at(6, 6), static_cast<uint32_t>(2 * 16 + 2));
  EXPECT_EQ(canvas.at(7, 7), kWhite);
}

TEST(View, SetOnePixel) {
  OffscreenCanvas canvas(4, 4);
  GRVColor red = colorOf(kRed);
  canvas.view.Set1Pixel(2, 1, &red);
  EXPECT_EQ(canvas.at(2, 1), kRed);
  EXPECT_EQ(canvas.at(1, 1), kWhite);
  EXPECT_EQ(canvas.view.GC()->foreground, GRVColor{});
}

// Counts the times it draws itself.
class CountingView : public GRVView {
 public:
  void DoDraw() override {
    ++draws;
    GRVView::DoDraw();
  }
  int draws = 0;
};

TEST(View, VisibilityDrawingAndPlacement) {
  CountingView parent;
  CountingView shown;
  CountingView hidden;
  parent.firstChild = &shown;
  shown.nextSibling = &hidden;
  shown.visible = true;
  parent.Show();
  EXPECT_EQ(parent.draws, 1);
  EXPECT_EQ(shown.draws, 1);
  EXPECT_EQ(hidden.draws, 0);
  parent.Show();  // already visible: nothing drawn
  EXPECT_EQ(parent.draws, 1);
  parent.Hide();  // never redraws
  EXPECT_EQ(parent.draws, 1);
  EXPECT_FALSE(parent.IsVisible());

  GRVView view;
  view.bounds = rect(0, 0, 100, 50);
  view.Move(10, 20);
  EXPECT_EQ(view.bounds, rect(20, 10, 120, 60));
  view.Size(30, 40);
  EXPECT_EQ(view.bounds, rect(20, 10, 60, 40));
  GRVPoint where{1, 2};
  EXPECT_EQ(view.Click(where, 0, 0), 0);
  EXPECT_EQ(view.KeyStroke('a', 0), 0);
}

TEST(View, OffscreenSetUpStopsAtARecordedError) {
  GRVOffView view;
  GRVImage image;
  EXPECT_EQ(InitOffscreenView(&view, &image, 30, 20), 0);
  EXPECT_EQ(view.bounds, rect(0, 0, 20, 30));
  EXPECT_EQ(view.Image(), &image);
  EXPECT_EQ(view.Drawable(), image.pixmap);

  gErrorCode = 0;
  GRVOffView failing;
  GRVImage none;
  EXPECT_EQ(InitOffscreenView(&failing, &none, 0, 20), -108);  // no pixels for an empty image
  EXPECT_EQ(failing.Image(), nullptr);
  gErrorCode = 0;
}

TEST(ViewDeathTest, ImageWithoutPixelsIsFatal) {
  GRVOffView view;
  GRVImage image;
  EXPECT_DEATH(view.SetImage(&image), "No memory in image");
}

}  // namespace

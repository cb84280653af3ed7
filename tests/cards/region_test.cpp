// Rectangles, polygons and region algebra on mask bitmaps.
#include "cards/framework/grv_region.h"

#include "tests/cards/cards_test_support.h"

#include <gtest/gtest.h>

#include <string>

using cards_test::rect;
using cards_test::setRegion;

namespace {

// The region's pixels over an area of the plane, a row a line: '#' inside.
std::string picture(const GRVRegion& region, const GRVRect& area) {
  std::string text;
  for (int v = area.top; v < area.bottom; ++v) {
    for (int h = area.left; h < area.right; ++h) text += region.Contains(h, v) ? '#' : '.';
    text += '\n';
  }
  return text;
}

TEST(Geometry, RectangleUnionAndIntersection) {
  GRVRect a = rect(0, 0, 10, 10);
  GRVRect b = rect(5, 20, 30, 25);
  GRVRect u = a;
  u.Union(&b);
  EXPECT_EQ(u, rect(0, 0, 30, 25));
  GRVRect i = a;
  i.Intersect(&b);
  EXPECT_EQ(i, rect(5, 20, 10, 10));  // no emptiness test: left > right
  EXPECT_TRUE(i.IsEmpty());

  Rect r;
  SetRect(&r, 1, 2, 3, 4);
  EXPECT_EQ(r.a + r.b * 10 + r.c * 100 + r.d * 1000, 4321);
}

TEST(Geometry, PolygonGrowsByAHundredPoints) {
  GRVPolygon polygon;
  EXPECT_EQ(polygon.Capacity(), 20u);
  for (int i = 0; i < 20; ++i) polygon.Add(static_cast<int16_t>(10 + i), static_cast<int16_t>(5));
  EXPECT_EQ(polygon.Capacity(), 20u);
  polygon.Add(3, 40);
  EXPECT_EQ(polygon.Capacity(), 120u);
  EXPECT_EQ(polygon.Count(), 21u);
  EXPECT_EQ(polygon.Bounds(), rect(5, 3, 41, 30));
}

TEST(Region, SetRectangleAndEmptiness) {
  GRVRegion region;
  EXPECT_TRUE(region.IsEmpty());
  GRVRect r = rect(2, 3, 4, 6);
  region.Set(&r);
  EXPECT_EQ(picture(region, rect(1, 2, 5, 7)),
            ".....\n"
            ".###.\n"
            ".###.\n"
            ".....\n");
  GRVRect flat = rect(2, 3, 10, 3);  // right = left
  region.Set(&flat);
  EXPECT_TRUE(region.IsEmpty());
  EXPECT_FALSE(region.Contains(3, 2));
  EXPECT_NE(region.Bitmap(), nullptr);  // the bitmap is kept

  region.Set(&r);
  region.Offset(10, 20);
  EXPECT_EQ(region.bounds, rect(22, 13, 24, 16));
  EXPECT_TRUE(region.Contains(13, 22));
}

TEST(Region, UnionInsideKeepsTheBitmap) {
  GRVRegion big;
  GRVRect outer = rect(0, 0, 6, 6);
  big.Set(&outer);
  GRVRect hole = rect(2, 2, 4, 4);
  GRVRegion holeRegion;
  holeRegion.Set(&hole);
  big.Subtract(&holeRegion);
  cairo_surface_t* bitmap = big.Bitmap();

  GRVRegion patch;
  setRegion(patch, 2, 2, 3, 4);
  big.Union(&patch);
  EXPECT_EQ(big.Bitmap(), bitmap);
  EXPECT_EQ(big.bounds, outer);
  EXPECT_EQ(picture(big, outer),
            "######\n"
            "######\n"
            "######\n"
            "##..##\n"
            "######\n"
            "######\n");
}

TEST(Region, UnionApartGrowsToTheBoundingBox) {
  GRVRegion a;
  GRVRect ra = rect(0, 0, 2, 2);
  a.Set(&ra);
  GRVRegion b;
  GRVRect rb = rect(3, 4, 4, 6);
  b.Set(&rb);
  a.Union(&b);
  EXPECT_EQ(a.bounds, rect(0, 0, 4, 6));
  EXPECT_EQ(picture(a, rect(0, 0, 4, 6)),
            "##....\n"
            "##....\n"
            "......\n"
            "....##\n");

  GRVRegion empty;
  empty.Union(&b);  // an empty region becomes a copy
  EXPECT_EQ(empty.bounds, rb);
  GRVRegion none;
  a.Union(&none);  // an empty other changes nothing
  EXPECT_EQ(a.bounds, rect(0, 0, 4, 6));
}

TEST(Region, IntersectionCases) {
  GRVRegion small;
  GRVRect rs = rect(2, 2, 5, 6);
  small.Set(&rs);
  GRVRegion enclosing;
  GRVRect re = rect(0, 0, 10, 10);
  enclosing.Set(&re);
  GRVRegion result;
  small.Intersect(&enclosing, &result);
  EXPECT_EQ(result.bounds, rs);
  EXPECT_EQ(picture(result, re), picture(small, re));

  GRVRegion apart;
  GRVRect ra = rect(20, 20, 30, 30);
  apart.Set(&ra);
  small.Intersect(&apart, &result);
  EXPECT_TRUE(result.IsEmpty());

  GRVRegion overlap;
  setRegion(overlap, 4, 4, 8, 8);
  small.Intersect(&overlap, &result);
  EXPECT_EQ(result.bounds, rect(4, 4, 5, 6));
  EXPECT_EQ(picture(result, rect(3, 3, 6, 7)),
            "....\n"
            ".##.\n"
            "....\n");

  // Without a result region the region itself takes the intersection.
  small.Intersect(&overlap, nullptr);
  EXPECT_EQ(small.bounds, rect(4, 4, 5, 6));

  // An empty region intersected leaves the result as it was.
  GRVRegion empty;
  empty.Intersect(&overlap, &result);
  EXPECT_EQ(result.bounds, rect(4, 4, 5, 6));
}

TEST(Region, SubtractionCases) {
  GRVRect r = rect(0, 0, 3, 4);
  GRVRegion region;
  region.Set(&r);
  GRVRegion cover;
  setRegion(cover, -1, -1, 5, 5);
  region.Subtract(&cover);
  EXPECT_EQ(picture(region, r), "....\n....\n....\n");
  EXPECT_EQ(region.bounds, r);  // bounds stay

  region.Set(&r);
  GRVRegion apart;
  GRVRect ra = rect(10, 10, 12, 12);
  apart.Set(&ra);
  region.Subtract(&apart);
  EXPECT_EQ(picture(region, r), "####\n####\n####\n");

  GRVRegion corner;
  setRegion(corner, 1, 2, 5, 9);
  region.Subtract(&corner);
  EXPECT_EQ(picture(region, r), "####\n##..\n##..\n");
}

// The checkerboard is the drawing plane's: a region one pixel further
// right keeps the pixels the first one clears.
TEST(Region, StippleIsTheDrawingPlanesCheckerboard) {
  const struct {
    GRVRect r;
    const char* kept;
  } cases[] = {
      {rect(10, 20, 13, 25), "#.#.#\n.#.#.\n#.#.#\n"},
      {rect(10, 21, 13, 26), ".#.#.\n#.#.#\n.#.#.\n"},
  };
  for (const auto& c : cases) {
    GRVRegion region;
    region.Set(&c.r);
    region.Stipple();
    EXPECT_EQ(picture(region, c.r), c.kept);
  }
}

TEST(Region, RoundedRectangleCorners) {
  // A card of 48 x 68 with corner ovals of 8: each corner loses a few
  // pixels, the edges are whole between the corners, and the shape is
  // symmetric both ways.
  GRVRound round{rect(0, 0, 68, 48), 8, 8};
  GRVRegion card;
  card.Set(&round);
  EXPECT_EQ(card.bounds, round.rect);
  for (auto [h, v] : {std::pair{0, 0}, {47, 0}, {0, 67}, {47, 67}, {1, 0}, {0, 1}}) {
    EXPECT_FALSE(card.Contains(h, v)) << h << "," << v;
  }
  for (auto [h, v] : {std::pair{4, 0}, {43, 0}, {0, 4}, {0, 63}, {24, 67}, {47, 34}, {2, 1}, {24, 34}}) {
    EXPECT_TRUE(card.Contains(h, v)) << h << "," << v;
  }
  for (int v = 0; v < 68; ++v) {
    for (int h = 0; h < 48; ++h) {
      ASSERT_EQ(card.Contains(h, v), card.Contains(47 - h, v)) << h << "," << v;
      ASSERT_EQ(card.Contains(h, v), card.Contains(h, 67 - v)) << h << "," << v;
    }
  }
  EXPECT_EQ(picture(card, rect(0, 0, 5, 5)),
            "....#\n"
            "..###\n"
            ".####\n"
            ".####\n"
            "#####\n");
}

// A rectangle stays a rectangle through copies, moves and intersections
// with rectangles, and becomes a shape, with the right pixels, as soon as
// anything else is done to it.
TEST(Region, RectanglesStayRectanglesUntilTheyAreShaped) {
  GRVRegion a;
  GRVRect r = rect(2, 3, 6, 9);
  a.Set(&r);
  EXPECT_TRUE(a.IsRectangle());
  GRVRegion copy;
  copy.Set(&a);
  copy.Offset(1, 1);
  EXPECT_TRUE(copy.IsRectangle());
  EXPECT_EQ(copy.bounds, rect(3, 4, 7, 10));
  GRVRegion met;
  a.Intersect(&copy, &met);
  EXPECT_TRUE(met.IsRectangle());
  EXPECT_EQ(met.bounds, rect(3, 4, 6, 9));
  // Its bitmap, when asked for, holds the rectangle.
  ASSERT_NE(met.Bitmap(), nullptr);
  EXPECT_GE(met.BitmapWidth(), 5);

  GRVRegion hole;
  GRVRect inner = rect(4, 5, 5, 7);
  hole.Set(&inner);
  copy.Subtract(&hole);
  EXPECT_FALSE(copy.IsRectangle());
  EXPECT_EQ(picture(copy, rect(3, 3, 8, 11)),
            ".######.\n"
            ".#..###.\n"
            ".######.\n"
            ".######.\n"
            "........\n");
  GRVRegion round;
  GRVRound shape{rect(0, 0, 6, 6), 4, 4};
  round.Set(&shape);
  GRVRegion cut;
  round.Intersect(&a, &cut);
  EXPECT_FALSE(cut.IsRectangle());
  for (int v = 0; v < 8; ++v) {
    for (int h = 0; h < 8; ++h) EXPECT_EQ(cut.Contains(h, v), round.Contains(h, v) && a.Contains(h, v)) << h << "," << v;
  }
  a.Stipple();
  EXPECT_FALSE(a.IsRectangle());
  EXPECT_TRUE(a.Contains(3, 3));
  EXPECT_FALSE(a.Contains(4, 3));
  GRVRegion empty;
  a.Set(&empty);
  EXPECT_FALSE(a.IsRectangle());
}

TEST(Region, CopiesAndSmallBitmapsGrow) {
  GRVRegion a;
  GRVRect small = rect(0, 0, 2, 2);
  a.Set(&small);
  GRVRect large = rect(5, 5, 25, 45);
  a.Set(&large);
  EXPECT_GE(a.BitmapWidth(), 40);
  EXPECT_GE(a.BitmapHeight(), 20);
  GRVRegion copy;
  copy.Set(&a);
  EXPECT_EQ(copy.bounds, large);
  EXPECT_EQ(picture(copy, rect(4, 4, 26, 46)), picture(a, rect(4, 4, 26, 46)));
  GRVRegion empty;
  copy.Set(&empty);
  EXPECT_TRUE(copy.IsEmpty());
}

}  // namespace

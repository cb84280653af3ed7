// Rectangles, strings, disk space and file sizes.
#include "game/shell/utilities.h"
#include "tests/shell/shell_fixtures.h"

#include <gtest/gtest.h>

#include <climits>

using namespace shell_testing;
using namespace testing_support;

namespace {

// Runs the small helpers over tables of inputs and expected results, and over a few files in
// temporary folders. Rectangles are given as left, top, right, bottom, and this operator compares
// all four so that a table can hold whole rectangles. The edge cases carry the rules: touching
// rectangles, an empty string, negative disk space and a null path.
bool operator==(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(Rects, IntersectAndUnion) {
  struct Case {
    Rect a, b;
    bool overlaps;
    Rect overlap, both;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, true, {5, 5, 10, 10}, {0, 0, 15, 15}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, false, {}, {0, 0, 20, 10}},  // touching at an edge
      {{0, 0, 10, 10}, {0, 10, 10, 20}, false, {}, {0, 0, 10, 20}},
      {{0, 0, 100, 100}, {20, 30, 40, 50}, true, {20, 30, 40, 50}, {0, 0, 100, 100}},
      {{-5, -5, 0, 0}, {50, 50, 60, 60}, false, {}, {-5, -5, 60, 60}},
  };
  for (const Case& c : cases) {
    // The -1 values are a marker: without an overlap the function returns false and must not write
    // to the result. Right and bottom edges are exclusive, so rectangles that share only x = 10 do
    // not overlap.
    Rect result{-1, -1, -1, -1};
    EXPECT_EQ(IntersectRect(&result, c.a, c.b), c.overlaps);
    if (c.overlaps) {
      EXPECT_TRUE(result == c.overlap);
    } else {
      EXPECT_TRUE(result == (Rect{-1, -1, -1, -1})) << "left untouched";
    }
    Rect both;
    UnionRect(&both, c.a, c.b);
    EXPECT_TRUE(both == c.both);
  }
}

TEST(Strings, ReverseAndLowerInPlace) {
  // The helpers change the text where it stands, so they need arrays and not literals.
  char word[] = "Valdre";
  EXPECT_STREQ(ReverseString(word), "erdlaV");
  char empty[] = "";
  EXPECT_STREQ(ReverseString(empty), "");
  char name[] = "RMT4Q7SC.BIN";
  EXPECT_STREQ(ToLowerString(name), "rmt4q7sc.bin");
}

TEST(DiskSpace, FreeBytesNeverWrap) {
  struct Case {
    int kib;
    uint64_t bytes;
  };
  const Case cases[] = {
      {5120, 5242880},
      {4 * 1024 * 1024, 4294967296ull},  // 4 GiB free is not "full"
      {INT_MAX, 2199023254528ull},
      {0, 0},
      {-1, 0},
  };
  // The product needs 64 bits: 4194304 KiB times 1024 is 2^32, which would become 0 in 32 bits. A
  // negative count gives 0.
  for (const Case& c : cases) EXPECT_EQ(FreeBytesFromKiB(c.kib), c.bytes) << c.kib;
  // The preferences folder's file system has some room, counted in bytes.
  PreferencesFolder folder;
  uint64_t free = GetFreeDiskSpace();
  EXPECT_GT(free, 0u);
  EXPECT_EQ(free % 1024, 0u);
}

TEST(Files, SizeOrZero) {
  TempDir dir;
  writeText(dir.file("five"), "12345");
  EXPECT_EQ(GetFileSize(dir.file("five").c_str()), 5);
  // A missing file and a null path both give 0, so the result cannot tell them from an empty file.
  EXPECT_EQ(GetFileSize(dir.file("missing").c_str()), 0);
  EXPECT_EQ(GetFileSize(nullptr), 0);
}

}  // namespace

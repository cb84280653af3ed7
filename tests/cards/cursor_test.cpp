// The twenty pointers: their pictures packed into bitmaps, built into
// cursors with their hot spots and colours, and switched on the window.
#include "cards/framework/grv_cursor.h"
#include "cards/framework/grv_window.h"
#include "cards/game/player_fields.h"
#include "cards/game/table_buttons.h"
#include "cards/game/table_state.h"
#include "tests/cards/cards_test_support.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <array>
#include <string>

namespace {

// Tests the pointers at three stages: text pictures packed into source and mask bitmaps, bitmaps
// coloured into a cairo picture, and cursors switched on a realized window. The bitmap tests read
// pixels through this helper, which finds (x, y) in byte (y * 32 + x) / 8, lowest bit first. The
// window tests share a fixture that loads the cursors and begins with the arrow. They compare two
// things that can differ: the id the cursor code remembers and the cursor GDK really has on the
// window.
bool bit(const GRVCursorBitmap& bitmap, int x, int y) {
  const int n = y * 32 + x;
  return (bitmap[static_cast<size_t>(n / 8)] >> (n % 8)) & 1;
}

TEST(CursorBitmaps, RowsArePackedLeastSignificantBitFirst) {
  const char* const xpm[] = {
      "32 32 3 1", "> c None", "  c #000000", ". c #FFFFFF",
      ". X>>>>>>>>>>>>>>>>>>>>>>>>>>>>>",  // row 0: foreground, blank, 'X'
      ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> ",  // row 1: only the last pixel, blank
      "..",                                // row 2: short
  };
  GRVCursorBitmap source;
  GRVCursorBitmap mask;
  ASSERT_TRUE(create_bitmap_and_mask_from_xpm(&source, &mask, xpm));
  EXPECT_EQ(source[0], 0x05);  // x 0 and x 2: '.' and 'X' are foreground
  // The blank at x 1 is opaque background, so it counts in the mask but not in the source: 1 + 2 +
  // 4 = 7 here against 1 + 4 = 5 above.
  EXPECT_EQ(mask[0], 0x07);
  // Pixel 1 * 32 + 31 = 63 is the top bit of byte 7, so a row of the wrong length or a reversed
  // bit order would miss it.
  EXPECT_TRUE(bit(mask, 31, 1));
  EXPECT_FALSE(bit(source, 31, 1));
  EXPECT_TRUE(bit(source, 0, 2) && bit(source, 1, 2));
  EXPECT_FALSE(bit(mask, 2, 2));  // past the end of a short row: transparent
  EXPECT_FALSE(bit(mask, 0, 3));  // missing rows: transparent

  // Three rows out of 32 were enough above; with no pixel row at all the picture is refused.
  const char* const headerOnly[] = {"32 32 3 1", "> c None", "  c #000000", ". c #FFFFFF"};
  EXPECT_FALSE(create_bitmap_and_mask_from_xpm(&source, &mask, headerOnly));
}

TEST(CursorBitmaps, EveryPictureHasItsHotSpotInside) {
  for (int id = 0; id < kGRVCursorCount; ++id) {
    const GRVCursorImage& image = GRVCursorImageOf(id);
    // The first layer must hold a picture; later ones may be empty and are skipped below.
    ASSERT_FALSE(image.layers[0].xpm.empty()) << id;
    for (const GRVCursorLayer& layer : image.layers) {
      if (layer.xpm.empty()) continue;
      // One size line and three colour lines come before the pixels, as in the pictures written
      // out in these tests, so a fifth string is the first row.
      EXPECT_GT(layer.xpm.size(), 4u) << id;
      EXPECT_EQ(std::string(layer.xpm[0]).substr(0, 3), "32 ") << id;
    }
    GRVCursorBitmap source;
    GRVCursorBitmap mask;
    ASSERT_TRUE(GRVCursorBitmaps(image, &source, &mask));
    EXPECT_LT(image.hotX, 32);
    EXPECT_LT(image.hotY, 32);
    // The red ids are the highlighted hands, the same four that the table test expects when
    // cheatMode and countCheat are both set.
    EXPECT_EQ(image.red, id == 12 || id == 13 || id == 16 || id == 17) << id;
  }
  // Pairs of x and y in id order: entry 9, {19, 6}, belongs to the arrow shown to left-handed
  // players.
  const int16_t hot[kGRVCursorCount][2] = {{13, 7},  {7, 7},   {7, 7},   {7, 7},   {7, 7},   {7, 7},  {7, 7},
                                           {7, 7},   {7, 7},   {19, 6},  {15, 13}, {15, 12}, {16, 14}, {16, 14},
                                           {7, 6},   {6, 2},   {17, 14}, {15, 14}, {11, 1},  {23, 1}};
  for (int id = 0; id < kGRVCursorCount; ++id) {
    EXPECT_EQ(GRVCursorImageOf(id).hotX, hot[id][0]) << id;
    EXPECT_EQ(GRVCursorImageOf(id).hotY, hot[id][1]) << id;
  }
}

class CursorsOnWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cards_test::startGtk());
    window.Init(0);
    // Realizing creates the GdkWindow without showing the widget; before that
    // gtk_widget_get_window returns null.
    gtk_widget_realize(window.window);
    gdk = gtk_widget_get_window(window.window);
    LoadAllCursors();
    GRVShowArrowCursor();
  }
  void TearDown() override {
    DisposeAllCursors();
    gtk_widget_destroy(window.window);
    // The table state and the player fields outlive the fixture, so they are put back or one
    // test's choices would steer the next.
    gTableState.Reset();
    PlayerFields().leftHanded = 0;
  }
  GdkCursor* shown() const { return gdk_window_get_cursor(gdk); }
  // GDK returns null when the window has no cursor of its own; the blank type stands for that, so
  // a comparison fails instead of reading through null.
  GdkCursorType shownType() const { return shown() ? gdk_cursor_get_cursor_type(shown()) : GDK_BLANK_CURSOR; }
  // Changes the window's cursor without telling the cursor code, whose remembered id stays as it
  // was. If the cross survives a later call, that call did not touch the window.
  void setDirectly(GdkCursorType type) {
    GdkCursor* cursor = gdk_cursor_new_for_display(gdk_window_get_display(gdk), type);
    gdk_window_set_cursor(gdk, cursor);
    // The window keeps its own reference, so the one from creation is dropped here.
    g_object_unref(cursor);
  }

  GRVWindow window;
  // Borrowed from the widget and valid only until TearDown destroys it.
  GdkWindow* gdk = nullptr;
};

// The picture of pointer id.
struct Picture {
  GRVCursorBitmap source;
  GRVCursorBitmap mask;
  int foreground() const {
    int n = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) n += bit(source, x, y);
    return n;
  }
};
Picture pictureOf(int id) {
  Picture p;
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns a Picture.
  EXPECT_TRUE(GRVCursorBitmaps(GRVCursorImageOf(id), &p.source, &p.mask)) << id;
  return p;
}

TEST(CursorBitmaps, LayersAreMirroredMovedAndLaidInOrder) {
  const char* const corner[] = {"32 2 3 1", "> c None", "  c #000000", ". c #FFFFFF", ". >", ">>."};
  const char* const blank[] = {"32 1 3 1", "> c None", "  c #000000", ". c #FFFFFF", " "};
  // Mirrored and moved one down: column x lands in column 31 - x. A
  // second layer's blank covers what the first drew there.
  GRVCursorImage image{{{{corner, true, 0, 1}, {blank, false, 31, 1}}}, 0, 0, false};
  GRVCursorBitmap source;
  GRVCursorBitmap mask;
  ASSERT_TRUE(GRVCursorBitmaps(image, &source, &mask));
  // The corner's '.' goes to (31, 1), and the second layer's blank, moved 31 right and one down,
  // falls on the same pixel: still opaque, no longer foreground. The corner's own blank goes from
  // column 1 to 30, and the '.' of its second row from column 2 to 29.
  EXPECT_TRUE(bit(mask, 31, 1));
  EXPECT_FALSE(bit(source, 31, 1));
  EXPECT_TRUE(bit(mask, 30, 1));
  EXPECT_FALSE(bit(source, 30, 1));
  EXPECT_TRUE(bit(source, 29, 2));
  EXPECT_FALSE(bit(mask, 0, 0));
  // Moved past the edges: what falls outside is cut off.
  image.layers = {{{corner, false, -1, 31}, {}}};
  ASSERT_TRUE(GRVCursorBitmaps(image, &source, &mask));
  // Moved one left, the '.' falls to x -1 and is lost, while the blank beside it lands on x 0. The
  // second row would be y 32 and is lost too.
  EXPECT_TRUE(bit(mask, 0, 31));
  EXPECT_FALSE(bit(source, 0, 31));
  int set = 0;
  for (uint8_t byte : mask) set += __builtin_popcount(byte);
  // Counting the whole mask also catches pixels that wrap round to another row, and bits left over
  // from the first picture, since the bitmaps are used again.
  EXPECT_EQ(set, 1);
}

TEST(CursorBitmaps, TheHandsKeepTheirShapeInEveryForm) {
  // Open hands 10, 12, 14, 16 and closed hands 11, 13, 15, 17: plain,
  // highlighted, mirrored, both.
  for (int first : {10, 11}) {
    const int shape = pictureOf(first).foreground();
    // Keeps the comparison below from passing on empty pictures.
    EXPECT_GT(shape, 100);
    // Steps of two stay with one kind of hand: 12, 14, 16 after 10, and 13, 15, 17 after 11.
    for (int id = first + 2; id <= 17; id += 2) EXPECT_EQ(pictureOf(id).foreground(), shape) << id;
  }
  // The left-handed highlighted closed hand is the right-handed one's mirror image.
  const Picture right = pictureOf(13);
  const Picture left = pictureOf(17);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      EXPECT_EQ(bit(left.mask, 31 - x, y), bit(right.mask, x, y)) << x << "," << y;
      EXPECT_EQ(bit(left.source, 31 - x, y), bit(right.source, x, y)) << x << "," << y;
    }
  }
  // The word under the drawing arrows reads the same way in both.
  const Picture draw = pictureOf(18);
  const Picture drawLeft = pictureOf(19);
  // The word fills rows 19 to 25 and is moved eight columns right, not mirrored: columns 0 to 23
  // become 8 to 31.
  for (int y = 19; y < 26; ++y) {
    for (int x = 0; x < 24; ++x) EXPECT_EQ(bit(drawLeft.source, x + 8, y), bit(draw.source, x, y)) << x << "," << y;
  }
}

TEST(CursorBitmaps, PicturesAreTwoColoursOverTransparency) {
  for (int id = 0; id < kGRVCursorCount; ++id) {
    const GRVCursorImage& image = GRVCursorImageOf(id);
    GRVCursorBitmap source;
    GRVCursorBitmap mask;
    GRVCursorBitmaps(image, &source, &mask);
    cairo_surface_t* picture = GRVCursorPicture(source, mask, image.red ? kGRVCursorRed : kGRVCursorWhite);
    ASSERT_NE(picture, nullptr);
    const int stride = cairo_image_surface_get_stride(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    int foreground = 0, background = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        // The stride counts bytes and cairo may pad rows, so each row is found by it. A pixel is
        // one 32-bit value with alpha on top, and colours are premultiplied, which makes a
        // transparent pixel exactly 0.
        const uint32_t pixel = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride)[x];
        if (!bit(mask, x, y)) {
          EXPECT_EQ(pixel, 0u);
        } else if (bit(source, x, y)) {
          EXPECT_EQ(pixel, 0xFF000000u | (image.red ? 0xFF0000u : 0xFFFFFFu)) << id;
          ++foreground;
        } else {
          EXPECT_EQ(pixel, 0xFF000000u);
          ++background;
        }
      }
    }
    // A picture that is all transparent would pass every pixel check above, so both colours must
    // really occur.
    EXPECT_GT(foreground, 10) << id;
    EXPECT_GT(background, 10) << id;
    cairo_surface_destroy(picture);
  }
}

TEST_F(CursorsOnWindow, EveryPointerLoads) {
  for (int16_t id = 0; id < kGRVCursorCount; ++id) {
    GRVShowCursor(id);
    EXPECT_EQ(GRVCurrentCursorId(), id);
    EXPECT_NE(shown(), nullptr);
  }
}

TEST_F(CursorsOnWindow, TheSamePointerIsSetOnlyOnce) {
  GRVShowCursor(10);
  GdkCursor* hand = shown();
  setDirectly(GDK_CROSS);
  GRVShowCursor(10);  // already current: the window is not touched
  EXPECT_EQ(shownType(), GDK_CROSS);
  GRVShowCursor(11);
  EXPECT_NE(shown(), hand);
  EXPECT_EQ(GRVCurrentCursorId(), 11);
  GRVShowCursor(99);  // never loaded: nothing changes
  EXPECT_EQ(GRVCurrentCursorId(), 11);
}

TEST_F(CursorsOnWindow, ArrowAndWatch) {
  GRVShowCursor(10);
  GRVShowArrowCursor();
  EXPECT_EQ(shownType(), GDK_LEFT_PTR);
  EXPECT_EQ(GRVCurrentCursorId(), -1);
  setDirectly(GDK_CROSS);
  GRVShowArrowCursor();  // the arrow is thought to show already
  EXPECT_EQ(shownType(), GDK_CROSS);

  // The watch has to make the cursor code forget the arrow. Otherwise the next GRVShowArrowCursor
  // would be skipped, as it was just above, and the watch would stay.
  GRVShowWatchCursor();
  EXPECT_EQ(shownType(), GDK_WATCH);
  GRVShowArrowCursor();  // after the watch the arrow really comes back
  EXPECT_EQ(shownType(), GDK_LEFT_PTR);
}

TEST_F(CursorsOnWindow, TableChoicesOfHandsAndArrow) {
  struct Case {
    uint8_t left, cheat, count;
    int16_t open, closed;
  };
  // cheatMode with countCheat gives the highlighted hands; cheatMode alone gives a drawing arrow,
  // the same for open and closed.
  const Case cases[] = {
      {0, 0, 0, 10, 11}, {1, 0, 0, 14, 15}, {0, 1, 1, 12, 13},
      {1, 1, 1, 16, 17}, {0, 1, 0, 18, 18}, {1, 1, 0, 19, 19},
  };
  for (const Case& c : cases) {
    PlayerFields().leftHanded = c.left;
    gTableState.cheatMode = c.cheat;
    gTableState.countCheat = c.count;
    SetOpenHandCursor();
    EXPECT_EQ(GRVCurrentCursorId(), c.open);
    SetClosedHandCursor();
    EXPECT_EQ(GRVCurrentCursorId(), c.closed);
  }
  // The last case left cheatMode at 1, yet the arrow follows only the hand here: pointer 9 for the
  // left, the system arrow with id -1 for the right.
  PlayerFields().leftHanded = 1;
  MyShowArrowCursor();
  EXPECT_EQ(GRVCurrentCursorId(), 9);
  PlayerFields().leftHanded = 0;
  MyShowArrowCursor();
  EXPECT_EQ(GRVCurrentCursorId(), -1);
  EXPECT_EQ(shownType(), GDK_LEFT_PTR);
}

TEST_F(CursorsOnWindow, TheBusyPointerTurnsThroughEightFrames) {
  std::array<int16_t, 9> frames{};
  for (int16_t& frame : frames) {
    NextCursor();
    frame = GRVCurrentCursorId();
  }
  for (int i = 0; i < 8; ++i) {
    EXPECT_GE(frames[static_cast<size_t>(i)], 1);
    EXPECT_LE(frames[static_cast<size_t>(i)], 8);
  }
  // Which frame comes first is left open, so a sorted copy is compared: a repeated frame would
  // push another out of 1 to 8. The original order is kept for the check that the ninth call
  // returns to the first frame.
  std::array<int16_t, 8> sorted;
  std::copy(frames.begin(), frames.begin() + 8, sorted.begin());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::array<int16_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(frames[8], frames[0]);  // eight calls come back to the first
}

}  // namespace
